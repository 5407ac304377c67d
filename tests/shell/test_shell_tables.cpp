// The frame's routing table, the command-line rules and the error-code arithmetic.

#include "shell/command_line.h"
#include "shell/command_routing.h"
#include "shell/error_dialog.h"
#include "model/sheet_ids.h"
#include "resources/command_ids.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// route_case pairs a command id with the route frame_command_route must give it; ids that have no
// named constant are written as bare numbers.
struct route_case {
    int id;
    command_route route;
};

TEST(CommandRouting, EachCommandGoesWhereTheTableSays)
{
    // The table mixes named commands with bare ids set on either side of each run, so a boundary
    // that moves shows up: 3430 goes to default_proc while 3431 is forwarded, 3607 is forwarded
    // while 3608 is not, and 20000, beyond every sampled run, falls to default_proc.
    const route_case cases[] = {
        {cmd_file_new, command_route::frame},               {cmd_file_open, command_route::frame},
        {cmd_file_close, command_route::frame},             {cmd_file_save_as, command_route::frame},
        {cmd_file_print, command_route::print},             {cmd_page_setup, command_route::frame},
        {107, command_route::default_proc},                 {cmd_exit, command_route::frame},
        {cmd_recent_first, command_route::frame},           {cmd_recent_last, command_route::frame},
        {115, command_route::default_proc},                 {cmd_copy, command_route::forward},
        {cmd_help_topics, command_route::frame},            {cmd_about, command_route::frame},
        {cmd_global, command_route::frame},                 {cmd_units, command_route::frame},
        {cmd_new_view, command_route::frame},               {cmd_select_results, command_route::frame},
        {cmd_refresh, command_route::frame},                {cmd_solve, command_route::frame},
        {cmd_clear_results, command_route::frame},          {cmd_detail_report, command_route::default_proc},
        {cmd_member_detail, command_route::frame},          {cmd_relabel_members, command_route::frame},
        {cmd_round_off, command_route::frame},              {cmd_clone_view, command_route::forward},
        {cmd_arrange_icons, command_route::frame},          {235, command_route::default_proc},
        {cmd_close_all, command_route::frame},              {cmd_single_view, command_route::frame},
        {sheet_joints, command_route::frame},               {sheet_dist_loads, command_route::frame},
        {browser_member_deflections, command_route::frame}, {3430, command_route::default_proc},
        {3431, command_route::forward},                     {3438, command_route::forward},
        {3600, command_route::forward},                     {3607, command_route::forward},
        {3608, command_route::default_proc},                {3613, command_route::forward},
        {3622, command_route::forward},                     {cmd_data_entry_panel, command_route::frame},
        {cmd_results_panel, command_route::frame},          {cmd_insert_line, command_route::forward},
        {5003, command_route::default_proc},                {cmd_sort, command_route::forward},
        {cmd_redo, command_route::undo_redo},               {cmd_undo, command_route::undo_redo},
        {5007, command_route::default_proc},                {cmd_unmark_block, command_route::forward},
        {cmd_paste, command_route::forward},                {cmd_store_entry, command_route::forward},
        {5023, command_route::default_proc},                {5026, command_route::default_proc},
        {5027, command_route::forward},                     {cmd_unexclude, command_route::forward},
        {cmd_exclude_results, command_route::forward},      {cmd_print_data, command_route::forward},
        {5601, command_route::forward},                     {5626, command_route::forward},
        {5627, command_route::default_proc},                {5632, command_route::forward},
        {5700, command_route::forward},                     {5711, command_route::default_proc},
        {5712, command_route::forward},                     {5723, command_route::default_proc},
        {5724, command_route::forward},                     {20000, command_route::default_proc},
    };
    // One loop covers every row, so the streamed id is what names the failing row.
    for (const route_case& c : cases)
        EXPECT_EQ(frame_command_route(c.id), c.route) << "command " << c.id;
}

TEST(CommandLine, UsableFromOneTo999Characters)
{
    // A null pointer and an empty string are both refused, and the 999/1000 pair below pins the
    // upper limit to the exact character.
    EXPECT_FALSE(command_line_usable(nullptr));
    EXPECT_FALSE(command_line_usable(""));
    EXPECT_TRUE(command_line_usable("a"));
    EXPECT_TRUE(command_line_usable(std::string(999, 'x').c_str()));
    EXPECT_FALSE(command_line_usable(std::string(1000, 'x').c_str()));
}

TEST(CommandLine, QuotesAreStripped)
{
    // Each row is raw command-line text and the path expected from it. A leading quote is dropped
    // and the path ends at the next quote, or at the end when none follows, so words after a
    // closing quote are lost. Two quotes alone give an empty path, and a quote that does not lead
    // the text is kept as an ordinary character.
    const std::pair<std::string, std::string> cases[] = {
        {"/data/frame.v2e", "/data/frame.v2e"},
        {"\"/my models/frame one.v2e\"", "/my models/frame one.v2e"},
        {"\"/my models/unclosed.v2e", "/my models/unclosed.v2e"},
        {"\"/a.v2e\" trailing", "/a.v2e"},
        {"\"\"", ""},
        {"mid\"quote", "mid\"quote"},
    };
    for (const auto& [text, expected] : cases) {
        char path[command_line_buffer];
        command_line_path(text.c_str(), path);
        EXPECT_EQ(std::string(path), expected) << text;
    }
}

TEST(CommandLine, LongestPathIsKeptWhole)
{
    // An opening quote plus 998 characters makes 999, the longest usable line. Once the quote is
    // gone and no closing quote is found, all 998 characters must remain, so nothing at the
    // buffer's end is cut off.
    const std::string text = "\"" + std::string(998, 'p');
    char path[command_line_buffer];
    command_line_path(text.c_str(), path);
    EXPECT_EQ(std::string(path), std::string(998, 'p'));
}

TEST(ErrorCode, BelowAndAbove2000)
{
    // Each pair fits code = base + 1 + (message − base) / 2 with base 1000 or 2000. For example,
    // 1056 gives 1001 + 28 = 1029, and 2062 gives 2001 + 30 = 2032, the code the cancelled-solve
    // test expects in its error dialog.
    const std::pair<int, int> cases[] = {{1004, 1003}, {1006, 1004}, {1056, 1029}, {1104, 1053},
                                         {1138, 1070}, {2000, 2001}, {2002, 2002}, {2012, 2007},
                                         {2062, 2032}, {2086, 2044}};
    for (auto [message, code] : cases)
        EXPECT_EQ(error_code_for_message(message), code) << message;
}

} // namespace
