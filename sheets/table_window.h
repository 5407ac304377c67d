#pragma once
// The parts of a table window that the sheets and the browsers handle alike: the arrow
// buttons of the corner, the window place kept at closing, the column edges, the header's
// notifications, the popup menu, the painting of the header controls and the Print Data
// dialog. D is grid_desc or browser_desc.

#include "platform/types.h"
#include "sheets/browser_desc.h"
#include "sheets/grid_desc.h"

// The column edges from the row-number column's width and the column widths.
template <class D> void lay_out_column_edges(D* desc);
// The left and right arrow buttons of the corner above the row numbers, at height y.
template <class D> void create_arrow_buttons(HWND window, const D* desc, int y);
// The window's place in the frame's client area and its size, into window_rect.
template <class D> void keep_window_place(HWND window, D* desc);
// WM_NOTIFY of a table window: tool tips take their text from the resources, a click on a
// heading goes to click(window, desc, column), the header's other codes to the column-width
// handling.
template <class D>
LRESULT table_notify(HWND window, D* desc, const NMHDR* nm, LPARAM lParam, int row_count,
                     void (*click)(HWND, D*, int));
// The popup menu of the descriptor at the mouse, or at the current cell from the keyboard
// (lParam -1); the chosen command is sent to the window.
template <class D> void track_table_menu(HWND window, const D* desc, LPARAM lParam);
// After painting: the header and the arrow buttons repaint when the painted area reached
// above the cells.
template <class D> void repaint_table_controls(HWND window, const D* desc, const RECT& painted);
// Print Data for the table's marked lines (all rows when none are marked).
template <class D> void open_print_data(HWND window, const D* desc);
