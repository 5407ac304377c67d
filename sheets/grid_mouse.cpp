// Mouse marking in a data-entry sheet: a click makes a cell current, a drag marks a block, the
// row-number column marks lines, a heading marks its column; dragging outside the cells
// scrolls step by step.

#include "sheets/grid_window.h"

#include "platform/win.h"

#include "sheets/cell_text.h"
#include "sheets/grid_view.h"
#include "sheets/table_moves.h"

#include <algorithm>

namespace {

// The row count comes from table_row_count here, not from get_grid_row_count.
int rows_of(const grid_desc* d) { return table_row_count(d); }

void repaint_cells(HWND window, const grid_desc* d)
{
    invalidate_rows_from(window, d->cells_top, d);
    UpdateWindow(window);
}

// Clears any earlier line marking, brings a partly visible row fully into view (row may change
// through the pointer), and marks that single line. line_drag = 1 lets a following drag extend
// marked_end.
void mark_line_click(HWND window, grid_desc* d, int row)
{
    if (!close_editor_for_action(window, d))
        return;
    grid_unmark_block(window, d);
    if (d->marked_start >= 0) {
        d->marked_start = d->marked_end = -1;
        repaint_cells(window, d);
    }
    scroll_partly_visible_row(window, d, &row);
    d->marked_start = d->marked_end = d->top_row + row;
    invalidate_row_head(window, row, d);
    UpdateWindow(window);
    line_drag = 1;
    set_marked_line_buttons(d);
}

// block_drag = 1 arms a block drag anchored at this cell. It is disarmed when the row had to
// scroll or the columns shifted, because the stored screen row and column would then no longer lie
// under the pointer.
void cell_click(HWND window, grid_desc* d, int row, int col)
{
    if (!close_editor_for_action(window, d))
        return;
    grid_unmark_block(window, d);
    block_drag = 1;
    if (scroll_partly_visible_row(window, d, &row))
        block_drag = 0;
    d->cur_row = row;
    d->cur_col = col;
    int changed = 0;
    hscroll_columns(window, d, rows_of(d), &changed);
    if (changed)
        block_drag = 0;
    create_cell_editor(window);
    if (block_drag == 1) {
        d->drag_row = row;
        d->drag_col = col;
    }
    show_cell_prompt(d->sheet_id, d->cur_col, 1);
}

// A line drag only moves marked_end, and line_drag 2 records that the mouse actually moved. For a
// block, the first move off the anchor cell turns the anchor into block_start and closes the
// editor. block_end is set to -2 so that the comparison below always repaints once. block_drag 2
// tells grid_button_up that a block was dragged.
void drag_marking(HWND window, grid_desc* d, int row, int col)
{
    int abs_row = 0, abs_col = 0;
    drag_cell_under(d, row, col, &abs_row, &abs_col);
    if (line_drag) {
        if (d->marked_end != abs_row) {
            d->marked_end = abs_row;
            repaint_cells(window, d);
        }
        line_drag = 2;
        if (d->vscroll_on)
            SetScrollPos(GetDlgItem(window, grid_vscroll_id), SB_CTL, d->top_row, TRUE);
        return;
    }
    if (d->drag_row >= 0) {
        if (d->top_row + d->drag_row == abs_row && d->drag_col == abs_col)
            return;
        destroy_cell_editor(window, d);
        d->block_start_row = d->top_row + d->drag_row;
        d->block_start_col = d->drag_col;
        d->drag_row = d->drag_col = -1;
        d->block_end_row = d->block_end_col = -2;
    }
    if (d->block_start_row < 0)
        return;
    block_drag = 2;
    if (d->block_end_row != abs_row || d->block_end_col != abs_col) {
        d->block_end_row = abs_row;
        d->block_end_col = abs_col;
        repaint_cells(window, d);
    }
}

} // namespace

void grid_button_down(HWND window, grid_desc* d, int x, int y)
{
    SetFocus(window);
    // On an empty sheet any click inserts the first line, whatever was hit.
    if (rows_of(d) == 0) {
        insert_first_line(window, d);
        return;
    }
    editor_focus = 0;
    int row = 0, col = 0;
    if (!grid_hit_test(window, x, y, &row, &col, d))
        return;
    // Computed columns never take the cursor.
    if (col >= 0 && col < d->column_count && d->column_type[col] == column_computed)
        return;
    // Row page_rows, the partly visible bottom row, is accepted; col -1 is the row-number column.
    if (row < 0 || row > d->page_rows || col < -1 || col >= d->column_count ||
        d->top_row + row >= rows_of(d)) {
        // A refused commit from the focus change is forgotten with the ignored click.
        commit_refused = 0;
        return;
    }
    if (col == -1)
        mark_line_click(window, d, row);
    else
        cell_click(window, d, row, col);
}

void grid_mouse_move(HWND window, grid_desc* d, WPARAM keys, int x, int y)
{
    // The first callback gives the scroll step while the pointer is outside the cells, and the
    // second marks lines or a block at the cell under the pointer.
    table_drag_move(window, d, keys, x, y, [d](int row) { return drag_scroll_step(d, row, rows_of(d)); },
                    [window, d](int row, int col) { drag_marking(window, d, row, col); });
}

void grid_button_up(HWND window, grid_desc* d)
{
    ReleaseCapture();
    // Ending a line drag reopens the editor on the current cell and clears any block.
    if (line_drag) {
        line_drag = 0;
        if (close_editor_for_action(window, d)) {
            grid_unmark_block(window, d);
            create_cell_editor(window);
        }
        return;
    }
    // A press without a drag only forgets the anchor.
    if (block_drag != 2) {
        block_drag = 0;
        d->drag_row = d->drag_col = -1;
        return;
    }
    block_drag = 0;
    if (!close_editor_for_action(window, d))
        return;
    int col = d->block_end_col;
    // The cursor lands on the block's end corner but skips computed columns: first to the right,
    // and otherwise to the left. On the member sheet an end in column 8 (Length) has nothing to
    // its right, so it goes back to column 7.
    if (d->column_type[col] == column_computed) {
        int right = col + 1;
        while (right < d->column_count && d->column_type[right] == column_computed)
            ++right;
        if (right < d->column_count) {
            col = right;
        } else {
            while (col > 0 && d->column_type[col] == column_computed)
                --col;
        }
    }
    d->cur_col = col;
    // The end row becomes a screen row clamped into the page, so a block dragged beyond the page
    // leaves the cursor on its first or last screen row.
    d->cur_row = std::clamp(d->block_end_row - d->top_row, 0, std::max(d->page_rows - 1, 0));
    int changed = 0;
    hscroll_columns(window, d, rows_of(d), &changed);
    create_cell_editor(window);
    show_cell_prompt(d->sheet_id, d->cur_col, 1);
}

void grid_header_click(HWND window, grid_desc* d, int col)
{
    // Kinds below 1, such as computed columns, are not marked.
    if (col < 0 || col >= d->column_count || d->column_type[col] < 1)
        return;
    if (!close_editor_for_action(window, d))
        return;
    grid_unmark_block(window, d);
    // A heading click marks the whole column as a block, rows 0 to the last, and shows the page
    // from the top.
    d->top_row = d->cur_row = 0;
    d->cur_col = col;
    d->block_start_row = 0;
    d->block_end_row = rows_of(d) - 1;
    d->block_start_col = d->block_end_col = col;
    int changed = 0;
    hscroll_columns(window, d, rows_of(d), &changed);
    InvalidateRect(window, nullptr, FALSE);
    create_cell_editor(window);
    show_cell_prompt(d->sheet_id, d->cur_col, rows_of(d) > 0);
}
