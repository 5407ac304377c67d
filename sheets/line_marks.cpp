// Marking all lines, unmarking them, and deleting the marked lines of a sheet.

#include "sheets/block_ops.h"

#include "platform/win.h"

#include "model/edit.h"
#include "model/records.h"
#include "sheets/grid_view.h"
#include "sheets/grid_window.h"
#include "shell/error_dialog.h"
#include "shell/mdi.h"
#include "model/preferences.h"
#include "shell/startup.h"

#include <algorithm>

// Marks every row of the sheet as lines. The cell editor must close first; if it refuses, the
// marks stay as they were. The marked range then runs from row 0 to the last row.
void mark_all_lines_command(HWND window, grid_desc* d)
{
    if (!close_editor_for_action(window, d))
        return;
    d->marked_start = 0;
    d->marked_end = get_grid_row_count(d) - 1;
    // The whole client area is repainted at once, so all row heads show the marks before the cell
    // editor is recreated.
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    create_cell_editor(window);
    set_marked_line_buttons(d);
}

void unmark_lines_command(HWND window, grid_desc* d)
{
    if (!close_editor_for_action(window, d))
        return;
    // A marked_start below 0 means no lines are marked, so there is nothing to repaint.
    if (d->marked_start >= 0) {
        // Only the marked rows on the page get their row heads repainted, including the partly
        // visible row below it. For example, marks 3..40 with top_row 10 and page_rows 20 give
        // rows 10..30, which are screen rows 0..20.
        const int lo = std::max(std::min(d->marked_start, d->marked_end), d->top_row);
        const int hi = std::min(std::max(d->marked_start, d->marked_end), d->top_row + d->page_rows);
        // The marks are cleared before UpdateWindow paints, so the invalidated row heads are drawn
        // unmarked.
        d->marked_start = d->marked_end = -1;
        for (int row = lo; row <= hi; ++row)
            invalidate_row_head(window, row - d->top_row, d);
        UpdateWindow(window);
    }
    create_cell_editor(window);
    set_marked_line_buttons(d);
}

void delete_marked_lines_command(HWND window, grid_desc* d)
{
    // Does nothing when no lines are marked or when begin_row_change refuses the change.
    if (d->marked_start < 0 || !begin_row_change(window, d))
        return;
    const int lo = std::min(d->marked_start, d->marked_end);
    const int hi = std::max(d->marked_start, d->marked_end);
    int other_tables = 0;
    // Each pass deletes the row at lo, because the rows below move up after every deletion; k only
    // counts the marked rows. For example, marks 5..7 delete row 5 three times. The loop also
    // stops once the table is empty.
    for (int k = lo; k <= hi && get_grid_row_count(d) > 0; ++k) {
        delete_line(&other_tables, d->sheet_id, lo, get_grid_row_count(d));
        // A failed deletion shows the error dialog once, resets pending_error and stops. Rows
        // already deleted stay deleted.
        if (pending_error != 0) {
            DialogBoxParam(app_instance, "ERRORDLG", window, error_dlg_proc, 0);
            pending_error = 0;
            break;
        }
    }
    d->marked_start = d->marked_end = -1;
    set_marked_line_buttons(d);
    if (refresh)
        refresh_other_windows();
    // When delete_line set other_tables, the vertical scroll bar is destroyed and the window is
    // rebuilt through activation_refresh. Otherwise the cursor returns to the first row and the
    // view is refreshed.
    if (other_tables) {
        if (HWND bar = GetDlgItem(window, grid_vscroll_id))
            DestroyWindow(bar);
        activation_refresh(window, d);
        return;
    }
    d->top_row = d->cur_row = 0;
    refresh_sheet_view(window, d);
}
