#pragma once
// The table machinery shared by the data-entry sheets and the results browsers: layout, hit
// test, invalidation, row and column scrolling, the header control with dragged widths, the
// painter, closing the in-place editor, unmarking and Find. The routines keep no state but the
// tracking line of a header drag; each works on the table window and its descriptor
// (grid_desc or browser_desc), whose type selects the row height, fonts and colours.

#include "platform/controls.h"
#include "sheets/browser_desc.h"
#include "sheets/grid_desc.h"

// Child control ids of a table window.
constexpr int grid_header_id = 300;
constexpr int grid_vscroll_id = 310;
constexpr int cell_editor_id = 320;
constexpr int cell_button_id = 321;
constexpr int grid_left_button_id = 330;
constexpr int grid_right_button_id = 335;

constexpr int min_column_width = 10;

// The row and header heights of sheets (spreadrowht) or browsers (browserowht).
template <class D> int table_row_height();
template <class D> int table_header_height();

template <class D> void create_grid_header(HWND window, D* desc, int row_count);
// Makes the vertical bar when the rows do not fit the page (vscroll_on := 0 otherwise); an
// existing bar is left to the caller.
template <class D> void create_vscroll(HWND window, D* desc, int row_count);
// Destroys the vertical bar and makes it again when needed.
template <class D> void remake_vscroll(HWND window, D* desc, int row_count);
// 1 with the screen row and column under (x, y) (client coordinates, signed): row -2 above the
// header line, -1 on it, page_rows the partly visible row, page_rows + 1 below; column -1 the
// row-number column, -2 left of the window, column_count right of the last column.
template <class D> int grid_hit_test(HWND window, int x, int y, int* row, int* col, const D* desc);
template <class D> void invalidate_cell(HWND window, int screen_row, int col, const D* desc);
template <class D> void invalidate_row_head(HWND window, int screen_row, const D* desc);
// From y down, full width; the bar follows top_row.
template <class D> void invalidate_rows_from(HWND window, int y, const D* desc);
// One row down the table (the caller has increased top_row) or one row up (decreased).
template <class D> void scroll_rows_up(HWND window, const D* desc);
template <class D> void scroll_rows_down(HWND window, const D* desc);
// Keeps the current column fully visible by scrolling whole columns; *changed := 1 when the
// columns moved.
template <class D> void hscroll_columns(HWND window, D* desc, int row_count, int* changed);
int header_total_width(HWND header, int n);
// The header's WM_NOTIFY codes; answers the notification's result.
template <class D> LRESULT header_notify(HWND window, const NMHEADER* nm, D* desc, int row_count);
// Closes the in-place editor (its loss of focus commits the cell first); 1 when there was one.
template <class D> int destroy_cell_editor(HWND window, D* desc);
void grid_unmark_block(HWND window, grid_desc* desc);
void browser_unmark_block(HWND window, browser_desc* desc, int repaint);
// mode 0 for a sheet; a browser's paint_mode (1 paints the current cell).
template <class D>
void paint_grid(HDC dc, const RECT* paint, const D* desc, int mode, int row_count);
// Find (5024, F5): asks for a label in FINDDLG and answers 1 with the 0-based row that
// refers to it, else 0 (with the message the user saw).
int grid_find(HWND window, int table_id, int* row);

// The tracking line of a header drag, valid between HDN_BEGINTRACK and HDN_ENDTRACK.
extern RECT tracking_line;
// 1 while a block is being extended with Shift and the movement keys.
extern int shift_marking;
// What Find looks for (190 characters) and where its dialog opens.
extern char find_text[191];
extern POINT find_dlg_pos;

// A table window's place in the MDI client's client area and its size: what its rectangle
// relative to the MDI client's window rectangle, less the client's 2-pixel edge, is on the
// original platform, so that storing it and moving to it keep the window where it is.
grid_rect table_window_rect(HWND window);

// The text of a cell as the painter shows it.
void table_cell_text(const grid_desc* desc, int row, int col, char* out);
void table_cell_text(const browser_desc* desc, int row, int col, char* out);
