#include "reports/detail_windows.h"

#include "platform/win.h"

#include "model/codes.h"
#include "model/format.h"
#include "model/preferences.h"
#include "model/records.h"
#include "model/results.h"
#include "model/units.h"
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
#include <cmath>
#include <cstdio>
#include <cstring>

int detail_member = 0;
int detail_kind = 1;

namespace {

constexpr int cmd_close = 4222;
constexpr int cmd_next = 391;
constexpr int cmd_prev = 392;
constexpr int cmd_print_button = 4224;
constexpr int cmd_detail_page_setup = 4228;
constexpr int cmd_detail_help = 4223;
constexpr int cmd_field_help = 3052;
constexpr int detail_help_context = 104;

constexpr COLORREF black = RGB(0, 0, 0);
constexpr COLORREF dark_red = RGB(128, 0, 0);
constexpr COLORREF navy = RGB(0, 0, 128);
constexpr COLORREF grey = RGB(128, 128, 128);
constexpr COLORREF kind_colours[4] = {RGB(0, 0, 255), RGB(255, 255, 0), RGB(0, 255, 0),
                                      RGB(0, 128, 128)};

constexpr int box_w = 275, box_h = 140, band = 89, plot_w = 195;
constexpr int page_print_w = 575;

int rounded(double v)
{
    round_bias(&v);
    return int(v);
}

double squared(double v) { return v * v; }

// A label without its trailing blanks.
void trimmed_label(const label_rec& label, char* out, std::size_t size)
{
    std::snprintf(out, size, "%s", label.text);
    for (std::size_t n = std::strlen(out); n > 0 && out[n - 1] == ' '; --n)
        out[n - 1] = '\0';
}

void member_label_text(int member, char* out, std::size_t size)
{
    if (member >= 0 && member < member_count)
        trimmed_label(beam_label[member], out, size);
    else if (size)
        out[0] = '\0';
}

int text_line_height(HDC dc, HFONT font)
{
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    return tm.tmHeight + tm.tmExternalLeading;
}

void text_at(HDC dc, HFONT font, COLORREF colour, int x, int y, const char* text)
{
    HGDIOBJ old = SelectObject(dc, font);
    SetTextColor(dc, colour);
    TextOut(dc, x, y, text, int(std::strlen(text)));
    SelectObject(dc, old);
}

// Largest and smallest value and their first stations.
struct extremes {
    double max, min;
    int imax, imin;
};

extremes find_extremes(const double* v, int count)
{
    extremes e{v[0], v[0], 0, 0};
    for (int i = 1; i < count; ++i) {
        if (v[i] > e.max) {
            e.max = v[i];
            e.imax = i;
        }
        if (v[i] < e.min) {
            e.min = v[i];
            e.imin = i;
        }
    }
    return e;
}

double diagram_span(double max, double min)
{
    if (min > 0)
        return max;
    if (max < 0)
        return -min;
    return max - min;
}

void line(HDC dc, int x1, int y1, int x2, int y2)
{
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

HWND detail_surface(HWND window) { return GetDlgItem(window, detail_surface_id); }

void set_detail_caption(HWND window, int member)
{
    char label[label_width + 1];
    member_label_text(member, label, sizeof label);
    char caption[64];
    std::snprintf(caption, sizeof caption, "Detail Report for %s", label);
    SetWindowText(window, caption);
}

// Draws the page of the record afresh into its bitmap and lets the scrolling take in a taller
// page. Without a bitmap nothing is drawn.
void redraw_detail_page(detail_rec* d)
{
    if (!d->mem_dc)
        return;
    PatBlt(d->mem_dc, 0, 0, d->bmp_w, d->bmp_h, WHITENESS);
    int height = 0;
    draw_beam_detail(d, d->mem_dc, &height, 0, 0);
    d->content_h = std::max(d->content_h, height);
}

// --- scrolling ---------------------------------------------------------------------------

struct scroll_axis {
    int bar;       // SB_HORZ or SB_VERT
    int* content;
    int* client;
    int* offset;   // 0 or negative
};

scroll_axis axis_of(detail_rec* d, int bar)
{
    if (bar == SB_HORZ)
        return {SB_HORZ, &d->content_w, &d->client_w, &d->scroll_x};
    return {SB_VERT, &d->content_h, &d->client_h, &d->scroll_y};
}

void scroll_by(HWND surface, const scroll_axis& a, int delta)
{
    if (delta == 0)
        return;
    *a.offset += delta;
    if (a.bar == SB_HORZ)
        ScrollWindow(surface, delta, 0, nullptr, nullptr);
    else
        ScrollWindow(surface, 0, delta, nullptr, nullptr);
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_POS;
    si.nPos = -*a.offset;
    SetScrollInfo(surface, a.bar, &si, TRUE);
}

void fit_axis(HWND surface, const scroll_axis& a)
{
    if (*a.client < *a.content - 1) {
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        si.nMin = 0;
        si.nMax = *a.content;
        si.nPage = UINT(*a.client);
        si.nPos = -*a.offset;
        SetScrollInfo(surface, a.bar, &si, TRUE);
        ShowScrollBar(surface, a.bar, TRUE);
        const int gap = *a.client - (*a.content + *a.offset);
        if (gap > 0)
            scroll_by(surface, a, std::min(gap, -*a.offset));
    } else {
        ShowScrollBar(surface, a.bar, FALSE);
        if (*a.offset != 0)
            scroll_by(surface, a, -*a.offset);
    }
}

void scroll_message(HWND surface, const scroll_axis& a, int code, int thumb)
{
    const int room = *a.content - *a.client;
    int step = 0;
    int direction = 0;
    switch (code) {
    case SB_LINEUP: step = room / 10; direction = 1; break;
    case SB_LINEDOWN: step = room / 10; direction = -1; break;
    case SB_PAGEUP: step = *a.client; direction = 1; break;
    case SB_PAGEDOWN: step = *a.client; direction = -1; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        const int target = std::clamp(-thumb, -std::max(room, 0), 0);
        scroll_by(surface, a, target - *a.offset);
        return;
    }
    default: return;
    }
    if (step == 0)
        step = 1;
    if (step < 0 || room <= 0)
        return;
    if (direction > 0)
        step = std::min(step, -*a.offset);
    else
        step = std::min(step, room + *a.offset);
    if (step > 0)
        scroll_by(surface, a, direction * step);
}

// --- the window's commands ---------------------------------------------------------------

void step_detail(HWND window, detail_rec* d, int step)
{
    const int member = next_detail_member(d->member, step);
    detail_member = member;
    d->member = member;
    set_detail_caption(window, member);
    redraw_detail_page(d);
    if (HWND surface = detail_surface(window))
        InvalidateRect(surface, nullptr, FALSE);
}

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

void detail_activated()
{
    set_child_toolbar(toolbar_none);
    SendMessage(main_toolbar_hwnd, TB_SETSTATE, cmd_copy, MAKELONG(TBSTATE_ENABLED, 0));
    set_status_text(0, "");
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

// The page of a detail or expanded window as Print and Copy take it.
struct detail_page {
    void (*print)(HWND window);
    int help_context;
    HDC mem_dc;
    int copy_w, copy_h;
};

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

void make_detail_button(HWND window, const char* text, int id, int x, int y, int w, int h)
{
    HWND button = CreateWindowEx(0, "Button", text, WS_CHILD | WS_VISIBLE | WS_TABSTOP, x, y, w,
                                 h, window, reinterpret_cast<HMENU>(INT_PTR(id)), app_instance,
                                 nullptr);
    SendMessage(button, WM_SETFONT, WPARAM(font_dialog), 0);
    SetWindowLongPtr(button, GWL_WNDPROC, LONG_PTR(detail_button_proc));
}

bool is_scroll_key(WPARAM key)
{
    switch (key) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: return true;
    default: return false;
    }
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

int margin_px(int thousandths, int dpi) { return int(thousandths / 1000.0 * dpi + 0.4999); }

} // namespace

void print_detail_picture(HWND window, int page_w, int page_h, const char* doc_suffix,
                          void (*draw)(HWND window, HDC dc, int x_off, int y_off))
{
    HDC dc = nullptr;
    if (!choose_printer(window, &dc))
        return;
    const int dpi_x = GetDeviceCaps(dc, LOGPIXELSX), dpi_y = GetDeviceCaps(dc, LOGPIXELSY);
    const int left = margin_px(print_margins[0], dpi_x), top = margin_px(print_margins[1], dpi_y);
    const int right = margin_px(print_margins[2], dpi_x);
    const int bottom = margin_px(print_margins[3], dpi_y);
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

void fetch_member_section_results(int member, double* axial, double* shear, double* moment,
                                  double* deflection)
{
    const int points = std::clamp(result_points, 0, detail_station_slots);
    const force_rec* forces = nullptr;
    const disp_rec* disps = nullptr;
    for (int b = 0; b < member_count; ++b) {
        if (force_results && !forces && force_results[b * result_points].member == member)
            forces = force_results + b * result_points;
        if (disp_results && !disps && disp_results[b * result_points].member == member)
            disps = disp_results + b * result_points;
    }
    for (int i = 0; i < points; ++i) {
        axial[i] = forces ? forces[i].axial : 0;
        shear[i] = forces ? forces[i].shear_y : 0;
        moment[i] = forces ? forces[i].moment_z : 0;
        deflection[i] = disps ? disps[i].dy : 0;
    }
}

void diagram_scale(int count, const double* a1, const double* a2, const double* a3, int height,
                   double* scale)
{
    const double* arrays[3] = {a1, a2, a3};
    double largest = 0;
    for (int k = 0; k < (count > 2 ? 3 : 2); ++k) {
        const extremes e = find_extremes(arrays[k], result_points);
        const double span = diagram_span(e.max, e.min);
        if (k == 0 || span > largest)
            largest = span;
    }
    *scale = squared(largest) < squared(model_tolerance) ? 1.0 : height / largest;
}

void draw_detail_diagram(HDC dc, int x, int y, const double* v, const char* letter,
                         const char* unit, COLORREF colour, double scale, int height, int filled,
                         double length, char* max_text, char* min_text)
{
    const int points = std::clamp(result_points, 2, detail_station_slots);
    if (max_text)
        max_text[0] = '\0';
    if (min_text)
        min_text[0] = '\0';
    const int th = text_line_height(dc, font_report_header);
    HPEN box_pen = CreatePen(PS_SOLID, 1, grey);
    HGDIOBJ old_pen = SelectObject(dc, box_pen);
    HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, x, y, x + box_w, y + box_h);

    extremes e = find_extremes(v, points);
    if (squared(e.max) < 1e-16)
        e.max = 0;
    if (squared(e.min) < 1e-16)
        e.min = 0;
    const double span = diagram_span(e.max, e.min);
    double offset = (height - span * scale) / 2;
    if (e.max > 0)
        offset += e.max * scale;
    const int base_y = y + 22 + rounded(offset);
    const int x_start = x + 40;
    const bool curve = squared(span) >= 1e-16;

    POINT pts[detail_station_slots];
    int top = base_y, bottom = base_y;
    if (curve) {
        for (int i = 0; i < points; ++i) {
            const double value = squared(v[i]) < 1e-16 ? 0 : v[i];
            pts[i].x = x_start + rounded(double(i) * plot_w / (points - 1));
            pts[i].y = base_y - rounded(value * scale);
            top = i == 0 ? pts[i].y : std::min(top, int(pts[i].y));
            bottom = i == 0 ? pts[i].y : std::max(bottom, int(pts[i].y));
        }
        HPEN pen = CreatePen(PS_SOLID, filled ? 1 : 2, colour);
        SelectObject(dc, pen);
        if (filled) {
            HBRUSH brush = CreateSolidBrush(colour);
            SelectObject(dc, brush);
            for (int i = 1; i < points; ++i) {
                const POINT quad[4] = {pts[i - 1], pts[i], {pts[i].x, base_y},
                                       {pts[i - 1].x, base_y}};
                Polygon(dc, quad, 4);
            }
            SelectObject(dc, GetStockObject(NULL_BRUSH));
            DeleteObject(brush);
        } else {
            Polyline(dc, pts, points);
        }
        SelectObject(dc, box_pen);
        DeleteObject(pen);

        char text[120];
        char at[40];
        if (e.max != 0) {
            std::snprintf(at, sizeof at, "%s", format_result_value(length * e.imax / (points - 1)));
            std::snprintf(text, sizeof text, "Max: %s at %s %s", format_result_value(e.max), at,
                          units_labels[ul_length]);
            text_at(dc, font_report_header, black, x + th / 2, top - th - th / 2, text);
            if (max_text)
                std::snprintf(max_text, 120, "%s", text);
        }
        if (e.min != 0 && e.min != e.max) {
            std::snprintf(at, sizeof at, "%s", format_result_value(length * e.imin / (points - 1)));
            std::snprintf(text, sizeof text, "Min: %s at %s %s", format_result_value(e.min), at,
                          units_labels[ul_length]);
            text_at(dc, font_report_header, black, x + th / 2, bottom + th / 2, text);
            if (min_text)
                std::snprintf(min_text, 120, "%s", text);
        }
    }

    HGDIOBJ old_font = SelectObject(dc, font_report_header);
    SIZE letter_size{};
    GetTextExtentPoint32(dc, letter, int(std::strlen(letter)), &letter_size);
    SelectObject(dc, old_font);
    text_at(dc, font_report_header, dark_red, x_start - letter_size.cx - th / 2, base_y - th / 2,
            letter);
    text_at(dc, font_report_header, dark_red, x_start + plot_w + th / 2, base_y - th / 2, unit);

    line(dc, x_start, base_y, x_start + plot_w, base_y);
    if (filled && curve) {
        line(dc, x_start, base_y, x_start, pts[0].y);
        line(dc, x_start + plot_w, base_y, x_start + plot_w, pts[points - 1].y);
        Polyline(dc, pts, points);
    }
    SelectObject(dc, old_brush);
    SelectObject(dc, old_pen);
    DeleteObject(box_pen);
}

void draw_beam_detail(detail_rec* d, HDC dc, int* page_height, int x0, int y0)
{
    double length = 0;
    member_length(d->member, &length);
    SetBkMode(dc, TRANSPARENT);
    if (length <= model_tolerance) {
        text_at(dc, font_report, dark_red, x0 + 10, y0 + 10, "Zero Length Member");
        if (!printing) {
            std::fill(std::begin(d->col_x), std::end(d->col_x), 0);
            std::fill(std::begin(d->row_y), std::end(d->row_y), 0);
            for (int k = 0; k < 4; ++k)
                d->max_text[k][0] = d->min_text[k][0] = '\0';
        }
        *page_height = 500;
        return;
    }
    fetch_member_section_results(d->member, d->values[0], d->values[1], d->values[2],
                                 d->values[3]);
    const int t1 = text_line_height(dc, font_section_title);
    const int t2 = text_line_height(dc, font_report);
    int y = y0 + 15;
    char label[label_width + 1];
    member_label_text(d->member, label, sizeof label);
    text_at(dc, font_report, black, x0 + 10, y, "Member:");
    text_at(dc, font_section_title, dark_red, x0 + 65, y, label);

    y += t1 + t1 / 2;
    char text[120];
    std::snprintf(text, sizeof text, "%s %s", format_result_value(length), units_labels[ul_length]);
    const bm_rec& b = bm_data[d->member];
    char i_label[label_width + 1] = "", j_label[label_width + 1] = "";
    if (b.i_joint >= 1 && b.i_joint <= joint_count)
        trimmed_label(node_label[b.i_joint - 1], i_label, sizeof i_label);
    if (b.j_joint >= 1 && b.j_joint <= joint_count)
        trimmed_label(node_label[b.j_joint - 1], j_label, sizeof j_label);
    const char* names[3] = {"Length:", "I Joint:", "J Joint:"};
    const char* values[3] = {text, i_label, j_label};
    for (int k = 0; k < 3; ++k) {
        text_at(dc, font_report, black, x0 + 10, y + k * t2, names[k]);
        text_at(dc, font_report_header, navy, x0 + 65, y + k * t2, values[k]);
    }

    y += 3 * t2 + t2 / 2;
    const int tops[4] = {y + 20, y + 160, y + 300, y + 440};
    if (!printing) {
        d->col_x[0] = x0 + 10;
        d->col_x[1] = x0 + 285;
        for (int k = 0; k < 4; ++k)
            d->row_y[k] = tops[k];
        d->row_y[4] = tops[3] + box_h;
    }
    double force_scale = 1, moment_scale = 1, deflection_scale = 1;
    diagram_scale(3, d->values[0], d->values[1], d->values[1], band, &force_scale);
    diagram_scale(3, d->values[2], d->values[2], d->values[2], band, &moment_scale);
    diagram_scale(2, d->values[3], d->values[3], d->values[3], band, &deflection_scale);
    const char* letters[4] = {"A", "V", "M", "D"};
    const char* units[4] = {units_labels[ul_force], units_labels[ul_force],
                            units_labels[ul_moment], units_labels[ul_deflection]};
    const double scales[4] = {force_scale, force_scale, moment_scale, deflection_scale};
    for (int k = 0; k < 4; ++k)
        draw_detail_diagram(dc, x0 + 10, tops[k], d->values[k], letters[k], units[k],
                            kind_colours[k], scales[k], band, k < 3, length,
                            printing ? nullptr : d->max_text[k],
                            printing ? nullptr : d->min_text[k]);
    *page_height = tops[3] + 170 - y0;
    if (printing) {
        HGDIOBJ old_pen = SelectObject(dc, GetStockObject(BLACK_PEN));
        HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
        Rectangle(dc, x0, y0, x0 + 570, y0 + d->content_h);
        SelectObject(dc, old_brush);
        SelectObject(dc, old_pen);
    }
}

detail_rec* detail_record(HWND window)
{
    return record_of_class<detail_rec>(window, "Beam Detail");
}

namespace {

void print_detail_page(HWND window)
{
    print_detail_picture(window, page_print_w, detail_record(window)->content_h, "Detail Report",
                         [](HWND w, HDC dc, int x_off, int y_off) {
                             int height = 0;
                             draw_beam_detail(detail_record(w), dc, &height, x_off, y_off);
                         });
}

void beam_detail_command(HWND window, int id)
{
    detail_rec* d = detail_record(window);
    if (page_command(window, id, {print_detail_page, detail_help_context, d->mem_dc, page_print_w, d->content_h}))
        return;
    if (id == cmd_next || id == cmd_prev)
        step_detail(window, d, id == cmd_next ? 1 : -1);
}

void create_beam_detail(HWND window)
{
    detail_rec* d = attach_new_record<detail_rec>(window, "detail parameters");
    d->member = detail_member;
    set_detail_caption(window, d->member);
    RECT client{};
    GetClientRect(window, &client);
    struct button {
        const char* text;
        int id, x, w;
    };
    const button buttons[] = {{"Close", cmd_close, 6, 40},        {"Next", cmd_next, 56, 40},
                              {"Prev", cmd_prev, 96, 40},          {"Print", cmd_print_button, 146, 40},
                              {"Page Setup", cmd_detail_page_setup, 196, 70}, {"Help", cmd_detail_help, 276, 40}};
    HWND surface = CreateWindowEx(WS_EX_CLIENTEDGE, "Beam Detail Client", nullptr,
                                  WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, 4, 36,
                                  std::max(0, int(client.right) - 8),
                                  std::max(0, int(client.bottom) - 40), window,
                                  reinterpret_cast<HMENU>(INT_PTR(detail_surface_id)),
                                  app_instance, nullptr);
    if (surface)
        ShowScrollBar(surface, SB_BOTH, FALSE);
    for (const button& b : buttons)
        make_detail_button(window, b.text, b.id, b.x, 6, b.w, 20);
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

void create_detail_surface(HWND surface, detail_rec* d)
{
    RECT client{};
    GetClientRect(surface, &client);
    d->content_w = client.right + 1;
    d->content_h = client.bottom + 1;
    d->client_w = client.right;
    d->client_h = client.bottom;
    d->scroll_x = d->scroll_y = 0;
    if (!make_page_bitmap(surface, d))
        return;
    redraw_detail_page(d);
}

void paint_from_bitmap(HWND surface, HDC mem_dc, int dx, int dy)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(surface, &ps);
    if (mem_dc)
        BitBlt(dc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
               ps.rcPaint.bottom - ps.rcPaint.top, mem_dc, ps.rcPaint.left - dx,
               ps.rcPaint.top - dy, SRCCOPY);
    EndPaint(surface, &ps);
}

// The diagram row (1 A .. 4 D) under a page point, 0 elsewhere.
int diagram_row_at(const detail_rec* d, int x, int y)
{
    if (!(x > d->col_x[0] && x < d->col_x[1]))
        return 0;
    for (int k = 0; k < 4; ++k)
        if (y > d->row_y[k] && y < d->row_y[k + 1])
            return k + 1;
    return 0;
}

// The page takes the focus when the window gains its activation, so that the keys scroll it at
// once: no button holds the focus before the user clicks one. (Taking the focus the window
// itself is given would fight the toolkit, which gives it back to the window whenever the
// page, a window that takes no focus of its own accord, holds it.)
void focus_page(HWND window)
{
    if (HWND surface = detail_surface(window))
        SetFocus(surface);
}

// One line up or down for each notch of the wheel.
void surface_wheel(HWND surface, detail_rec* d, WPARAM wParam)
{
    const int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
    for (int n = 0; n < std::abs(notches); ++n)
        scroll_message(surface, axis_of(d, SB_VERT), notches > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
}

void surface_key(HWND surface, detail_rec* d, WPARAM key)
{
    switch (key) {
    case VK_UP: scroll_message(surface, axis_of(d, SB_VERT), SB_LINEUP, 0); return;
    case VK_DOWN: scroll_message(surface, axis_of(d, SB_VERT), SB_LINEDOWN, 0); return;
    case VK_LEFT: scroll_message(surface, axis_of(d, SB_HORZ), SB_LINEUP, 0); return;
    case VK_RIGHT: scroll_message(surface, axis_of(d, SB_HORZ), SB_LINEDOWN, 0); return;
    case VK_PRIOR:
    case VK_HOME: scroll_message(surface, axis_of(d, SB_VERT), SB_PAGEUP, 0); return;
    case VK_NEXT:
    case VK_END: scroll_message(surface, axis_of(d, SB_VERT), SB_PAGEDOWN, 0); return;
    default: return;
    }
}

} // namespace

LRESULT beam_detail_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        create_beam_detail(hwnd);
        return DefMDIChildProc(hwnd, message, wParam, lParam);
    }
    detail_rec* d = reinterpret_cast<detail_rec*>(GetWindowLongPtr(hwnd, GWL_USERDATA));
    if (!d)
        return DefMDIChildProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_DESTROY: release_record(hwnd, d); break;
    case WM_SIZE:
        if (wParam != SIZE_MINIMIZED)
            if (HWND surface = detail_surface(hwnd))
                MoveWindow(surface, 4, 36, std::max(0, int(LOWORD(lParam)) - 8),
                           std::max(0, int(HIWORD(lParam)) - 40), TRUE);
        break;
    case WM_MDIACTIVATE:
        detail_window_activation(hwnd, lParam);
        if (reinterpret_cast<HWND>(lParam) == hwnd)
            focus_page(hwnd);
        break;
    case WM_COMMAND: detail_window_command(hwnd, wParam, beam_detail_command); return 0;
    case WM_MODEL_CHANGED:
        set_detail_caption(hwnd, d->member);
        redraw_detail_page(d);
        if (HWND surface = detail_surface(hwnd))
            InvalidateRect(surface, nullptr, TRUE);
        return 0;
    case WM_CONTEXTMENU: popup_detail_menu(hwnd, lParam, beam_detail_command); return 0;
    case WM_KEYDOWN:
        if (detail_window_key(hwnd, wParam, detail_help_context))
            return 0;
        if (is_scroll_key(wParam))
            if (HWND surface = detail_surface(hwnd))
                surface_key(surface, d, wParam);
        return 0;
    case WM_MOUSEWHEEL:
        if (HWND surface = detail_surface(hwnd))
            surface_wheel(surface, d, wParam);
        return 0;
    default: break;
    }
    return DefMDIChildProc(hwnd, message, wParam, lParam);
}

LRESULT beam_detail_client_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND window = GetParent(hwnd);
    detail_rec* d = reinterpret_cast<detail_rec*>(GetWindowLongPtr(window, GWL_USERDATA));
    if (!d)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_CREATE: create_detail_surface(hwnd, d); return 0;
    case WM_SIZE:
        if (wParam == SIZE_MINIMIZED)
            return 0;
        d->client_w = LOWORD(lParam);
        d->client_h = HIWORD(lParam);
        fit_axis(hwnd, axis_of(d, SB_VERT));
        fit_axis(hwnd, axis_of(d, SB_HORZ));
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
        scroll_message(hwnd, axis_of(d, message == WM_VSCROLL ? SB_VERT : SB_HORZ),
                       LOWORD(wParam), short(HIWORD(wParam)));
        return 0;
    case WM_PAINT: paint_from_bitmap(hwnd, d->mem_dc, d->scroll_x, d->scroll_y); return 0;
    case WM_KEYDOWN:
        if (is_scroll_key(wParam))
            surface_key(hwnd, d, wParam);
        else
            SendMessage(window, WM_KEYDOWN, wParam, lParam);
        return 0;
    case WM_MOUSEWHEEL: surface_wheel(hwnd, d, wParam); return 0;
    case WM_MOUSEMOVE: {
        const int row = diagram_row_at(d, GET_X_LPARAM(lParam) - d->scroll_x,
                                       GET_Y_LPARAM(lParam) - d->scroll_y);
        SetCursor(row ? hand_cursor : LoadCursor(nullptr, IDC_ARROW));
        return 0;
    }
    case WM_LBUTTONDOWN: {
        SetFocus(hwnd);
        const int row = diagram_row_at(d, GET_X_LPARAM(lParam) - d->scroll_x,
                                       GET_Y_LPARAM(lParam) - d->scroll_y);
        if (row == 0)
            return 0;
        detail_member = d->member;
        detail_kind = row;
        CreateWindowEx(WS_EX_MDICHILD, "Detail Expand", nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER,
                       CW_USEDEFAULT, CW_USEDEFAULT, expand_size_cx, expand_size_cy,
                       mdi_client_hwnd, nullptr, app_instance, nullptr);
        return 0;
    }
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}


// --- the expanded detail window ---------------------------------------------------------------

namespace {

constexpr int id_kind_combo = 150;
constexpr int id_trackbar = 151;
constexpr int id_abs_max = 152;
constexpr int id_value_field = 153;
constexpr int id_location_field = 154;
constexpr int expand_help_context = 111;
constexpr int grid_w = 600, grid_h = 200;
constexpr int expand_print_w = 740, expand_print_h = 400;

const char* const kind_names[4] = {"Axial Force", "Shear Force", "Moment", "Deflection"};

const char* kind_unit(int kind)
{
    switch (kind) {
    case 1:
    case 2: return units_labels[ul_force];
    case 3: return units_labels[ul_moment];
    default: return units_labels[ul_deflection];
    }
}

int station_count() { return std::clamp(result_points, 2, detail_station_slots); }

int cursor_x(int p) { return 100 + int(p * double(grid_w) / (station_count() - 1) + 0.4999); }

void draw_cursor_line(HDC dc, int p)
{
    const int old_rop = SetROP2(dc, R2_NOTXORPEN);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
    HGDIOBJ old = SelectObject(dc, pen);
    line(dc, cursor_x(p), 35, cursor_x(p), 250);
    SelectObject(dc, old);
    DeleteObject(pen);
    SetROP2(dc, old_rop);
}

void set_field(HWND window, int id, const char* first, const char* second)
{
    char text[300];
    std::snprintf(text, sizeof text, "%s %s", first, second);
    SetDlgItemText(window, id, text);
}

void move_expand_cursor(HWND window, expand_rec* e, int p)
{
    p = std::clamp(p, 0, station_count() - 1);
    if (HWND surface = detail_surface(window)) {
        HDC dc = GetDC(surface);
        if (e->cursor_shown)
            draw_cursor_line(dc, e->track_pos);
        draw_cursor_line(dc, p);
        ReleaseDC(surface, dc);
    }
    set_field(window, id_location_field,
              format_input_value(e->length * p / (station_count() - 1)), units_labels[ul_length]);
    set_field(window, id_value_field, format_input_value(e->values[p]), e->unit);
    e->cursor_shown = 1;
    e->track_pos = p;
}

void redraw_expand(HWND window, expand_rec* e, bool erase)
{
    if (e->mem_dc) {
        PatBlt(e->mem_dc, 0, 0, e->bmp_w, e->bmp_h, WHITENESS);
        draw_expand_diagram(e, e->mem_dc, 100, 40);
    }
    if (HWND surface = detail_surface(window))
        InvalidateRect(surface, nullptr, erase);
}

void reload_expand(HWND window, expand_rec* e, int member, int kind, bool erase)
{
    detail_member = member;
    detail_kind = kind;
    load_expand_diagram(window);
    redraw_expand(window, e, erase);
}

void print_expand_page(HWND window)
{
    print_detail_picture(window, expand_print_w, expand_print_h, "Expanded Detail Diagram",
                         [](HWND w, HDC dc, int x_off, int y_off) {
                             draw_expand_diagram(expand_record(w), dc, x_off + 100, y_off + 40);
                         });
}

void expand_command(HWND window, int id)
{
    expand_rec* e = expand_record(window);
    if (page_command(window, id, {print_expand_page, expand_help_context, e->mem_dc, expand_print_w, expand_print_h}))
        return;
    switch (id) {
    case cmd_next:
    case cmd_prev:
        reload_expand(window, e, next_detail_member(e->member, id == cmd_next ? 1 : -1), e->kind,
                      false);
        return;
    case id_kind_combo: {
        const int selection = int(SendDlgItemMessage(window, id_kind_combo, CB_GETCURSEL, 0, 0));
        if (selection < 0 || selection > 3 || selection + 1 == e->kind)
            return;
        reload_expand(window, e, e->member, selection + 1, false);
        return;
    }
    case id_abs_max:
        SendDlgItemMessage(window, id_trackbar, TBM_SETPOS, TRUE, e->absmax_index);
        move_expand_cursor(window, e, e->absmax_index);
        return;
    default: return;
    }
}

void trackbar_moved(HWND window, expand_rec* e, WPARAM wParam)
{
    int p = 0;
    switch (LOWORD(wParam)) {
    case TB_THUMBTRACK:
    case TB_THUMBPOSITION: p = short(HIWORD(wParam)); break;
    case TB_LINEUP:
    case TB_LINEDOWN:
    case TB_PAGEUP:
    case TB_PAGEDOWN:
    case TB_TOP:
    case TB_BOTTOM: p = int(SendDlgItemMessage(window, id_trackbar, TBM_GETPOS, 0, 0)); break;
    default: return;
    }
    move_expand_cursor(window, e, p);
}

HWND make_expand_control(HWND window, DWORD ex_style, const char* cls, const char* text,
                         DWORD style, int x, int y, int w, int h, int id)
{
    HWND control = CreateWindowEx(ex_style, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h,
                                  window, reinterpret_cast<HMENU>(INT_PTR(id)), app_instance,
                                  nullptr);
    SendMessage(control, WM_SETFONT, WPARAM(font_dialog), 0);
    return control;
}

void create_expand_window(HWND window)
{
    attach_new_record<expand_rec>(window, "expand detail parameters");
    create_expand_controls(window);
    load_expand_diagram(window);
    RECT client{};
    GetClientRect(window, &client);
    CreateWindowEx(WS_EX_CLIENTEDGE, "Detail Expand Client", nullptr, WS_CHILD | WS_VISIBLE, 6, 80,
                   std::max(0, int(client.right) - 12), 300, window,
                   reinterpret_cast<HMENU>(INT_PTR(detail_surface_id)), app_instance, nullptr);
}

void focus_close_button(HWND window)
{
    HWND close = GetDlgItem(window, cmd_close);
    if (close && GetFocus() != close)
        SetFocus(close);
}

void text_centred(HDC dc, HFONT font, COLORREF colour, int centre_x, int y, const char* text)
{
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32(dc, text, int(std::strlen(text)), &size);
    SetTextColor(dc, colour);
    TextOut(dc, centre_x - size.cx / 2, y, text, int(std::strlen(text)));
    SelectObject(dc, old);
}

SIZE text_size(HDC dc, HFONT font, const char* text)
{
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32(dc, text, int(std::strlen(text)), &size);
    SelectObject(dc, old);
    return size;
}

void keep_text(char* out, std::size_t size, const char* text)
{
    if (!printing)
        std::snprintf(out, size, "%s", text);
}

} // namespace

void create_expand_controls(HWND window)
{
    struct button {
        const char* text;
        int id, x, y, w, h;
    };
    const button buttons[] = {{"Close", cmd_close, 6, 4, 60, 24},
                              {"Next", cmd_next, 80, 4, 50, 24},
                              {"Prev", cmd_prev, 130, 4, 50, 24},
                              {"Print", cmd_print_button, 190, 4, 60, 24},
                              {"Page Setup", cmd_detail_page_setup, 260, 4, 100, 24},
                              {"Help", cmd_detail_help, 370, 4, 60, 24},
                              {"Abs Max", id_abs_max, 21, 388, 60, 24}};
    for (const button& b : buttons)
        make_detail_button(window, b.text, b.id, b.x, b.y, b.w, b.h);
    HWND combo = make_expand_control(window, WS_EX_CLIENTEDGE, "ComboBox", nullptr,
                                     CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 6, 40, 160, 300,
                                     id_kind_combo);
    for (const char* name : kind_names)
        SendMessage(combo, CB_ADDSTRING, 0, LPARAM(name));
    SendMessage(combo, CB_SETCURSEL, WPARAM(std::clamp(detail_kind, 1, 4) - 1), 0);
    make_expand_control(window, 0, "Static", "Value: ", SS_RIGHT, 200, 44, 60, 20, -1);
    make_expand_control(window, 0, "Static", "Location: ", SS_RIGHT, 380, 44, 80, 20, -1);
    make_expand_control(window, WS_EX_CLIENTEDGE, "Static", "", 0, 270, 44, 90, 18,
                        id_value_field);
    make_expand_control(window, WS_EX_CLIENTEDGE, "Static", "", 0, 470, 44, 90, 18,
                        id_location_field);
    HWND track = make_expand_control(window, WS_EX_CLIENTEDGE, "msctls_trackbar32", nullptr,
                                     TBS_AUTOTICKS | TBS_TOP | TBS_FIXEDLENGTH, 97, 385, 623, 30,
                                     id_trackbar);
    SendMessage(track, TBM_SETRANGE, TRUE, MAKELONG(0, station_count() - 1));
    SendMessage(track, TBM_SETTHUMBLENGTH, 15, 0);
}

void load_expand_diagram(HWND window)
{
    expand_rec* e = expand_record(window);
    if (!e)
        return;
    // Taken before the caption changes: its Window menu rebuild reaches the other windows.
    const int member = detail_member;
    const int kind = std::clamp(detail_kind, 1, 4);
    std::snprintf(e->unit, sizeof e->unit, "%s", kind_unit(kind));
    std::snprintf(e->kind_name, sizeof e->kind_name, "%s", kind_names[kind - 1]);
    char label[label_width + 1];
    member_label_text(member, label, sizeof label);
    char caption[600];
    std::snprintf(caption, sizeof caption, "%s (%s) for Member %s", e->kind_name, e->unit, label);
    SetWindowText(window, caption);
    e->track_pos = 0;
    e->cursor_shown = 0;
    e->member = member;
    e->kind = kind;
    SendDlgItemMessage(window, id_trackbar, TBM_SETPOS, TRUE, 0);
    e->length = 0;
    member_length(e->member, &e->length);
    static double arrays[4][detail_station_slots];
    fetch_member_section_results(e->member, arrays[0], arrays[1], arrays[2], arrays[3]);
    const int points = station_count();
    std::copy(arrays[kind - 1], arrays[kind - 1] + points, e->values);
    const extremes x = find_extremes(e->values, points);
    if (squared(x.min) >= squared(x.max)) {
        e->absmax_index = x.imin;
        e->other_index = x.imax;
    } else {
        e->absmax_index = x.imax;
        e->other_index = x.imin;
    }
    char location[80];
    std::snprintf(location, sizeof location, "0. %s", units_labels[ul_length]);
    SetDlgItemText(window, id_location_field, location);
    set_field(window, id_value_field, format_input_value(e->values[0]), e->unit);
}

void draw_expand_diagram(expand_rec* e, HDC dc, int x0, int y0)
{
    const int points = station_count();
    const double* v = e->values;
    SetBkMode(dc, TRANSPARENT);
    double top = 0, bottom = 0;
    for (int i = 0; i < points; ++i) {
        top = std::max(top, v[i]);
        bottom = std::min(bottom, v[i]);
    }
    const double span = top - bottom;
    double s0 = span / 9 + span / 81;
    if (span == 0 || s0 == 0)
        s0 = 1;
    const int exponent = int(std::trunc(std::log10(s0))) - 2;
    const double f = 1 / std::pow(10.0, exponent);
    double step = std::trunc(s0 * f) / f;
    if (step <= 0)
        step = s0;
    const double quotient = top / step;
    const int n = int(std::trunc(quotient)) + (quotient != std::trunc(quotient) ? 1 : 0);
    const double axis_top = step * n;

    char label[label_width + 1];
    member_label_text(e->member, label, sizeof label);
    char text[400];
    std::snprintf(text, sizeof text, "Member %s", label);
    SIZE title = text_size(dc, font_detail_title, text);
    text_at(dc, font_detail_title, navy, x0 + (grid_w - title.cx) / 2, y0 - 2 * title.cy - 4, text);

    int label_h = 0;
    for (int i = 0; i <= 10; ++i) {
        const double at = i == 0 ? 0 : i == 10 ? e->length : e->length * i / 10;
        const char* t = format_input_value(at);
        label_h = text_size(dc, font_detail_label, t).cy;
        text_centred(dc, font_detail_label, black, x0 + 60 * i, y0 + 214, t);
    }
    int leftmost = x0;
    for (int i = 0; i <= 10; ++i) {
        double value = axis_top - step * i;
        if (squared(value) < 1e-16)
            value = 0;
        char t[40];
        std::snprintf(t, sizeof t, "%s", format_input_value(value));
        const SIZE size = text_size(dc, font_detail_label, t);
        const int x = x0 - size.cx - 14;
        leftmost = std::min(leftmost, x);
        text_at(dc, font_detail_label, black, x, y0 + 20 * i - size.cy / 2, t);
        keep_text(e->value_labels[i], sizeof e->value_labels[i], t);
    }
    std::snprintf(text, sizeof text, "Member Location (%s)", units_labels[ul_length]);
    SIZE size = text_size(dc, font_detail_title, text);
    text_at(dc, font_detail_title, navy, x0 + (grid_w - size.cx) / 2, y0 + label_h + 218, text);
    keep_text(e->location_title, sizeof e->location_title, text);
    std::snprintf(text, sizeof text, "%s (%s)", e->kind_name, e->unit);
    size = text_size(dc, font_detail_vertical, text);
    text_at(dc, font_detail_vertical, navy, leftmost - 3 * size.cy / 2,
            y0 + size.cx + (grid_h - size.cx) / 2, text);
    keep_text(e->value_title, sizeof e->value_title, text);

    const int base_y = y0 + 20 * n;
    POINT pts[detail_station_slots];
    for (int i = 0; i < points; ++i) {
        const double value = squared(v[i]) < 1e-16 ? 0 : v[i];
        pts[i].x = x0 + rounded(double(i) * grid_w / (points - 1));
        pts[i].y = base_y - rounded(value * 20 / step);
    }
    const COLORREF colour = kind_colours[e->kind - 1];
    const bool filled = e->kind != 4;
    HPEN pen = CreatePen(PS_SOLID, filled ? 1 : 2, colour);
    HGDIOBJ old_pen = SelectObject(dc, pen);
    HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    if (filled) {
        HBRUSH brush = CreateSolidBrush(colour);
        SelectObject(dc, brush);
        for (int i = 1; i < points; ++i) {
            const POINT quad[4] = {pts[i - 1], pts[i], {pts[i].x, base_y}, {pts[i - 1].x, base_y}};
            Polygon(dc, quad, 4);
        }
        SelectObject(dc, GetStockObject(NULL_BRUSH));
        DeleteObject(brush);
    } else {
        Polyline(dc, pts, points);
    }
    HPEN grid_pen = CreatePen(PS_SOLID, 1, printing ? black : RGB(192, 192, 192));
    SelectObject(dc, grid_pen);
    for (int i = 0; i <= 10; ++i) {
        line(dc, x0 + 60 * i, y0, x0 + 60 * i, y0 + 210);
        line(dc, x0 - 10, y0 + 20 * i, x0 + grid_w, y0 + 20 * i);
    }
    HPEN zero_pen = CreatePen(PS_SOLID, 2, black);
    SelectObject(dc, zero_pen);
    line(dc, x0, base_y, x0 + grid_w, base_y);
    HPEN outline_pen = CreatePen(PS_SOLID, 1, black);
    SelectObject(dc, outline_pen);
    if (filled) {
        line(dc, x0, base_y, x0, pts[0].y);
        line(dc, x0 + grid_w, base_y, x0 + grid_w, pts[points - 1].y);
        Polyline(dc, pts, points);
    }
    const int marked[2] = {e->absmax_index, e->other_index};
    for (int k = 0; k < 2; ++k) {
        const int i = std::clamp(marked[k], 0, points - 1);
        char t[40];
        std::snprintf(t, sizeof t, "%s", format_input_value(v[i]));
        const SIZE s = text_size(dc, font_detail_title, t);
        const int x = std::clamp(int(pts[i].x) - s.cx / 2, x0, std::max(x0, x0 + grid_w - s.cx));
        const int y = v[i] >= 0 ? pts[i].y - s.cy - 4 : pts[i].y + 4;
        text_at(dc, font_detail_title, black, x, y, t);
        keep_text(e->extreme_labels[k], sizeof e->extreme_labels[k], t);
    }
    if (printing) {
        SelectObject(dc, GetStockObject(BLACK_PEN));
        Rectangle(dc, x0 - 100, y0 - 40, x0 + 640, y0 + 260);
    }
    SelectObject(dc, old_brush);
    SelectObject(dc, old_pen);
    for (HPEN p : {pen, grid_pen, zero_pen, outline_pen})
        DeleteObject(p);
}

expand_rec* expand_record(HWND window)
{
    return record_of_class<expand_rec>(window, "Detail Expand");
}

LRESULT detail_expand_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        create_expand_window(hwnd);
        return DefMDIChildProc(hwnd, message, wParam, lParam);
    }
    expand_rec* e = reinterpret_cast<expand_rec*>(GetWindowLongPtr(hwnd, GWL_USERDATA));
    if (!e)
        return DefMDIChildProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_DESTROY: release_record(hwnd, e); break;
    case WM_SIZE:
        // The surface takes the client width the window has once it is placed; nothing moves
        // on later sizes.
        if (wParam != SIZE_MINIMIZED && !e->surface_placed)
            if (HWND surface = detail_surface(hwnd)) {
                MoveWindow(surface, 6, 80, std::max(0, int(LOWORD(lParam)) - 12), 300, TRUE);
                e->surface_placed = 1;
            }
        break;
    case WM_MDIACTIVATE: detail_window_activation(hwnd, lParam); break;
    case WM_COMMAND: detail_window_command(hwnd, wParam, expand_command); return 0;
    case WM_HSCROLL:
        if (reinterpret_cast<HWND>(lParam) == GetDlgItem(hwnd, id_trackbar))
            trackbar_moved(hwnd, e, wParam);
        return 0;
    case WM_CTLCOLORSTATIC: {
        const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
        if (id == id_value_field || id == id_location_field)
            return answer_ctlcolor(wParam, dark_red, RGB(255, 255, 255), white_brush);
        return answer_ctlcolor(wParam, black, 0xC0C0C0, light_grey_brush);
    }
    case WM_MODEL_CHANGED: reload_expand(hwnd, e, e->member, e->kind, true); return 0;
    case WM_CONTEXTMENU: popup_detail_menu(hwnd, lParam, expand_command); return 0;
    case WM_SETFOCUS:
        // Focus handed back from one of the window's own controls (the chooser's list closing)
        // stays where the control puts it.
        if (!IsChild(hwnd, reinterpret_cast<HWND>(wParam)))
            focus_close_button(hwnd);
        return 0;
    case WM_MOUSEACTIVATE:
        // Only a click that activates the window moves the focus: a click on a control of
        // the active window gives the focus to that control.
        if (active_mdi_child() != hwnd)
            focus_close_button(hwnd);
        break;
    case WM_KEYDOWN:
        if (detail_window_key(hwnd, wParam, expand_help_context))
            return 0;
        break;
    default: break;
    }
    return DefMDIChildProc(hwnd, message, wParam, lParam);
}

LRESULT detail_expand_client_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    expand_rec* e = reinterpret_cast<expand_rec*>(GetWindowLongPtr(GetParent(hwnd), GWL_USERDATA));
    if (!e)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_CREATE:
        if (make_page_bitmap(hwnd, e)) {
            PatBlt(e->mem_dc, 0, 0, e->bmp_w, e->bmp_h, WHITENESS);
            draw_expand_diagram(e, e->mem_dc, 100, 40);
        }
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (e->cursor_shown)
            draw_cursor_line(dc, e->track_pos);
        if (e->mem_dc)
            BitBlt(dc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
                   ps.rcPaint.bottom - ps.rcPaint.top, e->mem_dc, ps.rcPaint.left,
                   ps.rcPaint.top, SRCCOPY);
        if (e->cursor_shown)
            draw_cursor_line(dc, e->track_pos);
        EndPaint(hwnd, &ps);
        return 0;
    }
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}
