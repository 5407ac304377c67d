/*
 * Paints a model view with GDI. draw_view swaps pGP's plot rectangle for the area being drawn,
 * clips to it, picks the colour set and clears the area on screen. It then draws back to front:
 * ghost members, grid and joints, members, then the deflected shape, reactions, loads and force
 * diagrams as options and results allow, before restoring the rectangle and adding the printed
 * overlays. Every helper reads pGP and the opt settings, and each GDI object it makes is selected,
 * used, deselected and then deleted.
 */
#include "views/view_paint.h"

#include "platform/win.h"

#include "model/records.h"
#include "model/results.h"
#include "shell/draw_resources.h"
#include "views/drawing_grid.h"
#include "views/legends.h"
#include "views/loads.h"
#include "views/projection.h"
#include "views/results_drawing.h"
#include "views/supports_members.h"
#include "views/view_colours.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

struct bounds {
    int left, top, right, bottom;
};

// While printing, the edges are the plot rectangle, which draw_view has set to the page area; on
// screen they are the whole bitmap, 0 to bitmap_side - 1 on both axes, whatever the plot rectangle
// holds.
bounds drawing_bounds()
{
    if (printing)
        return {pGP->plot_left, pGP->plot_top, pGP->plot_right, pGP->plot_bottom};
    return {0, 0, bitmap_side - 1, bitmap_side - 1};
}

bool selected(uint8_t sel)
{
    return sel & 0x01;
}

bool locked(uint8_t sel)
{
    return sel & 0x02;
}

// The surface position of a grid point, rounded.
POINT grid_pixel(double x, double y)
{
    const screen_point s = point_to_screen(x, y, 0);
    return POINT{round_px(s.sx), round_px(s.sy)};
}

bool inside_drawing_rect(POINT q)
{
    const plot_params& p = *pGP;
    return q.x >= p.plot_left && q.x <= p.plot_right && q.y >= p.plot_top && q.y <= p.plot_bottom;
}

// A dot five pixels across on the screen (the box of a grid point or a joint).
void dot_box(HDC dc, int x, int y)
{
    // At size_factor 1 the box runs from x - 2 to x + 3; at 2 it runs from x - 4 to x + 6, so the
    // dot grows with the print scale.
    Ellipse(dc, trunc_px(x - 2 * size_factor), trunc_px(y - 2 * size_factor),
            trunc_px(x + 3 * size_factor), trunc_px(y + 3 * size_factor));
}

// Grid points outside the plot rectangle are skipped, and the old pen and brush go back before the
// pen is deleted, as GDI requires for a selected object.
void grid_points(HDC dc)
{
    HPEN pen = CreatePen(PS_SOLID, trunc_px(size_factor), col_ghost_member);
    HGDIOBJ old_pen = SelectObject(dc, pen);
    HGDIOBJ old_brush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    for_each_grid_point(*pGP, [&](double x, double y) {
        const POINT q = grid_pixel(x, y);
        if (inside_drawing_rect(q))
            dot_box(dc, q.x, q.y);
    });
    SelectObject(dc, old_brush);
    SelectObject(dc, old_pen);
    DeleteObject(pen);
}

void grid_segment(HDC dc, double x1, double y1, double x2, double y2)
{
    const POINT a = grid_pixel(x1, y1);
    const POINT b = grid_pixel(x2, y2);
    draw_line(dc, a.x, a.y, b.x, b.y, col_ghost_member, 1);
}

void grid_lines(HDC dc)
{
    const plot_params& p = *pGP;
    const double ox = p.grid_origin_x, oy = p.grid_origin_y;
    // In radial mode angle i is grid_total of the angle spacings converted by degrees_per_radian.
    // nang + 1 spokes run out to the outer radius, and each ring is drawn as straight chords
    // between neighbouring spokes, so it is a polygon, not an arc.
    if (p.grid_radial) {
        const double big_r = grid_total(p.grid_drad, p.grid_nrad);
        auto angle = [&](int i) { return grid_total(p.grid_dang, i) / degrees_per_radian; };
        for (int i = 0; i <= p.grid_nang; ++i)
            grid_segment(dc, ox, oy, ox + big_r * std::cos(angle(i)),
                         oy + big_r * std::sin(angle(i)));
        for (int i = 0; i < p.grid_nang; ++i) {
            const double a0 = angle(i), a1 = angle(i + 1);
            for (int j = 1; j <= p.grid_nrad; ++j) {
                const double r = grid_total(p.grid_drad, j);
                grid_segment(dc, ox + r * std::cos(a0), oy + r * std::sin(a0),
                             ox + r * std::cos(a1), oy + r * std::sin(a1));
            }
        }
        return;
    }
    const double far_x = ox + grid_total(p.grid_dx, p.grid_nx);
    const double far_y = oy + grid_total(p.grid_dy, p.grid_ny);
    // Line i sits at the origin plus the first i spacings: with dx = {3, 4} the vertical lines
    // stand at ox, ox + 3 and ox + 7, each running from oy to far_y.
    double x = ox;
    for (int i = 0; i <= p.grid_nx; ++i) {
        if (i > 0)
            x += p.grid_dx[i - 1];
        grid_segment(dc, x, oy, x, far_y);
    }
    double y = oy;
    for (int j = 0; j <= p.grid_ny; ++j) {
        if (j > 0)
            y += p.grid_dy[j - 1];
        grid_segment(dc, ox, y, far_x, y);
    }
}

void draw_drawing_grid(HDC dc)
{
    if (!pGP->grid_on || !grid_has_points(*pGP))
        return;
    if (pGP->grid_style == 1)
        grid_points(dc);
    else if (pGP->grid_style == 2)
        grid_lines(dc);
}

// The joint circle and label by its selection byte; trim drops the label's trailing blanks.
void joint_symbol(HDC dc, int joint, int x, int y, bool trim)
{
    const uint8_t sel = pGP->joint_sel[joint];
    // A selected joint gets a black-edged dot filled with col_joint and a label chosen by
    // joint_labels: 1 gives its 1-based number padded to five columns, 2 gives its node_label
    // text, and any other value gives none.
    if (selected(sel)) {
        HBRUSH brush = CreateSolidBrush(col_joint);
        HGDIOBJ old_pen = SelectObject(dc, GetStockObject(BLACK_PEN));
        HGDIOBJ old_brush = SelectObject(dc, brush);
        dot_box(dc, x, y);
        SelectObject(dc, old_brush);
        SelectObject(dc, old_pen);
        DeleteObject(brush);
        char label[32] = "";
        if (opt(joint_labels) == 1)
            std::snprintf(label, sizeof label, "%-5d", joint + 1);
        else if (opt(joint_labels) == 2)
            std::snprintf(label, sizeof label, "%s", node_label[joint].text);
        std::size_t n = std::strlen(label);
        while (trim && n > 0 && label[n - 1] == ' ')
            label[--n] = '\0';
        if (n > 0) {
            HGDIOBJ old_font = SelectObject(dc, font_view_label);
            SetTextColor(dc, col_joint_label);
            TextOut(dc, x + 4, y - 4, label, int(n));
            SelectObject(dc, old_font);
        }
        return;
    }
    // A locked joint that is not selected draws nothing; other unselected joints get a hollow dot
    // in the ghost colour.
    if (locked(sel))
        return;
    HPEN pen = CreatePen(PS_SOLID, trunc_px(size_factor), col_ghost_joint);
    HGDIOBJ old_pen = SelectObject(dc, pen);
    HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    dot_box(dc, x, y);
    SelectObject(dc, old_brush);
    SelectObject(dc, old_pen);
    DeleteObject(pen);
}

void draw_one_joint(HDC dc, int i)
{
    const screen_point s = joint_to_screen(i + 1);
    const int x = round_px(s.sx), y = round_px(s.sy);
    if (opt(show_boundaries) && selected(pGP->joint_sel[i])) {
        const joint_rec& j = joint_data[i];
        draw_boundary_symbol(dc, i, x, y, j.x, j.y, 0);
    }
    if (opt(show_joints))
        joint_symbol(dc, i, x, y, false);
}

// Where the axis letter goes from its tip, by the tip's side of the origin point.
POINT letter_corner(POINT tip, POINT origin)
{
    // Screen y grows downward, so below means a larger y; at size_factor 1 a tip left of and above
    // the origin puts its letter at (-10, -10) from the tip.
    const double s = size_factor;
    const bool left = tip.x < origin.x;
    const bool below = tip.y > origin.y;
    const int dx = trunc_px(left ? -10 * s : 4 * s);
    const int dy = trunc_px(below ? 2 * s : -10 * s);
    return POINT{tip.x + dx, tip.y + dy};
}

void axis_with_letter(HDC dc, POINT origin, POINT tip, int d, const char* letter, bool black)
{
    MoveToEx(dc, origin.x, origin.y, nullptr);
    LineTo(dc, tip.x, tip.y);
    const COLORREF green = black ? RGB(0, 255, 0) : RGB(0, 128, 0);
    draw_circle(dc, tip.x, tip.y, d, green, 1);
    HGDIOBJ old_font = SelectObject(dc, font_axes);
    SetTextColor(dc, black ? RGB(0, 255, 0) : RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    const POINT at = letter_corner(tip, origin);
    TextOut(dc, at.x, at.y, letter, 1);
    SelectObject(dc, old_font);
}

void printed_overlays(HDC dc, int left, int top, int right, int bottom)
{
    // Runs after draw_view has restored the plot rectangle, so the page area comes in as
    // arguments: the axes icon is boxed at top left, the member legend at top right and the plot
    // info at bottom left, each box sized by first asking the item's height.
    HGDIOBJ old_brush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    HGDIOBJ old_pen = SelectObject(dc, GetStockObject(BLACK_PEN));
    const int side = trunc_px(80 * size_factor);
    if (opt(show_axes_icon) == 1) {
        Rectangle(dc, left, top, left + side, top + side);
        draw_axes_icon(dc, left + side / 2, top + side / 2, 80);
    }
    if (member_legend_wanted(361)) {
        int height = 0;
        member_legend_height(dc, nullptr, &height);
        Rectangle(dc, right - side, top, right, top + height);
        draw_member_legend(dc, &height, right - side, top);
    }
    if (opt(show_plot_info) == 1) {
        int height = 0;
        plot_info_height(dc, &height);
        if (height > 0) {
            Rectangle(dc, left, bottom - height, left + trunc_px(240 * size_factor), bottom);
            draw_plot_info(dc, &height, left, bottom - height);
        }
    }
    SelectObject(dc, old_pen);
    SelectObject(dc, old_brush);
}

} // namespace

bool beyond_one_edge(int x1, int y1, int x2, int y2)
{
    // Only a segment with both ends past the same edge is skipped: with bounds 0 to 999, (-5,
    // 10)-(-1, 500) is skipped, while (-5, 10)-(1200, 10) is drawn and left to the clip region.
    const bounds b = drawing_bounds();
    return (x1 < b.left && x2 < b.left) || (x1 > b.right && x2 > b.right) ||
           (y1 < b.top && y2 < b.top) || (y1 > b.bottom && y2 > b.bottom);
}

void draw_view(HDC dc, int left, int top, int right, int bottom)
{
    plot_params& p = *pGP;
    SetCursor(LoadCursor(nullptr, IDC_WAIT));
    // Helpers that test the plot rectangle, such as inside_drawing_rect and drawing_bounds while
    // printing, see the area being painted until the old values are put back below.
    const bounds kept{p.plot_left, p.plot_top, p.plot_right, p.plot_bottom};
    p.plot_left = left;
    p.plot_top = top;
    p.plot_right = right;
    p.plot_bottom = bottom;
    set_clip_rect(dc, left, top, right, bottom);
    SetBkMode(dc, TRANSPARENT);
    const bool black = opt(black_background) == 1 && !printing;
    SelectObject(dc, GetStockObject(black ? BLACK_BRUSH : WHITE_BRUSH));
    SelectObject(dc, GetStockObject(black ? BLACK_PEN : WHITE_PEN));
    set_plot_colors(black ? 1 : 0);
    SetBkColor(dc, black ? RGB(0, 0, 0) : RGB(255, 255, 255));
    if (!printing)
        PatBlt(dc, left, top, right, bottom, PATCOPY);
    // The mark lists are emptied first so that, after this call, they hold only this redraw's
    // texts and arrows.
    forget_drawn_marks();
    draw_ghost_members(dc);
    draw_grid_and_joints(dc, -1);
    draw_members(dc, -1);
    // The deflected shape needs results and at least one member; reactions and diagrams need
    // results; loads need only show_loads above 0.
    if (opt(show_deflected) == 1 && results_present && member_count > 0)
        draw_deflected_shape(dc, -1);
    if (opt(reactions) != 0 && results_present)
        draw_reactions(dc);
    if (opt(show_loads) > 0)
        draw_loads(dc, -1);
    if (opt(diagram) != 0 && results_present)
        draw_force_diagrams(dc, -1);
    SelectClipRgn(dc, nullptr);
    p.plot_left = kept.left;
    p.plot_top = kept.top;
    p.plot_right = kept.right;
    p.plot_bottom = kept.bottom;
    if (printing)
        printed_overlays(dc, left, top, right, bottom);
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
}

void set_clip_rect(HDC dc, int left, int top, int right, int bottom)
{
    SIZE viewport{1, 1}, window{1, 1};
    GetViewportExtEx(dc, &viewport);
    GetWindowExtEx(dc, &window);
    // Clip regions are in device units, so each edge is scaled by the viewport-to-window extent
    // ratio and rounded: extents 600 and 300 give 2, turning left 10 into 20. A zero window extent
    // leaves the factor at 1.
    const double fx = window.cx != 0 ? double(viewport.cx) / window.cx : 1.0;
    const double fy = window.cy != 0 ? double(viewport.cy) / window.cy : 1.0;
    HRGN region = CreateRectRgn(int(left * fx + 0.499), int(top * fy + 0.499),
                                int(right * fx + 0.499), int(bottom * fy + 0.499));
    SelectClipRgn(dc, region);
    // SelectClipRgn keeps its own copy, so the region can be deleted at once.
    DeleteObject(region);
}

void draw_grid_and_joints(HDC dc, int which)
{
    // Any negative which draws the grid. -2 stops there, while other negatives go on to draw every
    // joint; joints are skipped when neither joints nor supports are shown, and an index at or
    // past joint_count draws nothing.
    if (which < 0)
        draw_drawing_grid(dc);
    if (which == -2 || (!opt(show_joints) && !opt(show_boundaries)))
        return;
    if (which >= 0) {
        if (which < joint_count)
            draw_one_joint(dc, which);
        return;
    }
    for (int i = 0; i < joint_count; ++i)
        draw_one_joint(dc, i);
}

void draw_joint(HDC dc, int joint, int x, int y)
{
    // Unlike draw_one_joint it draws no support symbol and trims the label; an index outside 0 to
    // joint_count - 1 draws nothing.
    if (!opt(show_joints) || joint < 0 || joint >= joint_count)
        return;
    SetBkMode(dc, TRANSPARENT);
    joint_symbol(dc, joint, x, y, true);
}

void draw_axes_icon(HDC dc, int cx, int cy, int size)
{
    int d = 2;
    if (printing) {
        size = trunc_px(size * size_factor);
        d = trunc_px(2 * size_factor);
    }
    // With size 80 the axes are 32 long and the cube side is 19.2. Only X and Y are drawn; the Z
    // tip and cube corners only widen the box used to centre the icon on (cx, cy).
    const double axis = 0.4 * size;
    const double c = 0.6 * axis;
    // The origin, the three tips, then the seven other corners of the cube that places the icon.
    const double corners[11][3] = {{0, 0, 0}, {axis, 0, 0}, {0, axis, 0}, {0, 0, axis},
                                   {c, 0, 0}, {0, c, 0},    {0, 0, c},    {c, c, 0},
                                   {c, 0, c}, {0, c, c},    {c, c, c}};
    POINT pts[11];
    int min_x = 0, max_x = 0, min_y = 0, max_y = 0;
    for (int k = 0; k < 11; ++k) {
        const view_point q = project_point(corners[k][0], corners[k][1], corners[k][2]);
        pts[k] = POINT{round_px(q.h), round_px(q.v)};
        if (k == 0 || pts[k].x < min_x)
            min_x = pts[k].x;
        if (k == 0 || pts[k].x > max_x)
            max_x = pts[k].x;
        if (k == 0 || pts[k].y < min_y)
            min_y = pts[k].y;
        if (k == 0 || pts[k].y > max_y)
            max_y = pts[k].y;
    }
    const int shift_x = cx - (min_x + max_x) / 2;
    const int shift_y = cy - (min_y + max_y) / 2;
    for (POINT& q : pts) {
        q.x += shift_x;
        q.y += shift_y;
    }
    const bool black = opt(black_background) == 1 && !printing;
    HGDIOBJ old_brush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    HGDIOBJ old_pen = SelectObject(dc, GetStockObject(BLACK_PEN));
    if (black) {
        SelectObject(dc, GetStockObject(WHITE_PEN));
        SelectObject(dc, GetStockObject(BLACK_BRUSH));
        Rectangle(dc, cx - size / 2, cy - size / 2, cx + size / 2 - 2, cy + size / 2 - 2);
    }
    axis_with_letter(dc, pts[0], pts[2], d, "Y", black);
    axis_with_letter(dc, pts[0], pts[1], d, "X", black);
    SelectObject(dc, old_pen);
    SelectObject(dc, old_brush);
}

void draw_ghost_members(HDC dc)
{
    // Works only with member_mode nonzero. Selected, locked and inactive members and those with
    // joint numbers outside 1 to joint_count are skipped; the rest are clipped and drawn two wide
    // in the ghost joint colour.
    if (opt(member_mode) == 0)
        return;
    for (int m = 0; m < member_count; ++m) {
        const uint8_t sel = pGP->member_sel[m];
        const bm_rec& b = bm_data[m];
        if (selected(sel) || locked(sel) || !(b.flags & bmf_active))
            continue;
        if (b.i_joint < 1 || b.i_joint > joint_count || b.j_joint < 1 || b.j_joint > joint_count)
            continue;
        const screen_point i = joint_to_screen(b.i_joint);
        const screen_point j = joint_to_screen(b.j_joint);
        const clipped_segment s = clip_segment(i.sx, i.sy, j.sx, j.sy);
        if (!s.off)
            draw_line(dc, s.x1, s.y1, s.x2, s.y2, col_ghost_joint, 2);
    }
}

// A negative width gives a dashed pen of width 0, one pixel; otherwise the width is scaled by
// size_factor and truncated, so 2 at 1.5 gives 3. Members start in declared order, so pen_ exists
// before it is selected.
line_run::line_run(HDC dc, COLORREF colour, int width)
    : dc_(dc),
      pen_(width < 0 ? CreatePen(PS_DASH, 0, colour)
                     : CreatePen(PS_SOLID, trunc_px(width * size_factor), colour)),
      old_(SelectObject(dc, pen_))
{
}

line_run::~line_run()
{
    SelectObject(dc_, old_);
    DeleteObject(pen_);
}

void line_in_pen(HDC dc, int x1, int y1, int x2, int y2)
{
    if (beyond_one_edge(x1, y1, x2, y2))
        return;
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

void line_run::line(int x1, int y1, int x2, int y2)
{
    line_in_pen(dc_, x1, y1, x2, y2);
}

void draw_line(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour, int width)
{
    // Culling first saves making a pen for an unseen line; the temporary restores and deletes its
    // pen at the end of the statement.
    if (beyond_one_edge(x1, y1, x2, y2))
        return;
    line_run(dc, colour, width).line(x1, y1, x2, y2);
}

void draw_circle(HDC dc, int x, int y, int radius, COLORREF colour, int filled)
{
    HPEN pen = CreatePen(PS_SOLID, 0, colour);
    HBRUSH brush = CreateSolidBrush(colour);
    HGDIOBJ old_pen = SelectObject(dc, pen);
    HGDIOBJ old_brush = SelectObject(dc, brush);
    // The outline is an Arc whose start and end coincide, which GDI draws as the full circle; the
    // radius is not scaled by size_factor.
    if (filled)
        Ellipse(dc, x - radius, y - radius, x + radius, y + radius);
    else
        Arc(dc, x - radius, y - radius, x + radius, y + radius, x + radius, y, x + radius, y);
    SelectObject(dc, old_brush);
    SelectObject(dc, old_pen);
    DeleteObject(brush);
    DeleteObject(pen);
}
