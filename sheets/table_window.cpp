// The table-window parts that the data-entry sheets and the results browsers share.

#include "sheets/table_window.h"

#include "platform/win.h"

#include "reports/data_print_dialog.h"
#include "shell/draw_resources.h"
#include "shell/startup.h"
#include "shell/status_area.h"
#include "sheets/grid_view.h"

template <class D> void lay_out_column_edges(D* d)
{
    // column_edge[i] is the left x of column i, and column_edge[column_count] is the right edge of
    // the last column, so the array needs column_count + 1 entries. For example, row head 40 and
    // widths 60 and 80 give 40, 100 and 180.
    d->column_edge[0] = d->row_head_width;
    for (int i = 1; i <= d->column_count; ++i)
        d->column_edge[i] = d->column_edge[i - 1] + d->column_width[i - 1];
}

template <class D> void create_arrow_buttons(HWND window, const D* d, int y)
{
    // The two 16-pixel buttons split the rest of the row-head width into three equal gaps. For
    // example, width 50 gives x 6, so the buttons sit at 6 and 28.
    const int x = (d->row_head_width - 32) / 3;
    const int ids[2] = {grid_left_button_id, grid_right_button_id};
    const HBITMAP pictures[2] = {bitmap_left_button, bitmap_right_button};
    for (int k = 0; k < 2; ++k) {
        HWND button = CreateWindowEx(0, WC_BUTTON, nullptr, WS_CHILD | WS_VISIBLE | BS_BITMAP,
                                     k == 0 ? x : 2 * x + 16, y, 16, 16, window,
                                     reinterpret_cast<HMENU>(ids[k]), app_instance, nullptr);
        SendMessage(button, BM_SETIMAGE, IMAGE_BITMAP, LPARAM(pictures[k]));
    }
}

template <class D> void keep_window_place(HWND window, D* d)
{
    d->window_rect = table_window_rect(window);
}

template <class D>
LRESULT table_notify(HWND window, D* d, const NMHDR* nm, LPARAM lParam, int row_count,
                     void (*click)(HWND, D*, int))
{
    // The tool's id is passed as a resource string id with app_instance, so the tip text is loaded
    // from the string resources.
    if (nm->code == TTN_NEEDTEXT) {
        auto* info = reinterpret_cast<TOOLTIPTEXT*>(lParam);
        info->hinst = app_instance;
        info->lpszText = reinterpret_cast<LPSTR>(info->hdr.idFrom);
        return 0;
    }
    // Any notification other than a tool tip or one from the header returns 0.
    if (nm->idFrom != UINT_PTR(grid_header_id))
        return 0;
    const auto* header = reinterpret_cast<const NMHEADER*>(lParam);
    if (nm->code == HDN_ITEMCLICK) {
        // iItem counts from the first shown heading; adding first_col gives the table column.
        click(window, d, header->iItem + d->first_col);
        return 0;
    }
    return header_notify(window, header, d, row_count);
}

template <class D> void track_table_menu(HWND window, const D* d, LPARAM lParam)
{
    HMENU menu = LoadMenu(app_instance, d->popup_menu);
    HMENU popup = menu ? GetSubMenu(menu, 0) : nullptr;
    POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // An lParam of -1 comes from the keyboard. The menu then opens at the current cell's top-left
    // corner, converted to screen coordinates.
    if (lParam == -1) {
        at = POINT{d->column_edge[d->cur_col], d->cells_top + d->cur_row * table_row_height<D>()};
        ClientToScreen(window, &at);
    }
    // TPM_RETURNCMD returns the chosen command instead of posting it. The command is sent only
    // after the menu is destroyed and the status text cleared.
    const int command = popup ? TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y,
                                               0, window, nullptr)
                              : 0;
    if (menu)
        DestroyMenu(menu);
    set_status_text(0, "");
    if (command)
        SendMessage(window, WM_COMMAND, WPARAM(command), 0);
}

template <class D> void repaint_table_controls(HWND window, const D* d, const RECT& painted)
{
    // The child controls sit above cells_top, so they repaint only when the painted area reached
    // there.
    if (painted.top < d->cells_top)
        for (int id : {grid_header_id, grid_left_button_id, grid_right_button_id})
            if (HWND child = GetDlgItem(window, id))
                InvalidateRect(child, nullptr, TRUE);
}

template <class D> void open_print_data(HWND window, const D* d)
{
    // The print range is the marked lines, which are -1 when none are marked.
    print_first_row = d->marked_start;
    print_last_row = d->marked_end;
    print_table_id = d->sheet_id;
    DialogBoxParam(app_instance, "PRINTDATA_DIALOG", window, print_data_dlg_proc, 0);
}

// The definitions live in this file, so both descriptor types are instantiated explicitly for the
// callers in other files.
#define VELM_TABLE_WINDOW(D)                                                                     \
    template void lay_out_column_edges<D>(D*);                                                  \
    template void create_arrow_buttons<D>(HWND, const D*, int);                                 \
    template void keep_window_place<D>(HWND, D*);                                               \
    template LRESULT table_notify<D>(HWND, D*, const NMHDR*, LPARAM, int, void (*)(HWND, D*, int)); \
    template void track_table_menu<D>(HWND, const D*, LPARAM);                                  \
    template void repaint_table_controls<D>(HWND, const D*, const RECT&);                       \
    template void open_print_data<D>(HWND, const D*);
VELM_TABLE_WINDOW(grid_desc)
VELM_TABLE_WINDOW(browser_desc)
