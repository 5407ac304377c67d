// The ordering, numbering, profile and assembly steps against plain forms of their rules, on
// random frames with supports, springs, releases, inactive and zero-length members.
#include "tests/engine/engine_fixture.h"

#include "model/codes.h"

#include <algorithm>
#include <random>
#include <vector>

using namespace engine_test;

namespace {

using Assembly = EngineTest;

// The selection sort as the rule states it: the first of equal minima moves to each position.
void plain_selection_sort(std::vector<int>& keys, std::vector<int>& companion)
{
    const int n = int(keys.size());
    for (int i = 0; i < n; ++i) {
        int best = i;
        for (int j = i + 1; j < n; ++j)
            if (keys[j] < keys[best])
                best = j;
        std::swap(keys[i], keys[best]);
        std::swap(companion[i], companion[best]);
    }
}

void expect_sorted_like_the_plain_scan(std::vector<int> keys, const char* name)
{
    std::vector<int> companion(keys.size());
    for (std::size_t i = 0; i < companion.size(); ++i)
        companion[i] = int(i);
    std::vector<int> plain_keys = keys, plain_companion = companion;
    plain_selection_sort(plain_keys, plain_companion);
    selection_sort_ints(int(keys.size()), keys.data(), companion.data());
    EXPECT_EQ(keys, plain_keys) << name;
    EXPECT_EQ(companion, plain_companion) << name;
}

TEST_F(Assembly, SelectionSortMovesEqualKeysLikeThePlainScan)
{
    struct sort_case {
        const char* name;
        std::vector<int> keys;
    };
    const sort_case cases[] = {
        {"few", {3, 1, 2, 1}},
        {"ties", {5, 5, 0, 5, 0, 3, 3, 0, 5, 1, 1, 0, 7}},
        {"descending", {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
        {"all equal", std::vector<int>(20, 4)},
        {"negative", {-3, 7, -3, 0, -9, 7, 7, -9, 2, 0, -1}},
        {"wide range", {1000000, -5, 42, 1000000, 7, 7, -2000000000, 2000000000, 3, 1}},
    };
    for (const sort_case& c : cases)
        expect_sorted_like_the_plain_scan(c.keys, c.name);
    std::mt19937 random(17);
    for (int round = 0; round < 200; ++round) {
        const int n = 9 + int(random() % 120);
        const int range = 1 + int(random() % (n * 3));
        std::vector<int> keys(n);
        for (int& k : keys)
            k = int(random() % range) - range / 4;
        expect_sorted_like_the_plain_scan(keys, "random");
    }
}

TEST_F(Assembly, ClearTermsZeroesExactlyTheTermsAsked)
{
    for (std::size_t n : {0, 1, 3, 7, 8, 15, 16, 17, 31, 33, 100}) {
        std::vector<double> block(n + 8, 7.5);
        clear_terms(block.data() + 4, n);
        for (std::size_t i = 0; i < block.size(); ++i) {
            const bool cleared = i >= 4 && i < 4 + n;
            EXPECT_EQ(block[i], cleared ? 0.0 : 7.5) << n << " " << i;
        }
    }
}

// A random frame: joints on a coarse grid (so that some members have no length), members with
// releases, some inactive, and supports of every kind, sometimes with an ALL entry and a
// settlement on a Fixed direction.
void random_frame(model& m, std::mt19937& random)
{
    joint_count = member_count = boundary_count = node_load_count = 0;
    const int joints = 4 + int(random() % 28);
    for (int k = 0; k < joints; ++k)
        m.joint(double(random() % 5) * 40, double(random() % 5) * 30);
    const int members = std::min(max_members, joints - 1 + int(random() % joints));
    static constexpr int release_sets[] = {
        0, 0, 0, release_moment_i, release_moment_j, release_moment_i | release_moment_j,
        release_shear_i | release_moment_j, release_axial_j};
    for (int k = 0; k < members; ++k) {
        const int i = 1 + int(random() % joints);
        int j = 1 + int(random() % joints);
        if (j == i)
            j = j % joints + 1;
        m.member(i, j, 2 + double(random() % 5), 100 + double(random() % 900), 29000,
                 release_sets[random() % 8]);
        if (random() % 9 == 0)
            bm_data[k].flags &= static_cast<uint8_t>(~bmf_active);
    }
    static constexpr int codes[] = {0, 1, 1, 2, 4, 4, 5, 6};
    std::vector<int> joint_order(joints);
    for (int k = 0; k < joints; ++k)
        joint_order[k] = k + 1;
    std::shuffle(joint_order.begin(), joint_order.end(), random);
    const int supports = 1 + int(random() % std::min(joints, 6));
    for (int k = 0; k < supports; ++k)
        m.support(joint_order[k], codes[random() % 8], codes[random() % 8], codes[random() % 8],
                  double(random() % 50), double(random() % 50), double(random() % 5000));
    if (random() % 4 == 0)
        m.support(all_joints_entry, codes[random() % 8], codes[random() % 8], 0,
                  double(random() % 50), double(random() % 50));
    if (random() % 3 == 0)
        m.joint_load(joint_order[0], load_kind_displacement, 'X', 0.01);
}

// The walk as the rule states it, without the slave ties: every list position scans all
// members in order, each active member not yet visited that starts or ends there adds its
// other joint when the list lacks it.
std::vector<int> plain_wave()
{
    std::vector<int> list{start_joint};
    std::vector<char> visited(member_count, 0);
    for (int i = 0; i < joint_count && int(list.size()) < joint_count; ++i) {
        const int b = i < int(list.size()) ? list[i] : 0;
        for (int m = 0; m < member_count && int(list.size()) < joint_count; ++m) {
            const bm_rec& v = bm_data[m];
            if (visited[m] || !(v.flags & bmf_active))
                continue;
            const int other = v.i_joint == b ? v.j_joint : v.j_joint == b ? v.i_joint : 0;
            if (other == 0)
                continue;
            if (std::find(list.begin(), list.end(), other) == list.end())
                list.push_back(other);
            visited[m] = 1;
        }
    }
    std::vector<int> order(joint_count);
    std::copy(list.begin(), list.end(), order.begin());
    int position = joint_count - 1;
    for (int k = 1; k <= joint_count; ++k)
        if (std::find(list.begin(), list.end(), k) == list.end())
            order[position--] = k;
    std::reverse(order.begin(), order.end());
    return order;
}

// Column heights as the rule states them: every active member raises each of its columns to
// reach its lowest equation.
std::vector<int> plain_heights()
{
    std::vector<int> heights(equation_count, 0);
    for (int m = 0; m < member_count; ++m) {
        const bm_rec& b = bm_data[m];
        if (!(b.flags & bmf_active))
            continue;
        std::vector<int> eq;
        for (int joint : {b.i_joint, b.j_joint})
            for (int s = 0; s < 6; ++s)
                eq.push_back(nodedof[(joint - 1) * 6 + s]);
        int e = equation_count;
        for (int g : eq)
            if (g > 0)
                e = std::min(e, g);
        for (int g : eq)
            if (g > 0)
                heights[g - 1] = std::max(heights[g - 1], g - e + 1);
    }
    return heights;
}

// The profile as the rule builds it: the 12 x 12 global matrices in the order of the sorted
// first equations, every pair of equations added, then the support stiffness.
std::vector<double> plain_profile()
{
    std::vector<double> profile(profile_terms, 0);
    std::vector<int> keys(member_count), order(member_count);
    for (int m = 0; m < member_count; ++m) {
        order[m] = m;
        keys[m] = nodedof[(bm_data[m].i_joint - 1) * 6];
    }
    plain_selection_sort(keys, order);
    for (int mi : order) {
        const bm_rec& b = bm_data[mi];
        if (!(b.flags & bmf_active))
            continue;
        double k[144], length = 0;
        member_stiffness(mi, k, &length);
        int eq[12];
        for (int s = 0; s < 6; ++s) {
            eq[s] = nodedof[(b.i_joint - 1) * 6 + s];
            eq[6 + s] = nodedof[(b.j_joint - 1) * 6 + s];
        }
        for (int r = 0; r < 12; ++r)
            for (int q = 0; q < 12; ++q) {
                const int mm = eq[r], o = eq[q];
                if (mm > 0 && o > 0 && o <= mm)
                    profile[sumhts[mm - 1] - 1 - (mm - o)] += k[r * 12 + q];
            }
    }
    int all_codes[6];
    double all_values[6];
    get_all_boundary(all_codes, all_values);
    bool all_entry = false;
    for (int e = 0; e < boundary_count; ++e)
        all_entry = all_entry || boundary_codes[e].joint == all_joints_entry;
    for (int j = 0; j < joint_count; ++j) {
        int own = -1;
        find_boundary(j, &own);
        if (!joint_in_use(j) || (own < 0 && !all_entry))
            continue;
        for (int s : {0, 1, 5}) {
            const int code = own >= 0 ? boundary_codes[own].code[s] : all_codes[s];
            const double value = own >= 0 ? boundary_codes[own].value[s] : all_values[s];
            const int e = nodedof[j * 6 + s];
            if (e <= 0)
                continue;
            if (code == bc_spring || code == 5 || code == 6)
                profile[sumhts[e - 1] - 1] += value;
            else if (code == bc_reaction)
                profile[sumhts[e - 1] - 1] += penalty_value;
        }
    }
    return profile;
}

TEST_F(Assembly, StepsMatchThePlainRulesOnRandomFrames)
{
    std::mt19937 random(2101);
    int assembled = 0;
    for (int round = 0; round < 300; ++round) {
        random_frame(m, random);
        SCOPED_TRACE(round);
        pending_error = 0;
        find_start_joint();
        band_min();
        ASSERT_EQ(pending_error, 0);
        const std::vector<int> wave(pwave, pwave + joint_count);
        EXPECT_EQ(wave, plain_wave());
        number_dofs();
        if (pending_error)
            continue;
        for (int j = 0; j < joint_count; ++j) {
            int own = -1;
            find_boundary(j, &own);
            EXPECT_EQ(boundary_entries_of_joints()[j], own) << j;
        }
        calc_col_heights();
        ASSERT_EQ(pending_error, 0);
        const std::vector<int> heights = plain_heights();
        int sum = 0, highest = 0;
        for (int c = 1; c <= equation_count; ++c) {
            sum += heights[c - 1];
            highest = std::max(highest, heights[c - 1]);
            ASSERT_EQ(sumhts[c - 1], sum) << c;
        }
        EXPECT_EQ(profile_terms, sum);
        EXPECT_EQ(max_column_height, highest);
        calc_stiff();
        ASSERT_EQ(pending_error, 0);
        const std::vector<double> expected = plain_profile();
        for (int t = 0; t < profile_terms; ++t)
            ASSERT_EQ(stiff_matrix[t], expected[t]) << "term " << t;
        ++assembled;
    }
    EXPECT_GT(assembled, 100);
}

// An active member that names joints beyond the model leaves the walk to the plain scans of
// every member (the index of the members at each joint takes only joints in range): it must
// order the joints as the rule does. (Such a member is refused before a solve comes here.)
TEST_F(Assembly, WalkOverAMemberOutOfRangeIsThePlainOne)
{
    std::mt19937 random(2102);
    for (int round = 0; round < 100; ++round) {
        random_frame(m, random);
        SCOPED_TRACE(round);
        bm_data[member_count] = bm_data[0];
        bm_data[member_count].i_joint = joint_count + 3;
        bm_data[member_count].j_joint = joint_count + 4;
        bm_data[member_count].flags |= bmf_active;
        ++member_count;
        pending_error = 0;
        find_start_joint();
        band_min();
        ASSERT_EQ(pending_error, 0);
        EXPECT_EQ(std::vector<int>(pwave, pwave + joint_count), plain_wave());
    }
}

} // namespace
