#pragma once
// Who handles a command that reaches the frame: the frame itself, the active MDI child, or
// the frame's default processing (the Window menu's list of children, ids from 20000).

enum class command_route {
    frame,        // handled by the frame whether or not a child is active
    forward,      // sent on to the active MDI child; dropped when none is active
    print,        // to the active child, else the report dialog
    undo_redo,    // to the active child, else the frame's own undo ring
    default_proc, // DefFrameProc
};

command_route frame_command_route(int id);

// The commands the active child handles or passes on to its own tool windows.
extern const int result_toggle_cmds[][2];
extern const int edit_tool_cmds[][2];
extern const int table_edit_cmds[][2];
extern const int view_cmds[][2];
extern const int select_cmds[][2];
