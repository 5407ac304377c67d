#include "shell/command_routing.h"
#include "model/sheet_ids.h"

// Each table is a list of inclusive id ranges, ended by {0, 0}.
const int result_toggle_cmds[][2] = {{3431, 3438}, {0, 0}};
const int edit_tool_cmds[][2] = {{3600, 3607}, {3613, 3622}, {0, 0}};
const int table_edit_cmds[][2] = {
    {5000, 5002}, {5004, 5004}, {5008, 5008}, {5010, 5010}, {5012, 5012}, {5014, 5015},
    {5018, 5018}, {5020, 5022}, {5024, 5025}, {5027, 5027}, {5030, 5031}, {0, 0}};
const int view_cmds[][2] = {{5601, 5626}, {5628, 5629}, {5632, 5632}, {0, 0}};
const int select_cmds[][2] = {{5700, 5710}, {5712, 5712}, {5721, 5722}, {5724, 5724}, {0, 0}};

// Commands outside the five tool tables that the active child also receives.
static const int other_child_cmds[][2] = {{130, 130}, {220, 220}, {5033, 5033}, {5501, 5501},
                                          {0, 0}};

static const int frame_cmds[][2] = {
    {100, 104}, {106, 106}, {108, 108}, {110, 114}, {140, 140}, {142, 142}, {160, 160},
    {170, 170}, {180, 182}, {190, 190}, {196, 196}, {200, 200}, {203, 203}, {210, 211},
    {214, 214}, {230, 234}, {237, 237}, {253, 253},
    {sheet_joints, sheet_joints}, {sheet_boundaries, sheet_boundaries}, {sheet_members, sheet_members},
    {sheet_joint_loads, sheet_joint_loads}, {sheet_point_loads, sheet_point_loads},
    {sheet_dist_loads, sheet_dist_loads}, {browser_deflections, browser_deflections},
    {browser_reactions, browser_reactions}, {browser_member_forces, browser_member_forces},
    {browser_member_deflections, browser_member_deflections},
    {4204, 4205}, {0, 0}};

static bool in_ranges(const int (*ranges)[2], int id)
{
    for (; ranges[0][0] != 0; ++ranges)
        if (id >= ranges[0][0] && id <= ranges[0][1])
            return true;
    return false;
}

command_route frame_command_route(int id)
{
    if (id == 105)
        return command_route::print;
    if (id == 5005 || id == 5006)
        return command_route::undo_redo;
    if (in_ranges(frame_cmds, id))
        return command_route::frame;
    const int (*const child_tables[])[2] = {other_child_cmds, result_toggle_cmds, edit_tool_cmds,
                                            table_edit_cmds, view_cmds, select_cmds};
    for (auto table : child_tables)
        if (in_ranges(table, id))
            return command_route::forward;
    return command_route::default_proc;
}
