#include "views/edit_tools.h"

#include "model/codes.h"
#include "model/records.h"
#include "model/units.h"
#include "views/drawing_grid.h"
#include "views/projection.h"
#include "views/view_client.h"

#include <cmath>
#include <memory>
#include <new>

member_tool_rec member_tool;
boundary_tool_rec boundary_tool;
joint_load_tool_rec joint_load_tool{'L', 'X', 0, 0, 0};
point_load_tool_rec point_load_tool{'y', 0, 0, 0, 0};
dist_load_tool_rec dist_load_tool{'Y', 0, 0, 0, 0, 0, 0};

void reset_tool_settings()
{
    // 10 in^2, 100 in^4 and 29000 ksi in the current display units.
    const double f1 = units_factors[1];
    const double f2 = units_factors[2];
    const int member_apply = 0;
    member_tool = member_tool_rec{};
    member_tool.apply_all = member_apply;
    member_tool.area = f1 != 0 ? 10.0 / (f1 * f1) : 10.0;
    member_tool.inertia = f1 != 0 ? 100.0 / (f1 * f1 * f1 * f1) : 100.0;
    member_tool.modulus = f2 != 0 ? 29000.0 / f2 : 29000.0;
    boundary_tool = boundary_tool_rec{};
    joint_load_tool = joint_load_tool_rec{'L', 'X', 0, joint_load_tool.apply_all, 0};
    point_load_tool = point_load_tool_rec{'y', 0, 0, point_load_tool.apply_all, 0};
    dist_load_tool = dist_load_tool_rec{'Y', 0, 0, 0, 0, dist_load_tool.apply_all, 0};
}

void scale_boundary_tool_springs(double translational, double rotational)
{
    boundary_tool.spring[0] *= translational;
    boundary_tool.spring[1] *= translational;
    boundary_tool.spring[2] *= rotational;
}

void apply_props_to_member(int m)
{
    if (m < 1 || m > member_count)
        return;
    bm_rec& b = bm_data[m - 1];
    if (member_tool.use_releases)
        b.releases = member_tool.releases;
    if (member_tool.use_area)
        b.area = member_tool.area;
    if (member_tool.use_inertia)
        b.inertia = member_tool.inertia;
    if (member_tool.use_modulus)
        b.modulus = member_tool.modulus;
}

int apply_boundary_to_joint(int j)
{
    int index = -1;
    find_boundary(j - 1, &index);
    if (index < 0) {
        if (boundary_count >= max_boundaries)
            return 0;
        boundary_rec& added = boundary_codes[boundary_count];
        added = boundary_rec{};
        added.joint = j;
        added.code[2] = added.code[3] = added.code[4] = 1;
        index = boundary_count++;
    }
    boundary_rec& r = boundary_codes[index];
    const int slot[3] = {0, 1, 5};
    for (int d = 0; d < 3; ++d) {
        if (!boundary_tool.use[d])
            continue;
        r.value[slot[d]] = boundary_tool.spring[d];
        const int choice = boundary_tool.choice[d];
        r.code[slot[d]] = choice == 1 ? 4 : choice == 3 ? 2 : 0;
    }
    return 1;
}

namespace {

template <typename Rec, typename Marked>
void compact(Rec* records, int& count, Marked marked, const char* label)
{
    std::unique_ptr<Rec[]> scratch(new (std::nothrow) Rec[std::size_t(load_capacity)]);
    if (!scratch)
        alloc_failure(label);
    const int original = count;
    int kept = 0;
    for (int i = 0; i < original; ++i)
        if (!marked(records[i]))
            scratch[kept++] = records[i];
    for (int i = 0; i < kept; ++i)
        records[i] = scratch[i];
    count = kept;
}

bool joint_selected(int joint_1based)
{
    return joint_1based >= 1 && joint_1based <= 50 && (pGP->joint_sel[joint_1based - 1] & 1);
}

bool member_selected(int member_1based)
{
    return member_1based >= 1 && member_1based <= 50 && (pGP->member_sel[member_1based - 1] & 1);
}

} // namespace

void delete_displayed_loads(int kind, int item)
{
    auto on_item = [item](int number) { return item == -1 || number == item + 1; };
    if (opt(show_joint_loads) && (kind == 0 || kind == 1))
        compact(all_node_loads, node_load_count,
                [&](const node_load_rec& r) { return on_item(r.joint) && joint_selected(r.joint); },
                "all_node_loads_temp");
    if (opt(show_point_loads) && (kind == 0 || kind == 2))
        compact(all_point_loads, point_load_count,
                [&](const point_load_rec& r) {
                    return on_item(r.member) && member_selected(r.member);
                },
                "all_point_loads_temp");
    if (opt(show_dist_loads) && (kind == 0 || kind == 2))
        compact(all_direct_dist_loads, dist_load_count,
                [&](const dist_load_rec& r) {
                    return on_item(r.member) && member_selected(r.member);
                },
                "all_direct_dist_loads_temp");
}

snap_point snap_draw_point(int click_x, int click_y)
{
    const plot_params& p = *pGP;
    auto within = [&](int sx, int sy) {
        const int dx = sx - click_x, dy = sy - click_y;
        return sx >= p.plot_left && sx <= p.plot_right && sy >= p.plot_top &&
               sy <= p.plot_bottom && int(std::sqrt(double(dx) * dx + double(dy) * dy)) <=
                                          pick_tolerance;
    };
    for (int j = 0; j < joint_count; ++j) {
        if (!(p.joint_sel[j] & 1))
            continue;
        const POINT q = joint_client_point(j);
        if (within(q.x, q.y))
            return {j, 1, int(q.x), int(q.y), joint_data[j].x, joint_data[j].y, 0};
    }
    snap_point found{-1, -1, 0, 0, 0, 0, 0};
    if (!p.grid_on || !grid_has_points(p))
        return found;
    for_each_grid_point(p, [&](double x, double y) {
        if (found.kind != -1)
            return;
        const screen_point s = point_to_screen(x, y, 0);
        const int sx = round_px(s.sx) - p.bitmap_off_x, sy = round_px(s.sy) - p.bitmap_off_y;
        if (within(sx, sy))
            found = {joint_count, 2, sx, sy, x, y, 0};
    });
    return found;
}
