/*
 * Sorts a command id reaching the frame into one of the command_route answers by looking it up in
 * zero-ended tables of inclusive id ranges. Print, undo and redo are tested first by their ids,
 * then the frame's own table, then the six child tables in turn. An id found in none of them falls
 * to default processing. The five exported tables are also the header's lists of the active
 * child's commands, so an id added to one of them is forwarded by the frame too.
 */
#include "shell/command_routing.h"
#include "model/sheet_ids.h"
#include "resources/command_ids.h"

// Each table is a list of inclusive id ranges, ended by {0, 0}.
const int result_toggle_cmds[][2] = {{3431, 3438}, {0, 0}};
const int edit_tool_cmds[][2] = {{3600, 3607}, {3613, 3622}, {0, 0}};
const int table_edit_cmds[][2] = {
    {cmd_insert_line, cmd_repeat_line}, {cmd_sort, cmd_sort}, {cmd_fill_block, cmd_fill_block},
    {cmd_block_math, cmd_block_math}, {cmd_delete_marked_lines, cmd_delete_marked_lines},
    {cmd_unmark_lines, cmd_unmark_block}, {cmd_paste, cmd_paste}, {cmd_table_help, cmd_store_entry},
    {cmd_find, cmd_exclude_after}, {5027, 5027}, {5030, cmd_unexclude}, {0, 0}};
const int view_cmds[][2] = {{5601, 5626}, {5628, 5629}, {5632, 5632}, {0, 0}};
const int select_cmds[][2] = {{5700, 5710}, {5712, 5712}, {5721, 5722}, {5724, 5724}, {0, 0}};

// Commands outside the five tool tables that the active child also receives.
static const int other_child_cmds[][2] = {
    {cmd_copy, cmd_copy}, {cmd_clone_view, cmd_clone_view}, {cmd_exclude_results, cmd_exclude_results},
    {cmd_print_data, cmd_print_data}, {0, 0}};

static const int frame_cmds[][2] = {
    {cmd_file_new, cmd_file_save_as}, {cmd_page_setup, cmd_page_setup}, {cmd_exit, cmd_exit},
    {cmd_recent_first, cmd_recent_last}, {cmd_help_topics, cmd_help_topics}, {cmd_about, cmd_about},
    {cmd_global, cmd_global}, {cmd_units, cmd_units}, {cmd_new_view, cmd_select_results},
    {cmd_refresh, cmd_refresh}, {cmd_solve, cmd_solve}, {cmd_clear_results, cmd_clear_results},
    {cmd_member_detail, cmd_member_detail}, {cmd_relabel_joints, cmd_relabel_members},
    {cmd_round_off, cmd_round_off}, {cmd_arrange_icons, cmd_original_tiling},
    {cmd_close_all, cmd_close_all}, {cmd_single_view, cmd_single_view}, {sheet_joints, sheet_joints},
    {sheet_boundaries, sheet_boundaries}, {sheet_members, sheet_members},
    {sheet_joint_loads, sheet_joint_loads}, {sheet_point_loads, sheet_point_loads},
    {sheet_dist_loads, sheet_dist_loads}, {browser_deflections, browser_deflections},
    {browser_reactions, browser_reactions}, {browser_member_forces, browser_member_forces},
    {browser_member_deflections, browser_member_deflections}, {cmd_data_entry_panel, cmd_results_panel},
    {0, 0}};

// Walks the rows until one whose first id is 0, so no range may start at 0; each row includes both
// of its ends.
static bool in_ranges(const int (*ranges)[2], int id)
{
    for (; ranges[0][0] != 0; ++ranges)
        if (id >= ranges[0][0] && id <= ranges[0][1])
            return true;
    return false;
}

command_route frame_command_route(int id)
{
    if (id == cmd_file_print)
        return command_route::print;
    if (id == cmd_redo || id == cmd_undo)
        return command_route::undo_redo;
    // The frame table is checked before the child tables, so an id listed in both is handled by
    // the frame.
    if (in_ranges(frame_cmds, id))
        return command_route::frame;
    const int (*const child_tables[])[2] = {other_child_cmds, result_toggle_cmds, edit_tool_cmds,
                                            table_edit_cmds, view_cmds, select_cmds};
    // For example, 3433 lies in result_toggle_cmds' range 3431 to 3438 and is forwarded to the
    // active child.
    for (auto table : child_tables)
        if (in_ranges(table, id))
            return command_route::forward;
    return command_route::default_proc;
}
