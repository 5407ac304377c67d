#pragma once
// The View Edit Tools window's services and the dialogs of the graphic-editing tools: the
// member properties of drawn members (modal) and the six modeless tools, of which at most one
// is open (edit_dialog_hwnd).

#include "platform/types.h"
#include "views/edit_refresh.h"

// Ends member drawing when it is armed: arrow cursor, draw_mode 0, button 3602 released.
void end_draw_members();
// The warning that no "Use?" box of a tool was checked.
void no_use_boxes_msg();

// Opens a tool dialog for tool command id (3603, 3605, 3606, 3613, 3614, 3622) 40 pixels right
// of and below the active MDI child's top-left corner; tools is the View Edit Tools window.
// Returns the modeless dialog (also kept in edit_dialog_hwnd), nullptr when none opened.
HWND open_tool_dialog(HWND tools, int id);
// The modal "Set Member Properties" of drawn members; IDOK when the entries were taken.
INT_PTR run_draw_member_dialog(HWND tools);

INT_PTR draw_beam_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR tool_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
