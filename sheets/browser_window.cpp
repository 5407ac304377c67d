// The Browser Window: a read-only table of one results browser. Keys, mouse marking, the
// popup menus, Copy, Find, Exclude After / Unexclude, Sort, printing and the member detail
// link; the painting and layout are the grid engine's.

#include "sheets/windows.h"

#include "platform/win.h"

#include "model/preferences.h"
#include "model/records.h"
#include "model/results.h"
#include "model/undo.h"
#include "reports/data_print_dialog.h"
#include "reports/detail_windows.h"
#include "resources/command_ids.h"
#include "sheets/browser_desc.h"
#include "sheets/browser_text.h"
#include "sheets/cell_text.h"
#include "sheets/grid_view.h"
#include "sheets/grid_window.h"
#include "sheets/results_sort.h"
#include "sheets/table_moves.h"
#include "sheets/table_window.h"
#include "shell/draw_resources.h"
#include "shell/frame.h"
#include "shell/mdi.h"
#include "shell/startup.h"
#include "shell/status_area.h"
#include "shell/toolbars.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Row height as the grid engine computes it for browser descriptors; the page, scroll and
// window-size arithmetic below all use it.
int row_height() { return table_row_height<browser_desc>(); }

int rows_of(const browser_desc* d) { return table_row_count(d); }

// cur_row counts from the top visible row, so the listed row is top_row + cur_row; with top_row 40
// and cur_row 3 it is 43.
int absolute_row(const browser_desc* d) { return d->top_row + d->cur_row; }

// The high bit of GetKeyState is set while the key is held down.
bool key_down(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

// block_drag, line_drag and shift_marking are shared drag and marking states. They are cleared on
// create, focus, activation and refresh so that a drag or shift mark does not carry over into a
// fresh start.
void clear_flags()
{
    block_drag = line_drag = shift_marking = 0;
}

browser_desc* browser_of(HWND window)
{
    // browser_create stores the browser id in GWL_USERDATA. An id that matches no browser yields
    // nullptr, and the window procedure then leaves every message to the default handler.
    return browser_desc_for_id(int(GetWindowLongPtr(window, GWL_USERDATA)));
}

void repaint_rows(HWND window, const browser_desc* d)
{
    invalidate_rows_from(window, d->cells_top, d);
    UpdateWindow(window);
}

// A disabled button is shown as indeterminate; a null toolbar handle is skipped.
void set_button(HWND toolbar, int id, bool on)
{
    if (toolbar)
        SendMessage(toolbar, TB_SETSTATE, WPARAM(id),
                    MAKELONG(on ? TBSTATE_ENABLED : TBSTATE_INDETERMINATE, 0));
}

// Copy is enabled only while a block exists (block_start_row >= 0).
void set_copy_button(const browser_desc* d) { set_button(main_toolbar_hwnd, cmd_copy, d->block_start_row >= 0); }

void set_unmark_lines_button(const browser_desc* d)
{
    set_button(context_toolbar_hwnd, cmd_unmark_lines, d->marked_start >= 0);
}

// ---- Movement ------------------------------------------------------------------------------

// The movement of one key; true when the column may have changed.
bool move_for_key(HWND window, browser_desc* d, int key, bool shift)
{
    // Returns true for keys that can change the column, so show_current knows whether a horizontal
    // scroll check is needed; the rows only move through the table_* helpers.
    const int rows = rows_of(d);
    const int last_col = d->column_count - 1;
    switch (key) {
    case VK_TAB:
        // Tab is handled as Right and Shift+Tab as Left; shift is passed on as false so the
        // recursion does not loop.
        return move_for_key(window, d, shift ? VK_LEFT : VK_RIGHT, false);
    case VK_RIGHT:
        if (d->cur_col < last_col) {
            ++d->cur_col;
        } else if (absolute_row(d) + 1 < rows) {
            d->cur_col = 0;
            table_row_down(window, d);
        } else {
            d->cur_col = 0;
        }
        return true;
    case VK_LEFT:
        if (d->cur_col > 0) {
            --d->cur_col;
        } else {
            // Left at column 0 wraps to the last column of the row above; table_row_up decides
            // what happens at the top.
            d->cur_col = last_col;
            table_row_up(window, d);
        }
        return true;
    case VK_RETURN:
        d->cur_col = 0;
        table_row_down(window, d);
        return true;
    case VK_DOWN: table_row_down(window, d); return false;
    case VK_UP: table_row_up(window, d); return false;
    case VK_NEXT:
        // Paging changes top_row, so every row is repainted rather than just the cursor cell.
        table_page_down(d, rows);
        repaint_rows(window, d);
        return false;
    case VK_PRIOR:
        table_page_up(d);
        repaint_rows(window, d);
        return false;
    case VK_HOME:
        d->top_row = d->cur_row = 0;
        d->cur_col = 0;
        repaint_rows(window, d);
        return true;
    case VK_END:
        table_last_row(d, rows);
        d->cur_col = 0;
        repaint_rows(window, d);
        return true;
    default: return false;
    }
}

// Accepts the same key set that move_for_key handles, so movement_key only sees keys with a
// defined move.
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

void show_current(HWND window, browser_desc* d, bool column_moved)
{
    // changed is filled by hscroll_columns but not used here; the status text and the cursor cell
    // are refreshed in every case.
    int changed = 0;
    if (column_moved)
        hscroll_columns(window, d, rows_of(d), &changed);
    browser_status_text(d->sheet_id, d->cur_col);
    browser_invalidate_cell(window);
}

void movement_key(HWND window, browser_desc* d, int key)
{
    const bool shift = key_down(VK_SHIFT);
    // The cursor's old place is repainted without its mark.
    d->paint_mode = 2;
    invalidate_cell(window, d->cur_row, d->cur_col, d);
    UpdateWindow(window);
    // Mode 1 is restored before the move so the cursor's new place is painted with its mark.
    d->paint_mode = 1;
    if (shift) {
        // Shift starts a new block anchored at the cursor only when no shift marking is running or
        // no block exists. While Shift stays held, the anchor is kept and only the end follows;
        // for example, three Shift+Down presses from row 5 give a block from row 5 to row 8.
        if (!shift_marking || d->block_start_row < 0) {
            browser_unmark_block(window, d, 1);
            shift_marking = 1;
            d->block_start_row = d->block_end_row = absolute_row(d);
            d->block_start_col = d->block_end_col = d->cur_col;
            set_copy_button(d);
        }
    } else {
        // Any move without Shift drops the current block.
        browser_unmark_block(window, d, 1);
    }
    const bool column_moved = move_for_key(window, d, key, shift);
    if (shift) {
        // The block end is taken after the move, so it always lies on the cursor's new cell.
        d->block_end_row = absolute_row(d);
        d->block_end_col = d->cur_col;
        repaint_rows(window, d);
    }
    show_current(window, d, column_moved);
}

// ---- Refresh road --------------------------------------------------------------------------

void refresh_browser(HWND window, browser_desc* d)
{
    // Used on activation and after exclusion, when the listed rows may have shrunk. A cursor that
    // is now past the last row goes back to the top, and limit_marks trims the line marks to the
    // new count.
    clear_flags();
    const int rows = rows_of(d);
    if (absolute_row(d) >= rows)
        d->top_row = d->cur_row = 0;
    limit_marks(d, rows);
    set_child_toolbar(d->toolbar_kind);
    set_copy_button(d);
    set_unmark_lines_button(d);
    d->paint_mode = 1;
    invalidate_rows_from(window, d->cells_top, d);
    browser_status_text(d->sheet_id, d->cur_col);
    browser_invalidate_cell(window);
    remake_vscroll(window, d, rows);
}

// ---- Messages ------------------------------------------------------------------------------

void browser_create(HWND window, const CREATESTRUCT* cs)
{
    // The window title selects the browser: each descriptor's window_title is compared with it. A
    // title that matches none leaves id 0, so the window stays unbound and nothing below runs.
    const char* name = cs && cs->lpszName ? cs->lpszName : "";
    int id = 0;
    for (int b : browser_ids)
        if (std::strcmp(browser_desc_for_id(b)->window_title, name) == 0)
            id = b;
    SetWindowLongPtr(window, GWL_USERDATA, id);
    browser_desc* d = browser_desc_for_id(id);
    if (d == nullptr)
        return;
    // The rows are recounted before anything reads row_count.
    count_browser_rows(id);
    const int rows = rows_of(d);
    clear_flags();
    d->cur_col = d->cur_row = d->top_row = d->first_col = 0;
    // -1 marks "no block", "no marked lines" and "no drag anchor"; the copy button and menu states
    // test these values.
    d->block_start_row = d->block_start_col = d->block_end_row = d->block_end_col = -1;
    d->marked_start = d->marked_end = -1;
    d->drag_row = d->drag_col = -1;
    d->vscroll_on = 0;
    d->paint_mode = 1;
    // The cell area starts directly below the header, and every row invalidation below counts from
    // cells_top.
    d->cells_top = d->header_top + table_header_height<browser_desc>();
    lay_out_column_edges(d);
    create_grid_header(window, d, rows);
    create_arrow_buttons(window, d, (row_height() - 16) / 2);
    if (rows == 0)
        InvalidateRect(window, nullptr, FALSE);
    browser_status_text(id, d->cur_col);
    browser_invalidate_cell(window);
    RECT outer{}, client{};
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    // The frame is the outer height minus the client height, i.e. the non-client height that the
    // wanted size must include.
    const int frame = (outer.bottom - outer.top) - client.bottom;
    const int r = row_height(), header = table_header_height<browser_desc>();
    // The wanted height holds the rows plus one spare row and the header, with a floor of four
    // rows. With frame 30, row 20 and header 22, 10 rows give 272 and 1 row gives 132. The window
    // is only ever shrunk to this height, never enlarged.
    const int wanted = std::max(frame + (rows + 1) * r + header, frame + 4 * r + header);
    if (outer.bottom - outer.top > wanted) {
        const grid_rect place = table_window_rect(window);
        MoveWindow(window, place.x, place.y, place.cx, wanted, TRUE);
    }
}

void browser_size(HWND window, browser_desc* d)
{
    RECT client{};
    GetClientRect(window, &client);
    // page is the number of whole rows that fit below the header; a client area too short for one
    // row changes nothing.
    const int page = (client.bottom - d->cells_top) / row_height();
    if (page < 1)
        return;
    browser_unmark_block(window, d, 0);
    const int rows = rows_of(d);
    table_fit_page(d, page, rows);
    int changed = 0;
    hscroll_columns(window, d, rows, &changed);
    // Rows are invalidated here only when hscroll_columns reported no change, since a changed
    // scroll has already repainted.
    if (!changed)
        invalidate_rows_from(window, d->cells_top, d);
    remake_vscroll(window, d, rows);
}

void browser_activate(HWND window, browser_desc* d, HWND gaining)
{
    // The browser is the window gaining activation: a full refresh. Otherwise it is losing
    // activation, so the cursor mark is painted away and the cell prompt is cleared.
    if (gaining == window) {
        refresh_browser(window, d);
        return;
    }
    clear_flags();
    d->paint_mode = 2;
    invalidate_cell(window, d->cur_row, d->cur_col, d);
    UpdateWindow(window);
    d->paint_mode = 1;
    show_cell_prompt(0, 0, 0);
    // The child toolbar is removed only when no other child gains activation; another child sets
    // its own.
    if (gaining == nullptr)
        set_child_toolbar(toolbar_none);
}

void browser_vscroll(HWND window, browser_desc* d, int code)
{
    const int rows = rows_of(d);
    switch (code) {
    case SB_LINEDOWN:
        // At the bottom of the list a line-down becomes a cursor move, so the scroll bar arrow
        // still moves the cursor to the last row.
        if (d->top_row + d->page_rows >= rows) {
            movement_key(window, d, VK_DOWN);
            return;
        }
        browser_unmark_block(window, d, 1);
        ++d->top_row;
        // cur_row steps back as top_row steps forward, so the cursor stays on the same listed row
        // while the view scrolls, until it reaches the first visible row.
        if (d->cur_row > 0)
            --d->cur_row;
        scroll_rows_up(window, d);
        return;
    case SB_LINEUP:
        if (d->top_row == 0) {
            movement_key(window, d, VK_UP);
            return;
        }
        browser_unmark_block(window, d, 1);
        --d->top_row;
        if (d->cur_row + 1 < d->page_rows)
            ++d->cur_row;
        scroll_rows_down(window, d);
        return;
    case SB_PAGEDOWN: movement_key(window, d, VK_NEXT); return;
    case SB_PAGEUP: movement_key(window, d, VK_PRIOR); return;
    case SB_THUMBTRACK: {
        browser_unmark_block(window, d, 0);
        SCROLLINFO si{sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, 0};
        GetScrollInfo(GetDlgItem(window, grid_vscroll_id), SB_CTL, &si);
        // top_row is clamped to 0..rows-page_rows; with 50 rows and a 20-row page the largest is
        // 30. cur_row is then kept within the rows shown, so with top_row 45 it is at most min(20,
        // 5) - 1 = 4.
        d->top_row = std::clamp(si.nTrackPos, 0, std::max(rows - d->page_rows, 0));
        d->cur_row = std::clamp(d->cur_row, 0, std::max(std::min(d->page_rows, rows - d->top_row) - 1, 0));
        repaint_rows(window, d);
        return;
    }
    default: return;
    }
}

void browser_keydown(HWND window, browser_desc* d, int key)
{
    const bool ctrl = key_down(VK_CONTROL);
    // Ctrl+Alt combinations go to the application shortcuts before the empty-list check, so they
    // work even with no rows.
    if (ctrl && key_down(VK_MENU)) {
        ctrl_alt_shortcut(key);
        return;
    }
    if (rows_of(d) == 0)
        return;
    if (ctrl && key == 'L') {
        // Keys are sent as WM_COMMAND so that keyboard and menu share browser_command.
        SendMessage(window, WM_COMMAND, cmd_unmark_lines, 0);
        return;
    }
    switch (key) {
    case VK_F1: SendMessage(window, WM_COMMAND, cmd_table_help, 0); return;
    case VK_F5: SendMessage(window, WM_COMMAND, cmd_find, 0); return;
    case VK_F9: SendMessage(window, WM_COMMAND, cmd_sort, 0); return;
    // Escape closes the browser through the MDI client rather than destroying it directly.
    case VK_ESCAPE: SendMessage(mdi_client_hwnd, WM_MDIDESTROY, WPARAM(window), 0); return;
    default: break;
    }
    if (is_movement_key(key))
        movement_key(window, d, key);
}

void copy_block(HWND window, const browser_desc* d)
{
    if (d->block_start_row < 0 || !OpenClipboard(window))
        return;
    EmptyClipboard();
    // The corners are sorted because a block can be dragged up or to the left; the copy always
    // runs from the top-left to the bottom-right.
    const int r1 = std::min(d->block_start_row, d->block_end_row);
    const int r2 = std::max(d->block_start_row, d->block_end_row);
    const int c1 = std::min(d->block_start_col, d->block_end_col);
    const int c2 = std::max(d->block_start_col, d->block_end_col);
    std::string text;
    char cell[cell_text_size];
    for (int r = r1; r <= r2; ++r) {
        for (int c = c1; c <= c2; ++c) {
            // Each cell uses the same text as the screen, taken from browser_cell_text with the
            // listed row.
            browser_cell_text(d->sheet_id, r, c, cell);
            text += cell;
            // Tabs go between cells and CR LF between rows, with neither after the last cell.
            if (c < c2)
                text += '\t';
        }
        if (r < r2)
            text += "\r\n";
    }
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1002);
    if (memory == nullptr) {
        MessageBox(window, "Unable to Allocate Clipboard Memory!", "Error", MB_ICONHAND);
        CloseClipboard();
        return;
    }
    char* out = static_cast<char*>(GlobalLock(memory));
    std::memcpy(out, text.c_str(), text.size() + 1);
    GlobalUnlock(memory);
    // After SetClipboardData the clipboard holds the memory block, so it is not freed here.
    SetClipboardData(CF_TEXT, memory);
    CloseClipboard();
}

void find_command(HWND window, browser_desc* d)
{
    int row = 0;
    // grid_find gives the listed row of a match; on no match the view is not touched.
    if (!grid_find(window, d->sheet_id, &row))
        return;
    table_show_row(d, row, rows_of(d));
    repaint_rows(window, d);
    browser_invalidate_cell(window);
}

void exclusion_command(HWND window, browser_desc* d, bool exclude)
{
    if (exclude) {
        // Exclusion needs the cursor on a listed row.
        if (absolute_row(d) >= rows_of(d))
            return;
        exclude_after(d->sheet_id, absolute_row(d));
    } else {
        unexclude(d->sheet_id);
    }
    // The listed flags were changed, so the rows are recounted. The view then restarts at the top,
    // because the old cursor row may no longer exist.
    count_browser_rows(d->sheet_id);
    d->top_row = d->cur_row = 0;
    refresh_browser(window, d);
}

void browser_command(HWND window, browser_desc* d, int id)
{
    switch (id) {
    case cmd_file_print:
    case cmd_print_data:
        open_print_data(window, d);
        return;
    case cmd_copy: copy_block(window, d); return;
    case cmd_detail_report:
        // A detail report is offered only while results exist; open_member_detail further limits
        // it to member rows.
        if (results_present)
            open_member_detail(d->sheet_id, absolute_row(d));
        return;
    case grid_left_button_id:
    case grid_right_button_id:
        // The arrow buttons take focus away, so focus is returned before the move is carried out
        // as a key.
        SetFocus(window);
        if (rows_of(d) > 0)
            movement_key(window, d, id == grid_left_button_id ? VK_LEFT : VK_RIGHT);
        return;
    case cmd_sort: browser_sort_command(window, d); return;
    // Undo and Redo with results clear them, which closes this window: nothing follows.
    case cmd_redo: redo_command(); return;
    case cmd_undo: undo_command(); return;
    case cmd_unmark_lines:
        if (d->marked_start >= 0)
            repaint_rows(window, d);
        d->marked_start = d->marked_end = -1;
        repaint_rows(window, d);
        set_unmark_lines_button(d);
        return;
    case cmd_table_help: WinHelp(window, help_path, HELP_CONTEXT, DWORD(d->sheet_id)); return;
    case cmd_mark_all_lines:
        // Marks every listed row. With no rows marked_end becomes -1, and both marks are reset to
        // "none".
        d->marked_start = 0;
        d->marked_end = rows_of(d) - 1;
        if (d->marked_end < 0)
            d->marked_start = d->marked_end = -1;
        repaint_rows(window, d);
        set_unmark_lines_button(d);
        return;
    case cmd_find: find_command(window, d); return;
    case cmd_exclude_after: exclusion_command(window, d, true); return;
    case cmd_unexclude: exclusion_command(window, d, false); return;
    default: return;
    }
}

// A heading click selects the whole column as a block, from listed row 0 to the last one, and puts
// the cursor at the top of that column.
void header_click(HWND window, browser_desc* d, int col)
{
    const int rows = rows_of(d);
    if (col < 0 || col >= d->column_count || rows == 0)
        return;
    browser_unmark_block(window, d, 0);
    d->top_row = d->cur_row = 0;
    d->cur_col = col;
    d->block_start_row = 0;
    d->block_end_row = rows - 1;
    d->block_start_col = d->block_end_col = col;
    set_copy_button(d);
    int changed = 0;
    hscroll_columns(window, d, rows, &changed);
    InvalidateRect(window, nullptr, FALSE);
    show_cell_prompt(0, 0, 0);
}

LRESULT browser_notify(HWND window, browser_desc* d, const NMHDR* nm, LPARAM lParam)
{
    // The grid engine handles header notifications and calls header_click for a clicked column.
    return table_notify(window, d, nm, lParam, rows_of(d), header_click);
}

void browser_context_menu(HWND window, browser_desc* d, LPARAM lParam)
{
    // Only the active MDI child shows the table menu.
    if (window == active_mdi_child())
        track_table_menu(window, d, lParam);
}

void browser_paint(HWND window, browser_desc* d)
{
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(window, &ps);
    // A browser that is not the active child always paints in mode 2, so its cursor cell shows no
    // mark.
    const int mode = window == active_mdi_child() ? d->paint_mode : 2;
    paint_grid(dc, &ps.rcPaint, d, mode, rows_of(d));
    EndPaint(window, &ps);
    repaint_table_controls(window, d, ps.rcPaint);
}

// ---- Mouse ---------------------------------------------------------------------------------

void button_down(HWND window, browser_desc* d, int x, int y)
{
    SetFocus(window);
    const int rows = rows_of(d);
    int row = 0, col = 0;
    if (rows == 0 || !grid_hit_test(window, x, y, &row, &col, d))
        return;
    // row may equal page_rows, which is the partly visible row under the page; clicks past the
    // listed rows are ignored.
    if (row < 0 || row > d->page_rows || col < -1 || col >= d->column_count || d->top_row + row >= rows)
        return;
    if (col == -1) {
        browser_unmark_block(window, d, 1);
        if (d->marked_start >= 0) {
            d->marked_start = d->marked_end = -1;
            repaint_rows(window, d);
        }
        // The partly visible row may be scrolled into view, and row is then adjusted to its new
        // place.
        scroll_partly_visible_row(window, d, &row);
        d->marked_start = d->marked_end = d->top_row + row;
        invalidate_row_head(window, row, d);
        UpdateWindow(window);
        line_drag = 1;
        set_unmark_lines_button(d);
        return;
    }
    browser_unmark_block(window, d, 1);
    d->paint_mode = 2;
    invalidate_cell(window, d->cur_row, d->cur_col, d);
    UpdateWindow(window);
    d->paint_mode = 1;
    block_drag = 1;
    // When the click scrolled the view, no drag anchor is kept, so moving the mouse does not mark
    // a block.
    if (scroll_partly_visible_row(window, d, &row))
        block_drag = 0;
    d->cur_row = row;
    d->cur_col = col;
    if (block_drag == 1) {
        // The anchor is kept relative to top_row until the first move turns it into a block.
        d->drag_row = row;
        d->drag_col = col;
    }
    show_current(window, d, true);
}

// A drag's scroll step; the cursor stays on the rows of the page.
bool browser_drag_step(browser_desc* d, int row)
{
    const int rows = rows_of(d);
    // The cursor is clamped after drag_scroll_step moves top_row, so it stays on a row that is
    // both shown and listed.
    if (!drag_scroll_step(d, row, rows))
        return false;
    d->cur_row = std::clamp(d->cur_row, 0, std::max(std::min(d->page_rows, rows - d->top_row) - 1, 0));
    return true;
}

void drag_marking(HWND window, browser_desc* d, int row, int col)
{
    int abs_row = 0, abs_col = 0;
    drag_cell_under(d, row, col, &abs_row, &abs_col);
    if (line_drag) {
        // 2 records that the line drag has actually moved.
        line_drag = 2;
        if (d->marked_end != abs_row) {
            d->marked_end = abs_row;
            repaint_rows(window, d);
        }
        return;
    }
    // The first move off the anchor cell turns the anchor into the block start as a listed row.
    // The end is set to -2 so the comparison below always repaints once.
    if (d->drag_row >= 0) {
        if (d->top_row + d->drag_row == abs_row && d->drag_col == abs_col)
            return;
        d->block_start_row = d->top_row + d->drag_row;
        d->block_start_col = d->drag_col;
        d->drag_row = d->drag_col = -1;
        d->block_end_row = d->block_end_col = -2;
        set_copy_button(d);
    }
    // Without a block (for example, a click that scrolled) the move marks nothing.
    if (d->block_start_row < 0)
        return;
    block_drag = 2;
    if (d->block_end_row != abs_row || d->block_end_col != abs_col) {
        d->block_end_row = abs_row;
        d->block_end_col = abs_col;
        repaint_rows(window, d);
    }
}

void mouse_move(HWND window, browser_desc* d, WPARAM keys, int x, int y)
{
    table_drag_move(window, d, keys, x, y, [d](int row) { return browser_drag_step(d, row); },
                    [window, d](int row, int col) { drag_marking(window, d, row, col); });
}

void button_up(HWND window, browser_desc* d)
{
    ReleaseCapture();
    // Ending a line drag clears any cell block, so only the line marks remain.
    if (line_drag) {
        line_drag = 0;
        browser_unmark_block(window, d, 1);
        return;
    }
    const bool dragged = block_drag == 2;
    block_drag = 0;
    d->drag_row = d->drag_col = -1;
    // A click without a drag leaves the cursor where button_down put it.
    if (!dragged || d->block_end_row < 0)
        return;
    d->cur_col = d->block_end_col;
    // The view is scrolled so the block end is visible and the cursor sits on it. With end 50,
    // top_row 10 and a 20-row page, top_row becomes 31 and cur_row 19.
    if (d->block_end_row < d->top_row)
        d->top_row = d->block_end_row;
    else if (d->block_end_row >= d->top_row + d->page_rows)
        d->top_row = d->block_end_row - d->page_rows + 1;
    d->cur_row = d->block_end_row - d->top_row;
    repaint_rows(window, d);
    show_current(window, d, true);
}

} // namespace

void open_member_detail(int id, int row)
{
    // Only the two member browsers have detail reports; the row must be a listed one while results
    // exist.
    if ((id != browser_member_forces && id != browser_member_deflections) || !results_present || row < 0)
        return;
    browser_desc* d = browser_desc_for_id(id);
    if (d == nullptr || row >= d->row_count)
        return;
    int block = -1, section = 0;
    if (browser_member_record(id, row, &block, &section) < 0 || block < 0)
        return;
    // The member number is read from the block's first record, which holds the member for every
    // section row of that block.
    open_beam_detail(id == browser_member_forces ? force_results[block].member : disp_results[block].member);
}

LRESULT browser_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        // WM_CREATE is handled before the descriptor lookup, because the browser id is stored in
        // GWL_USERDATA only here.
        browser_create(hwnd, reinterpret_cast<const CREATESTRUCT*>(lParam));
        return DefMDIChildProc(hwnd, message, wParam, lParam);
    }
    browser_desc* d = browser_of(hwnd);
    if (d == nullptr)
        return DefMDIChildProc(hwnd, message, wParam, lParam);
    switch (message) {
    // The window position is saved while the window still exists.
    case WM_DESTROY: keep_window_place(hwnd, d); break;
    case WM_SIZE: browser_size(hwnd, d); break;
    case WM_SETFOCUS: clear_flags(); break;
    case WM_PAINT: browser_paint(hwnd, d); return 0;
    // The background is not erased; WM_PAINT covers the whole area.
    case WM_ERASEBKGND: return 1;
    case WM_NOTIFY: return browser_notify(hwnd, d, reinterpret_cast<const NMHDR*>(lParam), lParam);
    case WM_CONTEXTMENU: browser_context_menu(hwnd, d, lParam); return 0;
    case WM_KEYDOWN: browser_keydown(hwnd, d, int(wParam)); return 0;
    case WM_COMMAND: browser_command(hwnd, d, LOWORD(wParam)); return 0;
    case WM_VSCROLL: browser_vscroll(hwnd, d, LOWORD(wParam)); return 0;
    case WM_INITMENUPOPUP:
        if (hwnd == active_mdi_child()) {
            HMENU menu = reinterpret_cast<HMENU>(wParam);
            // In the popup menu, Copy is grayed without a block and Unmark Lines without marked
            // lines, matching the toolbar buttons.
            if (d->block_start_row < 0)
                EnableMenuItem(menu, cmd_copy, MF_BYCOMMAND | MF_GRAYED);
            if (d->marked_start < 0)
                EnableMenuItem(menu, cmd_unmark_lines, MF_BYCOMMAND | MF_GRAYED);
        }
        return 0;
    case WM_MENUSELECT:
        // Highlighting a submenu clears status part 0; highlighting an item shows its help text.
        if (HIWORD(wParam) & MF_POPUP)
            set_status_text(0, "");
        else
            show_status_help(LOWORD(wParam));
        return 0;
    case WM_LBUTTONDOWN: button_down(hwnd, d, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
    case WM_MOUSEMOVE: mouse_move(hwnd, d, wParam, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
    case WM_LBUTTONUP: button_up(hwnd, d); return 0;
    case WM_LBUTTONDBLCLK: {
        int row = 0, col = 0;
        grid_hit_test(hwnd, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), &row, &col, d);
        return 0;
    }
    case WM_MOUSEWHEEL:
        if (rows_of(d) > 0)
            movement_key(hwnd, d, GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? VK_UP : VK_DOWN);
        return 0;
    case WM_MDIACTIVATE: browser_activate(hwnd, d, reinterpret_cast<HWND>(lParam)); break;
    // A model change only repaints the rows; the row count is left as it is.
    case WM_MODEL_CHANGED: invalidate_rows_from(hwnd, d->cells_top, d); return 0;
    default:
        if (is_ctlcolor_message(message))
            return answer_ctlcolor(wParam, 0x000000, 0xC0C0C0, light_grey_brush);
        break;
    }
    return DefMDIChildProc(hwnd, message, wParam, lParam);
}
