#pragma once
// MDI window management: opening, finding, arranging, closing and refreshing the children
// (sheets, results browsers, model views, member detail windows).

#include "platform/types.h"

// Ids collected by the two selection dialogs.
constexpr int select_list_slots = 6;
extern int select_list_ids[select_list_slots];
extern int select_list_count;
// 1 while refresh_all_windows runs.
extern int windows_refreshing;

// x = -1: at the sheet's saved rectangle. Refuses sheets whose prerequisites are missing.
void open_grid_window(int id, int x, int y, int width, int height);
void open_browser_window(int id, int x, int y, int width, int height);
// *out := the new Model View or nullptr; CW_USEDEFAULT is accepted for the position.
void open_model_view(HWND* out, int x, int y, int width, int height);

INT_PTR grid_open_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR browser_open_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR detail_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The frame's commands 181, 182 and 203.
void select_sheets_command();
void select_results_command();
void member_detail_command();

// Destroys every MDI child and opens one Model View filling the MDI client.
void reopen_default_view();
void show_single_view();
// The view of a new model: one maximised Model View with the editing strip and the grid on.
void open_new_model_view();
// After a successful solve: the browsers of the reopen list, then a refresh of every window.
void reopen_results_windows();

// Sends WM_MODEL_CHANGED to every window below the MDI client, first rebuilding the
// unit-labelled headings when rebuild_headings is 1.
void refresh_all_windows(int rebuild_headings);
// Sends WM_MODEL_CHANGED to every window below the MDI client but the active MDI child.
void refresh_other_windows();
