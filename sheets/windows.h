#pragma once
// The window procedures of the data-entry sheets ("Grid Window") and the results browsers
// ("Browser Window"), both MDI children that keep their sheet or browser id in GWL_USERDATA.

#include "platform/types.h"

LRESULT grid_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT browser_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Opens a "Beam Detail" window on the member of a row of the member forces (760) or member
// deflections (780) browser; nothing for other browsers, without results or past the rows.
void open_member_detail(int id, int row);
