// The deflected-shape scale from what the joint and member results kept while they wrote their
// tables, against the scale read from the tables themselves.
#include "tests/engine/engine_fixture.h"
#include "model/units.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace engine_test;

namespace {

class DeflectionScale : public EngineTest {};

// Joints away from the origin in both directions (the portal moved so that the span from the
// origin in X or in Y is the larger one, from a negative or a positive side), the largest
// deflection at a joint (the sway) or inside a member (a loaded beam), and units whose
// displacement and length factors are not 1.
TEST_F(DeflectionScale, KeptPeaksGiveTheScaleOfTheTables)
{
    struct scale_case {
        double beam_load, sway_load, displacement_factor, length_factor;
        double shift_x, shift_y; // of the portal
    };
    const scale_case cases[] = {{0, 10, 1, 1, 0, 0},        {-2, 0.01, 1, 1, 0, 0},
                                {-2, 0.01, 25.4, 1 / 12.0, 0, 0}, {0, 0, 1, 1, 0, 0},
                                {0, 10, 1, 1, 0, -400},     {0, 10, 1, 1, 400, 0},
                                {0, 10, 1, 1, -400, 0},     {0, 10, 1, 1, 0, 500}};
    for (const scale_case& c : cases) {
        SetUp();
        units_factors[uf_deflection] = c.displacement_factor;
        units_factors[uf_length] = c.length_factor;
        m.joint(-50 + c.shift_x, 20 + c.shift_y);
        m.joint(-50 + c.shift_x, 140 + c.shift_y);
        m.joint(250 + c.shift_x, 140 + c.shift_y);
        m.joint(250 + c.shift_x, 20 + c.shift_y);
        m.member(1, 2, 10, 50, 1000);
        m.member(2, 3, 10, 50, 1000);
        m.member(4, 3, 10, 50, 1000);
        m.support(1, 4, 4, 4);
        m.support(4, 4, 4, 4);
        m.joint_load(2, 'L', 'X', c.sway_load);
        m.dist_load(2, 'Y', c.beam_load, c.beam_load);
        solve_model();
        ASSERT_EQ(pending_error, 0);
        const double kept = defl_scale;
        // The same tables in new blocks: the scale is read from them.
        std::vector<deflect_rec> joints(deflect_results, deflect_results + joint_count + 10);
        const std::size_t records = std::size_t(member_count) * result_points;
        std::vector<disp_rec> members(disp_results, disp_results + records);
        deflect_rec* const old_joints = deflect_results;
        disp_rec* const old_members = disp_results;
        deflect_results = joints.data();
        disp_results = members.data();
        calc_defl_scale();
        deflect_results = old_joints;
        disp_results = old_members;
        EXPECT_EQ(defl_scale, kept) << c.beam_load << " " << c.sway_load;
        // By hand: one fifth of the extent (the larger span of X and of Y, each from the
        // origin) over the largest deflection in inches, at least 0.01.
        const double x_span = std::max(0.0, 250 + c.shift_x) - std::min(0.0, -50 + c.shift_x);
        const double y_span = std::max(0.0, 140 + c.shift_y) - std::min(0.0, 20 + c.shift_y);
        double peak = 0;
        for (int j = 0; j < joint_count; ++j)
            peak = std::max({peak, std::fabs(joints[j].dx), std::fabs(joints[j].dy)});
        for (const disp_rec& d : members)
            peak = std::max(peak, std::fabs(d.dy));
        const double inches = std::max(peak * c.displacement_factor, 0.01);
        EXPECT_NEAR(kept, std::max(x_span, y_span) * c.length_factor * 0.2 / inches, 1e-12 * kept)
            << c.shift_x << " " << c.shift_y;
        TearDown();
    }
}

} // namespace
