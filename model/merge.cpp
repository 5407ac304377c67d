/*
 * Tidies the model geometry in four passes that merge_model runs in a fixed order, each only while
 * pending_error is clear. The passes fold coincident joints together, add a joint where two
 * members cross, split members at joints lying on them, and merge members that join the same two
 * joints. Coordinates are compared in inches (coordinates times the units length factor) against
 * merge_tolerance, and joint and member numbers in the records are 1-based. Crossing joints are
 * added before member_chk runs, so that pass can split members at them. The file-level selection
 * pointers and merge_changed_model are shared by all passes; merge_selection_scope sets the
 * pointers, and merge_model reads the flag to decide whether the model becomes unsaved.
 */
#include "model/merge.h"

#include "model/codes.h"
#include "model/edit.h"
#include "model/preferences.h"
#include "model/records.h"
#include "model/undo.h"
#include "model/units.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

// Option flags read by the passes. The three counters below are reset by merge_model and counted
// up by the passes.
int merge_crossing = 0;
int merge_selected_only = 0;
int merge_inactive = 0;
int merge_dup_joint_count = 0;
int merge_split_count = 0;
int merge_dup_member_count = 0;

namespace {

// In the crossing pass, members of this length or shorter after the length factor are skipped.
constexpr double min_crossing_length = 0.1; // inches

// The selection of the view the merge runs for; none means every item counts as selected.
unsigned char* current_joint_sel = nullptr;
unsigned char* current_member_sel = nullptr;
// Set by every pass that edits the model; merge_model clears it at the start.
bool merge_changed_model = false;

struct point2 {
    double x, y;
};

double length_factor()
{
    // A factor that is not positive falls back to 1, so lengths are then taken as inches.
    return units_factors[uf_length] > 0 ? units_factors[uf_length] : 1.0;
}

point2 joint_inches(int k)
{
    const double f = length_factor();
    return {joint_data[k].x * f, joint_data[k].y * f};
}

bool joint_takes_part(int k)
{
    // With no selection table, or when the merge is not limited to the selection, every joint
    // takes part.
    if (!merge_selected_only || !current_joint_sel)
        return true;
    return (current_joint_sel[k] & sel_selected) != 0;
}

bool member_takes_part(int m)
{
    // Inactive members are left out unless merge_inactive is set, whatever their selection.
    if (!(bm_data[m].flags & bmf_active) && !merge_inactive)
        return false;
    if (!merge_selected_only || !current_member_sel)
        return true;
    const unsigned char s = current_member_sel[m];
    // A member that is selected but also locked does not take part.
    return (s & sel_selected) && !(s & sel_locked);
}

double member_length_of(int m)
{
    // Starts from 0, so if member_length does not set the length, the result is 0.
    double length = 0;
    member_length(m, &length);
    return length;
}

void copy_trimmed_label(char* out, const label_rec& label)
{
    // Labels are fixed-width and padded with blanks; out must hold label_width + 1 characters.
    int n = label_width;
    while (n > 0 && label.text[n - 1] == ' ')
        --n;
    std::memcpy(out, label.text, std::size_t(n));
    out[n] = '\0';
}

// --- duplicate joints ----------------------------------------------------------------------------

bool has_slave_of(const boundary_rec& entry, int number)
{
    // A code of -n in any of the six degrees of freedom slaves the entry to joint n.
    return std::any_of(entry.code, entry.code + 6, [&](int c) { return c == -number; });
}

bool joints_coincide(int b, int i)
{
    const point2 pb = joint_inches(b);
    const point2 pi = joint_inches(i);
    // An axis-by-axis box test: with tolerance 0.5, offsets of 0.4 and 0.4 coincide although the
    // distance is about 0.57.
    return std::fabs(pi.x - pb.x) <= merge_tolerance && std::fabs(pi.y - pb.y) <= merge_tolerance;
}

// Combines joint i's own entry into joint b's; false when error 1138 stops the merge.
bool combine_boundaries(int b, int i, int own_of_i)
{
    // Starts from b's own entry or, if b has none, from a blank entry for joint b + 1, then merges
    // i's codes into it one degree of freedom at a time.
    int own_of_b = -1;
    find_boundary(b, &own_of_b);
    boundary_rec w{};
    w.joint = b + 1;
    if (own_of_b >= 0)
        w = boundary_codes[own_of_b];
    int changed = 0;
    const boundary_rec& other = boundary_codes[own_of_i];
    for (int d = 0; d < 6; ++d) {
        merge_boundary_code(&w.code[d], &w.value[d], other.code[d], other.value[d], &changed);
        // Stops at the first conflicting degree of freedom. The working copy w is dropped, so the
        // table stays as it was, and both joint labels go into the error arguments.
        if (pending_error == error_merge_boundary) {
            copy_trimmed_label(error_arg1, node_label[b]);
            copy_trimmed_label(error_arg2, node_label[i]);
            return false;
        }
    }
    // When nothing changed, no entry is added for b.
    if (!changed)
        return true;
    // Kept in the table from its first change on, so that every later deletion renumbers it.
    if (own_of_b < 0)
        own_of_b = boundary_count++;
    boundary_codes[own_of_b] = w;
    merge_changed_model = true;
    return true;
}

// Moves everything of joint i onto joint b and deletes joint i.
void fold_joint_into(int b, int i)
{
    const int from = i + 1;
    const int to = b + 1;
    // Every member end, node load and slave link that names joint i is moved to b before the
    // delete, so no reference to i is left.
    for (int m = 0; m < member_count; ++m) {
        if (bm_data[m].i_joint == from)
            bm_data[m].i_joint = to;
        if (bm_data[m].j_joint == from)
            bm_data[m].j_joint = to;
    }
    for (int l = 0; l < node_load_count; ++l)
        if (all_node_loads[l].joint == from)
            all_node_loads[l].joint = to;
    // A joint slaved to the joint that goes follows the joint that stays.
    for (int e = 0; e < boundary_count; ++e)
        for (int& code : boundary_codes[e].code)
            if (code == -from)
                code = -to;
    delete_joint(from);
    merge_changed_model = true;
}

// --- splitting members ---------------------------------------------------------------------------

double to_length(double location, double full)
{
    // A negative location is a percentage of full: -25 on a full length of 200 gives 50.
    return location < 0 ? -location * full / 100.0 : location;
}

bool is_full_length(double stored_end, double end, double full)
{
    // A stored end of 0 means "to the end of the member"; a computed end within a relative 1e-9 of
    // full also counts as full length.
    return stored_end == 0 || std::fabs(end - full) <= 1e-9 * std::max(1.0, full);
}

struct dist_span {
    double start, end;
    bool full;
};

dist_span span_of(const dist_load_rec& l, double full)
{
    const double end = l.x_end == 0 ? full : to_length(l.x_end, full);
    return {to_length(l.x_start, full), end, is_full_length(l.x_end, end, full)};
}

// Counts the loads of the member whose span strictly straddles the cut; each of them needs one
// extra record when the member is split.
int dist_loads_cut_at(int member_number, double cut, double full)
{
    int cuts = 0;
    for (int l = 0; l < dist_load_count; ++l) {
        if (all_direct_dist_loads[l].member != member_number)
            continue;
        const dist_span s = span_of(all_direct_dist_loads[l], full);
        if (s.end > s.start && s.start < cut && s.end > cut)
            ++cuts;
    }
    return cuts;
}

void split_point_loads(int old_number, int new_number, double cut, double full)
{
    for (int l = 0; l < point_load_count; ++l) {
        point_load_rec& p = all_point_loads[l];
        if (p.member != old_number)
            continue;
        // Every location becomes absolute, since percentages would be wrong on the shorter parts.
        // A load exactly at the cut stays on the first part.
        const double at = to_length(p.location, full);
        // Full length 10, cut at 4, load at -80: it lies at 8, so it moves to the new member at 4.
        if (at > cut) {
            p.member = new_number;
            p.location = at - cut;
        } else {
            p.location = at;
        }
    }
}

void split_dist_loads(int old_number, int new_number, double cut, double full)
{
    // The count is taken first, so pieces appended during the loop are not visited again.
    const int count = dist_load_count;
    for (int l = 0; l < count; ++l) {
        dist_load_rec& d = all_direct_dist_loads[l];
        if (d.member != old_number)
            continue;
        const dist_span s = span_of(d, full);
        if (s.end <= s.start)
            continue; // an inverted load is left as it is
        if (s.start >= cut) {
            d.member = new_number;
            d.x_start = s.start - cut;
            d.x_end = s.full ? 0 : s.end - cut;
        } else if (s.end > cut) {
            const double w_cut = d.w_start + (d.w_end - d.w_start) * (cut - s.start) /
                                                 (s.end - s.start);
            all_direct_dist_loads[dist_load_count++] =
                dist_load_rec{new_number, d.dir, w_cut, d.w_end, 0, s.full ? 0 : s.end - cut};
            d.x_start = s.start;
            d.x_end = 0;
            d.w_end = w_cut;
        } else {
            // The first part is shorter now, so percentage positions are turned into absolute
            // ones.
            if (d.x_start < 0)
                d.x_start = s.start;
            if (d.x_end < 0)
                d.x_end = s.end;
        }
    }
}

// Splits member m (0-based) at joint k (0-based); the second part is appended.
void split_member(int m, int k, std::vector<char>& on_list)
{
    // The old record is copied before any edit. full is measured before the J end moves and cut
    // after, so cut is the length of the first part.
    const bm_rec old = bm_data[m];
    const double full = member_length_of(m);
    bm_data[m].j_joint = k + 1;
    // The first part ends at the new joint, so it loses its J-end release; the new second part
    // takes it over.
    bm_data[m].releases &= ~release_end_j;
    bm_data[m].length = member_length_of(m);
    const double cut = bm_data[m].length;

    add_member(k + 1, old.j_joint, old.releases & release_end_j, old.area, old.inertia,
               old.modulus, memberprefix);
    const int added = member_count - 1;
    bm_data[added].sel_bits = old.sel_bits;
    // Keeps the appended member eligible for later splits in member_chk.
    on_list[std::size_t(added)] = 1;
    ++merge_split_count;
    merge_changed_model = true;

    // Loads are renumbered by 1-based member numbers and cut by length before and after the split.
    split_point_loads(m + 1, added + 1, cut, full);
    split_dist_loads(m + 1, added + 1, cut, full);
}

// Whether joint k lies on member m, away from its ends; cut_out is the length of the first part.
bool joint_splits_member(int k, int m, double* cut_out)
{
    const point2 p = joint_inches(k);
    const point2 a = joint_inches(bm_data[m].i_joint - 1);
    const point2 b = joint_inches(bm_data[m].j_joint - 1);
    // A quick box test with merge_tolerance before any arithmetic.
    if (!in_range_tol(a.x, b.x, p.x) || !in_range_tol(a.y, b.y, p.y))
        return false;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double len = std::sqrt(dx * dx + dy * dy);
    // Members of nearly zero length are rejected before the division by len.
    if (len * len < model_tolerance)
        return false;
    const double ux = dx / len;
    const double uy = dy / len;
    const double along = (p.x - a.x) * ux + (p.y - a.y) * uy;
    const double fx = a.x + ux * along;
    const double fy = a.y + uy * along;
    // The perpendicular distance from the foot point on the member axis must be within tolerance.
    if (std::hypot(p.x - fx, p.y - fy) > merge_tolerance)
        return false;
    auto near = [&](const point2& e) {
        return std::fabs(p.x - e.x) <= merge_tolerance && std::fabs(p.y - e.y) <= merge_tolerance;
    };
    // Joints at either end do not split the member.
    if (near(a) || near(b))
        return false;
    const double f = length_factor();
    *cut_out = std::hypot(p.x - a.x, p.y - a.y) / f;
    return true;
}

// --- crossing members ----------------------------------------------------------------------------

bool share_joint(const bm_rec& s, const bm_rec& i)
{
    // Members that already meet at a joint are not intersected.
    return s.i_joint == i.i_joint || s.i_joint == i.j_joint || s.j_joint == i.i_joint ||
           s.j_joint == i.j_joint;
}

bool beyond_same_side(double c, double d, double lo, double hi)
{
    // If both ends of the other member lie past the same side of this range, the two members
    // cannot cross.
    return (c < lo && d < lo) || (c > hi && d > hi);
}

bool all_squares_below(const double* a, const double* b, double sign)
{
    // With sign -1 this tests b - a, with sign +1 it tests b + a, so axes that point the same way
    // or opposite ways both count as parallel.
    for (int c = 0; c < 3; ++c) {
        const double d = b[c] + sign * a[c];
        if (d * d >= model_tolerance)
            return false;
    }
    return true;
}

bool within(double v, double a, double b, double widen)
{
    return v >= std::min(a, b) - widen && v <= std::max(a, b) + widen;
}

bool joint_near(point2 x)
{
    // Uses a strict comparison, unlike the <= of joints_coincide.
    for (int k = 0; k < joint_count; ++k) {
        const point2 p = joint_inches(k);
        if (std::fabs(p.x - x.x) < merge_tolerance && std::fabs(p.y - x.y) < merge_tolerance)
            return true;
    }
    return false;
}

void cross_pair(int s, int i)
{
    const double t = merge_tolerance;
    const point2 a = joint_inches(bm_data[s].i_joint - 1);
    const point2 b = joint_inches(bm_data[s].j_joint - 1);
    const point2 c = joint_inches(bm_data[i].i_joint - 1);
    const point2 d = joint_inches(bm_data[i].j_joint - 1);
    // A box prefilter: member i must reach into the tolerance-widened box of member s on both
    // axes.
    if (beyond_same_side(c.x, d.x, std::min(a.x, b.x) - t, std::max(a.x, b.x) + t) ||
        beyond_same_side(c.y, d.y, std::min(a.y, b.y) - t, std::max(a.y, b.y) + t))
        return;

    double u[3], v[3], y[3], z[3];
    // The first axis vectors of the two members are compared; y and z are only scratch space.
    member_local_axes(s, u, y, z);
    member_local_axes(i, v, y, z);
    // Parallel or antiparallel members are skipped.
    if (all_squares_below(u, v, -1.0) || all_squares_below(u, v, 1.0))
        return;

    const double rx = b.x - a.x, ry = b.y - a.y;
    const double qx = d.x - c.x, qy = d.y - c.y;
    const double denom = rx * qy - ry * qx;
    if (denom == 0)
        return;
    const double along = ((c.x - a.x) * qy - (c.y - a.y) * qx) / denom;
    const point2 x{a.x + along * rx, a.y + along * ry};
    if (!std::isfinite(x.x) || !std::isfinite(x.y))
        return;

    // Rounding alone must not lose a crossing of axis-parallel members.
    const double largest = std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(b.x),
                                     std::fabs(b.y), std::fabs(c.x), std::fabs(c.y),
                                     std::fabs(d.x), std::fabs(d.y)});
    // With coordinates up to 1000, eps is 1e-6.
    const double eps = 1e-9 * largest;
    // The crossing must lie on member s within eps, but may lie past the ends of member i by up to
    // merge_tolerance.
    if (!within(x.x, a.x, b.x, eps) || !within(x.y, a.y, b.y, eps) || !within(x.x, c.x, d.x, t) ||
        !within(x.y, c.y, d.y, t))
        return;
    // No joint is added where one already lies within tolerance.
    if (joint_near(x))
        return;
    const int before = joint_count;
    const double f = length_factor();
    // The joint is given in model units with an empty label. It counts as a change only if
    // add_joint actually raised joint_count.
    add_joint(x.x / f, x.y / f, 0, "");
    if (joint_count > before)
        merge_changed_model = true;
}

// --- duplicate members ---------------------------------------------------------------------------

double mirror_location(double location, double full)
{
    if (location < 0)
        return -(100.0 + location); // p percent becomes 100 - p percent
    return full - location;
}

bool is_local_dir(int dir)
{
    // Loads in the 'x' and 'y' directions change sign when the member runs the other way.
    return dir == 'x' || dir == 'y';
}

void move_member_loads(int from, int to, bool reversed)
{
    // from and to are 1-based, and full is the length of the member that keeps the loads.
    const double full = member_length_of(to - 1);
    for (int l = 0; l < point_load_count; ++l) {
        point_load_rec& p = all_point_loads[l];
        if (p.member != from)
            continue;
        p.member = to;
        if (!reversed)
            continue;
        p.location = mirror_location(p.location, full);
        if (is_local_dir(p.dir))
            p.value = -p.value;
    }
    for (int l = 0; l < dist_load_count; ++l) {
        dist_load_rec& d = all_direct_dist_loads[l];
        if (d.member != from)
            continue;
        d.member = to;
        if (!reversed)
            continue;
        // For a reversed member, each end is mirrored and start and end swap: a load from 2 to 6
        // on length 10 becomes 4 to 8. An x_end of 0 mirrors to a start of 0.
        const double old_end = d.x_end == 0 ? full : d.x_end;
        const double new_start = mirror_location(old_end, full);
        double new_end = mirror_location(d.x_start, full);
        if (d.x_start == 0)
            new_end = 0; // the mirror of the I end is the full length
        d.x_start = new_start;
        d.x_end = new_end;
        std::swap(d.w_start, d.w_end);
        if (is_local_dir(d.dir)) {
            d.w_start = -d.w_start;
            d.w_end = -d.w_end;
        }
    }
}

// Keeps the current view's tables in step with the moves for the length of one merge.
class merge_selection_scope {
public:
    merge_selection_scope(unsigned char* joint_sel, unsigned char* member_sel)
    {
        current_joint_sel = joint_sel;
        current_member_sel = member_sel;
        // Registers the tables only when both are given and not yet registered; the destructor
        // undoes only its own registration.
        if (joint_sel && member_sel && !view_selection_registered(joint_sel)) {
            register_view_selection(joint_sel, member_sel);
            registered_here_ = true;
        }
    }
    ~merge_selection_scope()
    {
        // Runs on every way out of merge_model, so the pointers never outlive one merge.
        if (registered_here_)
            unregister_view_selection(current_joint_sel);
        current_joint_sel = nullptr;
        current_member_sel = nullptr;
    }
    merge_selection_scope(const merge_selection_scope&) = delete;
    merge_selection_scope& operator=(const merge_selection_scope&) = delete;

private:
    bool registered_here_ = false;
};

} // namespace

int in_range_tol(double a, double b, double c)
{
    // True when c lies between a and b, widened by merge_tolerance on both sides.
    return within(c, a, b, merge_tolerance) ? 1 : 0;
}

void merge_boundary_code(int* code, double* value, int other_code, double other_value,
                         int* changed)
{
    auto take_other = [&] {
        *code = other_code;
        *value = other_value;
        *changed = 1;
    };
    // Merges two codes for one degree of freedom. A reaction always stays; free takes any other
    // code; fixed gives way only to a reaction. A spring gives way to a reaction or fixed. Two
    // springs of the same kind add their values, so 100 and 50 give 150. Springs of different
    // kinds, or a spring and a slave link, set pending_error to error_merge_boundary. All other
    // pairs leave the code unchanged.
    switch (*code) {
    case bc_reaction:
        return;
    case bc_free:
        if (other_code != bc_free)
            take_other();
        return;
    case bc_fixed:
        if (other_code == bc_reaction)
            take_other();
        return;
    case bc_spring:
    case bc_comp_spring:
    case bc_tens_spring:
        if (other_code == bc_reaction || other_code == bc_fixed) {
            take_other();
        } else if (other_code == *code) {
            *value += other_value;
            *changed = 1;
        } else if (other_code == bc_spring || other_code == bc_comp_spring ||
                   other_code == bc_tens_spring || other_code < 0) {
            pending_error = error_merge_boundary;
        }
        return;
    default:
        return;
    }
}

void merge_duplicate_joints()
{
    if (joint_count < 2)
        return;
    for (int b = 0; b < joint_count; ++b) {
        if (!joint_takes_part(b))
            continue;
        // i is not advanced after a fold, because the joint after i slides into its index.
        for (int i = 0; i < joint_count;) {
            if (i == b || !joint_takes_part(i) || !joints_coincide(b, i)) {
                ++i;
                continue;
            }
            int own_of_i = -1;
            int own_of_b = -1;
            find_boundary(i, &own_of_i);
            find_boundary(b, &own_of_b);
            // Slaved to each other: merging would slave a joint to itself.
            if ((own_of_i >= 0 && has_slave_of(boundary_codes[own_of_i], b + 1)) ||
                (own_of_b >= 0 && has_slave_of(boundary_codes[own_of_b], i + 1))) {
                ++i;
                continue;
            }
            if (own_of_i >= 0 && !combine_boundaries(b, i, own_of_i))
                return;
            fold_joint_into(b, i);
            // When an earlier joint goes, b moves down one index, so it still names the same
            // joint.
            if (i < b)
                --b;
            ++merge_dup_joint_count;
        }
    }
}

void intersect_crossing_members()
{
    if (!merge_crossing)
        return;
    const double f = length_factor();
    for (int s = 0; s < member_count; ++s) {
        // Each unordered pair is tried once.
        for (int i = s + 1; i < member_count; ++i) {
            if (member_length_of(s) * f <= min_crossing_length ||
                member_length_of(i) * f <= min_crossing_length)
                continue;
            if (!member_takes_part(s) || !member_takes_part(i))
                continue;
            if (share_joint(bm_data[s], bm_data[i]))
                continue;
            cross_pair(s, i);
        }
    }
}

void member_chk()
{
    if (member_count == 0)
        return;
    std::vector<char> on_list;
    try {
        // One flag per member slot; every member starts on the list.
        on_list.assign(member_slots, 1);
    } catch (const std::bad_alloc&) {
        alloc_failure("member_chk");
    }
    // Joints are taken from last to first.
    for (int k = joint_count - 1; k >= 0; --k) {
        if (!joint_takes_part(k))
            continue;
        for (int m = 0; m < member_count; ++m) {
            if (!on_list[std::size_t(m)] || !member_takes_part(m))
                continue;
            if (bm_data[m].i_joint == k + 1 || bm_data[m].j_joint == k + 1)
                continue;
            double cut = 0;
            if (!joint_splits_member(k, m, &cut))
                continue;
            // The whole pass stops once the member table is full.
            if (member_count + 1 > max_members)
                return;
            // Room for every distributed load the split must cut, or no split at all.
            if (total_load_count() + dist_loads_cut_at(m + 1, cut, member_length_of(m)) >
                load_capacity)
                continue;
            split_member(m, k, on_list);
        }
    }
}

void merge_duplicate_members()
{
    if (member_count < 2)
        return;
    for (int i = 0; i < member_count; ++i) {
        if (!member_takes_part(i))
            continue;
        // j is not advanced after a delete, because the next member slides into index j.
        for (int j = i + 1; j < member_count;) {
            const bm_rec& a = bm_data[i];
            const bm_rec& b = bm_data[j];
            // Same end joints, or the same joints reversed. Only the loads of j are kept; its own
            // properties are dropped along with it.
            const bool same = a.i_joint == b.i_joint && a.j_joint == b.j_joint;
            const bool reversed = a.i_joint == b.j_joint && a.j_joint == b.i_joint;
            if (!member_takes_part(j) || !(same || reversed)) {
                ++j;
                continue;
            }
            move_member_loads(j + 1, i + 1, !same);
            delete_member(j + 1);
            ++merge_dup_member_count;
            merge_changed_model = true;
        }
    }
}

void merge_model(unsigned char* joint_sel, unsigned char* member_sel)
{
    // Cleared, and push_undo_state called, before any pass touches the model.
    matrix_current = 0;
    push_undo_state();
    merge_dup_joint_count = 0;
    merge_split_count = 0;
    merge_dup_member_count = 0;
    pending_error = 0;
    merge_changed_model = false;

    merge_selection_scope scope(joint_sel, member_sel);
    merge_duplicate_joints();
    if (!pending_error)
        intersect_crossing_members();
    if (!pending_error)
        member_chk();
    if (!pending_error)
        merge_duplicate_members();
    // An error also marks the model unsaved, because earlier passes, or part of the failing pass,
    // may already have changed it.
    if (merge_changed_model || pending_error)
        model_saved = 0;
}
