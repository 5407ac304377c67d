/*
 * Draws the analysis results of pGP's view onto a device context: support reactions as arrows and
 * moment arcs, member force diagrams as filled or outlined ordinates, and the magnified deflected
 * shape. Each routine reads the result arrays and model records directly and turns world points
 * into pixels through the projection routines. It skips joints and members that are unselected,
 * inactive or out of range. Result blocks are found through order tables that map a member or
 * joint index to its row. Reaction arrows and diagram extreme labels are kept in file-level lists,
 * which the accessors return and forget_drawn_marks empties.
 */
#include "views/results_drawing.h"

#include "platform/win.h"

#include "model/codes.h"
#include "model/format.h"
#include "model/records.h"
#include "model/results.h"
#include "model/units.h"
#include "shell/draw_resources.h"
#include "views/projection.h"
#include "views/supports_members.h"
#include "views/view_colours.h"
#include "views/view_paint.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

namespace {

// One entry per arrow or arc drawn by the last draw_reactions call, holding its joint pixel and
// label anchor. draw_reactions empties the list on entry, even when it then draws nothing.
std::vector<load_arrow_mark> reaction_marks;
// Extreme-value labels of the diagrams. The list is emptied only when every member is redrawn
// (which < 0), so drawing one member appends to the labels already kept.
std::vector<diagram_label_mark> diagram_marks;

// Allocates count ints without throwing and sets each to -1, the mark for no entry. A failed
// allocation goes to alloc_failure with label.
std::unique_ptr<int[]> order_table(size_t count, const char* label)
{
    int* p = new (std::nothrow) int[count];
    if (!p)
        alloc_failure(label);
    std::fill(p, p + count, -1);
    return std::unique_ptr<int[]>(p);
}

// For each member index, the number of its block of result_points records.
template <class Rec>
std::unique_ptr<int[]> block_order(const Rec* records, const char* label)
{
    // Block b starts at record b × result_points and is tagged by the member of its first record.
    // With result_points 5, block 2 starts at record 10, and if that record names member 7 then
    // order[7] = 2. Members that no block names keep -1, and the callers skip them.
    auto order = order_table(size_t(member_count) + 100, label);
    if (records && result_points > 0)
        for (int b = 0; b < member_count; ++b) {
            const int m = records[size_t(b) * size_t(result_points)].member;
            if (m >= 0 && m < member_count)
                order[m] = b;
        }
    return order;
}

POINT surface_of(double x, double y, double z)
{
    const screen_point s = point_to_screen(x, y, z);
    return POINT{round_px(s.sx), round_px(s.sy)};
}

// A member is drawn when which is negative or equals its index, bit 0x01 of its selection byte is
// set, it carries bmf_active and both joint numbers lie in 1..joint_count, which keeps the
// joint_data lookups that follow in range.
bool drawable_member(int m, int which)
{
    return (which < 0 || which == m) && m < member_count && (pGP->member_sel[m] & 0x01) &&
           (bm_data[m].flags & bmf_active) && bm_data[m].i_joint >= 1 &&
           bm_data[m].i_joint <= joint_count && bm_data[m].j_joint >= 1 &&
           bm_data[m].j_joint <= joint_count;
}

// Maps the diagram option 1..6 to the axial force, the two shears, the torque and the two moments.
// Any other kind gives 0, so its diagram is flat.
double component(const force_rec& r, int kind)
{
    switch (kind) {
    case 1: return r.axial;
    case 2: return r.shear_y;
    case 3: return r.shear_z;
    case 4: return r.torque;
    case 5: return r.moment_y;
    case 6: return r.moment_z;
    default: return 0;
    }
}

} // namespace

void draw_reactions(HDC dc)
{
    reaction_marks.clear();
    // Bits 0..5 enable Fx, Fy, Fz, Mx, My and Mz in that order, and bit 0x40 adds value labels.
    // With none of the six bits set, nothing is drawn.
    const int bits = opt(reactions);
    if (react_count < 2 || !results_present || !react_results || (bits & 0x3f) == 0)
        return;
    HGDIOBJ old_font = SelectObject(dc, font_value);
    SetTextColor(dc, col_reaction);
    // The last reaction record is not drawn, so fewer than two records leave nothing to draw.
    const int rows = react_count - 1;
    auto value_of = [](const react_rec& r, int c) {
        const double v[6] = {r.fx, r.fy, r.fz, r.mx, r.my, r.mz};
        return v[c];
    };
    // First pass: the largest enabled, unlocked force (f) and moment (m) magnitudes over all rows,
    // so that every arrow shares one scale.
    double f = 0, m = 0;
    for (int i = 0; i < rows; ++i)
        for (int c = 0; c < 6; ++c) {
            const double v = value_of(react_results[i], c);
            if (!(bits & (1 << c)) || is_locked(v))
                continue;
            (c < 3 ? f : m) = std::max(c < 3 ? f : m, std::fabs(v));
        }
    // Pixel length for the largest value; only a printed drawing is enlarged by size_factor.
    const double lmax = printing ? pGP->reaction_px * size_factor : pGP->reaction_px;
    // A third of each maximum is the shortest length an arrow is given. With f = 30, a force of -4
    // becomes g = -10 below, and it keeps its sign.
    const double ff = f / 3, fm = m / 3;
    // sf makes the largest force times sf and the view scale come to lmax: with reaction_px 60, f
    // = 30 and scale 2, sf = 1. sm gives the largest moment a third of that. A zero maximum leaves
    // a factor of 1.
    const double sf = f != 0 ? lmax / (f * pGP->scale) : 1.0;
    const double sm = m != 0 ? lmax / (3 * m * pGP->scale) : 1.0;
    static const double axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    static const double minus_z[3] = {0, 0, -1};
    // Plane of the arc for each moment component: Mx in (-z, y), My in (z, x) and Mz in (x, y).
    const double* planes[3][2] = {{minus_z, axes[1]}, {axes[2], axes[0]}, {axes[0], axes[1]}};
    for (int i = 0; i < rows; ++i) {
        const react_rec& r = react_results[i];
        // Joints out of range or unselected are skipped, as are joints whose pixel lies outside
        // the drawing bounds.
        if (r.joint < 1 || r.joint > joint_count || !(pGP->joint_sel[r.joint - 1] & 0x01))
            continue;
        const joint_rec& j = joint_data[r.joint - 1];
        const POINT h = surface_of(j.x, j.y, j.z);
        if (!inside_drawing_bounds(h.x, h.y))
            continue;
        const double at[3] = {j.x, j.y, j.z};
        for (int c = 0; c < 6; ++c) {
            const double v = value_of(r, c);
            // A value whose square is at or below 1e-7 (|v| under about 3.2e-4) counts as zero and
            // gets no arrow.
            if (!(bits & (1 << c)) || v * v <= 1e-7 || is_locked(v))
                continue;
            const double floor = c < 3 ? ff : fm;
            const double g = std::fabs(v) < floor ? (v < 0 ? -floor : floor) : v;
            const char* text = bits & 0x40 ? format_plot_value(v, pGP->reaction_decimals) : "";
            // Head and tail start at the joint pixel; the tail then moves to the point that the
            // arrow or arc routine returns.
            load_arrow_mark mark{int(h.x), int(h.y), int(h.x), int(h.y), text};
            if (c < 3) {
                const arrow_anchor a = draw_arrow(dc, axes[c], at, g, sf, h.x, h.y, 1, col_reaction);
                if (*text)
                    write_value_label(dc, text, a.x, a.y, a.quadrant, col_reaction);
                mark.tail_x = a.x;
                mark.tail_y = a.y;
            } else {
                // A negative moment puts the arrowhead at the other end of the arc (end 2) and
                // uses a positive radius.
                double rad = g * sm;
                int end = 1;
                if (rad < 0) {
                    end = 2;
                    rad = -rad;
                }
                const POINT a = draw_moment_arrow(dc, h.x, h.y, rad, planes[c - 3][0],
                                                  planes[c - 3][1], col_reaction, end);
                if (*text) {
                    SetTextColor(dc, col_reaction);
                    SetBkMode(dc, TRANSPARENT);
                    TextOut(dc, a.x, a.y, text, int(std::strlen(text)));
                }
                mark.tail_x = a.x;
                mark.tail_y = a.y;
            }
            reaction_marks.push_back(mark);
        }
    }
    SelectObject(dc, old_font);
}

void draw_force_diagrams(HDC dc, int which)
{
    if (which < 0)
        diagram_marks.clear();
    const int kind = opt(diagram);
    // kind picks the force component. At least two result points are needed because the stations
    // are spaced length / (n - 1) apart.
    if (kind == 0 || !results_present || !force_results || result_points < 2)
        return;
    auto order = block_order(force_results, "pbm_order");
    const int n = result_points;
    auto block = [&](int m) { return force_results + size_t(order[m]) * size_t(n); };
    // The largest magnitude is taken over every active member that has a block, whatever which or
    // the selection is, so a member redrawn alone keeps the scale of the full drawing.
    double largest = 0;
    for (int m = 0; m < member_count; ++m) {
        if (!(bm_data[m].flags & bmf_active) || order[m] < 0)
            continue;
        for (int i = 0; i < n; ++i)
            largest = std::max(largest, std::fabs(component(block(m)[i], kind)));
    }
    const double lmax = pGP->diagram_px * size_factor;
    // An ordinate of v is drawn v × sd world units off the member along its local y axis, so the
    // largest magnitude lands lmax pixels away.
    const double sd = largest != 0 ? lmax / (largest * pGP->scale) : 1.0;
    // diagram_fill 0 fills solidly with no outline, 1 draws only the outline, and 2 fills with a
    // diagonal hatch and outlines it. Any other value fills solidly and outlines.
    const int fill = opt(diagram_fill);
    std::vector<POINT> base(static_cast<size_t>(n)), ord(static_cast<size_t>(n));
    // The labels of the extremes are placed from the ordinate points truncated, not rounded.
    std::vector<screen_point> ord_exact(static_cast<size_t>(n));
    std::vector<POINT> outline;
    outline.reserve(2 * static_cast<size_t>(n));
    for (int m = 0; m < member_count; ++m) {
        if (!drawable_member(m, which) || order[m] < 0)
            continue;
        double length = 0, x[3], y[3], z[3];
        member_length(m, &length);
        member_local_axes(m, x, y, z);
        const joint_rec& ij = joint_data[bm_data[m].i_joint - 1];
        const force_rec* rec = block(m);
        double top = 0, bottom = 0;
        int top_at = -1, bottom_at = -1;
        for (int i = 0; i < n; ++i) {
            // Station i lies s along the local x axis from the i joint: with n = 5 and length 8,
            // the stations are at 0, 2, 4, 6 and 8.
            const double s = i * length / (n - 1);
            const double bx = ij.x + s * x[0], by = ij.y + s * x[1], bz = ij.z + s * x[2];
            const double v = component(rec[i], kind);
            base[size_t(i)] = surface_of(bx, by, bz);
            const double t = v * sd;
            ord_exact[size_t(i)] = point_to_screen(bx + t * y[0], by + t * y[1], bz + t * y[2]);
            ord[size_t(i)] = POINT{round_px(ord_exact[size_t(i)].sx),
                                   round_px(ord_exact[size_t(i)].sy)};
            // Tracks the greatest positive and the least negative value. The strict comparisons
            // keep the first station on a tie. A member with no positive value gets no upper
            // label, and one with no negative value gets no lower label.
            if (v > 0 && (top_at < 0 || v > top)) {
                top = v;
                top_at = i;
            }
            if (v < 0 && (bottom_at < 0 || v < bottom)) {
                bottom = v;
                bottom_at = i;
            }
        }
        if (fill != 1) {
            HBRUSH brush = fill == 2 ? CreateHatchBrush(HS_FDIAGONAL, col_diagram)
                                     : CreateSolidBrush(col_diagram);
            // A null pen so that only the brush paints. The old pen and brush are selected back
            // before the brush is deleted, because a GDI object should not be deleted while it is
            // selected.
            HGDIOBJ old_pen = SelectObject(dc, GetStockObject(NULL_PEN));
            HGDIOBJ old_brush = SelectObject(dc, brush);
            // The quadrilaterals between the ordinates and the member, filled as one outline (the
            // ordinates out, the member back) with the winding rule: the same pixels, one call.
            outline.clear();
            outline.insert(outline.end(), ord.begin(), ord.end());
            outline.insert(outline.end(), base.rbegin(), base.rend());
            const int old_mode = SetPolyFillMode(dc, WINDING);
            Polygon(dc, outline.data(), int(outline.size()));
            SetPolyFillMode(dc, old_mode);
            SelectObject(dc, old_brush);
            SelectObject(dc, old_pen);
            DeleteObject(brush);
        }
        if (fill != 0) {
            line_run lines(dc, col_diagram, 0);
            auto segment = [&](POINT a, POINT b) {
                const clipped_segment c = clip_segment(a.x, a.y, b.x, b.y);
                if (!c.off)
                    lines.line(c.x1, c.y1, c.x2, c.y2);
            };
            // Draws the ordinate line and the two closing lines at the member ends; the member
            // line itself is not drawn here. Segments wholly beyond one edge are dropped, and the
            // rest are drawn unshortened.
            for (int i = 1; i < n; ++i)
                segment(ord[size_t(i) - 1], ord[size_t(i)]);
            segment(ord[0], base[0]);
            segment(ord[size_t(n) - 1], base[size_t(n) - 1]);
        }
        if (!opt(diagram_values))
            continue;
        HGDIOBJ old_font = SelectObject(dc, font_value);
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
        const int h = tm.tmHeight;
        const struct {
            int at;
            double value;
            bool upper;
        } ends[2] = {{top_at, top, true}, {bottom_at, bottom, false}};
        for (const auto& e : ends) {
            if (e.at < 0)
                continue;
            // Labels whose anchor lies outside the plot rectangle, within 24 pixels of its right
            // edge or within 8 pixels of its top are skipped.
            const int px = trunc_px(ord_exact[size_t(e.at)].sx);
            const int py = trunc_px(ord_exact[size_t(e.at)].sy);
            if (px < pGP->plot_left || px > pGP->plot_right - 24 || py < pGP->plot_top + 8 ||
                py > pGP->plot_bottom)
                continue;
            // Near-zero extremes print as 0, with one decimal.
            const char* text = format_plot_value(e.value * e.value < 1e-7 ? 0 : e.value, 1);
            // The text starts half a line height right of the point; the upper label sits 1.25
            // heights above it and the lower one a quarter height below.
            const int tx = px + h / 2, ty = e.upper ? py - (h + h / 4) : py + h / 4;
            SetTextColor(dc, col_diagram);
            SetBkMode(dc, TRANSPARENT);
            TextOut(dc, tx, ty, text, int(std::strlen(text)));
            diagram_marks.push_back(diagram_label_mark{tx, ty, text});
        }
        SelectObject(dc, old_font);
    }
}

void draw_deflected_shape(HDC dc, int which)
{
    if (opt(member_mode) == 0 || opt(show_deflected) == 0 || !results_present ||
        !deflect_results || !disp_results || result_points < 2)
        return;
    // joint_order[j] is the row of deflect_results whose joint field is j, or -1. A member whose
    // end joints have no row is skipped.
    auto joint_order = order_table(size_t(joint_count) + 100, "pjt_order");
    for (int i = 0; i < joint_count; ++i) {
        const int j = deflect_results[i].joint;
        if (j >= 0 && j < joint_count)
            joint_order[j] = i;
    }
    auto order = block_order(disp_results, "pdisp_order");
    // k converts deflection units to length units and magnifies them: with equal unit factors and
    // defl_mag 100, a displacement of 0.01 shifts a point by 1 length unit.
    const double k = pGP->defl_mag * units_factors[uf_deflection] / units_factors[uf_length];
    const int n = result_points;
    // Holds n + 2 points (the displaced i joint, the n stations and the displaced j joint), joined
    // by n + 1 segments.
    std::vector<screen_point> pts(size_t(n) + 2);
    for (int m = 0; m < member_count; ++m) {
        const bm_rec& b = bm_data[m];
        if (!drawable_member(m, which) || order[m] < 0 || joint_order[b.i_joint - 1] < 0 ||
            joint_order[b.j_joint - 1] < 0)
            continue;
        double length = 0, x[3], y[3], z[3];
        member_length(m, &length);
        member_local_axes(m, x, y, z);
        const joint_rec& ij = joint_data[b.i_joint - 1];
        const joint_rec& jj = joint_data[b.j_joint - 1];
        const deflect_rec& di = deflect_results[joint_order[b.i_joint - 1]];
        const deflect_rec& dj = deflect_results[joint_order[b.j_joint - 1]];
        pts[0] = point_to_screen(ij.x + k * di.dx, ij.y + k * di.dy, ij.z + k * di.dz);
        const disp_rec* rec = disp_results + size_t(order[m]) * size_t(n);
        for (int s = 0; s < n; ++s) {
            const double at = s * length / (n - 1);
            const disp_rec& d = rec[s];
            double p[3];
            // Station displacements are in local axes; d.dx, d.dy and d.dz times the x, y and z
            // axes give the world components, which are then magnified.
            for (int c = 0; c < 3; ++c)
                p[c] = (c == 0 ? ij.x : c == 1 ? ij.y : ij.z) + at * x[c] +
                       k * (d.dx * x[c] + d.dy * y[c] + d.dz * z[c]);
            pts[size_t(s) + 1] = point_to_screen(p[0], p[1], p[2]);
        }
        pts[size_t(n) + 1] = point_to_screen(jj.x + k * dj.dx, jj.y + k * dj.dy, jj.z + k * dj.dz);
        line_run lines(dc, col_deflected, 1);
        for (int s = 0; s <= n; ++s) {
            const clipped_segment c = clip_segment(pts[size_t(s)].sx, pts[size_t(s)].sy,
                                                   pts[size_t(s) + 1].sx, pts[size_t(s) + 1].sy);
            if (!c.off)
                lines.line(c.x1, c.y1, c.x2, c.y2);
        }
    }
}

const std::vector<load_arrow_mark>& reaction_arrows_drawn()
{
    return reaction_marks;
}

const std::vector<diagram_label_mark>& diagram_labels_drawn()
{
    return diagram_marks;
}

void forget_drawn_marks()
{
    forget_member_texts();
    forget_load_arrows();
    reaction_marks.clear();
    diagram_marks.clear();
}
