// The line and circle primitives, the colour sets and the joint drawing in a view picture.
#include "tests/views/view_fixture.h"

#include "platform/win.h"
#include "views/view_paint.h"
#include "views/view_windows.h"

namespace {

// Each test draws into a memory device context holding a square bitmap of bitmap_side pixels,
// cleared to white, with a view record for the drawing rectangle (0, 0, 399, 299) already in
// place.
class PaintingTest : public ViewRecordTest {
protected:
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    void SetUp() override
    {
        ViewRecordTest::SetUp();
        init_pGP(0, 0, 399, 299);
        dc = CreateCompatibleDC(nullptr);
        bitmap = create_view_bitmap(dc, bitmap_side, bitmap_side);
        ASSERT_NE(bitmap, nullptr);
        // The bitmap has to be selected into the context before PatBlt or GetPixel can write or
        // read it.
        SelectObject(dc, bitmap);
        // Every pixel starts white, so any non-white pixel a test finds was put there by the call
        // under test.
        PatBlt(dc, 0, 0, bitmap_side, bitmap_side, WHITENESS);
    }
    void TearDown() override
    {
        // The context is deleted first so the bitmap is no longer selected into it when
        // DeleteObject releases the bitmap.
        DeleteDC(dc);
        DeleteObject(bitmap);
        ViewRecordTest::TearDown();
    }
    // GetPixel packs the colour in the low 24 bits, and the mask makes the result comparable with
    // RGB values; CLR_INVALID, returned off the bitmap, masks to white.
    COLORREF at(int x, int y) { return GetPixel(dc, x, y) & 0xffffff; }
};

} // namespace

TEST_F(PaintingTest, LinesBeyondOneEdgeOfTheSurfaceAreSkipped)
{
    // Both ends have x below 0, so the whole line is skipped and column 0 stays free of red for
    // all 1000 rows.
    draw_line(dc, -10, 5, -1, 900, RGB(255, 0, 0), 1);
    int red = 0;
    for (int y = 0; y < 1000; ++y)
        red += at(0, y) == RGB(255, 0, 0);
    EXPECT_EQ(red, 0);
    // The bounds in these rows: an end at x = 0 or x = 1999 still touches the surface, and only x
    // = 2000 and beyond counts as past the far edge.
    EXPECT_TRUE(beyond_one_edge(-10, 5, -1, 900));
    EXPECT_FALSE(beyond_one_edge(-10, 5, 0, 900)) << "one end on the edge is drawn";
    EXPECT_FALSE(beyond_one_edge(1999, 5, 2100, 900));
    EXPECT_TRUE(beyond_one_edge(2000, 5, 2100, 900));
    // red is still 0 from the first count, so the count in column 5 below is only for this line,
    // which runs from x = -10 to x = 10.
    draw_line(dc, -10, 5, 10, 900, RGB(255, 0, 0), 1);
    for (int y = 0; y < 1000; ++y)
        red += at(5, y) == RGB(255, 0, 0);
    EXPECT_GT(red, 10) << "a line that enters the surface is drawn whole";
}

TEST_F(PaintingTest, ANegativeWidthDrawsADashedOnePixelLine)
{
    // A size_factor of 3 would widen an ordinary line, which the check at y = 52 rules out for the
    // dashed one.
    size_factor = 3.0;
    draw_line(dc, 100, 50, 400, 50, RGB(0, 0, 255), -1);
    int blue = 0, white = 0;
    for (int x = 100; x <= 400; ++x)
        (at(x, 50) == RGB(0, 0, 255) ? blue : white)++;
    EXPECT_GT(blue, 50);
    EXPECT_GT(white, 50) << "gaps between the dashes";
    EXPECT_NE(at(200, 52), RGB(0, 0, 255)) << "one pixel wide whatever size_factor is";
    // size_factor is shared state, so it goes back to 1 before the ordinary 3-pixel line, which
    // must cover y = 81, one pixel below its centre.
    size_factor = 1.0;
    draw_line(dc, 100, 80, 400, 80, RGB(0, 0, 255), 3);
    EXPECT_EQ(at(250, 81), RGB(0, 0, 255));
}

TEST_F(PaintingTest, TheColourSetsFollowTheBackground)
{
    // Argument 1 gives the set for a black background and 0 the set for a white one; the three
    // colours below tell them apart.
    set_plot_colors(1);
    EXPECT_EQ(col_joint, RGB(0, 255, 0));
    EXPECT_EQ(col_member, RGB(255, 255, 255));
    EXPECT_EQ(col_spring5, RGB(255, 255, 0));
    set_plot_colors(0);
    EXPECT_EQ(col_joint, RGB(0, 128, 0));
    EXPECT_EQ(col_member, RGB(0, 0, 0));
    EXPECT_EQ(col_spring5, RGB(204, 102, 0));
    pGP->plot_opt[black_background] = 1;
    // draw_view picks the colour set itself from black_background, which the first corner pixel
    // being black confirms.
    draw_view(dc, 0, 0, bitmap_side - 1, bitmap_side - 1);
    EXPECT_EQ(at(10, 10), RGB(0, 0, 0));
    EXPECT_EQ(col_member, RGB(255, 255, 255)) << "the black set stays until the next drawing";
    // printing is shared state and is reset at the end so later tests draw to the screen again.
    printing = 1;
    draw_view(dc, 0, 0, 399, 299);
    EXPECT_EQ(col_member, RGB(0, 0, 0)) << "a printed view is always drawn with the white set";
    printing = 0;
}

TEST_F(PaintingTest, JointsAreDrawnByTheirSelectionBytes)
{
    joint(0, 0);
    joint(10, 0);
    joint(20, 0);
    joint(30, 0);
    // The view is fitted to the four joints so that each one lands on the surface.
    fit_view_extents(1, 1.0);
    pGP->joint_sel[1] = 0; // hollow ghost
    pGP->joint_sel[2] = 2; // locked, unselected: invisible
    pGP->joint_sel[3] = 3; // locked and selected: as any selected joint
    // An argument of -1 draws every joint, each as its selection byte says.
    draw_grid_and_joints(dc, -1);
    // The lambda takes a zero-based index, while joint_to_screen counts joints from 1.
    auto centre = [](int j) {
        const screen_point s = joint_to_screen(j + 1);
        return POINT{round_px(s.sx), round_px(s.sy)};
    };
    EXPECT_EQ(at(centre(0).x, centre(0).y), RGB(0, 128, 0));
    EXPECT_EQ(at(centre(1).x, centre(1).y), RGB(255, 255, 255)) << "hollow";
    // The hollow joint shows a grey ring two pixels left of its white centre.
    EXPECT_EQ(at(centre(1).x - 2, centre(1).y), RGB(192, 192, 192));
    // For the invisible joint even the ring position stays white.
    EXPECT_EQ(at(centre(2).x - 2, centre(2).y), RGB(255, 255, 255)) << "invisible";
    EXPECT_EQ(at(centre(3).x, centre(3).y), RGB(0, 128, 0));
}

TEST_F(PaintingTest, GridAndJointArgumentsDrawOnlyWhatTheyName)
{
    joint(0, 0);
    joint(10, 0);
    joint(20, 0);
    joint(30, 0);
    pGP->grid_on = 1;
    fit_view_extents(1, 1.0);
    // World point (1, 1) lies on the grid line at X = 1, and the checks look two pixels above it
    // so that a joint drawn there would not hide the line.
    const screen_point origin = point_to_screen(1, 1, 0);
    const POINT g{round_px(origin.sx), round_px(origin.sy)};
    auto centre = [](int j) {
        const screen_point s = joint_to_screen(j + 1);
        return POINT{round_px(s.sx), round_px(s.sy)};
    };
    draw_grid_and_joints(dc, -2);
    EXPECT_EQ(at(g.x, g.y - 2), RGB(192, 192, 192)) << "the grid line at X = 1";
    // Joint 4 sits at X = 30, the end of the thirty grid increments, so a grid line passes where
    // the joint would be.
    EXPECT_EQ(at(centre(3).x, centre(3).y - 2), RGB(192, 192, 192)) << "a grid line, no joint";
    // The surface is cleared so nothing from the grid-only drawing counts in the next checks.
    PatBlt(dc, 0, 0, bitmap_side, bitmap_side, WHITENESS);
    // A non-negative argument is a zero-based joint index: 3 draws joint 4 alone, with no grid.
    draw_grid_and_joints(dc, 3);
    EXPECT_EQ(at(centre(3).x, centre(3).y), RGB(0, 128, 0)) << "joint 4";
    EXPECT_EQ(at(centre(0).x, centre(0).y), RGB(255, 255, 255)) << "no other joint";
    EXPECT_EQ(at(g.x, g.y - 2), RGB(255, 255, 255)) << "no grid";
}
