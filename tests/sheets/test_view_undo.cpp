// Undo and Redo reached from a model view run the same steps as from the joint sheet: the
// roads of a student who edits in the sheet, solves, and undoes with the picture in front
// (the Edit menu, the toolbar, the keys, the view's own popup menu).

#include "tests/sheets/sheet_window_fixture.h"

#include "tests/sheets/view_undo_roads.h"

#include "model/undo.h"

#include <ostream>
#include <string>
#include <vector>

namespace sheet_test {
namespace {

// A road from the model view, or none: the joint sheet's own keys, for what the view's roads
// must give alike.
struct road_case {
    bool from_view;
    view_road how;
    const char* name;
    friend void PrintTo(const road_case& c, std::ostream* out) { *out << c.name; }
};

const road_case roads[] = {
    {false, view_road::keys, "JointSheetKeys"},
    {true, view_road::keys, "ViewKeys"},
    {true, view_road::edit_menu, "EditMenu"},
    {true, view_road::toolbar, "Toolbar"},
    {true, view_road::popup_menu, "ViewPopupMenu"},
};

constexpr int sheet_x_column = 1;
constexpr INT_PTR answer_yes = 1, answer_no = 0;
constexpr char no_more_undo[] = "No More UNDO Information!";

// What a student saw after each Undo or Redo: the first joint's X, or a word when the
// program said there was no more to undo.
using trace = std::vector<std::string>;

class ViewUndo : public SheetWindowTest, public ::testing::WithParamInterface<road_case> {
protected:
    HWND view = nullptr;
    HWND sheet = nullptr;

    void SetUp() override
    {
        SheetWindowTest::SetUp();
        start_with_portal();
        for (HWND child : mdi_children())
            if (class_of(child) == "Model View")
                view = child;
        ASSERT_NE(view, nullptr);
        sheet = open_sheet(sheet_joints);
        ASSERT_NE(sheet, nullptr);
        grid_desc_for_id(sheet_joints)->cur_col = sheet_x_column;
    }

    void activate(HWND child)
    {
        SendMessage(mdi_client_hwnd, WM_MDIACTIVATE, WPARAM(child), 0);
        SetFocus(child);
        pump();
    }

    // The first joint's X typed into the joint sheet; results present are cleared on the way.
    void edit_x(int x)
    {
        activate(sheet);
        grid_desc* d = grid_desc_for_id(sheet_joints);
        d->top_row = d->cur_row = 0;
        d->cur_col = sheet_x_column;
        push_modal_value("DialogBox", answer_yes, "RESULTSWARNDLG");
        enter(std::to_string(x), VK_DOWN);
        clear_modal_script();
        ASSERT_DOUBLE_EQ(joint_data[0].x, x);
    }

    void solve()
    {
        push_modal_value("DialogBox", MODAL_KEEP_OPEN, "SOLVEDLG");
        SendMessage(frame_hwnd, WM_COMMAND, cmd_solve, 0);
        pump();
        clear_modal_script();
        ASSERT_EQ(results_present, 1);
    }

    void clear_the_results()
    {
        push_modal_value("DialogBox", answer_yes, "RESULTSWARNDLG");
        SendMessage(frame_hwnd, WM_COMMAND, cmd_clear_results, 0);
        pump();
        clear_modal_script();
        ASSERT_EQ(results_present, 0);
    }

    // Undo (or Redo) by the road under test: the joint sheet in front for the sheet's own
    // road, the model view in front for every other.
    void by_road(int command)
    {
        const road_case& road = GetParam();
        activate(road.from_view ? view : sheet);
        if (road.from_view)
            ASSERT_TRUE(send_by_view_road(road.how, view, command));
        else
            key(command == cmd_undo ? 'Z' : 'Y', MK_CONTROL);
        pump();
    }

    // One Undo or Redo with the results question answered as given; what it left.
    std::string step(int command, INT_PTR clear_answer = answer_yes)
    {
        clear_modal_script();
        push_modal_value("DialogBox", clear_answer, "RESULTSWARNDLG");
        by_road(command);
        bool told = false;
        for (const ModalShown& shown : modal_log())
            told = told || shown.text == no_more_undo;
        clear_modal_script();
        return told ? "told no more" : std::to_string(int(joint_data[0].x));
    }

    trace steps(int count, int command, INT_PTR clear_answer = answer_yes)
    {
        trace t;
        for (int k = 0; k < count; ++k)
            t.push_back(step(command, clear_answer));
        return t;
    }
};

// An Undo declined at the ring's last slot leaves the position in the ring: the next edit
// writes a slot of the ring, and it can be undone.
TEST_P(ViewUndo, ADeclinedUndoAtTheLastSlotKeepsThePositionInTheRing)
{
    const int last_slot = undo_levels - 1;
    for (int x = 1; x <= last_slot; ++x)
        edit_x(x);
    ASSERT_EQ(undo_pos, last_slot);
    solve();
    EXPECT_EQ(step(cmd_undo, answer_no), std::to_string(last_slot));
    EXPECT_EQ(undo_pos, last_slot);
    edit_x(500);
    EXPECT_FALSE(velm_test::file_exists(std::string(scratch_folder) + "_ue-1.tmp"));
    EXPECT_EQ(undo_pos, 0);
    EXPECT_EQ(steps(2, cmd_undo), (trace{std::to_string(last_slot), std::to_string(last_slot - 1)}));
}

// Declined Undos change nothing: after the results are cleared, two edits undo to the
// start and no further; Redo comes back up.
TEST_P(ViewUndo, DeclinedUndosAddNoLevel)
{
    edit_x(1);
    edit_x(2);
    solve();
    EXPECT_EQ(steps(3, cmd_undo, answer_no), (trace{"2", "2", "2"}));
    clear_the_results();
    EXPECT_EQ(steps(3, cmd_undo), (trace{"1", "0", "0"}));
    EXPECT_EQ(steps(3, cmd_redo), (trace{"1", "2", "2"}));
}

// After the ring has wrapped, an edit made in the middle of the undone states and declined
// Undos: the Undos go down through the older states and stop at the oldest one kept, never
// back up into the states undone before the edit.
TEST_P(ViewUndo, UndoAfterAWrapAndANewEditGoesOnlyDown)
{
    const int edits = undo_levels + 3, undos = undo_levels - 5;
    for (int x = 1; x <= edits; ++x)
        edit_x(x);
    for (int k = 0; k < undos; ++k)
        ASSERT_EQ(step(cmd_undo), std::to_string(edits - k - 1));
    ASSERT_EQ(joint_data[0].x, edits - undos);
    edit_x(500);
    solve();
    EXPECT_EQ(steps(3, cmd_undo, answer_no), (trace{"500", "500", "500"}));
    clear_the_results();
    EXPECT_EQ(steps(8, cmd_undo), (trace{"8", "7", "6", "5", "4", "4", "4", "4"}));
}

INSTANTIATE_TEST_SUITE_P(Roads, ViewUndo, ::testing::ValuesIn(roads),
                         [](const ::testing::TestParamInfo<road_case>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace sheet_test
