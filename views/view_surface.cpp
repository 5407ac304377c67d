// The drawing surface of a model view: its creation, size, painting from the off-screen picture,
// the picture itself, the scroll bars, the overlays and the axes overlay.
#include "views/view_windows.h"

#include "platform/win.h"

#include "shell/frame.h"
#include "shell/startup.h"
#include "views/legends.h"
#include "views/projection.h"
#include "views/view_client.h"
#include "views/view_paint.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// The fixed palette of every view picture.
void fill_view_palette(RGBQUAD* colours)
{
    // The first 16 entries are fixed colours. Entries 16 to 231 form a 6x6x6 cube in steps of 51,
    // and the last 24 are white. RGBQUAD stores blue first, so the triples are swapped. Example:
    // r=1, g=2, b=3 is index 67, which is red 51, green 102, blue 153.
    const BYTE base[16][3] = {{0, 0, 0},       {0, 0, 128},     {0, 128, 0},     {0, 128, 128},
                              {128, 0, 128},   {128, 128, 128}, {230, 0, 0},     {204, 102, 0},
                              {192, 192, 192}, {255, 255, 0},   {0, 0, 255},     {0, 255, 0},
                              {255, 0, 0},     {0, 255, 255},   {255, 0, 255},   {255, 255, 255}};
    for (int i = 0; i < 16; ++i)
        colours[i] = RGBQUAD{base[i][2], base[i][1], base[i][0], 0};
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                colours[16 + 36 * r + 6 * g + b] =
                    RGBQUAD{BYTE(51 * b), BYTE(51 * g), BYTE(51 * r), 0};
    for (int i = 232; i < 256; ++i)
        colours[i] = RGBQUAD{255, 255, 255, 0};
}

plot_params* record_of_surface(HWND surface)
{
    return view_record(GetParent(surface));
}

// The control id is what lets GetDlgItem find each overlay later.
HWND make_overlay(HWND surface, const char* window_class, int id, int x, int y, int width,
                  int height)
{
    return CreateWindowEx(0, window_class, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, x, y, width,
                          height, surface, reinterpret_cast<HMENU>(id), app_instance, nullptr);
}

int measured_plot_info(HWND surface)
{
    HDC dc = GetDC(surface);
    int height = 0;
    plot_info_height(dc, &height);
    ReleaseDC(surface, dc);
    return height;
}

int measured_member_legend(HWND surface)
{
    HDC dc = GetDC(surface);
    int height = 0;
    member_legend_height(dc, surface, &height);
    ReleaseDC(surface, dc);
    return height;
}

// Sits at the bottom left, 2 pixels up. A height of zero or less hides it.
void place_plot_info(HWND surface, int height)
{
    HWND info = GetDlgItem(surface, view_plot_info_id);
    if (!info)
        return;
    if (height <= 0) {
        ShowWindow(info, SW_HIDE);
        return;
    }
    RECT client{};
    GetClientRect(surface, &client);
    MoveWindow(info, 1, client.bottom - height - 2, plot_info_width, height, TRUE);
    ShowWindow(info, SW_SHOW);
}

void place_member_legend(HWND surface, int height)
{
    HWND legend = GetDlgItem(surface, view_member_legend_id);
    if (!legend)
        return;
    RECT client{};
    GetClientRect(surface, &client);
    MoveWindow(legend, client.right - member_legend_width - 2, 1, member_legend_width, height,
               TRUE);
    ShowWindow(legend, SW_SHOW);
}

// Destroys the whole MDI view, not just the surface.
void surface_fails(HWND surface, const char* text, const char* caption)
{
    MessageBox(surface, text, caption, MB_ICONERROR);
    SendMessage(mdi_client_hwnd, WM_MDIDESTROY, WPARAM(GetParent(surface)), 0);
}

// Sets up the record from the client rectangle, or takes a pending clone. It then makes the memory
// DC and a bitmap_side square bitmap selected into it, which paint and full_redraw draw from. Last
// come the three overlays.
LRESULT surface_create(HWND surface)
{
    plot_params* record = record_of_surface(surface);
    if (!record) {
        surface_fails(surface, " Couldn't get pGP!", "Error");
        return 0;
    }
    pGP = record;
    RECT client{};
    GetClientRect(surface, &client);
    init_pGP(0, 0, client.right - 1, client.bottom - 1);
    // The copy overwrites all that init_pGP set. The toolbar and unselect lists are cleared so the
    // clone shares no pointers with its source. The memory DC and bitmap are made after the copy,
    // so the clone gets its own.
    if (clone_request && clone_source) {
        *record = *clone_source;
        record->edit_toolbar_on = 0;
        record->edit_toolbar_hwnd = nullptr;
        record->joint_unsel_count = record->member_unsel_count = 0;
        record->joint_unselect_list = record->member_unselect_list = nullptr;
        clone_request = 0;
    }
    HDC dc = GetDC(surface);
    record->mem_dc = CreateCompatibleDC(dc);
    record->bitmap = create_view_bitmap(dc, bitmap_side, bitmap_side);
    ReleaseDC(surface, dc);
    if (!record->bitmap) {
        char text[200];
        std::snprintf(text, sizeof text,
                      " Unable to open a new view (%d)!\nTry closing other windows and/or "
                      "applications and, then try again.",
                      int(GetLastError()));
        surface_fails(surface, text, "");
        return 0;
    }
    SelectObject(record->mem_dc, record->bitmap);
    HWND axes = make_overlay(surface, "View Axes", view_axes_id, 1, 1, axes_icon_size,
                             axes_icon_size);
    RECT r{};
    GetClientRect(surface, &r);
    const int legend_height = measured_member_legend(surface);
    HWND legend = make_overlay(surface, "Member Legend", view_member_legend_id,
                               r.right - member_legend_width - 2, 1, member_legend_width,
                               legend_height);
    const int info_height = measured_plot_info(surface);
    HWND info = make_overlay(surface, "Plot Info Legend", view_plot_info_id, 1,
                             r.bottom - info_height - 2, plot_info_width, info_height);
    if (opt(show_axes_icon) == 0)
        ShowWindow(axes, SW_HIDE);
    if (!member_legend_wanted(view_member_legend_id))
        ShowWindow(legend, SW_HIDE);
    // The plot information is also hidden when it has nothing to show.
    if (opt(show_plot_info) == 0 || info_height == 0)
        ShowWindow(info, SW_HIDE);
    return 0;
}

// Half of a change of size moves the offset; the half pixels left over add up.
void recentre_axis(int change, int& offset, double& remainder)
{
    // Integer division truncates toward zero. Example: a change of 5 moves the offset by 2 and
    // keeps 0.5. A second change of 5 reaches 1.0 and moves one pixel more. A change of -3 moves
    // by -1 and keeps -0.5.
    const int whole = change / 2;
    offset -= whole;
    remainder += change / 2.0 - whole;
    if (remainder >= 1 || remainder <= -1) {
        offset -= int(remainder);
        remainder = 0;
    }
}

// The change is the new width minus the old plot width, so the picture stays centred as the window
// grows or shrinks. The plot rectangle then becomes the inclusive client rectangle before the
// refit.
void surface_size(HWND surface)
{
    plot_params& p = *pGP;
    RECT client{};
    GetClientRect(surface, &client);
    recentre_axis(client.right - 1 - (p.plot_right - p.plot_left), p.bitmap_off_x,
                  p.scroll_frac_x);
    recentre_axis(client.bottom - 1 - (p.plot_bottom - p.plot_top), p.bitmap_off_y,
                  p.scroll_frac_y);
    p.plot_left = 0;
    p.plot_top = 0;
    p.plot_right = client.right - 1;
    p.plot_bottom = client.bottom - 1;
    fit_view_extents(0, 1.0);
    set_view_scrollbars(surface);
    if (member_legend_wanted(view_member_legend_id))
        place_member_legend(surface, measured_member_legend(surface));
    const int info_height = measured_plot_info(surface);
    // The plot information is moved only when it has a height; it is not hidden here.
    if (info_height > 0)
        place_plot_info(surface, info_height);
    InvalidateRect(surface, nullptr, TRUE);
}

void surface_paint(HWND surface)
{
    if (opt(show_plot_info) == 1)
        place_plot_info(surface, measured_plot_info(surface));
    else if (HWND info = GetDlgItem(surface, view_plot_info_id))
        ShowWindow(info, SW_HIDE);
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(surface, &ps);
    const plot_params& p = *pGP;
    const RECT& u = ps.rcPaint;
    // Only the surface is copied; what a window larger than the surface shows beyond it, or an
    // offset taken from a saved view, is painted in the background colour.
    HBRUSH background = HBRUSH(GetStockObject(opt(black_background) == 1 ? BLACK_BRUSH
                                                                          : WHITE_BRUSH));
    FillRect(dc, &u, background);
    // The source is clamped to the bitmap. Example: an offset of -20 with u.left 0 copies from
    // column 0 to x 20, and the 20 pixels to its left keep the background.
    const int sx0 = std::max(0, p.bitmap_off_x + int(u.left));
    const int sy0 = std::max(0, p.bitmap_off_y + int(u.top));
    const int sx1 = std::min(bitmap_side, p.bitmap_off_x + int(u.right));
    const int sy1 = std::min(bitmap_side, p.bitmap_off_y + int(u.bottom));
    if (sx1 > sx0 && sy1 > sy0)
        BitBlt(dc, sx0 - p.bitmap_off_x, sy0 - p.bitmap_off_y, sx1 - sx0, sy1 - sy0, p.mem_dc, sx0,
               sy0, SRCCOPY);
    EndPaint(surface, &ps);
}

} // namespace

// The positive biHeight makes the bitmap bottom-up. On an allocation failure the last error is
// set, so the message in surface_create reports it.
HBITMAP create_view_bitmap(HDC reference, int width, int height)
{
    HDC temporary = CreateCompatibleDC(reference);
    // A header followed by 256 palette entries.
    const std::size_t size = sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD);
    std::unique_ptr<unsigned char[]> memory(new (std::nothrow) unsigned char[size]());
    if (!memory) {
        DeleteDC(temporary);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto* info = reinterpret_cast<BITMAPINFO*>(memory.get());
    BITMAPINFOHEADER& h = info->bmiHeader;
    h.biSize = 40;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = 8;
    h.biCompression = BI_RGB;
    h.biSizeImage = 0;
    h.biClrUsed = 256;
    h.biClrImportant = 0;
    fill_view_palette(info->bmiColors);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(temporary, info, DIB_RGB_COLORS, &bits, nullptr, 0);
    DeleteDC(temporary);
    return bitmap;
}

// Draws the whole bitmap through the memory DC, then invalidates without erasing. It does nothing
// without a record or memory DC.
void full_redraw(HWND view_client)
{
    if (!pGP || !pGP->mem_dc)
        return;
    draw_view(pGP->mem_dc, 0, 0, bitmap_side - 1, bitmap_side - 1);
    InvalidateRect(view_client, nullptr, FALSE);
    repaint_view_overlays(view_client);
}

void repaint_view_overlays(HWND view_client)
{
    // A window moved to where it already is keeps its old pixels: the plot information is
    // placed for its present text, and each overlay is painted again, since what it shows (the
    // text, the background, the orientation) may have changed with the picture.
    if (opt(show_plot_info) == 1)
        place_plot_info(view_client, measured_plot_info(view_client));
    for (int id : {view_axes_id, view_member_legend_id, view_plot_info_id})
        if (HWND overlay = GetDlgItem(view_client, id))
            InvalidateRect(overlay, nullptr, TRUE);
}

// nMax is page+range and nPage is page, so the position runs from 0 to range. A pan of zero is
// centred. Example: a range of 1000 with pan*scale of 100 gives position 400, the same formula
// scroll_view uses.
void set_view_scrollbars(HWND view_client)
{
    const plot_params& p = *pGP;
    const struct {
        int bar;
        double extent, pan;
        int page;
    } axes[] = {{SB_HORZ, p.ext_xmax - p.ext_xmin, p.pan_x, p.plot_right - p.plot_left},
                {SB_VERT, p.ext_ymax - p.ext_ymin, p.pan_y, p.plot_bottom - p.plot_top}};
    for (const auto& a : axes) {
        const int range = round_px(a.extent * p.scale);
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_POS | SIF_PAGE | SIF_RANGE;
        si.nMin = 0;
        si.nMax = a.page + range;
        si.nPage = UINT(std::max(0, a.page));
        si.nPos = trunc_px(range / 2 - a.pan * p.scale);
        SetScrollInfo(view_client, a.bar, &si, TRUE);
        ShowScrollBar(view_client, a.bar, TRUE);
    }
}

void place_view_overlays(HWND view_client)
{
    if (opt(show_axes_icon) == 1) {
        if (HWND axes = GetDlgItem(view_client, view_axes_id)) {
            MoveWindow(axes, 1, 1, axes_icon_size, axes_icon_size, TRUE);
            ShowWindow(axes, SW_SHOW);
        }
    }
    if (member_legend_wanted(view_member_legend_id))
        if (HWND legend = GetDlgItem(view_client, view_member_legend_id)) {
            RECT r{};
            GetWindowRect(legend, &r);
            // The legend keeps its present height and is only moved.
            place_member_legend(view_client, r.bottom - r.top);
        }
    if (opt(show_plot_info) == 1)
        place_plot_info(view_client, measured_plot_info(view_client));
}

// pGP is pointed at this surface's record while a message is handled. Afterwards it is put back
// unless this view is the active MDI child, in which case it stays with the active view.
LRESULT view_client_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    plot_params* kept = pGP;
    HWND view = GetParent(hwnd);
    plot_params* record = record_of_surface(hwnd);
    if (message == WM_CREATE) {
        surface_create(hwnd);
        if (view != active_mdi_child())
            pGP = kept;
        return 0;
    }
    if (!record)
        return DefWindowProc(hwnd, message, wParam, lParam);
    pGP = record;
    LRESULT result = 0;
    bool handled = true;
    switch (message) {
    case WM_SIZE: surface_size(hwnd); break;
    case WM_PAINT: surface_paint(hwnd); break;
    // Returning 1 skips the erase, since surface_paint fills the background itself.
    case WM_ERASEBKGND: result = 1; break;
    default: result = view_client_input(hwnd, message, wParam, lParam, &handled); break;
    }
    if (view != active_mdi_child())
        pGP = kept;
    if (handled)
        return result;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT view_axes_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    plot_params* kept = pGP;
    // The grandparent is the view: overlay, then surface, then view. pGP is put back after every
    // message.
    plot_params* record = view_record(GetParent(GetParent(hwnd)));
    LRESULT result = 0;
    switch (message) {
    case WM_CREATE: InvalidateRect(hwnd, nullptr, TRUE); break;
    case WM_PAINT: {
        if (!record)
            return DefWindowProc(hwnd, message, wParam, lParam);
        pGP = record;
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(hwnd, &ps);
        draw_axes_icon(dc, axes_icon_size / 2, axes_icon_size / 2, axes_icon_size);
        EndPaint(hwnd, &ps);
        break;
    }
    case WM_COMMAND: result = SendMessage(GetParent(hwnd), message, wParam, lParam); break;
    default: result = DefWindowProc(hwnd, message, wParam, lParam); break;
    }
    pGP = kept;
    return result;
}
