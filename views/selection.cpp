/*
 * Decides which joints and members of pGP's view a drawn line or polygon touches, and sets or
 * clears bit 0x01 of their selection bytes. Members are tested by projecting their end joints to
 * pixels, removing the bitmap offsets and checking for a crossing with the drawn segment. Joints
 * are tested against the closed polygon after it passes checks for repeated vertices, vertices
 * lying on edges and crossing edges. Polygons that turn one way use a same-side test, and those
 * that turn both ways use a count of crossings. Bit 0x02 exempts a joint or member from both
 * selections.
 */
#include "views/selection.h"

#include "platform/win.h"

#include "model/records.h"
#include "views/projection.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace {

// Distances and cross products within 0.1 count as equal or zero.
constexpr double tolerance = 0.1;
// Sentinel slope and intercept that mark a segment with |dx| under the tolerance as vertical.
// vertical() treats any form with both values above 1e6 as vertical.
constexpr double vertical_slope = 1e7;

bool near(double a, double b)
{
    return std::fabs(a - b) <= tolerance;
}

// The order of a and b does not matter. strictly_between excludes the ends, and between includes
// them.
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

// Compares the lines of two segments; slopes or intercepts are alike when their squared difference
// is below 0.01. Parallel distinct lines never meet, and the same line meets when the x spans
// overlap. Otherwise the intersection x must lie inside both x spans, each widened by the
// tolerance.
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
    // A segment whose ends lie within the tolerance of each other crosses nothing.
    if ((near(x1, x2) && near(y1, y2)) || (near(x3, x4) && near(y3, y4)))
        return 0;
    const double ends_a[2][2] = {{x1, y1}, {x2, y2}};
    const double ends_b[2][2] = {{x3, y3}, {x4, y4}};
    // Segments that share an end (within the tolerance) always cross, so adjacent polygon edges
    // always count as crossing.
    for (const auto& a : ends_a)
        for (const auto& b : ends_b)
            if (near(a[0], b[0]) && near(a[1], b[1]))
                return 1;
    const line_form a = form_of(x1, y1, x2, y2), b = form_of(x3, y3, x4, y4);
    // A non-vertical a against a vertical b is a hit when b's x lies strictly inside a's x span
    // and a's height there lies strictly inside b's y span. For example, a from (0,0) to (10,10)
    // and b at x = 5 from y = -1 to 20 cross. Otherwise the general test decides.
    if (!a.vertical() && b.vertical()) {
        if (strictly_between(x4, x1, x2) && strictly_between(a.m * x4 + a.c, y3, y4))
            return 1;
        return general_test(x1, x2, x3, x4, a, b);
    }
    if (!a.vertical())
        return general_test(x1, x2, x3, x4, a, b);
    if (!b.vertical())
        return strictly_between(x2, x3, x4) && strictly_between(b.m * x2 + b.c, y1, y2);
    // Two vertical segments cross only on the same x, and only when their y spans overlap.
    if (std::fabs(x2 - x4) >= tolerance)
        return 0;
    return between(y3, y1, y2) || between(y4, y1, y2) || (y1 <= y3 && y4 <= y2) ||
           (y2 <= y3 && y4 <= y1);
}

int polygon_is_simple(const int* xs, const int* ys, int count)
{
    // Three or fewer points cannot cross themselves.
    if (count <= 3)
        return 1;
    // Edge i (points i and i+1) is tested against edges j ≥ i + 2 that end no later than point
    // count - 1, which skips the adjacent edge that would count as crossing at the shared point.
    // With count 5, the pairs are (0,2), (0,3) and (1,3).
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
        // Members with bit 0x02 set or with joint numbers out of range are left alone.
        if ((sel & 0x02) || b.i_joint < 1 || b.i_joint > joint_count || b.j_joint < 1 ||
            b.j_joint > joint_count)
            continue;
        const screen_point i = joint_to_screen(b.i_joint);
        const screen_point j = joint_to_screen(b.j_joint);
        const clipped_segment s = clip_segment(i.sx, i.sy, j.sx, j.sy);
        if (s.off)
            continue;
        // The clipped ends are rounded surface pixels; subtracting the bitmap offsets brings them
        // into the frame of the drawn line.
        if (!segments_cross(s.x1 - p.bitmap_off_x, s.y1 - p.bitmap_off_y, s.x2 - p.bitmap_off_x,
                            s.y2 - p.bitmap_off_y, x1, y1, x2, y2))
            continue;
        // 5706 selects and 5707 deselects; any other command changes nothing.
        if (cmd == 5706)
            sel |= 0x01;
        else if (cmd == 5707)
            sel &= uint8_t(~0x01);
    }
}

namespace {

struct edge_form {
    double m, c;
    bool vertical;
};

edge_form edge_of(const poly_point& a, const poly_point& b)
{
    const line_form f = form_of(a.x, a.y, b.x, b.y);
    return {f.m, f.c, f.vertical()};
}

// Orientation bits and the shape errors 4 to 6 of the closed polygon points[0..n].
int check_polygon(const std::vector<poly_point>& pts, int n, const std::vector<edge_form>& edges,
                  int* orientation)
{
    *orientation = 0;
    // z is the cross product of the edges into and out of vertex k. Bit 1 marks a negative turn
    // and bit 2 a positive one, so 3 means the polygon turns both ways.
    for (int k = 1; k <= n - 1; ++k) {
        const double z = (pts[k].x - pts[k - 1].x) * (pts[k + 1].y - pts[k].y) -
                         (pts[k + 1].x - pts[k].x) * (pts[k].y - pts[k - 1].y);
        if (z < -tolerance)
            *orientation |= 1;
        if (z > tolerance)
            *orientation |= 2;
        // edges[k] runs from point k-1 to point k; edges[0] is unused.
        const edge_form& e = edges[k];
        for (int j = k + 1; j <= n; ++j) {
            // Error 4: a later vertex repeats vertex k.
            if (near(pts[j].x, pts[k].x) && near(pts[j].y, pts[k].y))
                return 4;
            // Error 5: vertex j lies on the line of edge k and strictly inside that edge's span.
            // The span is its x span from point k-1 to point k, or its y span when the edge is
            // vertical.
            if (j < n) {
                const bool on_line = e.vertical ? near(pts[j].x, pts[k].x)
                                                : near(e.m * pts[j].x + e.c, pts[j].y);
                const bool inside_edge =
                    e.vertical ? strictly_between(pts[j].y, std::min(pts[k - 1].y, pts[k].y) + tolerance,
                                                  std::max(pts[k - 1].y, pts[k].y) - tolerance)
                               : pts[k - 1].x + tolerance < pts[j].x && pts[j].x < pts[k].x - tolerance;
                if (on_line && inside_edge)
                    return 5;
            }
            const edge_form& f = edges[j];
            // Error 6: two non-parallel edges whose intersection lies well inside both x spans.
            // Adjacent edges meet at the end of their spans, so they are never flagged.
            if (std::fabs(e.m - f.m) < tolerance)
                continue;
            const double x = (f.c - e.c) / (e.m - f.m);
            auto deep_inside = [&](int edge) {
                const double lo = std::min(pts[edge - 1].x, pts[edge].x);
                const double hi = std::max(pts[edge - 1].x, pts[edge].x);
                return x > lo + tolerance && x < hi - tolerance;
            };
            if (deep_inside(k) && deep_inside(j))
                return 6;
        }
    }
    return 0;
}

bool inside_convex(const std::vector<poly_point>& pts, int n, int orientation, double px,
                   double py)
{
    // The polygon's own turns count with the point's: a point right of an edge of a polygon
    // that turns left is outside.
    bool negative = (orientation & 1) != 0, positive = (orientation & 2) != 0;
    for (int k = 1; k <= n; ++k) {
        // The sign of the cross product of edge k with the vector from point k to the test point
        // tells which side of the edge the point is on. A point within the tolerance of an edge
        // line sets no flag, so it counts as inside.
        const double v = (pts[k].x - pts[k - 1].x) * (py - pts[k].y) -
                         (px - pts[k].x) * (pts[k].y - pts[k - 1].y);
        negative = negative || v < -tolerance;
        positive = positive || v > tolerance;
    }
    return !(negative && positive);
}

bool inside_concave(const std::vector<poly_point>& pts, int n, const std::vector<edge_form>& edges,
                    double px, double py)
{
    // Collects the distinct y levels of the vertices, then sorts them. Two levels count as one
    // when their absolute values differ by less than the tolerance.
    std::vector<double> levels;
    for (int k = 0; k < n; ++k) {
        bool known = false;
        for (double y : levels)
            known = known || std::fabs(std::fabs(y) - std::fabs(pts[k].y)) < tolerance;
        if (!known)
            levels.push_back(pts[k].y);
    }
    std::sort(levels.begin(), levels.end());
    // Only the lowest band whose upper level lies above py is examined.
    for (std::size_t b = 0; b + 1 < levels.size(); ++b) {
        if (!(levels[b + 1] > py))
            continue;
        int count = 0;
        double last_x = 0;
        // A horizontal line at py crosses each edge that spans the whole band, and that crossing
        // is counted when its x is at or left of px. An odd count, or px within the tolerance of
        // the last x found, means inside. For the square (0,0),(10,0),(10,10),(0,10) and the point
        // (5,5), only the edge at x = 0 counts, so the point is inside.
        for (int k = 1; k <= n; ++k) {
            const double lo = std::min(pts[k - 1].y, pts[k].y);
            const double hi = std::max(pts[k - 1].y, pts[k].y);
            if (lo > levels[b] + tolerance || hi < levels[b + 1] - tolerance)
                continue;
            const edge_form& e = edges[k];
            last_x = e.vertical || e.m == 0 ? pts[k - 1].x : (py - e.c) / e.m;
            if (last_x <= px)
                ++count;
        }
        return count % 2 == 1 || near(px, last_x);
    }
    // A point at or above the highest level is outside.
    return false;
}

template <typename T>
std::vector<T> scratch(std::size_t n, const char* label)
{
    // Returns n value-initialised elements; a failed allocation goes to alloc_failure with label.
    try {
        return std::vector<T>(n);
    } catch (const std::bad_alloc&) {
        alloc_failure(label);
    }
}

} // namespace

// pts_in holds n + 1 points, the last equal to the first. error is set to 1 when the polygon is
// not closed, 2 for fewer than 3 sides, 3 for more than 1000, and 4 to 6 from check_polygon.
void point_in_poly(int n, const poly_point* pts_in, int count, const poly_point* xy, int* inside,
                   int* error)
{
    *error = 0;
    if (n < 1) {
        *error = 2;
        return;
    }
    const std::vector<poly_point> pts(pts_in, pts_in + n + 1);
    if (!near(pts[0].x, pts[std::size_t(n)].x) || !near(pts[0].y, pts[std::size_t(n)].y)) {
        *error = 1;
        return;
    }
    if (n < 3 || n > 1000) {
        *error = n < 3 ? 2 : 3;
        return;
    }
    double x_min = pts[0].x, x_max = pts[0].x, y_min = pts[0].y, y_max = pts[0].y;
    std::vector<edge_form> edges = scratch<edge_form>(std::size_t(n) + 1, "pconcave");
    for (int k = 1; k <= n; ++k) {
        x_min = std::min(x_min, pts[k].x);
        x_max = std::max(x_max, pts[k].x);
        y_min = std::min(y_min, pts[k].y);
        y_max = std::max(y_max, pts[k].y);
        edges[std::size_t(k)] = edge_of(pts[k - 1], pts[k]);
    }
    int orientation = 0;
    if ((*error = check_polygon(pts, n, edges, &orientation)) != 0)
        return;
    // Polygons that turn one way only, or not at all, take the convex test.
    const bool concave = orientation == 3;
    for (int i = 0; i < count; ++i) {
        const double px = xy[i].x, py = xy[i].y;
        // Points outside the bounding box, widened by the tolerance, are skipped, and their inside
        // entries stay as the caller set them.
        if (px < x_min - tolerance || px > x_max + tolerance || py < y_min - tolerance ||
            py > y_max + tolerance)
            continue;
        inside[i] = concave ? inside_concave(pts, n, edges, px, py)
                            : inside_convex(pts, n, orientation, px, py);
    }
}

void polygon_select(int cmd, const int* xs, const int* ys, int n)
{
    plot_params& p = *pGP;
    // The clicked points are closed by repeating the first one as point n.
    std::vector<poly_point> points = scratch<poly_point>(std::size_t(std::max(n, 0)) + 1, "click_coords");
    for (int k = 0; k < n; ++k)
        points[std::size_t(k)] = {double(xs[k]), double(ys[k])};
    if (n > 0)
        points[std::size_t(n)] = points[0];
    std::vector<poly_point> joint_pixels = scratch<poly_point>(std::size_t(joint_count), "node_pix");
    for (int j = 0; j < joint_count; ++j) {
        const screen_point s = joint_to_screen(j + 1);
        // Joint pixels lose the bitmap offsets so that they share the frame of the clicked points;
        // inside starts all zero.
        joint_pixels[std::size_t(j)] = {s.sx - p.bitmap_off_x, s.sy - p.bitmap_off_y};
    }
    std::vector<int> inside = scratch<int>(std::size_t(joint_count), "point_in_poly");
    // error starts at 2, so an empty polygon reports too few sides without being tested.
    int error = 2;
    if (n >= 1)
        point_in_poly(n, points.data(), joint_count, joint_pixels.data(), inside.data(), &error);
    // Errors 1, 4, 5 and 6 all show the invalid-polygon message, and nothing is then selected.
    if (error) {
        const char* text = error == 2   ? "The polygon must have at least 3 sides!"
                           : error == 3 ? "The polygon has too many sides!"
                                        : "Invalid polygon!";
        MessageBox(nullptr, text, "Error", MB_ICONERROR);
        return;
    }
    // 5704 selects; any other command deselects.
    const bool select = cmd == 5704;
    for (int j = 0; j < joint_count; ++j) {
        uint8_t& sel = p.joint_sel[j];
        if (!inside[std::size_t(j)] || (sel & 0x02))
            continue;
        sel = select ? uint8_t(sel | 0x01) : uint8_t(sel & ~0x01);
    }
    for (int m = 0; m < member_count; ++m) {
        const bm_rec& b = bm_data[m];
        uint8_t& sel = p.member_sel[m];
        if (b.i_joint < 1 || b.i_joint > joint_count || b.j_joint < 1 || b.j_joint > joint_count)
            continue;
        // A member changes only when both of its joints are inside.
        if (!inside[std::size_t(b.i_joint - 1)] || !inside[std::size_t(b.j_joint - 1)] ||
            (sel & 0x02))
            continue;
        sel = select ? uint8_t(sel | 0x01) : uint8_t(sel & ~0x01);
    }
}
