#pragma once
// The Data Entry and Results button panels floating over the frame: modeless dialogs that open
// the sheets and the results browsers, switched by the frame's commands 4204 and 4205, each
// coming back where the user left it.

#include "platform/types.h"

// Places of the Data Entry and Results panels (left, top), in screen coordinates.
extern int data_panel_x, data_panel_y;
extern int results_panel_x, results_panel_y;
// Places both panels from the frame window's rectangle.
void place_panels_from_frame(int frame_right, int frame_top);

extern HWND data_entry_panel_hwnd; // nullptr when closed
extern HWND results_panel_hwnd;    // nullptr when closed
// 1 when the user switched the Results panel off; while 0 it shows whenever results exist.
extern int results_panel_off;

INT_PTR data_entry_panel_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR results_panel_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// A push button of a panel, subclassed with panel_button_subclass_proc.
HWND create_panel_button(HWND panel, const char* text, int id, int x, int y, int width, int height);
// Ctrl and Alt with a letter open what they open from the MDI client.
LRESULT panel_button_subclass_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// SPREADSHEETDLG and BROWSERDLG, owned by the frame; nothing when the panel is open already.
void create_data_entry_panel();
void create_results_panel();
// The frame's commands 4204 and 4205.
void panel_option_command(int id);
