// Cell texts and the validation of typed values, on a small portal frame without a window.

#include "sheets/cell_text.h"

#include "model/codes.h"
#include "model/defaults.h"
#include "model/format.h"
#include "model/sheet_ids.h"
#include "tests/sheets/sheet_model_fixture.h"

#include <cmath>
#include <string>

namespace {

using sheet_test::build_portal;
using sheet_test::PortalModelTest;

// Fixture for cell tests without a window: the portal model with default column widths, and every
// sheet descriptor initialised in start order.
class CellText : public PortalModelTest {
protected:
    void SetUp() override
    {
        PortalModelTest::SetUp();
        set_grid_width_defaults();
        for (int id : sheet_ids_in_start_order)
            init_sheet_desc(id, grid_desc_for_id(id));
    }
    std::string text(int sheet, int row, int col)
    {
        char out[cell_text_size];
        get_cell_text(grid_desc_for_id(sheet), row, col, out);
        return out;
    }
    // Types text into one cell and returns the pending error left by set_cell_value. The optional
    // out-parameter receives the changed-row value.
    int type(int sheet, int row, int col, const char* typed, int* row_changed = nullptr)
    {
        int changed = 0;
        set_cell_value(grid_desc_for_id(sheet), row, col, &changed, typed);
        if (row_changed)
            *row_changed = changed;
        return pending_error;
    }
};

TEST_F(CellText, DisplayTexts)
{
    // Sets up the display cases below: x = 1/3 exercises the rounded format, y = 0.5 the short
    // format, and a location of -50 shows as "%50".
    joint_data[1].x = 1.0 / 3.0;
    joint_data[3].y = 0.5;
    all_point_loads[0].location = -50;
    boundary_codes[1].code[1] = 4;
    boundary_codes[1].code[5] = 1002;
    bm_data[0].releases = release_pinned_i; // moment release at I
    bm_data[2].releases = release_pinned_j; // moment release at J
    // A joint-load direction of 'z' reads as "M" in the table.
    all_node_loads[0].dir = 'z';
    struct row { int sheet, row, col; const char* text; };
    // Each entry gives a sheet, row, column and the expected text. Sheet 999 is not a sheet, and
    // it reads "No Val".
    const row rows[] = {
        {sheet_joints, 0, 0, "N1"},
        {sheet_joints, 1, 1, "0.333333"},       // not exact in the short format: "%f", zeros dropped
        {sheet_joints, 2, 1, "20"},
        {sheet_joints, 3, 2, ".5"},             // exact in the short format, which drops the leading 0
        {sheet_joints, 0, 3, "No Val"},
        {sheet_boundaries, 0, 0, "N1"},
        {sheet_boundaries, 0, 1, "Fixed"},
        {sheet_boundaries, 1, 1, "S50"},
        {sheet_boundaries, 1, 2, "Reaction"},
        {sheet_boundaries, 1, 3, "Story 2"},
        {sheet_boundaries, 0, 2, "Fixed"},
        {sheet_members, 1, 0, "M2"},
        {sheet_members, 1, 1, "N2"},
        {sheet_members, 1, 2, "N3"},
        {sheet_members, 1, 5, "29000"},
        {sheet_members, 0, 6, "PIN"},
        {sheet_members, 0, 7, ""},
        {sheet_members, 2, 7, "PIN"},
        {sheet_members, 1, 8, "19.667"},        // computed from the joints (N2 moved to x = 1/3)
        {sheet_joint_loads, 0, 0, "N2"},
        {sheet_joint_loads, 0, 1, "L"},
        {sheet_joint_loads, 0, 2, "M"},
        {sheet_joint_loads, 0, 3, "5"},
        {sheet_point_loads, 0, 0, "M2"},
        {sheet_point_loads, 0, 1, "Y"},
        {sheet_point_loads, 0, 2, "-10"},
        {sheet_point_loads, 0, 3, "%50"},
        {sheet_dist_loads, 0, 1, "y"},
        {sheet_dist_loads, 0, 4, "0"},
        {999, 0, 0, "No Val"},
    };
    for (const row& r : rows)
        EXPECT_EQ(text(r.sheet, r.row, r.col), r.text) << r.sheet << " row " << r.row << " col " << r.col;
}

TEST_F(CellText, DirectionCodesShownAsMoment)
{
    // The point-moment code reads as "M" in the direction column, as a joint load's 'z' does.
    all_point_loads[0].dir = point_moment_dir;
    EXPECT_EQ(text(sheet_point_loads, 0, 1), "M");
    all_node_loads[0].dir = 'Y';
    EXPECT_EQ(text(sheet_joint_loads, 0, 2), "Y");
    all_node_loads[0].kind = 'D';
    EXPECT_EQ(text(sheet_joint_loads, 0, 1), "D");
}

// The refusals: typed text, cell, message id, whether the typed text is the entry shown, and
// what the cell reads afterwards.
TEST_F(CellText, Refusals)
{
    // Each refusal case gives the cell, the typed text, the error expected, whether the typed text
    // is copied as the shown entry, and the text the cell must still show.
    struct row {
        int sheet, row, col;
        const char* typed;
        int error;
        bool entry_copied;
        const char* cell_after;
    };
    const row rows[] = {
        {sheet_joints, 0, 0, "n2", error_label_used, true, "N1"},
        {sheet_joints, 0, 0, "   ", error_label_used, true, "N1"},
        {sheet_joints, 0, 0, "all", error_label_invalid, true, "N1"},
        {sheet_joints, 0, 0, "ALLEN", error_label_invalid, true, "N1"},
        {sheet_boundaries, 1, 0, "N1", error_joint_has_boundary, false, "N4"},
        {sheet_boundaries, 1, 0, "  ", error_label_blank, false, "N4"},
        {sheet_boundaries, 1, 0, "N9", error_label_invalid, true, "N4"},
        {sheet_boundaries, 0, 1, "Q", error_boundary_code, true, "Fixed"},
        {sheet_boundaries, 0, 1, "0", error_boundary_code, true, "Fixed"},
        {sheet_members, 0, 0, "m 3", error_label_used, true, "M1"},
        {sheet_members, 0, 0, "", error_label_used, true, "M1"},
        {sheet_members, 0, 1, "N7", error_label_invalid, true, "N1"},
        {sheet_members, 0, 2, "", error_label_invalid, true, "N2"},
        {sheet_members, 0, 3, "0", error_not_positive, true, "10"},
        {sheet_members, 0, 4, "-2", error_not_positive, true, "100"},
        {sheet_members, 0, 5, "abc", error_not_positive, true, "29000"},
        {sheet_members, 0, 3, "inf", error_not_positive, true, "10"},
        {sheet_members, 0, 3, "nan", error_not_positive, true, "10"},
        {sheet_members, 0, 3, "1e999", error_not_positive, true, "10"},
        {sheet_joint_loads, 0, 0, "", error_label_invalid, true, "N2"},
        {sheet_joint_loads, 0, 0, "N8", error_label_invalid, true, "N2"},
        {sheet_joint_loads, 0, 2, "x", error_direction, true, "X"},
        {sheet_joint_loads, 0, 2, "Q", error_direction, true, "X"},
        {sheet_point_loads, 0, 0, "M9", error_label_invalid, true, "M2"},
        {sheet_point_loads, 0, 1, "z", error_direction, true, "Y"},
        {sheet_point_loads, 0, 3, "%150", error_percentage, true, "%50"},
        {sheet_point_loads, 0, 3, "%-5", error_percentage, true, "%50"},
        {sheet_point_loads, 0, 3, "21", error_location_length, true, "%50"},
        {sheet_dist_loads, 0, 1, "M", error_direction, true, "y"},
        {sheet_dist_loads, 0, 4, "%101", error_percentage, true, "0"},
    };
    // The model is rebuilt for every case, so no case sees a value left by an earlier one.
    for (const row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.sheet << " col " << r.col << " \"" << r.typed << '"');
        build_portal();
        // Cleared, so a refusal that copies nothing is seen to leave the entry empty.
        error_entry_text[0] = '\0';
        EXPECT_EQ(type(r.sheet, r.row, r.col, r.typed), r.error);
        EXPECT_EQ(std::string(error_entry_text), r.entry_copied ? r.typed : "");
        EXPECT_EQ(text(r.sheet, r.row, r.col), r.cell_after);
        EXPECT_EQ(model_saved, 0);
        // A refusal leaves matrix_current at 1 and model_saved at 0.
        EXPECT_EQ(matrix_current, 1);
    }
}

// Stored values: what the cell reads afterwards and whether the matrix went stale.
TEST_F(CellText, StoredValues)
{
    struct row {
        int sheet, row, col;
        const char* typed;
        const char* cell_after;
        int matrix_after;
    };
    // Labels are upper-cased and their spaces removed (" n 10" becomes "N10"). A matrix_after of 0
    // marks edits to geometry or section data, and load edits keep it at 1.
    const row rows[] = {
        {sheet_joints, 0, 0, " n 10", "N10", 1},
        {sheet_joints, 0, 0, "n1", "N1", 1},          // its own label again
        {sheet_joints, 1, 1, "0.333333333333", "0.333333", 0},
        {sheet_joints, 1, 2, "007.50", "7.5", 0},
        {sheet_boundaries, 1, 0, "all", "ALL", 0},
        {sheet_boundaries, 1, 0, "N3", "N3", 0},
        {sheet_boundaries, 0, 3, "s12.5", "S12.5", 0},
        {sheet_boundaries, 0, 1, "", "", 0},
        {sheet_members, 0, 0, "beam 1", "BEAM1", 1},
        {sheet_members, 0, 3, "12.25", "12.25", 0},
        {sheet_members, 0, 6, "p", "PIN", 0},
        {sheet_members, 0, 6, "x", "", 0},
        {sheet_members, 0, 8, "55", "10", 1},          // the length is computed: nothing is stored
        {sheet_joint_loads, 0, 1, "d", "D", 0},
        {sheet_joint_loads, 0, 1, "load", "L", 0},
        {sheet_joint_loads, 0, 2, "m", "M", 1},
        {sheet_joint_loads, 0, 2, "Y", "Y", 1},
        {sheet_joint_loads, 0, 3, "-3.5", "-3.5", 1},
        {sheet_point_loads, 0, 1, "x", "x", 1},
        {sheet_point_loads, 0, 1, "m", "M", 1},
        {sheet_point_loads, 0, 3, "%25", "%25", 1},
        {sheet_point_loads, 0, 3, "20", "20", 1},
        {sheet_point_loads, 0, 3, "-30", "%30", 1},        // a negative location reads as a percentage
        {sheet_dist_loads, 0, 1, "X", "X", 1},
        {sheet_dist_loads, 0, 5, "%100", "%100", 1},
        {sheet_dist_loads, 0, 5, "35", "35", 1},          // not checked against the length
        {sheet_dist_loads, 0, 2, "1e999", "0", 1},        // an overflow is no number
    };
    // Every case here must store without error. The text read back is the stored value formatted
    // again, not the typed text.
    for (const row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.sheet << " col " << r.col << " \"" << r.typed << '"');
        build_portal();
        EXPECT_EQ(type(r.sheet, r.row, r.col, r.typed), 0);
        EXPECT_EQ(text(r.sheet, r.row, r.col), r.cell_after);
        EXPECT_EQ(matrix_current, r.matrix_after);
        EXPECT_EQ(model_saved, 0);
    }
}

TEST_F(CellText, LabelsAreBlankPaddedToTwentyAndCut)
{
    // Twenty-six letters are cut to the first twenty, upper-cased, and a one-letter label is
    // padded with blanks to twenty.
    EXPECT_EQ(type(sheet_joints, 0, 0, "abcdefghijklmnopqrstuvwxyz"), 0);
    EXPECT_EQ(std::string(node_label[0].text), "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(type(sheet_members, 2, 0, "x"), 0);
    EXPECT_EQ(std::string(beam_label[2].text), "X                   ");
}

TEST_F(CellText, ASecondAllEntryIsRefused)
{
    // Only one boundary row may hold ALL. The refused second entry leaves row 1 on joint 4.
    ASSERT_EQ(type(sheet_boundaries, 0, 0, "ALL"), 0);
    EXPECT_EQ(type(sheet_boundaries, 1, 0, " all"), error_second_all);
    EXPECT_EQ(boundary_codes[1].joint, 4);
    EXPECT_EQ(type(sheet_boundaries, 0, 0, "aLl"), 0);  // the ALL entry itself may be typed again
}

TEST_F(CellText, MovingAJointUpdatesTheLengthsOfItsMembers)
{
    // The unary + hands the macro a copied value instead of a reference to the field. Only members
    // meeting the moved joint change length; member 0 keeps 10.
    ASSERT_EQ(type(sheet_joints, 2, 1, "30"), 0);
    EXPECT_DOUBLE_EQ(+bm_data[1].length, 30);
    EXPECT_DOUBLE_EQ(+bm_data[2].length, std::hypot(10.0, 10.0));
    EXPECT_DOUBLE_EQ(+bm_data[0].length, 10);
}

TEST_F(CellText, ChangingAMemberEndReportsTheChangedRow)
{
    int changed = -1;
    // Changing member row 1's J end to N4 reports row 1 as changed and recomputes the length.
    ASSERT_EQ(type(sheet_members, 1, 2, "N4", &changed), 0);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(+bm_data[1].j_joint, 4);
    EXPECT_DOUBLE_EQ(+bm_data[1].length, std::hypot(20.0, 10.0));
    ASSERT_EQ(type(sheet_members, 1, 1, "N2", &changed), 0);
    EXPECT_EQ(changed, 0);
    ASSERT_EQ(type(sheet_members, 1, 1, "N4", &changed), 0);  // I equal to J is allowed
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(text(sheet_members, 1, 8), "0");
}

TEST_F(CellText, ReleasePinClearsOtherReleasesOfThatEndOnly)
{
    bm_data[0].releases = release_axial_i | release_axial_j; // an axial release at both ends, as from a file
    ASSERT_EQ(type(sheet_members, 0, 6, " pin"), 0);
    EXPECT_EQ(+bm_data[0].releases, release_pinned_i | release_axial_j);
    ASSERT_EQ(type(sheet_members, 0, 7, "fixed"), 0);
    EXPECT_EQ(+bm_data[0].releases, release_pinned_i);
}

TEST_F(CellText, JointLoadTurnedIntoDisplacementMakesTheMatrixStale)
{
    // A new load magnitude keeps the matrix current. Once the row is a displacement, the same edit
    // makes it stale.
    ASSERT_EQ(type(sheet_joint_loads, 0, 3, "2"), 0);
    EXPECT_EQ(matrix_current, 1);
    all_node_loads[0].kind = 'D';
    ASSERT_EQ(type(sheet_joint_loads, 0, 3, "0.1"), 0);
    EXPECT_EQ(matrix_current, 0);
}

TEST_F(CellText, PointLoadOnAnUndefinedMemberCannotTakeALocation)
{
    // Member 9 does not exist. A nonzero location is refused for it, but 0 is accepted.
    all_point_loads[0].member = 9;
    EXPECT_EQ(type(sheet_point_loads, 0, 3, "0.5"), error_location_length);
    EXPECT_EQ(type(sheet_point_loads, 0, 3, "0"), 0);
}

TEST_F(CellText, RowsOutsideTheTableStoreNothing)
{
    // The portal has four joints, so rows 4 and -1 lie outside the table. They return no error and
    // store nothing.
    EXPECT_EQ(type(sheet_joints, 4, 1, "3"), 0);
    EXPECT_EQ(type(sheet_joints, -1, 1, "3"), 0);
    EXPECT_DOUBLE_EQ(joint_data[4].x, 0);
}

TEST_F(CellText, Prompts)
{
    // Each case gives the two prompt parts expected for a sheet column. The second part starts
    // with a tab and the units.
    struct row { int sheet, col; const char* part0; const char* part1; };
    const row rows[] = {
        {sheet_joints, 0, "Joint Label", ""},
        {sheet_joints, 1, "Joint X Coordinate", "\tft"},
        {sheet_boundaries, 3, "Joint Boundary Condition for Rotation ", "\tk-ft/rad"},
        {sheet_members, 3, "Member Cross Section Area", "\tin^2"},
        {sheet_members, 4, "Member Moment of Inertia", "\tin^4"},
        {sheet_members, 8, "Member Length (calculated automatically)  ", "\tft"},
        {sheet_joint_loads, 3, "Load or Displacement Magnitude", "\tL:k,k-ft  D:in,rad "},
        {sheet_point_loads, 3, "Load Location, or use '%n' for a Percentage (n) of Length", "\tft,%"},
        {sheet_dist_loads, 2, "Distributed Load Start Magnitude", "\tk/ft or F"},
    };
    for (const row& r : rows) {
        char part0[200], part1[200];
        ASSERT_TRUE(cell_prompt_texts(r.sheet, r.col, part0, part1)) << r.sheet << " " << r.col;
        EXPECT_EQ(std::string(part0), r.part0);
        EXPECT_EQ(std::string(part1), r.part1) << r.sheet << " " << r.col;
    }
    char a[200], b[200];
    // Browser ids and an unused column give no prompt.
    EXPECT_FALSE(cell_prompt_texts(browser_deflections, 0, a, b));
    EXPECT_FALSE(cell_prompt_texts(sheet_joints, 3, a, b));
}

TEST_F(CellText, BlockMath)
{
    // Each case applies one operation with an operand to one cell. It gives whether the cell is
    // reported as not applicable, and the text the cell shows afterward.
    struct row {
        int sheet, row, col;
        const char* operand;
        int operation;
        int not_applicable;
        const char* cell_after;
    };
    const row rows[] = {
        {sheet_joints, 2, 1, "2", 3, 0, "40"},
        {sheet_joints, 1, 2, "0.0001", 1, 0, "10.0001"},    // from the stored value, not the display
        {sheet_members, 0, 3, "4", 4, 0, "2.5"},
        {sheet_members, 0, 3, "10", 2, 0, "10"},            // area 0 is refused, the cell keeps 10
        {sheet_members, 0, 3, "0", 4, 1, "10"},             // divide by 0: not finite, not applicable
        {sheet_boundaries, 1, 1, "2", 3, 0, "S100"},
        {sheet_boundaries, 0, 1, "2", 3, 1, "Fixed"},
        {sheet_members, 0, 0, "2", 1, 1, "M1"},
        {sheet_point_loads, 0, 3, "1", 1, 1, "%50"},            // a percentage location is left alone
        {sheet_point_loads, 0, 2, "1", 1, 0, "-9"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.sheet << " col " << r.col << " op " << r.operation);
        build_portal();
        int not_applicable = 0;
        block_math_cell(grid_desc_for_id(r.sheet), r.row, r.col, r.operand, r.operation,
                        &not_applicable);
        // Cleared after each call, so an error left by a refused result does not reach the next
        // case.
        pending_error = 0;
        EXPECT_EQ(not_applicable, r.not_applicable);
        EXPECT_EQ(text(r.sheet, r.row, r.col), r.cell_after);
    }
}

TEST_F(CellText, BlockMathKeepsASlaveCode)
{
    // A negative code is kept as it is, and block math reports that cell as not applicable.
    boundary_codes[1].code[0] = -2;
    int not_applicable = 0;
    block_math_cell(grid_desc_for_id(sheet_boundaries), 1, 1, "2", 1, &not_applicable);
    EXPECT_EQ(not_applicable, 1);
    EXPECT_EQ(boundary_codes[1].code[0], -2);
}

} // namespace
