#pragma once
// The Data Entry and Results button panels floating over the frame.

#include "platform/types.h"

// Places of the Data Entry and Results panels, in screen coordinates.
extern int data_panel_x, data_panel_y;
extern int results_panel_x, results_panel_y;
// Places both panels from the frame window's rectangle.
void place_panels_from_frame(int frame_right, int frame_top);

extern HWND data_entry_panel_hwnd; // nullptr when closed
extern HWND results_panel_hwnd;    // nullptr when closed
extern int results_panel_off;      // the user switched the Results panel off

INT_PTR data_entry_panel_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR results_panel_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// SPREADSHEETDLG and BROWSERDLG, owned by the frame.
void create_data_entry_panel();
void create_results_panel();
// The frame's commands 4204 and 4205.
void panel_option_command(int id);
