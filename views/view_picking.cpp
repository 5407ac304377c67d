// Picking: the joint or member under a point, what lies inside a box or a click of an edit
// mode, and the cursor read-out of the nearest joint.

#include "views/view_client.h"
#include "views/view_client_internal.h"

#include "platform/win.h"

#include "model/edit.h"
#include "model/format.h"
#include "model/preferences.h"
#include "model/records.h"
#include "model/results.h"
#include "model/undo.h"
#include "model/units.h"
#include "shell/error_dialog.h"
#include "shell/status_area.h"
#include "views/drawing_grid.h"
#include "views/edit_tools.h"
#include "views/projection.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>

namespace {

bool selected(uint8_t sel)
{
    return sel & 0x01;
}

bool locked(uint8_t sel)
{
    return sel & 0x02;
}

double distance(int dx, int dy)
{
    // Squares are taken in double so that large pixel offsets cannot overflow int.
    return std::sqrt(double(dx) * dx + double(dy) * dy);
}

bool within_tolerance(int x1, int y1, int x2, int y2)
{
    // The distance is truncated before the test, so anything under 5 passes: offset (4, 2), at
    // 4.47, passes; (3, 4), at exactly 5, does not.
    return int(distance(x2 - x1, y2 - y1)) <= pick_tolerance;
}

bool inside_drawing_rect(POINT q)
{
    const plot_params& p = *pGP;
    return q.x >= p.plot_left && q.x <= p.plot_right && q.y >= p.plot_top && q.y <= p.plot_bottom;
}
// --- picking -------------------------------------------------------------------------------------

pick_result pick_joint(int x, int y)
{
    // The first joint in index order that is unlocked, inside the plot rectangle and within
    // tolerance is the answer. With no edit mode it flips bit 0, and flag is 1 when that flip
    // cleared it. In an edit mode it returns only an already selected joint, unchanged, and skips
    // unselected ones.
    plot_params& p = *pGP;
    for (int j = 0; j < joint_count; ++j) {
        uint8_t& sel = p.joint_sel[j];
        if (locked(sel))
            continue;
        const POINT q = joint_client_point(j);
        if (!inside_drawing_rect(q) || !within_tolerance(q.x, q.y, x, y))
            continue;
        if (p.edit_mode == edit_none) {
            sel ^= 0x01;
            return {j, picked_joint, selected(sel) ? 0 : 1};
        }
        if (selected(sel))
            return {j, picked_joint, 0};
    }
    return {-1, picked_nothing, 0};
}

pick_result pick_member(int x, int y)
{
    plot_params& p = *pGP;
    // In detail or edit mode only selected members count and none is flipped, so flag is then 0.
    const bool mode = p.detail_mode || p.edit_mode;
    for (int m = 0; m < member_count; ++m) {
        uint8_t& sel = p.member_sel[m];
        const bm_rec& b = bm_data[m];
        if (!(b.flags & bmf_active) || locked(sel) || (mode && !selected(sel)))
            continue;
        if (b.i_joint < 1 || b.i_joint > joint_count || b.j_joint < 1 || b.j_joint > joint_count)
            continue;
        const screen_point i = joint_to_screen(b.i_joint);
        const screen_point j = joint_to_screen(b.j_joint);
        // The ends are moved into client coordinates by the bitmap offset, matching x and y,
        // before clipping.
        const clipped_segment s = clip_segment(i.sx - p.bitmap_off_x, i.sy - p.bitmap_off_y,
                                               j.sx - p.bitmap_off_x, j.sy - p.bitmap_off_y);
        if (s.off || !near_segment(s.x1, s.y1, s.x2, s.y2, x, y))
            continue;
        if (!mode)
            sel ^= 0x01;
        return {m, picked_member, selected(sel) ? 0 : 1};
    }
    return {-1, picked_nothing, 0};
}

} // namespace

POINT joint_client_point(int joint)
{
    const screen_point s = joint_to_screen(joint + 1);
    return POINT{round_px(s.sx) - pGP->bitmap_off_x, round_px(s.sy) - pGP->bitmap_off_y};
}

pick_result pick_item(int x, int y)
{
    // Joints win over members at the same point; in detail mode joints are not tried at all.
    if (pGP->detail_mode == 0) {
        const pick_result joint = pick_joint(x, y);
        if (joint.index >= 0)
            return joint;
    }
    return pick_member(x, y);
}

// The walk of a segment pixel by pixel over n = max(|dx|, |dy|) steps, each axis moving once
// its accumulator passes n, puts step k (1 to n) of an axis with run a at ceil(k a / n) - 1
// pixels from the start (0 when a is 0): the major axis stands at k - 1. Only the steps whose
// major coordinate lies within the tolerance of the point can be near it, so those few are
// looked at, however far the zoom has thrown the ends; 64 bits hold every product.
int near_segment(int x1, int y1, int x2, int y2, int px, int py)
{
    // A zero-length segment has n = 0, so the walk below has no steps and this check alone
    // decides.
    if (within_tolerance(x1, y1, px, py))
        return 1;
    const std::int64_t dx = std::int64_t(x2) - x1, dy = std::int64_t(y2) - y1;
    const std::int64_t ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
    const std::int64_t n = std::max(ax, ay);
    const std::int64_t sx = dx > 0 ? 1 : -1, sy = dy > 0 ? 1 : -1;
    auto moved = [n](std::int64_t run, std::int64_t k) -> std::int64_t {
        return run == 0 ? 0 : (k * run + n - 1) / n - 1;
    };
    const bool x_major = ax >= ay;
    const std::int64_t start = x_major ? x1 : y1, target = x_major ? px : py;
    const std::int64_t ahead = (x_major ? sx : sy) * (target - start);
    // Step k stands at start + (k - 1) along the major axis, in its direction.
    const std::int64_t first = std::max<std::int64_t>(1, ahead - pick_tolerance + 1);
    const std::int64_t last = std::min<std::int64_t>(n, ahead + pick_tolerance + 1);
    for (std::int64_t k = first; k <= last; ++k) {
        const int x = int(x1 + sx * moved(ax, k)), y = int(y1 + sy * moved(ay, k));
        if (within_tolerance(x, y, px, py))
            return 1;
    }
    return 0;
}

void box_select(int x_max, int y_max, int x_min, int y_min)
{
    plot_params& p = *pGP;
    // One zeroed flag per joint, with 100 spare, marks which joints lie in the box.
    std::unique_ptr<unsigned char[]> inside(new (std::nothrow)
                                                unsigned char[std::size_t(joint_count + 100)]());
    if (!inside)
        alloc_failure("node_inside");
    const bool select = p.select_cmd == 5702;
    for (int j = 0; j < joint_count; ++j) {
        const POINT q = joint_client_point(j);
        // The box is inclusive on all edges. A locked joint is still marked inside, so it can
        // complete a member, but its own bit is left alone.
        if (q.x < x_min || q.x > x_max || q.y < y_min || q.y > y_max)
            continue;
        inside[j] = 1;
        if (locked(p.joint_sel[j]))
            continue;
        if (select)
            p.joint_sel[j] |= 0x01;
        else
            p.joint_sel[j] &= uint8_t(~0x01);
    }
    for (int m = 0; m < member_count; ++m) {
        const bm_rec& b = bm_data[m];
        if (b.i_joint < 1 || b.i_joint > joint_count || b.j_joint < 1 || b.j_joint > joint_count)
            continue;
        // A member changes only when both its ends are inside and it is not locked itself; members
        // with joint numbers out of range are skipped.
        if (!inside[b.i_joint - 1] || !inside[b.j_joint - 1] || locked(p.member_sel[m]))
            continue;
        if (select)
            p.member_sel[m] |= 0x01;
        else
            p.member_sel[m] &= uint8_t(~0x01);
    }
}

void click_select(int x_max, int y_max, int x_min, int y_min, int* done)
{
    plot_params& p = *pGP;
    *done = 0;
    // The undo state is saved before anything changes, even when the click hits nothing.
    push_undo_state();
    std::unique_ptr<unsigned char[]> inside(new (std::nothrow)
                                                unsigned char[std::size_t(joint_count + 100)]());
    if (!inside)
        alloc_failure("jt_inside in click_select");
    // A box no wider or taller than the tolerance is a click, narrowed to its centre: x 100 to 103
    // and y 50 to 52 become the point (101, 51).
    const bool click = x_max - x_min <= pick_tolerance && y_max - y_min <= pick_tolerance;
    if (click) {
        x_min = x_max = (x_min + x_max) / 2;
        y_min = y_max = (y_min + y_max) / 2;
    }
    const int w = pick_tolerance;
    // Every test widens the box by the tolerance on each side, and only selected joints can be
    // hit.
    auto in_box = [&](POINT q) {
        return q.x >= x_min - w && q.x <= x_max + w && q.y >= y_min - w && q.y <= y_max + w;
    };
    for (int j = 0; j < joint_count; ++j)
        if (selected(p.joint_sel[j]) && in_box(joint_client_point(j)))
            inside[j] = 1;
    bool applied = false;
    bool table_full = false;
    for (int j = 0; j < joint_count; ++j) {
        if (!inside[j])
            continue;
        // In boundary mode, a false return from apply_boundary_to_joint counts as a full table. In
        // joint-load mode, a load is appended only when room_for_load allows, yet the joint counts
        // as applied either way.
        if (p.edit_mode == edit_boundary) {
            if (apply_boundary_to_joint(j + 1))
                applied = true;
            else
                table_full = true;
        } else if (p.edit_mode == edit_joint_load) {
            if (room_for_load())
                all_node_loads[node_load_count++] = node_load_rec{
                    j + 1, joint_load_tool.kind, joint_load_tool.dir, joint_load_tool.value};
            applied = true;
        }
        // A click acts only on the first hit joint in index order; a box acts on all of them.
        if (click)
            break;
    }
    // When a boundary edit hit no joint and filled no table, each grid point in the box and plot
    // rectangle becomes a new joint, number joint_count, and gets the boundary. A point that
    // add_joint does not add is skipped.
    if (p.edit_mode == edit_boundary && !applied && !table_full && p.grid_on && grid_has_points(p)) {
        for_each_grid_point(p, [&](double x, double y) {
            const screen_point s = point_to_screen(x, y, 0);
            const POINT q{round_px(s.sx) - p.bitmap_off_x, round_px(s.sy) - p.bitmap_off_y};
            if (!inside_drawing_rect(q) || !in_box(q))
                return;
            const int before = joint_count;
            add_joint(x, y, 0, jointprefix);
            if (joint_count == before)
                return;
            if (!apply_boundary_to_joint(joint_count))
                table_full = true;
        });
    }
    if (p.edit_mode == edit_boundary)
        matrix_current = 0;
    if (table_full) {
        pending_error = error_table_full;
        show_error_dialog();
    }
    after_model_change();
}

void show_cursor_coords(int x, int y)
{
    const plot_params& p = *pGP;
    double best = -1, bx = 0, by = 0;
    // Squared pixel distance picks the nearest candidate inside the plot rectangle. On a tie the
    // first one found is kept, with joints before grid points; with none found, 0, 0 is shown.
    auto consider = [&](POINT q, double wx, double wy) {
        if (!inside_drawing_rect(q))
            return;
        const double d = double(q.x - x) * (q.x - x) + double(q.y - y) * (q.y - y);
        if (best < 0 || d < best) {
            best = d;
            bx = wx;
            by = wy;
        }
    };
    for (int j = 0; j < joint_count; ++j)
        if (selected(p.joint_sel[j]))
            consider(joint_client_point(j), joint_data[j].x, joint_data[j].y);
    if (p.grid_on && grid_has_points(p))
        for_each_grid_point(p, [&](double gx, double gy) {
            const screen_point s = point_to_screen(gx, gy, 0);
            consider(POINT{round_px(s.sx) - p.bitmap_off_x, round_px(s.sy) - p.bitmap_off_y}, gx,
                     gy);
        });
    // A value whose square is under 1e-6, that is, one smaller than 0.001 in size, is shown as 0.
    if (bx * bx < 1e-6)
        bx = 0;
    if (by * by < 1e-6)
        by = 0;
    char text[200];
    std::snprintf(text, sizeof text, "\t%g, %g (%s)", bx, by, units_labels[ul_length]);
    set_status_text(2, text);
    if (!results_present || opt(show_deflected) != 1 || !deflect_results)
        return;
    // The displacement is scaled by defl_mag and the ratio of the deflection to the length unit
    // factor to place the deflected joint in model length; a zero length factor leaves defl_mag
    // alone.
    const double factor = units_factors[uf_length] != 0 ? p.defl_mag * units_factors[uf_deflection] / units_factors[uf_length]
                                                : p.defl_mag;
    best = -1;
    double ddx = 0, ddy = 0;
    for (int r = 0; r < joint_count; ++r) {
        const deflect_rec& d = deflect_results[r];
        // The record's joint field is a 0-based index checked against joint_count; the read-out
        // shows the unscaled dx and dy of the nearest deflected selected joint.
        const int j = d.joint;
        if (j < 0 || j >= joint_count || !selected(p.joint_sel[j]))
            continue;
        const screen_point s = point_to_screen(joint_data[j].x + d.dx * factor,
                                               joint_data[j].y + d.dy * factor, 0);
        const POINT q{round_px(s.sx) - p.bitmap_off_x, round_px(s.sy) - p.bitmap_off_y};
        if (!inside_drawing_rect(q))
            continue;
        const double dist = double(q.x - x) * (q.x - x) + double(q.y - y) * (q.y - y);
        if (best < 0 || dist < best) {
            best = dist;
            ddx = d.dx;
            ddy = d.dy;
        }
    }
    if (ddx * ddx < 1e-6)
        ddx = 0;
    if (ddy * ddy < 1e-6)
        ddy = 0;
    char first[64];
    std::snprintf(first, sizeof first, "%s", format_result_value(ddx));
    std::snprintf(text, sizeof text, "\t%s, %s (%s)", first, format_result_value(ddy),
                  units_labels[ul_deflection]);
    set_status_text(1, text);
}
