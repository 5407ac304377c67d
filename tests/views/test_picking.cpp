// Picking, box selection and the cursor read-out on a view placed by hand: one world unit is one
// pixel and the world origin lands on surface pixel (100, 100), Y up.
#include "tests/views/view_fixture.h"

#include "views/selection.h"
#include "views/view_client.h"

namespace {

// place_view sets one world unit per pixel and puts the world origin on pixel (100, 100), so pixel
// x is 100 + X and pixel y is 100 - Y.
class PickingTest : public ViewRecordTest {
protected:
    void SetUp() override
    {
        ViewRecordTest::SetUp();
        place_view(1, 100, 100);
    }
};

// index is the expected zero-based result, or -1 when nothing is picked; kind is compared only
// when something is hit.
struct pick_case {
    const char* name;
    int x, y;
    int edit_mode;
    uint8_t joint1_sel;
    int index, kind;
};

} // namespace

TEST_F(PickingTest, TheFirstJointWithinFourPixelsWinsAndLockedOrUnselectedOnesAreSkipped)
{
    joint(0, 0);   // pixel (100, 100)
    joint(3, 0);   // pixel (103, 100)
    joint(3, -50); // pixel (103, 150)
    // The member runs from pixel (100, 100) down to (103, 150), so (101, 125) lies on it but is
    // more than four pixels from every joint.
    member(1, 3);
    const pick_case cases[] = {
        {"4 pixels from joint 1, 1 from joint 2", 104, 100, edit_none, 1, 0, picked_joint},
        {"5 pixels from joint 1", 105, 100, edit_none, 1, 1, picked_joint},
        {"5 pixels from joint 2 and beyond", 108, 100, edit_none, 1, -1, picked_nothing},
        {"joint 1 locked", 100, 100, edit_none, 2, 1, picked_joint},
        {"joint 1 locked and selected", 100, 100, edit_none, 3, 1, picked_joint},
        {"joint 1 unselected in an edit mode", 100, 100, edit_delete, 0, 1, picked_joint},
        {"near a selected joint in a member mode", 101, 102, edit_member_props, 1, 0, picked_joint},
        {"on the member, away from the joints", 101, 125, edit_member_props, 1, 0, picked_member},
    };
    // Traced: at (104, 100) joint 1 is 4 pixels away and wins though joint 2 is nearer; at (105,
    // 100) joint 1 is out and joint 2, 2 pixels off, is picked; at (108, 100) both are 5 or more
    // away and nothing is picked.
    for (const pick_case& c : cases) {
        pGP->edit_mode = c.edit_mode;
        pGP->joint_sel[0] = c.joint1_sel;
        // The selection bytes are reset on every case, because a pick with no mode flips the
        // selection it hits.
        pGP->joint_sel[1] = pGP->joint_sel[2] = 1;
        pGP->member_sel[0] = 1;
        const pick_result hit = pick_item(c.x, c.y);
        EXPECT_EQ(hit.index, c.index) << c.name;
        if (hit.index >= 0)
            EXPECT_EQ(hit.kind, c.kind) << c.name;
    }
}

// Every selection byte starts at 1, so the first pick of each item clears it and the second sets
// it again.
TEST_F(PickingTest, WithoutAModeAPickFlipsTheSelection)
{
    joint(0, 0);
    joint(0, -60);
    member(1, 2);
    pick_result hit = pick_item(100, 100);
    EXPECT_EQ(hit.kind, picked_joint);
    // flag 1 reports that the picked item became unselected and 0 that it became selected, as the
    // second member pick shows.
    EXPECT_EQ(hit.flag, 1) << "now unselected";
    EXPECT_EQ(pGP->joint_sel[0], 0);
    hit = pick_item(101, 130);
    EXPECT_EQ(hit.kind, picked_member);
    EXPECT_EQ(pGP->member_sel[0], 0);
    hit = pick_item(101, 130);
    EXPECT_EQ(hit.flag, 0);
    EXPECT_EQ(pGP->member_sel[0], 1);
    // In detail mode only selected members can be picked, so once member 1 is cleared neither
    // click hits anything.
    pGP->detail_mode = 1;
    pGP->member_sel[0] = 0;
    EXPECT_EQ(pick_item(101, 130).index, -1) << "detail clicks take selected members only";
    EXPECT_EQ(pick_item(100, 100).index, -1) << "and no joints";
}

// The rows agree with a hit meaning a walked pixel closer than 5: (50, 56) is about 4.2 from (53,
// 53), while (50, 57) is 5 from both (53, 53) and (54, 54); on the level segment the last walked
// pixel is x = 99, so 103 hits and 104 misses.
TEST(NearSegment, HitsWithinFourPixelsOfAnyStep)
{
    struct row {
        int x1, y1, x2, y2, px, py, hit;
    };
    // The walk steps an axis once its accumulator exceeds the step count, so it stops one pixel
    // short of the far end (that end is a joint, picked before any member).
    const row rows[] = {{0, 0, 100, 0, 50, 4, 1},    {0, 0, 100, 0, 50, 5, 0},
                        {0, 0, 100, 0, 103, 0, 1},   {0, 0, 100, 0, 104, 0, 0},
                        {0, 0, 0, 0, 3, 0, 1},       {0, 0, 100, 100, 50, 56, 1},
                        {0, 0, 100, 100, 50, 57, 0}, {100, 0, 0, 30, 50, 15, 1},
                        {100, 0, 0, 30, 50, 21, 0}};
    for (const row& r : rows)
        EXPECT_EQ(near_segment(r.x1, r.y1, r.x2, r.y2, r.px, r.py), r.hit)
            << r.x1 << "," << r.y1 << "-" << r.x2 << "," << r.y2 << " at " << r.px << "," << r.py;
}

// Ends a billion pixels off are walked like any other ends, and the point near the middle is still
// found.
TEST(NearSegment, EndsThrownToTheSaturatedPixelsOfADeepZoomAreWalkedAsAnyOther)
{
    struct row {
        int x1, y1, x2, y2, px, py, hit;
        const char* name;
    };
    constexpr int far = 1000000000; // where the pixel conversions saturate
    // On a diagonal every step moves both axes, so its pixels are (t, t); on a level or upright
    // segment the point's distance is its offset across it.
    const row rows[] = {
        {-far, -far, far, far, 500, 500, 1, "on the diagonal"},
        {-far, -far, far, far, 500, 506, 1, "(503, 503) is 4.2 pixels away"},
        {-far, -far, far, far, 500, 507, 0, "(503, 503) and (504, 504) are 5 pixels away"},
        {far, far, -far, -far, 500, 506, 1, "walked the other way"},
        {-far, 300, far, 300, 700, 304, 1, "4 pixels below a level segment"},
        {-far, 300, far, 300, 700, 305, 0, "5 pixels below it"},
        {50, far, 50, -far, 46, 10, 1, "4 pixels left of an upright one"},
        {50, far, 50, -far, 45, 10, 0, "5 pixels left of it"},
        {100, 100, far, far, 600, 600, 1, "from a joint in view to one thrown off"},
        {100, 100, far, far, 90, 90, 0, "behind its start"},
    };
    // The behind-its-start row misses because (90, 90) is about 14 pixels from the first walked
    // pixel (100, 100).
    for (const row& r : rows)
        EXPECT_EQ(near_segment(r.x1, r.y1, r.x2, r.y2, r.px, r.py), r.hit) << r.name;
}

// Pixels x 100 to 300 at y = 100 hold the three joints; member 1 joins the first two and member 2
// the last two.
TEST_F(PickingTest, ABoxSelectsJointsInsideAndMembersWithBothEnds)
{
    joint(0, 0);     // (100, 100)
    joint(20, 0);    // (120, 100)
    joint(200, 0);   // (300, 100)
    member(1, 2);
    member(2, 3);
    std::memset(pGP->joint_sel, 0, sizeof pGP->joint_sel);
    std::memset(pGP->member_sel, 0, sizeof pGP->member_sel);
    // Byte 2 marks a locked joint, which the box must leave as it is.
    pGP->joint_sel[1] = 2; // locked
    pGP->select_cmd = 5702;
    // The corners are given far corner first, and the box from x 100 to 120 and y 90 to 100 holds
    // joints 1 and 2 on its bounds.
    box_select(120, 100, 100, 90);
    EXPECT_EQ(pGP->joint_sel[0], 1);
    EXPECT_EQ(pGP->joint_sel[1], 2) << "a locked joint keeps its selection";
    EXPECT_EQ(pGP->joint_sel[2], 0);
    EXPECT_EQ(pGP->member_sel[0], 1) << "both ends inside, bounds included";
    EXPECT_EQ(pGP->member_sel[1], 0);
    // With 5703 a box over the whole model clears the selections it covers, where 5702 set them.
    pGP->select_cmd = 5703;
    box_select(400, 200, 0, 0);
    EXPECT_EQ(pGP->joint_sel[0], 0);
    EXPECT_EQ(pGP->member_sel[0], 0);
}

// A shared end or a collinear overlap counts as a crossing; a segment of zero length never
// crosses, even where it meets the other.
TEST(SegmentsCross, CrossingsParallelsAndCollinearOverlaps)
{
    struct row {
        double x1, y1, x2, y2, x3, y3, x4, y4;
        int crosses;
        const char* name;
    };
    const row rows[] = {
        {0, 0, 10, 10, 0, 10, 10, 0, 1, "an X"},
        {0, 0, 10, 0, 0, 1, 10, 1, 0, "parallel apart"},
        {0, 0, 10, 0, 5, 0, 15, 0, 1, "collinear overlap"},
        {0, 0, 10, 0, 5, -5, 5, 5, 1, "a vertical through a level one"},
        {0, 0, 10, 0, 15, -5, 15, 5, 0, "a vertical beyond its end"},
        {0, 0, 0, 0, 0, 0, 5, 5, 0, "a point never crosses"},
        {0, 0, 4, 4, 4, 4, 9, 0, 1, "a shared end"},
        {5, -5, 5, 5, 0, 0, 10, 0, 1, "level one through a vertical"},
        {0, 0, 0, 10, 0, 5, 0, 20, 1, "two verticals overlapping"},
        {0, 0, 0, 10, 1, 0, 1, 10, 0, "two verticals apart"},
    };
    for (const row& r : rows)
        EXPECT_EQ(segments_cross(r.x1, r.y1, r.x2, r.y2, r.x3, r.y3, r.x4, r.y4), r.crosses)
            << r.name;
    // A square keeps its edges apart, while the bow-tie order makes two of its edges cross, so it
    // is not simple.
    const int xs[] = {0, 10, 10, 0}, ys[] = {0, 0, 10, 10};
    EXPECT_EQ(polygon_is_simple(xs, ys, 4), 1);
    const int bow_x[] = {0, 10, 0, 10}, bow_y[] = {0, 10, 10, 0};
    EXPECT_EQ(polygon_is_simple(bow_x, bow_y, 4), 0);
}

TEST_F(PickingTest, AConcavePolygonLeavesItsNotchOut)
{
    // Client pixel (px, py) is world (px - 100, 100 - py).
    const std::pair<int, int> pixels[] = {{20, 20}, {20, 70}, {70, 20}, {70, 70}, {150, 20}};
    // Each joint is placed by the inverse mapping so that it lands on its listed client pixel.
    for (auto [px, py] : pixels)
        joint(px - 100, 100 - py);
    std::memset(pGP->joint_sel, 0, sizeof pGP->joint_sel);
    // This L shape leaves out the notch x 40 to 100, y 40 to 100: (70, 70) falls in the notch and
    // (150, 20) beyond the polygon, so only the first three joints are selected.
    const int xs[] = {0, 100, 100, 40, 40, 0}, ys[] = {0, 0, 40, 40, 100, 100};
    polygon_select(5704, xs, ys, 6);
    const int expected[] = {1, 1, 1, 0, 0};
    for (int j = 0; j < 5; ++j)
        EXPECT_EQ(pGP->joint_sel[j], expected[j]) << "joint at " << pixels[j].first << ","
                                                   << pixels[j].second;
    std::memset(pGP->joint_sel, 0, sizeof pGP->joint_sel);
    // The full square covers the notch, so (70, 70) is selected, while (150, 20) still lies
    // outside.
    const int sx[] = {0, 100, 100, 0}, sy[] = {0, 0, 100, 100};
    polygon_select(5704, sx, sy, 4);
    EXPECT_EQ(pGP->joint_sel[3], 1) << "the square holds the notch";
    EXPECT_EQ(pGP->joint_sel[4], 0);
}
