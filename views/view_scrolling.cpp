// Scrolling the drawing surface: keys, bars and the wheel move the picture, and the bitmap is
// recentred when the window comes too near its edge.

#include "views/view_client.h"
#include "views/view_client_internal.h"

#include "platform/win.h"

#include "shell/draw_resources.h"
#include "views/projection.h"
#include "views/view_windows.h"

#include <algorithm>

namespace {

// Whether a scroll of d pixels along the bar leaves the picture too near an edge of the surface.
bool needs_recentring(HWND surface, int bar)
{
    const plot_params& p = *pGP;
    RECT client{};
    GetClientRect(surface, &client);
    const int offset = bar == SB_HORZ ? p.bitmap_off_x : p.bitmap_off_y;
    const int extent = bar == SB_HORZ ? client.right : client.bottom;
    return offset < 50 || offset + extent > bitmap_side - 50;
}

void recentre(HWND surface)
{
    plot_params& p = *pGP;
    RECT client{};
    GetClientRect(surface, &client);
    p.bitmap_off_x = (bitmap_side - client.right) / 2;
    p.bitmap_off_y = (bitmap_side - client.bottom) / 2;
    fit_view_extents(0, 1.0);
    full_redraw(surface);
}

void hide_overlays(HWND surface)
{
    for (int id : {view_axes_id, view_member_legend_id, view_plot_info_id})
        if (HWND overlay = GetDlgItem(surface, id))
            ShowWindow(overlay, SW_HIDE);
}

} // namespace

void scroll_key(HWND surface, WPARAM key)
{
    switch (key) {
    case VK_LEFT: scroll_view(surface, SB_HORZ, SB_LINELEFT, 0); break;
    case VK_RIGHT:
    case VK_TAB: scroll_view(surface, SB_HORZ, SB_LINERIGHT, 0); break;
    case VK_UP: scroll_view(surface, SB_VERT, SB_LINEUP, 0); break;
    case VK_DOWN: scroll_view(surface, SB_VERT, SB_LINEDOWN, 0); break;
    case VK_PRIOR: scroll_view(surface, SB_VERT, SB_PAGEUP, 0); break;
    case VK_NEXT: scroll_view(surface, SB_VERT, SB_PAGEDOWN, 0); break;
    case VK_ESCAPE: cancel_view_modes(surface); break;
    default: break;
    }
}

// The dragged thumb's place is read from the bar: the message's 16 bits cannot hold the
// positions of a zoomed picture, whose range grows with the scale.
void scroll_bar_moved(HWND surface, int bar, int request)
{
    SCROLLINFO si{sizeof si, SIF_TRACKPOS, 0, 0, 0, 0, 0};
    if (request == SB_THUMBTRACK)
        GetScrollInfo(surface, bar, &si);
    scroll_view(surface, bar, request, si.nTrackPos);
}

void scroll_view(HWND surface, int bar, int request, int track)
{
    plot_params& p = *pGP;
    const bool horizontal = bar == SB_HORZ;
    double& pan = horizontal ? p.pan_x : p.pan_y;
    const double extent = horizontal ? p.ext_xmax - p.ext_xmin : p.ext_ymax - p.ext_ymin;
    const int page = horizontal ? p.plot_right - p.plot_left : p.plot_bottom - p.plot_top;
    if (p.scale == 0)
        return;
    const int r = round_px(extent * p.scale);
    const double pw = page / p.scale, rw = r / p.scale;
    const double old = pan * p.scale;
    switch (request) {
    case SB_LINEUP: pan = std::min(pan + pw / 10, rw / 2); break;
    case SB_LINEDOWN: pan = std::max(pan - pw / 10, -rw / 2); break;
    case SB_PAGEUP: pan = std::min(pan + pw, rw / 2); break;
    case SB_PAGEDOWN: pan = std::max(pan - pw, -rw / 2); break;
    case SB_THUMBTRACK: pan = r != 0 ? rw / 2 - rw * track / r : 0; break;
    case SB_THUMBPOSITION: place_view_overlays(surface); return;
    default: return;
    }
    SetScrollPos(surface, bar, trunc_px(r / 2 - pan * p.scale), TRUE);
    const int d = round_px(pan * p.scale - old);
    if (d == 0)
        return;
    int& offset = horizontal ? p.bitmap_off_x : p.bitmap_off_y;
    offset -= d;
    if (needs_recentring(surface, bar)) {
        recentre(surface);
        return;
    }
    if (double(d) * d < double(page) * page) {
        hide_overlays(surface);
        ScrollWindow(surface, horizontal ? d : 0, horizontal ? 0 : d, nullptr, nullptr);
        place_view_overlays(surface);
    } else {
        InvalidateRect(surface, nullptr, FALSE);
    }
}
