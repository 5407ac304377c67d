// What the Beam Detail and the expanded detail windows do alike: their buttons, keys, menu,
// activation and shared commands, copying and printing their page, and stepping through the
// members.

#include "reports/detail_windows.h"

#include "platform/win.h"

#include "model/preferences.h"
#include "model/records.h"
#include "reports/detail_internal.h"
#include "resources/command_ids.h"
#include "shell/draw_resources.h"
#include "shell/error_dialog.h"
#include "shell/frame.h"
#include "shell/page_setup.h"
#include "shell/print_progress.h"
#include "shell/startup.h"
#include "shell/status_area.h"
#include "shell/toolbars.h"
#include "views/view_colours.h"
#include "views/view_windows.h"

#include <algorithm>
#include <cstdio>

int detail_member = 0;
int detail_kind = detail_axial;

namespace {

constexpr int cmd_field_help = 3052;

// Puts the top-left (w - 1) x (h - 1) pixels of a page bitmap on the clipboard as a w x h
// picture; nothing without a page bitmap.
void copy_page_picture(HWND window, HDC mem_dc, int w, int h)
{
    if (!mem_dc || !OpenClipboard(window))
        return;
    HDC screen = GetDC(window);
    HBITMAP picture = create_view_bitmap(screen, w, h);
    if (!picture) {
        ReleaseDC(window, screen);
        CloseClipboard();
        MessageBox(window, "Clipboard copy failed!", "Error", MB_ICONERROR);
        return;
    }
    HDC copy = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(copy, picture);
    BitBlt(copy, 0, 0, w - 1, h - 1, mem_dc, 0, 0, SRCCOPY);
    SelectObject(copy, old);
    DeleteDC(copy);
    ReleaseDC(window, screen);
    EmptyClipboard();
    SetClipboardData(CF_BITMAP, picture);
    CloseClipboard();
}

void detail_activated()
{
    set_child_toolbar(toolbar_none);
    SendMessage(main_toolbar_hwnd, TB_SETSTATE, cmd_copy, MAKELONG(TBSTATE_ENABLED, 0));
    set_status_text(0, "");
}

bool is_arrow_key(WPARAM key)
{
    return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
}

// The run-time field subclass of the detail buttons; an arrow on a focused button does nothing,
// neither moving to another button nor scrolling: the page takes the arrows while the window
// or the page has the focus.
LRESULT detail_button_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYDOWN && is_arrow_key(wParam))
        return 0;
    return field_subclass_proc(hwnd, message, wParam, lParam);
}

} // namespace

HWND detail_surface(HWND window) { return GetDlgItem(window, detail_surface_id); }

void popup_detail_menu(HWND window, LPARAM lParam, void (*command)(HWND, int))
{
    if (active_mdi_child() != window) {
        SendMessage(mdi_client_hwnd, WM_MDIACTIVATE, WPARAM(window), 0);
        return;
    }
    HMENU menu = LoadMenu(app_instance, "DETAIL_POPUP_MENU");
    if (!menu)
        return;
    const int chosen = int(TrackPopupMenu(GetSubMenu(menu, 0), TPM_RETURNCMD | TPM_RIGHTBUTTON,
                                          GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), 0, window,
                                          nullptr));
    DestroyMenu(menu);
    if (chosen > 0)
        command(window, chosen);
}

// WM_MDIACTIVATE of a detail or expanded window (lParam the window gaining activation).
void detail_window_activation(HWND window, LPARAM lParam)
{
    if (reinterpret_cast<HWND>(lParam) == window)
        detail_activated();
    else if (lParam == 0)
        set_child_toolbar(toolbar_none); // the last child is going
}

// WM_COMMAND of a detail or expanded window: a Close that comes as a notification of the
// button other than its click is passed over.
void detail_window_command(HWND window, WPARAM wParam, void (*command)(HWND, int))
{
    const int id = LOWORD(wParam);
    if (id == cmd_close && HIWORD(wParam) != 0)
        return;
    command(window, id);
}

// The commands both kinds of detail window answer alike: Close, Print, Page Setup, Help and
// Copy. False for any other command.
bool page_command(HWND window, int id, const detail_page& page)
{
    switch (id) {
    case cmd_close: SendMessage(mdi_client_hwnd, WM_MDIDESTROY, WPARAM(window), 0); return true;
    case cmd_file_print:
    case cmd_print_button: page.print(window); return true;
    case cmd_detail_page_setup: page_setup_command(); return true;
    case cmd_field_help:
    case cmd_detail_help:
        WinHelp(window, help_path, HELP_CONTEXT, DWORD(page.help_context));
        return true;
    case cmd_copy: copy_page_picture(window, page.mem_dc, page.copy_w, page.copy_h); return true;
    default: return false;
    }
}

void make_detail_button(HWND window, const char* text, int id, int x, int y, int w, int h)
{
    HWND button = CreateWindowEx(0, "Button", text, WS_CHILD | WS_VISIBLE | WS_TABSTOP, x, y, w,
                                 h, window, reinterpret_cast<HMENU>(INT_PTR(id)), app_instance,
                                 nullptr);
    SendMessage(button, WM_SETFONT, WPARAM(font_dialog), 0);
    SetWindowLongPtr(button, GWL_WNDPROC, LONG_PTR(detail_button_proc));
}

// Esc, F1 and the Ctrl+Alt shortcuts of a detail window; true when the key was taken.
bool detail_window_key(HWND window, WPARAM key, int help_context)
{
    if (GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) < 0) {
        ctrl_alt_shortcut(int(key));
        return true;
    }
    if (key == VK_ESCAPE) {
        SendMessage(mdi_client_hwnd, WM_MDIDESTROY, WPARAM(window), 0);
        return true;
    }
    if (key == VK_F1) {
        WinHelp(window, help_path, HELP_CONTEXT, DWORD(help_context));
        return true;
    }
    return false;
}

void print_detail_picture(HWND window, int page_w, int page_h, const char* doc_suffix,
                          void (*draw)(HWND window, HDC dc, int x_off, int y_off))
{
    HDC dc = nullptr;
    if (!choose_printer(window, &dc))
        return;
    const int dpi_x = GetDeviceCaps(dc, LOGPIXELSX), dpi_y = GetDeviceCaps(dc, LOGPIXELSY);
    const RECT margin = print_margin_pixels(dc);
    const int left = margin.left, top = margin.top, right = margin.right, bottom = margin.bottom;
    const int w = GetDeviceCaps(dc, PHYSICALWIDTH) - left - right;
    const int h = GetDeviceCaps(dc, PHYSICALHEIGHT) - top - bottom;
    page_h = std::max(page_h, 1);
    SetMapMode(dc, MM_ISOTROPIC);
    SetWindowExtEx(dc, page_w, page_h, nullptr);
    SetViewportExtEx(dc, w, h, nullptr);
    double s = double(w) / page_w;
    bool height_limited = false;
    if (double(h) / page_h < s) {
        s = double(h) / page_h;
        height_limited = true;
    }
    if (s <= 0)
        s = 1;
    auto round_up = [](double v) { return int(v + 0.4999); };
    int x_off = round_up((left - GetDeviceCaps(dc, PHYSICALOFFSETX)) / s);
    if (print_landscape || height_limited)
        x_off += round_up((w - page_w * s) * 0.5 / s);
    const int y_off = round_up((top - GetDeviceCaps(dc, PHYSICALOFFSETY)) / s);

    SetAbortProc(dc, print_abort_proc);
    open_printing_dialog(window);
    if (print_monitor_hwnd) {
        SetDlgItemText(print_monitor_hwnd, 14000, saved_devmode.dmDeviceName);
        char dpi[64];
        std::snprintf(dpi, sizeof dpi, "%d DPI x %d DPI  ", dpi_x, dpi_y);
        SetDlgItemText(print_monitor_hwnd, 14001, dpi);
        SetDlgItemText(print_monitor_hwnd, 14002, "Page 1");
    }
    EnableWindow(window, FALSE);
    char name[160];
    std::snprintf(name, sizeof name, "%s %s", app_title, doc_suffix);
    DOCINFO doc{};
    doc.cbSize = sizeof doc;
    doc.lpszDocName = name;
    print_error = 0;
    print_abort = 0;
    const bool started = StartDoc(dc, &doc) >= 1;
    if (!started) {
        MessageBox(window, " StartDoc Error ", "", MB_OK);
    } else {
        printing = 1;
        if (StartPage(dc) < 1)
            MessageBox(window, " StartPage Error ", "", MB_OK);
        SetBkMode(dc, TRANSPARENT);
        draw(window, dc, x_off, y_off);
        if (EndPage(dc) < 1)
            print_error = 1;
    }
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    delete_pens_brushes();
    create_pens_brushes();
    printing = 0;
    finish_printed_document(window, dc, started);
}

int next_detail_member(int member, int step)
{
    if (member_count <= 0)
        return 0;
    int m = member;
    // At most one round: a model with no active member stays where it is.
    for (int tries = 0; tries < member_count; ++tries) {
        m = (m + step + member_count) % member_count;
        if (bm_data[m].flags & bmf_active)
            return m;
    }
    return member;
}

