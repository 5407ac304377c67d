/*
 * Draws a view's members and the support symbols of its joints onto a device context, either the
 * screen bitmap or the printer. Members are drawn as clipped lines with optional end marks,
 * moment-release circles, and a label or local axes set along the member. Each rotated label is
 * recorded in texts_drawn, which a full redraw clears first and member_texts_drawn exposes.
 * Support symbols are chosen per joint from its boundary codes: a pin, a fixed hatch, or
 * per-direction restraint bars and springs. Sizes are pixels scaled by size_factor on paper and
 * turned into world lengths through pGP->scale, and printing also switches the bounds tests to the
 * plot rectangle.
 */
#include "views/supports_members.h"

#include "platform/win.h"

#include "model/codes.h"
#include "model/format.h"
#include "model/records.h"
#include "model/results.h"
#include "model/units.h"
#include "shell/draw_resources.h"
#include "views/projection.h"
#include "views/view_colours.h"
#include "views/view_paint.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Release bits of the I end's Y and Z moments, and of the J end's.
constexpr int i_moment_release = (1 << 4) | (1 << 5);
// Either bit of a pair draws that end's release circle.
constexpr int j_moment_release = (1 << 10) | (1 << 11);

// Excludes the border: the plot rectangle edges on paper, the outer row and column of the bitmap
// on screen.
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
    // Only the joint's x and y are used, with z zero, and the mark runs a quarter of the member
    // length.
    const screen_point q =
        point_to_screen(from.x + 0.25 * length * axis[0], from.y + 0.25 * length * axis[1], 0);
    const int x = round_px(q.sx), y = round_px(q.sy);
    // Nothing is drawn unless both ends are strictly inside.
    if (strictly_inside(x, y) && strictly_inside(end_x, end_y))
        draw_thick_line(dc, end_x, end_y, x, y, colour);
}

void release_circle(HDC dc, double ex, double ey, double ux, double uy, int r)
{
    // The centre lies two radii in from the joint along the member on screen, so the circle just
    // clears the joint.
    const int cx = round_px(ex + 2 * r * ux);
    const int cy = round_px(ey + 2 * r * uy);
    if (!strictly_inside(cx, cy))
        return;
    // White on the screen's black background and black otherwise, always with a hollow brush.
    const bool black = opt(black_background) && !printing;
    HGDIOBJ old_pen = SelectObject(dc, GetStockObject(black ? WHITE_PEN : BLACK_PEN));
    HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    // The box is 2r + 1 pixels wide, so the circle is centred on the centre pixel.
    Ellipse(dc, cx - r, cy - r, cx + r + 1, cy + r + 1);
    SelectObject(dc, old_brush);
    SelectObject(dc, old_pen);
}


bool inside_or_on_edge(int x, int y)
{
    return inside_drawing_bounds(x, y);
}

// Sizes in pixels that grow with size_factor only on paper.
double print_scaled(double pixels)
{
    return printing ? pixels * size_factor : pixels;
}

POINT rounded(const screen_point& s)
{
    return POINT{round_px(s.sx), round_px(s.sy)};
}

// Unit vector of the world axis of a translation direction (1 X, 2 Y, 3 Z).
void axis_of(int direction, double a[3])
{
    // Any other direction gives the zero vector.
    a[0] = direction == 1;
    a[1] = direction == 2;
    a[2] = direction == 3;
}

POINT along_axis(double x, double y, double z, const double a[3], double t)
{
    // Projects the point t world units along axis a from (x, y, z).
    return rounded(point_to_screen(x + t * a[0], y + t * a[1], z + t * a[2]));
}

// The sixteen points round (sx, sy) of a rotational symbol of radius world units in the plane
// of u and v, starting at 135 degrees and stepping 22.5 degrees clockwise.
void circle_points(int sx, int sy, double radius, const double u[3], const double v[3],
                   POINT p[16])
{
    for (int i = 0; i < 16; ++i) {
        // Sines and cosines are rounded to four decimals, so the quarter points land exactly on
        // the axes. Index 4 is 45 degrees, 6 is 0, 8 is -45, 12 is -135 and 14 is 180.
        const double angle = (135.0 - 22.5 * i) * 3.14159265358979323846 / 180.0;
        p[i] = symbol_point(sx, sy, radius, u, v, std::round(std::cos(angle) * 1e4) / 1e4,
                            std::round(std::sin(angle) * 1e4) / 1e4);
    }
}

void write_text(HDC dc, HFONT font, COLORREF colour, int x, int y, const char* text)
{
    // Only the font is restored; the text colour and background mode stay set on the dc.
    HGDIOBJ old = SelectObject(dc, font);
    SetTextColor(dc, colour);
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, x, y, text, int(std::strlen(text)));
    SelectObject(dc, old);
}

void spring_value_text(char* out, size_t size, double value, int label_slot)
{
    std::snprintf(out, size, "%s%s", format_input_value(value), units_labels[label_slot]);
}

struct pen_scope {
    HDC dc;
    HPEN pen;
    HGDIOBJ old;
    pen_scope(HDC d, int width, COLORREF colour)
        : dc(d), pen(CreatePen(PS_SOLID, width, colour)), old(SelectObject(d, pen))
    {
    }
    // The old pen is put back before the new one is deleted, so the dc never holds a deleted pen.
    ~pen_scope()
    {
        SelectObject(dc, old);
        DeleteObject(pen);
    }
};

// Needs n of at least 1, and draws n - 1 joined segments.
void polyline(HDC dc, const POINT* p, int n)
{
    MoveToEx(dc, p[0].x, p[0].y, nullptr);
    for (int i = 1; i < n; ++i)
        LineTo(dc, p[i].x, p[i].y);
}

const double x_unit[3] = {1, 0, 0};
const double y_unit[3] = {0, 1, 0};

bool rigid(int code)
{
    // Codes 1 and 4 are drawn as rigid restraints.
    return code == 1 || code == 4;
}

// The boundary direction numbers of the three codes a plane frame uses.
constexpr int used_direction[3] = {1, 2, 6};

// Filled by draw_rotated_text in drawing order.
std::vector<member_text_mark> texts_drawn;

// The escapement is in tenths of a degree and sets the baseline and glyph angle together. The old
// font is deleted here, so it must not still be selected in a dc.
void remake_member_font(int escapement)
{
    LOGFONT lf = logfont_member_text;
    lf.lfEscapement = escapement;
    lf.lfOrientation = escapement;
    if (font_member_text)
        DeleteObject(font_member_text);
    font_member_text = CreateFontIndirect(&lf);
}

void draw_member_marks(HDC dc, int m, bool ghost, int r, const screen_point& pi,
                       const screen_point& pj, const clipped_segment& s, const double x[3],
                       double length);
void member_texts(HDC dc, int m, bool ghost);

void draw_one_member(HDC dc, int m, bool ghost, int r)
{
    const bm_rec& b = bm_data[m];
    // Only selected, active members are drawn, and only when both 1-based joint numbers lie within
    // joint_count.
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
    // Nothing is drawn when the clipped line lies wholly outside.
    if (s.off)
        return;
    // Undeflected ghosts use the ghost colour, and their marks are skipped.
    draw_line(dc, s.x1, s.y1, s.x2, s.y2, ghost ? col_ghost_undeflected : col_member, 2);
    draw_member_marks(dc, m, ghost, r, pi, pj, s, x, length);
    member_texts(dc, m, ghost);
}

void draw_member_marks(HDC dc, int m, bool ghost, int r, const screen_point& pi,
                       const screen_point& pj, const clipped_segment& s, const double x[3],
                       double length)
{
    const bm_rec& b = bm_data[m];
    const double dx = pj.sx - pi.sx, dy = pj.sy - pi.sy;
    const double screen_length = std::sqrt(dx * dx + dy * dy);
    // Skipped for ghosts, when both mark options are off, or when the member projects to almost a
    // point, which would leave the unit vector below undefined.
    if (ghost || !(opt(show_release_marks) || opt(end_marks)) || screen_length <= 0.0001)
        return;
    const double ux = dx / screen_length, uy = dy / screen_length;
    if (opt(end_marks) == 2) {
        const double back[3] = {-x[0], -x[1], -x[2]};
        end_mark(dc, s.x1, s.y1, joint_data[b.i_joint - 1], x, length, RGB(255, 0, 0));
        end_mark(dc, s.x2, s.y2, joint_data[b.j_joint - 1], back, length, RGB(0, 0, 255));
    }
    if (opt(show_release_marks)) {
        // Release circles sit at the unclipped end points and face inward along the member.
        if (b.releases & i_moment_release)
            release_circle(dc, pi.sx, pi.sy, ux, uy, r);
        if (b.releases & j_moment_release)
            release_circle(dc, pj.sx, pj.sy, -ux, -uy, r);
    }
}

void member_texts(HDC dc, int m, bool ghost)
{
    // A zero or negative member_text draws no label.
    if (opt(member_text) <= 0)
        return;
    const bm_rec& b = bm_data[m];
    const screen_point pi = joint_to_screen(b.i_joint);
    const screen_point pj = joint_to_screen(b.j_joint);
    draw_member_label(dc, m, opt(member_text), ghost, pi.sx, pi.sy, pj.sx, pj.sy);
}

} // namespace

void draw_thick_line(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour)
{
    if (beyond_one_edge(x1, y1, x2, y2))
        return;
    // The pen is 3 * size_factor wide and is deleted once the line is drawn.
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
    // Nothing is drawn when members are hidden, or when deflected shapes are shown without the
    // undeflected ghost. With a ghost, the members are drawn in the ghost colour.
    if (opt(member_mode) == 0 || (deflected && opt(ghost_undeflected) == 0))
        return;
    const bool ghost = deflected && opt(ghost_undeflected) != 0;
    // Release circle radius: 3 pixels on screen, scaled on paper.
    const int r = printing ? trunc_px(3 * size_factor) : 3;
    // A non-negative which redraws that one member, if it exists, and keeps texts_drawn; a
    // negative which clears texts_drawn and draws all members.
    if (which >= 0) {
        if (which < member_count)
            draw_one_member(dc, which, ghost, r);
        // The system font is selected before the member font is recreated, because recreating it
        // deletes the old one.
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        remake_member_font(0);
        return;
    }
    if (which < 0)
        texts_drawn.clear();
    for (int m = 0; m < member_count; ++m)
        draw_one_member(dc, m, ghost, r);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    remake_member_font(0);
}

bool inside_drawing_bounds(int x, int y)
{
    // Unlike strictly_inside, the plot rectangle edges count as inside on paper; on screen any
    // bitmap pixel is inside.
    if (printing)
        return x >= pGP->plot_left && x <= pGP->plot_right && y >= pGP->plot_top &&
               y <= pGP->plot_bottom;
    return x >= 0 && x < bitmap_side && y >= 0 && y < bitmap_side;
}

POINT symbol_point(int sx, int sy, double radius, const double u[3], const double v[3], double cu,
                   double cv)
{
    const screen_point q = point_to_screen(radius * (cu * u[0] + cv * v[0]),
                                           radius * (cu * u[1] + cv * v[1]),
                                           radius * (cu * u[2] + cv * v[2]));
    // The projected offset still carries the projection origin. origin_px and origin_py are
    // subtracted, so only the offset is added to (sx, sy).
    return POINT{sx + round_px(q.sx) - pGP->origin_px, sy + round_px(q.sy) - pGP->origin_py};
}

void draw_ground_hatch(HDC dc, int x, int y)
{
    // For size_factor 1 the unit is 2 pixels. The ground line runs from x - 10 to x + 10, and five
    // hatches start at x - 6, x - 2, x + 2, x + 6 and x + 10, each going 4 pixels left and 4 down.
    const int u = trunc_px(2 * size_factor);
    pen_scope pen(dc, trunc_px(size_factor), col_restraint);
    MoveToEx(dc, x - 5 * u, y, nullptr);
    LineTo(dc, x + 5 * u, y);
    const int starts[5] = {-3, -1, 1, 3, 5};
    for (int s : starts) {
        MoveToEx(dc, x + s * u, y, nullptr);
        LineTo(dc, x + (s - 2) * u, y + 2 * u);
    }
}

void draw_rotation_restraint(HDC dc, int sx, int sy, double radius, const double u[3],
                             const double v[3], COLORREF colour)
{
    // The whole symbol is skipped when the joint is off the drawing.
    if (!inside_or_on_edge(sx, sy))
        return;
    POINT p[16];
    circle_points(sx, sy, radius, u, v, p);
    // The sixteen points are joined into a closed polygon. Then two diameters, from 45 to -135
    // degrees and from 135 to -45 degrees, cross it.
    for (int i = 0; i < 16; ++i) {
        const POINT& b = p[(i + 1) % 16];
        draw_line(dc, p[i].x, p[i].y, b.x, b.y, colour, 1);
    }
    draw_line(dc, p[12].x, p[12].y, p[4].x, p[4].y, colour, 1);
    draw_line(dc, p[0].x, p[0].y, p[8].x, p[8].y, colour, 1);
}

void draw_rotation_spring(HDC dc, int sx, int sy, double radius, const double u[3],
                          const double v[3], double value, COLORREF colour)
{
    if (!inside_or_on_edge(sx, sy))
        return;
    POINT p[16];
    circle_points(sx, sy, radius, u, v, p);
    {
        pen_scope pen(dc, trunc_px(size_factor), colour);
        polyline(dc, p + 4, 11); // 45 degrees round through 0 to 180
        MoveToEx(dc, p[4].x, p[4].y, nullptr);
        // Joins the arc's 45 degree end to the centre.
        LineTo(dc, sx, sy);
        // A short bar across the 180 degree end, 2d wide, d being a third of the horizontal
        // distance from the centre to that end.
        const int d = (sx - p[14].x) / 3;
        MoveToEx(dc, p[14].x - d, p[14].y, nullptr);
        LineTo(dc, p[14].x + d, p[14].y);
    }
    if (opt(show_spring_values)) {
        char text[64];
        spring_value_text(text, sizeof text, value, ul_rot_spring);
        // The value is written at the x of the 0 degree point and the y of the 67.5 degree point.
        write_text(dc, font_spring, colour, p[6].x, p[3].y, text);
    }
}

void draw_restraint_symbol(HDC dc, int sx, int sy, double x, double y, double z, COLORREF colour,
                           int direction)
{
    // Rotational directions 4 and 5 draw nothing; direction 6 draws a circle of 6 pixels radius in
    // the X-Y plane.
    if (direction >= 4) {
        const double radius = print_scaled(6) / pGP->scale;
        if (direction == 6)
            draw_rotation_restraint(dc, sx, sy, radius, x_unit, y_unit, colour);
        return;
    }
    double a[3];
    axis_of(direction, a);
    // w is 10 pixels in world units. The two bars run from 1.5w to 0.5w on each side of the joint,
    // leaving a gap of one w across it.
    const double w = print_scaled(10) / pGP->scale;
    const POINT p0 = along_axis(x, y, z, a, -1.5 * w), p1 = along_axis(x, y, z, a, -0.5 * w);
    const POINT p2 = along_axis(x, y, z, a, 0.5 * w), p3 = along_axis(x, y, z, a, 1.5 * w);
    draw_thick_line(dc, p0.x, p0.y, p1.x, p1.y, colour);
    draw_thick_line(dc, p2.x, p2.y, p3.x, p3.y, colour);
}

void draw_spring_symbol(HDC dc, int sx, int sy, double x, double y, double z, double value,
                        COLORREF colour, int direction)
{
    const double length = print_scaled(20) / pGP->scale;
    if (direction >= 4) {
        if (direction == 6)
            draw_rotation_spring(dc, sx, sy, print_scaled(10) / pGP->scale, x_unit, y_unit, value,
                                 colour);
        return;
    }
    double a[3];
    axis_of(direction, a);
    POINT p[6];
    // Six points, from 20 pixels out (i = 0) to the joint itself (i = 5), spaced 4 pixels apart.
    for (int i = 0; i < 6; ++i)
        p[i] = along_axis(x, y, z, a, -length * (1.0 - 0.2 * i));
    // (dy, -dx) is the first step turned a quarter turn. Pushing p[2] one way and p[3] the other
    // makes the zigzag, and the same offset gives the end bar across p[0].
    const int dx = p[0].x - p[1].x, dy = p[0].y - p[1].y;
    p[2].x += dy;
    p[2].y -= dx;
    p[3].x -= dy;
    p[3].y += dx;
    {
        pen_scope pen(dc, trunc_px(size_factor), colour);
        polyline(dc, p, 6);
        MoveToEx(dc, p[0].x + dy, p[0].y - dx, nullptr);
        LineTo(dc, p[0].x - dy, p[0].y + dx);
    }
    if (opt(show_spring_values)) {
        char text[64];
        spring_value_text(text, sizeof text, value, ul_trans_spring);
        // The value goes beside p[3] when the spring's outer end is above the joint, or level with
        // it and to its left; otherwise it goes beside p[2].
        const bool above_or_left = p[0].y < p[5].y || (p[0].y == p[5].y && p[0].x < p[5].x);
        const POINT at = above_or_left ? p[3] : p[2];
        write_text(dc, font_spring, colour, at.x, at.y, text);
    }
}

void draw_boundary_symbol(HDC dc, int joint, int sx, int sy, double x, double y, double z)
{
    int entry = -1;
    // entry stays -1 unless find_boundary sets it. The defaults from get_all_boundary then apply,
    // drawn only when show_all_restraints is on and X, Y or rotation has a code.
    find_boundary(joint, &entry);
    int code[6] = {0, 0, 0, 0, 0, 0};
    double value[6] = {0, 0, 0, 0, 0, 0};
    if (entry >= 0) {
        std::memcpy(code, boundary_codes[entry].code, sizeof code);
        std::memcpy(value, boundary_codes[entry].value, sizeof value);
    } else {
        get_all_boundary(code, value);
        if ((code[0] == 0 && code[1] == 0 && code[5] == 0) || !opt(show_all_restraints))
            return;
    }
    const int cx = code[0], cy = code[1], cr = code[5];
    // Rigid X and Y with free rotation is a pin: two legs of height h going down from the joint,
    // with the ground line under them.
    if (rigid(cx) && rigid(cy) && cr == 0) {
        const int h = printing ? trunc_px(8 * size_factor) : 8;
        draw_line(dc, sx, sy, sx - h, sy + h, col_restraint, 1);
        draw_line(dc, sx, sy, sx + h, sy + h, col_restraint, 1);
        draw_ground_hatch(dc, sx, sy + h);
        return;
    }
    // Rigid in all three is fixed: the ground hatch sits at the joint itself.
    if (rigid(cx) && rigid(cy) && rigid(cr)) {
        draw_ground_hatch(dc, sx, sy);
        return;
    }
    // Otherwise each rigid direction gets its bar or circle, and then springs with codes 2, 5 and
    // 6 are drawn in their own colours, so one joint can show several symbols.
    for (int d : used_direction)
        if (rigid(code[d - 1]))
            draw_restraint_symbol(dc, sx, sy, x, y, z, col_restraint, d);
    const struct {
        int code;
        COLORREF colour;
    } springs[3] = {{2, col_spring2}, {5, col_spring5}, {6, col_spring6}};
    for (const auto& kind : springs)
        for (int d : used_direction)
            if (code[d - 1] == kind.code)
                draw_spring_symbol(dc, sx, sy, x, y, z, value[d - 1], kind.colour, d);
}

void trim_blanks_in_place(char* text, int mode)
{
    // Mode 1 drops leading blanks and mode 2 trailing ones; any other mode leaves the text as it
    // is.
    if (mode == 1) {
        size_t lead = 0;
        while (text[lead] == ' ')
            ++lead;
        std::memmove(text, text + lead, std::strlen(text + lead) + 1);
    } else if (mode == 2) {
        size_t n = std::strlen(text);
        while (n > 0 && text[n - 1] == ' ')
            text[--n] = 0;
    }
}

namespace {

int midpoint_px(double a, double b)
{
    return trunc_px(a + (b - a) * 0.5 + 0.49999);
}

} // namespace

rotated_text_place place_rotated_text(int w, int h, double ix, double iy, double jx, double jy)
{
    rotated_text_place r{};
    const int mx = midpoint_px(ix, jx), my = midpoint_px(iy, jy);
    // dy is flipped because screen y grows downward, so a positive dy means J is above I.
    const double dx = jx - ix, dy = iy - jy;
    const double l = std::sqrt(dx * dx + dy * dy);
    if (l <= 0.0001)
        return r;
    r.quadrant = dx <= 0 && dy > 0 ? 2 : dx < 0 && dy <= 0 ? 3 : dx >= 0 && dy < 0 ? 4 : 1;
    // acos gives 0 to pi, so for quadrants 3 and 4 the angle is mirrored into pi to 2 pi.
    double a = std::acos(dx / l);
    if (r.quadrant >= 3)
        a = 6.2831853 - a;
    double e = a * 57.29577957855229 * 10;
    if (r.quadrant == 2 || r.quadrant == 3)
        e += 1800;
    // Wrapped into 0 to 3600; quadrant 3 can reach 4500 before the wrap.
    if (e < 0)
        e += 3600;
    else if (e > 3600)
        e -= 3600;
    r.escapement = round_px(e);
    // The start point is the midpoint moved h across the line and then half the width back along
    // it, so the text is centred over the line. For a level member a = 0, giving x = mx - w/2 and
    // y = my - h.
    if (r.quadrant == 1 || r.quadrant == 4) {
        const double s = std::sin(a), c = std::cos(a);
        int x = trunc_px(mx - h * s), y = trunc_px(my - h * c);
        r.x = trunc_px(x - w * c / 2);
        r.y = trunc_px(y + w * s / 2);
    } else {
        // Quadrants 2 and 3 use the supplementary angle, because their text runs from J towards I.
        const double b = 3.14159265 - a, s = std::sin(b), c = std::cos(b);
        int x = trunc_px(mx + h * s), y = trunc_px(my - h * c);
        r.x = trunc_px(x - w * c / 2);
        r.y = trunc_px(y - w * s / 2);
    }
    return r;
}

void draw_rotated_text(HDC dc, const char* text, double ix, double iy, double jx, double jy,
                       COLORREF colour)
{
    if (!text || !*text)
        return;
    const double dx = jx - ix, dy = iy - jy;
    if (std::sqrt(dx * dx + dy * dy) <= 0.0001)
        return;
    // The first call, with zero size, only supplies the escapement for the font. The text is then
    // measured in that font and placed with its real size.
    const rotated_text_place first = place_rotated_text(0, 0, ix, iy, jx, jy);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    remake_member_font(first.escapement);
    SelectObject(dc, font_member_text);
    SIZE size{};
    const int n = int(std::strlen(text));
    GetTextExtentPoint32(dc, text, n, &size);
    const rotated_text_place at = place_rotated_text(size.cx, size.cy, ix, iy, jx, jy);
    SetTextColor(dc, colour);
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, at.x, at.y, text, n);
    // Records the start point, angle and text of every label drawn.
    texts_drawn.push_back(member_text_mark{at.x, at.y, at.escapement, text});
}

void draw_local_axis(HDC dc, int axis, const double vector[3], double ho, double vo, int mx,
                     int my, int ghost)
{
    // 20 pixels long: the world length that the scale turns into 20 pixels.
    const double f = pGP->scale != 0 ? 20 * size_factor / pGP->scale : 0;
    // The projected tip minus the projected origin (ho, vo) gives the screen offset from the
    // midpoint.
    const screen_point t = point_to_screen(f * vector[0], f * vector[1], f * vector[2]);
    const int tx = mx + round_px(t.sx - ho), ty = my + round_px(t.sy - vo);
    // Drawn only when both the midpoint and the tip are strictly inside.
    if (!strictly_inside(mx, my) || !strictly_inside(tx, ty))
        return;
    draw_thick_line(dc, mx, my, tx, ty, col_local_axes);
    const char letter[2] = {axis == 1 ? 'x' : axis == 2 ? 'y' : 'z', 0};
    HGDIOBJ old = SelectObject(dc, font_member_text);
    SIZE size{};
    GetTextExtentPoint32(dc, letter, 1, &size);
    // The letter is placed beyond the tip, away from the midpoint. Later tests override earlier
    // ones, so a tip level with the midpoint, or straight above or below it, takes the last
    // matching case.
    int x = tx, y = ty;
    if (tx > mx && ty < my)
        y = ty - size.cy;
    if (tx <= mx && ty <= my) {
        x = tx - size.cx;
        y = ty - size.cy;
    }
    if (tx <= mx && ty >= my) {
        x = tx - size.cx;
        y = ty;
    }
    if (tx >= mx && ty >= my) {
        x = tx;
        y = ty;
    }
    SetTextColor(dc, ghost ? col_ghost_undeflected : col_member_text);
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, x, y, letter, 1);
    SelectObject(dc, old);
}

void draw_member_label(HDC dc, int member, int mode, int ghost, double ix, double iy, double jx,
                       double jy)
{
    const bm_rec& b = bm_data[member];
    char text[128] = "";
    switch (mode) {
    case 1:
        std::snprintf(text, sizeof text, "A=%g, I=%g, E=%g", b.area, b.inertia, b.modulus);
        break;
    // Mode 5 draws the local x and y axes at the midpoint and writes no text.
    case 5: {
        double x[3], y[3], z[3];
        member_local_axes(member, x, y, z);
        const screen_point o = point_to_screen(0, 0, 0);
        const int mx = midpoint_px(ix, jx), my = midpoint_px(iy, jy);
        draw_local_axis(dc, 1, x, o.sx, o.sy, mx, my, ghost);
        draw_local_axis(dc, 2, y, o.sx, o.sy, mx, my, ghost);
        return;
    }
    case 6:
        std::snprintf(text, sizeof text, "%s", beam_label[member].text);
        break;
    case 14: {
        double length = 0;
        member_length(member, &length);
        std::snprintf(text, sizeof text, "%s", format_input_value(length));
        break;
    }
    // Other modes draw nothing.
    default:
        return;
    }
    // Trailing blanks are removed before drawing, so they do not shift the centring.
    trim_blanks_in_place(text, 2);
    draw_rotated_text(dc, text, ix, iy, jx, jy, ghost ? col_ghost_undeflected : col_member_text);
}

const std::vector<member_text_mark>& member_texts_drawn()
{
    return texts_drawn;
}

void forget_member_texts()
{
    // Empties the record without drawing anything.
    texts_drawn.clear();
}
