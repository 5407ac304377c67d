// The edits the tools and the drawing surface share: deleting the displayed loads of selected
// items and snapping a drawing click to a selected joint or a drawing-grid point.
#include "tests/views/view_fixture.h"

#include "views/drawing_grid.h"
#include "views/edit_tools.h"
#include "views/view_client.h"

#include <cstring>

namespace {

// Works on the view record with no window, placed by place_view before each test.
class EditOperationsTest : public ViewRecordTest {
protected:
    void SetUp() override
    {
        ViewRecordTest::SetUp();
        place_view(10, 50, 250);
    }
    // The client pixel of a model point: its screen position rounded, less the record's bitmap
    // offset.
    static POINT pixel(double x, double y)
    {
        const screen_point s = point_to_screen(x, y, 0);
        return POINT{round_px(s.sx) - pGP->bitmap_off_x, round_px(s.sy) - pGP->bitmap_off_y};
    }
};

// Joint 1 and member 1 carry loads at positions 0 and 2 of each list, joint 2 and member 2 at
// position 1. Deleting all displayed loads of selected items leaves 1 of each kind; a row limited
// to joints or members keeps the other kinds at 3; a hidden kind keeps its 3; an unselected item
// or nothing shown leaves all 3.
TEST_F(EditOperationsTest, DisplayedLoadsOfSelectedItemsGoAndTheRestKeepTheirOrder)
{
    struct row {
        const char* name;
        int kind, item;
        int show_joint, show_point, show_dist;
        int nodes, points, dists; // left
    };
    // Joint 1 and member 1 are selected; each has two loads, joint 2 and member 2 one each.
    const row rows[] = {
        {"everything shown, every item", picked_nothing, -1, 1, 1, 1, 1, 1, 1},
        {"joint loads only", picked_joint, -1, 1, 1, 1, 1, 3, 3},
        {"member loads only", picked_member, -1, 1, 1, 1, 3, 1, 1},
        {"point loads hidden", picked_nothing, -1, 1, 0, 1, 1, 3, 1},
        {"joint 2 is not selected", picked_joint, 1, 1, 1, 1, 3, 3, 3},
        {"member 1 by its index", picked_member, 0, 1, 1, 1, 3, 1, 1},
        {"nothing shown", picked_nothing, -1, 0, 0, 0, 3, 3, 3},
    };
    joint(0, 0);
    joint(5, 0);
    member(1, 2);
    member(2, 1);
    for (const row& r : rows) {
        // The load lists and counts are rebuilt for each row because the row before deleted from
        // them.
        node_load_count = point_load_count = dist_load_count = 0;
        for (int joint_no : {1, 2, 1})
            all_node_loads[node_load_count++] = node_load_rec{joint_no, 'L', 'X', double(joint_no)};
        for (int m : {1, 2, 1})
            all_point_loads[point_load_count++] = point_load_rec{m, 'y', double(m), 0};
        for (int m : {1, 2, 1})
            all_direct_dist_loads[dist_load_count++] = dist_load_rec{m, 'Y', 1, 1, 0, 0};
        // Selection index 0 is item 1, so joint 1 and member 1 are selected and joint 2 and member
        // 2 are not.
        pGP->joint_sel[0] = pGP->member_sel[0] = 1;
        pGP->joint_sel[1] = pGP->member_sel[1] = 0;
        opt(show_joint_loads) = r.show_joint;
        opt(show_point_loads) = r.show_point;
        opt(show_dist_loads) = r.show_dist;
        delete_displayed_loads(r.kind, r.item);
        EXPECT_EQ(node_load_count, r.nodes) << r.name;
        EXPECT_EQ(point_load_count, r.points) << r.name;
        EXPECT_EQ(dist_load_count, r.dists) << r.name;
        // The one node load left must be joint 2's, the middle of the three.
        if (r.nodes == 1)
            EXPECT_EQ(all_node_loads[0].joint, 2) << r.name;
        // When nothing is deleted the last point load must still be member 1's, as it was built.
        if (r.points == 3)
            EXPECT_EQ(all_point_loads[2].member, 1) << r.name << ": the order is kept";
    }
}

TEST_F(EditOperationsTest, ADrawingClickSnapsToASelectedJointElseToAGridPoint)
{
    // The snap to a grid point needs the view's grid to have points at all.
    ASSERT_TRUE(grid_has_points(*pGP));
    joint(2, 3);
    joint(2, 3.2);
    struct row {
        const char* name;
        double x, y;  // where the click lands, in model units
        int dx;       // and pixels beside it
        uint8_t sel;  // of joint 1
        int grid_on;
        int index, kind;
        double sx, sy;
    };
    // dx moves the click sideways in pixels: 4 pixels from a grid point still snaps and 5 does
    // not. A joint snaps only when selected; a selection value of 3 is selected and locked and
    // still snaps. Joint 2 is never selected, so only joint 1 can be found as a joint.
    const row rows[] = {
        {"on the selected joint", 2, 3, 2, 1, 1, 0, snapped_joint, 2, 3},
        {"the first joint within reach wins", 2, 3.1, 0, 1, 1, 0, snapped_joint, 2, 3},
        {"a locked selected joint still snaps", 2, 3, 0, 3, 1, 0, snapped_joint, 2, 3},
        {"an unselected joint gives the grid point", 2, 3, 2, 0, 1, 2, snapped_grid_point, 2, 3},
        {"4 pixels from a grid point", 5, 5, 4, 0, 1, 2, snapped_grid_point, 5, 5},
        {"5 pixels from every grid point", 5, 5, 5, 0, 1, -1, snapped_nothing, 0, 0},
        {"the grid off", 5, 5, 0, 0, 0, -1, snapped_nothing, 0, 0},
    };
    for (const row& r : rows) {
        pGP->joint_sel[0] = r.sel;
        pGP->joint_sel[1] = 0;
        pGP->grid_on = r.grid_on;
        const POINT at = pixel(r.x, r.y);
        // The click is offset in x only, so the distance to the point is exactly dx pixels.
        const snap_point s = snap_draw_point(at.x + r.dx, at.y);
        EXPECT_EQ(s.index, r.index) << r.name;
        EXPECT_EQ(s.kind, r.kind) << r.name;
        if (s.kind != snapped_nothing) {
            EXPECT_DOUBLE_EQ(s.x, r.sx) << r.name;
            EXPECT_DOUBLE_EQ(s.y, r.sy) << r.name;
            // The snapped pixel must be the snapped model point's own pixel, not the pixel
            // clicked.
            const POINT q = pixel(r.sx, r.sy);
            EXPECT_EQ(s.sx, q.x) << r.name;
            EXPECT_EQ(s.sy, q.y) << r.name;
        }
    }
}

} // namespace
