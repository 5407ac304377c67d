// The Beam Detail window: the member page on a surface that scrolls, its buttons and keys,
// stepping to the next member, and opening the expanded window of a diagram clicked.

#include "reports/detail_windows.h"

#include "platform/win.h"

#include "model/records.h"
#include "reports/detail_internal.h"
#include "shell/draw_resources.h"
#include "shell/frame.h"
#include "shell/startup.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Help context that page_command and detail_window_key receive for this window.
constexpr int detail_help_context = 104;

// Page width handed to page_command and print_detail_picture; the printed frame that
// draw_beam_detail draws is 570 wide within it.
constexpr int page_print_w = 575;

// Puts the member's label into the caption. snprintf cuts a caption longer than 63 characters, and
// a member outside the table gives an empty label.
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
    // The whole bitmap is whitened first because draw_beam_detail draws text on a transparent
    // background and frames with a hollow brush, so an earlier member's page would otherwise show
    // through.
    PatBlt(d->mem_dc, 0, 0, d->bmp_w, d->bmp_h, WHITENESS);
    int height = 0;
    draw_beam_detail(d, d->mem_dc, &height, 0, 0);
    // content_h only grows, so after stepping to a shorter member the scroll range stays that of
    // the tallest page drawn so far; the bars are not refitted here.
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

// Moves the offset by delta and shifts the pixels already on screen by the same amount, so only
// the uncovered strip is repainted from the bitmap. Positive delta moves the page right or down,
// toward its start. The bar position is the offset negated, so an offset of -120 shows as position
// 120.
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

// Shows the bar only when the page is at least two pixels longer than the window, and
// create_detail_surface starts content one larger than client, so a fresh page has no bars. When
// the window grows past the page's end, gap pulls the page back: content 800, offset -500 and
// client 400 give gap 400 - 300 = 100, and scroll_by(100) leaves offset -400 with the bottom at
// the window edge. Without a bar the page returns to offset 0.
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

// Turns a bar code into a delta that keeps the offset within -room..0: a line is a tenth of the
// room, at least 1, and a page is the window size. With content 800 and client 300, room is 500
// and a line is 50; at offset -480 a line down is cut to 500 - 480 = 20. A thumb at 200 is clamped
// to 0..room and negated, giving offset -200. Unlisted codes do nothing, and so do lines or pages
// when the page fits.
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

// The eight keys that surface_key maps to scrolling; both window procedures test this before
// acting on or passing on a key.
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

} // namespace

detail_rec* detail_record(HWND window)
{
    return record_of_class<detail_rec>(window, "Beam Detail");
}

namespace {

// Prints at page_print_w by the height of the last screen drawing. The callback fetches the record
// again from the window it is given, draws at the printer offsets and ignores the height it
// reports.
void print_detail_page(HWND window)
{
    print_detail_picture(window, page_print_w, detail_record(window)->content_h, "Detail Report",
                         [](HWND w, HDC dc, int x_off, int y_off) {
                             int height = 0;
                             draw_beam_detail(detail_record(w), dc, &height, x_off, y_off);
                         });
}

// page_command gets each id first, along with this window's print routine, help context, bitmap
// and page size. Only ids it declines reach Next and Prev.
void beam_detail_command(HWND window, int id)
{
    detail_rec* d = detail_record(window);
    if (page_command(window, id, {print_detail_page, detail_help_context, d->mem_dc, page_print_w, d->content_h}))
        return;
    if (id == cmd_next || id == cmd_prev)
        step_detail(window, d, id == cmd_next ? 1 : -1);
}

// The member comes from detail_member, which open_beam_detail sets before creating the window. The
// record is attached before the surface exists because the surface's WM_CREATE finds it through
// the parent's user data and otherwise skips making the bitmap. The surface fills the client area
// less a 4-pixel margin and a 36-pixel strip for the row of 20-pixel buttons, the same layout
// WM_SIZE keeps.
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
    // The styles give the surface both bars, which stay hidden until fit_axis finds the page
    // larger than the window.
    if (surface)
        ShowScrollBar(surface, SB_BOTH, FALSE);
    for (const button& b : buttons)
        make_detail_button(window, b.text, b.id, b.x, 6, b.w, 20);
}

// Starts the page one pixel larger than the window on each axis, unscrolled. If no page bitmap can
// be made, drawing is skipped and the page stays blank.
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

// Copies the invalid rectangle from the bitmap shifted by the scroll offsets: with dy at -100,
// client row 0 takes bitmap row 100. Without a bitmap the paint is still validated.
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
    // The bounds are strict, so a pixel on a border matches nothing. After a zero-length member,
    // where draw_beam_detail sets every bound to 0, no point matches at all.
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
    // WHEEL_DELTA is 120, so a delta of 240 gives two lines up, -120 one line down, and anything
    // under a full notch nothing.
    const int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
    for (int n = 0; n < std::abs(notches); ++n)
        scroll_message(surface, axis_of(d, SB_VERT), notches > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
}

// Arrows scroll one line on their own axis. Page Up and Home scroll one page up, Page Down and End
// one page down, so Home and End do not jump to the ends.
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
    // WM_CREATE is handled before the record lookup because the record does not exist until
    // create_beam_detail attaches it.
    if (message == WM_CREATE) {
        create_beam_detail(hwnd);
        return DefMDIChildProc(hwnd, message, wParam, lParam);
    }
    detail_rec* d = reinterpret_cast<detail_rec*>(GetWindowLongPtr(hwnd, GWL_USERDATA));
    if (!d)
        return DefMDIChildProc(hwnd, message, wParam, lParam);
    switch (message) {
    // The record is released, then the message still goes on to DefMDIChildProc.
    case WM_DESTROY: release_record(hwnd, d); break;
    case WM_SIZE:
        // A minimized window reports a zero size, which would shrink the surface to nothing.
        if (wParam != SIZE_MINIMIZED)
            if (HWND surface = detail_surface(hwnd))
                MoveWindow(surface, 4, 36, std::max(0, int(LOWORD(lParam)) - 8),
                           std::max(0, int(HIWORD(lParam)) - 40), TRUE);
        break;
    case WM_MDIACTIVATE:
        detail_window_activation(hwnd, lParam);
        // Only the window being activated, named in lParam, moves the focus to its page.
        if (reinterpret_cast<HWND>(lParam) == hwnd)
            focus_page(hwnd);
        break;
    case WM_COMMAND: detail_window_command(hwnd, wParam, beam_detail_command); return 0;
    case WM_MODEL_CHANGED:
        // A model change can alter labels and results, so the caption and page are rebuilt for the
        // same member and the surface is repainted with its background erased.
        set_detail_caption(hwnd, d->member);
        redraw_detail_page(d);
        if (HWND surface = detail_surface(hwnd))
            InvalidateRect(surface, nullptr, TRUE);
        return 0;
    case WM_CONTEXTMENU: popup_detail_menu(hwnd, lParam, beam_detail_command); return 0;
    case WM_KEYDOWN:
        // detail_window_key takes its keys first; of the rest only scroll keys act, and every key
        // is reported as handled.
        if (detail_window_key(hwnd, wParam, detail_help_context))
            return 0;
        if (is_scroll_key(wParam))
            if (HWND surface = detail_surface(hwnd))
                surface_key(surface, d, wParam);
        return 0;
    case WM_MOUSEWHEEL:
        // The wheel may reach the frame window rather than the page, so both procedures scroll the
        // page.
        if (HWND surface = detail_surface(hwnd))
            surface_wheel(surface, d, wParam);
        return 0;
    default: break;
    }
    return DefMDIChildProc(hwnd, message, wParam, lParam);
}

LRESULT beam_detail_client_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The surface keeps no record of its own and uses its parent's; until that exists, every
    // message goes to DefWindowProc.
    HWND window = GetParent(hwnd);
    detail_rec* d = reinterpret_cast<detail_rec*>(GetWindowLongPtr(window, GWL_USERDATA));
    if (!d)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_CREATE: create_detail_surface(hwnd, d); return 0;
    case WM_SIZE:
        if (wParam == SIZE_MINIMIZED)
            return 0;
        // The new size is stored before refitting because fit_axis reads the client size through
        // the axis pointers.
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
        // Subtracting the negative offsets turns client coordinates into page coordinates: y 50 at
        // scroll_y -200 is page y 250.
        const int row = diagram_row_at(d, GET_X_LPARAM(lParam) - d->scroll_x,
                                       GET_Y_LPARAM(lParam) - d->scroll_y);
        SetCursor(row ? hand_cursor : LoadCursor(nullptr, IDC_ARROW));
        return 0;
    }
    case WM_LBUTTONDOWN: {
        // Clicking takes the focus, so the keys scroll this page afterwards.
        SetFocus(hwnd);
        const int row = diagram_row_at(d, GET_X_LPARAM(lParam) - d->scroll_x,
                                       GET_Y_LPARAM(lParam) - d->scroll_y);
        if (row == 0)
            return 0;
        // The member and the clicked row are left in detail_member and detail_kind before the
        // Detail Expand window is created, as open_beam_detail does for this window.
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

void open_beam_detail(int member)
{
    // detail_member must be set before CreateWindowEx, since create_beam_detail reads it during
    // WM_CREATE.
    detail_member = member;
    CreateWindowEx(WS_EX_MDICHILD, "Beam Detail", nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER,
                   CW_USEDEFAULT, CW_USEDEFAULT, detail_size_cx, detail_size_cy, mdi_client_hwnd,
                   nullptr, app_instance, nullptr);
}
