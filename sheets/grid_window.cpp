// The Grid Window: keys, movement, the in-place editor and its commit road, activation,
// sizing, the model-changed refresh and the popup menu of a data-entry sheet.

#include "sheets/grid_window.h"

#include "platform/win.h"

#include "model/records.h"
#include "model/text_copy.h"
#include "model/undo.h"
#include "reports/data_print_dialog.h"
#include "resources/command_ids.h"
#include "sheets/block_ops.h"
#include "sheets/cell_text.h"
#include "sheets/grid_view.h"
#include "sheets/table_moves.h"
#include "sheets/table_window.h"
#include "sheets/windows.h"
#include "shell/draw_resources.h"
#include "shell/error_dialog.h"
#include "shell/frame.h"
#include "shell/mdi.h"
#include "model/preferences.h"
#include "shell/solve_dialog.h"
#include "shell/startup.h"
#include "shell/status_area.h"
#include "shell/toolbars.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// block_drag and line_drag are cleared when the left button is released over the editor and by
// clear_module_flags, so no drag outlives a focus change, an activation or a new sheet.
int block_drag = 0;
int line_drag = 0;
// Toggled by F2 in sheet_keydown: 1 sends the focus into the cell editor, 0 returns it to the
// sheet window.
int editor_focus = 0;
// Set to 1 by commit_typed_text when set_cell_value leaves pending_error. close_cell_editor and
// commit_sheet_editor read it and reset it to 0, and the refusal keeps the user on the same cell.
int commit_refused = 0;

namespace {

// The background answered for the editor and its drop-down list in sheet_ctlcolor, where it is
// paired with green_brush.
constexpr COLORREF editor_background = 0x00FF00;

// The text the editor was made with (or that a code-cell dialog put into it): leaving the
// editor with this text unchanged commits nothing.
char editor_made_text[cell_text_size] = "";

int row_height() { return table_row_height<grid_desc>(); }

int rows_of(const grid_desc* d) { return table_row_count(d); }

// The row in the whole table, not on the page: top_row 10 with cur_row 3 gives row 13.
int absolute_row(const grid_desc* d) { return d->top_row + d->cur_row; }

// The high bit of GetKeyState is set while the key is down as of the message being handled.
bool key_down(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

// commit_refused is left alone here; only the drag, editor-focus and Shift-marking flags are
// dropped.
void clear_module_flags()
{
    block_drag = line_drag = editor_focus = shift_marking = 0;
}

HWND editor_of(HWND window) { return GetDlgItem(window, cell_editor_id); }

// The editor is either a drop-down-list combo box (choice columns) or an Edit. Reading, restoring
// and typing into it differ between the two, so callers ask which one it is.
bool is_combo(HWND editor)
{
    char name[32] = "";
    GetClassName(editor, name, sizeof name);
    return std::strcmp(name, WC_COMBOBOX) == 0;
}

// The text of the editor as the commit reads it: an Edit's text, a list's chosen item.
void editor_text(HWND editor, char* out)
{
    out[0] = '\0';
    if (is_combo(editor)) {
        const LRESULT sel = SendMessage(editor, CB_GETCURSEL, 0, 0);
        // A negative selection (nothing chosen) or an item too long for cell_text_size leaves the
        // result empty rather than overflowing out.
        if (sel >= 0 && SendMessage(editor, CB_GETLBTEXTLEN, WPARAM(sel), 0) < cell_text_size)
            SendMessage(editor, CB_GETLBTEXT, WPARAM(sel), LPARAM(out));
        return;
    }
    GetWindowText(editor, out, cell_text_size);
}

// The editor rectangle lies one pixel inside the current cell's grid lines on the left and top,
// and is one pixel narrower and shorter than the cell.
void cell_inner_rect(HWND window, const grid_desc* d, RECT* r)
{
    RECT client{};
    GetClientRect(window, &client);
    const int x = d->column_edge[d->cur_col] + 1;
    const int y = d->cells_top + d->cur_row * row_height() + 1;
    int w = d->column_width[d->cur_col] - 1;
    // With the vertical bar showing, a cell that reaches under the bar is cut so the editor ends
    // where the bar begins. For example, x 201 and width 79 on a client 260 wide is cut to 260 -
    // scroll_bar_width - 201.
    if (d->vscroll_on && x + w > client.right - 16)
        w = client.right - scroll_bar_width - x;
    *r = RECT{x, y, x + w, y + row_height() - 1};
}

// The code cell's button shows the hand cursor and hands every other message to the window
// procedure that subclass saved in GWL_USERDATA.
LRESULT cell_button_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const WNDPROC original = reinterpret_cast<WNDPROC>(GetWindowLongPtr(hwnd, GWL_USERDATA));
    if (message == WM_SETCURSOR) {
        SetCursor(hand_cursor);
        return TRUE;
    }
    return CallWindowProc(original, hwnd, message, wParam, lParam);
}

void subclass(HWND control, WNDPROC proc)
{
    // The first call returns the procedure being replaced. That procedure is kept in the control's
    // user data, where cell_button_proc and cell_editor_subclass_proc find it to forward messages.
    const LONG_PTR original = SetWindowLongPtr(control, GWL_WNDPROC, LONG_PTR(proc));
    SetWindowLongPtr(control, GWL_USERDATA, original);
}

void repaint_cells(HWND window, const grid_desc* d)
{
    invalidate_rows_from(window, d->cells_top, d);
}

// Runs after each movement. Columns are scrolled only when the column may have changed. The editor
// closed before the move is made again at the new cell, and the prompt is shown for the new
// column.
void after_move(HWND window, grid_desc* d, bool column_moved)
{
    int changed = 0;
    if (column_moved)
        hscroll_columns(window, d, rows_of(d), &changed);
    create_cell_editor(window);
    show_cell_prompt(d->sheet_id, d->cur_col, rows_of(d) > 0);
}

// Steps from col by step (+1 or -1) and skips computed columns, answering -1 when no entry column
// is left. Start at -1 or column_count to search from an end. With types [computed, entry,
// computed, entry], from 1 step +1 gives 3; from 3 step +1 gives -1.
int next_entry_column(const grid_desc* d, int col, int step)
{
    for (int c = col + step; c >= 0 && c < d->column_count; c += step)
        if (d->column_type[c] != column_computed)
            return c;
    return -1;
}

// The movement of one key; true when the column may have changed.
bool move_for_key(HWND window, grid_desc* d, int key, bool shift)
{
    const int rows = rows_of(d);
    switch (key) {
    case VK_TAB:
    case VK_RIGHT:
        // Shift+Tab is handled as a plain Left, so it wraps backwards exactly like the Left arrow.
        if (key == VK_TAB && shift)
            return move_for_key(window, d, VK_LEFT, false);
        if (const int c = next_entry_column(d, d->cur_col, 1); c >= 0) {
            d->cur_col = c;
        } else {
            d->cur_col = first_entry_column(d);
            table_row_down(window, d);
        }
        return true;
    case VK_LEFT:
        if (const int c = next_entry_column(d, d->cur_col, -1); c >= 0) {
            d->cur_col = c;
        } else {
            // Before the first entry column, the cursor wraps to the last entry column (searching
            // down from column_count) of the previous row.
            d->cur_col = next_entry_column(d, d->column_count, -1);
            table_row_up(window, d);
        }
        return true;
    case VK_DOWN: table_row_down(window, d); return false;
    case VK_UP: table_row_up(window, d); return false;
    case VK_NEXT:
        // Page and Home/End moves change top_row, so the whole cell area is repainted rather than
        // one row.
        table_page_down(d, rows);
        repaint_cells(window, d);
        return false;
    case VK_PRIOR:
        table_page_up(d);
        repaint_cells(window, d);
        return false;
    case VK_HOME:
        d->top_row = d->cur_row = 0;
        d->cur_col = first_entry_column(d);
        repaint_cells(window, d);
        return true;
    case VK_END:
        table_last_row(d, rows);
        d->cur_col = first_entry_column(d);
        repaint_cells(window, d);
        return true;
    default: return false;
    }
}

bool is_movement_key(int key)
{
    switch (key) {
    case VK_RETURN: case VK_TAB: case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN:
    case VK_PRIOR: case VK_NEXT: case VK_HOME: case VK_END:
        return true;
    default:
        return false;
    }
}

bool extends_block(int key)
{
    return key != VK_TAB;
}

void movement_key(HWND window, grid_desc* d, int key)
{
    const bool shift = key_down(VK_SHIFT);
    // If the editor's text is refused, close_editor_for_action has already reopened the editor on
    // the same cell, and the key is dropped.
    if (!close_editor_for_action(window, d))
        return;
    const bool extend = shift && extends_block(key);
    if (extend) {
        // A new block starts at the current cell when no Shift extension is under way or no block
        // exists. The flag is set both before and after the unmark so that it stands at 1 when the
        // block is anchored.
        if (!shift_marking || d->block_start_row < 0) {
            shift_marking = 1;
            grid_unmark_block(window, d);
            shift_marking = 1;
            d->block_start_row = d->block_end_row = absolute_row(d);
            d->block_start_col = d->block_end_col = d->cur_col;
        }
    } else {
        shift_marking = 0;
        grid_unmark_block(window, d);
    }
    bool column_moved = false;
    if (key == VK_RETURN) {
        d->cur_col = first_entry_column(d);
        column_moved = true;
        // Return on the last row, without Shift extension, appends a line instead of moving. With
        // 5 rows, top_row 2 and cur_row 2, the row is 4, and 4 + 1 >= 5 inserts. The early return
        // makes the editor directly, without after_move.
        if (absolute_row(d) + 1 >= rows_of(d) && !extend) {
            int changed = 0;
            hscroll_columns(window, d, rows_of(d), &changed);
            insert_line_command(window, d, 0);
            create_cell_editor(window);
            return;
        }
        table_row_down(window, d);
    } else {
        column_moved = move_for_key(window, d, key, shift);
    }
    // While extending, the block's far corner follows the current cell and the cells are repainted
    // to show the new extent.
    if (extend) {
        d->block_end_row = absolute_row(d);
        d->block_end_col = d->cur_col;
        repaint_cells(window, d);
    }
    after_move(window, d, column_moved);
}

void escape_key(HWND window, grid_desc* d)
{
    HWND editor = editor_of(window);
    // The cell's stored text (or, for a list, the model's choice) is put back before the focus
    // leaves. The kill-focus commit then finds the text equal to editor_made_text and stores
    // nothing, so Escape discards the typing.
    if (editor && GetFocus() == editor) {
        char text[cell_text_size];
        get_cell_text(d, absolute_row(d), d->cur_col, text);
        if (!is_combo(editor))
            SetWindowText(editor, text);
        else
            fill_cell_combo(editor, d->sheet_id, absolute_row(d), d->cur_col);
        SetFocus(window);
        destroy_cell_editor(window, d);
        commit_refused = 0;
        create_cell_editor(window);
        return;
    }
    // Escape with the focus on the sheet itself, not in an editor, closes the sheet window through
    // the MDI client.
    if (GetFocus() == window)
        SendMessage(mdi_client_hwnd, WM_MDIDESTROY, WPARAM(window), 0);
}

void focus_editor_with(HWND window, const char* typed)
{
    HWND editor = editor_of(window);
    if (editor == nullptr)
        return;
    SetFocus(editor);
    if (is_combo(editor)) {
        // A typed letter picks the first item whose first letter matches, ignoring case. Typing
        // 'd' in the load-kind list selects "D (Displacement)".
        if (typed && typed[0]) {
            const int count = int(SendMessage(editor, CB_GETCOUNT, 0, 0));
            for (int i = 0; i < count; ++i) {
                char item[cell_text_size] = "";
                SendMessage(editor, CB_GETLBTEXT, WPARAM(i), LPARAM(item));
                if (std::toupper(static_cast<unsigned char>(item[0])) ==
                    std::toupper(static_cast<unsigned char>(typed[0]))) {
                    SendMessage(editor, CB_SETCURSEL, WPARAM(i), 0);
                    break;
                }
            }
        }
        return;
    }
    // An Edit's text is replaced by what was typed, with the caret after it. Delete passes "",
    // which empties the cell ready for new text.
    SetWindowText(editor, typed ? typed : "");
    const int end = int(std::strlen(typed ? typed : ""));
    SendMessage(editor, EM_SETSEL, WPARAM(end), LPARAM(end));
}

// The letters the sheet takes with Ctrl, in the sheet and in its editor alike.
bool is_sheet_ctrl_key(int key)
{
    // These Ctrl letters run fill, block math, delete marked lines and unmark lines. The editor
    // forwards them to the sheet rather than taking them itself.
    return key == 'F' || key == 'M' || key == 'D' || key == 'L';
}

void sheet_keydown(HWND window, grid_desc* d, int key)
{
    const bool ctrl = key_down(VK_CONTROL);
    // Ctrl+Alt chords go to the application shortcuts before any sheet handling.
    if (ctrl && key_down(VK_MENU)) {
        ctrl_alt_shortcut(key);
        return;
    }
    // A sheet with no rows answers only F3 (make its first line) and F1.
    if (rows_of(d) == 0) {
        if (key == VK_F3)
            insert_first_line(window, d);
        else if (key == VK_F1)
            SendMessage(window, WM_COMMAND, cmd_table_help, 0);
        return;
    }
    if (ctrl) {
        switch (key) {
        case 'F': SendMessage(window, WM_COMMAND, cmd_fill_block, 0); return;
        case 'M': SendMessage(window, WM_COMMAND, cmd_block_math, 0); return;
        case 'D': SendMessage(window, WM_COMMAND, cmd_delete_marked_lines, 0); return;
        case 'L': SendMessage(window, WM_COMMAND, cmd_unmark_lines, 0); return;
        // Ctrl+Return opens the code dialog only on a code column and is ignored elsewhere. Other
        // Ctrl keys fall through to the plain handling below.
        case VK_RETURN:
            if (d->column_type[d->cur_col] == column_code)
                SendMessage(window, WM_COMMAND, cmd_code_dialog, 0);
            return;
        default: break;
        }
    }
    switch (key) {
    case VK_F1: SendMessage(window, WM_COMMAND, cmd_table_help, 0); return;
    // Each other key goes through WM_COMMAND so that it runs the same path as the menu and toolbar
    // commands.
    case VK_F2:
        editor_focus = !editor_focus;
        if (editor_focus && editor_of(window))
            SetFocus(editor_of(window));
        else
            SetFocus(window);
        return;
    case VK_F3:
    case VK_INSERT: SendMessage(window, WM_COMMAND, cmd_insert_line, 0); return;
    case VK_F4: SendMessage(window, WM_COMMAND, cmd_delete_line, 0); return;
    case VK_F5: SendMessage(window, WM_COMMAND, cmd_find, 0); return;
    case VK_F8: SendMessage(window, WM_COMMAND, cmd_repeat_line, 0); return;
    case VK_F9: SendMessage(window, WM_COMMAND, cmd_sort, 0); return;
    case VK_DELETE: focus_editor_with(window, ""); return;
    case VK_ESCAPE: escape_key(window, d); return;
    default: break;
    }
    if (is_movement_key(key))
        movement_key(window, d, key);
}

void sheet_char(HWND window, grid_desc* d, int ch)
{
    if (rows_of(d) == 0) {
        insert_first_line(window, d);
        return;
    }
    // Return, Escape, Tab, other control characters and Ctrl chords are not typed into a cell; the
    // keydown handler deals with them.
    if (ch == '\r' || ch == 27 || ch == '\t' || ch < 32 || key_down(VK_CONTROL))
        return;
    const char typed[2] = {char(ch), '\0'};
    focus_editor_with(window, typed);
}

void sheet_vscroll(HWND window, grid_desc* d, int code)
{
    const int rows = rows_of(d);
    switch (code) {
    case SB_LINEDOWN:
        // At the last page the line arrow acts as the Down key. Otherwise the view scrolls one
        // row, and cur_row drops by one so the same table row stays current: top 4, cur 2 (row 6)
        // becomes top 5, cur 1 (row 6). At cur_row 0 the current row moves with the view.
        if (d->top_row + d->page_rows >= rows)
            movement_key(window, d, VK_DOWN);
        else if (close_editor_for_action(window, d)) {
            grid_unmark_block(window, d);
            ++d->top_row;
            if (d->cur_row > 0)
                --d->cur_row;
            scroll_rows_up(window, d);
            create_cell_editor(window);
        }
        return;
    case SB_LINEUP:
        if (d->top_row == 0)
            movement_key(window, d, VK_UP);
        else if (close_editor_for_action(window, d)) {
            grid_unmark_block(window, d);
            // The mirror of the line-down step: cur_row grows unless it is already the last page
            // row, in which case the current table row moves up with the view.
            --d->top_row;
            if (d->cur_row + 1 < d->page_rows)
                ++d->cur_row;
            scroll_rows_down(window, d);
            create_cell_editor(window);
        }
        return;
    case SB_PAGEDOWN: movement_key(window, d, VK_NEXT); return;
    case SB_PAGEUP: movement_key(window, d, VK_PRIOR); return;
    case SB_THUMBTRACK: {
        if (!close_editor_for_action(window, d))
            return;
        grid_unmark_block(window, d);
        SCROLLINFO si{sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, 0};
        GetScrollInfo(GetDlgItem(window, grid_vscroll_id), SB_CTL, &si);
        // The thumb position is held to 0 .. rows - page_rows. With 50 rows, a 20-row page and
        // track 40, top_row becomes 30, the last page, so cur_row becomes 19. min(19, 50 - 30 - 1)
        // keeps it there.
        d->top_row = std::clamp(si.nTrackPos, 0, std::max(rows - d->page_rows, 0));
        if (d->top_row == 0)
            d->cur_row = 0;
        else if (d->top_row == rows - d->page_rows)
            d->cur_row = d->page_rows - 1;
        // Keeps the current row on an existing line when the table is shorter than the page.
        d->cur_row = std::min(d->cur_row, rows - d->top_row - 1);
        repaint_cells(window, d);
        create_cell_editor(window);
        return;
    }
    default: return;
    }
}

void sheet_size(HWND window, grid_desc* d)
{
    RECT client{};
    GetClientRect(window, &client);
    // Whole rows that fit below the header: client bottom 300, cells_top 40 and row height 20 give
    // 13. A window with no room for a row (page < 1) is left as it is.
    const int page = (client.bottom - d->cells_top) / row_height();
    if (page < 1)
        return;
    if (!close_editor_for_action(window, d))
        return;
    grid_unmark_block(window, d);
    const int rows = rows_of(d);
    table_fit_page(d, page, rows);
    int changed = 0;
    hscroll_columns(window, d, rows, &changed);
    // The cells are repainted here only when hscroll_columns reports that the columns did not
    // move.
    if (!changed)
        repaint_cells(window, d);
    create_cell_editor(window);
    remake_vscroll(window, d, rows);
}

// The view of a new or emptied sheet: top-left cell, nothing marked, all columns from the left.
void reset_view(grid_desc* d)
{
    d->top_row = d->cur_row = d->first_col = 0;
    d->cur_col = first_entry_column(d);
    d->block_start_row = d->block_start_col = d->block_end_row = d->block_end_col = -1;
    d->drag_row = d->drag_col = -1;
    d->marked_start = d->marked_end = -1;
    d->vscroll_on = 0;
    lay_out_column_edges(d);
}

void sheet_create(HWND window, const CREATESTRUCT* cs)
{
    clear_module_flags();
    commit_refused = 0;
    int id = 0;
    // The sheet is found by its title matching the window name. If several match, the last one in
    // start order wins; if none does, id stays 0.
    for (int sheet : sheet_ids_in_start_order)
        if (cs && cs->lpszName && std::strcmp(grid_desc_for_id(sheet)->title, cs->lpszName) == 0)
            id = sheet;
    SetWindowLongPtr(window, GWL_USERDATA, id);
    grid_desc* d = grid_desc_for_id(id);
    if (d == nullptr)
        return;
    d->editor_open = 0;
    d->cells_top = d->header_top + table_header_height<grid_desc>();
    reset_view(d);
    const int rows = rows_of(d);
    create_grid_header(window, d, rows);
    // The arrow buttons, 16 pixels high, are centred on a row height at the header's top: row
    // height 20 puts them 2 pixels below header_top.
    create_arrow_buttons(window, d, d->header_top + (row_height() - 16) / 2);
    if (rows == 0)
        InvalidateRect(window, nullptr, FALSE);
    create_cell_editor(window);
    show_cell_prompt(d->sheet_id, d->cur_col, rows > 0);
    // The window is no taller than its rows need (at least six), the header and its frame.
    RECT outer{}, client{};
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    // The window only ever shrinks, to fit max(rows, 6) + 2 rows, the header and the frame. With 3
    // rows, row height 20, cells_top 40 and a 30-pixel frame, the height is 8 * 20 + 40 + 30 =
    // 230.
    const int frame = (outer.bottom - outer.top) - client.bottom;
    const int height = (std::max(rows, 6) + 2) * row_height() + d->cells_top + frame;
    if (height < outer.bottom - outer.top) {
        const grid_rect place = table_window_rect(window);
        MoveWindow(window, place.x, place.y, place.cx, height, TRUE);
    }
}

void sheet_destroy(HWND window, grid_desc* d)
{
    // Clearing editor_open keeps the descriptor from recording an editor once its window is gone.
    keep_window_place(window, d);
    d->editor_open = 0;
}

// lParam of WM_MDIACTIVATE is the child being activated: equal to this window when it gains
// activation, another child or null when it loses it.
void sheet_activate(HWND window, grid_desc* d, HWND gaining)
{
    if (gaining == window) {
        activation_refresh(window, d);
        return;
    }
    clear_module_flags();
    // Losing activation commits the editor's text. A refusal is not acted on here, because
    // create_cell_editor makes no editor on an inactive window.
    close_editor_for_action(window, d);
    for (int part = 0; part < 3; ++part)
        set_status_text(part, "");
    // The child toolbar is removed only when no MDI child is activated at all.
    if (gaining == nullptr)
        set_child_toolbar(toolbar_none);
}

// An inactive sheet has no editor, so it only repaints. The active one closes its editor and
// clamps its position to the new row count before reopening it.
void sheet_model_changed(HWND window, grid_desc* d)
{
    if (window != active_mdi_child()) {
        repaint_cells(window, d);
        return;
    }
    close_cell_editor(window, d);
    const int rows = rows_of(d);
    if (d->top_row >= rows)
        d->top_row = 0;
    // cur_row is walked up until it is on an existing row. With 12 rows, top_row 10 and cur_row 5
    // (row 15), it stops at cur_row 1 (row 11).
    while (d->cur_row > 0 && absolute_row(d) >= rows)
        --d->cur_row;
    repaint_cells(window, d);
    create_cell_editor(window);
    remake_vscroll(window, d, rows);
}

void sheet_context_menu(HWND window, grid_desc* d, LPARAM lParam)
{
    if (window != active_mdi_child()) {
        // A right click on an inactive sheet only activates it; the menu opens on the next click.
        SendMessage(mdi_client_hwnd, WM_MDIACTIVATE, WPARAM(window), 0);
        return;
    }
    track_table_menu(window, d, lParam);
}

void sheet_command(HWND window, grid_desc* d, int id, WPARAM wParam, LPARAM lParam)
{
    switch (id) {
    case cmd_file_print:
    case cmd_print_data:
        open_print_data(window, d);
        return;
    case cmd_solve:
    case cmd_relabel_joints:
    case cmd_relabel_members:
    case cmd_round_off:
        // The solve and relabel commands belong to the frame and are passed on with the original
        // wParam and lParam.
        SendMessage(frame_hwnd, WM_COMMAND, wParam, lParam);
        return;
    case cmd_code_dialog: code_cell_command(window, d); return;
    case grid_left_button_id:
    case grid_right_button_id:
        // The arrow buttons took the focus when clicked, so the focus goes back to the sheet
        // before the move, which acts as Left or Right.
        SetFocus(window);
        movement_key(window, d, id == grid_left_button_id ? VK_LEFT : VK_RIGHT);
        return;
    case cmd_insert_line: insert_line_command(window, d, 0); return;
    case cmd_repeat_line: insert_line_command(window, d, 1); return;
    case cmd_delete_line: delete_line_command(window, d); return;
    case cmd_redo: sheet_undo_command(window, d, 1); return;
    case cmd_undo: sheet_undo_command(window, d, 0); return;
    case cmd_delete_marked_lines: delete_marked_lines_command(window, d); return;
    case cmd_unmark_lines: unmark_lines_command(window, d); return;
    case cmd_mark_all_lines: mark_all_lines_command(window, d); return;
    case cmd_fill_block: fill_block_command(window, d); return;
    case cmd_block_math: block_math_command(window, d); return;
    case cmd_copy: copy_cells_command(window, d); return;
    case cmd_paste: paste_cells_command(window, d); return;
    case cmd_sort: sort_sheet_command(window, d); return;
    case cmd_table_help: WinHelp(window, help_path, HELP_CONTEXT, DWORD(d->sheet_id)); return;
    // Storing the entry goes through the same WM_GRID_COMMIT path as the editor losing its focus.
    case cmd_store_entry: SendMessage(window, WM_GRID_COMMIT, 0, 0); return;
    case cmd_find: sheet_find_command(window, d); return;
    default: return;
    }
}

LRESULT sheet_notify(HWND window, grid_desc* d, const NMHDR* nm, LPARAM lParam)
{
    return table_notify(window, d, nm, lParam, rows_of(d), grid_header_click);
}

void sheet_paint(HWND window, grid_desc* d)
{
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(window, &ps);
    paint_grid(dc, &ps.rcPaint, d, 0, rows_of(d));
    EndPaint(window, &ps);
    // Runs after EndPaint with the painted rectangle, so the child controls it covers are redrawn
    // over the cells.
    repaint_table_controls(window, d, ps.rcPaint);
}

LRESULT sheet_ctlcolor(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND control = reinterpret_cast<HWND>(lParam);
    // The editor and any child of it, such as a combo box's edit part, get the editor colours;
    // every other control gets grey.
    if ((message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX) &&
        (GetDlgCtrlID(control) == cell_editor_id || GetParent(control) == editor_of(window)))
        return answer_ctlcolor(wParam, 0x000000, editor_background, green_brush);
    return answer_ctlcolor(wParam, 0x000000, 0xC0C0C0, light_grey_brush);
}

} // namespace

// Reads the sheet id that sheet_create stored in GWL_USERDATA. While this yields null,
// grid_wnd_proc passes messages straight to DefMDIChildProc.
grid_desc* sheet_of(HWND window)
{
    return grid_desc_for_id(int(GetWindowLongPtr(window, GWL_USERDATA)));
}

int first_entry_column(const grid_desc* d)
{
    const int c = next_entry_column(d, -1, 1);
    // Column 0 is answered when every column is computed.
    return c < 0 ? 0 : c;
}

bool close_cell_editor(HWND window, grid_desc* d)
{
    // Destroying the editor takes its focus, whose WM_KILLFOCUS commits its text. A refusal, or
    // any error left pending, answers false. Both flags are reset so that a stale value refuses no
    // later close.
    destroy_cell_editor(window, d);
    if (commit_refused || pending_error != 0) {
        commit_refused = 0;
        pending_error = 0;
        return false;
    }
    return true;
}

bool close_editor_for_action(HWND window, grid_desc* d)
{
    // On refusal the editor is made again on the same cell so the user can correct the entry;
    // callers then abandon their action.
    if (close_cell_editor(window, d))
        return true;
    create_cell_editor(window);
    return false;
}

int commit_sheet_editor(HWND window)
{
    grid_desc* d = sheet_of(window);
    HWND editor = editor_of(window);
    if (d == nullptr || editor == nullptr)
        return 1;
    HWND focus = GetFocus();
    // The focus may be on the editor or on a child of it, a combo's edit part. In that case moving
    // the focus to the sheet commits through WM_KILLFOCUS; otherwise the commit is called
    // directly.
    const bool editing = focus == editor || (focus && GetParent(focus) == editor);
    commit_refused = 0;
    if (editing)
        SetFocus(window);
    else
        commit_cell_edit(window);
    if (!commit_refused)
        return 1;
    commit_refused = 0;
    // A refused commit answers 0 and puts the focus back in the editor, if it still exists, with
    // commit_refused cleared.
    if (IsWindow(editor))
        SetFocus(editor);
    return 0;
}

void set_editor_text(HWND window, const char* text)
{
    HWND editor = editor_of(window);
    if (editor && !is_combo(editor))
        SetWindowText(editor, text);
    // The text is also recorded as the editor's made text, so leaving the editor with it unchanged
    // commits nothing further.
    copy_text(editor_made_text, sizeof editor_made_text, text);
}

void fill_cell_combo(HWND combo, int sheet_id, int row, int col)
{
    struct choice { const char* text; int code; };
    static const choice kinds[] = {{"L (Load)", 'L'}, {"D (Displacement)", 'D'}};
    static const choice joint_dirs[] = {{"X", 'X'}, {"Y", 'Y'}, {"Moment", 'z'}};
    static const choice point_dirs[] = {{"X", 'X'}, {"Y", 'Y'}, {"x", 'x'}, {"y", 'y'},
                                        {"M", point_moment_dir}};
    static const choice dist_dirs[] = {{"X", 'X'}, {"Y", 'Y'}, {"x", 'x'}, {"y", 'y'}};
    const choice* items = nullptr;
    int count = 0, code = -1;
    // Only the kind and direction columns of the joint, point and distributed load sheets have
    // lists. A row beyond the model's count gets an empty list. The item whose code equals the
    // model's value is selected, such as a joint load whose dir is 'Y', which selects item 1.
    if (sheet_id == sheet_joint_loads && col == 1 && row < node_load_count) {
        items = kinds, count = 2, code = all_node_loads[row].kind;
    } else if (sheet_id == sheet_joint_loads && col == 2 && row < node_load_count) {
        items = joint_dirs, count = 3, code = all_node_loads[row].dir;
    } else if (sheet_id == sheet_point_loads && col == 1 && row < point_load_count) {
        items = point_dirs, count = 5, code = all_point_loads[row].dir;
    } else if (sheet_id == sheet_dist_loads && col == 1 && row < dist_load_count) {
        items = dist_dirs, count = 4, code = all_direct_dist_loads[row].dir;
    }
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < count; ++i) {
        SendMessage(combo, CB_ADDSTRING, 0, LPARAM(items[i].text));
        if (items[i].code == code)
            SendMessage(combo, CB_SETCURSEL, WPARAM(i), 0);
    }
}

void create_cell_editor(HWND window)
{
    grid_desc* d = sheet_of(window);
    // An editor is made only on the active sheet, when it has rows and has no editor yet. It is
    // also skipped on results and computed columns below.
    if (d == nullptr || rows_of(d) == 0 || window != active_mdi_child() || editor_of(window))
        return;
    const int kind = d->column_type[d->cur_col];
    if (kind >= results_column_kind || kind == column_computed)
        return;
    RECT r{};
    cell_inner_rect(window, d, &r);
    const int row = absolute_row(d);
    HWND editor = nullptr;
    if (kind == column_choice) {
        // A drop-down combo box's height includes its list, hence the 150 extra pixels below the
        // cell.
        editor = CreateWindowEx(0, WC_COMBOBOX, nullptr,
                                WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | CBS_DROPDOWNLIST,
                                r.left, r.top, r.right - r.left, r.bottom - r.top + 150, window,
                                reinterpret_cast<HMENU>(cell_editor_id), app_instance, nullptr);
        SendMessage(editor, WM_SETFONT, WPARAM(font_sheet_edit), 0);
        fill_cell_combo(editor, d->sheet_id, row, d->cur_col);
        // For a list, the made text is the selected item's text, the same form editor_text reads
        // at commit time.
        editor_text(editor, editor_made_text);
    } else {
        // On a code column the Edit is 12 pixels narrower, and the cell button fills those 12
        // pixels at its right.
        const int width = r.right - r.left - (kind == column_code ? 12 : 0);
        get_cell_text(d, row, d->cur_col, editor_made_text);
        editor = CreateWindowEx(0, WC_EDIT, editor_made_text,
                                WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, r.left, r.top,
                                width, r.bottom - r.top, window,
                                reinterpret_cast<HMENU>(cell_editor_id), app_instance, nullptr);
        SendMessage(editor, WM_SETFONT, WPARAM(font_sheet_edit), 0);
        if (kind == column_code) {
            HWND button = CreateWindowEx(0, WC_BUTTON, nullptr, WS_CHILD | WS_VISIBLE | BS_BITMAP,
                                         r.left + width, r.top, 12, r.bottom - r.top, window,
                                         reinterpret_cast<HMENU>(cell_button_id), app_instance,
                                         nullptr);
            SendMessage(button, BM_SETIMAGE, IMAGE_BITMAP, LPARAM(bitmap_cell_button));
            subclass(button, cell_button_proc);
        }
    }
    // The subclass routes keys, focus loss and paste to the sheet. editor_open tells the
    // descriptor an editor is up.
    subclass(editor, cell_editor_subclass_proc);
    d->editor_open = 1;
}

namespace {
void commit_typed_text(HWND window, grid_desc* d, const char* text);
}

void commit_cell_edit(HWND window)
{
    grid_desc* d = sheet_of(window);
    HWND editor = editor_of(window);
    if (d == nullptr || editor == nullptr)
        return;
    char text[cell_text_size];
    editor_text(editor, text);
    // A dialog of the commit itself takes the focus from an editor that still had it.
    static bool committing = false;
    // Text equal to what the editor was made with is not stored, so merely entering and leaving a
    // cell changes nothing.
    if (committing || std::strcmp(text, editor_made_text) == 0)
        return;
    committing = true;
    commit_typed_text(window, d, text);
    committing = false;
}

namespace {

void commit_typed_text(HWND window, grid_desc* d, const char* text)
{
    // The undo state is pushed before the cell changes, so undo returns to the value before this
    // commit.
    push_undo_state();
    int row_changed = 0;
    set_cell_value(d, absolute_row(d), d->cur_col, &row_changed, text);
    // On an error the text is not recorded as made, so it still counts as an unsaved change. The
    // error dialog is skipped while the program is closing.
    if (pending_error != 0) {
        commit_refused = 1;
        if (!program_closing) {
            DialogBoxParam(app_instance, "ERRORDLG", window, error_dlg_proc, 0);
            pending_error = 0;
        }
        return;
    }
    // Recording the stored text keeps a later focus loss from committing the same text twice.
    copy_text(editor_made_text, sizeof editor_made_text, text);
    // A change that affects the row's header cell repaints it at once.
    if (row_changed) {
        invalidate_row_head(window, d->cur_row, d);
        UpdateWindow(window);
    }
}

} // namespace

LRESULT cell_editor_subclass_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const WNDPROC original = reinterpret_cast<WNDPROC>(GetWindowLongPtr(hwnd, GWL_USERDATA));
    HWND sheet = GetParent(hwnd);
    switch (message) {
    case WM_KEYDOWN: {
        const int key = int(wParam);
        if (key_down(VK_CONTROL) && (key_down(VK_MENU) || is_sheet_ctrl_key(key))) {
            SendMessage(sheet, WM_KEYDOWN, wParam, lParam);
            return 0;
        }
        // In an Edit, Right first goes to the Edit. Only when the selection did not move (the
        // caret was already at the end) does the sheet move to the next cell. In a list, Right
        // always moves.
        if (key == VK_RIGHT) {
            if (is_combo(hwnd)) {
                SendMessage(sheet, WM_KEYDOWN, wParam, lParam);
                return 0;
            }
            DWORD before = 0, after = 0;
            SendMessage(hwnd, EM_GETSEL, WPARAM(&before), 0);
            const LRESULT result = CallWindowProc(original, hwnd, message, wParam, lParam);
            SendMessage(hwnd, EM_GETSEL, WPARAM(&after), 0);
            if (before == after)
                SendMessage(sheet, WM_KEYDOWN, wParam, lParam);
            return result;
        }
        // Keys the sheet handles itself are forwarded: Tab, Return, Escape, the vertical movement
        // keys and F1-F12 except F7, which stays with the editor.
        const bool to_sheet = key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE ||
                              key == VK_PRIOR || key == VK_NEXT || key == VK_UP || key == VK_DOWN ||
                              (key >= VK_F1 && key <= VK_F12 && key != VK_F7);
        if (!to_sheet)
            break;
        SendMessage(sheet, WM_KEYDOWN, wParam, lParam);
        // Handling the key may have destroyed this editor (a move closes it), so the original
        // procedure is not called on a window that is gone.
        if (!IsWindow(hwnd))
            return 0;
        break;
    }
    case WM_KILLFOCUS:
        SendMessage(sheet, WM_GRID_COMMIT, 0, 0);
        break;
    case WM_SETFOCUS:
        // The editor taking the focus closes every MDI child of the two detail classes, looping
        // until none is found.
        for (const char* kind : {"Beam Detail", "Detail Expand"})
            while (HWND detail = FindWindowEx(mdi_client_hwnd, nullptr, kind, nullptr))
                SendMessage(mdi_client_hwnd, WM_MDIDESTROY, WPARAM(detail), 0);
        break;
    case WM_CONTEXTMENU:
        SendMessage(sheet, WM_CONTEXTMENU, WPARAM(sheet), lParam);
        return 0;
    // Clicking the editor gives it the focus before the Edit or combo handles the click.
    case WM_LBUTTONDOWN:
        SetFocus(hwnd);
        break;
    case WM_LBUTTONUP:
        block_drag = line_drag = 0;
        break;
    // Paste in the editor runs the active sheet's cell paste command instead of the control's own
    // text paste.
    case WM_PASTE:
        if (HWND active = active_mdi_child())
            SendMessage(active, WM_COMMAND, cmd_paste, 0);
        return 0;
    default:
        break;
    }
    return CallWindowProc(original, hwnd, message, wParam, lParam);
}

void set_marked_line_buttons(const grid_desc* d)
{
    if (context_toolbar_hwnd == nullptr)
        return;
    // Unmark and delete-marked are enabled only while lines are marked (marked_start >= 0).
    const BYTE state = d->marked_start >= 0 ? TBSTATE_ENABLED : TBSTATE_INDETERMINATE;
    for (int id : {cmd_unmark_lines, cmd_delete_marked_lines})
        SendMessage(context_toolbar_hwnd, TB_SETSTATE, WPARAM(id), MAKELONG(state, 0));
}

void activation_refresh(HWND window, grid_desc* d)
{
    clear_module_flags();
    set_status_text(2, "");
    const int rows = rows_of(d);
    // The rows may have shrunk while the sheet was inactive; a position past the end returns to
    // the top.
    if (absolute_row(d) >= rows)
        d->top_row = d->cur_row = 0;
    // An empty sheet loses its bar and gets a fresh view and header.
    if (rows == 0) {
        if (HWND bar = GetDlgItem(window, grid_vscroll_id))
            DestroyWindow(bar);
        reset_view(d);
        create_grid_header(window, d, rows);
    }
    limit_marks(d, rows);
    set_child_toolbar(d->toolbar_kind);
    set_marked_line_buttons(d);
    // Copy is always enabled while a sheet is active.
    if (main_toolbar_hwnd)
        SendMessage(main_toolbar_hwnd, TB_SETSTATE, cmd_copy, MAKELONG(TBSTATE_ENABLED, 0));
    refresh_sheet_view(window, d);
}

void refresh_sheet_view(HWND window, grid_desc* d)
{
    repaint_cells(window, d);
    create_cell_editor(window);
    show_cell_prompt(d->sheet_id, d->cur_col, rows_of(d) > 0);
    remake_vscroll(window, d, rows_of(d));
}

void show_row(HWND window, grid_desc* d, int row)
{
    table_show_row(d, row, rows_of(d));
    repaint_cells(window, d);
}

LRESULT grid_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_CREATE comes before the sheet id is stored, so sheet_create runs before any descriptor
    // lookup.
    if (message == WM_CREATE) {
        sheet_create(hwnd, reinterpret_cast<const CREATESTRUCT*>(lParam));
        return DefMDIChildProc(hwnd, message, wParam, lParam);
    }
    grid_desc* d = sheet_of(hwnd);
    if (d == nullptr)
        return DefMDIChildProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_DESTROY: sheet_destroy(hwnd, d); break;
    case WM_CLOSE:
        // With the focus away from the sheet window, the editor is committed first, and a refused
        // entry cancels the close.
        if (GetFocus() != hwnd && !close_editor_for_action(hwnd, d))
            return 0;
        break;
    case WM_SIZE: sheet_size(hwnd, d); break;
    case WM_PAINT: sheet_paint(hwnd, d); return 0;
    // Reports the background as erased, so nothing is erased before WM_PAINT draws the cells.
    case WM_ERASEBKGND: return 1;
    case WM_SETFOCUS: clear_module_flags(); break;
    case WM_MDIACTIVATE: sheet_activate(hwnd, d, reinterpret_cast<HWND>(lParam)); break;
    case WM_KEYDOWN: sheet_keydown(hwnd, d, int(wParam)); return 0;
    case WM_CHAR: sheet_char(hwnd, d, int(wParam)); return 0;
    case WM_LBUTTONDOWN: grid_button_down(hwnd, d, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
    case WM_MOUSEMOVE: grid_mouse_move(hwnd, d, wParam, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
    case WM_LBUTTONUP: grid_button_up(hwnd, d); return 0;
    case WM_MOUSEWHEEL:
        // Each wheel message moves one row whatever its delta: a positive delta is Up, any other
        // Down.
        movement_key(hwnd, d, GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? VK_UP : VK_DOWN);
        return 0;
    case WM_VSCROLL: sheet_vscroll(hwnd, d, LOWORD(wParam)); return 0;
    case WM_NOTIFY: return sheet_notify(hwnd, d, reinterpret_cast<const NMHDR*>(lParam), lParam);
    case WM_CONTEXTMENU: sheet_context_menu(hwnd, d, lParam); return 0;
    case WM_INITMENUPOPUP:
        // The unmark and delete-marked items are greyed while no lines are marked.
        if (d->marked_start < 0)
            for (int id : {cmd_unmark_lines, cmd_delete_marked_lines})
                EnableMenuItem(reinterpret_cast<HMENU>(wParam), id, MF_BYCOMMAND | MF_GRAYED);
        return 0;
    case WM_MENUSELECT:
        // Highlighting a submenu clears the first status part; an item shows its help text.
        if (HIWORD(wParam) & MF_POPUP)
            set_status_text(0, "");
        else
            show_status_help(LOWORD(wParam));
        return 0;
    case WM_GRID_COMMIT: commit_cell_edit(hwnd); return 0;
    case WM_MODEL_CHANGED: sheet_model_changed(hwnd, d); return 0;
    case WM_COMMAND: sheet_command(hwnd, d, LOWORD(wParam), wParam, lParam); return 0;
    default:
        // Every control-colour message goes to sheet_ctlcolor.
        if (is_ctlcolor_message(message))
            return sheet_ctlcolor(hwnd, message, wParam, lParam);
        break;
    }
    return DefMDIChildProc(hwnd, message, wParam, lParam);
}
