// Joint ordering, equation numbering and the skyline profile.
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

const int* codes_of_joint(int j, const int* all_codes)
{
    int own = -1;
    find_boundary(j, &own);
    return own >= 0 ? boundary_codes[own].code : all_codes;
}

// A settlement on a Fixed direction of a joint in use keeps an equation, so that the penalty
// can hold the joint at the settled value.
bool settled(int joint_index, int slot)
{
    for (int i = 0; i < node_load_count; ++i) {
        const node_load_rec& l = all_node_loads[i];
        if (l.kind == load_kind_displacement && l.joint == joint_index + 1 &&
            load_dir_slot(l.dir) == slot)
            return true;
    }
    return false;
}

} // namespace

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
    joint_use.assign(joint_count, 0);
    for (int m = 0; m < member_count; ++m) {
        const bm_rec& b = bm_data[m];
        if (!(b.flags & bmf_active))
            continue;
        for (int j : {b.i_joint, b.j_joint})
            if (j >= 1 && j <= joint_count)
                joint_use[j - 1] = 1;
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

// The active members at each joint, in member order, and which joints the wave holds.
struct joint_index {
    std::vector<int> first, members, fill;
    std::vector<char> in_wave;
    // False when a member names a joint out of range, which only the plain scans handle.
    bool build(const std::vector<virt_member>& virt)
    {
        first.assign(joint_count + 2, 0);
        for (int m = 0; m < member_count; ++m) {
            const virt_member& v = virt[m];
            if (!(v.flags & bmf_active))
                continue;
            const auto in_range = [](int j) { return j >= 1 && j <= joint_count; };
            if (!in_range(v.i_joint) || !in_range(v.j_joint))
                return false;
            ++first[v.i_joint + 1];
            if (v.j_joint != v.i_joint)
                ++first[v.j_joint + 1];
        }
        for (int j = 1; j <= joint_count + 1; ++j)
            first[j] += first[j - 1];
        members.assign(first[joint_count + 1], 0);
        fill.assign(first.begin(), first.end());
        for (int m = 0; m < member_count; ++m) {
            const virt_member& v = virt[m];
            if (!(v.flags & bmf_active))
                continue;
            members[fill[v.i_joint]++] = m;
            if (v.j_joint != v.i_joint)
                members[fill[v.j_joint]++] = m;
        }
        in_wave.assign(joint_count + 1, 0);
        return true;
    }
};
joint_index wave_index;

} // namespace

void band_min()
{
    static std::vector<virt_member> virt;
    virt.assign(member_count + 10, {});
    for (int m = 0; m < member_count; ++m)
        virt[m] = {bm_data[m].i_joint, bm_data[m].j_joint, 0, bm_data[m].flags};
    delete[] pwave;
    pwave = allocate_records<int>(joint_count + 10, "pwave");
    static std::vector<int> pslave;
    pslave.assign(std::size_t(joint_count + 10) * 6, 0);
    auto fail = [] {
        delete[] pwave;
        pwave = nullptr;
    };

    for (int k = 0; k < boundary_count; ++k)
        for (int l = k + 1; l < boundary_count; ++l) {
            const int joint = boundary_codes[k].joint;
            if (joint != boundary_codes[l].joint)
                continue;
            if (joint >= 1 && joint <= joint_count)
                copy_label_arg(node_label[joint - 1].text);
            else
                copy_label_arg("ALL");
            pending_error = 2012;
            return fail();
        }

    bool any_slave = false;
    for (int k = 0; k < boundary_count; ++k) {
        const boundary_rec& e = boundary_codes[k];
        if (e.joint < 1 || e.joint > joint_count)
            continue;
        for (int s = 0; s < 6; ++s)
            if (e.code[s] < 0 && -e.code[s] <= joint_count) {
                pslave[(e.joint - 1) * 6 + s] = -e.code[s];
                any_slave = true;
            }
    }

    pwave[0] = start_joint;
    int count = 1;
    int added = 0;
    // With every joint number in range, the members at a joint come from a list built once
    // (in member order, as the scan over all members meets them) and membership in the
    // wave from a flag per joint; the ordering is the same as that of the plain scans below.
    const bool indexed = wave_index.build(virt) && start_joint >= 1 && start_joint <= joint_count;
    auto add = [&added, &count, indexed](int joint) {
        if (!indexed)
            return add_to_wave(joint, pwave, &count, &added);
        added = 0;
        if (wave_index.in_wave[joint])
            return;
        wave_index.in_wave[joint] = 1;
        pwave[count++] = joint;
        added = 1;
    };
    if (indexed)
        wave_index.in_wave[start_joint] = 1;
    progress_begin("Minimize the Bandwidth...", joint_count);
    for (int i = 0; i < joint_count && count < joint_count; ++i) {
        if (progress_tick(i))
            return fail();
        const int b = i < count ? pwave[i] : 0;
        auto visit = [&add, b](int m) {
            virt_member& v = virt[m];
            if (v.visited || !(v.flags & bmf_active))
                return;
            if (v.i_joint == b)
                add(v.j_joint);
            else if (v.j_joint == b)
                add(v.i_joint);
            else
                return;
            v.visited = 1;
        };
        if (indexed) {
            const int end = b >= 1 ? wave_index.first[b + 1] : 0;
            for (int p = b >= 1 ? wave_index.first[b] : 0; p < end && count < joint_count; ++p)
                visit(wave_index.members[p]);
        } else {
            for (int m = 0; m < member_count && count < joint_count; ++m)
                visit(m);
        }
        if (!any_slave || b <= 0 || b > joint_count)
            continue;
        for (int s = 0; s < 6 && count < joint_count; ++s)
            if (pslave[(b - 1) * 6 + s] > 0)
                add(pslave[(b - 1) * 6 + s]);
        for (int e = 0; e < joint_count * 6 && count < joint_count; ++e)
            if (pslave[e] == b)
                add(e / 6 + 1);
    }

    int position = joint_count - 1;
    for (int k = 1; k <= joint_count; ++k) {
        const bool listed = indexed ? wave_index.in_wave[k] != 0
                                    : std::find(pwave, pwave + joint_count, k) !=
                                          pwave + joint_count;
        if (!listed)
            pwave[position--] = k;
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

    static constexpr int plane_slots[3] = {0, 1, 5};
    for (int p = 0; p < joint_count; ++p) {
        const int j = pwave[p] - 1;
        if (!joint_in_use(j))
            continue;
        const int* codes = codes_of_joint(j, all_codes);
        for (int s : plane_slots) {
            const int code = codes[s];
            const bool numbered = code >= 0 && (code != bc_fixed || settled(j, s));
            if (numbered)
                nodedof[j * 6 + s] = ++equation_count;
        }
    }
    delete[] pwave;
    pwave = nullptr;

    if (equation_count == 0) {
        pending_error = 2000;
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
        pending_error = 2002;
}

void calc_col_heights()
{
    static std::vector<int> colhts;
    colhts.assign(equation_count + 5, 0);
    static kept_block<int> kept;
    reuse_records(sumhts, kept, std::size_t(equation_count) + 5, "sumhts");
    for (int m = 0; m < member_count && !pending_error; ++m) {
        const bm_rec& b = bm_data[m];
        if (!(b.flags & bmf_active))
            continue;
        // Only the plane slots (X, Y and rotation about Z) are ever numbered.
        static constexpr int plane_slots[3] = {0, 1, 5};
        int eq[6];
        for (int s = 0; s < 3; ++s) {
            eq[s] = nodedof[(b.i_joint - 1) * 6 + plane_slots[s]];
            eq[3 + s] = nodedof[(b.j_joint - 1) * 6 + plane_slots[s]];
        }
        int e = equation_count;
        for (int g : eq)
            if (g > 0)
                e = std::min(e, g);
        for (int g : eq)
            if (g > 0)
                colhts[g - 1] = std::max(colhts[g - 1], g - e + 1);
    }
    max_column_height = 0;
    profile_terms = 0;
    for (int c = 1; c <= equation_count; ++c) {
        max_column_height = std::max(max_column_height, colhts[c - 1]);
        profile_terms += colhts[c - 1];
        sumhts[c - 1] = profile_terms;
    }
}
