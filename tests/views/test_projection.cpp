// The view record's initial values, the projection and fit, pixel rounding and segment culling.
#include "tests/views/view_fixture.h"

#include "views/drawing_grid.h"
#include "views/view_dump.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// One row of the fit table: the model's joints, the vertical axis and grid switch given to the
// fit, then the expected scale, surface offsets, origin pixel and each joint's rounded pixel.
struct fit_case {
    const char* name;
    std::vector<std::pair<double, double>> joints;
    int vertical;
    bool grid;
    double scale;
    int screen_x0, screen_y0, origin_px, origin_py;
    std::vector<std::pair<int, int>> pixels; // each joint, rounded
};

// Drawing rectangle (0, 0, 400, 300): the bitmap offsets are 800 and 850, the fitted sides
// 401 and 301 pixels.
const fit_case fit_cases[] = {
    {"two joints along X", {{0, 0}, {10, 0}}, 2, false, 24.06, 880, 1000, 880, 1000,
     {{880, 1000}, {1121, 1000}}},
    {"two joints along Y", {{0, 0}, {0, 10}}, 2, false, 18.06, 1000, 910, 1000, 1091,
     {{1000, 1091}, {1000, 910}}},
    {"one joint alone", {{5, 5}}, 2, false, 0.6, 1000, 1000, 996, 1003, {{1000, 1000}}},
    {"no joint, grid on", {}, 2, true, 6.02, 910, 910, 910, 1091, {}},
    {"X up with vertical axis 1", {{0, 0}, {10, 0}, {0, 10}}, 1, false, 18.06, 0, 0, 0,
     0, {}},
};

} // namespace

// Setting up the record after adding the joints lets it fit the new view to them at once, which
// the last check relies on.
TEST_F(ViewRecordTest, ANewRecordStartsFromTheDefaults)
{
    joint(0, 0);
    joint(10, 0);
    init_pGP(0, 0, 400, 300);
    const plot_params& p = *pGP;
    // The first 50 joint and member selection bytes all start selected.
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(p.joint_sel[i], 1) << i;
        EXPECT_EQ(p.member_sel[i], 1) << i;
    }
    // Slots 1 up to plot_opt_default_count come from the defaults table, while slot 0 and every
    // slot from 100 on start at 0.
    for (int k = 1; k < plot_opt_default_count; ++k)
        EXPECT_EQ(p.plot_opt[k], plot_opt_defaults[k]) << k;
    EXPECT_EQ(p.plot_opt[0], 0);
    for (int k = 100; k < view_plot_opt_count; ++k)
        EXPECT_EQ(p.plot_opt[k], 0) << k;
    // A few of the defaults table, from outside the code.
    EXPECT_EQ(p.plot_opt[show_joints], 1);
    EXPECT_EQ(p.plot_opt[reactions], 0x40);
    EXPECT_EQ(p.plot_opt[diagram_fill], 2);
    EXPECT_EQ(p.plot_opt[member_label_opt], 6);
    EXPECT_EQ(p.loads_restore, 1);
    EXPECT_EQ(p.reserved_int6, 7);
    EXPECT_EQ(p.diagram_px, 40);
    EXPECT_EQ(p.reaction_px, 80);
    EXPECT_DOUBLE_EQ(p.zoom_step, 1.25);
    EXPECT_DOUBLE_EQ(p.defl_mag, 40.0);
    EXPECT_DOUBLE_EQ(p.view_angles[0], 1.570796325);
    EXPECT_DOUBLE_EQ(p.rot_angle, 4.712388975);
    EXPECT_EQ(p.bitmap_off_x, 800);
    EXPECT_EQ(p.bitmap_off_y, 850);
    EXPECT_STREQ(p.member_prefix, "M");
    EXPECT_STREQ(p.joint_prefix, "N");
    // The built-in grid: thirty increments of 1 each way, eight of 22.5 degrees, 10 then ten 2s.
    EXPECT_EQ(p.grid_nx, 30);
    EXPECT_EQ(p.grid_ny, 30);
    EXPECT_EQ(p.grid_nang, 8);
    EXPECT_EQ(p.grid_nrad, 11);
    EXPECT_DOUBLE_EQ(p.grid_drad[0], 10);
    EXPECT_DOUBLE_EQ(p.grid_drad[10], 2);
    // A plane model has no depth range: the fitted eye distance is 0 and the view parallel.
    EXPECT_EQ(p.eye_dist, p.eye_dist_fit);
    // 24.06 is 0.6 of the 401-pixel fitted side over the 10-unit extent: 0.6 x 401 / 10.
    EXPECT_DOUBLE_EQ(p.scale, 24.06) << "the new view is fitted at once";
}

// Traced for two joints along X: the 10 units take 240.6 pixels, so screen_x0 = 800 + (401 -
// 240.6) / 2 = 880.2, held as 880, and joint 2 lands at 880 + 240.6 = 1120.6, rounded to 1121;
// along Y the fit uses 0.6 x 301 / 10 = 18.06.
TEST_F(ViewRecordTest, TheFitPlacesSmallModelsAsTheTableSays)
{
    for (const fit_case& c : fit_cases) {
        // The joint counts are shared state, so each case clears them before adding its own
        // joints.
        clear_model_counts();
        for (const auto& [x, y] : c.joints)
            joint(x, y);
        // vertical_axis is set before init_pGP so the record and fit use that axis.
        vertical_axis = c.vertical;
        init_pGP(0, 0, 400, 300);
        // With the grid on and no joints, the thirty 1-unit increments set the extent, and the
        // smaller of 0.6 x 401 / 30 and 0.6 x 301 / 30 gives 6.02.
        pGP->grid_on = c.grid ? 1 : 0;
        fit_view_extents(1, 1.0);
        EXPECT_NEAR(pGP->scale, c.scale, 1e-3) << c.name;
        EXPECT_EQ(pGP->fit_scale, pGP->scale) << c.name;
        // With vertical axis 1 only the relative positions of the joints are checked.
        if (c.vertical == 1) {
            // X up and Y to the left: joint 2 above joint 1, joint 3 to its left.
            const screen_point j1 = joint_to_screen(1), j2 = joint_to_screen(2),
                               j3 = joint_to_screen(3);
            EXPECT_LT(j2.sy, j1.sy) << c.name;
            EXPECT_NEAR(j2.sx, j1.sx, 1e-9) << c.name;
            EXPECT_LT(j3.sx, j1.sx) << c.name;
            continue;
        }
        EXPECT_EQ(pGP->screen_x0, c.screen_x0) << c.name;
        EXPECT_EQ(pGP->screen_y0, c.screen_y0) << c.name;
        EXPECT_EQ(pGP->origin_px, c.origin_px) << c.name;
        EXPECT_EQ(pGP->origin_py, c.origin_py) << c.name;
        for (std::size_t j = 0; j < c.pixels.size(); ++j) {
            const screen_point s = joint_to_screen(int(j) + 1);
            EXPECT_EQ(round_px(s.sx), c.pixels[j].first) << c.name << " joint " << j + 1;
            EXPECT_EQ(round_px(s.sy), c.pixels[j].second) << c.name << " joint " << j + 1;
        }
    }
}

TEST_F(ViewRecordTest, ARefitKeepsTheZoomAndAFitWithoutRefitKeepsTheScale)
{
    joint(0, 0);
    init_pGP(0, 0, 400, 300);
    // A first argument of 1 refits the scale, here 0.6 for a lone joint times the zoom of 2.
    fit_view_extents(1, 2.0);
    EXPECT_DOUBLE_EQ(pGP->scale, 1.2) << "one joint: 0.6 x zoom";
    joint(10, 0);
    // A first argument of 0 keeps the scale of 1.2 and only places the model again, now 12 pixels
    // wide.
    fit_view_extents(0, 1.0);
    EXPECT_DOUBLE_EQ(pGP->scale, 1.2);
    EXPECT_EQ(pGP->screen_x0, 800 + 194) << "(401 - 12) / 2 rounded, half toward zero";
    // A pan of 10 units at scale 1.2 moves the fit by 12 pixels.
    pGP->pan_x = 10;
    fit_view_extents(0, 1.0);
    EXPECT_EQ(pGP->screen_x0, 800 + 194 + 12) << "the pan in pixels moves the fit";
}

TEST_F(ViewRecordTest, PixelsRoundHalvesTowardZeroAndSaturate)
{
    // Halves go toward zero, other fractions to the nearest pixel, and values beyond a billion
    // saturate at plus or minus 1000000000.
    const std::pair<double, int> rows[] = {{2.5, 2}, {-2.5, -2}, {2.6, 3}, {-2.6, -3},
                                           {0.4999, 0}, {1e30, 1000000000}, {-1e30, -1000000000}};
    for (const auto& [value, pixel] : rows)
        EXPECT_EQ(round_px(value), pixel) << value;
    // A NaN becomes pixel 0.
    EXPECT_EQ(round_px(std::nan("")), 0);
}

TEST_F(ViewRecordTest, SegmentsWhollyBeyondOneEdgeAreOff)
{
    init_pGP(0, 0, 400, 300);
    struct row {
        double x1, y1, x2, y2;
        int off, ix1;
    };
    // The off test uses the unrounded coordinates, so x = -0.4 is beyond the left edge even though
    // it rounds to pixel 0, and x = 2000.5 in y is past the bottom; ix1 is x1 rounded.
    const row screen_rows[] = {
        {-5, 10, -1, 20, 1, -5},       {-5, 10, 3, 20, 0, -5},       {1990, 5, 2001, 7, 0, 1990},
        {2000, 5, 2001, 7, 1, 2000},   {10, -3, 20, -0.4, 1, 10},    {10, 2000.5, 20, 2100, 1, 10},
        {-0.4, -0.4, -0.4, 5, 1, 0},    {-0.4, 3, 0, 5, 0, 0},
    };
    for (const row& r : screen_rows) {
        const clipped_segment s = clip_segment(r.x1, r.y1, r.x2, r.y2);
        EXPECT_EQ(s.off, r.off) << r.x1 << "," << r.y1 << " " << r.x2 << "," << r.y2;
        EXPECT_EQ(s.x1, r.ix1);
    }
    // While printing, the bounds are the page's drawing rectangle, so x = 401 and x = 1990 are
    // both off.
    printing = 1;
    EXPECT_EQ(clip_segment(-5, 10, -1, 20).off, 1) << "the page's drawing rectangle";
    EXPECT_EQ(clip_segment(401, 10, 500, 20).off, 1);
    EXPECT_EQ(clip_segment(1990, 5, 2001, 7).off, 1) << "beyond the page, not the surface";
    printing = 0;
}

// The rows show the syntax: n@v repeats v n times, t/n appends n shares of t, plain numbers append
// themselves, and zeros, blanks, values below 0.001, infinities and NaNs are dropped; result 0
// means the text stopped early, and what was read before stays.
TEST(GridIncrements, TextsParseAsTheSyntaxSays)
{
    struct row {
        const char* text;
        int result;
        std::vector<double> values;
    };
    const row rows[] = {
        {"30@1", 1, std::vector<double>(30, 1.0)},
        {"10,10@2", 1, {10, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
        {"12/4", 1, {3, 3, 3, 3}},
        {"1.5, 0, ,2", 1, {1.5, 2}},
        {"2@1/3", 0, {}},
        {"3,5/0,4", 0, {3}},
        {"@5", 1, {}},
        {"0@4,-2", 1, {-2}},
        {"", 1, {}},
        {"0,5,,2", 1, {5, 2}},
        {"3@0", 1, {}},
        {"10/2.5", 1, {4, 4}},      // n is the integer part of 2.5
        {"1,5@2/3,4", 0, {1}},      // both signs: the text stops, 1 stays
        {"7/0", 0, {}},             // no division by zero
        {"/5,2", 1, {2}},           // a sign in front makes no form
        {"2@-1.5", 1, {-1.5, -1.5}},
        {"0.0001,0.001", 1, {0.001}}, // below the least increment
        {"inf,2", 1, {2}},            // inf, nan and overflows read as no number
        {"3@inf,nan,1e999", 1, {}},
        {"1e308/1e-3", 1, {}},        // an infinite share is never kept
        {"99999999999@1", 0, std::vector<double>(41, 1.0)}, // the count held in range
    };
    for (const row& r : rows) {
        // 41 slots for a limit of 40, because the append that passes the limit is still written.
        double list[41] = {};
        int count = 0;
        EXPECT_EQ(parse_grid_increments(r.text, &count, list, 40), r.result) << r.text;
        EXPECT_EQ(std::vector<double>(list, list + count), r.values) << r.text;
    }
    double list[511];
    int count = 0;
    // 600 ones against a limit of 509 stop at 510 entries, one past the limit, so the buffer needs
    // limit + 1 slots.
    EXPECT_EQ(parse_grid_increments("600@1", &count, list, 509), 0);
    EXPECT_EQ(count, 510) << "the append that passed the limit stops the text";
}

TEST_F(ViewRecordTest, GridPointsVisitTheCentreOnceAndWidenTheFit)
{
    init_pGP(0, 0, 400, 300);
    pGP->grid_radial = 1;
    int points = 0;
    for_each_grid_point(*pGP, [&](double, double) { ++points; });
    // 9 angular positions times 11 radii give the points off the centre, and the shared centre
    // adds 1.
    EXPECT_EQ(points, 9 * 11 + 1);
    pGP->grid_on = 1;
    fit_view_extents(1, 1.0);
    // The radial grid reaches 10 + 10 x 2 = 30 from the centre in each direction, and the fit
    // takes that as the extent.
    EXPECT_NEAR(pGP->ext_xmax, 30, 1e-9) << "radius 10 + 10 x 2";
    EXPECT_NEAR(pGP->ext_xmin, -30, 1e-9);
    pGP->grid_radial = 0;
    pGP->grid_nx = 0;
    pGP->grid_ny = 0;
    // With the radial grid off and no X or Y increments, the grid has no points at all.
    EXPECT_FALSE(grid_has_points(*pGP));
}

TEST_F(ViewRecordTest, PerspectiveWithoutEyeDistanceStaysParallel)
{
    joint(3, 4);
    init_pGP(0, 0, 400, 300);
    // Perspective is asked for, but with an eye distance of 0 the projection stays parallel: h is
    // X and v is -Y.
    pGP->parallel = 0;
    pGP->eye_dist = 0;
    const view_point q = project_point(3, 4, 0);
    EXPECT_DOUBLE_EQ(q.h, 3);
    EXPECT_DOUBLE_EQ(q.v, -4);
}

TEST_F(ViewRecordTest, TheDumpGivesEachJointsSurfacePixel)
{
    joint(0, 0);
    joint(10, 0);
    member(1, 2);
    init_pGP(0, 0, 400, 300);
    // The third selection value must show up in the dump line of joint 2.
    pGP->joint_sel[1] = 3;
    const std::string text = dump_view_text();
    EXPECT_NE(text.find("scale 24.06\n"), std::string::npos) << text;
    EXPECT_NE(text.find("screen_x0 880\nscreen_y0 1000\n"), std::string::npos) << text;
    // Each joint line gives the unrounded surface position, then the rounded pixel and the
    // selection byte.
    EXPECT_NE(text.find("joint 2 1120.600000 1000.000000 1121 1000 sel 3\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("member 1 sel 1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("modes zoom_box 0 "), std::string::npos) << text;
}
