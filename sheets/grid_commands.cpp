// The row commands of a data-entry sheet (insert, repeat, delete, undo, redo, Find) and its
// code-cell dialogs. The marked lines follow the rows that move.

#include "sheets/grid_window.h"

#include "platform/win.h"

#include "model/edit.h"
#include "model/records.h"
#include "model/sheet_ids.h"
#include "model/undo.h"
#include "sheets/cell_text.h"
#include "sheets/code_dialogs.h"
#include "sheets/grid_view.h"
#include "sheets/table_moves.h"
#include "shell/error_dialog.h"
#include "shell/mdi.h"
#include "model/preferences.h"
#include "shell/solve_dialog.h"
#include "shell/startup.h"

#include <algorithm>

namespace {

int rows_of(const grid_desc* d) { return get_grid_row_count(d); }

// Converts the screen row into a table row: with top_row 20 and cur_row 3 the command acts on row
// 23.
int absolute_row(const grid_desc* d) { return d->top_row + d->cur_row; }

// A refusal of the model operation: shown with the sheet as owner, then the sheet as it was.
bool show_operation_error(HWND window)
{
    // Only a nonzero pending_error counts as a refusal. It is cleared after the dialog so the next
    // command starts from zero, and the editor is recreated because the caller closed it
    // beforehand. A true result makes the caller return before any mark or cursor moves.
    if (pending_error == 0)
        return false;
    DialogBoxParam(app_instance, "ERRORDLG", window, error_dlg_proc, 0);
    pending_error = 0;
    create_cell_editor(window);
    return true;
}

void refresh_others()
{
    if (refresh)
        refresh_other_windows();
}

// Marked lines are absolute rows, so they shift past an inserted row and are stored in order. With
// 5..8 marked, an insert at row 3 gives 6..9, one at row 6 gives 5..9, and one at row 9 leaves
// 5..8.
void follow_insert(grid_desc* d, int row)
{
    if (d->marked_start < 0)
        return;
    int lo = std::min(d->marked_start, d->marked_end), hi = std::max(d->marked_start, d->marked_end);
    if (row < lo)
        ++lo;
    if (row <= hi)
        ++hi;
    d->marked_start = lo;
    d->marked_end = hi;
}

void follow_delete(grid_desc* d, int row)
{
    if (d->marked_start < 0)
        return;
    if (d->marked_start == d->marked_end && d->marked_start == row) {
        d->marked_start = d->marked_end = -1;
        set_marked_line_buttons(d);
        return;
    }
    int lo = std::min(d->marked_start, d->marked_end), hi = std::max(d->marked_start, d->marked_end);
    if (row < lo)
        --lo;
    if (row <= hi)
        --hi;
    d->marked_start = lo;
    d->marked_end = hi;
}

void store_boundary_choice(int row, int col)
{
    // Sheet columns 1, 2 and 3 map to record slots 0, 1 and 5. With dlg_boundary_all set, all
    // three slots take the chosen code and value, whichever column was clicked.
    static const int slot[4] = {-1, 0, 1, 5};
    boundary_rec& b = boundary_codes[row];
    if (dlg_boundary_all) {
        for (int s : {0, 1, 5}) {
            b.code[s] = dlg_boundary_code;
            b.value[s] = dlg_boundary_value;
        }
        return;
    }
    b.code[slot[col]] = dlg_boundary_code;
    b.value[slot[col]] = dlg_boundary_value;
}

void editor_shows_cell(HWND window, grid_desc* d)
{
    create_cell_editor(window);
    char text[cell_text_size];
    get_cell_text(d, absolute_row(d), d->cur_col, text);
    set_editor_text(window, text);
    if (HWND editor = GetDlgItem(window, cell_editor_id))
        SetFocus(editor);
}

} // namespace

bool begin_row_change(HWND window, grid_desc* d)
{
    // Results are cleared and any typed text committed first, and push_undo_state runs only when
    // both succeed. A refused commit therefore stops the command with nothing pushed.
    if (!clear_results(0))
        return false;
    if (!close_editor_for_action(window, d))
        return false;
    grid_unmark_block(window, d);
    push_undo_state();
    return true;
}

void insert_line_command(HWND window, grid_desc* d, int mode)
{
    if (!begin_row_change(window, d))
        return;
    const int rows = rows_of(d);
    // An empty sheet always inserts at row 0.
    const int row = rows == 0 ? 0 : absolute_row(d);
    insert_line(mode, d->sheet_id, row, rows);
    if (show_operation_error(window))
        return;
    follow_insert(d, row);
    // The cursor moves one row down. On the last screen row the page scrolls instead: with
    // page_rows 10 and cur_row 9, top_row grows by one.
    if (rows == 0) {
        d->top_row = d->cur_row = 0;
    } else if (d->cur_row + 1 >= d->page_rows) {
        ++d->top_row;
    } else {
        ++d->cur_row;
    }
    refresh_others();
    refresh_sheet_view(window, d);
    set_marked_line_buttons(d);
}

void insert_first_line(HWND window, grid_desc* d)
{
    insert_line_command(window, d, 0);
}

void delete_line_command(HWND window, grid_desc* d)
{
    if (!begin_row_change(window, d))
        return;
    const int rows = rows_of(d);
    const int row = absolute_row(d);
    int other_tables = 0;
    // A nonzero other_tables from delete_line destroys the scroll bar and sends the window through
    // activation_refresh, in place of the local adjustment further down.
    delete_line(&other_tables, d->sheet_id, row, rows);
    if (show_operation_error(window))
        return;
    // rows was counted before the delete, so a cursor at or past it had no row to act on, and only
    // the editor is reopened.
    if (row >= rows) {
        create_cell_editor(window);
        return;
    }
    follow_delete(d, row);
    if (other_tables) {
        if (HWND bar = GetDlgItem(window, grid_vscroll_id))
            DestroyWindow(bar);
        refresh_others();
        activation_refresh(window, d);
        return;
    }
    // Keeps the page full at the end of the table: with 12 rows before the delete, page_rows 10
    // and top_row 2, top_row drops to 1.
    if (d->top_row > 0 && d->top_row + d->page_rows >= rows)
        --d->top_row;
    if (absolute_row(d) >= rows_of(d) && d->cur_row > 0)
        --d->cur_row;
    refresh_others();
    refresh_sheet_view(window, d);
}

void sheet_undo_command(HWND window, grid_desc* d, int redo)
{
    if (!close_editor_for_action(window, d))
        return;
    if ((redo ? redo_count : undo_count) == 0) {
        create_cell_editor(window);
        return;
    }
    grid_unmark_block(window, d);
    if (redo)
        redo_command();
    else
        undo_command();
    refresh_all_windows(0);
    const int rows = rows_of(d);
    // The row count can change under undo. An empty table loses its scroll bar and its editor, and
    // a cursor left past the end goes back to the top with the cells repainted.
    if (rows == 0) {
        if (HWND bar = GetDlgItem(window, grid_vscroll_id))
            DestroyWindow(bar);
        d->vscroll_on = 0;
        destroy_cell_editor(window, d);
        commit_refused = 0;
    } else if (absolute_row(d) >= rows) {
        close_cell_editor(window, d);
        d->top_row = d->cur_row = 0;
        invalidate_rows_from(window, d->cells_top, d);
        create_cell_editor(window);
    } else {
        create_cell_editor(window);
    }
    limit_marks(d, rows);
    set_marked_line_buttons(d);
}

void sheet_find_command(HWND window, grid_desc* d)
{
    if (!close_editor_for_action(window, d))
        return;
    int row = 0;
    // show_row runs only when grid_find returns nonzero; the editor is reopened in every case.
    if (grid_find(window, d->sheet_id, &row))
        show_row(window, d, row);
    create_cell_editor(window);
}

void code_cell_command(HWND window, grid_desc* d)
{
    if (!clear_results(0))
        return;
    model_saved = 0;
    if (d->column_type[d->cur_col] != column_code)
        return;
    // A typed text is stored before the dialog reads the record.
    if (!close_editor_for_action(window, d))
        return;
    const int row = absolute_row(d);
    if (d->sheet_id == sheet_boundaries && row < boundary_count) {
        static const int slot[4] = {-1, 0, 1, 5};
        // The dialog starts from the code and value of the clicked cell's slot. Only a dialog
        // result of 1 stores the choice; any other result reopens the editor with the record
        // unchanged.
        dlg_boundary_code = boundary_codes[row].code[slot[d->cur_col]];
        dlg_boundary_value = boundary_codes[row].value[slot[d->cur_col]];
        dlg_boundary_all = 0;
        if (DialogBoxParam(app_instance, "BOUNDARY_DIALOG_BAS", window, boundary_dlg_proc, 0) != 1) {
            create_cell_editor(window);
            return;
        }
        push_undo_state();
        matrix_current = 0;
        store_boundary_choice(row, d->cur_col);
        refresh_others();
        invalidate_row_head(window, d->cur_row, d);
        UpdateWindow(window);
        editor_shows_cell(window, d);
        return;
    }
    if (d->sheet_id == sheet_members && row < member_count) {
        dlg_release_code = bm_data[row].releases;
        if (DialogBoxParam(app_instance, "RELEASE_DIALOG_2D", window, release_dlg_proc, 0) != 1) {
            create_cell_editor(window);
            return;
        }
        push_undo_state();
        bm_data[row].releases = dlg_release_code;
        invalidate_cell(window, d->cur_row, d->cur_col, d);
        // Both release columns show the same releases field, so the other release cell is
        // repainted too: a click in column 6 also repaints 7, and one in 7 repaints 6.
        invalidate_cell(window, d->cur_row, d->cur_col == 6 ? 7 : 6, d);
        UpdateWindow(window);
        matrix_current = 0;
        refresh_others();
        editor_shows_cell(window, d);
        return;
    }
    create_cell_editor(window);
}
