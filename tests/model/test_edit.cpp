/*
 * Tests editing the model's tables: inserting, repeating and deleting sheet lines, and adding and
 * deleting joints and members. The Edit fixture builds models with the ModelTest helpers. After
 * each edit the tests check counts and the renumbered joint and member numbers in members,
 * boundary entries and loads. They also check each view's selection bytes, the matrix_current and
 * model_saved flags, and EXPECT_MODEL_VALID. Parameterised suites cover table limits, the content
 * of new lines and line deletion. Round-trip tests insert and then delete a line and compare the
 * model_meaning texts and the solved results, and a random test runs 300 mixed edits per seed.
 */
#include "model/edit.h"
#include "tests/model/model_check.h"
#include "model/units.h"

#include <gtest/gtest.h>
#include <map>
#include <random>

using namespace model_check;

namespace {

// Fixture for the edit tests: ModelTest's helpers plus a five-joint model that several tests edit.
class Edit : public ModelTest {
protected:
    // Five joints on a line, members 1-2, 2-3, 3-4, 4-5, a support at joint 4 and a joint slaved
    // to joint 4, loads on joint 4 and on member 4.
    void five_joints()
    {
        // Joints N1 to N5 lie on the x axis at x = 12, 24, 36, 48 and 60.
        for (int k = 1; k <= 5; ++k)
            joint("N" + std::to_string(k), 12.0 * k, 0);
        for (int m = 1; m <= 4; ++m)
            member("M" + std::to_string(m), m, m + 1);
        boundary(4, bc_reaction, bc_reaction, bc_free);
        boundary(5, -4, bc_free, -4);
        joint_load(4, 'Y', -3);
        point_load(4, 'Y', -1, 6);
        dist_load(4, 'Y', -1, -1, 0, 0);
    }
};

TEST_F(Edit, JointInsertRenumbersEveryReferenceAndTheViews)
{
    five_joints();
    view& v = open_view();
    // Distinct bytes 10 to 14 let the test see which joint's byte moved where.
    for (int k = 0; k < 5; ++k)
        v.joint_sel[k] = static_cast<unsigned char>(10 + k);

    // Mode 0 with row 2 of 5 puts the new joint at index 3, so the old joints 4 and 5 become 5 and
    // 6, as do every member end, boundary entry, slave code and load naming them.
    insert_line(0, sheet_joints, 2, 5);

    ASSERT_EQ(pending_error, 0);
    ASSERT_EQ(joint_count, 6);
    EXPECT_EQ(joint_data[3].x, 0);
    EXPECT_EQ(joint_data[3].y, 0);
    EXPECT_EQ(joint_data[3].sel_bits, new_sel_bits);
    EXPECT_EQ(joint_data[4].x, 48); // the old joint 4, now joint 5
    EXPECT_EQ(+bm_data[3].i_joint, 5);
    EXPECT_EQ(+bm_data[3].j_joint, 6);
    EXPECT_EQ(+bm_data[1].j_joint, 3); // below the insert: unchanged
    EXPECT_EQ(boundary_codes[0].joint, 5);
    EXPECT_EQ(boundary_codes[1].joint, 6);
    EXPECT_EQ(boundary_codes[1].code[0], -5);
    EXPECT_EQ(boundary_codes[1].code[5], -5);
    EXPECT_EQ(all_node_loads[0].joint, 5);
    // The new joint's byte is 1 and the others follow their joints.
    const unsigned char expect[6] = {10, 11, 12, 1, 13, 14};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(v.joint_sel[k], expect[k]) << k;
    // A joint edit clears both flags: the factorised matrix no longer fits the model, and the
    // model differs from the saved file.
    EXPECT_EQ(matrix_current, 0);
    EXPECT_EQ(model_saved, 0);
    EXPECT_MODEL_VALID();
}

TEST_F(Edit, JointInsertNeverDuplicatesALabel)
{
    // The fourth label is the one the new second joint would be given.
    joint("A", 0, 0);
    joint("B", 1, 0);
    joint("C", 2, 0);
    joint("N2", 3, 0);
    // Inserting after row 0 puts the new joint at index 1, whose label would be N2.
    insert_line(0, sheet_joints, 0, 4);
    ASSERT_EQ(joint_count, 5);
    EXPECT_EQ(label_of(node_label[4]), "N2");
    EXPECT_EQ(label_of(node_label[1]), "N2A");
    EXPECT_MODEL_VALID();
}

TEST_F(Edit, JointRepeatCopiesThePlace)
{
    joint("N1", 5, 7);
    // Mode 1 repeats row 0: the new joint takes N1's place and is labelled by its own number, N2.
    insert_line(1, sheet_joints, 0, 1);
    ASSERT_EQ(joint_count, 2);
    EXPECT_EQ(joint_data[1].x, 5);
    EXPECT_EQ(joint_data[1].y, 7);
    EXPECT_EQ(label_of(node_label[1]), "N2");
    EXPECT_MODEL_VALID();
}

TEST_F(Edit, InsertOnAnEmptySheetMakesTheFirstLine)
{
    units_factors[uf_section] = 2; // section dimension: 10 in^2 are 2.5 units^2
    units_factors[uf_modulus] = 0.5;
    // On an empty sheet a new line is made whatever the row argument holds.
    insert_line(0, sheet_joints, 0, 0);
    ASSERT_EQ(joint_count, 1);
    EXPECT_EQ(label_of(node_label[0]), "N1");
    insert_line(0, sheet_members, 0, 0);
    ASSERT_EQ(member_count, 1);
    EXPECT_EQ(label_of(beam_label[0]), "M1");
    // With only joint 1, both ends of the new member name it.
    EXPECT_EQ(+bm_data[0].i_joint, 1);
    EXPECT_EQ(+bm_data[0].j_joint, 1);
    EXPECT_EQ(+bm_data[0].flags, new_member_flags);
    // Area scales by the section factor squared, 10 / 2² = 2.5, and inertia by its fourth power,
    // 100 / 2⁴.
    EXPECT_DOUBLE_EQ(+bm_data[0].area, 2.5);
    EXPECT_DOUBLE_EQ(+bm_data[0].inertia, 100.0 / 16);
    EXPECT_DOUBLE_EQ(+bm_data[0].modulus, 58000);
    EXPECT_EQ(+bm_data[0].releases, 0);
}

// One limit case: the sheet to insert on, how many records each table holds first, and whether the
// insert is refused.
struct capacity_case {
    const char* name;
    int sheet;
    int joints, members, boundaries, node_loads, point_loads, dist_loads;
    int refused;
};

class Capacity : public Edit, public ::testing::WithParamInterface<capacity_case> {};

// A refused insert must leave the model's meaning and model_saved as they were and only set
// pending_error.
TEST_P(Capacity, FullTablesRefuseWith1004AndChangeNothing)
{
    const capacity_case& c = GetParam();
    for (int k = 1; k <= c.joints; ++k)
        joint("J" + std::to_string(k), k, 0);
    for (int m = 1; m <= c.members; ++m)
        member("M" + std::to_string(m), 1, 2);
    for (int e = 1; e <= c.boundaries; ++e)
        boundary(e, bc_reaction, bc_reaction, bc_free);
    for (int l = 0; l < c.node_loads; ++l)
        joint_load(1, 'X', l);
    for (int l = 0; l < c.point_loads; ++l)
        point_load(1, 'Y', l, 1);
    for (int l = 0; l < c.dist_loads; ++l)
        dist_load(1, 'Y', l, l, 0, 0);
    const std::vector<std::string> before = model_meaning();
    // Set to 1 so a refused insert can be seen not to clear it.
    model_saved = 1;

    insert_line(0, c.sheet, 0, 1);

    if (c.refused) {
        EXPECT_EQ(pending_error, error_table_full);
        EXPECT_EQ(model_meaning(), before);
        EXPECT_EQ(model_saved, 1);
    } else {
        EXPECT_EQ(pending_error, 0);
        EXPECT_NE(model_meaning(), before);
    }
    EXPECT_MODEL_VALID();
}

// Joints, members and boundary entries stop at 50. The three load tables share one limit: 6000
// joint loads still take one more, but 4000 + 3000 + 3000 = 10000 loads are refused whichever load
// sheet is used, as are 1 + 9999; 1 + 9998 are accepted.
INSTANTIATE_TEST_SUITE_P(
    Tables, Capacity,
    ::testing::Values(capacity_case{"joints_full", sheet_joints, 50, 0, 0, 0, 0, 0, 1},
                      capacity_case{"joints_49", sheet_joints, 49, 0, 0, 0, 0, 0, 0},
                      capacity_case{"members_full", sheet_members, 2, 50, 0, 0, 0, 0, 1},
                      capacity_case{"boundaries_full", sheet_boundaries, 50, 0, 50, 0, 0, 0, 1},
                      capacity_case{"joint_loads_6001", sheet_joint_loads, 2, 1, 0, 6000, 0, 0, 0},
                      capacity_case{"joint_loads_full", sheet_joint_loads, 2, 1, 0, 4000, 3000,
                                    3000, 1},
                      capacity_case{"point_loads_full", sheet_point_loads, 2, 1, 0, 0, 10000, 0,
                                    1},
                      capacity_case{"dist_loads_full", sheet_dist_loads, 2, 1, 0, 1, 0, 9999, 1},
                      capacity_case{"dist_loads_9999", sheet_dist_loads, 2, 1, 0, 1, 0, 9998, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Edit, DeleteJointTakesItsEntriesLoadsAndMembersAlong)
{
    five_joints();
    boundary(3, bc_reaction, bc_fixed, bc_free);
    boundary(1, -3, -5, bc_free);
    joint_load(3, 'X', 2);
    // Loads are placed on the members that touch joint 3, and on joint 3 itself, so the test can
    // see them deleted along with it.
    point_load(2, 'Y', -4, 6); // on member 2-3, goes with it
    point_load(3, 'X', 1, 2);  // on member 3-4, goes with it
    dist_load(1, 'Y', 1, 1, 0, 0);
    view& v = open_view();
    for (int k = 0; k < 5; ++k)
        v.joint_sel[k] = static_cast<unsigned char>(10 + k);
    for (int m = 0; m < 4; ++m)
        v.member_sel[m] = static_cast<unsigned char>(20 + m);

    // Deleting joint 3 takes its members 2-3 and 3-4 and their loads, its boundary entry and its
    // joint load; joints 4 and 5 become 3 and 4.
    delete_joint(3);

    ASSERT_EQ(joint_count, 4);
    ASSERT_EQ(member_count, 2); // 1-2 and the old 4-5
    EXPECT_EQ(+bm_data[0].i_joint, 1);
    EXPECT_EQ(+bm_data[0].j_joint, 2);
    EXPECT_EQ(+bm_data[1].i_joint, 3);
    EXPECT_EQ(+bm_data[1].j_joint, 4);
    EXPECT_EQ(label_of(beam_label[1]), "M4");
    // Of the four entries, for joints 4, 5, 3 and 1, the one for joint 3 goes; the others keep
    // their order and are renumbered.
    ASSERT_EQ(boundary_count, 3);
    EXPECT_EQ(boundary_codes[0].joint, 3);
    EXPECT_EQ(boundary_codes[1].joint, 4);
    EXPECT_EQ(boundary_codes[1].code[0], -3);
    EXPECT_EQ(boundary_codes[2].joint, 1);
    EXPECT_EQ(boundary_codes[2].code[0], bc_free); // was a slave of joint 3
    EXPECT_EQ(boundary_codes[2].code[1], -4);
    ASSERT_EQ(node_load_count, 1);
    EXPECT_EQ(all_node_loads[0].joint, 3);
    ASSERT_EQ(point_load_count, 1);
    EXPECT_EQ(all_point_loads[0].member, 2);
    EXPECT_EQ(all_point_loads[0].location, 6);
    ASSERT_EQ(dist_load_count, 2);
    EXPECT_EQ(all_direct_dist_loads[0].member, 2);
    EXPECT_EQ(all_direct_dist_loads[1].member, 1);
    // Joint 3's byte is gone, the rest move up, and the freed last place gets 1.
    const unsigned char joints_after[5] = {10, 11, 13, 14, 1};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(v.joint_sel[k], joints_after[k]) << k;
    // Members 1 and 4 remain, so their bytes 20 and 23 are kept.
    EXPECT_EQ(v.member_sel[0], 20);
    EXPECT_EQ(v.member_sel[1], 23);
    EXPECT_MODEL_VALID();
}

TEST_F(Edit, MemberInsertRenumbersItsLoads)
{
    five_joints();
    view& v = open_view();
    for (int m = 0; m < 4; ++m)
        v.member_sel[m] = static_cast<unsigned char>(20 + m);
    // Mode 0 after row 1 of 4 puts the new member at index 2; old members 3 and 4 become 4 and 5,
    // along with the loads on member 4.
    insert_line(0, sheet_members, 1, 4);
    ASSERT_EQ(member_count, 5);
    EXPECT_EQ(all_point_loads[0].member, 5);
    EXPECT_EQ(all_direct_dist_loads[0].member, 5);
    const unsigned char expect[5] = {20, 21, 1, 22, 23};
    for (int m = 0; m < 5; ++m)
        EXPECT_EQ(v.member_sel[m], expect[m]) << m;
    EXPECT_EQ(label_of(beam_label[2]), "M3A"); // M3 is the old third member's
    EXPECT_MODEL_VALID();
}

// One member line case: mode, the row it goes after, and the ends, releases, area and length the
// new member must get.
struct member_line_case {
    const char* name;
    int mode;
    int row;
    int i_joint, j_joint;
    int releases;
    double area;
    double length;
};

class MemberLine : public Edit, public ::testing::WithParamInterface<member_line_case> {};

TEST_P(MemberLine, NewRepeatedAndCopiedMembers)
{
    const member_line_case& c = GetParam();
    joint("N1", 0, 0);
    joint("N2", 3, 4);
    joint("N3", 9, 4);
    // M2 joins N1 (0,0) to N2 (3,4), so its length is √(3² + 4²) = 5.
    member("M1", 2, 3, 7.5, 0x820);
    member("M2", 1, 2, 5, 0x41);
    bm_data[1].sel_bits = 0x3;
    units_factors[uf_section] = 2; // section dimension: area 10 in^2 = 2.5 units^2
    units_factors[uf_modulus] = 0.5;

    // The new member lands after row 1, at index row + 1.
    insert_line(c.mode, sheet_members, c.row, 2);

    const bm_rec& m = bm_data[c.row + 1];
    EXPECT_EQ(+m.i_joint, c.i_joint);
    EXPECT_EQ(+m.j_joint, c.j_joint);
    EXPECT_EQ(+m.releases, c.releases);
    EXPECT_DOUBLE_EQ(+m.area, c.area);
    EXPECT_DOUBLE_EQ(+m.length, c.length);
    // Only a repeat copies the selection bits; a new line gets the new-member flags and selection
    // bits.
    if (c.mode == 1) {
        EXPECT_EQ(+m.sel_bits, 0x3);
    } else {
        EXPECT_EQ(+m.flags, new_member_flags);
        EXPECT_EQ(+m.sel_bits, new_sel_bits);
    }
    EXPECT_MODEL_VALID();
}

// A repeat copies M2's ends, releases, area and length 5. A plain insert takes M2's section and
// releases but joins joint 1 to itself, so its length is 0.
INSTANTIATE_TEST_SUITE_P(
    Modes, MemberLine,
    ::testing::Values(member_line_case{"repeat_copies_the_ends", 1, 1, 1, 2, 0x41, 5, 5},
                      member_line_case{"insert_copies_the_section", 0, 1, 1, 1, 0x41, 5, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// One load line case: the sheet, mode 0 to insert or 1 to repeat, and how many rows the sheet has.
struct load_line_case {
    const char* name;
    int sheet;
    int mode;
    int row_count; // 0: an empty sheet
    const char* expect; // the new record, as the meaning texts show it
};

class LoadLine : public Edit, public ::testing::WithParamInterface<load_line_case> {};

// Formats record p of a load table in the layout of the case texts, with the kind and direction
// bytes printed as characters.
std::string new_load_text(int sheet, int p)
{
    switch (sheet) {
    case sheet_joint_loads: {
        const node_load_rec& n = all_node_loads[p];
        return fmt("%d %c %c %g", n.joint, n.kind, n.dir, n.value);
    }
    case sheet_point_loads: {
        const point_load_rec& l = all_point_loads[p];
        return fmt("%d %c %g %g", l.member, l.dir, l.value, l.location);
    }
    default: {
        const dist_load_rec& d = all_direct_dist_loads[p];
        return fmt("%d %c %g %g %g %g", d.member, d.dir, d.w_start, d.w_end, d.x_start, d.x_end);
    }
    }
}

TEST_P(LoadLine, NewAndRepeatedLoads)
{
    const load_line_case& c = GetParam();
    joint("N1", 0, 0);
    joint("N2", 10, 0);
    joint("N3", 20, 0);
    member("M1", 1, 2);
    member("M2", 2, 3);
    // With rows, each load sheet gets one record that differs from the defaults in every field.
    if (c.row_count > 0) {
        joint_load(3, 'X', 4, load_kind_displacement);
        point_load(2, 'x', 7, -30);
        dist_load(2, 'L', 1, 2, 3, 4);
    }
    // Set to 1 so the test can see a load edit leave it set.
    matrix_current = 1;
    insert_line(c.mode, c.sheet, 0, c.row_count);
    ASSERT_EQ(pending_error, 0);
    // The new record follows row 0, at index 1, or is index 0 on an empty sheet.
    EXPECT_EQ(new_load_text(c.sheet, c.row_count > 0 ? 1 : 0), c.expect);
    EXPECT_EQ(matrix_current, 1); // loads leave the factorized matrix alone
    EXPECT_EQ(model_saved, 0);
    EXPECT_MODEL_VALID();
}

// An empty sheet gets the defaults. An insert below a line copies its kind, direction and values
// but names joint 1 or member 1; a joint load's value is set to 0. A repeat copies the whole line.
INSTANTIATE_TEST_SUITE_P(
    Sheets, LoadLine,
    ::testing::Values(
        load_line_case{"joint_new", sheet_joint_loads, 0, 0, "1 L Y 0"},
        load_line_case{"joint_below", sheet_joint_loads, 0, 1, "1 D X 0"},
        load_line_case{"joint_repeat", sheet_joint_loads, 1, 1, "3 D X 4"},
        load_line_case{"point_new", sheet_point_loads, 0, 0, "1 Y 0 0"},
        load_line_case{"point_below", sheet_point_loads, 0, 1, "1 x 7 -30"},
        load_line_case{"point_repeat", sheet_point_loads, 1, 1, "2 x 7 -30"},
        load_line_case{"dist_new", sheet_dist_loads, 0, 0, "1 Y 0 0 0 0"},
        load_line_case{"dist_below", sheet_dist_loads, 0, 1, "1 L 1 2 3 4"},
        load_line_case{"dist_repeat", sheet_dist_loads, 1, 1, "2 L 1 2 3 4"}),
    [](const auto& info) { return std::string(info.param.name); });

// One boundary case: how many joints, which joints already have entries, and the joint the new
// entry must take.
struct boundary_line_case {
    const char* name;
    int joints;
    std::vector<int> entries;
    int expect_joint;
};

class BoundaryLine : public Edit, public ::testing::WithParamInterface<boundary_line_case> {};

TEST_P(BoundaryLine, NewEntryTakesTheFirstFreeJoint)
{
    const boundary_line_case& c = GetParam();
    for (int k = 1; k <= c.joints; ++k)
        joint("N" + std::to_string(k), k, 0);
    for (int e : c.entries)
        boundary(e, bc_reaction, bc_reaction, bc_free);
    const int rows = int(c.entries.size());
    // The new line goes after the last row.
    insert_line(0, sheet_boundaries, rows - 1, rows);
    ASSERT_EQ(boundary_count, rows + 1);
    const boundary_rec& b = boundary_codes[rows];
    EXPECT_EQ(b.joint, c.expect_joint);
    // A new entry has these codes, whatever line it follows, and all its values are zero.
    const int codes[6] = {0, 0, 1, 1, 1, 0};
    for (int d = 0; d < 6; ++d) {
        EXPECT_EQ(b.code[d], codes[d]) << d;
        EXPECT_EQ(b.value[d], 0) << d;
    }
}

// The search takes the lowest joint without an entry (3, then 2 when 3 and 4 are used). When every
// joint has one it gives 3; with only the all-joints entry it gives 1.
INSTANTIATE_TEST_SUITE_P(
    Searches, BoundaryLine,
    ::testing::Values(boundary_line_case{"gap_after_two", 5, {1, 2}, 3},
                      boundary_line_case{"every_joint_taken", 3, {1, 2, 3}, 3},
                      boundary_line_case{"gap_in_the_middle", 5, {3, 1, 4}, 2},
                      boundary_line_case{"all_entry_only", 2, {all_joints_entry}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Edit, RepeatedSlaveCodeNeverNamesItsOwnJoint)
{
    for (int k = 1; k <= 3; ++k)
        joint("N" + std::to_string(k), k, 0);
    boundary(1, -2, bc_reaction, -3);
    // The repeated entry goes to joint 2, the first free one. Its code -2 would slave joint 2 to
    // itself, so that code becomes free, while -3 is kept.
    insert_line(1, sheet_boundaries, 0, 1);
    ASSERT_EQ(boundary_count, 2);
    EXPECT_EQ(boundary_codes[1].joint, 2);
    EXPECT_EQ(boundary_codes[1].code[0], bc_free);
    EXPECT_EQ(boundary_codes[1].code[5], -3);
    EXPECT_MODEL_VALID();
}

TEST_F(Edit, BoundaryRepeatCopiesTheEntryAndSearchesTheJoint)
{
    for (int k = 1; k <= 4; ++k)
        joint("N" + std::to_string(k), k, 0);
    boundary(1, bc_spring, bc_reaction, bc_free, 25);
    // The spring code and its value 25 are copied, and the joint is found by the same search as a
    // new entry.
    insert_line(1, sheet_boundaries, 0, 1);
    ASSERT_EQ(boundary_count, 2);
    EXPECT_EQ(boundary_codes[1].joint, 2);
    EXPECT_EQ(boundary_codes[1].code[0], bc_spring);
    EXPECT_EQ(boundary_codes[1].value[0], 25);
    EXPECT_MODEL_VALID();
}

TEST_F(Edit, AddJointAndMember)
{
    view& v = open_view();
    v.joint_sel[0] = v.joint_sel[1] = 0;
    v.member_sel[0] = 0;
    // With an empty label the joint is named N and its number; with "Q" it is Q2, the given label
    // and the joint's number.
    add_joint(1, 2, 99, "");
    add_joint(3, 4, 0, "Q");
    ASSERT_EQ(joint_count, 2);
    EXPECT_EQ(joint_data[0].z, 0);
    EXPECT_EQ(label_of(node_label[0]), "N1");
    EXPECT_EQ(label_of(node_label[1]), "Q2");
    EXPECT_EQ(v.joint_sel[0], 1);
    EXPECT_EQ(v.joint_sel[1], 1);
    // The length is taken from the ends: √((3 - 1)² + (4 - 2)²) = √8.
    add_member(1, 2, release_axial_i | release_axial_j, 1, 2, 3, "");
    ASSERT_EQ(member_count, 1);
    EXPECT_EQ(label_of(beam_label[0]), "M1");
    EXPECT_EQ(+bm_data[0].flags, new_member_flags);
    EXPECT_EQ(+bm_data[0].releases, release_axial_i | release_axial_j);
    EXPECT_DOUBLE_EQ(+bm_data[0].length, std::sqrt(8.0));
    EXPECT_EQ(v.member_sel[0], 1);
    EXPECT_MODEL_VALID();
}

// add_joint and add_member refuse without setting pending_error, unlike insert_line.
TEST_F(Edit, AddingRefusesSilently)
{
    for (int k = 1; k <= 50; ++k)
        joint("N" + std::to_string(k), k, 0);
    add_joint(0, 0, 0, "");
    EXPECT_EQ(joint_count, 50);
    // A member whose ends are the same joint, or that names joint 51 when only 50 exist, is not
    // added.
    add_member(3, 3, 0, 1, 1, 1, "");
    add_member(3, 51, 0, 1, 1, 1, "");
    EXPECT_EQ(member_count, 0);
    for (int m = 1; m <= 50; ++m)
        member("M" + std::to_string(m), 1, 2);
    const std::vector<std::string> before = model_meaning();
    // With 50 members the table is full, so this valid member is refused too.
    add_member(1, 3, 0, 1, 1, 1, "");
    EXPECT_EQ(model_meaning(), before);
    EXPECT_EQ(pending_error, 0);
}

// One delete case: sheet, row to delete, lines before, the expected last-line flag and the count
// after.
struct delete_line_case {
    const char* name;
    int sheet;
    int row;
    int rows_before; // the sheet's lines
    int last_flag;
    int count_after;
};

class DeleteLine : public Edit, public ::testing::WithParamInterface<delete_line_case> {};

// Maps a sheet id to the count of the table it shows; any id not listed is taken as the
// distributed-load sheet.
int table_count(int sheet)
{
    switch (sheet) {
    case sheet_joints: return joint_count;
    case sheet_members: return member_count;
    case sheet_boundaries: return boundary_count;
    case sheet_joint_loads: return node_load_count;
    case sheet_point_loads: return point_load_count;
    default: return dist_load_count;
    }
}

TEST_P(DeleteLine, CountsAndTheLastLineFlag)
{
    const delete_line_case& c = GetParam();
    for (int k = 1; k <= c.rows_before; ++k) {
        joint("N" + std::to_string(k), k, 0);
        if (c.sheet == sheet_members)
            member("M" + std::to_string(k), 1, 1);
        if (c.sheet == sheet_boundaries)
            boundary(k, bc_reaction, bc_reaction, bc_free);
        if (c.sheet == sheet_point_loads)
            point_load(1, 'Y', k, 0);
    }
    // Point loads need member 1 to stand on.
    if (c.sheet == sheet_point_loads)
        member("M1", 1, 1);
    // Set to -1 so every case shows delete_line wrote the flag.
    int last = -1;
    delete_line(&last, c.sheet, c.row, c.rows_before);
    EXPECT_EQ(last, c.last_flag);
    EXPECT_EQ(table_count(c.sheet), c.count_after);
    EXPECT_EQ(pending_error, 0);
    EXPECT_MODEL_VALID();
}

// The flag is 1 only when the sheet's one line is deleted, and 0 when a line of three goes. Empty
// sheets and a row past the end delete nothing.
INSTANTIATE_TEST_SUITE_P(
    Rows, DeleteLine,
    ::testing::Values(delete_line_case{"only_joint", sheet_joints, 0, 1, 1, 0},
                      delete_line_case{"one_of_two_members", sheet_members, 1, 2, 0, 1},
                      delete_line_case{"only_boundary", sheet_boundaries, 0, 1, 1, 0},
                      delete_line_case{"last_point_load", sheet_point_loads, 2, 3, 0, 2},
                      delete_line_case{"empty_joint_sheet", sheet_joints, 0, 0, 0, 0},
                      delete_line_case{"empty_member_sheet", sheet_members, 0, 0, 0, 0},
                      delete_line_case{"row_past_the_end", sheet_boundaries, 3, 3, 0, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Edit, DeleteLineOfAnEmptySheetLeavesTheFlags)
{
    int last = -1;
    // Deleting on an empty sheet changes nothing, so model_saved and matrix_current keep the
    // values they had.
    delete_line(&last, sheet_members, 0, 0);
    EXPECT_EQ(member_count, 0);
    EXPECT_EQ(model_saved, 1);
    EXPECT_EQ(matrix_current, 1);
}

TEST_F(Edit, DeleteMemberKeepsTheRestOfTheModelMeaning)
{
    portal_frame();
    std::vector<std::string> before = model_meaning();
    // What deleting M1 must take away: the member and the loads on it.
    const std::string gone = member_text(1);
    before.erase(std::remove_if(before.begin(), before.end(),
                                [&](const std::string& s) { return s.find(gone) != std::string::npos; }),
                 before.end());
    delete_member(2);
    EXPECT_EQ(model_meaning(), before);
    EXPECT_MODEL_VALID();
}

TEST_F(Edit, InsertAndDeleteOfAJointGivesTheModelBack)
{
    portal_frame();
    const solved_results solved = solve_by_place();
    const std::vector<std::string> before = model_meaning();
    view& v = open_view();
    v.joint_sel[2] = 3;
    for (int row = 0; row < 4; ++row) {
        // The line inserted after row goes in at row + 1, so deleting that line must give back the
        // same meaning texts.
        insert_line(0, sheet_joints, row, 4);
        EXPECT_MODEL_VALID();
        int last = 0;
        delete_line(&last, sheet_joints, row + 1, 5);
        EXPECT_EQ(model_meaning(), before) << row;
        // Joint 3's selection byte must move with the insert and come back after the delete.
        EXPECT_EQ(v.joint_sel[2], 3) << row;
    }
    // The solved results must also be unchanged after all the round trips.
    EXPECT_EQ(compare_solved(solved, solve_by_place()), "");
}

TEST_F(Edit, InsertAndDeleteOfMembersAndLoadsGiveTheModelBack)
{
    portal_frame();
    const solved_results solved = solve_by_place();
    const std::vector<std::string> before = model_meaning();
    const int sheets[] = {sheet_members, sheet_boundaries, sheet_joint_loads, sheet_point_loads,
                          sheet_dist_loads};
    for (int sheet : sheets) {
        for (int mode : {0, 1}) {
            // Each sheet is tried in both modes, with the new line going after every row.
            const int rows = sheet_record_count(sheet);
            for (int row = 0; row < rows; ++row) {
                insert_line(mode, sheet, row, rows);
                ASSERT_EQ(pending_error, 0);
                int last = 0;
                // The inserted line is at row + 1, and the sheet now has rows + 1 lines.
                delete_line(&last, sheet, row + 1, rows + 1);
                EXPECT_EQ(model_meaning(), before) << sheet << " " << mode << " " << row;
            }
        }
    }
    EXPECT_EQ(compare_solved(solved, solve_by_place()), "");
    EXPECT_MODEL_VALID();
}

} // namespace

namespace {

TEST_F(Edit, RandomEditsKeepReferencesAndSelectionsInStep)
{
    view& v = open_view();
    for (unsigned seed = 1; seed <= 12; ++seed) {
        // Each seed starts from a new portal frame, so any failure can be repeated from its seed
        // alone.
        clear_model_counts();
        portal_frame();
        byte_shadow joints, members;
        // The shadows take the labels and selection bytes now; after each step, check must return
        // an empty text for the edited tables.
        joints.start(node_label, joint_count, v.joint_sel, 10);
        members.start(beam_label, member_count, v.member_sel, 100);
        std::mt19937 rng(seed);
        // Returns 0 when n is 0 or less, so an empty table never causes a modulo by zero.
        auto pick = [&](int n) { return n > 0 ? int(rng() % unsigned(n)) : 0; };
        const int sheets[] = {sheet_joints,      sheet_boundaries,  sheet_members,
                              sheet_joint_loads, sheet_point_loads, sheet_dist_loads};
        for (int step = 0; step < 300; ++step) {
            const int op = pick(6);
            const int sheet = sheets[pick(6)];
            const int rows = sheet_record_count(sheet);
            // The sheets' new lines name joint 1 or member 1, which must exist.
            const bool needs_joint = sheet != sheet_joints && joint_count == 0;
            const bool needs_member =
                (sheet == sheet_point_loads || sheet == sheet_dist_loads) && member_count == 0;
            std::string what;
            if (op <= 1 && !needs_joint && !needs_member) {
                insert_line(op, sheet, pick(rows), rows);
                what = fmt("insert %d on %d", op, sheet);
            } else if (op == 2) {
                int last = 0;
                // The row may be one past the last line, which delete_line must ignore.
                delete_line(&last, sheet, pick(rows + 1), rows);
                what = fmt("delete on %d", sheet);
            } else if (op == 3) {
                add_joint(pick(5) * 12.0, pick(5) * 12.0, 0, "");
                what = "add joint";
            } else if (op == 4) {
                // Ends may be equal or name any joint, and releases take any of 4096 values, so
                // refused adds are tried too.
                add_member(1 + pick(joint_count), 1 + pick(joint_count), pick(4096), 1, 2, 3,
                           "");
                what = "add member";
            } else {
                // The number may be one past the last member.
                delete_member(1 + pick(member_count + 1));
                what = "delete member";
            }
            // Every message names the seed, the step and the edit, so a failure can be traced
            // back.
            ASSERT_EQ(problems_text(), "") << "seed " << seed << " step " << step << ": " << what;
            ASSERT_EQ(joints.check(node_label, joint_count, v.joint_sel), "")
                << "seed " << seed << " step " << step << ": " << what;
            ASSERT_EQ(members.check(beam_label, member_count, v.member_sel), "")
                << "seed " << seed << " step " << step << ": " << what;
            // A refusal sets pending_error; clearing it keeps it from carrying over into the next
            // step.
            pending_error = 0;
        }
    }
}

} // namespace
