/*
 * Checks the packed record layouts and the shared model arrays, which every other model test
 * relies on. allocate_model_arrays must run after program_folder and the preference defaults are
 * set. new_model_reset must return counts, flags and the undo ring to an empty, saved model. The
 * result-point table ties the section count to a step and a point count.
 */
#include "model/records.h"
#include "model/results.h"
#include "model/undo.h"
#include "model/preferences.h"
#include "tests/support/test_support.h"

#include <cstddef>
#include <cstring>
#include <gtest/gtest.h>

TEST(RecordLayout, SizesAndPacking)
{
    // Offset 1 for i_joint shows that nothing pads the first one-byte field, so the records are
    // packed.
    EXPECT_EQ(sizeof(label_rec), 21u);
    EXPECT_EQ(sizeof(bm_rec), 49u);
    EXPECT_EQ(offsetof(bm_rec, i_joint), 1u);
    EXPECT_EQ(offsetof(bm_rec, releases), 9u);
    EXPECT_EQ(offsetof(bm_rec, area), 13u);
    EXPECT_EQ(offsetof(bm_rec, sel_bits), 45u);
    EXPECT_EQ(new_member_flags, 0x13);
}

class ModelArrays : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Points program_folder at a fresh temporary folder, so any files a test writes start from
        // an empty place.
        std::strcpy(program_folder, folder.path().c_str());
        set_preference_defaults(0);
        allocate_model_arrays();
    }
    velm_test::TempFolder folder;
};

TEST_F(ModelArrays, AllocationGivesCapacitiesAndFreshSelectionBits)
{
    EXPECT_EQ(load_capacity, 10000);
    for (int i = 0; i < max_joints; ++i)
        EXPECT_EQ(joint_data[i].sel_bits, 0xffff) << i;
    // The three load arrays hold a full load table each.
    all_node_loads[load_slots - 1].joint = 1;
    all_point_loads[load_slots - 1].member = 1;
    all_direct_dist_loads[load_slots - 1].member = 1;
}

TEST_F(ModelArrays, NewModelResetLeavesAnEmptyCleanModel)
{
    joint_count = 3;
    member_count = 2;
    boundary_count = 1;
    node_load_count = 4;
    model_saved = 0;
    matrix_current = 1;
    undo_count = 5;
    redo_count = 2;
    vertical_axis = 0;
    // A leftover undo slot file, which the reset must delete.
    velm_test::write_file_bytes(undo_slot_path(7), "x");

    new_model_reset();

    EXPECT_EQ(joint_count, 0);
    EXPECT_EQ(member_count, 0);
    EXPECT_EQ(boundary_count, 0);
    EXPECT_EQ(total_load_count(), 0);
    EXPECT_EQ(model_saved, 1);
    EXPECT_EQ(matrix_current, 0);
    EXPECT_EQ(results_present, 0);
    EXPECT_EQ(undo_count, 0);
    EXPECT_EQ(redo_count, 0);
    EXPECT_EQ(undo_pos, 0);
    EXPECT_EQ(vertical_axis, 2);
    EXPECT_EQ(deflect_results, nullptr);
    EXPECT_FALSE(velm_test::file_exists(undo_slot_path(7)));
}

TEST(ResultPoints, TableForEverySectionCount)
{
    struct Case { int n, step, points; };
    const Case cases[] = {{2, 98, 100}, {3, 48, 99}, {4, 32, 100}, {5, 23, 97}, {6, 18, 96},
                          {7, 15, 97},  {8, 13, 99}, {9, 11, 97},  {10, 10, 100}};
    const int saved = num_sections;
    for (const Case& c : cases) {
        num_sections = c.n;
        EXPECT_EQ(set_result_points(), c.step) << c.n;
        EXPECT_EQ(section_step, c.step) << c.n;
        EXPECT_EQ(result_points, c.points) << c.n;
        // The last reported section is the last result point.
        EXPECT_EQ((c.n - 1) * (section_step + 1), result_points - 1) << c.n;
    }
    num_sections = saved;
    set_result_points();
}
