#include "views/loads.h"

#include "platform/win.h"

#include "model/codes.h"
#include "model/format.h"
#include "model/records.h"
#include "model/units.h"
#include "shell/draw_resources.h"
#include "views/projection.h"
#include "views/supports_members.h"
#include "views/view_colours.h"
#include "views/view_paint.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <map>
#include <new>
#include <set>
#include <string>

namespace {

std::vector<load_arrow_mark> marks;
int dist_arrows = 0;
int arrows_painted = 0;

constexpr double pi = 3.14159265;

double px(double pixels)
{
    return printing ? pixels * size_factor : pixels;
}

template <class T>
std::unique_ptr<T[]> scratch(size_t count, const char* label)
{
    T* p = new (std::nothrow) T[count]();
    if (!p)
        alloc_failure(label);
    return std::unique_ptr<T[]>(p);
}

void label_text(char* out, size_t size, double value, int unit_slot)
{
    std::snprintf(out, size, "%s%s", format_input_value(value), units_labels[unit_slot]);
}

// The vector a load of direction code acts along; false for a code that draws nothing.
bool load_vector(int code, const double lx[3], const double ly[3], const double lz[3],
                 double out[3])
{
    const double* from = nullptr;
    static const double gx[3] = {1, 0, 0}, gy[3] = {0, 1, 0}, gz[3] = {0, 0, 1};
    switch (code) {
    case 'X': from = gx; break;
    case 'Y': from = gy; break;
    case 'Z': from = gz; break;
    case 'x': from = lx; break;
    case 'y': from = ly; break;
    case 'z': from = lz; break;
    default: return false;
    }
    std::memcpy(out, from, 3 * sizeof(double));
    return true;
}

// s raised to the floor (keeping its sign) and capped at the largest value.
double floored(double s, double floor, double largest)
{
    double g = s;
    if (std::fabs(g) < floor)
        g = g < 0 ? -floor : floor;
    if (g > largest)
        g = largest;
    if (g < -largest)
        g = -largest;
    return g;
}

struct load_scale {
    double largest, floor, factor;
};
load_scale scale_for(double largest, double lmin, double lmax, double divisor)
{
    load_scale s{largest, largest * lmin / lmax, 1.0};
    if (largest != 0)
        s.factor = px(lmax) / (divisor * largest * pGP->scale);
    return s;
}

POINT surface_of(const double p[3])
{
    const screen_point s = point_to_screen(p[0], p[1], p[2]);
    return POINT{round_px(s.sx), round_px(s.sy)};
}

struct member_frame {
    double length;
    double x[3], y[3], z[3];
    const joint_rec* i;
};
bool frame_of(int m, member_frame& f)
{
    const bm_rec& b = bm_data[m];
    if (!(b.flags & bmf_active) || b.i_joint < 1 || b.i_joint > joint_count || b.j_joint < 1 ||
        b.j_joint > joint_count)
        return false;
    f.length = 0;
    member_length(m, &f.length);
    member_local_axes(m, f.x, f.y, f.z);
    f.i = &joint_data[b.i_joint - 1];
    return true;
}

void along(const member_frame& f, double location, double out[3])
{
    out[0] = f.i->x + location * f.x[0];
    out[1] = f.i->y + location * f.x[1];
    out[2] = f.i->z + location * f.x[2];
}

bool member_wanted(int m, int which)
{
    return (which < 0 || which == m) && m < member_count && (pGP->member_sel[m] & 0x01);
}

bool near_ratio(double a, double b)
{
    const double lo = std::min(0.999 * b, 1.001 * b), hi = std::max(0.999 * b, 1.001 * b);
    return a >= lo && a <= hi;
}

// The point-load positions of one member by direction and location, to find the first earlier
// position a load at `at` adds to without trying every one: a position it adds to lies within a
// thousandth of at (the window below is a little wider than that, and same() decides).
class position_index {
public:
    template <class Same>
    int find(int dir, double at, Same same) const
    {
        if (!(at >= 0))
            return -1;
        int first = -1;
        const auto end = keys_.upper_bound({dir, at / window_low});
        for (auto it = keys_.lower_bound({dir, at / window_high}); it != end; ++it)
            if ((first < 0 || it->second < first) && same(it->second))
                first = it->second;
        return first;
    }
    void add(int dir, double at, int n)
    {
        if (at >= 0)
            keys_.emplace(std::pair<int, double>{dir, at}, n);
    }

private:
    // 1.001 and 0.999 widened by far more than a rounding of the products.
    static constexpr double window_high = 1.001 * (1 + 1e-9), window_low = 0.999 * (1 - 1e-9);
    std::multimap<std::pair<int, double>, int> keys_;
};

// A distributed load gets at most this many intervals between its arrows, however deep the
// zoom: beyond it the arrows stand further apart than 10 pixels.
constexpr int max_dist_intervals = 1000;

// The arrows 1 to intervals - 1 of a distributed load from world point a to world point b whose
// heads can land in the drawing bounds (a pixel of rounding allowed on each side); the others
// draw nothing, and at a deep zoom they are nearly all of them. Arrow i stands at the fraction
// i / intervals of the way from a to b.
struct arrow_range {
    int first, last;
};
arrow_range visible_arrows(const double a[3], const double b[3], int intervals)
{
    const arrow_range all{1, intervals - 1}, none{1, 0};
    const screen_point s = point_to_screen(a[0], a[1], a[2]);
    const screen_point e = point_to_screen(b[0], b[1], b[2]);
    double lo[2] = {-1, -1}, hi[2] = {bitmap_side, bitmap_side};
    if (printing) {
        lo[0] = pGP->plot_left - 1;
        lo[1] = pGP->plot_top - 1;
        hi[0] = pGP->plot_right + 1;
        hi[1] = pGP->plot_bottom + 1;
    }
    // The fractions [u0, u1] of the surface segment from s to e inside the widened bounds.
    const double from[2] = {s.sx, s.sy}, change[2] = {e.sx - s.sx, e.sy - s.sy};
    double u0 = 0, u1 = 1;
    for (int axis = 0; axis < 2; ++axis) {
        if (change[axis] == 0) {
            if (from[axis] < lo[axis] || from[axis] > hi[axis])
                return none;
            continue;
        }
        double t0 = (lo[axis] - from[axis]) / change[axis];
        double t1 = (hi[axis] - from[axis]) / change[axis];
        if (t0 > t1)
            std::swap(t0, t1);
        u0 = std::max(u0, t0);
        u1 = std::min(u1, t1);
        if (!(u0 <= u1))
            return none;
    }
    // In perspective a fraction of the picture's segment is another fraction of the world's:
    // with the depths d0 and d1 of the ends, t = u d0 / ((1 - u) d1 + u d0).
    if (pGP->parallel == 0 && pGP->eye_dist > 0) {
        if (!(s.depth > 0 && e.depth > 0))
            return all;
        auto world = [&](double u) { return u * s.depth / ((1 - u) * e.depth + u * s.depth); };
        u0 = world(u0);
        u1 = world(u1);
    }
    return arrow_range{std::max(all.first, int(std::floor(u0 * intervals)) - 1),
                       std::min(all.last, int(std::ceil(u1 * intervals)) + 1)};
}

} // namespace

namespace {

// Where a value label's top-left corner goes for an arrow's anchor, by the quadrant rule.
POINT label_corner(HDC dc, const char* text, int ax, int ay, int quadrant)
{
    SIZE size{};
    GetTextExtentPoint32(dc, text, int(std::strlen(text)), &size);
    POINT at{ax, ay};
    if (quadrant == 1)
        at.y = ay - size.cy;
    else if (quadrant == 2 || quadrant == 3) {
        at.x = ax - size.cx;
        at.y = ay - size.cy;
    }
    return at;
}

// What one arrow puts on the surface, worked out before anything is drawn.
struct arrow_shape {
    arrow_anchor anchor;
    enum { nothing, dot, arrow } kind;
    POINT head, wing[2], tail;
};

arrow_shape arrow_geometry(const double direction[3], const double point[3], double value,
                           double length_scale, int head_x, int head_y)
{
    arrow_shape out{{head_x, head_y, 1}, arrow_shape::nothing, {head_x, head_y}, {}, {}};
    const bool head_inside = inside_drawing_bounds(head_x, head_y);
    const double t = value * length_scale;
    const double tail_w[3] = {point[0] - t * direction[0], point[1] - t * direction[1],
                              point[2] - t * direction[2]};
    const POINT tail = surface_of(tail_w);
    const double dx = tail.x - head_x, dy = head_y - tail.y;
    const double l2 = dx * dx + dy * dy;
    if (l2 <= 1e-7) {
        if (head_inside)
            out.kind = arrow_shape::dot;
        return out;
    }
    const double l = std::sqrt(l2);
    const double ux = std::clamp(dx / l, -0.9999999, 0.9999999);
    const double uy = std::clamp(dy / l, -0.9999999, 0.9999999);
    double a = 0;
    if (ux >= 0 && uy >= 0) {
        a = std::asin(uy);
        out.anchor.quadrant = 1;
    }
    if (ux <= 0 && uy >= 0) {
        a = std::acos(ux);
        out.anchor.quadrant = 2;
    }
    if (ux <= 0 && uy <= 0) {
        a = pi - std::asin(uy);
        out.anchor.quadrant = 3;
    }
    if (ux >= 0 && uy <= 0) {
        a = std::asin(uy) + 6.2831853;
        out.anchor.quadrant = 4;
    }
    out.anchor.x = tail.x;
    out.anchor.y = tail.y;
    out.tail = tail;
    if (!head_inside)
        return out;
    for (int side = 0; side < 2; ++side) {
        const double w = side ? a + 0.393 : a - 0.393;
        out.wing[side] = POINT{head_x + round_px(0.3 * l * std::cos(w)),
                               head_y - round_px(0.3 * l * std::sin(w))};
        if (!inside_drawing_bounds(out.wing[side].x, out.wing[side].y))
            return out;
    }
    out.kind = arrow_shape::arrow;
    return out;
}

// The head and the shaft in the pen and brush selected in dc.
void paint_arrow_lines(HDC dc, const arrow_shape& s, int filled_head)
{
    auto line = [dc](POINT a, POINT b) { line_in_pen(dc, a.x, a.y, b.x, b.y); };
    if (filled_head) {
        const POINT tri[3] = {s.head, s.wing[0], s.wing[1]};
        Polygon(dc, tri, 3);
    } else {
        line(s.head, s.wing[0]);
        line(s.head, s.wing[1]);
    }
    line(s.head, s.tail);
}

void paint_arrow(HDC dc, const arrow_shape& s, int filled_head, COLORREF colour)
{
    if (s.kind == arrow_shape::dot) {
        draw_circle(dc, s.head.x, s.head.y, printing ? trunc_px(size_factor) : 1, colour, 1);
        return;
    }
    if (s.kind != arrow_shape::arrow)
        return;
    HPEN pen = CreatePen(PS_SOLID, 0, colour);
    HBRUSH brush = CreateSolidBrush(colour);
    HGDIOBJ old_pen = SelectObject(dc, pen), old_brush = SelectObject(dc, brush);
    paint_arrow_lines(dc, s, filled_head);
    SelectObject(dc, old_brush);
    SelectObject(dc, old_pen);
    DeleteObject(brush);
    DeleteObject(pen);
}

// One drawing of loads in one colour on the view's surface. Loads that land on the same pixels
// are common (many positions along a member a fraction of a pixel apart), so an arrow is
// painted once: painted again at the same pixels in the same colour it would change none. The
// labels are written together when the drawing ends, in their order: a label's smoothed edges
// blend with what lies under them, so each one drawn still counts, but the arrows in between
// set whole pixels to the labels' own colour, on which the blend changes nothing, so where the
// labels come among the arrows changes no pixel. On a page everything is drawn as it comes,
// for the printer's own smoothing blends again what is drawn again.
class load_layer {
public:
    load_layer(HDC dc, COLORREF colour) : dc_(dc), colour_(colour)
    {
        if (printing)
            return;
        pen_ = CreatePen(PS_SOLID, 0, colour);
        brush_ = CreateSolidBrush(colour);
        old_pen_ = SelectObject(dc, pen_);
        old_brush_ = SelectObject(dc, brush_);
    }
    load_layer(const load_layer&) = delete;
    load_layer& operator=(const load_layer&) = delete;
    ~load_layer() { finish(); }

    void arrow(const arrow_shape& s, int filled_head)
    {
        if (s.kind == arrow_shape::nothing)
            return;
        if (printing) {
            ++arrows_painted;
            paint_arrow(dc_, s, filled_head, colour_);
            return;
        }
        const std::array<long, 10> key{long(s.kind), long(filled_head), long(s.head.x),
                                       long(s.head.y), long(s.wing[0].x), long(s.wing[0].y),
                                       long(s.wing[1].x), long(s.wing[1].y), long(s.tail.x),
                                       long(s.tail.y)};
        if (!painted_.insert(key).second)
            return;
        ++arrows_painted;
        if (s.kind == arrow_shape::dot)
            paint_arrow(dc_, s, filled_head, colour_);
        else
            paint_arrow_lines(dc_, s, filled_head);
    }
    // A label with its top-left corner at (x, y), in the font selected in dc.
    void label(int x, int y, const char* text)
    {
        if (printing) {
            write_at(x, y, text);
            return;
        }
        labels_.push_back(queued_label{x, y, text});
    }
    void finish()
    {
        if (finished_)
            return;
        finished_ = true;
        if (printing)
            return;
        SelectObject(dc_, old_brush_);
        SelectObject(dc_, old_pen_);
        DeleteObject(brush_);
        DeleteObject(pen_);
        if (labels_.empty())
            return;
        std::vector<POLYTEXT> texts(labels_.size());
        for (size_t i = 0; i < labels_.size(); ++i) {
            texts[i] = POLYTEXT{};
            texts[i].x = labels_[i].x;
            texts[i].y = labels_[i].y;
            texts[i].n = UINT(labels_[i].text.size());
            texts[i].lpstr = labels_[i].text.c_str();
        }
        SetTextColor(dc_, colour_);
        SetBkMode(dc_, TRANSPARENT);
        PolyTextOut(dc_, texts.data(), int(texts.size()));
    }

private:
    void write_at(int x, int y, const char* text)
    {
        SetTextColor(dc_, colour_);
        SetBkMode(dc_, TRANSPARENT);
        TextOut(dc_, x, y, text, int(std::strlen(text)));
    }
    struct queued_label {
        int x, y;
        std::string text;
    };
    HDC dc_;
    COLORREF colour_;
    HPEN pen_ = nullptr;
    HBRUSH brush_ = nullptr;
    HGDIOBJ old_pen_ = nullptr, old_brush_ = nullptr;
    std::set<std::array<long, 10>> painted_;
    std::vector<queued_label> labels_;
    bool finished_ = false;
};

// A force arrow with its label at a point, or a moment arc; the shared last steps of the joint
// and point loads.
void force_at(load_layer& layer, HDC dc, const double dir[3], const double at[3], int hx, int hy,
              double s, const load_scale& k)
{
    const double g = floored(s, k.floor, k.largest);
    const arrow_shape shape = arrow_geometry(dir, at, g, k.factor, hx, hy);
    layer.arrow(shape, 1);
    const arrow_anchor a = shape.anchor;
    load_arrow_mark m{hx, hy, a.x, a.y, ""};
    if (opt(show_load_values)) {
        char text[64];
        label_text(text, sizeof text, s, ul_force);
        const POINT corner = label_corner(dc, text, a.x, a.y, a.quadrant);
        layer.label(corner.x, corner.y, text);
        m.label = text;
    }
    marks.push_back(m);
}

void moment_at(load_layer& layer, HDC dc, const double u[3], const double v[3], int hx, int hy,
               double s, const load_scale& k, COLORREF colour)
{
    const double g = floored(s, k.floor, k.largest);
    double r = g * k.factor;
    int end = 1;
    if (r < 0) {
        end = 2;
        r = -r;
    }
    const POINT a = draw_moment_arrow(dc, hx, hy, r, u, v, colour, end);
    load_arrow_mark m{hx, hy, int(a.x), int(a.y), ""};
    if (opt(show_load_values) && inside_drawing_bounds(hx, hy)) {
        char text[64];
        label_text(text, sizeof text, s, ul_moment);
        layer.label(a.x, a.y, text);
        m.label = text;
    }
    marks.push_back(m);
}

} // namespace

void write_value_label(HDC dc, const char* text, int ax, int ay, int quadrant, COLORREF colour)
{
    const POINT at = label_corner(dc, text, ax, ay, quadrant);
    SetTextColor(dc, colour);
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, at.x, at.y, text, int(std::strlen(text)));
}

arrow_anchor draw_arrow(HDC dc, const double direction[3], const double point[3], double value,
                        double length_scale, int head_x, int head_y, int filled_head,
                        COLORREF colour)
{
    const arrow_shape s = arrow_geometry(direction, point, value, length_scale, head_x, head_y);
    paint_arrow(dc, s, filled_head, colour);
    return s.anchor;
}

POINT draw_moment_arrow(HDC dc, int x, int y, double radius, const double u[3], const double v[3],
                        COLORREF colour, int end)
{
    POINT anchor{x, y};
    if (!inside_drawing_bounds(x, y))
        return anchor;
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    const int text_height = tm.tmHeight + tm.tmExternalLeading;
    POINT p[17];
    for (int k = 0; k < 13; ++k) {
        const double angle = (135.0 - 22.5 * k) * 3.14159265358979323846 / 180.0;
        p[k] = symbol_point(x, y, radius, u, v, std::round(std::cos(angle) * 1e4) / 1e4,
                            std::round(std::sin(angle) * 1e4) / 1e4);
    }
    const double head[4][2] = {{-0.7071, 1.2929}, {0, 0.7071}, {-0.7071, -1.2929}, {0, -0.7071}};
    for (int k = 0; k < 4; ++k)
        p[13 + k] = symbol_point(x, y, radius, u, v, head[k][0], head[k][1]);
    for (int k = 0; k < 12; ++k)
        draw_line(dc, p[k].x, p[k].y, p[k + 1].x, p[k + 1].y, colour, 0);
    HPEN pen = CreatePen(PS_SOLID, 0, colour);
    HBRUSH brush = CreateSolidBrush(colour);
    HGDIOBJ old_pen = SelectObject(dc, pen), old_brush = SelectObject(dc, brush);
    const POINT tri[3] = {end == 2 ? p[12] : p[0], end == 2 ? p[15] : p[13],
                          end == 2 ? p[16] : p[14]};
    Polygon(dc, tri, 3);
    SelectObject(dc, old_brush);
    SelectObject(dc, old_pen);
    DeleteObject(brush);
    DeleteObject(pen);
    LONG top = p[0].y;
    for (int k = 1; k < 12; ++k)
        top = std::min(top, p[k].y);
    const LONG bottom = printing ? pGP->plot_bottom : bitmap_side - 1;
    anchor.x = p[2].x;
    anchor.y = std::min(bottom, top) - text_height;
    return anchor;
}

void draw_joint_loads(HDC dc, int which)
{
    HGDIOBJ old_font = SelectObject(dc, font_value);
    SetTextColor(dc, col_joint_load);
    auto sums = scratch<double>(size_t(joint_count + 10) * 6, "jt_loads");
    bool any = false;
    for (int i = 0; i < node_load_count; ++i) {
        const node_load_rec& l = all_node_loads[i];
        if (l.kind != 'L' || l.joint < 1 || l.joint > joint_count)
            continue;
        static const char slots[] = "XYZxyz";
        const char* at = l.dir ? std::strchr(slots, l.dir) : nullptr;
        if (!at)
            continue;
        sums[size_t(l.joint - 1) * 6 + size_t(at - slots)] += l.value;
        any = true;
    }
    if (!any) {
        SelectObject(dc, old_font);
        return;
    }
    double f = 0, m = 0;
    for (int j = 0; j < joint_count; ++j)
        for (int s = 0; s < 6; ++s)
            (s < 3 ? f : m) = std::max(s < 3 ? f : m, std::fabs(sums[size_t(j) * 6 + s]));
    const load_scale force = scale_for(f, 30, 80, 1), moment = scale_for(m, 30, 80, 3);
    static const double axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    static const double minus_z[3] = {0, 0, -1};
    const double* planes[3][2] = {{minus_z, axes[1]}, {axes[2], axes[0]}, {axes[0], axes[1]}};
    load_layer layer(dc, col_joint_load);
    for (int j = 0; j < joint_count; ++j) {
        if ((which >= 0 && which != j) || !(pGP->joint_sel[j] & 0x01))
            continue;
        const joint_rec& jr = joint_data[j];
        const double at[3] = {jr.x, jr.y, jr.z};
        const POINT h = surface_of(at);
        for (int s = 0; s < 6; ++s) {
            const double v = sums[size_t(j) * 6 + s];
            if (v * v <= model_tolerance || !inside_drawing_bounds(h.x, h.y))
                continue;
            if (s < 3)
                force_at(layer, dc, axes[s], at, h.x, h.y, v, force);
            else
                moment_at(layer, dc, planes[s - 3][0], planes[s - 3][1], h.x, h.y, v, moment,
                          col_joint_load);
        }
    }
    layer.finish();
    SelectObject(dc, old_font);
}

void draw_point_loads(HDC dc, int which)
{
    constexpr int room = 5000;
    struct position {
        int dir;
        double location, value;
    };
    auto table = scratch<position>(room, "pl_plot");
    HGDIOBJ old_font = SelectObject(dc, font_value);
    SetTextColor(dc, col_point_load);
    double f = 0, m = 0;
    bool any = false;
    for (int i = 0; i < point_load_count; ++i) {
        const point_load_rec& l = all_point_loads[i];
        if (l.member < 1 || l.member > member_count || !(bm_data[l.member - 1].flags & bmf_active))
            continue;
        any = true;
        (l.dir < 125 ? f : m) = std::max(l.dir < 125 ? f : m, std::fabs(l.value));
    }
    if (!any) {
        SelectObject(dc, old_font);
        return;
    }
    const load_scale force = scale_for(f, 20, 80, 1), moment = scale_for(m, 20, 80, 3);
    load_layer layer(dc, col_point_load);
    // Each member's loads in their order, gathered in one pass.
    std::vector<std::vector<int>> on_member(size_t(std::max(member_count, 0)));
    for (int i = 0; i < point_load_count; ++i) {
        const int m = all_point_loads[i].member;
        if (m >= 1 && m <= member_count && member_wanted(m - 1, which))
            on_member[size_t(m - 1)].push_back(i);
    }
    for (int mi = 0; mi < member_count; ++mi) {
        member_frame fr;
        if (!member_wanted(mi, which) || !frame_of(mi, fr))
            continue;
        int used = 0;
        position_index index;
        for (int i : on_member[size_t(mi)]) {
            const point_load_rec& l = all_point_loads[i];
            if (l.value == 0)
                continue;
            double at = l.location < 0 ? -l.location / 100 * fr.length : l.location;
            if (at >= fr.length)
                at = 0.99999 * fr.length;
            else if (at <= 0)
                at = 0.00001 * fr.length;
            const int k = index.find(l.dir, at, [&](int n) {
                return at > 0.999 * table[n].location && at < 1.001 * table[n].location;
            });
            if (k >= 0)
                table[k].value += l.value;
            else if (used < room) {
                table[used] = position{l.dir, at, l.value};
                index.add(l.dir, at, used++);
            }
        }
        for (int k = 0; k < used; ++k) {
            const position& p = table[k];
            if (p.value == 0)
                continue;
            double at[3];
            along(fr, p.location, at);
            const POINT h = surface_of(at);
            if (!inside_drawing_bounds(h.x, h.y))
                continue;
            double dir[3];
            if (p.dir < 125) {
                if (load_vector(p.dir, fr.x, fr.y, fr.z, dir))
                    force_at(layer, dc, dir, at, h.x, h.y, p.value, force);
                continue;
            }
            const double minus_z[3] = {-fr.z[0], -fr.z[1], -fr.z[2]};
            if (p.dir == 127)
                moment_at(layer, dc, fr.x, fr.y, h.x, h.y, p.value, moment, col_point_load);
            else if (p.dir == 126)
                moment_at(layer, dc, fr.z, fr.x, h.x, h.y, p.value, moment, col_point_load);
            else if (p.dir == 125)
                moment_at(layer, dc, minus_z, fr.y, h.x, h.y, p.value, moment, col_point_load);
        }
    }
    layer.finish();
    SelectObject(dc, old_font);
}

namespace {

// The share of a load along the member's length that acts across it.
double across_factor(const dist_load_rec& l, const member_frame& fr)
{
    if (l.dir == 'L')
        return std::sqrt(fr.x[1] * fr.x[1] + fr.x[2] * fr.x[2]);
    if (l.dir == 'V')
        return std::sqrt(fr.x[2] * fr.x[2] + fr.x[0] * fr.x[0]);
    return 1.0;
}

// The world length per unit of load, so that the largest load of any member draws 40 pixels
// long; false when no load lies on a member.
bool dist_load_scale(double* sw)
{
    double w = 0;
    bool any = false;
    for (int i = 0; i < dist_load_count; ++i) {
        const dist_load_rec& l = all_direct_dist_loads[i];
        member_frame fr;
        if (l.member < 1 || l.member > member_count || !frame_of(l.member - 1, fr))
            continue;
        any = true;
        const double k = across_factor(l, fr);
        w = std::max({w, std::fabs(l.w_start) * k, std::fabs(l.w_end) * k});
    }
    *sw = w != 0 ? px(40) / (w * pGP->scale) : 1.0;
    return any;
}

// One distributed load as drawn: the loads of a member that act over the same stretch in the
// same direction are summed into one.
struct dist_entry {
    int dir;                  // the load's direction code, 'L' and 'V' made 'X' and 'Y'
    double start, end;        // locations along the member
    double w_start, w_end;    // values there
};
constexpr int dist_entry_room = 2000;

// The loads of member mi summed into table (dist_entry_room entries); the count of entries.
int collect_dist_loads(int mi, const member_frame& fr, dist_entry* table)
{
    int used = 0;
    for (int i = 0; i < dist_load_count; ++i) {
        const dist_load_rec& l = all_direct_dist_loads[i];
        if (l.member != mi + 1)
            continue;
        const double k = across_factor(l, fr);
        const int d = l.dir == 'L' ? 'X' : l.dir == 'V' ? 'Y' : l.dir;
        double ws = l.w_start * k, we = l.w_end * k;
        double s = l.x_start < 0 ? -l.x_start / 100 * fr.length : l.x_start;
        double e = l.x_end < 0 ? -l.x_end / 100 * fr.length : l.x_end;
        if (e == 0 || e > fr.length)
            e = fr.length;
        if (s <= 0)
            s = 0;
        if (!(e > s))
            ws = we = 0;
        int n = 0;
        if (ws != 0 || we != 0)
            while (n < used && !(table[n].dir == d && near_ratio(s, table[n].start) &&
                                 near_ratio(e, table[n].end)))
                ++n;
        else
            n = used;
        if (n < used) {
            table[n].w_start += ws;
            table[n].w_end += we;
        } else if (used < dist_entry_room) {
            table[used++] = dist_entry{d, s, e, ws, we};
        }
    }
    return used;
}

// One entry's arrows, about 10 pixels apart, their top edge, and the values at its ends.
void draw_dist_entry(load_layer& layer, HDC dc, const member_frame& fr, const dist_entry& entry,
                     double sw)
{
    if (entry.w_start == 0 && entry.w_end == 0)
        return;
    double v[3];
    if (!load_vector(entry.dir, fr.x, fr.y, fr.z, v))
        return;
    const double spacing = px(10) / pGP->scale;
    const double span = entry.end - entry.start;
    const double ratio = span / spacing;
    int k = trunc_px(ratio);
    if (ratio - k > 0.499)
        ++k;
    k = std::min(k, max_dist_intervals);
    const double step = k == 0 ? span : span / k;
    const double change = k == 0 ? 0 : (entry.w_end - entry.w_start) / k;
    const int arrows = k == 0 ? 1 : k;
    auto arrow = [&](int i, POINT& head) {
        const bool at_end = i == arrows;
        const double loc = at_end ? entry.end : entry.start + i * step;
        const double value = at_end ? entry.w_end : entry.w_start + i * change;
        double at[3];
        along(fr, loc, at);
        head = surface_of(at);
        ++dist_arrows;
        const arrow_shape shape = arrow_geometry(v, at, value, sw, head.x, head.y);
        layer.arrow(shape, 0);
        return shape.anchor;
    };
    // The first and the last arrow always: their tails carry the labels and the top edge.
    POINT first_head{}, last_head{}, head{};
    const arrow_anchor first = arrow(0, first_head);
    double from[3], to[3];
    along(fr, entry.start, from);
    along(fr, entry.end, to);
    const arrow_range shown = visible_arrows(from, to, arrows);
    for (int i = shown.first; i <= shown.last; ++i)
        arrow(i, head);
    const arrow_anchor last = arrow(arrows, last_head);
    load_arrow_mark first_mark{int(first_head.x), int(first_head.y), first.x, first.y, ""};
    load_arrow_mark last_mark{int(last_head.x), int(last_head.y), last.x, last.y, ""};
    if (opt(show_load_values)) {
        char text[64];
        label_text(text, sizeof text, entry.w_start, ul_linear_force);
        const POINT at = label_corner(dc, text, first.x, first.y, first.quadrant);
        layer.label(at.x, at.y, text);
        first_mark.label = text;
        if (entry.w_end != entry.w_start) {
            label_text(text, sizeof text, entry.w_end, ul_linear_force);
            const POINT end_at = label_corner(dc, text, last.x, last.y, last.quadrant);
            layer.label(end_at.x, end_at.y, text);
            last_mark.label = text;
        }
    }
    marks.push_back(first_mark);
    marks.push_back(last_mark);
    draw_line(dc, first.x, first.y, last.x, last.y, col_dist_load, 0);
}

} // namespace

void draw_dist_loads(HDC dc, int which)
{
    auto table = scratch<dist_entry>(dist_entry_room, "load_dir");
    double sw = 1.0;
    if (!dist_load_scale(&sw))
        return;
    HGDIOBJ old_font = SelectObject(dc, font_value);
    load_layer layer(dc, col_dist_load);
    for (int mi = 0; mi < member_count; ++mi) {
        member_frame fr;
        if (!member_wanted(mi, which) || !frame_of(mi, fr) || fr.length <= 0)
            continue;
        const int used = collect_dist_loads(mi, fr, table.get());
        for (int n = 0; n < used; ++n)
            draw_dist_entry(layer, dc, fr, table[n], sw);
    }
    layer.finish();
    SelectObject(dc, old_font);
}

void draw_loads(HDC dc, int which)
{
    if (which < 0) {
        marks.clear();
        dist_arrows = 0;
        arrows_painted = 0;
    }
    if (!opt(show_loads))
        return;
    if (opt(show_joint_loads))
        draw_joint_loads(dc, which);
    if (opt(show_point_loads))
        draw_point_loads(dc, which);
    if (opt(show_dist_loads))
        draw_dist_loads(dc, which);
}

const std::vector<load_arrow_mark>& load_arrows_drawn()
{
    return marks;
}

int dist_load_arrows_drawn()
{
    return dist_arrows;
}

void forget_load_arrows()
{
    marks.clear();
    dist_arrows = 0;
    arrows_painted = 0;
}

int load_arrows_painted()
{
    return arrows_painted;
}
