/*
 * Holds the remembered settings of the graphic-editing tools and carries out their edits on the
 * shared model arrays. The tool records are globals: init_tool_settings fills them, converting the
 * member sizes to display units, and reset_tool_settings also clears two Apply choices. The Apply
 * routines walk the selection bytes of pGP's view in item order. They change member records or the
 * boundary table, or append to the three load arrays while total_load_count stays below
 * load_capacity. Loads are deleted by an order-keeping compaction, and joints and members through
 * delete_joint and delete_member one at a time. snap_draw_point maps a click to a selected joint
 * or a grid point.
 */
#include "views/edit_tools.h"

#include "model/codes.h"
#include "model/defaults.h"
#include "model/edit.h"
#include "model/format.h"
#include "model/records.h"
#include "model/units.h"
#include "views/drawing_grid.h"
#include "views/projection.h"
#include "views/view_client.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

// Compiled-in sizes in inches and ksi, which init_tool_settings replaces with values in display
// units; the zeros leave releases, every Use? flag and keep_open off.
member_tool_rec member_tool{10.0, 100.0, 29000.0, 0, 0, 0, 0, 0, 0};
boundary_tool_rec boundary_tool;
joint_load_tool_rec joint_load_tool{'L', 'X', 0, 0};
point_load_tool_rec point_load_tool{'y', 0, 0, 0};
dist_load_tool_rec dist_load_tool{'Y', 0, 0, 0, 0, 0};
delete_tool_rec delete_tool;

void init_tool_settings()
{
    // 10 in^2, 100 in^4 and 29000 ksi in the current display units.
    const double f1 = units_factors[uf_section];
    const double f2 = units_factors[uf_modulus];
    // Value-initialising first clears releases, the Use? flags and keep_open, so only the three
    // sizes end up non-zero.
    member_tool = member_tool_rec{};
    // Area scales with the square of the section factor and inertia with its fourth power: f1 = 2
    // gives 10/4 = 2.5 and 100/16 = 6.25. A zero factor keeps the raw value rather than dividing
    // by zero.
    member_tool.area = f1 != 0 ? 10.0 / (f1 * f1) : 10.0;
    member_tool.inertia = f1 != 0 ? 100.0 / (f1 * f1 * f1 * f1) : 100.0;
    member_tool.modulus = f2 != 0 ? 29000.0 / f2 : 29000.0;
    // The boundary and delete tools come back all zero: every direction Free, no spring, unused,
    // and no delete criterion chosen.
    boundary_tool = boundary_tool_rec{};
    joint_load_tool = joint_load_tool_rec{'L', 'X', 0, 0};
    point_load_tool = point_load_tool_rec{'y', 0, 0, 0};
    dist_load_tool = dist_load_tool_rec{'Y', 0, 0, 0, 0, 0};
    delete_tool = delete_tool_rec{};
}

void reset_tool_settings()
{
    // init_tool_settings leaves tool_apply_all alone, so only these two Apply choices are cleared
    // and the others survive.
    init_tool_settings();
    tool_apply_all[apply_member_tool] = 0;
    tool_apply_all[apply_boundary_tool] = 0;
}

void scale_boundary_tool_springs(double translational, double rotational)
{
    // Slots 0 and 1 are the X and Y springs, and slot 2 is the rotation about Z.
    boundary_tool.spring[0] *= translational;
    boundary_tool.spring[1] *= translational;
    boundary_tool.spring[2] *= rotational;
}

void apply_props_to_member(int m)
{
    // A 1-based number outside 1..member_count changes nothing.
    if (m < 1 || m > member_count)
        return;
    bm_rec& b = bm_data[m - 1];
    // Each property is copied only when its Use? flag is set; unflagged values of the member stay
    // as they were.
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
    // find_boundary takes the 0-based joint and leaves index at -1 when the joint has no entry.
    find_boundary(j - 1, &index);
    if (index < 0) {
        // A full table leaves the model unchanged and reports 0, which
        // apply_boundary_tool_to_selected turns into its table_full flag.
        if (boundary_count >= max_boundaries)
            return 0;
        boundary_rec& added = boundary_codes[boundary_count];
        added = boundary_rec{};
        added.joint = j;
        // Codes 2, 3 and 4, which the tool never sets, start at 1 in a new entry, and the rest
        // start at 0.
        added.code[2] = added.code[3] = added.code[4] = 1;
        index = boundary_count++;
    }
    boundary_rec& r = boundary_codes[index];
    // The tool's three directions map to code slots 0 (X), 1 (Y) and 5 (rotation about Z).
    const int slot[3] = {0, 1, 5};
    for (int d = 0; d < 3; ++d) {
        if (!boundary_tool.use[d])
            continue;
        r.value[slot[d]] = boundary_tool.spring[d];
        const int choice = boundary_tool.choice[d];
        // Fixed (1) becomes code 4, Spring (3) becomes code 2, and anything else becomes 0; the
        // spring value is written whatever the choice. For example, choice 3 in Y with spring 50
        // sets code[1] = 2 and value[1] = 50.
        r.code[slot[d]] = choice == 1 ? 4 : choice == 3 ? 2 : 0;
    }
    return 1;
}

namespace {

template <typename Rec, typename Marked>
void compact(Rec* records, int& count, Marked marked, const char* label)
{
    // The scratch array holds load_capacity records, so count must not exceed load_capacity.
    std::unique_ptr<Rec[]> scratch(new (std::nothrow) Rec[std::size_t(load_capacity)]);
    if (!scratch)
        alloc_failure(label);
    const int original = count;
    int kept = 0;
    // Unmarked records are copied in their original order, so the survivors keep their relative
    // positions; if every record is marked, count becomes 0.
    for (int i = 0; i < original; ++i)
        if (!marked(records[i]))
            scratch[kept++] = records[i];
    for (int i = 0; i < kept; ++i)
        records[i] = scratch[i];
    count = kept;
}

bool joint_selected(int joint_1based)
{
    // Joint numbers are 1-based, any number outside 1..50 counts as unselected, and only bit 0 of
    // the selection byte is tested.
    return joint_1based >= 1 && joint_1based <= 50 && (pGP->joint_sel[joint_1based - 1] & 1);
}

bool member_selected(int member_1based)
{
    return member_1based >= 1 && member_1based <= 50 && (pGP->member_sel[member_1based - 1] & 1);
}

} // namespace

void delete_displayed_loads(int kind, int item)
{
    // item is 0-based while load records hold 1-based numbers, hence item + 1, and -1 matches
    // every item. For example, item 2 matches loads on joint or member 3.
    auto on_item = [item](int number) { return item == -1 || number == item + 1; };
    // A kind of load is deleted only while the view shows it and kind is picked_nothing or its own
    // pick, and a load goes only if its item is also selected.
    if (opt(show_joint_loads) && (kind == picked_nothing || kind == picked_joint))
        compact(all_node_loads, node_load_count,
                [&](const node_load_rec& r) { return on_item(r.joint) && joint_selected(r.joint); },
                "all_node_loads_temp");
    if (opt(show_point_loads) && (kind == picked_nothing || kind == picked_member))
        compact(all_point_loads, point_load_count,
                [&](const point_load_rec& r) {
                    return on_item(r.member) && member_selected(r.member);
                },
                "all_point_loads_temp");
    if (opt(show_dist_loads) && (kind == picked_nothing || kind == picked_member))
        compact(all_direct_dist_loads, dist_load_count,
                [&](const dist_load_rec& r) {
                    return on_item(r.member) && member_selected(r.member);
                },
                "all_direct_dist_loads_temp");
}

snap_point snap_draw_point(int click_x, int click_y)
{
    const plot_params& p = *pGP;
    // A point counts only inside the plot rectangle and within pick_tolerance pixels, with the
    // distance truncated to an int: dx 3, dy 4 gives 5.
    auto within = [&](int sx, int sy) {
        const int dx = sx - click_x, dy = sy - click_y;
        return sx >= p.plot_left && sx <= p.plot_right && sy >= p.plot_top &&
               sy <= p.plot_bottom && int(std::sqrt(double(dx) * dx + double(dy) * dy)) <=
                                          pick_tolerance;
    };
    // The first selected joint within reach in index order wins, not the nearest one, and selected
    // joints always take precedence over grid points.
    for (int j = 0; j < joint_count; ++j) {
        if (!(p.joint_sel[j] & 1))
            continue;
        const POINT q = joint_client_point(j);
        if (within(q.x, q.y))
            return {j, snapped_joint, int(q.x), int(q.y), joint_data[j].x, joint_data[j].y, 0};
    }
    snap_point found{-1, snapped_nothing, 0, 0, 0, 0, 0};
    if (!p.grid_on || !grid_has_points(p))
        return found;
    for_each_grid_point(p, [&](double x, double y) {
        // for_each_grid_point cannot be stopped from here, so after the first hit the remaining
        // points are passed over.
        if (found.kind != snapped_nothing)
            return;
        const screen_point s = point_to_screen(x, y, 0);
        // Rounding and subtracting the bitmap offset puts the grid point in the same client frame
        // as the click and the joints.
        const int sx = round_px(s.sx) - p.bitmap_off_x, sy = round_px(s.sy) - p.bitmap_off_y;
        if (within(sx, sy))
            found = {joint_count, snapped_grid_point, sx, sy, x, y, 0};
    });
    return found;
}

// --- the Apply to every selected item -------------------------------------------------------

namespace {

bool selected_unlocked(uint8_t sel)
{
    // Bit 0 must be set and bit 1 clear: 0x01 qualifies, while 0x03 and 0x02 do not.
    return (sel & 0x03) == 0x01;
}

bool member_applies(int m)
{
    return selected_unlocked(pGP->member_sel[m]) && (bm_data[m].flags & bmf_active);
}

bool room_for_load()
{
    return total_load_count() < load_capacity;
}

} // namespace

int apply_member_tool_to_selected()
{
    int changed = 0;
    for (int m = 0; m < member_count; ++m)
        if (member_applies(m)) {
            apply_props_to_member(m + 1);
            ++changed;
        }
    return changed;
}

int apply_boundary_tool_to_selected(int* table_full)
{
    *table_full = 0;
    int changed = 0;
    // The loop carries on after a full table, since later joints that already have an entry can
    // still be changed.
    for (int j = 0; j < joint_count; ++j) {
        if (!selected_unlocked(pGP->joint_sel[j]))
            continue;
        if (apply_boundary_to_joint(j + 1))
            ++changed;
        else
            *table_full = 1;
    }
    return changed;
}

int apply_joint_load_to_selected()
{
    int added = 0;
    // The room test in the condition ends the walk at the first joint that finds the load arrays
    // full; later selected joints get no load.
    for (int j = 0; j < joint_count && room_for_load(); ++j)
        if (selected_unlocked(pGP->joint_sel[j])) {
            all_node_loads[node_load_count++] = node_load_rec{
                j + 1, joint_load_tool.kind, joint_load_tool.dir, joint_load_tool.value};
            ++added;
        }
    return added;
}

int apply_dist_load_to_selected()
{
    int added = 0;
    const dist_load_tool_rec& t = dist_load_tool;
    for (int m = 0; m < member_count && room_for_load(); ++m)
        if (member_applies(m)) {
            all_direct_dist_loads[dist_load_count++] =
                dist_load_rec{m + 1, t.dir, t.w_start, t.w_end, t.x_start, t.x_end};
            ++added;
        }
    return added;
}

int apply_point_load_to_selected(void (*skipped)(int member, void* arg), void* arg)
{
    int added = 0;
    const point_load_tool_rec& t = point_load_tool;
    for (int m = 0; m < member_count; ++m) {
        if (!member_applies(m))
            continue;
        double length = 0;
        member_length(m, &length);
        // A negative location is a percentage and never exceeds a member length, so only a plain
        // length longer than the member is skipped; the callback gets the 0-based member.
        if (t.location > length) {
            if (skipped)
                skipped(m, arg);
            continue;
        }
        // Unlike the other load walks, this loop does not stop when the arrays are full, so
        // too-short members are still reported while no more loads are added.
        if (room_for_load()) {
            all_point_loads[point_load_count++] = point_load_rec{m + 1, t.dir, t.value, t.location};
            ++added;
        }
    }
    return added;
}

namespace {

// Deletes every item (0-based index) for which doomed answers true, in order; each deletion
// moves the following items up, so the scan stays on the same index.
template <typename Doomed>
void delete_items(const int& count, void (*delete_item)(int number), Doomed doomed)
{
    // count is read by reference at each test, so any change that delete_item makes to it is seen;
    // delete_item takes a 1-based number.
    for (int k = 0; k < count;)
        if (doomed(k))
            delete_item(k + 1);
        else
            ++k;
}

bool attached(int joint)
{
    for (int m = 0; m < member_count; ++m)
        if (bm_data[m].i_joint == joint + 1 || bm_data[m].j_joint == joint + 1)
            return true;
    return false;
}

} // namespace

void delete_by_tool_criteria()
{
    const int* c = delete_tool.criteria;
    const uint8_t* joint_sel = pGP->joint_sel;
    const uint8_t* member_sel = pGP->member_sel;
    if (c[del_selected_joints])
        delete_items(joint_count, delete_joint, [&](int j) { return joint_sel[j] & 1; });
    if (c[del_selected_members])
        delete_items(member_count, delete_member, [&](int m) { return member_sel[m] & 1; });
    if (c[del_zero_length_members])
        delete_items(member_count, delete_member, [&](int m) {
            double length = 0;
            member_length(m, &length);
            // A selected member whose squared length is below model_tolerance goes; a length of
            // 0.001 gives 1e-6.
            return (member_sel[m] & 1) && length * length < model_tolerance;
        });
    // When selected joints are deleted too, every candidate is already gone, so this pass is
    // skipped.
    if (c[del_unattached_joints] && !c[del_selected_joints])
        delete_items(joint_count, delete_joint,
                     [&](int j) { return (joint_sel[j] & 1) && !attached(j); });
    if (c[del_displayed_loads])
        delete_displayed_loads(picked_nothing, -1);
}

// --- the texts of the tool dialogs ----------------------------------------------------------

bool parse_load_location(const char* text, double* location)
{
    const char* p = text;
    while (*p && std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    if (*p != '%') {
        read_c_number(p, location);
        // A plain length is accepted without any range check.
        return true;
    }
    double percent = 0;
    // Blanks and tabs between '%' and the number are skipped.
    read_c_number(p + 1 + std::strspn(p + 1, " \t"), &percent);
    if (percent < 0 || percent > 100)
        return false;
    *location = percent == 0 ? 0 : -percent;
    return true;
}

void format_load_location(double location, char* out, int size)
{
    if (location == 0) {
        out[0] = '\0';
        return;
    }
    if (location > 0) {
        format_c_number(out, size, location, 'g', 6);
        return;
    }
    // The '%' takes one character, so the number gets size - 1; -25 becomes "%25", which
    // parse_load_location reads back as -25.
    out[0] = '%';
    format_c_number(out + 1, size - 1, -location, 'g', 6);
}

double positive_property(const char* text)
{
    double value = 0;
    read_c_number(text, &value);
    // Zero or negative input, such as -5, gives 1.0, so sizes and moduli stay positive.
    return value > 0 ? value : 1.0;
}
