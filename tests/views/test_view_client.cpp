// The drawing surface's modes through its messages on a new model's view (drawing grid on).
#include "tests/views/new_view_fixture.h"

#include "model/edit.h"
#include "model/undo.h"
#include "platform/testing.h"
#include "views/edit_tools.h"
#include "views/plot_params.h"
#include "views/projection.h"
#include "views/view_client.h"
#include "views/view_windows.h"

namespace shell_test {
namespace {

// A fixture on the surface of a new model's view. click packs client coordinates with MAKELPARAM
// and sets MK_LBUTTON only for a button-down message. It then pumps so the handlers' work is done
// before the test reads the model.
class ViewClientTest : public NewModelViewTest {
protected:
    void click(POINT q, UINT message = WM_LBUTTONDOWN)
    {
        SendMessage(surface, message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0,
                    MAKELPARAM(q.x, q.y));
        pump();
    }
};

// Draw mode 1 waits for a first point. A click there makes a joint and switches to mode 2, where
// each click adds a joint and a member from the previous one. A click on an existing joint reuses
// it. The first right click goes back to mode 1 and sets menu_suppress; the second leaves drawing.
TEST_F(ViewClientTest, DrawingMembersChainsFromGridPointToGridPoint)
{
    record().draw_mode = 1;
    click(at(0, 0));
    EXPECT_EQ(joint_count, 1) << "a joint at the grid point";
    EXPECT_EQ(record().draw_mode, 2);
    click(at(0, 5));
    click(at(4, 5));
    ASSERT_EQ(joint_count, 3);
    ASSERT_EQ(member_count, 2);
    EXPECT_EQ(int(bm_data[0].i_joint), 1);
    EXPECT_EQ(int(bm_data[0].j_joint), 2);
    EXPECT_EQ(int(bm_data[1].i_joint), 2) << "members chain from joint to joint";
    EXPECT_EQ(int(bm_data[1].j_joint), 3);
    EXPECT_DOUBLE_EQ(joint_data[2].x, 4);
    EXPECT_DOUBLE_EQ(joint_data[2].y, 5);
    click(at(0, 0));
    EXPECT_EQ(joint_count, 3) << "an existing joint is snapped to";
    EXPECT_EQ(member_count, 3);
    SendMessage(surface, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(record().draw_mode, 1) << "the next click starts a new member";
    EXPECT_EQ(menu_suppress, 1);
    SendMessage(surface, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(record().draw_mode, 0);
}

// With X and Y chosen in boundary_tool, a box from q - 1 to q + 2 (3 pixels each way) counts as a
// click at its centre. That click makes a joint at grid (2, 3) with one boundary entry.
TEST_F(ViewClientTest, ABoundaryClickOnAnEmptyGridPointMakesASupportedJoint)
{
    boundary_tool.use[0] = boundary_tool.use[1] = 1;
    boundary_tool.choice[0] = boundary_tool.choice[1] = 1;
    record().edit_mode = edit_boundary;
    record().edit_box = 1;
    const POINT q = at(2, 3);
    SendMessage(surface, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(q.x - 1, q.y - 1));
    SendMessage(surface, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(q.x + 2, q.y + 2));
    SendMessage(surface, WM_LBUTTONUP, 0, MAKELPARAM(q.x + 2, q.y + 2));
    pump();
    ASSERT_EQ(joint_count, 1) << "a 3 x 3 box is a click at its centre";
    EXPECT_DOUBLE_EQ(joint_data[0].x, 2);
    EXPECT_DOUBLE_EQ(joint_data[0].y, 3);
    ASSERT_EQ(boundary_count, 1);
    EXPECT_EQ(boundary_codes[0].joint, 1);
    EXPECT_EQ(boundary_codes[0].code[0], 4);
    EXPECT_EQ(boundary_codes[0].code[1], 4);
    EXPECT_EQ(boundary_codes[0].code[5], 0);
    EXPECT_EQ(record().edit_box, 1) << "stays armed";
    // A second down and up on the same point reuses the joint's entry, so neither count grows.
    click(q);
    click(q, WM_LBUTTONUP);
    EXPECT_EQ(joint_count, 1) << "the joint takes the boundary again, no second joint";
    EXPECT_EQ(boundary_count, 1);
    // boundary_tool is shared state, so its defaults are restored to keep this test's choices out
    // of later tests.
    boundary_tool = boundary_tool_rec{};
}

TEST_F(ViewClientTest, DeleteClicksRemoveTheItemAndRightClickEndsTheMode)
{
    add_joint(0, 0, 0, "N");
    add_joint(0, 5, 0, "N");
    add_member(1, 2, 0, 10, 100, 29000, "M");
    // Tells the view that the model changed before the clicks that must find the joints and member
    // added directly.
    SendMessage(view, WM_MODEL_CHANGED, 0, 0);
    record().edit_mode = edit_delete;
    const POINT a = at(0, 0), b = at(0, 5);
    // A click halfway along the member removes only the member, and a click on joint 1 then
    // removes that joint.
    click(POINT{a.x, (a.y + b.y) / 2});
    EXPECT_EQ(member_count, 0);
    EXPECT_EQ(joint_count, 2);
    click(a);
    EXPECT_EQ(joint_count, 1);
    click(POINT{a.x + 40, a.y});
    EXPECT_EQ(joint_count, 1) << "a click on nothing changes nothing";
    SendMessage(surface, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(record().edit_mode, edit_none);
    EXPECT_EQ(menu_suppress, 1) << "the popup menu stays closed after a cancel";
}

TEST_F(ViewClientTest, LoadClicksAppendLoadsAndAPointLoadPastTheEndIsRefused)
{
    add_joint(0, 0, 0, "N");
    add_joint(0, 5, 0, "N");
    add_member(1, 2, 0, 10, 100, 29000, "M");
    SendMessage(view, WM_MODEL_CHANGED, 0, 0);
    const POINT a = at(0, 0), b = at(0, 5);
    // The member runs from (0, 0) to (0, 5), so it is 5 long, and a location of 6 fails the length
    // check.
    const POINT middle{a.x, (a.y + b.y) / 2};
    point_load_tool.value = 3;
    point_load_tool.location = 6;
    record().edit_mode = edit_point_load;
    {
        ModalScript script;
        script.answer("MessageBox", [](ModalShown& shown) {
            EXPECT_EQ(shown.text, "Load location exceeds length for this member!");
            EXPECT_EQ(shown.caption, "");
            return INT_PTR(IDOK);
        });
        click(middle);
        EXPECT_TRUE(script.ok()) << script.report();
    }
    EXPECT_EQ(point_load_count, 0);
    point_load_tool.location = -50;
    click(middle);
    ASSERT_EQ(point_load_count, 1) << "a percentage passes the length test";
    EXPECT_EQ(all_point_loads[0].member, 1);
    EXPECT_EQ(all_point_loads[0].dir, 'y');
    EXPECT_DOUBLE_EQ(all_point_loads[0].location, -50);
    // Clicking on joint 1 picks the joint, so no member takes a load and the count stays at 1.
    click(a);
    EXPECT_EQ(point_load_count, 1) << "a click near a selected joint gives no member";
    joint_load_tool.value = 7;
    // With edit_box set, the joint load is applied by the down and up pair on joint 2, giving one
    // 'L' load of 7.
    record().edit_mode = edit_joint_load;
    record().edit_box = 1;
    click(b);
    click(b, WM_LBUTTONUP);
    ASSERT_EQ(node_load_count, 1);
    EXPECT_EQ(all_node_loads[0].joint, 2);
    EXPECT_EQ(all_node_loads[0].kind, 'L');
    EXPECT_DOUBLE_EQ(all_node_loads[0].value, 7);
    // Restores the tool values changed here so they don't carry into later tests.
    reset_tool_settings();
}

TEST_F(ViewClientTest, TheCursorReadOutNamesTheNearestJointOrGridPoint)
{
    add_joint(7, 2, 0, "N");
    const POINT q = at(7, 2);
    // One pixel off joint (7, 2) still names the joint, and one pixel off grid point (3, 4) names
    // that point in pane 2.
    SendMessage(surface, WM_MOUSEMOVE, 0, MAKELPARAM(q.x + 1, q.y));
    EXPECT_EQ(status_text(2), "\t7, 2 (ft)");
    const POINT g = at(3, 4);
    SendMessage(surface, WM_MOUSEMOVE, 0, MAKELPARAM(g.x, g.y + 1));
    EXPECT_EQ(status_text(2), "\t3, 4 (ft)");
}

TEST_F(ViewClientTest, ASelectionBoxStaysArmedAndATwoPixelBoxSelectsNothing)
{
    add_joint(1, 1, 0, "N");
    record().joint_sel[0] = 0;
    record().box_select_mode = 1;
    record().select_cmd = 5702;
    const POINT q = at(1, 1);
    // The box spans q.x - 1 to q.x + 1, only 2 pixels wide, so joint 1 inside it stays unselected.
    // The 10 x 10 box after it selects the joint.
    SendMessage(surface, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(q.x - 1, q.y - 5));
    SendMessage(surface, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(q.x + 1, q.y + 5));
    SendMessage(surface, WM_LBUTTONUP, 0, MAKELPARAM(q.x + 1, q.y + 5));
    EXPECT_EQ(record().joint_sel[0], 0) << "2 x 10 selects nothing";
    EXPECT_EQ(record().box_select_mode, 1);
    SendMessage(surface, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(q.x - 5, q.y - 5));
    SendMessage(surface, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(q.x + 5, q.y + 5));
    SendMessage(surface, WM_LBUTTONUP, 0, MAKELPARAM(q.x + 5, q.y + 5));
    EXPECT_EQ(record().joint_sel[0], 1);
    // Esc sent to the view clears both box_select_mode and select_cmd, and the window stays open.
    SendMessage(view, WM_KEYDOWN, VK_ESCAPE, 0);
    pump();
    EXPECT_TRUE(IsWindow(view)) << "Esc only ends the selection mode";
    EXPECT_EQ(record().box_select_mode, 0);
    EXPECT_EQ(record().select_cmd, 0);
}

TEST_F(ViewClientTest, APolygonSelectsWhatItEnclosesAndACrossingEdgeCancelsIt)
{
    // Member 1 joins the two inside joints, and member 2 reaches the joint at (9, 9) outside.
    add_joint(2, 2, 0, "N");  // inside
    add_joint(9, 9, 0, "N");  // outside
    add_joint(3, 2, 0, "N");  // inside
    add_member(1, 3, 0, 10, 100, 29000, "M");
    add_member(1, 2, 0, 10, 100, 29000, "M");
    std::memset(record().joint_sel, 0, 3);
    std::memset(record().member_sel, 0, 2);
    record().poly_select_mode = 1;
    record().select_cmd = 5704;
    // Four clicks on the corners of a 6 x 5 rectangle take poly_select_mode from 1 to 5. The
    // double click on the last corner closes the polygon.
    for (auto [x, y] : {std::pair{0.0, 0.0}, {6.0, 0.0}, {6.0, 5.0}, {0.0, 5.0}})
        click(at(x, y));
    EXPECT_EQ(record().poly_select_mode, 5);
    SendMessage(surface, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(at(0, 5).x, at(0, 5).y));
    pump();
    EXPECT_EQ(record().poly_select_mode, 1) << "armed again";
    EXPECT_EQ(record().joint_sel[0], 1);
    EXPECT_EQ(record().joint_sel[1], 0);
    EXPECT_EQ(record().joint_sel[2], 1);
    EXPECT_EQ(record().member_sel[0], 1) << "both ends inside";
    EXPECT_EQ(record().member_sel[1], 0);

    ModalScript script;
    script.answer("MessageBox", [](ModalShown& shown) {
        EXPECT_EQ(shown.text, "Invalid Polygon! Lines can't cross.");
        EXPECT_EQ(shown.caption, "Error");
        EXPECT_EQ(shown.icon, "error");
        return INT_PTR(IDOK);
    });
    // In this order the edges (0, 0)-(6, 5) and (6, 0)-(0, 5) cross. The error shows on the fourth
    // click, without a double click.
    for (auto [x, y] : {std::pair{0.0, 0.0}, {6.0, 5.0}, {6.0, 0.0}, {0.0, 5.0}})
        click(at(x, y));
    EXPECT_TRUE(script.ok()) << script.report();
    EXPECT_EQ(record().poly_select_mode, 0) << "cancelled as by a right click";
}

} // namespace
} // namespace shell_test
