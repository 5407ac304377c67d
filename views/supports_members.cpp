#include "views/supports_members.h"

#include "platform/win.h"

#include "model/codes.h"
#include "model/records.h"
#include "model/results.h"
#include "views/projection.h"
#include "views/view_colours.h"
#include "views/view_paint.h"

#include <cmath>

namespace {

// Release bits of the I end's Y and Z moments, and of the J end's.
constexpr int i_moment_release = (1 << 4) | (1 << 5);
constexpr int j_moment_release = (1 << 10) | (1 << 11);

bool strictly_inside(int x, int y)
{
    if (printing)
        return x > pGP->plot_left && x < pGP->plot_right && y > pGP->plot_top &&
               y < pGP->plot_bottom;
    return x > 0 && x < bitmap_side - 1 && y > 0 && y < bitmap_side - 1;
}

// The quarter-length end mark from one end along the member's local x axis (sign -1 from J).
void end_mark(HDC dc, int end_x, int end_y, const joint_rec& from, const double axis[3],
              double length, COLORREF colour)
{
    const screen_point q =
        point_to_screen(from.x + 0.25 * length * axis[0], from.y + 0.25 * length * axis[1], 0);
    const int x = round_px(q.sx), y = round_px(q.sy);
    if (strictly_inside(x, y) && strictly_inside(end_x, end_y))
        draw_thick_line(dc, end_x, end_y, x, y, colour);
}

void release_circle(HDC dc, double ex, double ey, double ux, double uy, int r)
{
    const int cx = round_px(ex + 2 * r * ux);
    const int cy = round_px(ey + 2 * r * uy);
    if (!strictly_inside(cx, cy))
        return;
    const bool black = opt(black_background) && !printing;
    HGDIOBJ old_pen = SelectObject(dc, GetStockObject(black ? WHITE_PEN : BLACK_PEN));
    HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Ellipse(dc, cx - r, cy - r, cx + r + 1, cy + r + 1);
    SelectObject(dc, old_brush);
    SelectObject(dc, old_pen);
}

void draw_one_member(HDC dc, int m, bool ghost, int r)
{
    const bm_rec& b = bm_data[m];
    if (!(pGP->member_sel[m] & 0x01) || !(b.flags & bmf_active))
        return;
    if (b.i_joint < 1 || b.i_joint > joint_count || b.j_joint < 1 || b.j_joint > joint_count)
        return;
    double length = 0;
    member_length(m, &length);
    double x[3], y[3], z[3];
    member_local_axes(m, x, y, z);
    const screen_point pi = joint_to_screen(b.i_joint);
    const screen_point pj = joint_to_screen(b.j_joint);
    const clipped_segment s = clip_segment(pi.sx, pi.sy, pj.sx, pj.sy);
    if (s.off)
        return;
    draw_line(dc, s.x1, s.y1, s.x2, s.y2, ghost ? col_ghost_undeflected : col_member, 2);
    const double dx = pj.sx - pi.sx, dy = pj.sy - pi.sy;
    const double screen_length = std::sqrt(dx * dx + dy * dy);
    if (ghost || !(opt(show_release_marks) || opt(end_marks)) || screen_length <= 0.0001)
        return;
    const double ux = dx / screen_length, uy = dy / screen_length;
    if (opt(end_marks) == 2) {
        const double back[3] = {-x[0], -x[1], -x[2]};
        end_mark(dc, s.x1, s.y1, joint_data[b.i_joint - 1], x, length, RGB(255, 0, 0));
        end_mark(dc, s.x2, s.y2, joint_data[b.j_joint - 1], back, length, RGB(0, 0, 255));
    }
    if (opt(show_release_marks)) {
        if (b.releases & i_moment_release)
            release_circle(dc, pi.sx, pi.sy, ux, uy, r);
        if (b.releases & j_moment_release)
            release_circle(dc, pj.sx, pj.sy, -ux, -uy, r);
    }
}

} // namespace

// Support symbols are drawn by the supports drawing, which this program does not have yet.
void draw_boundary_symbol(HDC, int, int, int, double, double, double)
{
}

void draw_thick_line(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour)
{
    if (beyond_one_edge(x1, y1, x2, y2))
        return;
    HPEN pen = CreatePen(PS_SOLID, trunc_px(3 * size_factor), colour);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
    SelectObject(dc, old);
    DeleteObject(pen);
}

void draw_members(HDC dc, int which)
{
    const bool deflected = results_present && opt(show_deflected) == 1;
    if (opt(member_mode) == 0 || (deflected && opt(ghost_undeflected) == 0))
        return;
    const bool ghost = deflected && opt(ghost_undeflected) != 0;
    const int r = printing ? trunc_px(3 * size_factor) : 3;
    if (which >= 0) {
        if (which < member_count)
            draw_one_member(dc, which, ghost, r);
        return;
    }
    for (int m = 0; m < member_count; ++m)
        draw_one_member(dc, m, ghost, r);
}
