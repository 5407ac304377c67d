// The drawing grid without a window: the increment limits, the groups, the
// points of the built-in grids and what a view takes from a grid.
#include "tests/views/view_fixture.h"

#include "views/drawing_grid.h"

#include <string>
#include <vector>

namespace {

// With a limit of 509 the parser stops at the first item past the limit and reports 0: "600@1"
// stops at 510 items, "509@1" fills exactly 509 and reports 1, "500@1,9@2" also reaches 509, and
// "500@1,10@2" passes it at 510.
TEST(GridIncrementSyntax, TheLimitStopsAtTheAppendThatPassesIt)
{
    struct row {
        const char* text;
        int result;
        int count;
        double last;
    };
    const row rows[] = {{"600@1", 0, 510, 1}, {"509@1", 1, 509, 1}, {"500@1,9@2", 1, 509, 2},
                        {"500@1,10@2", 0, 510, 2}};
    for (const row& r : rows) {
        // The list has room for the one item past the limit, and the -7 filling would show if the
        // last counted slot had not been written.
        std::vector<double> list(510, -7);
        int count = 0;
        EXPECT_EQ(parse_grid_increments(r.text, &count, list.data(), 509), r.result) << r.text;
        EXPECT_EQ(count, r.count) << r.text;
        EXPECT_EQ(list[r.count - 1], r.last) << r.text;
    }
}

TEST(GridIncrementGroups, TextsContinueAfterAFailedOneAndStopPastTheLimit)
{
    // The result {1, 1, 5} shows that "2@1" gives two items, the second and fifth texts add none,
    // the empty text is skipped and parsing goes on to the next text after each of these.
    const char* const texts[] = {"2@1", "3@1/2,4", "", "5", "2/0"};
    double list[20] = {};
    // The return value is the total count of items put in the list, 3 here.
    ASSERT_EQ(parse_grid_group(texts, 5, list, 19), 3);
    EXPECT_EQ(std::vector<double>(list, list + 3), (std::vector<double>{1, 1, 5}));

    // Each text may hold far more than the list: the group stops at the first one that passes.
    std::vector<double> big(1021);
    const char* const many[] = {"2000@1", "2000@1", "2000@1", "2000@1", "2000@1"};
    // The first text already passes the limit of 1020, so the group stops at 1021 items and the
    // list needs 1021 slots.
    EXPECT_EQ(parse_grid_group(many, 5, big.data(), 1020), 1021);
}

TEST(GridIncrementGroups, EachGroupHoldsAtMost508)
{
    struct row {
        const char* name;
        std::vector<const char*> x, y;
        const char* angle;
        const char* radial;
        int oversized;
    };
    // The result names the first group that holds more than 508 items (1 X, 2 Y, 3 angular, 4
    // radial) and is 0 when none does: 500 + 2 + 2 + 2 + 2 = 508 X passes, one more fails,
    // "508@1,1" is 509 radial items, and 300 angular with 300 radial passes because each group is
    // counted on its own.
    const row rows[] = {
        {"built-in", {"30@1"}, {"30@1"}, "8@22.5", "10,10@2", 0},
        {"508 X over five texts", {"500@1", "2@1", "2@1", "2@1", "2@1"}, {}, "", "", 0},
        {"509 X", {"500@1", "2@1", "2@1", "2@1", "3@1"}, {}, "", "", 1},
        {"509 Y", {}, {"509@0.5"}, "", "", 2},
        {"509 angular", {}, {}, "509@1", "", 3},
        {"509 radial", {}, {}, "", "508@1,1", 4},
        {"300 angular and 300 radial", {}, {}, "300@1", "300@1", 0},
        {"thousands in every X text", {"5000@1", "5000@1", "5000@1", "5000@1", "5000@1"}, {}, "",
         "", 1},
    };
    for (const row& r : rows) {
        draw_grid_rec g{};
        // X texts fill incr_text from slot 0 and Y texts from slot 5.
        for (size_t t = 0; t < r.x.size(); ++t)
            std::snprintf(g.incr_text[t], sizeof g.incr_text[t], "%s", r.x[t]);
        for (size_t t = 0; t < r.y.size(); ++t)
            std::snprintf(g.incr_text[5 + t], sizeof g.incr_text[5 + t], "%s", r.y[t]);
        std::snprintf(g.angle_text, sizeof g.angle_text, "%s", r.angle);
        std::snprintf(g.radial_text, sizeof g.radial_text, "%s", r.radial);
        EXPECT_EQ(oversized_grid_group(g), r.oversized) << r.name;
    }
}

class DrawingGrid : public ViewRecordTest {
protected:
    // Counts the grid points of pGP by the calls for_each_grid_point makes.
    int points()
    {
        int n = 0;
        for_each_grid_point(*pGP, [&](double, double) { ++n; });
        return n;
    }
};

TEST_F(DrawingGrid, TheBuiltInGridsHave961And100Points)
{
    init_pGP(0, 0, 400, 300);
    EXPECT_EQ(pGP->grid_nx, 30);
    EXPECT_EQ(pGP->grid_ny, 30);
    // The built-in rectangular grid has 30 increments each way, so 31 * 31 = 961 points.
    EXPECT_EQ(points(), 961);
    std::vector<std::pair<double, double>> seen;
    for_each_grid_point(*pGP, [&](double x, double y) { seen.emplace_back(x, y); });
    EXPECT_EQ(seen[1], std::make_pair(0.0, 1.0)) << "Y runs within each X";
    EXPECT_EQ(seen.back(), std::make_pair(30.0, 30.0));

    // Switching the same record to its radial grid: 8 increments of 22.5 degrees give 9 rays from
    // 0 to 180 degrees, and 11 radii give 9 * 11 = 99 points, plus the centre once makes 100.
    pGP->grid_radial = 1;
    EXPECT_EQ(pGP->grid_nang, 8);
    EXPECT_EQ(pGP->grid_nrad, 11);
    EXPECT_EQ(points(), 100);
    seen.clear();
    for_each_grid_point(*pGP, [&](double x, double y) { seen.emplace_back(x, y); });
    EXPECT_EQ(seen[0], std::make_pair(0.0, 0.0)) << "the centre first, once";
    // The first ray point is at the first radius of 10 on the X axis; the last is at 10 + 10 * 2 =
    // 30 on the 180-degree ray, so at x = -30.
    EXPECT_DOUBLE_EQ(seen[1].first, 10);
    EXPECT_NEAR(seen.back().first, -30, 1e-9) << "a half circle, ending at 180 degrees";
    EXPECT_NEAR(seen.back().second, 0, 1e-6) << "the program's degrees per radian are rounded";
}

TEST_F(DrawingGrid, AViewTakesAGridAndGivesItBack)
{
    init_pGP(0, 0, 400, 300);
    draw_grid_rec g{};
    // A grid with every field set, radial and on plane 1, so that the round trip below covers them
    // all.
    g.plane = 1;
    g.shown_as = 1;
    g.radial = 1;
    g.origin_x = 2.5;
    g.origin_y = -1;
    std::strcpy(g.incr_text[0], "4@2");
    std::strcpy(g.incr_text[2], "1,2@3/0,7");
    std::strcpy(g.incr_text[6], "6/3");
    std::strcpy(g.angle_text, "12@30");
    std::strcpy(g.radial_text, "3@1.5");
    store_view_grid(*pGP, g);
    // Only X text 0 and X text 2 add items: four from "4@2", then the 1 that comes before the
    // invalid item of "1,2@3/0,7".
    EXPECT_EQ(pGP->grid_nx, 5) << "four of 2, then 1 before the invalid item";
    EXPECT_EQ(pGP->grid_dx[4], 1);
    EXPECT_EQ(pGP->grid_ny, 3);
    EXPECT_EQ(pGP->grid_nang, 12);
    EXPECT_EQ(pGP->grid_nrad, 3);
    // 12 angular increments give 13 rays and there are 3 radii, so 13 * 3 points plus the centre.
    EXPECT_EQ(points(), 13 * 3 + 1);
    EXPECT_EQ(pGP->grid_style, 1);
    EXPECT_EQ(pGP->grid_plane, 1);

    const draw_grid_rec back = view_grid_record(*pGP);
    // g was value-initialised, so even its unused bytes are zero, and view_grid_record must give
    // back the very same bytes.
    EXPECT_EQ(std::memcmp(&back, &g, sizeof g), 0);
}

} // namespace
