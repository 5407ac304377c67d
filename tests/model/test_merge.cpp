/*
 * Tests merge_model. The joint and member cases show it combining joints that lie within
 * merge_tolerance, splitting members at joints on them and, when merge_crossing is set, where
 * members cross, and folding duplicate members together. Loads, boundary codes, labels and view
 * selection bytes are carried along. The Merge fixture builds models through the model_check
 * helpers and resets the merge options on both sides of each test. Tests then check the counts
 * merge_model leaves in merge_dup_joint_count, merge_split_count and merge_dup_member_count, as
 * well as pending_error with its joint names, model_saved, the undo snapshot and
 * EXPECT_MODEL_VALID. Property tests check seeded random models and models whose merged form must
 * solve like the original.
 */
#include "model/merge.h"
#include "model/undo.h"
#include "model/units.h"
#include "tests/model/model_check.h"

#include <gtest/gtest.h>

using namespace model_check;

namespace {

class Merge : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        std::snprintf(scratch_folder, folder_size, "%s", folder.path().c_str());
        // A tolerance of 0.12 inch. The gap cases use 0.10 and 0.13, one on each side of it.
        merge_tolerance = 0.12;
        merge_crossing = 0;
        merge_selected_only = 0;
        merge_inactive = 0;
    }
    void TearDown() override
    {
        merge_crossing = 0;
        merge_selected_only = 0;
        merge_inactive = 0;
        ModelTest::TearDown();
    }
    // No member but those whose ends were merged into one joint may be of zero length.
    static std::string zero_length_members()
    {
        // Members whose two ends are the same joint are allowed here. Only distinct joints at
        // exactly equal coordinates count.
        std::string out;
        for (int m = 0; m < member_count; ++m) {
            const joint_rec& a = joint_data[bm_data[m].i_joint - 1];
            const joint_rec& b = joint_data[bm_data[m].j_joint - 1];
            if (bm_data[m].i_joint != bm_data[m].j_joint && a.x == b.x && a.y == b.y)
                out += label_of(beam_label[m]) + " ";
        }
        return out;
    }
    std::vector<std::string> dist_texts() const
    {
        // Prints each distributed load as label, start..end value, then @ start..end position with
        // %g, so whole tables can be compared in order.
        std::vector<std::string> out;
        for (int l = 0; l < dist_load_count; ++l) {
            const dist_load_rec& d = all_direct_dist_loads[l];
            out.push_back(fmt("%s %g..%g @%g..%g", member_label(d.member).c_str(), d.w_start,
                              d.w_end, d.x_start, d.x_end));
        }
        return out;
    }
};

// --- combining boundary codes ---------------------------------------------------------------------

struct code_case {
    // Each case gives one direction's code and value for the kept joint and for the other joint,
    // then the expected code, value, changed flag and pending_error.
    const char* name;
    int code;
    double value;
    int other_code;
    double other_value;
    int expect_code;
    double expect_value;
    int expect_changed;
    int expect_error;
};

class CombineCode : public ::testing::TestWithParam<code_case> {};

TEST_P(CombineCode, OneDirection)
{
    const code_case& c = GetParam();
    int code = c.code;
    double value = c.value;
    int changed = 0;
    pending_error = 0;
    // Combines the other joint's code and value into code and value for one direction. changed is
    // set when the kept code or value moves, and pending_error is set when the pair cannot be
    // combined.
    merge_boundary_code(&code, &value, c.other_code, c.other_value, &changed);
    EXPECT_EQ(code, c.expect_code);
    EXPECT_EQ(value, c.expect_value);
    EXPECT_EQ(changed, c.expect_changed);
    EXPECT_EQ(pending_error, c.expect_error);
    // Cleared so the next case and later suites start with no pending error.
    pending_error = 0;
}

// In these cases a reaction beats a spring, a free direction takes whatever the other has, and
// fixed gives way to a reaction but beats a spring. Like springs add their values (5 + 10 = 15),
// while a spring gives way to fixed or reaction. Unlike spring kinds, or a spring against a
// negative code, leave the code alone with error 1138. Negative codes and 1003 on the kept joint
// stay as they are.
INSTANTIATE_TEST_SUITE_P(
    Codes, CombineCode,
    ::testing::Values(
        code_case{"reaction_wins", bc_reaction, 0, bc_spring, 7, bc_reaction, 0, 0, 0},
        code_case{"free_takes_spring", bc_free, 0, bc_spring, 7, bc_spring, 7, 1, 0},
        code_case{"free_takes_slave", bc_free, 0, -3, 0, -3, 0, 1, 0},
        code_case{"free_and_free", bc_free, 0, bc_free, 0, bc_free, 0, 0, 0},
        code_case{"fixed_and_reaction", bc_fixed, 0, bc_reaction, 0, bc_reaction, 0, 1, 0},
        code_case{"fixed_and_spring", bc_fixed, 0, bc_spring, 4, bc_fixed, 0, 0, 0},
        code_case{"springs_add", bc_spring, 5, bc_spring, 10, bc_spring, 15, 1, 0},
        code_case{"compression_springs_add", bc_comp_spring, 1, bc_comp_spring, 2,
                  bc_comp_spring, 3, 1, 0},
        code_case{"spring_takes_fixed", bc_spring, 5, bc_fixed, 0, bc_fixed, 0, 1, 0},
        code_case{"spring_takes_reaction", bc_tens_spring, 5, bc_reaction, 0, bc_reaction, 0, 1,
                  0},
        code_case{"spring_and_free", bc_spring, 5, bc_free, 0, bc_spring, 5, 0, 0},
        code_case{"spring_and_tension", bc_spring, 5, bc_tens_spring, 1, bc_spring, 5, 0, 1138},
        code_case{"tension_and_compression", bc_tens_spring, 5, bc_comp_spring, 1,
                  bc_tens_spring, 5, 0, 1138},
        code_case{"spring_and_slave", bc_spring, 5, -2, 0, bc_spring, 5, 0, 1138},
        code_case{"slave_stays", -2, 0, bc_reaction, 0, -2, 0, 0, 0},
        code_case{"story_stays", 1003, 0, bc_reaction, 0, 1003, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InRangeTol, InclusiveWidenedRange)
{
    merge_tolerance = 0.12;
    // The third value must lie between the first two, in either order, widened by merge_tolerance
    // at both ends. With 0.12, -0.1 and 10.1 pass, but -0.13 and 10.13 do not.
    EXPECT_EQ(in_range_tol(10, 0, -0.1), 1);
    EXPECT_EQ(in_range_tol(10, 0, 10.1), 1);
    EXPECT_EQ(in_range_tol(0, 10, -0.13), 0);
    EXPECT_EQ(in_range_tol(0, 10, 10.13), 0);
    EXPECT_EQ(in_range_tol(3, 3, 3), 1);
}

// --- duplicate joints -------------------------------------------------------------------------------

struct gap_case {
    const char* name;
    double length_factor; // inches per display unit
    double gap_inches;
    int merged;
};

class JointGap : public Merge, public ::testing::WithParamInterface<gap_case> {};

TEST_P(JointGap, ToleranceIsInInches)
{
    const gap_case& c = GetParam();
    units_factors[uf_length] = c.length_factor;
    // The gap is given in inches and divided by the length factor to get display units, so in feet
    // 0.10 inch is 0.10 / 12.
    const double gap = c.gap_inches / c.length_factor;
    joint("N1", 1, 2);
    // Both coordinates move by the gap, so the joints are gap × √2 apart, about 0.141 inch at
    // 0.10. That pair still merges while 0.13 does not, so the 0.12 tolerance is met per
    // coordinate.
    joint("N2", 1 + gap, 2 + gap);
    joint("N3", 100, 2);
    joint("N4", 1, 100);
    member("M1", 1, 3);
    member("M2", 2, 4);
    joint_load(2, 'X', 3);

    merge_model();

    EXPECT_EQ(pending_error, 0);
    EXPECT_EQ(merge_dup_joint_count, c.merged);
    EXPECT_EQ(joint_count, 4 - c.merged);
    // N2 folds into N1 and later joints move down one number. M2's ends 2 and 4 become 1 and 3,
    // the load on joint 2 moves to joint 1, and the change clears model_saved.
    if (c.merged) {
        EXPECT_EQ(+bm_data[1].i_joint, 1);
        EXPECT_EQ(+bm_data[1].j_joint, 3);
        EXPECT_EQ(all_node_loads[0].joint, 1);
        EXPECT_EQ(model_saved, 0);
    } else {
        EXPECT_EQ(model_saved, 1);
    }
    EXPECT_MODEL_VALID();
}

INSTANTIATE_TEST_SUITE_P(Gaps, JointGap,
                         ::testing::Values(gap_case{"inches_0_10", 1, 0.10, 1},
                                           gap_case{"inches_0_13", 1, 0.13, 0},
                                           gap_case{"feet_0_10", 12, 0.10, 1},
                                           gap_case{"feet_0_13", 12, 0.13, 0},
                                           gap_case{"meters_0_10", 39.37, 0.10, 1},
                                           gap_case{"meters_0_13", 39.37, 0.13, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct support_case {
    const char* name;
    int code_b;
    double value_b;
    int code_i;
    double value_i;
    int expect_code;
    double expect_value;
};

class SupportMerge : public Merge, public ::testing::WithParamInterface<support_case> {};

TEST_P(SupportMerge, BoundaryConditionsCombine)
{
    const support_case& c = GetParam();
    joint("N1", 0, 0);
    joint("N2", 0.05, 0);
    joint("N3", 50, 0);
    member("M1", 2, 3);
    // A negative code_b gives joint 1 no entry, so the merged joint takes joint 2's entry as it
    // is.
    if (c.code_b >= 0)
        boundary(1, c.code_b, bc_free, bc_free, c.value_b);
    boundary(2, c.code_i, bc_free, bc_free, c.value_i);

    merge_model();

    ASSERT_EQ(pending_error, 0);
    ASSERT_EQ(joint_count, 2);
    ASSERT_EQ(boundary_count, 1);
    EXPECT_EQ(boundary_codes[0].joint, 1);
    EXPECT_EQ(boundary_codes[0].code[0], c.expect_code);
    EXPECT_EQ(boundary_codes[0].value[0], c.expect_value);
    EXPECT_MODEL_VALID();
}

INSTANTIATE_TEST_SUITE_P(
    Codes, SupportMerge,
    ::testing::Values(support_case{"springs_add", bc_spring, 5, bc_spring, 10, bc_spring, 15},
                      support_case{"fixed_with_reaction", bc_fixed, 0, bc_reaction, 0,
                                   bc_reaction, 0},
                      support_case{"kept_joint_without_entry", -1, 0, bc_reaction, 0,
                                   bc_reaction, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Merge, ConflictingSpringsStopTheMergeNamingBothJoints)
{
    joint("N1", 0, 0);
    joint("N2", 0.05, 0);
    joint("N7", 10, 0);
    joint("N8", 10.05, 0);
    boundary(1, bc_spring, bc_free, bc_free, 5);
    boundary(2, bc_tens_spring, bc_free, bc_free, 3);
    member("M1", 1, 3);
    member("M2", 1, 3); // a duplicate the last pass would have merged

    merge_model();

    // N1/N2 and N7/N8 are both within tolerance, but a spring cannot combine with a tension
    // spring. The whole merge stops, nothing is removed, the error names both joints and joint 1
    // keeps its spring of 5. model_saved is still cleared, and the one undo entry holds the
    // snapshot.
    EXPECT_EQ(pending_error, error_merge_boundary);
    EXPECT_STREQ(error_arg1, "N1");
    EXPECT_STREQ(error_arg2, "N2");
    EXPECT_EQ(joint_count, 4);
    EXPECT_EQ(member_count, 2);
    EXPECT_EQ(boundary_codes[0].code[0], bc_spring);
    EXPECT_EQ(boundary_codes[0].value[0], 5);
    EXPECT_EQ(model_saved, 0);
    EXPECT_EQ(undo_count, 1); // the snapshot taken first gives the model back
    pending_error = 0;
}

TEST_F(Merge, SlavesOfTheMergedJointFollowTheKeptOne)
{
    joint("N1", 0, 0);
    joint("N2", 0.05, 0.05);
    joint("N3", 100, 0);
    joint("N4", 100, 100);
    boundary(2, bc_reaction, bc_free, bc_free);
    boundary(3, -2, bc_free, -2);
    boundary(4, bc_free, -3, bc_free);

    merge_model();

    ASSERT_EQ(pending_error, 0);
    ASSERT_EQ(joint_count, 3);
    ASSERT_EQ(boundary_count, 3);
    // The combined entry of joint 1 was kept in the table and renumbered with the others.
    EXPECT_EQ(boundary_codes[0].joint, 2);
    EXPECT_EQ(boundary_codes[0].code[0], -1);
    EXPECT_EQ(boundary_codes[0].code[5], -1);
    EXPECT_EQ(boundary_codes[1].joint, 3);
    EXPECT_EQ(boundary_codes[1].code[1], -2);
    EXPECT_EQ(boundary_codes[2].joint, 1);
    EXPECT_EQ(boundary_codes[2].code[0], bc_reaction);
    EXPECT_MODEL_VALID();
}

TEST_F(Merge, JointsSlavedToEachOtherAreNotMerged)
{
    joint("N1", 0, 0);
    joint("N2", 0.05, 0);
    // A joint whose code names the other joint is not merged with it, however close, whichever of
    // the two holds the code.
    boundary(2, -1, bc_free, bc_free);
    merge_model();
    EXPECT_EQ(joint_count, 2);
    clear_model_counts();
    joint("N1", 0, 0);
    joint("N2", 0.05, 0);
    boundary(1, bc_free, -2, bc_free);
    merge_model();
    EXPECT_EQ(joint_count, 2);
    EXPECT_MODEL_VALID();
}

TEST_F(Merge, MemberBetweenMergedJointsIsKeptWithItsLoads)
{
    joint("N1", 0, 0);
    joint("N2", 0.05, 0);
    joint("N3", 50, 0);
    member("M1", 1, 2);
    member("M2", 2, 3);
    point_load(1, 'Y', -1, 0.01);
    merge_model();
    ASSERT_EQ(joint_count, 2);
    ASSERT_EQ(member_count, 2);
    // M1 joined the two merged joints, so it now runs from joint 1 to itself. It is kept along
    // with its point load.
    EXPECT_EQ(+bm_data[0].i_joint, 1);
    EXPECT_EQ(+bm_data[0].j_joint, 1);
    EXPECT_EQ(point_load_count, 1);
    EXPECT_EQ(zero_length_members(), "");
}

// --- crossing members and splits ---------------------------------------------------------------

TEST_F(Merge, CrossingMembersMeetAtANewJoint)
{
    // With merge_crossing off, the two diagonals are left as they are and model_saved stays 1.
    // With it on, a joint is added at (5, 5) and each member is split there, giving four members
    // that all touch joint 5.
    joint("N1", 0, 0);
    joint("N2", 10, 10);
    joint("N3", 0, 10);
    joint("N4", 10, 0);
    member("M1", 1, 2);
    member("M2", 3, 4);
    const std::vector<std::string> before = model_meaning();

    merge_model();
    EXPECT_EQ(model_meaning(), before); // off: nothing changes
    EXPECT_EQ(model_saved, 1);

    merge_crossing = 1;
    merge_model();
    ASSERT_EQ(joint_count, 5);
    ASSERT_EQ(member_count, 4);
    EXPECT_EQ(merge_split_count, 2);
    EXPECT_DOUBLE_EQ(joint_data[4].x, 5);
    EXPECT_DOUBLE_EQ(joint_data[4].y, 5);
    for (int m = 0; m < 4; ++m)
        EXPECT_TRUE(+bm_data[m].i_joint == 5 || +bm_data[m].j_joint == 5) << m;
    EXPECT_EQ(zero_length_members(), "");
    EXPECT_MODEL_VALID();
}

TEST_F(Merge, CrossingOfAxisParallelMembersAtLargeCoordinates)
{
    // The coordinates are large but the members are axis-parallel and cross at a point 10 from
    // their ends, so the crossing is found despite the coarse spacing of doubles at this size.
    joint("N1", 1e6, 3e6);
    joint("N2", 1e6 + 30, 3e6);
    joint("N3", 1e6 + 10, 3e6 - 10);
    joint("N4", 1e6 + 10, 3e6 + 10);
    member("M1", 1, 2);
    member("M2", 3, 4);
    merge_crossing = 1;
    merge_model();
    EXPECT_EQ(joint_count, 5);
    EXPECT_EQ(member_count, 4);
}

TEST_F(Merge, PointLoadsStayOnThePartTheyLieOn)
{
    units_factors[uf_length] = 12; // feet
    joint("N1", 0, 0);
    joint("N2", 10, 0);
    joint("N3", 5, 0.005); // 0.06 inch off the member's line
    member("M1", 1, 2, 10, 0x820);
    // Negative locations are percentages of the member length. -75 is 7.5 ft, beyond the cut at
    // about 5 ft, so the load moves to the new part at an absolute 7.5 - 5. -50 gives exactly 5
    // ft, which stays on the first part as an absolute 5. The new part keeps sel_bits and is
    // labelled M2. The 0x820 value splits into 0x020 on the first part and 0x800 on the second.
    point_load(1, 'y', -4, -75); // 75 percent: 7.5 ft
    point_load(1, 'Y', -2, 2);
    point_load(1, point_moment_dir, 9, -50);
    bm_data[0].sel_bits = 0x1234;

    merge_model();

    ASSERT_EQ(pending_error, 0);
    ASSERT_EQ(member_count, 2);
    EXPECT_EQ(merge_split_count, 1);
    EXPECT_EQ(+bm_data[0].j_joint, 3);
    EXPECT_EQ(+bm_data[0].releases, 0x020); // the J-end release goes with the J end
    EXPECT_EQ(+bm_data[1].i_joint, 3);
    EXPECT_EQ(+bm_data[1].j_joint, 2);
    EXPECT_EQ(+bm_data[1].releases, 0x800);
    EXPECT_EQ(+bm_data[1].sel_bits, 0x1234);
    EXPECT_EQ(label_of(beam_label[1]), "M2");
    const double w = bm_data[0].length;
    EXPECT_NEAR(w, 5, 1e-5);
    EXPECT_EQ(all_point_loads[0].member, 2);
    EXPECT_NEAR(all_point_loads[0].location, 7.5 - w, 1e-12);
    EXPECT_EQ(all_point_loads[1].member, 1);
    EXPECT_EQ(all_point_loads[1].location, 2);
    EXPECT_EQ(all_point_loads[2].member, 1); // 5 ft is not beyond the first part
    EXPECT_NEAR(all_point_loads[2].location, 5, 1e-12);
    EXPECT_EQ(zero_length_members(), "");
    EXPECT_MODEL_VALID();
}

TEST_F(Merge, JointsNearAnEndOrOffTheLineDoNotSplit)
{
    joint("N1", 0, 0);
    joint("N2", 100, 0);
    joint("N3", 100.1, 0.05); // merged into N2 instead
    joint("N4", 50, 0.2);     // too far from the line
    joint("N5", -0.5, 0);     // on the line, beyond the end
    member("M1", 1, 2);
    merge_model();
    EXPECT_EQ(merge_dup_joint_count, 1);
    EXPECT_EQ(merge_split_count, 0);
    EXPECT_EQ(member_count, 1);
}

TEST_F(Merge, DistributedLoadsAreDividedAtTheSplit)
{
    joint("N1", 0, 0);
    joint("N2", 10, 0);
    joint("N3", 4, 0);
    member("M1", 1, 2);
    dist_load(1, 'Y', 1, 3, 0, 0);     // full length: cut
    dist_load(1, 'Y', 0, 6, 2, 8);     // cut at 4, value 2 there
    dist_load(1, 'Y', 8, 8, 8, 3);     // inverted: left as it is
    dist_load(1, 'Y', 5, 5, 5, 9);     // beyond the cut: moves
    dist_load(1, 'Y', 7, 7, 1, 3);     // before the cut: stays
    dist_load(1, 'Y', 4, 4, -50, -100); // percent, to the end: moves, ends at the full length

    merge_model();

    ASSERT_EQ(member_count, 2);
    // The cut is at 4 of 10, and an end position of 0 runs to the member's end. A load across the
    // cut keeps its first part on M1, and a new piece for M2 is appended to the table. Values are
    // interpolated: 1 + (3 - 1) × 4/10 = 1.8, and 6 × (4 - 2)/(8 - 2) = 2. Loads past the cut
    // shift left by 4, so 5..9 becomes 1..5.
    const std::vector<std::string> expect = {
        "M1 1..1.8 @0..0", "M1 0..2 @2..0", "M1 8..8 @8..3",   "M2 5..5 @1..5",
        "M1 7..7 @1..3",   "M2 4..4 @1..0", "M2 1.8..3 @0..0", "M2 2..6 @0..4"};
    EXPECT_EQ(dist_texts(), expect);
    EXPECT_MODEL_VALID();
}

TEST_F(Merge, NoSplitWithoutRoomForTheLoadsItCuts)
{
    joint("N1", 0, 0);
    joint("N2", 10, 0);
    joint("N3", 4, 0);
    member("M1", 1, 2);
    dist_load(1, 'Y', 1, 1, 0, 0);
    // The node loads plus the one distributed load reach load_capacity. The piece that cutting the
    // distributed load would add has no room, so the member is left whole.
    node_load_count = load_capacity - 1;
    for (int l = 0; l < node_load_count; ++l)
        all_node_loads[l] = node_load_rec{1, load_kind_load, 'X', 1};
    merge_model();
    EXPECT_EQ(member_count, 1);
    EXPECT_EQ(merge_split_count, 0);
    EXPECT_MODEL_VALID();
}

TEST_F(Merge, SplitsStopAtFiftyMembers)
{
    for (int k = 0; k <= 49; ++k)
        joint("N" + std::to_string(k + 1), 10.0 * k, 0);
    for (int m = 1; m <= 48; ++m)
        member("M" + std::to_string(m), m, m + 1);
    // There are already 49 members. One split reaches 50 and no more follow, even though L1 passes
    // over 48 joints.
    member("L1", 1, 50); // along every other joint
    merge_model();
    EXPECT_EQ(member_count, 50);
    EXPECT_EQ(merge_split_count, 1);
    EXPECT_MODEL_VALID();
}

// --- duplicate members -----------------------------------------------------------------------------

TEST_F(Merge, ReversedDuplicateMirrorsItsLoads)
{
    // M2 runs the other way, so its loads are mirrored onto M1. Positions become length minus
    // position (2 → 8, a 30 percent position → 70 percent, kept negative). Start and end swap, as
    // in @0..4 → @6..0. The lowercase local direction y changes sign while the global directions
    // keep theirs. M3 runs the same way, so its load needs no change.
    joint("N1", 0, 0);
    joint("N2", 10, 0);
    member("M1", 1, 2);
    member("M2", 2, 1);
    member("M3", 1, 2);
    point_load(2, 'Y', -3, 2);
    point_load(2, 'y', 5, -30);
    point_load(3, 'y', 6, 1);
    dist_load(2, 'y', 1, 2, 0, 4);
    dist_load(2, 'X', 1, 2, 3, 0);

    merge_model();

    ASSERT_EQ(member_count, 1);
    EXPECT_EQ(merge_dup_member_count, 2);
    ASSERT_EQ(point_load_count, 3);
    EXPECT_EQ(all_point_loads[0].member, 1);
    EXPECT_EQ(all_point_loads[0].location, 8);
    EXPECT_EQ(all_point_loads[0].value, -3);
    EXPECT_EQ(all_point_loads[1].location, -70);
    EXPECT_EQ(all_point_loads[1].value, -5); // a local direction turns with the member
    EXPECT_EQ(all_point_loads[2].location, 1); // same direction: unchanged
    EXPECT_EQ(all_point_loads[2].value, 6);
    const std::vector<std::string> expect = {"M1 -2..-1 @6..0", "M1 2..1 @0..7"};
    EXPECT_EQ(dist_texts(), expect);
    EXPECT_MODEL_VALID();
}

// --- what takes part ------------------------------------------------------------------------------

TEST_F(Merge, SelectedOnlyLeavesUnselectedItemsAlone)
{
    // Only N1 and N2 are both selected, so only they merge. N6 is unselected, and the member
    // holding N7 is locked, so neither causes a split.
    joint("N1", 0, 0);
    joint("N2", 0.05, 0);
    joint("N3", 100, 0);
    joint("N4", 100.05, 0);
    joint("N5", 200, 0);
    joint("N6", 150, 0); // on M1, unselected
    joint("N7", 50, 0);  // on M1, selected, but M1 is locked
    member("M1", 3, 5);
    member("M2", 1, 3);
    view& v = open_view();
    v.joint_sel[2] = v.joint_sel[3] = 0; // N3, N4 not selected
    v.joint_sel[5] = 0;
    v.member_sel[1] = sel_selected | sel_locked;
    merge_selected_only = 1;

    merge_model(v.joint_sel, v.member_sel);

    EXPECT_EQ(merge_dup_joint_count, 1);
    EXPECT_EQ(joint_count, 6);
    EXPECT_EQ(merge_split_count, 0);
    EXPECT_EQ(member_count, 2);
    // The view's bytes moved with the joints.
    const unsigned char after[6] = {1, 0, 0, 1, 0, 1};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(v.joint_sel[k], after[k]) << k;
    EXPECT_MODEL_VALID();
}

TEST_F(Merge, InactiveMembersTakePartOnlyWhenAsked)
{
    joint("N1", 0, 0);
    joint("N2", 10, 0);
    joint("N3", 5, 0);
    member("M1", 1, 2);
    // With these flags the member is left out until merge_inactive is set. Then N3 at its midpoint
    // splits it.
    bm_data[0].flags = bmf_created | bmf_results;
    merge_model();
    EXPECT_EQ(member_count, 1);
    merge_inactive = 1;
    merge_model();
    EXPECT_EQ(member_count, 2);
}

TEST_F(Merge, UnregisteredSelectionIsKeptInStepForTheMerge)
{
    joint("N1", 0, 0);
    joint("N2", 0.05, 0);
    joint("N3", 10, 0);
    joint("N4", 10.05, 0);
    unsigned char joints[50];
    unsigned char members[50];
    std::memset(joints, 1, sizeof joints);
    std::memset(members, 1, sizeof members);
    merge_selected_only = 1;
    // Plain arrays that no view registered are still read and kept in step. registered_view_count
    // shows the merge added no view.
    merge_model(joints, members);
    EXPECT_EQ(joint_count, 2);
    EXPECT_EQ(merge_dup_joint_count, 2);
    EXPECT_EQ(registered_view_count(), 0);
}

// --- merges that must not change what the model means --------------------------------------------

TEST_F(Merge, CoincidentCopiesOfJointsSolveAsTheOriginal)
{
    portal_frame();
    const std::vector<std::string> meaning = model_meaning();
    const solved_results before = solve_by_place();
    ASSERT_EQ(before.error, 0);
    // Each member gets its own copy of its I joint, at the same place.
    for (int m = 0; m < member_count; ++m) {
        const int i = bm_data[m].i_joint;
        joint("C" + std::to_string(m + 1), joint_data[i - 1].x, joint_data[i - 1].y);
        bm_data[m].i_joint = joint_count;
    }
    const int copies = member_count;

    merge_model();

    EXPECT_EQ(pending_error, 0);
    EXPECT_EQ(merge_dup_joint_count, copies);
    EXPECT_EQ(model_meaning(), meaning);
    EXPECT_EQ(compare_solved(before, solve_by_place()), "");
    EXPECT_MODEL_VALID();
}

TEST_F(Merge, AMergedModelIsLeftAsItIsByASecondMerge)
{
    portal_frame();
    // A portal frame merged once needs no change. A second merge must leave it and model_saved as
    // they were.
    merge_crossing = 1;
    merge_model();
    const std::vector<std::string> meaning = model_meaning();
    EXPECT_EQ(merge_dup_joint_count + merge_split_count + merge_dup_member_count, 0);
    merge_model();
    EXPECT_EQ(model_meaning(), meaning);
    EXPECT_EQ(model_saved, 1);
}

} // namespace

namespace {

// True when either joint's entry holds, in any direction, the negative number of the other joint,
// the form used by the negative-code cases above.
bool slave_linked(int a, int b)
{
    for (int e = 0; e < boundary_count; ++e) {
        const boundary_rec& r = boundary_codes[e];
        for (int c : r.code)
            if ((r.joint == a && c == -b) || (r.joint == b && c == -a))
                return true;
    }
    return false;
}

// Sums magnitudes, so a sign turned by mirroring leaves the sum unchanged, while a lost or doubled
// load does not. Distributed loads are not included.
double abs_load_sum()
{
    double sum = 0;
    for (int l = 0; l < point_load_count; ++l)
        sum += std::fabs(all_point_loads[l].value);
    for (int l = 0; l < node_load_count; ++l)
        sum += std::fabs(all_node_loads[l].value);
    return sum;
}

TEST_F(Merge, RandomModelsMergeIntoValidModels)
{
    // Fixed seeds make each random model repeatable, and failures print their seed. merge_crossing
    // is switched on or off by the seed.
    for (unsigned seed = 1; seed <= 120; ++seed) {
        clear_model_counts();
        std::mt19937 rng(seed);
        random_model(rng, 12 + int(rng() % 20), 10 + int(rng() % 30));
        merge_crossing = int(rng() % 2);
        merge_inactive = 1;
        const int members_before = member_count;
        const int point_loads = point_load_count;
        const int joint_loads = node_load_count;
        const double loads = abs_load_sum();

        merge_model();

        const int error = pending_error;
        pending_error = 0;
        ASSERT_EQ(problems_text(), "") << "seed " << seed;
        // Each split adds one member and each folded duplicate removes one, whatever else
        // happened.
        EXPECT_EQ(member_count, members_before + merge_split_count - merge_dup_member_count)
            << seed;
        EXPECT_EQ(point_load_count, point_loads) << seed;
        EXPECT_EQ(node_load_count, joint_loads) << seed;
        EXPECT_DOUBLE_EQ(abs_load_sum(), loads) << seed;
        // A stopped merge may only raise the boundary conflict error, and the load checks above
        // must hold even then.
        if (error) {
            EXPECT_EQ(error, 1138) << seed;
            continue;
        }
        for (int m = 0; m < member_count; ++m) {
            const int i = bm_data[m].i_joint;
            const int j = bm_data[m].j_joint;
            const joint_rec& a = joint_data[i - 1];
            const joint_rec& b = joint_data[j - 1];
            // Every remaining member between distinct joints not linked by a slave code must be
            // longer than the tolerance, or its ends would have merged.
            if (i != j && !slave_linked(i, j)) {
                EXPECT_GT(std::hypot(a.x - b.x, a.y - b.y), merge_tolerance)
                    << "seed " << seed << " member " << label_of(beam_label[m]);
            }
        }
    }
}

} // namespace

namespace {

struct crossing_case {
    const char* name;
    // Each array holds x1, y1, x2, y2. The s member is built first, as MS, and the i member
    // second, as MI.
    double s[4]; // member s: x1, y1, x2, y2
    double i[4];
    int joints_added;
};

class Crossing : public Merge, public ::testing::WithParamInterface<crossing_case> {};

TEST_P(Crossing, JointsOnlyWhereTheMembersCross)
{
    const crossing_case& c = GetParam();
    joint("A1", c.s[0], c.s[1]);
    joint("A2", c.s[2], c.s[3]);
    joint("B1", c.i[0], c.i[1]);
    joint("B2", c.i[2], c.i[3]);
    member("MS", 1, 2);
    member("MI", 3, 4);
    merge_crossing = 1;
    // Only the crossing pass runs here, with no joint merging.
    intersect_crossing_members();
    EXPECT_EQ(joint_count - 4, c.joints_added);
    EXPECT_MODEL_VALID();
}

// A joint is added only where both members cross through each other's interiors. None is added for
// lines that meet beyond either member, for parallel or collinear members, for a member ending on
// or within tolerance of the other, or for one whose ends both lie within tolerance of the
// crossing point.
INSTANTIATE_TEST_SUITE_P(
    Pairs, Crossing,
    ::testing::Values(crossing_case{"x_shape", {0, 0, 10, 10}, {0, 10, 10, 0}, 1},
                      crossing_case{"plus_shape", {0, 5, 10, 5}, {5, 0, 5, 10}, 1},
                      crossing_case{"parallel", {0, 0, 10, 0}, {0, 1, 10, 1}, 0},
                      crossing_case{"collinear_overlap", {0, 0, 10, 0}, {5, 0, 15, 0}, 0},
                      crossing_case{"lines_cross_beyond_s", {0, 0, 4, 4}, {0, 10, 10, 0}, 0},
                      crossing_case{"lines_cross_beyond_i", {0, 0, 10, 10}, {0, 10, 4, 6}, 0},
                      crossing_case{"i_ends_on_s", {0, 0, 10, 0}, {5, 0, 5, 10}, 0},
                      crossing_case{"i_ends_just_short_of_s", {0, 0, 10, 0}, {5, 0.1, 5, 10}, 0},
                      crossing_case{"i_too_short", {0, 0, 10, 10}, {5, 4.96, 5, 5.04}, 0},
                      crossing_case{"far_apart", {0, 0, 10, 10}, {20, 30, 30, 20}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Merge, MembersSharingAJointDoNotCross)
{
    joint("N1", 0, 0);
    joint("N2", 10, 10);
    joint("N3", 10, 0);
    member("M1", 1, 2);
    member("M2", 1, 3);
    merge_crossing = 1;
    // Members meeting at their shared joint N1 do not count as crossing.
    intersect_crossing_members();
    EXPECT_EQ(joint_count, 3);
}

TEST_F(Merge, SelectedOnlyMergesSelectedDuplicateMembers)
{
    joint("N1", 0, 0);
    joint("N2", 10, 0);
    joint("N3", 20, 0);
    member("M1", 1, 2);
    member("M2", 2, 3);
    member("M3", 2, 1);
    member("M4", 2, 3);
    member("M5", 1, 2);
    view& v = open_view();
    v.member_sel[0] = 1;
    v.member_sel[1] = 0; // M2 and M4 stay two members
    v.member_sel[2] = 1;
    v.member_sel[3] = 1;
    v.member_sel[4] = 3; // locked
    merge_selected_only = 1;
    merge_model(v.joint_sel, v.member_sel);
    // Only M1 and M3 are both selected and not locked, so M3 folds into M1. M2 is unselected and
    // M5 is marked locked, so both keep their duplicates. After M3 goes, M4 and M5 and their
    // selection bytes move down one place.
    EXPECT_EQ(merge_dup_member_count, 1);
    ASSERT_EQ(member_count, 4);
    EXPECT_EQ(label_of(beam_label[2]), "M4");
    EXPECT_EQ(v.member_sel[1], 0);
    EXPECT_EQ(v.member_sel[2], 1);
    EXPECT_EQ(v.member_sel[3], 3);
    EXPECT_MODEL_VALID();
}

} // namespace
