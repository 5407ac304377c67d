// The graphic-editing tools through the View Edit Tools window, its toolbar, the tool dialogs
// and the mouse on a new model's view (drawing grid on).
#include "tests/views/new_view_fixture.h"

#include "model/defaults.h"
#include "model/edit.h"
#include "model/file.h"
#include "model/preferences.h"
#include "model/results.h"
#include "model/undo.h"
#include "model/units.h"
#include "platform/internal.h"
#include "platform/testing.h"
#include "views/edit_tool_dialogs.h"
#include "views/edit_tools.h"
#include "views/plot_params.h"
#include "views/projection.h"
#include "views/view_client.h"
#include "views/view_windows.h"
#include "resources/command_ids.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>

#include <cstdlib>
#include <cstring>
#include <utility>

namespace shell_test {
namespace {

// Drives the tools through the program's windows: SetUp makes sure the view's edit toolbar is
// shown and finds it, and the helpers send mouse messages to the drawing surface, press toolbar
// buttons with real Qt mouse events and set or press controls of the one open tool dialog, whose
// window is edit_dialog_hwnd.
class EditToolsTest : public NewModelViewTest {
protected:
    HWND toolbar = nullptr;

    void SetUp() override
    {
        NewModelViewTest::SetUp();
        // An ASSERT in the base SetUp returns only from that function, so stop here when it has
        // already failed and view may be null.
        if (HasFatalFailure())
            return;
        // The toolbar command is sent only when the record shows the toolbar off; after it the
        // record holds the toolbar's window.
        if (!record().edit_toolbar_on)
            SendMessage(view, WM_COMMAND, 5618, 0);
        pump();
        toolbar = record().edit_toolbar_hwnd;
        ASSERT_NE(toolbar, nullptr);
    }
    void TearDown() override
    {
        // A tool dialog left open would be reported by the run's leftover-window check, so it is
        // closed before the program is taken down.
        if (edit_dialog_hwnd)
            DestroyWindow(edit_dialog_hwnd);
        ProgramTest::TearDown();
    }
    void mouse(UINT message, POINT q, UINT keys = 0)
    {
        // Each message is pumped before the next so the view has handled the press before it sees
        // the move or release.
        send_mouse(surface, message, q.x, q.y, keys);
        pump();
    }
    void click(POINT q)
    {
        mouse(WM_LBUTTONDOWN, q, MK_LBUTTON);
        mouse(WM_LBUTTONUP, q);
    }
    // A drag box from a to b with the left button.
    void drag(POINT a, POINT b)
    {
        mouse(WM_LBUTTONDOWN, a, MK_LBUTTON);
        // A move at the midpoint before the end point lets the view see the drag in progress, not
        // a jump from press to release.
        mouse(WM_MOUSEMOVE, POINT{(a.x + b.x) / 2, (a.y + b.y) / 2}, MK_LBUTTON);
        mouse(WM_MOUSEMOVE, b, MK_LBUTTON);
        mouse(WM_LBUTTONUP, b);
    }
    // A click on the edit toolbar's button of command id, as the mouse gives it.
    void press_tool(int id)
    {
        // The toolbar's window is a QToolBar; its buttons are told apart by the velm_command
        // property that holds their command id.
        auto* bar = qobject_cast<QToolBar*>(window_widget(toolbar));
        ASSERT_NE(bar, nullptr);
        QToolButton* button = nullptr;
        for (QToolButton* b : bar->findChildren<QToolButton*>())
            if (b->property("velm_command").toInt() == id)
                button = b;
        ASSERT_NE(button, nullptr) << id;
        // A press and a release at the button's centre go through the button's own click handling,
        // as a mouse click would.
        const QPointF centre(button->width() / 2.0, button->height() / 2.0);
        const QPointF global = button->mapToGlobal(centre.toPoint());
        QMouseEvent down(QEvent::MouseButtonPress, centre, global, Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(button, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(button, &up);
        pump();
    }
    // Opens the tool of command id by its button; the modeless dialog that it opened.
    HWND open_tool(int id)
    {
        press_tool(id);
        // edit_dialog_hwnd is null when the tool answered with a message instead of a dialog.
        return edit_dialog_hwnd;
    }
    void set(HWND dialog, int id, const std::string& value)
    {
        ASSERT_TRUE(set_dialog_control(dialog, id, value)) << id << " := " << value;
        pump();
    }
    void press(HWND dialog, int id)
    {
        press_dialog_button(dialog, id);
        pump();
    }
    // A model of joints at (x, 0), x = 0, 4, 8 ..., members between neighbours, all selected.
    void frame_of(int joints)
    {
        for (int j = 0; j < joints; ++j)
            add_joint(4.0 * j, 0, 0, "N");
        for (int m = 1; m < joints; ++m)
            add_member(m, m + 1, 0, 10, 100, 29000, "M");
        // Setting every byte to 1 selects every joint and member slot, not only the ones used.
        std::memset(record().joint_sel, 1, sizeof record().joint_sel);
        std::memset(record().member_sel, 1, sizeof record().member_sel);
        // The view is told that the model changed, as after an edit.
        SendMessage(view, WM_MODEL_CHANGED, 0, 0);
        pump();
    }
    static std::string label(const label_rec& l)
    {
        // The label is a fixed-width field: the text is cut at its last slot, then at its first
        // NUL by the c_str round trip, then its trailing spaces are removed.
        std::string text(l.text, sizeof l.text - 1);
        text = text.c_str();
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        return text;
    }
    static bool shown(const ModalShown& s, const char* text)
    {
        return s.text == text;
    }
};

class DrawToolDefaults : public ProgramTest {
protected:
    HWND model_view()
    {
        // The first MDI child whose class is Model View, or null when there is none.
        for (HWND child : mdi_children())
            if (class_of(child) == "Model View")
                return child;
        return nullptr;
    }
    // What the Draw Members tool offers for a new member's area and inertia (its dialog's
    // fields), read from the dialog that the view's command opens, then cancelled.
    std::pair<double, double> draw_members_offer()
    {
        // Stays {-1, -1} when there is no view or the dialog never appears.
        std::pair<double, double> offer{-1, -1};
        HWND view = model_view();
        EXPECT_NE(view, nullptr);
        if (!view)
            return offer;
        // The answer catches the DRAWBEAMDLG dialog box, reads the area field 3812 and the inertia
        // field 3815, then presses Cancel in it so nothing is armed.
        ModalScript script;
        push_modal_answer(
            "DialogBox",
            [&](ModalShown& s) {
                char text[64] = "";
                GetDlgItemText(s.hwnd, 3812, text, sizeof text);
                offer.first = std::atof(text);
                GetDlgItemText(s.hwnd, 3815, text, sizeof text);
                offer.second = std::atof(text);
                press_dialog_button(s.hwnd, IDCANCEL);
                return MODAL_KEEP_OPEN;
            },
            "DRAWBEAMDLG");
        // 3602 is the Draw new members command, as the toolbar test's tooltips show.
        SendMessage(view, WM_COMMAND, 3602, 0);
        pump();
        // script.ok() fails the test if the expected dialog box was not shown.
        EXPECT_TRUE(script.ok()) << script.report();
        return offer;
    }
};

TEST_F(DrawToolDefaults, AStartWithAMetricFileOffersWhatFileNewOffersInItsUnits)
{
    // A model saved with its section dimensions in centimetres.
    start_with_portal();
    int chosen[unit_categories] = {};
    // Every other unit category keeps choice 0.
    chosen[uc_section] = 1; // centimetres
    accept_units_selection(chosen, 0, 1);
    const std::string metric = folder.path() + "metric.v2e";
    ASSERT_EQ(write_model_file(metric.c_str(), 0), 1);
    // The program is stopped and started again from the saved file, so the units come from the
    // file.
    stop();

    start(metric.c_str());
    pump();
    ASSERT_STREQ(units_labels[ul_section], "cm");
    const std::pair<double, double> at_start = draw_members_offer();
    SendMessage(frame_hwnd, WM_COMMAND, cmd_file_new, 0);
    pump();
    ASSERT_STREQ(units_labels[ul_section], "cm") << "File New keeps the units";
    const std::pair<double, double> after_new = draw_members_offer();
    // 10 in^2 and 100 in^4 in centimetres: 2.54 cm to the inch.
    EXPECT_NEAR(after_new.first, 64.516, 1e-3);
    EXPECT_NEAR(after_new.second, 4162.31, 1e-2);
    // Both offers, from the file's start and after File New, must be the same converted values.
    EXPECT_EQ(at_start, after_new);
}

TEST_F(EditToolsTest, TheToolbarHoldsTheTwelveButtonsWithTheirTooltips)
{
    // Twelve buttons in all; the tooltips of nine of them are checked.
    EXPECT_EQ(SendMessage(toolbar, TB_BUTTONCOUNT, 0, 0), 12);
    const std::pair<int, const char*> tips[] = {
        {3601, "Toggle the drawing grid on or off"}, {3600, "Modify the drawing grid"},
        {3602, "Draw new members"}, {3603, "Modify members"},
        {3613, "Modify boundary conditions"}, {3614, "Apply joint loads or moments to joints"},
        {3605, "Apply distributed loads to members"},
        {3606, "Apply point loads or moments to members"}, {3622, "Delete parts of the model"}};
    // Tooltip requests go to the toolbar's parent as a WM_NOTIFY with TTN_NEEDTEXT, and the
    // handler fills lpszText for the button id in idFrom.
    HWND tools = GetParent(toolbar);
    for (const auto& [id, text] : tips) {
        TOOLTIPTEXT tip{};
        tip.hdr.hwndFrom = toolbar;
        tip.hdr.idFrom = UINT_PTR(id);
        tip.hdr.code = UINT(TTN_NEEDTEXT);
        SendMessage(tools, WM_NOTIFY, 0, LPARAM(&tip));
        EXPECT_STREQ(tip.lpszText, text) << id;
    }
}

TEST_F(EditToolsTest, MembersDrawnOnTheGridTakeTheDrawToolsPropertiesAndUndoOneByOne)
{
    {
        // The draw tool's dialog is answered with area 12.5, an inertia of -4 so the rule for
        // values of 0 or less is seen, and 3803 checked, then OK.
        ModalScript script;
        push_modal_answer(
            "DialogBox",
            [](ModalShown& s) {
                EXPECT_EQ(s.caption, "Set Member Properties");
                set_dialog_control(s.hwnd, 3812, "12.5");
                set_dialog_control(s.hwnd, 3815, "-4");
                set_dialog_control(s.hwnd, 3803, "1");
                press_dialog_button(s.hwnd, IDOK);
                return MODAL_KEEP_OPEN;
            },
            "DRAWBEAMDLG");
        press_tool(3602);
        EXPECT_TRUE(script.ok()) << script.report();
    }
    // Drawing is armed, the toolbar button stays down, and last_dialog holds 951, the value the
    // recall test expects after the draw tool.
    EXPECT_EQ(record().draw_mode, 1);
    EXPECT_EQ(record().last_dialog, 951);
    EXPECT_TRUE(SendMessage(toolbar, TB_ISBUTTONPRESSED, 3602, 0));
    EXPECT_DOUBLE_EQ(member_tool.area, 12.5);
    EXPECT_DOUBLE_EQ(record().new_inertia, 1.0) << "0 or less becomes 1";
    EXPECT_EQ(record().new_releases, release_pinned_i);

    const int undo_before = undo_count;
    // The first click at (0, 0) starts at a new joint there; the drag that follows begins on that
    // same joint.
    click(at(0, 0));
    // A drag: the rubber band follows the button, the member comes with the next press.
    mouse(WM_LBUTTONDOWN, at(0, 0), MK_LBUTTON);
    mouse(WM_MOUSEMOVE, at(0, 3), MK_LBUTTON);
    mouse(WM_MOUSEMOVE, at(0, 5), MK_LBUTTON);
    mouse(WM_LBUTTONUP, at(0, 5));
    click(at(0, 5));
    click(at(6, 5));
    click(at(6, 0));
    // Four joints, one per corner clicked, and three members, each from the joint before to the
    // joint just clicked.
    ASSERT_EQ(joint_count, 4);
    ASSERT_EQ(member_count, 3);
    const double expected[4][2] = {{0, 0}, {0, 5}, {6, 5}, {6, 0}};
    for (int j = 0; j < 4; ++j) {
        EXPECT_DOUBLE_EQ(joint_data[j].x, expected[j][0]) << j;
        EXPECT_DOUBLE_EQ(joint_data[j].y, expected[j][1]) << j;
        EXPECT_EQ(label(node_label[j]), "N" + std::to_string(j + 1));
    }
    for (int m = 0; m < 3; ++m) {
        EXPECT_EQ(label(beam_label[m]), "M" + std::to_string(m + 1));
        EXPECT_EQ(int(bm_data[m].i_joint), m + 1);
        EXPECT_EQ(int(bm_data[m].j_joint), m + 2);
        EXPECT_DOUBLE_EQ(bm_data[m].area, 12.5);
        EXPECT_DOUBLE_EQ(bm_data[m].inertia, 1.0);
        EXPECT_EQ(int(bm_data[m].releases), release_pinned_i);
    }
    EXPECT_GT(undo_count, undo_before);
    // Drawing leaves the model unsaved.
    EXPECT_EQ(model_saved, 0);
    // Two right clicks, press and release each, away from the drawn joints.
    for (int right = 0; right < 2; ++right) {
        mouse(WM_RBUTTONDOWN, at(9, 9), MK_RBUTTON);
        mouse(WM_RBUTTONUP, at(9, 9));
    }
    EXPECT_EQ(record().draw_mode, 0) << "two right clicks end drawing";
    EXPECT_FALSE(SendMessage(toolbar, TB_ISBUTTONPRESSED, 3602, 0));
    // Three undos, each taking back one member, until none is left.
    for (int left = 2; left >= 0; --left) {
        SendMessage(view, WM_COMMAND, cmd_undo, 0);
        pump();
        EXPECT_EQ(member_count, left) << "each undo takes back one member";
    }

    // Drawing is armed and the button set down by hand, so pressing the button now ends drawing
    // instead of opening the dialog.
    record().draw_mode = 1;
    SendMessage(toolbar, TB_PRESSBUTTON, 3602, MAKELONG(TRUE, 0));
    // A script with no answers fails if any modal window is shown.
    ModalScript none;
    press_tool(3602);
    EXPECT_EQ(record().draw_mode, 0) << "the button ends drawing";
    EXPECT_FALSE(SendMessage(toolbar, TB_ISBUTTONPRESSED, 3602, 0));
    EXPECT_TRUE(none.ok()) << "without the dialog: " << none.report();
}

TEST_F(EditToolsTest, ToolsThatNeedMembersOrJointsSaySoAndOnlyOneToolIsOpen)
{
    struct row { int command; const char* text; };
    const row rows[] = {
        {3603, "No members defined, can't modify member parameters!"},
        {3605, "No members defined, can't do Member Distributed Loads yet!"},
        {3606, "No members defined, can't do Member Point Loads yet!"},
        {3614, "No joints defined, can't do Joint Loads yet!"},
    };
    // With no members or joints each tool answers with a warning box and opens no dialog, yet
    // last_dialog still records its command.
    for (const row& r : rows) {
        ModalScript script;
        script.answer("MessageBox", [&](ModalShown& s) {
            EXPECT_EQ(s.text, r.text);
            EXPECT_EQ(s.caption, "");
            EXPECT_EQ(s.icon, "warning");
            return INT_PTR(IDOK);
        });
        EXPECT_EQ(open_tool(r.command), nullptr) << r.command;
        EXPECT_TRUE(script.ok()) << script.report();
        EXPECT_EQ(record().last_dialog, r.command);
    }
    // Three joints and two members, all selected, so every tool can open.
    frame_of(3);
    HWND first = open_tool(3613);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(text_of(first), "Modify Boundary Conditions for the Selected Joints ");
    HWND second = open_tool(3622);
    ASSERT_NE(second, nullptr);
    // Opening a second tool closes the first one.
    EXPECT_FALSE(IsWindow(first)) << "a new tool closes the open one";
    EXPECT_EQ(text_of(second), "Delete Items ");
    RECT child{}, dialog{};
    GetWindowRect(view, &child);
    GetWindowRect(second, &dialog);
    // The tool dialog is placed 40 pixels right of and below the view window's corner.
    EXPECT_EQ(dialog.left, child.left + 40);
    EXPECT_EQ(dialog.top, child.top + 40);
    press(second, IDCANCEL);
    // Closing the tool clears edit_dialog_hwnd.
    EXPECT_EQ(edit_dialog_hwnd, nullptr);

    // With results kept (the question refused) no tool opens.
    results_present = 1;
    warn_clear_results = 1;
    {
        ModalScript script;
        push_modal_value("DialogBox", 0, "RESULTSWARNDLG");
        EXPECT_EQ(open_tool(3613), nullptr);
        EXPECT_TRUE(script.ok()) << script.report();
    }
    EXPECT_EQ(results_present, 1);
    // Restored so later tests do not see results.
    results_present = 0;
}

TEST_F(EditToolsTest, TheMemberToolAppliesToSelectedMembersOrByClicking)
{
    frame_of(4);
    record().member_sel[1] = 0x03; // selected but locked
    HWND dialog = open_tool(3603);
    ASSERT_NE(dialog, nullptr);
    ModalScript script;
    script.answer("MessageBox", [](ModalShown& s) {
        EXPECT_NE(s.text.find("No \"Use?\" boxes have been checked!"), std::string::npos);
        return INT_PTR(IDOK);
    });
    // OK with no Use? box checked shows the warning and does nothing else.
    press(dialog, IDOK);
    EXPECT_TRUE(script.ok()) << script.report();
    ASSERT_TRUE(IsWindow(dialog)) << "stays open with nothing checked";
    set(dialog, 3812, "20");
    set(dialog, 3814, "1");
    set(dialog, 3851, "1");
    EXPECT_EQ(IsDlgButtonChecked(dialog, 3852), BST_CHECKED) << "the end boxes go together";
    set(dialog, 3811, "1");
    set(dialog, 4191, "1");
    // 4191 applies the tool to all selected members at once; 4192, used further on, applies it
    // member by member with clicks.
    const int undo_before = undo_count;
    press(dialog, IDOK);
    EXPECT_FALSE(IsWindow(dialog));
    // One undo snapshot for the whole Apply.
    EXPECT_EQ(undo_count, undo_before + 1);
    EXPECT_DOUBLE_EQ(bm_data[0].area, 20);
    EXPECT_DOUBLE_EQ(bm_data[1].area, 10) << "locked";
    EXPECT_DOUBLE_EQ(bm_data[2].area, 20);
    // Member 3 takes the area and the end release, but not the inertia, whose box was left
    // unchecked.
    EXPECT_EQ(int(bm_data[2].releases), release_pinned_j);
    EXPECT_DOUBLE_EQ(bm_data[2].inertia, 100) << "not checked";
    EXPECT_EQ(tool_apply_all[apply_member_tool], 1);

    dialog = open_tool(3603);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 4191), BST_CHECKED) << "the choice is remembered";
    EXPECT_EQ(IsDlgButtonChecked(dialog, 3814), BST_CHECKED);
    set(dialog, 3812, "33");
    set(dialog, 4192, "1");
    set(dialog, 4190, "1");
    press(dialog, IDOK);
    // With 4192 the OK arms clicks on the view and leaves the dialog open.
    EXPECT_TRUE(IsWindow(dialog)) << "kept open";
    EXPECT_EQ(record().edit_mode, edit_member_props);
    EXPECT_EQ(status_text(0), "Click individual members to apply new properties");
    EXPECT_DOUBLE_EQ(bm_data[0].area, 20) << "nothing until a click";
    const int undo_clicks = undo_count;
    const POINT a = at(0, 0), b = at(4, 0);
    // A click midway between joints 1 and 2 is on member 1 only.
    click(POINT{(a.x + b.x) / 2, a.y});
    EXPECT_DOUBLE_EQ(bm_data[0].area, 33);
    EXPECT_DOUBLE_EQ(bm_data[2].area, 20);
    EXPECT_EQ(undo_count, undo_clicks + 1) << "one snapshot per click";
    press(dialog, IDCANCEL);
    EXPECT_EQ(record().edit_mode, edit_none) << "Close ends the clicks";
}

TEST_F(EditToolsTest, TheBoundaryPresetsApplyToSelectedJointsAndByBox)
{
    // Each row is a preset button, the vertical axis, and the codes expected for X, Y and
    // rotation; preset 4163 gives its code to Y when the vertical axis is 2 and to X when it is 1.
    struct row { int preset; int axis; int x, y, rotation; };
    const row rows[] = {{4162, 2, 4, 4, 0}, {4163, 2, 0, 4, 0}, {4163, 1, 4, 0, 0},
                        {4161, 2, 4, 4, 4}, {4160, 2, 0, 0, 0}};
    frame_of(3);
    // Joint 2 is unselected, so only joints 1 and 3 get entries.
    record().joint_sel[1] = 0;
    for (const row& r : rows) {
        vertical_axis = r.axis;
        HWND dialog = open_tool(3613);
        ASSERT_NE(dialog, nullptr);
        press(dialog, r.preset);
        EXPECT_EQ(IsDlgButtonChecked(dialog, 4153), BST_CHECKED) << "a preset checks Use?";
        set(dialog, 4191, "1");
        press(dialog, IDOK);
        EXPECT_FALSE(IsWindow(dialog));
        // Still two entries after every row: a joint's existing entry is overwritten, not added
        // to.
        ASSERT_EQ(boundary_count, 2) << r.preset;
        for (int k = 0; k < 2; ++k) {
            const boundary_rec& b = boundary_codes[k];
            EXPECT_EQ(b.joint, k == 0 ? 1 : 3);
            EXPECT_EQ(b.code[0], r.x) << r.preset << " axis " << r.axis;
            EXPECT_EQ(b.code[1], r.y) << r.preset << " axis " << r.axis;
            EXPECT_EQ(b.code[5], r.rotation) << r.preset;
        }
    }
    // The vertical axis goes back to 2 for the rest of the test.
    vertical_axis = 2;

    HWND dialog = open_tool(3613);
    set(dialog, 4103, "0");
    set(dialog, 4113, "0");
    set(dialog, 4150, "Spring");
    set(dialog, 4151, "-7");
    set(dialog, 4153, "1");
    set(dialog, 4192, "1");
    press(dialog, IDOK);
    EXPECT_EQ(record().edit_mode, edit_boundary);
    EXPECT_EQ(record().edit_box, 1);
    const int undo_before = undo_count;
    // All three joints are selected, and the box reaches 8 pixels past joints 2 and 3 only,
    // leaving joint 1 outside it.
    std::memset(record().joint_sel, 1, 3);
    drag(POINT{at(4, 0).x - 8, at(4, 0).y - 8}, POINT{at(8, 0).x + 8, at(8, 0).y + 8});
    EXPECT_EQ(undo_count, undo_before + 1) << "one snapshot per box";
    ASSERT_EQ(boundary_count, 3);
    EXPECT_EQ(boundary_codes[2].joint, 2);
    // Joint 2 had no entry, so its entry is added as the third; joint 3 keeps its place as the
    // second.
    EXPECT_EQ(boundary_codes[2].code[5], 2);
    EXPECT_DOUBLE_EQ(boundary_codes[2].value[5], 0) << "a negative spring stores 0";
    EXPECT_EQ(boundary_codes[1].code[5], 2);
    EXPECT_EQ(boundary_codes[0].code[5], 0) << "outside the box";
}

TEST_F(EditToolsTest, JointLoadsStopAtTheLoadCapacity)
{
    frame_of(12);
    // Point loads take all but 10 places of the load capacity, so the joint loads can fill only
    // those 10.
    for (int k = 0; k < load_capacity - 10; ++k)
        all_point_loads[point_load_count++] = point_load_rec{1, 'y', 1, 0};
    HWND dialog = open_tool(3614);
    ASSERT_NE(dialog, nullptr);
    set(dialog, 3871, "1");
    set(dialog, 3872, "Moment");
    set(dialog, 3873, "2.5");
    set(dialog, 4191, "1");
    press(dialog, IDOK);
    // Of the 12 selected joints, joints 1 to 10 get a load, in joint order.
    ASSERT_EQ(node_load_count, 10) << "ten places were left";
    EXPECT_EQ(all_node_loads[9].joint, 10);
    EXPECT_EQ(all_node_loads[0].kind, 'D');
    EXPECT_EQ(all_node_loads[0].dir, 'z');
    EXPECT_DOUBLE_EQ(all_node_loads[0].value, 2.5);
    // Applying joint loads turns their display on.
    EXPECT_EQ(opt(show_joint_loads), 1);

    // The loads are cleared so the box below has room, and the check of 3871 shows the dialog kept
    // it.
    point_load_count = 0;
    node_load_count = 0;
    dialog = open_tool(3614);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 3871), BST_CHECKED);
    set(dialog, 3870, "1");
    set(dialog, 3872, "Y");
    set(dialog, 4192, "1");
    press(dialog, IDOK);
    EXPECT_EQ(status_text(0), "Click individual joints to apply joint loads");
    const int undo_before = undo_count;
    // The box reaches 6 pixels past joints 1 and 2.
    drag(POINT{at(0, 0).x - 6, at(0, 0).y - 6}, POINT{at(4, 0).x + 6, at(4, 0).y + 6});
    ASSERT_EQ(node_load_count, 2) << "both joints in the box";
    EXPECT_EQ(undo_count, undo_before + 1) << "one snapshot for the box";
    EXPECT_EQ(all_node_loads[1].kind, 'L');
    EXPECT_EQ(all_node_loads[1].dir, 'Y');
}

TEST_F(EditToolsTest, PointLoadLocationsArePercentagesOrLengths)
{
    frame_of(3);
    struct row { const char* typed; bool refused; double stored; };
    // A location typed with % is a percentage of the member's length and is stored negated; one
    // over 100 is refused with an error box, a plain number is a length, and an empty field stores
    // 0.
    const row rows[] = {{"%120", true, 0}, {"% 50", false, -50}, {"3", false, 3}, {"", false, 0}};
    for (const row& r : rows) {
        point_load_count = 0;
        HWND dialog = open_tool(3606);
        ASSERT_NE(dialog, nullptr);
        set(dialog, 3872, "Moment");
        set(dialog, 3873, "4");
        set(dialog, 3876, r.typed);
        set(dialog, 4191, "1");
        ModalScript script;
        if (r.refused)
            script.answer("DialogBox", [](ModalShown& s) {
                bool found = false;
                for (const auto& [id, text] : s.controls)
                    found = found || text.find("Invalid percentage entry") != std::string::npos;
                EXPECT_TRUE(found) << "error 1100";
                return INT_PTR(IDOK);
            });
        press(dialog, IDOK);
        EXPECT_TRUE(script.ok()) << r.typed << ": " << script.report();
        // Two loads, one on each selected member, and the dialog closes only when the location was
        // accepted.
        EXPECT_EQ(point_load_count, r.refused ? 0 : 2) << r.typed;
        EXPECT_EQ(IsWindow(dialog), r.refused ? TRUE : FALSE) << r.typed;
        if (!r.refused) {
            EXPECT_DOUBLE_EQ(all_point_loads[1].location, r.stored) << r.typed;
            EXPECT_EQ(all_point_loads[1].dir, 127);
            EXPECT_EQ(all_point_loads[1].member, 2);
        } else {
            // The refused dialog stays open and is closed here before the next row.
            DestroyWindow(dialog);
        }
    }
    point_load_count = 0;
    HWND dialog = open_tool(3606);
    // The last location stored was 0, and the field shows it empty.
    EXPECT_EQ(std::string(text_of(GetDlgItem(dialog, 3876))), "") << "0 shows empty";
    set(dialog, 3876, "5");
    ModalScript script;
    script.answer("MessageBox", [](ModalShown& s) {
        EXPECT_EQ(s.text, "Load location exceeds length for member M1, member skipped");
        EXPECT_EQ(s.icon, "information");
        return INT_PTR(IDOK);
    });
    script.answer("MessageBox", [](ModalShown& s) {
        EXPECT_EQ(s.text, "Load location exceeds length for member M2, member skipped");
        return INT_PTR(IDOK);
    });
    press(dialog, IDOK);
    EXPECT_TRUE(script.ok()) << script.report();
    EXPECT_EQ(point_load_count, 0);

    dialog = open_tool(3606);
    // The skipped location is still remembered by the dialog.
    EXPECT_EQ(text_of(GetDlgItem(dialog, 3876)), "5");
    set(dialog, 3876, "%25");
    set(dialog, 4192, "1");
    press(dialog, IDOK);
    EXPECT_EQ(record().edit_mode, edit_point_load);
    const int undo_before = undo_count;
    const POINT a = at(4, 0), b = at(8, 0);
    // A click midway between joints 2 and 3 is on member 2, which gets the load at 25 percent,
    // stored as -25.
    click(POINT{(a.x + b.x) / 2, a.y});
    ASSERT_EQ(point_load_count, 1);
    EXPECT_EQ(all_point_loads[0].member, 2);
    EXPECT_DOUBLE_EQ(all_point_loads[0].location, -25);
    EXPECT_EQ(undo_count, undo_before + 1) << "one snapshot per click";
}

TEST_F(EditToolsTest, TheEndMagnitudeFollowsTheStartUntilItIsGivenItsOwn)
{
    frame_of(3);
    // Member 1 is unselected, so only member 2 may get a load.
    record().member_sel[0] = 0;
    HWND dialog = open_tool(3605);
    ASSERT_NE(dialog, nullptr);
    set(dialog, 3942, "2");
    // The end magnitude copies the start while it has not been typed in.
    EXPECT_EQ(text_of(GetDlgItem(dialog, 3943)), "2");
    set(dialog, 3943, "3");
    set(dialog, 3942, "5");
    EXPECT_EQ(text_of(GetDlgItem(dialog, 3943)), "3") << "no longer follows";
    set(dialog, 3872, "L");
    set(dialog, 3944, "%10");
    set(dialog, 3945, "");
    set(dialog, 4191, "1");
    const int undo_before = undo_count;
    press(dialog, IDOK);
    EXPECT_EQ(undo_count, undo_before + 1);
    ASSERT_EQ(dist_load_count, 1) << "the unselected member has none";
    const dist_load_rec& d = all_direct_dist_loads[0];
    EXPECT_EQ(d.member, 2);
    EXPECT_EQ(d.dir, 'L');
    EXPECT_DOUBLE_EQ(d.w_start, 5);
    EXPECT_DOUBLE_EQ(d.w_end, 3);
    // "%10" is stored as -10 and the empty end location as 0.
    EXPECT_DOUBLE_EQ(d.x_start, -10);
    EXPECT_DOUBLE_EQ(d.x_end, 0);

    dialog = open_tool(3605);
    EXPECT_EQ(text_of(GetDlgItem(dialog, 3944)), "%10");
    set(dialog, 4192, "1");
    press(dialog, IDOK);
    EXPECT_EQ(record().edit_mode, edit_dist_load);
    const POINT a = at(0, 0), b = at(4, 0), c = at(8, 0);
    // A click on unselected member 1 adds nothing.
    click(POINT{(a.x + b.x) / 2, a.y});
    EXPECT_EQ(dist_load_count, 1) << "clicks reach selected members only";
    click(POINT{(b.x + c.x) / 2, b.y});
    ASSERT_EQ(dist_load_count, 2);
    EXPECT_EQ(all_direct_dist_loads[1].member, 2);
    EXPECT_DOUBLE_EQ(all_direct_dist_loads[1].x_start, -10);
}

TEST_F(EditToolsTest, TheDeleteToolDeletesByItsCriteria)
{
    struct row {
        const char* name;
        std::vector<int> boxes;
        int joints_left, members_left, loads_left;
    };
    // Joints 1-5 in a row with members 1-2, 2-3; joint 4, 5 unattached; member 3 of zero
    // length from joint 3 to a joint 6 on top of it. Selected: joints 2, 3, 4; members 2, 3.
    const row rows[] = {
        {"selected joints", {7750}, 3, 0, 1},
        {"selected joints, unattached too", {7750, 7751}, 3, 0, 1},
        {"unattached joints", {7751}, 5, 3, 2},
        {"selected members", {7752}, 6, 1, 2},
        {"zero-length members", {7753}, 6, 2, 2},
        {"displayed loads", {4196}, 6, 3, 1},
    };
    // Counts traced from the model: six joints, three members, two loads (on joints 3 and 1). The
    // criteria act on the selected items: deleting joints 2, 3 and 4 takes every member, since
    // each touches joint 2 or 3, and the load on joint 3, leaving 3 joints; of the selected joints
    // only joint 4 is unattached, leaving 5; selected members 2 and 3 leave 1; member 3 alone has
    // zero length, leaving 2; the displayed load on selected joint 3 leaves 1.
    for (const row& r : rows) {
        clear_model_counts();
        for (int j = 0; j < 5; ++j)
            add_joint(4.0 * j, 0, 0, "N");
        add_joint(8, 0, 0, "N");
        add_member(1, 2, 0, 10, 100, 29000, "M");
        add_member(2, 3, 0, 10, 100, 29000, "M");
        add_member(3, 6, 0, 10, 100, 29000, "M");
        all_node_loads[node_load_count++] = node_load_rec{3, 'L', 'X', 1};
        all_node_loads[node_load_count++] = node_load_rec{1, 'L', 'X', 1};
        std::memset(record().joint_sel, 0, sizeof record().joint_sel);
        std::memset(record().member_sel, 0, sizeof record().member_sel);
        record().joint_sel[1] = record().joint_sel[2] = record().joint_sel[3] = 1;
        record().member_sel[1] = record().member_sel[2] = 1;
        opt(show_joint_loads) = 1;
        HWND dialog = open_tool(3622);
        ASSERT_NE(dialog, nullptr) << r.name;
        set(dialog, 4194, "1");
        for (int id : {7750, 7751, 7752, 7753, 4196})
            set(dialog, id, "0");
        for (int id : r.boxes)
            set(dialog, id, "1");
        const int undo_before = undo_count;
        press(dialog, IDOK);
        // Each Apply is one undo snapshot, whatever it deletes.
        EXPECT_EQ(undo_count, undo_before + 1) << r.name;
        EXPECT_EQ(joint_count, r.joints_left) << r.name;
        EXPECT_EQ(member_count, r.members_left) << r.name;
        EXPECT_EQ(node_load_count, r.loads_left) << r.name;
    }
    EXPECT_EQ(delete_by_criteria, 1);
    HWND dialog = open_tool(3622);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 4194), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 4196), BST_CHECKED) << "the criteria are remembered";
    set(dialog, 4196, "0");
    {
        ModalScript script;
        script.answer("MessageBox", [](ModalShown& s) {
            // rfind with a position of 0 tests that the text starts with the words.
            EXPECT_EQ(s.text.rfind("No \"Use?\" boxes", 0), 0u);
            return INT_PTR(IDOK);
        });
        press(dialog, IDOK);
        EXPECT_TRUE(script.ok()) << script.report();
    }
    EXPECT_TRUE(IsWindow(dialog));
    set(dialog, 4197, "1");
    press(dialog, IDOK);
    EXPECT_EQ(record().edit_mode, edit_delete_loads);
    EXPECT_EQ(delete_by_criteria, 0);
    EXPECT_EQ(status_text(0), "Click on items to delete the displayed loads applied to them");
}

TEST_F(EditToolsTest, TheApplyChoicesAreWrittenAndReadBack)
{
    frame_of(3);
    const std::pair<int, int> tools[] = {{3613, apply_boundary_tool},
                                         {3614, apply_joint_load_tool},
                                         {3605, apply_dist_load_tool},
                                         {3606, apply_point_load_tool},
                                         {3603, apply_member_tool}};
    bool all = true;
    // The choice alternates all, clicks, all, clicks, all, so the slots read 1, 0, 1, 0, 1.
    for (const auto& [command, slot] : tools) {
        HWND dialog = open_tool(command);
        ASSERT_NE(dialog, nullptr) << command;
        set(dialog, all ? 4191 : 4192, "1");
        // The boundary and member tools each get a box checked here so that their Apply goes
        // ahead.
        if (command == 3613)
            set(dialog, 4103, "1");
        if (command == 3603)
            set(dialog, 3814, "1");
        press(dialog, IDOK);
        EXPECT_EQ(tool_apply_all[slot], all ? 1 : 0) << command;
        all = !all;
    }
    HWND dialog = open_tool(3622);
    set(dialog, 4194, "1");
    set(dialog, 4196, "1");
    press(dialog, IDOK);
    ASSERT_EQ(write_last_run_settings(), 1);
    const std::string bytes = velm_test::read_file_bytes(program_file("_mem2ded.def"));
    // Title block, the unused flag, the five tools, the reserved value, the delete mode.
    const std::string tail = "\r\n0\r\n0\r\n1\r\n0\r\n1\r\n0\r\n1\r\n0\r\n1\r\n";
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail) << bytes;
    // Everything is cleared and then read back from the defaults files, so the checks below see
    // only what was written.
    for (int& v : tool_apply_all)
        v = 0;
    delete_by_criteria = 0;
    read_defaults_files(0);
    EXPECT_EQ(tool_apply_all[apply_boundary_tool], 1);
    EXPECT_EQ(tool_apply_all[apply_dist_load_tool], 1);
    EXPECT_EQ(tool_apply_all[apply_member_tool], 1);
    EXPECT_EQ(delete_by_criteria, 1);
    dialog = open_tool(3613);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 4191), BST_CHECKED);

    // reset_tool_settings, which File New runs, clears the member and boundary choices and keeps
    // the others.
    reset_tool_settings();
    EXPECT_EQ(tool_apply_all[apply_member_tool], 0) << "File New sets the member tool to clicks";
    EXPECT_EQ(tool_apply_all[apply_boundary_tool], 0) << "and the boundary tool";
    EXPECT_EQ(tool_apply_all[apply_dist_load_tool], 1) << "the others are kept";
    // The member tool goes back to area 10 and modulus 29000, the values frame_of uses.
    EXPECT_DOUBLE_EQ(member_tool.area, 10);
    EXPECT_DOUBLE_EQ(member_tool.modulus, 29000);
    EXPECT_EQ(joint_load_tool.dir, 'X');
    EXPECT_EQ(point_load_tool.dir, 'y');
    EXPECT_EQ(dist_load_tool.dir, 'Y');
}

TEST_F(EditToolsTest, FileNewAndOpeningAFileSetTheBoundaryToolToClicks)
{
    frame_of(2);
    const std::string path = folder.path() + "two_joints.v2e";
    ASSERT_EQ(write_model_file(path.c_str(), 0), 1);
    // The boundary tool applied to all selected joints, then the model given up by the command.
    const struct {
        const char* name;
        int command;
    } roads[] = {{"File New", 100}, {"File Open", 101}};
    for (const auto& road : roads) {
        HWND dialog = open_tool(3613);
        ASSERT_NE(dialog, nullptr) << road.name;
        set(dialog, 4191, "1");
        set(dialog, 4103, "1");
        press(dialog, IDOK);
        ASSERT_EQ(tool_apply_all[apply_boundary_tool], 1) << road.name;
        // The tool dialog is closed before the command, so it cannot outlive the view it belongs
        // to.
        if (edit_dialog_hwnd)
            DestroyWindow(edit_dialog_hwnd);
        ModalScript script;
        // The question about the unsaved model is answered No.
        script.value("MessageBox", IDNO);
        if (road.command == cmd_file_open)
            script.answer("GetOpenFileName", [&](ModalShown& shown) -> INT_PTR {
                // The open dialog answers with the file saved above.
                shown.reply = path;
                return TRUE;
            });
        SendMessage(frame_hwnd, WM_COMMAND, WPARAM(road.command), 0);
        pump();
        ASSERT_TRUE(script.ok()) << road.name << ": " << script.report();
        EXPECT_EQ(tool_apply_all[apply_boundary_tool], 0) << road.name;
        // The command gives a new view, so its window, surface, record and toolbar are found
        // again, as SetUp found them.
        view = nullptr;
        for (HWND child : mdi_children())
            if (class_of(child) == "Model View")
                view = child;
        ASSERT_NE(view, nullptr) << road.name;
        surface = view_surface(view);
        pGP = view_record(view);
        if (!record().edit_toolbar_on)
            SendMessage(view, WM_COMMAND, 5618, 0);
        pump();
        toolbar = record().edit_toolbar_hwnd;
        dialog = open_tool(3613);
        ASSERT_NE(dialog, nullptr) << road.name;
        // After the command the boundary tool offers clicks, not all selected joints.
        EXPECT_EQ(IsDlgButtonChecked(dialog, 4192), BST_CHECKED) << road.name;
        EXPECT_EQ(IsDlgButtonChecked(dialog, 4191), BST_UNCHECKED) << road.name;
        DestroyWindow(dialog);
        pump();
    }
}

TEST_F(EditToolsTest, TheGridButtonHidesAndShowsTheGrid)
{
    // Each press turns the grid over, whether or not joints were added in between, and the status
    // bar shows the button's tooltip.
    press_tool(3601);
    EXPECT_EQ(record().grid_on, 0);
    add_joint(3, 3, 0, "N");
    press_tool(3601);
    EXPECT_EQ(record().grid_on, 1);
    press_tool(3601);
    add_joint(5, 3, 0, "N");
    press_tool(3601);
    EXPECT_EQ(record().grid_on, 1);
    EXPECT_EQ(status_text(0), "Toggle the drawing grid on or off");
}

TEST_F(EditToolsTest, AFullBoundaryTableSkipsTheJointAndSaysSoOnce)
{
    // Fifty joints in five rows of ten.
    for (int j = 0; j < 50; ++j)
        add_joint(j % 10, j / 10, 0, "N");
    boundary_codes[0] = boundary_rec{};
    // Entry 0 belongs to a joint number that does not exist; entries 1 to 49 belong to joints 1 to
    // 49, so the table of 50 is full.
    boundary_codes[0].joint = -99;
    for (int k = 1; k < 50; ++k) {
        boundary_codes[k] = boundary_rec{};
        boundary_codes[k].joint = k;
    }
    boundary_count = 50;
    std::memset(record().joint_sel, 0, sizeof record().joint_sel);
    // Joints 49 and 50 are selected: joint 49 has an entry, joint 50 would need a 51st.
    record().joint_sel[48] = record().joint_sel[49] = 1;
    SendMessage(view, WM_MODEL_CHANGED, 0, 0);
    pump();
    HWND dialog = open_tool(3613);
    ASSERT_NE(dialog, nullptr);
    press(dialog, 4161);
    set(dialog, 4191, "1");
    ModalScript script;
    // The error dialog is answered with OK, and one answer is enough for the whole Apply.
    push_modal_value("DialogBox", IDOK, "ERRORDLG");
    press(dialog, IDOK);
    EXPECT_TRUE(script.ok()) << "one error for the Apply: " << script.report();
    EXPECT_EQ(boundary_count, 50) << "no 51st entry";
    EXPECT_EQ(boundary_codes[49].joint, 49);
    EXPECT_EQ(boundary_codes[49].code[0], 4) << "joint 49 has its entry and takes the tool";
}

TEST_F(EditToolsTest, AUnitsChangeScalesTheBoundaryToolsSpringsAsTheModels)
{
    add_joint(0, 0, 0, "N");
    boundary_codes[0] = boundary_rec{};
    boundary_codes[0].joint = 1;
    boundary_codes[0].value[0] = 2;
    boundary_codes[0].value[5] = 5;
    boundary_count = 1;
    boundary_tool.spring[0] = boundary_tool.spring[1] = 2;
    boundary_tool.spring[2] = 5;
    int kept_units[unit_categories];
    // The chosen units are kept so they can be put back at the end.
    std::memcpy(kept_units, units_chosen, sizeof kept_units);
    // The previous units and factors are the current ones, so apply_units_change converts from
    // them.
    for (int k = 0; k < unit_categories; ++k)
        prev_unit_indices[k] = units_chosen[k];
    std::memcpy(prev_unit_factors, units_factors, sizeof units_factors);
    // Each spring category moves to its next choice, wrapping to the first after the last.
    units_chosen[uc_trans_spring] = (units_chosen[uc_trans_spring] + 1) % unit_choice_count(uc_trans_spring);
    units_chosen[uc_rot_spring] = (units_chosen[uc_rot_spring] + 1) % unit_choice_count(uc_rot_spring);
    apply_units_change(1);
    EXPECT_NE(boundary_codes[0].value[0], 2);
    // The tool's springs started equal to the model's (2, 2 and 5), so after the same conversion
    // they must still equal the model's values.
    EXPECT_DOUBLE_EQ(boundary_tool.spring[0], boundary_codes[0].value[0]);
    EXPECT_DOUBLE_EQ(boundary_tool.spring[1], boundary_codes[0].value[0]);
    EXPECT_DOUBLE_EQ(boundary_tool.spring[2], boundary_codes[0].value[5]);
    HWND dialog = open_tool(3613);
    // The tool dialog shows the new spring unit's label.
    EXPECT_EQ(text_of(GetDlgItem(dialog, 4102)), units_labels[ul_trans_spring]);
    std::memcpy(units_chosen, kept_units, sizeof kept_units);
    // set_units restores what the kept units give.
    set_units();
}

TEST_F(EditToolsTest, RecallLastDialogReopensTheLastToolAndCancelArmsNoDrawing)
{
    frame_of(2);
    HWND dialog = open_tool(3614);
    ASSERT_NE(dialog, nullptr);
    press(dialog, IDCANCEL);
    // 950 reopens the last tool, here the joint-load tool just cancelled.
    SendMessage(view, WM_COMMAND, 950, 0);
    pump();
    ASSERT_NE(edit_dialog_hwnd, nullptr);
    EXPECT_EQ(text_of(edit_dialog_hwnd), "Loads/Deflections for Joints ");
    {
        ModalScript script;
        push_modal_value("DialogBox", IDCANCEL, "DRAWBEAMDLG");
        press_tool(3602);
        EXPECT_TRUE(script.ok()) << script.report();
    }
    // Pressing the draw button closes the open joint-load tool even though its dialog is then
    // cancelled.
    EXPECT_EQ(edit_dialog_hwnd, nullptr) << "drawing closes the open tool";
    EXPECT_EQ(record().draw_mode, 0) << "Cancel arms nothing";
    EXPECT_EQ(record().last_dialog, 951);
    {
        ModalScript script;
        push_modal_value("DialogBox", IDCANCEL, "DRAWBEAMDLG");
        // After the draw tool, 950 reopens the draw tool's dialog.
        SendMessage(view, WM_COMMAND, 950, 0);
        pump();
        EXPECT_TRUE(script.ok()) << "the draw tool's dialog again: " << script.report();
    }
}

} // namespace
} // namespace shell_test
