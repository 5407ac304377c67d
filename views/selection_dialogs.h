#pragma once
// The dialogs of the saved selection states, the saved views and the Exclude Results
// confirmation, run on pGP's view.

#include "platform/types.h"

INT_PTR save_sel_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR select_desc_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR exclude_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR save_view_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR view_desc_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// For EnumChildWindows over the MDI client: every browser is closed and opened again, so that
// it lists what is marked listed now.
BOOL reopen_browsers_enum_proc(HWND window, LPARAM);

// Control ids of the dialogs.
constexpr int saved_sel_combo = 5713, saved_sel_retrieve = 5714, saved_sel_save = 5715,
              saved_sel_delete = 5716;
constexpr int saved_view_combo = 5717, saved_view_retrieve = 5718, saved_view_save = 5719,
              saved_view_delete = 5720;
constexpr int saved_list_help = 5020;
constexpr int description_field = 14200;
constexpr int exclude_confirm_check = 4504;
