// The frame's routing table, the command-line rules and the error-code arithmetic.

#include "shell/command_line.h"
#include "shell/command_routing.h"
#include "shell/error_dialog.h"
#include "model/sheet_ids.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct route_case {
    int id;
    command_route route;
};

TEST(CommandRouting, EachCommandGoesWhereTheTableSays)
{
    const route_case cases[] = {
        {100, command_route::frame},        {101, command_route::frame},
        {102, command_route::frame},        {104, command_route::frame},
        {105, command_route::print},        {106, command_route::frame},
        {107, command_route::default_proc}, {108, command_route::frame},
        {110, command_route::frame},        {114, command_route::frame},
        {115, command_route::default_proc}, {130, command_route::forward},
        {140, command_route::frame},        {142, command_route::frame},
        {160, command_route::frame},        {170, command_route::frame},
        {180, command_route::frame},        {182, command_route::frame},
        {190, command_route::frame},        {196, command_route::frame},
        {200, command_route::frame},        {202, command_route::default_proc},
        {203, command_route::frame},        {211, command_route::frame},
        {214, command_route::frame},        {220, command_route::forward},
        {230, command_route::frame},        {235, command_route::default_proc},
        {237, command_route::frame},        {253, command_route::frame},
        {sheet_joints, command_route::frame},        {sheet_dist_loads, command_route::frame},
        {browser_member_deflections, command_route::frame},        {3430, command_route::default_proc},
        {3431, command_route::forward},     {3438, command_route::forward},
        {3600, command_route::forward},     {3607, command_route::forward},
        {3608, command_route::default_proc}, {3613, command_route::forward},
        {3622, command_route::forward},     {4204, command_route::frame},
        {4205, command_route::frame},       {5000, command_route::forward},
        {5003, command_route::default_proc}, {5004, command_route::forward},
        {5005, command_route::undo_redo},   {5006, command_route::undo_redo},
        {5007, command_route::default_proc}, {5015, command_route::forward},
        {5018, command_route::forward},     {5022, command_route::forward},
        {5023, command_route::default_proc}, {5026, command_route::default_proc},
        {5027, command_route::forward},     {5031, command_route::forward},
        {5033, command_route::forward},     {5501, command_route::forward},
        {5601, command_route::forward},     {5626, command_route::forward},
        {5627, command_route::default_proc}, {5632, command_route::forward},
        {5700, command_route::forward},     {5711, command_route::default_proc},
        {5712, command_route::forward},     {5723, command_route::default_proc},
        {5724, command_route::forward},     {20000, command_route::default_proc},
    };
    for (const route_case& c : cases)
        EXPECT_EQ(frame_command_route(c.id), c.route) << "command " << c.id;
}

TEST(CommandLine, UsableFromOneTo999Characters)
{
    EXPECT_FALSE(command_line_usable(nullptr));
    EXPECT_FALSE(command_line_usable(""));
    EXPECT_TRUE(command_line_usable("a"));
    EXPECT_TRUE(command_line_usable(std::string(999, 'x').c_str()));
    EXPECT_FALSE(command_line_usable(std::string(1000, 'x').c_str()));
}

TEST(CommandLine, QuotesAreStripped)
{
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
    const std::string text = "\"" + std::string(998, 'p');
    char path[command_line_buffer];
    command_line_path(text.c_str(), path);
    EXPECT_EQ(std::string(path), std::string(998, 'p'));
}

TEST(ErrorCode, BelowAndAbove2000)
{
    const std::pair<int, int> cases[] = {{1004, 1003}, {1006, 1004}, {1056, 1029}, {1104, 1053},
                                         {1138, 1070}, {2000, 2001}, {2002, 2002}, {2012, 2007},
                                         {2062, 2032}, {2086, 2044}};
    for (auto [message, code] : cases)
        EXPECT_EQ(error_code_for_message(message), code) << message;
}

} // namespace
