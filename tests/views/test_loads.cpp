// Joint, point and distributed loads in a view picture: scaling, summing, placing and labels.
#include "tests/views/view_fixture.h"

#include "model/units.h"
#include "platform/win.h"
#include "shell/draw_resources.h"
#include "views/loads.h"
#include "views/view_paint.h"
#include "views/view_windows.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

class LoadsTest : public ViewRecordTest {
protected:
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    void SetUp() override
    {
        ViewRecordTest::SetUp();
        init_pGP(0, 0, 799, 599);
        create_fonts();
        set_units();
        // A memory DC with a white bitmap selected gives the drawing a known blank surface, so
        // that ink() can treat any non-white pixel as painted.
        dc = CreateCompatibleDC(nullptr);
        bitmap = create_view_bitmap(dc, bitmap_side, bitmap_side);
        ASSERT_NE(bitmap, nullptr);
        SelectObject(dc, bitmap);
        PatBlt(dc, 0, 0, bitmap_side, bitmap_side, WHITENESS);
        set_plot_colors(0);
        // Every load kind and the values start switched on, so each test sees all loads and the
        // options test can turn them off one at a time.
        for (int o : {show_loads, show_joint_loads, show_point_loads, show_dist_loads,
                      show_load_values})
            pGP->plot_opt[o] = 1;
    }
    void TearDown() override
    {
        // The bitmap is still selected into the DC, so the DC goes first; deleting the bitmap
        // while it is selected would fail.
        DeleteDC(dc);
        DeleteObject(bitmap);
        delete_fonts();
        ViewRecordTest::TearDown();
    }
    // Appends one joint record and bumps the shared count, so repeated calls build the list in
    // call order. A kind other than 'L' (the tests use 'D') stands for something that is not drawn
    // as a load.
    static void joint_load(int joint, int dir, double value, int kind = 'L')
    {
        all_node_loads[node_load_count++] = node_load_rec{joint, kind, dir, value};
    }
    static void point_load(int member, int dir, double value, double location)
    {
        all_point_loads[point_load_count++] = point_load_rec{member, dir, value, location};
    }
    static void dist_load(int member, int dir, double ws, double we, double xs, double xe)
    {
        all_direct_dist_loads[dist_load_count++] = dist_load_rec{member, dir, ws, we, xs, xe};
    }
    // Ink of any colour but the white background (the picture's palette maps the load colours).
    bool ink(int x, int y) { return (GetPixel(dc, x, y) & 0xffffff) != RGB(255, 255, 255); }
    // Counts painted pixels in the inclusive rectangle (x0, y0)-(x1, y1).
    int inked(int x0, int y0, int x1, int y1)
    {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                n += ink(x, y);
        return n;
    }
    // Pixel distance from tail to head; a dot drawn for a zero value has length 0.
    static double arrow_length(const load_arrow_mark& m)
    {
        return std::hypot(m.tail_x - m.head_x, m.tail_y - m.head_y);
    }
    // Rounds the world point's screen position the way the drawn marks are rounded, so heads can
    // be compared exactly.
    POINT at_world(double x, double y)
    {
        const screen_point s = point_to_screen(x, y, 0);
        return POINT{round_px(s.sx), round_px(s.sy)};
    }
};

} // namespace

TEST_F(LoadsTest, JointLoadsAreScaledToTheLargestWithAFloorAndSummed)
{
    joint(0, 0);
    joint(100, 0);
    joint(200, 0);
    fit_view_extents(1, 1.0);
    // The largest magnitude, 10, gets 80 pixels. 1 would give 8 pixels and the two loads at joint
    // 3 sum to 3, giving 24 pixels; both are raised to the 30-pixel floor.
    joint_load(1, 'X', 10);
    joint_load(2, 'X', 1);
    joint_load(3, 'Y', 5);
    joint_load(3, 'Y', -2);
    joint_load(3, 'X', 4, 'D'); // an enforced displacement is never drawn
    draw_loads(dc, -1);
    const auto& m = load_arrows_drawn();
    ASSERT_EQ(m.size(), 3u);
    const struct {
        double length;
        const char* label;
    } want[] = {{80, "10k"}, {30, "1k"}, {30, "3k"}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(arrow_length(m[i]), want[i].length, 1.0) << i;
        EXPECT_EQ(m[i].label, want[i].label) << i;
    }
    EXPECT_LT(m[0].tail_x, m[0].head_x) << "a positive X load pushes from the left";
    EXPECT_GT(m[2].tail_y, m[2].head_y) << "a positive Y load pushes upward from below";
    // A shaft pixel 40 pixels behind the head is painted, while 6 pixels below it is white, so the
    // shaft is a thin horizontal line.
    EXPECT_TRUE(ink(m[0].head_x - 40, m[0].head_y)) << "the shaft";
    EXPECT_FALSE(ink(m[0].head_x - 40, m[0].head_y + 6));
}

TEST_F(LoadsTest, PrintedLoadsGrowWithTheSizeFactor)
{
    joint(0, 0);
    joint(100, 0);
    member(1, 2);
    fit_view_extents(1, 1.0);
    joint_load(2, 'X', 10);
    point_load(1, 'Y', 2, 50);
    dist_load(1, 'Y', 1, 1, 0, 0);
    // The printing state is put back before any ASSERT can return early, so these globals never
    // leak into later tests.
    printing = 1;
    size_factor = 3;
    // The plot area is set to the whole bitmap for the printed drawing.
    pGP->plot_left = pGP->plot_top = 0;
    pGP->plot_right = pGP->plot_bottom = bitmap_side - 1;
    draw_loads(dc, -1);
    printing = 0;
    size_factor = 1;
    const auto& m = load_arrows_drawn();
    // The distributed load gives two marks, its first and last arrow. The 80-pixel arrows triple
    // to 240 and the 40-pixel distributed arrows to 120.
    ASSERT_EQ(m.size(), 4u);
    EXPECT_NEAR(arrow_length(m[0]), 240, 1) << "joint load";
    EXPECT_NEAR(arrow_length(m[1]), 240, 1) << "point load";
    EXPECT_NEAR(arrow_length(m[2]), 120, 1) << "distributed load";
}

TEST_F(LoadsTest, JointMomentsAreArcsWithTheHeadAtTheirSense)
{
    joint(0, 0);
    joint(100, 0);
    fit_view_extents(1, 1.0);
    joint_load(1, 'z', 6);
    joint_load(2, 'z', -6);
    draw_loads(dc, -1);
    const auto& m = load_arrows_drawn();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].label, "6k-ft");
    EXPECT_EQ(m[1].label, "-6k-ft");
    // The arc radius is a third of the 80-pixel full arrow: 80 / 3 = 26. The arc is centred on the
    // head point, so its 0-degree end lies r pixels to the right.
    const int r = int(80 / 3);
    for (const auto& a : m) {
        EXPECT_GT(inked(a.head_x + r - 1, a.head_y - 1, a.head_x + r + 1, a.head_y + 1), 0)
            << "0 degrees";
        EXPECT_LT(a.tail_y, a.head_y - r) << "the label sits above the arc";
    }
    // The head triangles: at 135 degrees (upper left) for a positive moment, at -135 degrees
    // (lower left) for a negative one.
    const auto& p = m[0];
    const auto& q = m[1];
    EXPECT_GT(inked(p.head_x - 30, p.head_y - 30, p.head_x - 10, p.head_y - 10),
              inked(p.head_x - 30, p.head_y + 10, p.head_x - 10, p.head_y + 30));
    EXPECT_GT(inked(q.head_x - 30, q.head_y + 10, q.head_x - 10, q.head_y + 30),
              inked(q.head_x - 30, q.head_y - 30, q.head_x - 10, q.head_y - 10));
}

TEST_F(LoadsTest, PointLoadsAreKeptInsideTheMember)
{
    joint(0, 0);
    joint(10, 0);
    member(1, 2);
    fit_view_extents(1, 1.0);
    const struct {
        double location, at;
    } cases[] = {{-50, 5}, {12, 9.9999}, {0, 0.0001}, {10, 9.9999}, {2.5, 2.5}};
    for (const auto& c : cases) {
        // Resetting the count leaves a single load per case, so it alone sets the 80-pixel scale.
        point_load_count = 0;
        point_load(1, 'Y', -4, c.location);
        draw_loads(dc, -1);
        ASSERT_EQ(load_arrows_drawn().size(), 1u) << c.location;
        const POINT h = at_world(c.at, 0);
        EXPECT_EQ(load_arrows_drawn()[0].head_x, h.x) << c.location;
        EXPECT_NEAR(arrow_length(load_arrows_drawn()[0]), 80, 1) << c.location;
        EXPECT_LT(load_arrows_drawn()[0].tail_y, h.y) << "a downward load hangs from above";
        EXPECT_EQ(load_arrows_drawn()[0].label, "-4k");
    }
    // The loop leaves the -4 load at 2.5 in place. The new load is 0.001 away and merges into -6.
    // The -1 load would be 80 / 6 = 13.3 pixels, so it is raised to 20.
    point_load(1, 'Y', -2, 2.501); // sums with the load at 2.5
    point_load(1, 'Y', -1, 8);     // the smallest drawn is 20 pixels
    draw_loads(dc, -1);
    const auto& m = load_arrows_drawn();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].label, "-6k");
    EXPECT_NEAR(arrow_length(m[0]), 80, 1);
    EXPECT_NEAR(arrow_length(m[1]), 20, 1);
}

TEST_F(LoadsTest, DistributedLoadsAreRowsOfArrows)
{
    joint(0, 0);
    joint(100, 0);
    member(1, 2);
    fit_view_extents(1, 1.0);
    // A member of 100 world units spanning 100 pixels needs scale 1.
    pGP->scale = 1.0;
    // Refitting with the first argument 0 keeps the scale just set, which the assert below checks
    // as 100 pixels across.
    fit_view_extents(0, 1.0);
    ASSERT_NEAR(at_world(100, 0).x - at_world(0, 0).x, 100, 1);
    // With start and end both 0, the load covers the whole member.
    dist_load(1, 'Y', -2, -2, 0, 0);
    draw_loads(dc, -1);
    auto m = load_arrows_drawn();
    ASSERT_EQ(m.size(), 2u) << "the first and the last arrow";
    EXPECT_EQ(m[0].label, "-2k/ft");
    EXPECT_EQ(m[1].label, "") << "one label for a uniform load";
    EXPECT_NEAR(arrow_length(m[0]), 40, 1);
    EXPECT_EQ(m[0].tail_y, m[1].tail_y);
    int arrows = 0;
    // Counts rising edges along a row 20 pixels above the heads, where each shaft crosses once.
    // Arrows 10 pixels apart over 100 pixels give 11.
    for (int x = m[0].head_x - 2; x <= m[1].head_x + 2; ++x)
        arrows += ink(x, m[0].head_y - 20) && !ink(x - 1, m[0].head_y - 20);
    EXPECT_EQ(arrows, 11) << "arrows 10 pixels apart";

    PatBlt(dc, 0, 0, bitmap_side, bitmap_side, WHITENESS);
    dist_load_count = 0;
    // The zero end gets a dot instead of an arrow, and each end gets its own label because the
    // values differ.
    dist_load(1, 'Y', 0, 2, 0, 0); // triangular from 0
    draw_loads(dc, -1);
    m = load_arrows_drawn();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].label, "0k/ft");
    EXPECT_EQ(m[1].label, "2k/ft");
    EXPECT_EQ(arrow_length(m[0]), 0) << "a dot at the zero end";
    EXPECT_TRUE(ink(m[0].head_x, m[0].head_y));

    dist_load_count = 0;
    // A load whose start and end are both 40 has no length, so it draws nothing.
    dist_load(1, 'Y', 3, 3, 40, 40); // start equals end
    draw_loads(dc, -1);
    EXPECT_TRUE(load_arrows_drawn().empty());
}

TEST_F(LoadsTest, LoadsFollowTheDisplayOptionsAndTheSelection)
{
    joint(0, 0);
    joint(100, 0);
    member(1, 2);
    fit_view_extents(1, 1.0);
    joint_load(2, 'X', 1);
    point_load(1, 'Y', 1, 50);
    dist_load(1, 'Y', 1, 1, 0, 0);
    const struct {
        int option;
        size_t drawn;
    } cases[] = {{-1, 4}, {show_loads, 0}, {show_joint_loads, 3}, {show_point_loads, 3},
                 {show_dist_loads, 2}};
    for (const auto& c : cases) {
        if (c.option >= 0)
            pGP->plot_opt[c.option] = 0;
        draw_loads(dc, -1);
        EXPECT_EQ(load_arrows_drawn().size(), c.drawn) << c.option;
        if (c.option >= 0)
            pGP->plot_opt[c.option] = 1;
    }
    // Clearing the only member's selection and the loaded joint's (joint 2, index 1) hides every
    // load.
    pGP->member_sel[0] = 0;
    pGP->joint_sel[1] = 0;
    draw_loads(dc, -1);
    EXPECT_TRUE(load_arrows_drawn().empty()) << "unselected items show no loads";
}

namespace {

// One case of loads landing on one another: members (or joints) at one place, each carrying
// one load position, so that drawing them item by item draws each arrow and then its label as
// they come.
struct overlap_case {
    const char* name;
    int items;                    // coincident members from (0, 0) to (100, 0), or joints at (0, 0)
    bool joints;                  // joint loads instead of member loads
    void (*load)(int item);       // the loads of item (1-based)
    int painted;                  // arrows painted by the full drawing; -1: half the placed
                                  // distributed arrows (two equal rows)
};

void same_point_load(int m) { all_point_loads[point_load_count++] = point_load_rec{m, 'Y', -4, 50}; }
void sub_pixel_point_load(int m)
{
    // Item m carries -(1 + m) at 50 + 0.1 m, so the positions differ but fall on one pixel.
    all_point_loads[point_load_count++] = point_load_rec{m, 'Y', -1.0 - m, 50 + 0.1 * m};
}
void floored_point_load(int m)
{
    // The first member's -10 sets the 80-pixel scale. The others' -1 would be 8 pixels and are
    // raised to the floor, so there are two distinct lengths at one head.
    all_point_loads[point_load_count++] = point_load_rec{m, 'Y', m == 1 ? -10 : -1, 30};
}
void point_moment(int m) { all_point_loads[point_load_count++] = point_load_rec{m, 127, 3, 40}; }
void same_dist_load(int m)
{
    all_direct_dist_loads[dist_load_count++] = dist_load_rec{m, 'Y', -1, -2, 0, 0};
}
void same_joint_load(int j) { all_node_loads[node_load_count++] = node_load_rec{j, 'L', 'X', 2}; }

} // namespace

TEST_F(LoadsTest, LoadsOnOneAnotherGiveThePictureOfEachDrawnInTurn)
{
    const overlap_case cases[] = {
        // Equal arrows and labels: one arrow painted, the label written each time (its
        // smoothed edges blend again).
        {"equal point loads on four coincident members", 4, false, same_point_load, 1},
        // Positions a tenth of a unit apart round to one pixel; lengths and labels differ.
        {"point loads a fraction of a pixel apart", 5, false, sub_pixel_point_load, 5},
        // One head, two lengths: both arrows.
        {"a large and a floored load at one point", 3, false, floored_point_load, 2},
        {"point moments on one another", 3, false, point_moment, 0},
        {"rows of distributed arrows on one another", 2, false, same_dist_load, -1},
        {"joint loads on coincident joints", 3, true, same_joint_load, 1},
    };
    for (const overlap_case& c : cases) {
        clear_model_counts();
        // Coincident joints 1..items sit at the origin and joint items + 1 at (100, 0). Every
        // member runs between joint 1 and that last joint, so all of them overlap.
        for (int i = 0; i < c.items; ++i)
            joint(0, 0);
        joint(100, 0);
        if (!c.joints)
            for (int m = 0; m < c.items; ++m)
                member(1, c.items + 1);
        fit_view_extents(1, 1.0);
        for (int i = 1; i <= c.items; ++i)
            c.load(i);
        // Draws either every item at once, or item by item after clearing the mark list so the
        // marks accumulate. It returns the pixels of the box around all listed marks.
        auto picture = [&](bool together) {
            PatBlt(dc, 0, 0, bitmap_side, bitmap_side, WHITENESS);
            if (together) {
                draw_loads(dc, -1);
            } else {
                forget_load_arrows();
                for (int i = 0; i < c.items; ++i)
                    draw_loads(dc, i);
            }
            // Round every arrow listed, with room for the labels and the arcs.
            constexpr int margin = 80;
            int left = bitmap_side, top = bitmap_side, right = 0, bottom = 0;
            for (const load_arrow_mark& m : load_arrows_drawn()) {
                left = std::min({left, m.head_x - margin, m.tail_x - margin});
                right = std::max({right, m.head_x + margin, m.tail_x + margin});
                top = std::min({top, m.head_y - margin, m.tail_y - margin});
                bottom = std::max({bottom, m.head_y + margin, m.tail_y + margin});
            }
            std::vector<COLORREF> pixels;
            for (int y = top; y <= bottom; ++y)
                for (int x = left; x <= right; ++x)
                    pixels.push_back(GetPixel(dc, x, y));
            return pixels;
        };
        const std::vector<COLORREF> in_turn = picture(false);
        const size_t marks_in_turn = load_arrows_drawn().size();
        const std::vector<COLORREF> together = picture(true);
        // Both ways must list the same marks. The pixel boxes are only comparable because they
        // come out the same size.
        EXPECT_EQ(load_arrows_drawn().size(), marks_in_turn) << c.name << ": every arrow listed";
        // The painted count shows how many coinciding arrows were drawn only once. For the
        // distributed case it is half the placed arrows, because the two rows are equal.
        EXPECT_EQ(load_arrows_painted(),
                  c.painted >= 0 ? c.painted : dist_load_arrows_drawn() / 2)
            << c.name;
        ASSERT_EQ(together.size(), in_turn.size()) << c.name;
        size_t differ = 0, inked = 0;
        for (size_t i = 0; i < in_turn.size(); ++i) {
            differ += in_turn[i] != together[i];
            inked += (in_turn[i] & 0xffffff) != RGB(255, 255, 255);
        }
        EXPECT_GT(inked, 0u) << c.name;
        // Drawing item by item and drawing everything together must give identical pixels, and
        // some of them must be painted.
        EXPECT_EQ(differ, 0u) << c.name << ": the same pixels";
    }
}
