// Solved models against closed-form beam and frame answers.
#include "tests/engine/engine_fixture.h"

#include <cmath>
#include <functional>
#include <vector>

using namespace engine_test;

namespace {

enum quantity { j_dx, j_dy, j_rz, r_fx, r_fy, r_mz, m_axial, m_shear, m_moment, m_dx, m_dy, m_ratio };

struct expect {
    quantity q;
    // A joint number for joint quantities, the reaction's joint for r_ quantities (or totals for
    // the totals row), and a member number for member quantities.
    int id;    // joint, reaction joint (-99 totals) or member
    // Runs from 0 to last (96) along the member: mid (48) is half the span and quarter (24) a
    // quarter, as the cantilever's -500 moment at mid of its 100 span shows.
    int point; // result point for member quantities
    double value;
};

struct closed_case {
    const char* name;
    // Fills the model before the solve; name becomes the test's suffix.
    std::function<void(model&)> build;
    std::vector<expect> checks;
};

// EI = 50000 and L = 100 keep the answers round: a 10 tip load on the cantilever deflects 10 *
// 100^3 / (3 * 50000) = 66.6666667 and turns 10 * 100^2 / (2 * 50000) = 1.0.
constexpr double E = 1000, I = 50, A = 10;
constexpr int mid = 48, quarter = 24, last = 96;
// Passed as the id of a reaction check so that reaction_of returns the totals row.
constexpr int totals = -99;

// Joint quantities index deflect_results by the 1-based id; member quantities come from force_at
// and disp_at at the given result point.
double actual(const expect& e)
{
    switch (e.q) {
    case j_dx: return deflect_results[e.id - 1].dx;
    case j_dy: return deflect_results[e.id - 1].dy;
    case j_rz: return deflect_results[e.id - 1].rz;
    case r_fx:
    case r_fy:
    case r_mz: {
        const react_rec* r = reaction_of(e.id);
        // A joint with no reaction row yields NaN, which fails EXPECT_NEAR against any expected
        // value.
        if (!r)
            return NAN;
        return e.q == r_fx ? r->fx : e.q == r_fy ? r->fy : r->mz;
    }
    case m_axial: return force_at(e.id, e.point).axial;
    case m_shear: return force_at(e.id, e.point).shear_y;
    case m_moment: return force_at(e.id, e.point).moment_z;
    case m_dx: return disp_at(e.id, e.point).dx;
    case m_dy: return disp_at(e.id, e.point).dy;
    case m_ratio: return disp_at(e.id, e.point).ly_ratio;
    }
    // Reached only for a quantity outside the enum.
    return NAN;
}

// Beam from (0, 0) to (100, 0).
void beam(model& m, int releases = 0)
{
    m.joint(0, 0);
    m.joint(100, 0);
    // Joint 1 at the origin and joint 2 at (100, 0) make the member run along +X, so its local
    // axes match the global ones in every case built on it.
    m.member(1, 2, A, I, E, releases);
}

// Joints (0, 0), (100, 0), (200, 0); member 1 from joint 1 to 2, member 2 between joints 2
// and 3 with its axial force released at joint 2 (drawn from joint 3 when reversed); joint 3
// on an axial spring of 50.
void axial_slider(model& m, bool reversed)
{
    m.joint(0, 0);
    m.joint(100, 0);
    m.joint(200, 0);
    m.member(1, 2, A, I, E);
    if (reversed)
        m.member(3, 2, A, I, E, release_axial_j);
    else
        m.member(2, 3, A, I, E, release_axial_i);
    m.support(1, 4, 4, 4);
    m.support(3, 2, 4, 4, 50);
    // Joint 2's 20 passes through member 1 alone, since member 2 carries no axial force.
    m.joint_load(2, 'L', 'X', 20);
    m.joint_load(3, 'L', 'X', 5);
}

const std::vector<closed_case>& cases()
{
    // Built on the first call and kept, so ValuesIn can copy from it when the suite is
    // instantiated.
    static const std::vector<closed_case> table = {
        {"CantileverTipLoad",
         [](model& m) {
             beam(m);
             m.support(1, 4, 4, 4);
             // At the fixed end the moment is P L = 1000; at mid (x = 50) it is -500 and the
             // deflection is 10 * 50^2 * (300 - 50) / (6 * 50000) = 20.8333333. The ratio checks
             // are the span over the deflection: 100 / 66.6666667 = 1.5 and 100 / 20.8333333 =
             // 4.8.
             m.joint_load(2, 'L', 'Y', -10);
         },
         {{j_dy, 2, 0, -66.6666667}, {j_rz, 2, 0, -1.0}, {r_fy, 1, 0, 10}, {r_mz, 1, 0, 1000},
          {r_fy, totals, 0, 10}, {r_mz, totals, 0, 1000}, {m_moment, 1, 0, -1000},
          {m_moment, 1, mid, -500}, {m_shear, 1, mid, 10}, {m_dy, 1, last, -66.6666667},
          {m_dy, 1, mid, -20.8333333}, {m_ratio, 1, last, 1.5}, {m_ratio, 1, mid, 4.8}}},
        {"CantileverTipMoment",
         [](model& m) {
             beam(m);
             m.support(1, 4, 4, 4);
             // A tip moment of 500 gives a rotation M L / EI = 1.0, a tip deflection M L^2 / (2
             // EI) = 50, and a constant moment with no shear.
             m.joint_load(2, 'L', 'z', 500);
         },
         {{j_dy, 2, 0, 50}, {j_rz, 2, 0, 1.0}, {r_fy, 1, 0, 0}, {r_mz, 1, 0, -500},
          {m_moment, 1, 0, 500}, {m_moment, 1, last, 500}, {m_shear, 1, mid, 0},
          {m_dy, 1, mid, 12.5}}},
        {"SimplySupportedUniform",
         [](model& m) {
             beam(m);
             m.support(1, 4, 4, 0);
             m.support(2, 0, 4, 0);
             // With w = 2 over 100 the reactions are 100 each. The moment is 100 * 25 - 2 * 25^2 /
             // 2 = 1875 at the quarter point and wL^2/8 = 2500 at mid. Where the deflection is
             // zero at the supports the ratio is expected as 10000. Joint 1 turns wL^3/(24EI) =
             // 1.6666667 clockwise, hence the negative value.
             m.dist_load(1, 'Y', -2, -2);
         },
         {{r_fy, 1, 0, 100}, {r_fy, 2, 0, 100}, {r_fy, totals, 0, 200},
          {m_shear, 1, 0, 100}, {m_shear, 1, mid, 0}, {m_shear, 1, last, -100},
          {m_moment, 1, quarter, 1875}, {m_moment, 1, mid, 2500}, {m_moment, 1, 0, 0},
          {m_dy, 1, quarter, -37.109375}, {m_dy, 1, mid, -52.0833333},
          {m_ratio, 1, quarter, 100 / 37.109375}, {m_ratio, 1, 0, 10000},
          {m_ratio, 1, last, 10000}, {j_rz, 1, 0, -2 * -1e6 / (24 * E * I) * -1}}},
        {"SimplySupportedTriangular",
         [](model& m) {
             beam(m);
             m.support(1, 4, 4, 0);
             m.support(2, 0, 4, 0);
             // A load rising from 0 to 3 totals 150 at two thirds of the span, giving reactions 50
             // and 100; at mid the moment is 50 * 50 - 37.5 * 50 / 3 = 1875.
             m.dist_load(1, 'Y', 0, -3);
         },
         {{r_fy, 1, 0, 50}, {r_fy, 2, 0, 100}, {m_moment, 1, mid, 1875},
          {m_shear, 1, 0, 50}, {m_shear, 1, last, -100}, {m_dy, 1, mid, -39.0625}}},
        {"FixedFixedUniform",
         [](model& m) {
             beam(m);
             m.support(1, 4, 4, 4);
             m.support(2, 4, 4, 4);
             // End moments are wL^2/12 = 1666.6666667, the mid moment is wL^2/24 = 833.3333333 and
             // the mid deflection is wL^4/(384 EI) = 10.4166667.
             m.dist_load(1, 'Y', -2, -2);
         },
         {{r_fy, 1, 0, 100}, {r_mz, 1, 0, 1666.6666667}, {r_mz, 2, 0, -1666.6666667},
          {r_mz, totals, 0, 0}, {m_moment, 1, 0, -1666.6666667},
          {m_moment, 1, mid, 833.3333333}, {m_moment, 1, last, -1666.6666667},
          {m_dy, 1, mid, -10.4166667}}},
        {"ProppedCantileverUniform",
         [](model& m) {
             beam(m);
             m.support(1, 4, 4, 4);
             m.support(2, 0, 4, 0);
             // Reactions are 5wL/8 = 125 and 3wL/8 = 75, with a fixed-end moment wL^2/8 = 2500 and
             // no moment at the roller.
             m.dist_load(1, 'Y', -2, -2);
         },
         {{r_fy, 1, 0, 125}, {r_fy, 2, 0, 75}, {r_mz, 1, 0, 2500}, {m_moment, 1, 0, -2500},
          {m_shear, 1, last, -75}, {m_dy, 1, mid, -20.8333333}, {m_moment, 1, last, 0}}},
        {"PortalFrameLateralLoad",
         [](model& m) {
             m.joint(0, 0);
             m.joint(0, 100);
             m.joint(100, 100);
             m.joint(100, 0);
             // An area of 1e6 keeps axial shortening small against bending. The equal columns
             // share the 10 sway load as -5 each, and the overturning 10 * 100 = 1000 equals the
             // base moments 2 * 285.7142857 plus the couple 4.2857143 * 100.
             m.member(1, 2, 1e6, I, E);
             m.member(2, 3, 1e6, I, E);
             m.member(4, 3, 1e6, I, E);
             m.support(1, 4, 4, 4);
             m.support(4, 4, 4, 4);
             m.joint_load(2, 'L', 'X', 10);
         },
         {{j_dx, 2, 0, 11.9047619}, {j_dx, 3, 0, 11.9047619}, {j_rz, 2, 0, -0.0714286},
          {r_fx, 1, 0, -5}, {r_fx, 4, 0, -5}, {r_fx, totals, 0, -10}, {r_fy, 1, 0, -4.2857143},
          {r_fy, 4, 0, 4.2857143}, {r_mz, 1, 0, 285.7142857}, {r_mz, 4, 0, 285.7142857},
          {m_axial, 1, mid, -4.2857143}, {m_axial, 3, mid, 4.2857143}}},
        {"MomentReleaseAtEndI",
         [](model& m) {
             beam(m, release_moment_i);
             m.support(1, 4, 4, 4);
             m.support(2, 4, 4, 4);
             m.dist_load(1, 'Y', -2, -2);
         },
         {{m_moment, 1, 0, 0}, {m_moment, 1, quarter, 1250}, {m_moment, 1, mid, 1250},
          {m_moment, 1, last, -2500}, {m_shear, 1, 0, 75}, {m_shear, 1, last, -125},
          {m_dy, 1, quarter, -17.578125}, {m_dy, 1, mid, -20.8333333}, {r_fy, 1, 0, 75},
          {r_fy, 2, 0, 125}, {r_mz, 2, 0, -2500}, {r_mz, 1, 0, 0}}},
        // The member slides at joint 2 (shear released at I): its curve ends at the fixed
        // joint 3 and follows joint 2's rotation, not its translation.
        {"ShearReleaseAtEndI",
         [](model& m) {
             m.joint(0, 0);
             m.joint(100, 0);
             m.joint(200, 0);
             m.member(1, 2, A, I, E);
             m.member(2, 3, A, I, E, release_shear_i);
             m.support(1, 4, 4, 4);
             m.support(3, 4, 4, 4);
             m.joint_load(2, 'L', 'Y', -10);
         },
         {{j_dy, 2, 0, -41.6666667}, {j_rz, 2, 0, -0.5}, {m_dy, 2, 0, 25}, {m_dy, 2, last, 0},
          {m_dy, 1, last, -41.6666667}, {m_shear, 2, mid, 0}}},
        // Pinned at I, sliding at J: half of a simple beam of twice the span.
        {"MomentReleaseAtIShearAtJ",
         [](model& m) {
             beam(m, release_moment_i | release_shear_j);
             m.support(1, 4, 4, 4);
             m.support(2, 4, 4, 4);
             m.dist_load(1, 'Y', -2, -2);
         },
         {{m_dy, 1, last, -833.3333333}, {m_dy, 1, mid, -593.75}, {m_moment, 1, last, 10000},
          {m_shear, 1, 0, 200}, {m_shear, 1, last, 0}, {m_moment, 1, 0, 0}}},
        // Member 2 slides axially on joint 2: its axial line is joint 3's displacement along
        // it, 5 / 50 = 0.1, while joint 2 moves by 20 / (EA / L) = 0.2.
        {"AxialReleaseAtEndI",
         [](model& m) { axial_slider(m, false); },
         {{j_dx, 2, 0, 0.2}, {j_dx, 3, 0, 0.1}, {m_dx, 2, 0, 0.1}, {m_dx, 2, mid, 0.1},
          {m_dx, 2, last, 0.1}, {m_axial, 2, mid, 0}, {m_axial, 1, mid, -20}}},
        {"AxialReleaseAtEndJ",
         [](model& m) { axial_slider(m, true); },
         {{j_dx, 2, 0, 0.2}, {m_dx, 2, 0, -0.1}, {m_dx, 2, mid, -0.1}, {m_dx, 2, last, -0.1},
          {m_axial, 2, mid, 0}}},
        {"SpringSupport",
         [](model& m) {
             beam(m);
             m.support(1, 4, 4, 4);
             // A spring of 0.15 equals the cantilever's tip stiffness 3EI/L^3 = 3 * 50000 / 1e6,
             // so the load splits 5 and 5 and the tip moves 10 / 0.3 = 33.3333333.
             m.support(2, 0, 2, 0, 0, 0.15);
             m.joint_load(2, 'L', 'Y', -10);
         },
         {{j_dy, 2, 0, -33.3333333}, {r_fy, 2, 0, 5}, {r_fy, 1, 0, 5}, {r_mz, 1, 0, 500},
          {r_fy, totals, 0, 10}}},
        {"EnforcedSettlement",
         [](model& m) {
             beam(m);
             m.support(1, 4, 4, 4);
             m.support(2, 4, 4, 4);
             // Settling joint 2 by 1 gives shear 12EI/L^3 = 0.6 and end moments 6EI/L^2 = 30 of
             // equal sign at both ends. Joint 2's vertical reaction is expected as
             // not_calculated_value, so the totals hold only joint 1's 0.6 and the two moments,
             // 60.
             m.joint_load(2, 'D', 'Y', -1);
         },
         {{j_dy, 2, 0, -1}, {r_fy, 1, 0, 0.6}, {r_mz, 1, 0, 30}, {r_mz, 2, 0, 30},
          {r_fy, 2, 0, not_calculated_value}, {r_fy, totals, 0, 0.6}, {r_mz, totals, 0, 60},
          {m_moment, 1, 0, -30}, {m_moment, 1, last, 30}, {m_dy, 1, mid, -0.5}}},
        // End J of a fixed-fixed beam turned by 0.01: 4EI/L and 2EI/L times the rotation at
        // the ends, 6EI/L^2 times it as shear, the curve 0.01 L (t^3 - t^2).
        {"EnforcedRotation",
         [](model& m) {
             beam(m);
             m.support(1, 4, 4, 4);
             m.support(2, 4, 4, 4);
             // Joint 2's moment reaction is expected as not_calculated_value, so the moment total
             // is joint 1's 10 alone, while the vertical total is 0.3 - 0.3 = 0.
             m.joint_load(2, 'D', 'z', 0.01);
         },
         {{j_rz, 2, 0, 0.01}, {j_dy, 2, 0, 0}, {r_fy, 1, 0, 0.3}, {r_mz, 1, 0, 10},
          {r_fy, 2, 0, -0.3}, {r_mz, 2, 0, not_calculated_value}, {r_fy, totals, 0, 0},
          {r_mz, totals, 0, 10}, {m_moment, 1, 0, -10}, {m_moment, 1, last, 20},
          {m_shear, 1, mid, 0.3}, {m_dy, 1, mid, -0.125}, {m_dy, 1, quarter, 1.0 * (1.0 / 64 - 1.0 / 16)}}},
        {"SettlementOnFixedDirection",
         [](model& m) {
             beam(m);
             m.support(1, 4, 4, 4);
             // The same -1 settlement with 1 in place of 4 for Y at joint 2 gives joint 1 the same
             // 0.6 and 30, but joint 2's vertical reaction is expected as 0 rather than
             // not_calculated_value.
             m.support(2, 4, 1, 4);
             m.joint_load(2, 'D', 'Y', -1);
         },
         {{j_dy, 2, 0, -1}, {r_fy, 1, 0, 0.6}, {r_mz, 1, 0, 30}, {r_fy, 2, 0, 0}}},
        {"PartialLengthDistributedLoad",
         [](model& m) {
             beam(m);
             m.support(1, 4, 4, 0);
             m.support(2, 0, 4, 0);
             // The last two arguments load only 0 to 50. A total of 100 at x = 25 gives reactions
             // 75 and 25, a moment of 75 * 50 - 100 * 25 = 1250 at mid, and a shear of -25 at
             // point 72 (x = 75), past the load.
             m.dist_load(1, 'Y', -2, -2, 0, 50);
         },
         {{r_fy, 1, 0, 75}, {r_fy, 2, 0, 25}, {m_moment, 1, mid, 1250},
          {m_moment, 1, quarter, 75 * 25 - 625}, {m_shear, 1, 72, -25},
          {m_dy, 1, mid, -26.0416667}}},
        {"PointLoadAtPercentage",
         [](model& m) {
             beam(m);
             m.support(1, 4, 4, 0);
             m.support(2, 0, 4, 0);
             // A negative location is a percentage, so -25 puts the 10 at x = 25. That gives
             // reactions 7.5 and 2.5 and, under the load, P a^2 b^2 / (3 EI L) = 10 * 25^2 * 75^2
             // / (3 * 50000 * 100) = 2.34375.
             m.point_load(1, 'Y', -10, -25);
         },
         {{r_fy, 1, 0, 7.5}, {r_fy, 2, 0, 2.5}, {m_shear, 1, 20, 7.5}, {m_shear, 1, 30, -2.5},
          {m_moment, 1, mid, 125}, {m_dy, 1, quarter, -2.34375}}},
        {"PointMomentOnSimpleBeam",
         [](model& m) {
             beam(m);
             m.support(1, 4, 4, 0);
             m.support(2, 0, 4, 0);
             // A moment of 500 at x = 40 gives reactions of 500 / 100 = 5 in opposite senses.
             // Point 38 lies at 39.58, before the load, and point 39 at 40.63, after it, where the
             // moment drops by 500.
             m.point_load(1, point_moment_dir, 500, 40);
         },
         {{r_fy, 1, 0, 5}, {r_fy, 2, 0, -5}, {m_moment, 1, 38, 5 * 38 * 100.0 / 96},
          {m_moment, 1, 39, 5 * 39 * 100.0 / 96 - 500}}},
        {"VerticalMemberGlobalXLoad",
         [](model& m) {
             m.joint(0, 0);
             m.joint(0, 100);
             m.member(1, 2, A, I, E);
             m.support(1, 4, 4, 4);
             // A uniform 1 in X on a vertical cantilever gives a base moment wL^2/2 = 5000 and a
             // tip sway wL^4/(8EI) = 250. In the member's axes, whose local y points to -X, that
             // sway reads -250.
             m.dist_load(1, 'X', 1, 1);
         },
         {{j_dx, 2, 0, 250}, {r_fx, 1, 0, -100}, {r_mz, 1, 0, 5000}, {m_shear, 1, 0, 100},
          {m_moment, 1, 0, -5000}, {m_dy, 1, last, -250}}},
        {"BarInTension",
         [](model& m) {
             beam(m);
             m.support(1, 4, 4, 4);
             m.support(2, 0, 4, 4);
             m.joint_load(2, 'L', 'X', 10);
             m.dist_load(1, 'x', 1, 1);
         },
         {{m_axial, 1, 0, -110}, {m_axial, 1, last, -10}, {j_dx, 2, 0, (10 * 100 + 5000) / 1e4},
          {m_dx, 1, mid, (10 * 100 + 5000) / 1e4 / 2}}},
    };
    return table;
}

// Each table row becomes one instance of the test below.
class ClosedForm : public EngineTest, public ::testing::WithParamInterface<closed_case> {};

TEST_P(ClosedForm, MatchesTheClosedFormAnswer)
{
    GetParam().build(m);
    solve_model();
    // The checks only hold after a solve without error; an error ends the case and prints
    // error_arg1.
    ASSERT_EQ(pending_error, 0) << error_arg1;
    for (const expect& e : GetParam().checks) {
        const double got = actual(e);
        // The band is 1e-6 plus 1e-6 of the value, e.g. 0.001001 for 1000, wide enough for values
        // written to seven decimals.
        EXPECT_NEAR(got, e.value, 1e-6 + 1e-6 * std::fabs(e.value))
            << "quantity " << e.q << " of " << e.id << " at point " << e.point;
    }
}

INSTANTIATE_TEST_SUITE_P(Models, ClosedForm, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
