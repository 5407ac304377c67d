#include "views/selection.h"

#include "model/records.h"
#include "views/projection.h"

#include <cmath>

namespace {

constexpr double tolerance = 0.1;
constexpr double vertical_slope = 1e7;

bool near(double a, double b)
{
    return std::fabs(a - b) <= tolerance;
}

bool strictly_between(double v, double a, double b)
{
    return (v > a && v < b) || (v > b && v < a);
}

bool between(double v, double a, double b)
{
    return (v >= a && v <= b) || (v >= b && v <= a);
}

struct line_form {
    double m, c;
    bool vertical() const { return m > 1e6 && c > 1e6; }
};

line_form form_of(double x1, double y1, double x2, double y2)
{
    const double dx = x2 - x1;
    if (std::fabs(dx) >= tolerance) {
        const double m = (y2 - y1) / dx;
        return {m, y1 - m * x1};
    }
    return {vertical_slope, vertical_slope};
}

int general_test(double x1, double x2, double x3, double x4, line_form a, line_form b)
{
    const double t2 = tolerance * tolerance;
    const double dm = (a.m - b.m) * (a.m - b.m), dc = (a.c - b.c) * (a.c - b.c);
    if (dm < t2 && dc > t2)
        return 0;
    if (dm < t2 && dc < t2)
        return between(x3, x1, x2) || between(x4, x1, x2) || (x3 <= x1 && x2 <= x4) ||
               (x3 <= x2 && x1 <= x4);
    const double x = (a.c - b.c) / (b.m - a.m);
    auto inside = [&](double p, double q) {
        return x > std::min(p, q) - tolerance && x < std::max(p, q) + tolerance;
    };
    return inside(x1, x2) && inside(x3, x4);
}

} // namespace

int segments_cross(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                   double y4)
{
    if ((near(x1, x2) && near(y1, y2)) || (near(x3, x4) && near(y3, y4)))
        return 0;
    const double ends_a[2][2] = {{x1, y1}, {x2, y2}};
    const double ends_b[2][2] = {{x3, y3}, {x4, y4}};
    for (const auto& a : ends_a)
        for (const auto& b : ends_b)
            if (near(a[0], b[0]) && near(a[1], b[1]))
                return 1;
    const line_form a = form_of(x1, y1, x2, y2), b = form_of(x3, y3, x4, y4);
    if (!a.vertical() && b.vertical()) {
        if (strictly_between(x4, x1, x2) && strictly_between(a.m * x4 + a.c, y3, y4))
            return 1;
        return general_test(x1, x2, x3, x4, a, b);
    }
    if (!a.vertical())
        return general_test(x1, x2, x3, x4, a, b);
    if (!b.vertical())
        return strictly_between(x2, x3, x4) && strictly_between(b.m * x2 + b.c, y1, y2);
    if (std::fabs(x2 - x4) >= tolerance)
        return 0;
    return between(y3, y1, y2) || between(y4, y1, y2) || (y1 <= y3 && y4 <= y2) ||
           (y2 <= y3 && y4 <= y1);
}

int polygon_is_simple(const int* xs, const int* ys, int count)
{
    if (count <= 3)
        return 1;
    for (int i = 0; i + 1 < count; ++i)
        for (int j = i + 2; j <= count - 2; ++j)
            if (segments_cross(xs[i], ys[i], xs[i + 1], ys[i + 1], xs[j], ys[j], xs[j + 1],
                               ys[j + 1]))
                return 0;
    return 1;
}

void line_select(int cmd, int x1, int y1, int x2, int y2)
{
    plot_params& p = *pGP;
    for (int m = 0; m < member_count; ++m) {
        uint8_t& sel = p.member_sel[m];
        const bm_rec& b = bm_data[m];
        if ((sel & 0x02) || b.i_joint < 1 || b.i_joint > joint_count || b.j_joint < 1 ||
            b.j_joint > joint_count)
            continue;
        const screen_point i = joint_to_screen(b.i_joint);
        const screen_point j = joint_to_screen(b.j_joint);
        const clipped_segment s = clip_segment(i.sx, i.sy, j.sx, j.sy);
        if (s.off)
            continue;
        if (!segments_cross(s.x1 - p.bitmap_off_x, s.y1 - p.bitmap_off_y, s.x2 - p.bitmap_off_x,
                            s.y2 - p.bitmap_off_y, x1, y1, x2, y2))
            continue;
        if (cmd == 5706)
            sel |= 0x01;
        else if (cmd == 5707)
            sel &= uint8_t(~0x01);
    }
}

// The inside test of polygon selection belongs to the selection strip, which this program does
// not have yet: no item changes.
void polygon_select(int, const int*, const int*, int)
{
}
