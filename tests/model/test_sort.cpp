/*
 * Tests the two sorts on their own and then input_sort on each sheet. label_sort orders
 * fixed-width label rows naturally, so digit runs compare as numbers, and moves a permutation
 * along with the rows. key_sort does the same for double or int keys. Both keep equal keys in
 * their first order. input_sort reorders a sheet's records and renumbers every reference to them,
 * in members, boundaries, loads and view selections, so model_meaning and the solved results stay
 * the same. An unavailable sort shows one warning and changes nothing.
 */
#include "headless/ui_log.h"
#include "model/sheet_ids.h"
#include "model/sort.h"
#include "tests/model/model_check.h"

#include <gtest/gtest.h>

using namespace model_check;

namespace {

class Sort : public ModelTest {
protected:
    void TearDown() override
    {
        // sort_direction is global, so resetting it here keeps one test's direction from leaking
        // into the next.
        sort_direction = sort_high_to_low;
        ModelTest::TearDown();
    }
    // Reads the labels in their current array order, so a before-and-after comparison shows where
    // each joint moved.
    std::vector<std::string> joint_labels() const
    {
        std::vector<std::string> out;
        for (int k = 0; k < joint_count; ++k)
            out.push_back(label_of(node_label[k]));
        return out;
    }
};

// --- the two sorts on their own ----------------------------------------------------------------

struct label_order_case {
    const char* name;
    std::vector<std::string> rows;
    int direction;
    // perm[j] after the sort is the old index of the row now at position j.
    std::vector<int> order; // old indexes in their new order
};

class LabelOrder : public ::testing::TestWithParam<label_order_case> {};

TEST_P(LabelOrder, NaturalOrderStableInBothDirections)
{
    const label_order_case& c = GetParam();
    const int width = 6;
    std::string rows;
    for (const std::string& r : c.rows)
        rows += (r + std::string(width, ' ')).substr(0, width);
    std::vector<int> perm;
    for (int i = 0; i < int(c.rows.size()); ++i)
        perm.push_back(i);

    label_sort(int(c.rows.size()), rows.data(), width, perm.data(), c.direction);

    EXPECT_EQ(perm, c.order);
    // Each row must have moved with its perm entry. Only the label's own length is compared, since
    // blanks follow it.
    for (std::size_t j = 0; j < perm.size(); ++j)
        EXPECT_EQ(rows.substr(j * width, width).substr(0, c.rows[std::size_t(perm[j])].size()),
                  c.rows[std::size_t(perm[j])]);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LabelOrder,
    ::testing::Values(
        label_order_case{"numbers_as_numbers", {"N10", "N2", "N1"}, 2, {2, 1, 0}},
        label_order_case{"numbers_high_to_low", {"N10", "N2", "N1"}, 1, {0, 1, 2}},
        label_order_case{"suffix_letter", {"N10", "N9A"}, 2, {1, 0}},
        label_order_case{"shorter_first", {"NA", "N", "N1"}, 2, {1, 2, 0}},
        label_order_case{"equal_keep_order_low", {"B", "A", "B", "A"}, 2, {1, 3, 0, 2}},
        label_order_case{"equal_keep_order_high", {"B", "A", "B", "A"}, 1, {0, 2, 1, 3}},
        label_order_case{"digits_before_letters", {"NA", "N5"}, 2, {1, 0}},
        label_order_case{"leading_zero", {"N1", "N01", "N2"}, 2, {1, 0, 2}},
        label_order_case{"runs_inside", {"A12B3", "A12B10", "A2B99"}, 2, {2, 0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LabelSort, RowsWiderThanTheLimitStayAsTheyAre)
{
    // One character past the limit, label_sort leaves the rows and perm alone, although the row of
    // 'A's would sort first.
    const int width = label_sort_max_width + 1;
    std::string rows = std::string(width, 'B') + std::string(width, 'A');
    int perm[2] = {0, 1};
    label_sort(2, rows.data(), width, perm, sort_low_to_high);
    EXPECT_EQ(perm[0], 0);
    EXPECT_EQ(rows[0], 'B');
}

TEST(LabelNumber, ValueOfTheRunAroundThePosition)
{
    const char row[] = "N12A7 ";
    const int width = 6;
    // Positions 1 and 2 both lie inside "12" and give the whole run; position 0 is a letter and
    // gives 0.
    EXPECT_EQ(label_number_at(row, 1, width), 12);
    EXPECT_EQ(label_number_at(row, 2, width), 12);
    EXPECT_EQ(label_number_at(row, 4, width), 7);
    EXPECT_EQ(label_number_at(row, 0, width), 0);
    // A run that fills the row ends with it.
    const char full[] = "123456789";
    // Width 3 stops the run at the row's end, giving 123 although more digits follow in memory.
    EXPECT_EQ(label_number_at(full, 2, 3), 123);
}

struct key_order_case {
    const char* name;
    int key_type;
    std::vector<double> doubles;
    std::vector<int> ints;
    int direction;
    std::vector<int> order;
};

class KeyOrder : public ::testing::TestWithParam<key_order_case> {};

TEST_P(KeyOrder, StableSelectionByRotation)
{
    key_order_case c = GetParam();
    // n comes from the vector of the chosen key type. The other vector is resized to n so both
    // arrays handed to key_sort have n entries.
    const int n = int(c.key_type == key_type_double ? c.doubles.size() : c.ints.size());
    c.doubles.resize(std::size_t(n));
    c.ints.resize(std::size_t(n));
    std::vector<int> perm;
    for (int i = 0; i < n; ++i)
        perm.push_back(i);
    // Copies of the original keys, to check that the keys moved in step with perm.
    const std::vector<double> d0 = c.doubles;
    const std::vector<int> i0 = c.ints;
    key_sort(n, c.doubles.data(), c.ints.data(), perm.data(), c.key_type, c.direction);
    EXPECT_EQ(perm, c.order);
    for (int j = 0; j < n; ++j) {
        if (c.key_type == key_type_double)
            EXPECT_EQ(c.doubles[std::size_t(j)], d0[std::size_t(perm[std::size_t(j)])]);
        else
            EXPECT_EQ(c.ints[std::size_t(j)], i0[std::size_t(perm[std::size_t(j)])]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyOrder,
    ::testing::Values(
        key_order_case{"doubles_high_equal_kept", 1, {1, 3, 3, 2}, {}, 1, {1, 2, 3, 0}},
        key_order_case{"doubles_low_equal_kept", 1, {3, 1, 2, 1}, {}, 2, {1, 3, 2, 0}},
        key_order_case{"negative_values", 1, {-5, 0.5, -7}, {}, 2, {2, 0, 1}},
        key_order_case{"ints_low", 2, {}, {89, 88, 122, 88}, 2, {1, 3, 0, 2}},
        key_order_case{"ints_high", 2, {}, {89, 88, 122, 88}, 1, {2, 0, 1, 3}},
        key_order_case{"one_key", 1, {4}, {}, 1, {0}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- sorting the sheets ---------------------------------------------------------------------------

TEST_F(Sort, JointsByLabelKeepEveryMemberBetweenTheSameJoints)
{
    // Low to high by label gives N1, N2, N10, so old positions 2, 1, 0 become 0, 1, 2. Every
    // 1-based joint reference then swaps 1 and 3.
    joint("N10", 0, 0);
    joint("N2", 10, 0);
    joint("N1", 20, 0);
    member("M1", 1, 2); // N10 to N2
    member("M2", 2, 3);
    boundary(3, -1, bc_reaction, bc_free);
    joint_load(1, 'X', 3);
    view& v = open_view();
    v.joint_sel[0] = 10;
    v.joint_sel[1] = 11;
    v.joint_sel[2] = 12;
    const std::vector<std::string> before = model_meaning();
    sort_direction = sort_low_to_high;

    file_prompt_log.clear();
    // A sort that works returns 1 and shows no prompt.
    ASSERT_EQ(input_sort(sheet_joints, 0), 1);
    EXPECT_TRUE(file_prompt_log.empty());

    EXPECT_EQ(joint_labels(), (std::vector<std::string>{"N1", "N2", "N10"}));
    EXPECT_EQ(+bm_data[0].i_joint, 3);
    EXPECT_EQ(+bm_data[0].j_joint, 2);
    EXPECT_EQ(boundary_codes[0].joint, 1);
    // The -1 in the first code becomes -3, renumbered along with joint 1.
    EXPECT_EQ(boundary_codes[0].code[0], -3);
    EXPECT_EQ(all_node_loads[0].joint, 3);
    EXPECT_EQ(v.joint_sel[0], 12);
    EXPECT_EQ(v.joint_sel[1], 11);
    EXPECT_EQ(v.joint_sel[2], 10);
    EXPECT_EQ(model_meaning(), before);
    // After a sort the matrix is out of date and the model is unsaved.
    EXPECT_EQ(matrix_current, 0);
    EXPECT_EQ(model_saved, 0);
    EXPECT_MODEL_VALID();
}

TEST_F(Sort, EqualKeysKeepTheirOrderHighToLow)
{
    joint("A", 5, 1);
    joint("B", 7, 2);
    joint("C", 5, 3);
    joint("D", 9, 4);
    sort_direction = sort_high_to_low;
    // Column 1 compares x: 9, 7, 5, 5 gives D, B, A, C. A stays ahead of C because their equal
    // keys keep their order.
    ASSERT_EQ(input_sort(sheet_joints, 1), 1);
    EXPECT_EQ(joint_labels(), (std::vector<std::string>{"D", "B", "A", "C"}));
}

struct all_entry_case {
    const char* name;
    int direction;
    std::vector<int> joints; // joint of each entry after the sort, -99 the ALL entry
};

class AllEntry : public Sort, public ::testing::WithParamInterface<all_entry_case> {};

TEST_P(AllEntry, PlacedFirstLowToHighLastHighToLow)
{
    // Labels that sort below '0' and the label "0" itself.
    joint("N5", 0, 0);
    // "!A" sorts below the digits and "0" is the lowest digit label. The all-joints entry is still
    // placed first going low to high, ahead of "!A" (joint 2), "0" (joint 3) and "N5" (joint 1).
    joint("!A", 1, 0);
    joint("0", 2, 0);
    boundary(1, bc_reaction, bc_reaction, bc_free);
    boundary(all_joints_entry, bc_free, bc_free, bc_fixed);
    boundary(3, bc_reaction, bc_free, bc_free);
    boundary(2, bc_free, bc_reaction, bc_free);
    sort_direction = GetParam().direction;
    ASSERT_EQ(input_sort(sheet_boundaries, 0), 1);
    std::vector<int> joints;
    for (int e = 0; e < boundary_count; ++e)
        joints.push_back(boundary_codes[e].joint);
    EXPECT_EQ(joints, GetParam().joints);
    EXPECT_MODEL_VALID();
}

INSTANTIATE_TEST_SUITE_P(
    Directions, AllEntry,
    ::testing::Values(all_entry_case{"low_to_high", 2, {-99, 2, 3, 1}},
                      all_entry_case{"high_to_low", 1, {1, 3, 2, -99}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Sort, BoundaryCodesSortByTheirWeight)
{
    for (int k = 1; k <= 5; ++k)
        joint("N" + std::to_string(k), k, 0);
    // High to low the expected order is the 1e25 tension spring, Fixed, Reaction, the spring of
    // 30, then Free, so a spring sits by its stiffness.
    boundary(1, bc_spring, 0, 0, 30);
    boundary(2, bc_fixed, 0, 0);
    boundary(3, bc_free, 0, 0);
    boundary(4, bc_reaction, 0, 0);
    boundary(5, bc_tens_spring, 0, 0, 1e25);
    sort_direction = sort_high_to_low;
    ASSERT_EQ(input_sort(sheet_boundaries, 1), 1);
    std::vector<int> joints;
    for (int e = 0; e < boundary_count; ++e)
        joints.push_back(boundary_codes[e].joint);
    EXPECT_EQ(joints, (std::vector<int>{5, 2, 4, 1, 3})); // a spring stiffer than Fixed first
}

TEST_F(Sort, MembersByAreaTakeTheirLoadsAndSelectionAlong)
{
    portal_frame();
    view& v = open_view();
    v.member_sel[0] = 20;
    v.member_sel[1] = 21;
    v.member_sel[2] = 22;
    const std::vector<std::string> before = model_meaning();
    sort_direction = sort_low_to_high;
    // Low to high the areas 8, 10, 12 take old positions 1, 2, 0. The selections 21, 22, 20 follow
    // them, and each load's member number moves to its member's new position.
    ASSERT_EQ(input_sort(sheet_members, 3), 1); // areas 12, 8, 10
    EXPECT_EQ(label_of(beam_label[0]), "M1");
    EXPECT_EQ(label_of(beam_label[1]), "M20");
    EXPECT_EQ(label_of(beam_label[2]), "M3");
    EXPECT_EQ(all_point_loads[0].member, 1);
    EXPECT_EQ(all_point_loads[1].member, 2);
    EXPECT_EQ(all_direct_dist_loads[0].member, 3);
    EXPECT_EQ(all_direct_dist_loads[1].member, 1);
    EXPECT_EQ(v.member_sel[0], 21);
    EXPECT_EQ(v.member_sel[1], 22);
    EXPECT_EQ(v.member_sel[2], 20);
    EXPECT_EQ(model_meaning(), before);
    EXPECT_MODEL_VALID();
}

// Every sortable column of every sheet, in both directions, on a model with references of
// every kind: the records move, the model means what it meant.
struct column_case {
    int sheet;
    // The number of sortable columns; columns 0 to columns - 1 are each tried.
    int columns;
};

class EveryColumn : public Sort, public ::testing::WithParamInterface<column_case> {};

TEST_P(EveryColumn, MeaningUnchanged)
{
    const column_case& c = GetParam();
    for (int column = 0; column < c.columns; ++column) {
        for (int direction : {sort_high_to_low, sort_low_to_high}) {
            // The portal frame is rebuilt for every column and direction, so each sort starts from
            // the same unsorted model.
            clear_model_counts();
            portal_frame();
            // Adds an all-joints entry so the boundary sheet also sorts one.
            boundary(all_joints_entry, bc_free, bc_free, bc_free);
            const std::vector<std::string> before = model_meaning();
            sort_direction = direction;
            EXPECT_EQ(input_sort(c.sheet, column), 1) << column;
            EXPECT_EQ(model_meaning(), before) << "column " << column << " dir " << direction;
            EXPECT_MODEL_VALID();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sheets, EveryColumn,
                         ::testing::Values(column_case{sheet_joints, 3},
                                           column_case{sheet_boundaries, 4},
                                           column_case{sheet_members, 8},
                                           column_case{sheet_joint_loads, 4},
                                           column_case{sheet_point_loads, 4},
                                           column_case{sheet_dist_loads, 6}),
                         [](const auto& info) { return std::to_string(info.param.sheet); });

struct unavailable_case {
    const char* name;
    int sheet;
    int column;
    bool empty_model;
};

class Unavailable : public Sort, public ::testing::WithParamInterface<unavailable_case> {};

TEST_P(Unavailable, NothingChanges)
{
    const unavailable_case& c = GetParam();
    if (!c.empty_model)
        portal_frame();
    const std::vector<std::string> before = model_meaning();
    std::vector<std::string> labels = joint_labels();
    file_prompt_log.clear();
    // Returns 0 and shows exactly one warning with an empty caption.
    EXPECT_EQ(input_sort(c.sheet, c.column), 0);
    ASSERT_EQ(file_prompt_log.size(), 1u);
    EXPECT_EQ(file_prompt_log[0].text, "Sorry, sorting is not available here!");
    EXPECT_EQ(file_prompt_log[0].caption, "");
    EXPECT_EQ(file_prompt_log[0].kind, prompt_warning);
    EXPECT_EQ(model_meaning(), before);
    EXPECT_EQ(joint_labels(), labels);
    // Both flags are expected at 1, unlike after a sort that works, where each is 0.
    EXPECT_EQ(model_saved, 1);
    EXPECT_EQ(matrix_current, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Unavailable,
    ::testing::Values(unavailable_case{"empty_joint_sheet", sheet_joints, 0, true},
                      unavailable_case{"empty_load_sheet", sheet_dist_loads, 1, true},
                      unavailable_case{"member_length_column", sheet_members, 8, false},
                      unavailable_case{"joint_column_past_the_keys", sheet_joints, 3, false},
                      unavailable_case{"another_sheet", browser_deflections, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

TEST_F(Sort, SolvedResultsUnchangedBySortingEverySheet)
{
    const std::pair<int, int> sorts[] = {{sheet_joints, 0},      {sheet_joints, 1},
                                         {sheet_members, 0},     {sheet_members, 3},
                                         {sheet_boundaries, 0},  {sheet_joint_loads, 3},
                                         {sheet_point_loads, 2}, {sheet_dist_loads, 2}};
    for (const auto& [sheet, column] : sorts) {
        for (int direction : {sort_high_to_low, sort_low_to_high}) {
            clear_model_counts();
            portal_frame();
            // Solves the unsorted frame, sorts it, then solves again; compare_solved returns an
            // empty text when it finds no difference.
            const solved_results before = solve_by_place();
            sort_direction = direction;
            ASSERT_EQ(input_sort(sheet, column), 1);
            EXPECT_EQ(compare_solved(before, solve_by_place()), "")
                << "sheet " << sheet << " column " << column << " direction " << direction;
        }
    }
}

} // namespace

namespace {

TEST_F(Sort, RandomSortsKeepTheMeaningAndTheSelections)
{
    view& v = open_view();
    const int columns[][2] = {{sheet_joints, 3},      {sheet_boundaries, 4},
                              {sheet_members, 8},     {sheet_joint_loads, 4},
                              {sheet_point_loads, 4}, {sheet_dist_loads, 6}};
    for (unsigned seed = 1; seed <= 10; ++seed) {
        clear_model_counts();
        // Each seed gives the same model and the same sorts again, so the reported seed reproduces
        // a failure.
        std::mt19937 rng(seed);
        random_model(rng, 30, 40);
        ASSERT_EQ(problems_text(), "") << seed;
        byte_shadow joints, members;
        // The shadows record each label with its selection value, so check can tell whether any
        // sort split a label from its selection.
        joints.start(node_label, joint_count, v.joint_sel, 10);
        members.start(beam_label, member_count, v.member_sel, 100);
        const std::vector<std::string> before = model_meaning();
        for (int step = 0; step < 12; ++step) {
            // Picks one of the six sheets, then a column below that sheet's column count.
            const auto& c = columns[rng() % 6];
            const int column = int(rng() % unsigned(c[1]));
            sort_direction = rng() % 2 ? sort_high_to_low : sort_low_to_high;
            ASSERT_EQ(input_sort(c[0], column), 1);
            ASSERT_EQ(model_meaning(), before)
                << "seed " << seed << " sheet " << c[0] << " column " << column;
            ASSERT_EQ(joints.check(node_label, joint_count, v.joint_sel), "");
            ASSERT_EQ(members.check(beam_label, member_count, v.member_sel), "");
        }
        // Sorted low to high by label, each label is no greater than the next.
        sort_direction = sort_low_to_high;
        // A final label sort, low to high, checked pairwise with the same comparison the sort
        // uses.
        input_sort(sheet_joints, 0);
        for (int k = 1; k < joint_count; ++k)
            EXPECT_LE(compare_label_rows(node_label[k - 1].text, node_label[k].text, label_width),
                      0);
    }
}

} // namespace
