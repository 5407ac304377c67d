// The sheet descriptors: columns, unit-labelled headings, saved widths and preferred widths.

#include "sheets/grid_desc.h"

#include "model/defaults.h"
#include "model/edit.h"
#include "platform/testing.h"
#include "platform/win.h"
#include "resources/command_ids.h"
#include "tests/sheets/sheet_model_fixture.h"

#include <string>

namespace {

using sheet_test::PortalModelTest;

// The fixture fixes the screen size at 1024 by 768 and resets the saved width table, so every
// window size computed below is predictable.
class GridDesc : public PortalModelTest {
protected:
    void SetUp() override
    {
        PortalModelTest::SetUp();
        set_screen_size_override(1024, 768);
        set_grid_width_defaults();
    }
    void TearDown() override
    {
        // A size of 0 by 0 clears the override, so later tests see the real screen.
        set_screen_size_override(0, 0);
        PortalModelTest::TearDown();
    }
    // Fills the descriptor that grid_desc_for_id returns for id and hands it back.
    grid_desc* init(int id)
    {
        grid_desc* d = grid_desc_for_id(id);
        init_sheet_desc(id, d);
        return d;
    }
};

TEST_F(GridDesc, HeadingsKindsAndCounts)
{
    // kind is the expected column_type, and count is the sheet's column count. The computed Length
    // column is expected to be -1.
    struct row { int id, col; const char* heading; int kind; int count; };
    const row rows[] = {
        {sheet_joints, 0, "Label", 3, 3},
        {sheet_joints, 1, "X [ft]", 1, 3},
        {sheet_boundaries, 0, "Joint Label", 3, 4},
        {sheet_boundaries, 1, "X [k/in]", 5, 4},
        {sheet_boundaries, 3, "Rotation[k-ft/rad]", 5, 4},
        {sheet_members, 3, "Area[in^2]", 1, 9},
        {sheet_members, 4, "Inertia[in^4]", 1, 9},
        {sheet_members, 5, "Young's[ksi]", 1, 9},
        {sheet_members, 7, "J Release", 5, 9},
        {sheet_members, 8, "Length[ft]", -1, 9},
        {sheet_joint_loads, 1, "L,D", 4, 4},
        {sheet_joint_loads, 3, "Magnitude[k,k-ft in,rad]", 1, 4},
        {sheet_point_loads, 2, "Magnitude[k,k-ft]", 1, 4},
        {sheet_point_loads, 3, "Location[ft]", 1, 4},
        {sheet_dist_loads, 2, "Start Magnitude[k/ft]", 1, 6},
        {sheet_dist_loads, 5, "End Location[ft]", 1, 6},
    };
    for (const row& r : rows) {
        const grid_desc* d = init(r.id);
        EXPECT_EQ(std::string(d->heading_text[r.col]), r.heading) << r.id << " " << r.col;
        EXPECT_EQ(d->column_type[r.col], r.kind) << r.id << " " << r.col;
        EXPECT_EQ(d->column_count, r.count) << r.id;
        // Each window title is the descriptor's title.
        EXPECT_EQ(std::string(d->window_title), d->title);
    }
    // An id that names no sheet gives nullptr.
    EXPECT_EQ(grid_desc_for_id(700), nullptr);
}

TEST_F(GridDesc, ConsistentUnitsTurnEveryLabelIntoCon)
{
    // set_units must follow the flag before the headings are built, or the headings keep the old
    // unit labels.
    consistent_units = 1;
    set_units();
    grid_desc* d = init(sheet_joint_loads);
    EXPECT_EQ(std::string(d->heading_text[3]), "Magnitude[con,con con,rad]");
    consistent_units = 0;
    set_units();
    // build_sheet_headings rebuilds only the headings, without a full init.
    build_sheet_headings(sheet_joint_loads, d);
    EXPECT_EQ(std::string(d->heading_text[3]), "Magnitude[k,k-ft in,rad]");
}

TEST_F(GridDesc, WidthsFromTheSavedTableAndThePreferredWidth)
{
    const grid_desc* joints = init(sheet_joints);
    EXPECT_EQ(joints->column_width[0], 100);
    EXPECT_EQ(joints->column_width[1], 80);
    EXPECT_EQ(joints->column_width[3], 60);
    // The edge of column 3 is the 50-pixel row heading plus the first three widths, 100, 80 and
    // 80.
    EXPECT_EQ(joints->column_edge[3], 50 + 100 + 80 + 80);
    EXPECT_EQ(joints->window_rect.cx, 310 + 15 + 10);
    // The x position is left to the system.
    EXPECT_EQ(joints->window_rect.x, CW_USEDEFAULT);

    // Every saved member width becomes 60, so edge 9 is 50 + 9 × 60 = 590.
    for (int k = 0; k < col_width_ints; ++k)
        grid_col_widths[2][k] = 60; // the members' slot no longer names 580
    const grid_desc* members = init(sheet_members);
    EXPECT_EQ(members->column_edge[9], 50 + 9 * 60);
    EXPECT_EQ(members->window_rect.cx, 615);

    set_screen_size_override(814, 600); // 615 is not less than 814 - 200
    // With a screen 814 wide, the preferred 615 is not below 814 - 200 = 614, so the width falls
    // back to CW_USEDEFAULT.
    EXPECT_EQ(init(sheet_members)->window_rect.cx, CW_USEDEFAULT);
}

TEST_F(GridDesc, RowCountsFollowTheModel)
{
    // The portal model has 4 joints, 2 boundaries, 3 members and one load of each kind.
    const int counts[][2] = {{sheet_joints, 4},      {sheet_boundaries, 2},  {sheet_members, 3},
                             {sheet_joint_loads, 1}, {sheet_point_loads, 1}, {sheet_dist_loads, 1}};
    for (const auto& c : counts)
        EXPECT_EQ(get_grid_row_count(init(c[0])), c[1]) << c[0];
}

TEST_F(GridDesc, DraggedWidthsGoBackIntoTheSavedTable)
{
    // Every sheet is set up first, so store_table_column_widths has a descriptor for every slot.
    for (int id : sheet_ids_in_start_order)
        init(id);
    grid_desc_for_id(sheet_boundaries)->column_width[2] = 133;
    // The dragged width is written back to the saved table, and the re-init reads it: column 2
    // keeps 133 while column 0 keeps its 100.
    store_table_column_widths();
    init(sheet_boundaries);
    EXPECT_EQ(grid_desc_for_id(sheet_boundaries)->column_width[2], 133);
    EXPECT_EQ(grid_desc_for_id(sheet_boundaries)->column_width[0], 100);
}

// The model's sheet ids and the window side's command ids are one set of names: the same
// number names the sheet, its window and its menu command.
TEST_F(GridDesc, SheetIdsNameTheirSheets)
{
    struct row { int id; int number; const char* title; };
    const row rows[] = {
        {sheet_joints, 550, "Joint Coordinates"},
        {sheet_boundaries, 570, "Boundary Conditions"},
        {sheet_members, 580, "Members"},
        {sheet_joint_loads, 610, "Joint Loads"},
        {sheet_point_loads, 620, "Member Point Loads"},
        {sheet_dist_loads, 635, "Member Distributed Loads"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.title);
        // Each id equals the number of its sheet, window and menu command.
        EXPECT_EQ(r.id, r.number);
        grid_desc* d = init(r.id);
        ASSERT_NE(d, nullptr);
        // rfind with a start of 0 returning 0 means the title begins with the expected text.
        EXPECT_EQ(std::string(d->title).rfind(r.title, 0), 0u) << d->title;
        EXPECT_GE(sheet_record_count(r.id), 0);
    }
    // cmd_global names no sheet, and its record count is -1, where every sheet gives 0 or more.
    EXPECT_EQ(sheet_record_count(cmd_global), -1);
}

} // namespace
