#pragma once
// Cursor and page movement and the scrolling drag of a table window, the same for the
// data-entry sheets and the results browsers: each routine works on the view state of the
// descriptor (grid_desc or browser_desc) and the table's row count; what a window does
// around them (its editor, its marks, its buttons) stays with the window.

#include "platform/win.h"

#include "sheets/grid_view.h"
#include "sheets/grid_window.h"

#include <algorithm>
#include <utility>

// The rows a table shows now.
inline int table_row_count(const grid_desc* d) { return get_grid_row_count(d); }
inline int table_row_count(const browser_desc* d)
{
    int rows = 0;
    get_browser_row_count(d->sheet_id, &rows);
    return rows;
}

// One row down (nothing on the last row), scrolling the table when the cursor is on the
// page's last row.
template <class D> void table_row_down(HWND window, D* d)
{
    if (d->top_row + d->cur_row + 1 >= table_row_count(d))
        return;
    if (d->cur_row + 1 >= d->page_rows) {
        ++d->top_row;
        scroll_rows_up(window, d);
    } else {
        ++d->cur_row;
    }
}

// One row up (nothing on the first row), scrolling the table when the cursor is on the
// page's first row.
template <class D> void table_row_up(HWND window, D* d)
{
    if (d->top_row + d->cur_row == 0)
        return;
    if (d->cur_row == 0) {
        --d->top_row;
        scroll_rows_down(window, d);
    } else {
        --d->cur_row;
    }
}

// Page Down: the page moves by all but one row, the last page stays full, and a table
// shorter than the page puts the cursor on its last row.
template <class D> void table_page_down(D* d, int rows)
{
    d->top_row += d->page_rows - 1;
    if (rows - d->top_row < d->page_rows) {
        d->top_row = rows - d->page_rows;
        d->cur_row = d->page_rows - 1;
    }
    if (d->top_row < 0) {
        d->top_row = 0;
        d->cur_row = rows - 1;
    }
}

// Page Up: the page moves by all but one row; at the top the cursor goes to the first row.
template <class D> void table_page_up(D* d)
{
    d->top_row -= d->page_rows - 1;
    if (d->top_row < 0)
        d->top_row = d->cur_row = 0;
}

// The cursor on the last row, with the last page full.
template <class D> void table_last_row(D* d, int rows)
{
    if (rows <= d->page_rows) {
        d->top_row = 0;
        d->cur_row = rows - 1;
    } else {
        d->top_row = rows - d->page_rows;
        d->cur_row = d->page_rows - 1;
    }
}

// The current cell on an absolute row, with the page as low as the rows allow.
template <class D> void table_show_row(D* d, int row, int rows)
{
    d->top_row = std::max(0, std::min(row, rows - d->page_rows));
    d->cur_row = row - d->top_row;
}

// A new page height after sizing: the cursor stays on the page, and a taller page shows
// earlier rows rather than empty ones below the last.
template <class D> void table_fit_page(D* d, int page, int rows)
{
    if (d->cur_row >= page) {
        d->top_row += d->cur_row - page + 1;
        d->cur_row = page - 1;
    } else if (page > d->page_rows) {
        const int shortfall = std::min(d->top_row, d->top_row + page - rows);
        if (shortfall > 0) {
            d->top_row -= shortfall;
            d->cur_row += shortfall;
        }
    }
    d->page_rows = page;
}

// One row down when the clicked screen row is the partly visible one below the page; the
// row then names the page's last row. True when the table scrolled.
template <class D> bool scroll_partly_visible_row(HWND window, D* d, int* row)
{
    if (*row != d->page_rows)
        return false;
    ++d->top_row;
    scroll_rows_up(window, d);
    *row = d->page_rows - 1;
    return true;
}

// Marked lines and block ordered, limited to the last row, and cleared when they start past it.
template <class D> void limit_marks(D* d, int rows)
{
    auto limit = [rows](int& start, int& end) {
        if (start < 0)
            return;
        if (start > end)
            std::swap(start, end);
        end = std::min(end, rows - 1);
        if (start > rows - 1)
            start = end = -1;
    };
    limit(d->marked_start, d->marked_end);
    if (d->block_start_row >= 0) {
        if (d->block_start_col > d->block_end_col)
            std::swap(d->block_start_col, d->block_end_col);
        limit(d->block_start_row, d->block_end_row);
        if (d->block_start_row < 0)
            d->block_start_col = d->block_end_col = -1;
    }
}

// A scroll step while a drag is outside the cells (the hit-test row: -2 above the header,
// -1 on it, page_rows the partly visible row, page_rows + 1 below): a page or a row up or
// down, never past either end. True when the table moved.
template <class D> bool drag_scroll_step(D* d, int row, int rows)
{
    const int last_top = std::max(rows - d->page_rows, 0);
    const int old_top = d->top_row;
    if (row == -2)
        d->top_row = std::max(0, d->top_row - (d->page_rows - 1));
    else if (row == -1)
        d->top_row = std::max(0, d->top_row - 1);
    else if (row == d->page_rows + 1)
        d->top_row = std::min(last_top, d->top_row + d->page_rows - 1);
    else if (row == d->page_rows)
        d->top_row = std::min(last_top, d->top_row + 1);
    return d->top_row != old_top;
}

// The absolute row and column under a drag, limited to the page, the rows and the columns.
template <class D> void drag_cell_under(const D* d, int row, int col, int* abs_row, int* abs_col)
{
    row = std::clamp(row, 0, std::max(d->page_rows - 1, 0));
    *abs_row = std::min(d->top_row + row, table_row_count(d) - 1);
    *abs_col = std::clamp(col, d->first_col, d->column_count - 1);
}

// True when a button release or a further move waits for the window: a scrolling drag then
// stops stepping.
inline bool drag_message_waiting(HWND window)
{
    MSG msg{};
    return PeekMessage(&msg, window, WM_LBUTTONUP, WM_LBUTTONUP, PM_NOREMOVE) ||
           PeekMessage(&msg, window, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_NOREMOVE);
}

constexpr int drag_scroll_pause_ms = 100;

// The mouse moving with a block or line drag under way (block_drag, line_drag: 1 pressed,
// 2 dragging): the mouse is captured, and while it is outside the cells the table scrolls a
// step, pauses and marks again until the mouse moves or the button goes up. step(row) makes
// one scroll step and answers whether the table moved; mark(row, col) extends the marking to
// the hit-test cell. A move without the button ends the drag.
template <class D, class Step, class Mark>
void table_drag_move(HWND window, D* d, WPARAM keys, int x, int y, Step step, Mark mark)
{
    if (!(keys & MK_LBUTTON)) {
        if (block_drag || line_drag)
            ReleaseCapture();
        block_drag = line_drag = 0;
        return;
    }
    if (block_drag == 0 && line_drag == 0)
        return;
    if (block_drag == 1 || line_drag == 1)
        SetCapture(window);
    for (;;) {
        int row = 0, col = 0;
        grid_hit_test(window, x, y, &row, &col, d);
        const bool scrolled = step(row);
        if (scrolled) {
            invalidate_rows_from(window, d->cells_top, d);
            UpdateWindow(window);
            Sleep(drag_scroll_pause_ms);
        }
        mark(row, col);
        if (!scrolled || drag_message_waiting(window))
            return;
    }
}
