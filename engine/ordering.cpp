// Joint ordering, equation numbering and the skyline profile.
#include "engine/errors.h"
#include "engine/matrix.h"
#include "model/codes.h"
#include "engine/steps.h"
#include "model/records.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

struct virt_member {
    int i_joint, j_joint, visited;
    uint8_t flags;
};

// Whether a settlement names each direction slot of each joint (slot index = joint index x 6
// + slot), filled at the first question of a numbering.
struct settlements {
    std::vector<char> named;
    bool filled = false;
    // A settlement on a Fixed direction of a joint in use keeps an equation, so that the
    // penalty can hold the joint at the settled value.
    bool settled(int joint_index, int slot)
    {
        if (!filled) {
            named.assign(std::size_t(joint_count) * 6, 0);
            for (int i = 0; i < node_load_count; ++i) {
                const node_load_rec& l = all_node_loads[i];
                const int s = load_dir_slot(l.dir);
                if (l.kind == load_kind_displacement && l.joint >= 1 && l.joint <= joint_count &&
                    s >= 0)
                    named[std::size_t(l.joint - 1) * 6 + s] = 1;
            }
            filled = true;
        }
        return named[std::size_t(joint_index) * 6 + slot] != 0;
    }
};

} // namespace

const int* boundary_entries_of_joints()
{
    static std::vector<int> own;
    own.assign(std::size_t(joint_count) + 1, -1);
    for (int i = boundary_count - 1; boundary_codes && i >= 0; --i) {
        const int joint = boundary_codes[i].joint;
        if (joint >= 1 && joint <= joint_count)
            own[joint - 1] = i;
    }
    return own.data();
}

namespace {
// Filled by hold_joint_use for the length of one solve, when the members cannot change.
std::vector<char> joint_use;
bool joint_use_held = false;
} // namespace

void hold_joint_use(bool hold)
{
    joint_use_held = false;
    if (!hold)
        return;
    const unsigned joints = unsigned(std::max(joint_count, 0));
    joint_use.assign(joints, 0);
    char* const use = joint_use.data();
    for (int m = 0; m < member_count; ++m) {
        const bm_rec& b = bm_data[m];
        if (!(b.flags & bmf_active))
            continue;
        const unsigned i = unsigned(b.i_joint) - 1u, j = unsigned(b.j_joint) - 1u;
        if (i < joints)
            use[i] = 1;
        if (j < joints)
            use[j] = 1;
    }
    joint_use_held = true;
}

int joint_in_use(int index)
{
    if (index < 0 || index >= joint_count)
        return 0;
    if (joint_use_held)
        return joint_use[index];
    for (int m = 0; m < member_count; ++m) {
        const bm_rec& b = bm_data[m];
        if ((b.flags & bmf_active) && (b.i_joint == index + 1 || b.j_joint == index + 1))
            return 1;
    }
    return 0;
}

void add_to_wave(int joint, int* list, int* count, int* added)
{
    *added = 0;
    for (int k = 0; k < *count; ++k)
        if (list[k] == joint)
            return;
    list[(*count)++] = joint;
    *added = 1;
}

namespace {

// The joints at the far ends of the active members at each joint, in member order (as the
// scan over all members meets them): lists through next from head[joint], an entry for each
// end of each member; and which joints the wave holds.
struct joint_index {
    std::vector<int> head, next, far_joint;
    std::vector<char> in_wave;
    // False when a member names a joint out of range, which only the plain scans handle.
    bool build()
    {
        head.assign(std::size_t(joint_count) + 1, -1);
        next.resize(std::size_t(member_count) * 2);
        far_joint.resize(std::size_t(member_count) * 2);
        const auto in_range = [](int j) { return unsigned(j) - 1u < unsigned(joint_count); };
        // Taken from the last member back, each list ends up in member order.
        for (int m = member_count - 1; m >= 0; --m) {
            const bm_rec& b = bm_data[m];
            if (!(b.flags & bmf_active))
                continue;
            const int i = b.i_joint, j = b.j_joint;
            if (!in_range(i) || !in_range(j))
                return false;
            // A member from a joint to itself leads nowhere new.
            if (i == j)
                continue;
            next[2 * m] = head[i], far_joint[2 * m] = j, head[i] = 2 * m;
            next[2 * m + 1] = head[j], far_joint[2 * m + 1] = i, head[j] = 2 * m + 1;
        }
        in_wave.assign(std::size_t(joint_count) + 1, 0);
        return true;
    }
};

// The slaved directions: for joint j (0-based) and slot s, entry j x 6 + s is the master joint
// (1-based) when that direction is slaved, else 0; empty when no direction is.
std::vector<int> slave_masters()
{
    std::vector<int> masters;
    for (int k = 0; k < boundary_count; ++k) {
        const boundary_rec& e = boundary_codes[k];
        if (e.joint < 1 || e.joint > joint_count)
            continue;
        for (int s = 0; s < 6; ++s) {
            if (!(e.code[s] < 0 && -e.code[s] <= joint_count))
                continue;
            if (masters.empty())
                masters.assign(std::size_t(joint_count + 10) * 6, 0);
            masters[std::size_t(e.joint - 1) * 6 + s] = -e.code[s];
        }
    }
    return masters;
}

// The joints that slaving ties to joint b (1-based) join the wave after those its members
// reach: its masters, then the joints slaved to it; add(joint) puts one in the wave.
template <typename Add>
void add_slaving(int b, const std::vector<int>& masters, const int& count, Add add)
{
    if (masters.empty() || b <= 0 || b > joint_count)
        return;
    for (int s = 0; s < 6 && count < joint_count; ++s)
        if (masters[std::size_t(b - 1) * 6 + s] > 0)
            add(masters[std::size_t(b - 1) * 6 + s]);
    for (int e = 0; e < joint_count * 6 && count < joint_count; ++e)
        if (masters[std::size_t(e)] == b)
            add(e / 6 + 1);
}

// The breadth-first walk of the ordering from pwave[0] into pwave, count joints so far: each
// joint of the list in turn adds the joints its members reach and those slaving ties to it.
// With every joint number in range, from the index built once and a flag per joint; the order
// is that of the plain scans (a member met again from its other end would add a joint the
// wave already holds, so the lists need no visited marks). False on Cancel.
bool walk_indexed(joint_index& index, const std::vector<int>& masters, int& count)
{
    const int* const next = index.next.data();
    const int* const far_joint = index.far_joint.data();
    char* const in_wave = index.in_wave.data();
    int* const wave = pwave;
    in_wave[wave[0]] = 1;
    const auto add = [&](int joint) {
        if (in_wave[joint])
            return;
        in_wave[joint] = 1;
        wave[count++] = joint;
    };
    for (int i = 0; i < joint_count && count < joint_count; ++i) {
        if (progress_tick(i))
            return false;
        const int b = i < count ? wave[i] : 0;
        if (b < 1)
            continue;
        // (Once the wave holds every joint, nothing more is added: no count test here.)
        for (int p = index.head[b]; p >= 0; p = next[p]) {
            const int far = far_joint[p];
            if (!in_wave[far]) {
                in_wave[far] = 1;
                wave[count++] = far;
            }
        }
        add_slaving(b, masters, count, add);
    }
    return true;
}

// The same walk by the plain scans: for each joint of the list every member not yet visited,
// the list searched for each joint it adds. False on Cancel.
bool walk_scanned(const std::vector<int>& masters, int& count)
{
    std::vector<virt_member> virt(std::size_t(member_count) + 10);
    for (int m = 0; m < member_count; ++m)
        virt[std::size_t(m)] = {bm_data[m].i_joint, bm_data[m].j_joint, 0, bm_data[m].flags};
    int added = 0;
    const auto add = [&](int joint) { add_to_wave(joint, pwave, &count, &added); };
    for (int i = 0; i < joint_count && count < joint_count; ++i) {
        if (progress_tick(i))
            return false;
        const int b = i < count ? pwave[i] : 0;
        for (int m = 0; m < member_count && count < joint_count; ++m) {
            virt_member& v = virt[std::size_t(m)];
            if (v.visited || !(v.flags & bmf_active))
                continue;
            if (v.i_joint == b)
                add(v.j_joint);
            else if (v.j_joint == b)
                add(v.i_joint);
            else
                continue;
            v.visited = 1;
        }
        add_slaving(b, masters, count, add);
    }
    return true;
}

// The joints the walk never reached fill the tail of pwave from the end, the lowest number
// last; listed(k): joint k is in the walk's list.
template <typename Listed>
void place_unreached(Listed listed)
{
    int position = joint_count - 1;
    for (int k = 1; k <= joint_count; ++k)
        if (!listed(k))
            pwave[position--] = k;
}

// Two boundary entries for one joint, or two ALL entries, stop the ordering (error_boundary_twice).
bool boundary_listed_twice()
{
    for (int k = 0; k < boundary_count; ++k)
        for (int l = k + 1; l < boundary_count; ++l) {
            const int joint = boundary_codes[k].joint;
            if (joint != boundary_codes[l].joint)
                continue;
            if (joint >= 1 && joint <= joint_count)
                copy_label_arg(node_label[joint - 1].text);
            else
                copy_label_arg("ALL");
            pending_error = error_boundary_twice;
            return true;
        }
    return false;
}

} // namespace

void band_min()
{
    delete[] pwave;
    pwave = allocate_records<int>(joint_count + 10, "pwave");
    auto fail = [] {
        delete[] pwave;
        pwave = nullptr;
    };
    if (boundary_listed_twice())
        return fail();
    const std::vector<int> masters = slave_masters();

    pwave[0] = start_joint;
    int count = 1;
    progress_begin("Minimize the Bandwidth...", joint_count);
    joint_index index;
    if (start_joint >= 1 && start_joint <= joint_count && index.build()) {
        if (!walk_indexed(index, masters, count))
            return fail();
        place_unreached([&index](int k) { return index.in_wave[k] != 0; });
    } else {
        if (!walk_scanned(masters, count))
            return fail();
        place_unreached([](int k) {
            return std::find(pwave, pwave + joint_count, k) != pwave + joint_count;
        });
    }
    std::reverse(pwave, pwave + joint_count);
}

void number_dofs()
{
    static kept_block<int> kept;
    reuse_records(nodedof, kept, std::size_t(joint_count) * 6 + 5, "nodedof");
    equation_count = 0;
    int all_codes[6];
    double all_values[6];
    get_all_boundary(all_codes, all_values);
    const int* const own_entry = boundary_entries_of_joints();
    settlements settlement;

    int count = 0; // equation_count, kept apart from the stores into nodedof
    for (int p = 0; p < joint_count; ++p) {
        const int j = pwave[p] - 1;
        if (!joint_in_use(j))
            continue;
        const int own = own_entry[j];
        const int* codes = own >= 0 ? boundary_codes[own].code : all_codes;
        int* dof = nodedof + j * 6;
        // X, Y and rotation about Z in turn.
        const auto number = [&](int s) {
            const int code = codes[s];
            if (code >= 0 && (code != bc_fixed || settlement.settled(j, s)))
                dof[s] = ++count;
        };
        number(0);
        number(1);
        number(5);
    }
    equation_count = count;
    delete[] pwave;
    pwave = nullptr;

    if (equation_count == 0) {
        pending_error = error_no_freedom;
        return;
    }
    int nx = 0, ny = 0, nr = 0;
    bool all_entry = false;
    for (int k = 0; k < boundary_count; ++k) {
        const boundary_rec& e = boundary_codes[k];
        nx += e.code[0] > 0;
        ny += e.code[1] > 0;
        nr += e.code[5] > 0;
        all_entry = all_entry || e.joint == all_joints_entry;
    }
    if (nx == 0 || ny == 0 || (nx < 2 && ny < 2 && nr == 0 && !all_entry))
        pending_error = error_inadequate_restraint;
}

void calc_col_heights()
{
    // The heights are gathered in sumhts (zeroed), which then becomes their running sums.
    static kept_block<int> kept;
    reuse_records(sumhts, kept, std::size_t(equation_count) + 5, "sumhts");
    int* const colhts = sumhts;
    // The counts in locals: the stores into the int arrays could otherwise change them.
    const int joints = joint_count, members = member_count, equations = equation_count;
    // A column's height reaches up to the lowest equation of any member at its joint: every
    // member at a joint has all of the joint's equations, and a member's lowest equation is
    // the lowest first equation of its two joints.
    // Only the plane slots (X, Y and rotation about Z) are ever numbered.
    static std::vector<int> first_eq, lowest;
    constexpr int none = 1 << 30;
    const auto numbered = [](int g) { return g > 0 ? g : none; };
    first_eq.resize(std::size_t(joints));
    lowest.assign(std::size_t(joints), none);
    int* const first = first_eq.data();
    int* const low = lowest.data();
    for (int j = 0; j < joints; ++j) {
        const int* dof = nodedof + j * 6;
        first[j] = std::min(numbered(dof[0]), std::min(numbered(dof[1]), numbered(dof[5])));
    }
    // (Nothing in the loop sets an error: an error pending at the start skips it.)
    for (int m = 0, end = pending_error ? 0 : members; m < end; ++m) {
        const bm_rec& b = bm_data[m];
        const int i = b.i_joint - 1, j = b.j_joint - 1;
        if (!(b.flags & bmf_active) || unsigned(i) >= unsigned(joints) ||
            unsigned(j) >= unsigned(joints))
            continue;
        const int e = std::min(first[i], first[j]);
        low[i] = std::min(low[i], e);
        low[j] = std::min(low[j], e);
    }
    for (int j = 0; j < joints; ++j) {
        const int e = low[j];
        if (e == none)
            continue;
        const int* dof = nodedof + j * 6;
        const auto raise = [colhts, e](int g) {
            if (g > 0)
                colhts[g - 1] = std::max(colhts[g - 1], g - e + 1);
        };
        raise(dof[0]);
        raise(dof[1]);
        raise(dof[5]);
    }
    // Sums kept apart from the stores into sumhts.
    int highest = 0, terms = 0;
    for (int c = 1; c <= equations; ++c) {
        highest = std::max(highest, colhts[c - 1]);
        terms += colhts[c - 1];
        sumhts[c - 1] = terms;
    }
    max_column_height = highest;
    profile_terms = terms;
}
