// Reactions, member force diagrams and the deflected shape of a solved frame in a view picture.
#include "tests/views/view_fixture.h"

#include "engine/matrix.h"
#include "engine/solve.h"
#include "model/format.h"
#include "model/results.h"
#include "model/units.h"
#include "platform/win.h"
#include "shell/draw_resources.h"
#include "views/results_drawing.h"
#include "views/view_paint.h"
#include "views/view_windows.h"

#include <cmath>
#include <cstring>

namespace {

// The fixture uses an 800 by 600 drawing rectangle, loads fonts and units for the labels, and
// starts from the white colour set.
class ResultsDrawingTest : public ViewRecordTest {
protected:
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    void SetUp() override
    {
        ViewRecordTest::SetUp();
        init_pGP(0, 0, 799, 599);
        create_fonts();
        set_units();
        dc = CreateCompatibleDC(nullptr);
        bitmap = create_view_bitmap(dc, bitmap_side, bitmap_side);
        ASSERT_NE(bitmap, nullptr);
        SelectObject(dc, bitmap);
        PatBlt(dc, 0, 0, bitmap_side, bitmap_side, WHITENESS);
        set_plot_colors(0);
    }
    void TearDown() override
    {
        // Results, reaction counts and results_present are shared state, so they are cleared
        // before the next test.
        free_results();
        react_count = 0;
        results_present = 0;
        DeleteDC(dc);
        DeleteObject(bitmap);
        delete_fonts();
        ViewRecordTest::TearDown();
    }
    // Any pixel that is not white counts as ink.
    bool ink(int x, int y) { return (GetPixel(dc, x, y) & 0xffffff) != RGB(255, 255, 255); }
    COLORREF at(int x, int y) { return GetPixel(dc, x, y) & 0xffffff; }
    // A world point is projected and rounded to the pixel where it is drawn.
    POINT world(double x, double y)
    {
        const screen_point s = point_to_screen(x, y, 0);
        return POINT{round_px(s.sx), round_px(s.sy)};
    }
    // A portal frame, 240 wide and 120 high, fixed at both feet, pushed sideways at the top.
    void solve_portal()
    {
        // The solve is given the test's folder as its scratch folder.
        std::strcpy(scratch_folder, folder.path().c_str());
        joint(0, 0);
        joint(0, 120);
        joint(240, 120);
        joint(240, 0);
        member(1, 2);
        member(2, 3);
        member(4, 3);
        // Both feet, joints 1 and 4, are fixed in all six boundary codes.
        for (int j : {1, 4})
            boundary_codes[boundary_count++] = boundary_rec{j, {1, 1, 1, 1, 1, 1}, {}};
        all_node_loads[node_load_count++] = node_load_rec{2, 'L', 'X', 10};
        // The member division count is set before set_result_points so each member's result block
        // has the matching number of points.
        num_sections = 10;
        set_result_points();
        solve_model();
        ASSERT_EQ(pending_error, 0);
        ASSERT_NE(force_results, nullptr);
        results_present = 1; // as the Solve window does after a clean solution
        // The view is fitted after the model is built so the frame fills the picture.
        fit_view_extents(1, 1.0);
    }
};

} // namespace

TEST_F(ResultsDrawingTest, ReactionsAreScaledToTheLargestWithAThirdAsFloor)
{
    joint(0, 0);
    joint(100, 0);
    joint(200, 0);
    joint(300, 0);
    fit_view_extents(1, 1.0);
    // A table of the engine's kind, which free_results releases.
    free_results();
    react_results = new react_rec[5]{};
    react_rec* rows = react_results;
    // 10 is the largest, so it takes the full 80 pixels; 1 would take only 8 and is raised to the
    // floor of a third, about 26.7; -5 takes 40 pixels pointing the other way.
    const double y[4] = {10, 1, -5, locked_value};
    for (int i = 0; i < 4; ++i) {
        rows[i].joint = i + 1;
        rows[i].fy = y[i];
        rows[i].fx = not_calculated_value;
    }
    rows[4].joint = totals_row_joint;
    rows[4].fy = 1000; // the totals row is never drawn
    react_count = 5;
    results_present = 1;
    pGP->reaction_px = 80;
    pGP->reaction_decimals = 2;
    pGP->plot_opt[reactions] = 0x01 | 0x02 | 0x40;
    draw_reactions(dc);
    // reaction_arrows_drawn gives the arrows of the last draw_reactions call, in joint order.
    const auto& m = reaction_arrows_drawn();
    ASSERT_EQ(m.size(), 3u) << "neither the locked nor the not-calculated values are drawn";
    const struct {
        double length;
        const char* label;
        int sign; // of the tail's offset below the joint
    } want[] = {{80, "10", 1}, {80.0 / 3, "1", 1}, {80.0 / 2, "-5", -1}};
    for (size_t i = 0; i < 3; ++i) {
        // The tail and head share x, and the difference in y is the arrow length, signed by the
        // side the tail lies on.
        EXPECT_NEAR(m[i].tail_y - m[i].head_y, want[i].sign * want[i].length, 1.0) << i;
        EXPECT_EQ(m[i].tail_x, m[i].head_x) << i;
        EXPECT_EQ(m[i].label, want[i].label) << i;
        EXPECT_STREQ(m[i].label.c_str(), format_plot_value(y[i], 2)) << "reaction_decimals";
    }
    pGP->plot_opt[reactions] = 0x40;
    draw_reactions(dc);
    EXPECT_TRUE(reaction_arrows_drawn().empty()) << "no component chosen";
    pGP->plot_opt[reactions] = 0x02;
    // Clearing joint 1's selection leaves the arrows of joints 2 and 3.
    pGP->joint_sel[0] = 0;
    draw_reactions(dc);
    EXPECT_EQ(reaction_arrows_drawn().size(), 2u) << "an unselected joint shows none";
    EXPECT_EQ(reaction_arrows_drawn()[0].label, "") << "labels only with their bit";
}

TEST_F(ResultsDrawingTest, PortalFrameDiagramsFollowTheResults)
{
    solve_portal();
    if (HasFatalFailure())
        return;
    // Diagrams are drawn at most 40 pixels from the member, reached by the largest value of the
    // kind over all members.
    pGP->diagram_px = 40;
    pGP->plot_opt[diagram_values] = 1;
    const int n = result_points;
    // The block of a member is found by its member field, whatever the order of the blocks.
    auto block_of = [&](int m) {
        for (int b = 0; b < member_count; ++b)
            if (force_results[size_t(b) * n].member == m)
                return force_results + size_t(b) * n;
        return static_cast<force_rec*>(nullptr);
    };
    const struct {
        int kind;
        double force_rec::*field;
    } kinds[] = {{1, &force_rec::axial}, {2, &force_rec::shear_y}, {6, &force_rec::moment_z}};
    // The three fills run over axial force, shear and moment; fill 2 is drawn but not checked.
    for (int fill : {0, 1, 2})
        for (const auto& k : kinds) {
            PatBlt(dc, 0, 0, bitmap_side, bitmap_side, WHITENESS);
            pGP->plot_opt[diagram] = k.kind;
            pGP->plot_opt[diagram_fill] = fill;
            draw_force_diagrams(dc, -1);
            double largest = 0;
            for (int m = 0; m < member_count; ++m)
                for (int i = 0; i < n; ++i)
                    largest = std::max(largest, std::fabs(block_of(m)[i].*k.field));
            ASSERT_GT(largest, 0);
            // The column from joint 1 up to 2: local y points to -X.
            const force_rec* col = block_of(0);
            const double v = col[0].*k.field;
            // Values under a quarter of the largest are skipped, since their tip lies too close to
            // the member line to tell apart.
            if (std::fabs(v) < largest / 4)
                continue;
            const double offset = v / largest * 40; // pixels along local y
            const POINT base = world(0, 0);
            // The tip at the column foot lies offset pixels along local y, which points to -X, so
            // at base.x - offset.
            const int tip = int(std::lround(base.x - offset));
            const int middle = int(std::lround(base.x - offset / 2));
            if (fill == 1) {
                EXPECT_TRUE(ink(tip - 1, base.y) || ink(tip, base.y) || ink(tip + 1, base.y))
                    << "the end line, kind " << k.kind;
                // The outline fill leaves the space between the member and the diagram edge white,
                // 30 pixels up the column.
                EXPECT_FALSE(ink(middle, base.y - 30)) << "outline only, kind " << k.kind;
            } else if (fill == 0) {
                // A solid fill paints the diagram colour halfway out, 2 pixels above the foot.
                EXPECT_EQ(at(middle, base.y - 2), col_diagram) << "solid fill, kind " << k.kind;
            }
        }
    // The extreme labels of the moment diagram.
    PatBlt(dc, 0, 0, bitmap_side, bitmap_side, WHITENESS);
    pGP->plot_opt[diagram] = 6;
    pGP->plot_opt[diagram_fill] = 0;
    draw_view(dc, 0, 0, bitmap_side - 1, bitmap_side - 1);
    const auto& labels = diagram_labels_drawn();
    // Three members with one largest and one smallest value each give six labels, with the
    // column's labels first.
    ASSERT_EQ(labels.size(), 6u) << "a largest and a smallest value on each member";
    double top = 0;
    for (int i = 0; i < n; ++i)
        top = std::max(top, block_of(0)[i].moment_z);
    EXPECT_EQ(labels[0].text, format_plot_value(top, 1));
    pGP->plot_opt[diagram] = 0;
    // Diagram kind 0 draws nothing and leaves no labels.
    draw_force_diagrams(dc, -1);
    EXPECT_TRUE(diagram_labels_drawn().empty());
}

TEST_F(ResultsDrawingTest, PortalFrameDeflectedShapeAndItsGhost)
{
    solve_portal();
    if (HasFatalFailure())
        return;
    pGP->plot_opt[show_deflected] = 1;
    pGP->plot_opt[ghost_undeflected] = 1;
    const deflect_rec* top = nullptr;
    for (int i = 0; i < joint_count; ++i)
        if (deflect_results[i].joint == 1)
            top = &deflect_results[i];
    ASSERT_NE(top, nullptr);
    ASSERT_GT(top->dx, 0);
    // defl_mag is chosen so that the record's dx times the scale times defl_mag is 30 pixels,
    // which the check at j2.x + 30 expects.
    pGP->defl_mag = 30 / (top->dx * pGP->scale); // 30 pixels of sway at the top
    draw_view(dc, 0, 0, bitmap_side - 1, bitmap_side - 1);
    const POINT j2 = world(0, 120), j1 = world(0, 0);
    EXPECT_EQ(at(j2.x + 30, j2.y), col_deflected) << "the swayed top corner";
    EXPECT_EQ(at(j2.x, j2.y + 1), col_ghost_undeflected) << "the ghost of the column";
    // One pixel above the fixed foot is already deflected colour, because the foot stays where it
    // was.
    EXPECT_EQ(at(j1.x, j1.y - 1), col_deflected) << "the fixed foot does not move";
    PatBlt(dc, 0, 0, bitmap_side, bitmap_side, WHITENESS);
    pGP->plot_opt[ghost_undeflected] = 0;
    draw_view(dc, 0, 0, bitmap_side - 1, bitmap_side - 1);
    // Without the ghost, the midpoint of the column's undrawn original line stays white, since the
    // deflected column has swayed away from it.
    EXPECT_FALSE(ink(j2.x, (j1.y + j2.y) / 2)) << "no undeflected members without the ghost";
    PatBlt(dc, 0, 0, bitmap_side, bitmap_side, WHITENESS);
    // With no magnification, the deflected shape lies on the members themselves and is drawn over
    // the ghost.
    pGP->defl_mag = 0;
    pGP->plot_opt[ghost_undeflected] = 1;
    draw_deflected_shape(dc, -1);
    EXPECT_EQ(at(j2.x, (j1.y + j2.y) / 2), col_deflected) << "no magnification: on the member";
}
