// Sorting a sheet by its current column through the real window (F9 and SORTDLG): the rows
// in order both ways, the marked lines cleared, the views' selections following their items.

#include "tests/sheets/sheet_window_fixture.h"

#include "model/edit.h"
#include "model/records.h"
#include "model/sheet_ids.h"
#include "model/sort.h"
#include "sheets/block_dialogs.h"

#include <filesystem>

namespace sheet_test {
namespace {

class SheetSort : public SheetWindowTest {
protected:
    // Stops the window and deletes portal.v2e from the test folder, so the next case's
    // start_with_portal begins without that file.
    void restart()
    {
        stop();
        std::filesystem::remove(folder.path() + "portal.v2e");
    }
};

ModalAnswer choose_and_ok(int button)
{
    // Clicks the direction button first and only then sends IDOK, so the direction is chosen
    // before the dialog is confirmed.
    return [button](ModalShown& shown) -> INT_PTR {
        SendMessage(GetDlgItem(shown.hwnd, button), BM_CLICK, 0, 0);
        SendMessage(shown.hwnd, WM_COMMAND, IDOK, 0);
        return MODAL_KEEP_OPEN;
    };
}

// One sort: the sheet, the column made current, which direction button is clicked, and the
// expected texts in the sorted column's first and last rows.
struct sort_case {
    int sheet;
    int col;
    int direction_button;
    const char* first_cell; // of the sorted column
    const char* last_cell;
};

TEST_F(SheetSort, SortOrdersEachSheetByTheCurrentColumnInBothDirections)
{
    // For example, joints column 0 sorted high to low puts N4 first and N1 last, and low to high
    // reverses them.
    const sort_case cases[] = {
        {sheet_joints, 0, sort_high_to_low_button, "N4", "N1"}, {sheet_joints, 0, sort_low_to_high_button, "N1", "N4"},
        {sheet_joints, 1, sort_high_to_low_button, "20", "0"},  {sheet_joints, 2, sort_low_to_high_button, "0", "12"},
        {sheet_members, 0, sort_high_to_low_button, "M3", "M1"}, {sheet_members, 1, sort_low_to_high_button, "N1", "N3"},
        {sheet_members, 2, sort_high_to_low_button, "N4", "N2"},
    };
    for (const sort_case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sheet) + " column " + std::to_string(c.col) +
                     (c.direction_button == sort_high_to_low_button ? " down" : " up"));
        start_with_portal();
        HWND sheet = open_sheet(c.sheet);
        grid_desc* d = grid_desc_for_id(c.sheet);
        // The count is read before sorting and locates the last row afterwards, since a sort only
        // reorders rows.
        const int rows = get_grid_row_count(d);
        d->marked_start = 0;
        d->marked_end = 1;
        d->cur_col = c.col;
        // A view's selection bytes, each holding the number of its joint's or member's label.
        unsigned char joint_sel[50] = {}, member_sel[100] = {};
        // Each byte holds the digit after the label's first letter, so label "N3" gives '3' - '0'
        // = 3.
        for (int j = 0; j < joint_count; ++j)
            joint_sel[j] = (unsigned char)(node_label[j].text[1] - '0');
        for (int m = 0; m < member_count; ++m)
            member_sel[m] = (unsigned char)(beam_label[m].text[1] - '0');
        register_view_selection(joint_sel, member_sel);
        // The heading is read before sorting, because the dialog's caption is expected to be "Sort
        // " followed by it.
        const std::string heading = d->heading_text[c.col];
        ModalScript script;
        script.answer("DialogBox", choose_and_ok(c.direction_button));
        key(VK_F9);
        ASSERT_TRUE(script.ok()) << script.report();
        EXPECT_EQ(modal_log().back().caption, "Sort " + heading);
        EXPECT_EQ(cell(c.sheet, 0, c.col), c.first_cell);
        EXPECT_EQ(cell(c.sheet, rows - 1, c.col), c.last_cell);
        EXPECT_EQ(d->marked_start, -1) << "the marked lines are cleared";
        unregister_view_selection(joint_sel);
        // After the sort, each byte must match the label now at its index, which shows the bytes
        // were reordered along with the rows.
        for (int j = 0; j < joint_count; ++j)
            EXPECT_EQ(joint_sel[j], node_label[j].text[1] - '0') << "a view's selection follows";
        for (int m = 0; m < member_count; ++m)
            EXPECT_EQ(member_sel[m], beam_label[m].text[1] - '0') << "a view's selection follows";
        EXPECT_EQ(current_row(c.sheet), 0);
        // The chosen button is expected to be kept: the high-to-low button gives sort_high_to_low,
        // and any other gives sort_low_to_high.
        EXPECT_EQ(sort_direction, c.direction_button == sort_high_to_low_button ? sort_high_to_low
                                                                                  : sort_low_to_high);
        // Each case ends here, so the next case starts the portal model again.
        restart();
    }
}

} // namespace
} // namespace sheet_test
