#pragma once
// What the files of the member detail windows share among themselves: the commands and colours
// both windows use, the steps of the page drawing the windows take too, and the services the two
// windows have alike (their records, buttons, keys, menu and commands). Not for the program.

#include "reports/detail_windows.h"

#include "platform/win.h"

#include "model/records.h"
#include "shell/startup.h"
#include "views/view_windows.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>

constexpr int cmd_close = 4222;
constexpr int cmd_next = 391;
constexpr int cmd_prev = 392;
constexpr int cmd_print_button = 4224;
constexpr int cmd_detail_page_setup = 4228;
constexpr int cmd_detail_help = 4223;

constexpr COLORREF black = RGB(0, 0, 0);
constexpr COLORREF dark_red = RGB(128, 0, 0);

constexpr int grid_w = 600, grid_h = 200;

// ---- The page drawing (detail_drawing.cpp) --------------------------------------------------
double squared(double v);
// The member's label without its trailing blanks (empty for no member).
void member_label_text(int member, char* out, std::size_t size);
// Largest and smallest value and their first stations.
struct extremes {
    double max, min;
    int imax, imin;
};

extremes find_extremes(const double* v, int count);
void line(HDC dc, int x1, int y1, int x2, int y2);
// The stations of a member's results the windows show (2 at least).
int station_count();

// ---- Both windows (detail_windows.cpp) ------------------------------------------------------
// The window's page surface (its child of id detail_surface_id).
HWND detail_surface(HWND window);
// The right button's menu of a detail or expanded window; the command chosen goes to command.
void popup_detail_menu(HWND window, LPARAM lParam, void (*command)(HWND, int));
void detail_window_activation(HWND window, LPARAM lParam);
void detail_window_command(HWND window, WPARAM wParam, void (*command)(HWND, int));
// The page of a detail or expanded window as Print and Copy take it.
struct detail_page {
    void (*print)(HWND window);
    int help_context;
    HDC mem_dc;
    int copy_w, copy_h;
};

bool page_command(HWND window, int id, const detail_page& page);
// A push button of a detail window, in the dialog font, whose arrows do nothing.
void make_detail_button(HWND window, const char* text, int id, int x, int y, int w, int h);
bool detail_window_key(HWND window, WPARAM key, int help_context);

// ---- The records and page bitmaps of both windows -------------------------------------------
// A new record bound to the window (its user data); a failed allocation goes to the
// out-of-memory handling, named by what.
template <class Rec> Rec* attach_new_record(HWND window, const char* what)
{
    auto* r = new (std::nothrow) Rec{};
    if (!r)
        alloc_failure(what);
    SetWindowLongPtr(window, GWL_USERDATA, LONG_PTR(r));
    return r;
}

// The record of a window of the class named; nullptr for another window.
template <class Rec> Rec* record_of_class(HWND window, const char* class_name)
{
    if (!window)
        return nullptr;
    char name[32] = "";
    GetClassName(window, name, sizeof name);
    if (std::strcmp(name, class_name) != 0)
        return nullptr;
    return reinterpret_cast<Rec*>(GetWindowLongPtr(window, GWL_USERDATA));
}

// The page bitmap of a detail or expanded window (max(screen width, 800) x 2000) with its
// memory DC; false, after the message, when it cannot be made.
template <class Rec> bool make_page_bitmap(HWND surface, Rec* d)
{
    d->bmp_w = std::max(screen_width, 800);
    d->bmp_h = 2000;
    HDC dc = GetDC(surface);
    d->bitmap = create_view_bitmap(dc, d->bmp_w, d->bmp_h);
    if (d->bitmap) {
        d->mem_dc = CreateCompatibleDC(dc);
        d->old_bitmap = SelectObject(d->mem_dc, d->bitmap);
    }
    ReleaseDC(surface, dc);
    if (!d->bitmap) {
        MessageBox(surface, "Couldn't allocate detail bitmap!", "", MB_ICONERROR);
        return false;
    }
    SetBkMode(d->mem_dc, TRANSPARENT);
    return true;
}

template <class Rec> void free_page_bitmap(Rec* d)
{
    if (d->mem_dc) {
        SelectObject(d->mem_dc, d->old_bitmap);
        DeleteDC(d->mem_dc);
    }
    if (d->bitmap)
        DeleteObject(d->bitmap);
    d->mem_dc = nullptr;
    d->bitmap = nullptr;
}

// The window's record freed with its page bitmap, and unbound.
template <class Rec> void release_record(HWND window, Rec* r)
{
    if (!r)
        return;
    free_page_bitmap(r);
    SetWindowLongPtr(window, GWL_USERDATA, 0);
    delete r;
}

