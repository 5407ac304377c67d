#pragma once
// DRAWGRIDDLG2D "Define Drawing Grid", which sets the drawing grid of pGP's view and keeps the
// saved grids, and GRIDDESCDLG, which asks for a saved grid's description.

#include "platform/types.h"

// The description GRIDDESCDLG leaves behind (at most 189 characters).
extern char grid_description[200];

// Modal, opened from the View Edit Tools window of the active view (pGP's), 20 pixels right of
// and below its top-left corner. Ends with IDOK when the view's grid
// was changed, 0 on Cancel.
INT_PTR draw_grid_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Modal, owned by DRAWGRIDDLG2D; lParam is the window whose top-left corner places it.
INT_PTR draw_grid_desc_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
