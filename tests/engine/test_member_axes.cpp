// Members whose axes are not the plain direction cosines of their chord: a member within a
// few hundredths of a degree of a global axis, whose small component the axes drop, and a
// member too short in display units to have axes at all. The stiffness matrix, the loads
// and the member results must all take the same axes.
#include "model/units.h"
#include "tests/engine/engine_fixture.h"

#include <cmath>
#include <cstring>

using namespace engine_test;

namespace {

// A simply supported member from (0, 0) to (dx, dy), pinned at joint 1, on a roller at joint
// 2 across the member, the roller settled by -1: the member turns as a rigid body.
struct settled_case {
    const char* name;
    double dx, dy;
    int roller_dir; // the roller's direction: 'Y' for members near X, 'X' for those near Y
};

class NearAxisMember : public EngineTest, public ::testing::WithParamInterface<settled_case> {};

TEST_P(NearAxisMember, TurnsWithoutSectionForces)
{
    const settled_case& c = GetParam();
    constexpr double area = 100, inertia = 1e6, modulus = 29000;
    m.joint(0, 0);
    m.joint(c.dx, c.dy);
    m.member(1, 2, area, inertia, modulus);
    m.support(1, 4, 4, 0);
    if (c.roller_dir == 'Y')
        m.support(2, 0, 4, 0);
    else
        m.support(2, 4, 0, 0);
    m.joint_load(2, 'D', c.roller_dir, -1);
    solve_model();
    ASSERT_EQ(pending_error, 0);
    EXPECT_EQ(lock_list(), "");
    // What a rotation of one end by a unit would bring, 4 EI / L and 12 EI / L^2: the
    // rounding of a rigid turn stays far below.
    const double l = std::hypot(c.dx, c.dy);
    const double moment_scale = 4 * modulus * inertia / l;
    const double force_scale = 12 * modulus * inertia / (l * l);
    for (int k = 0; k < result_points; ++k) {
        const force_rec& f = force_at(1, k);
        EXPECT_LT(std::fabs(f.axial), 1e-12 * force_scale) << c.name << " point " << k;
        EXPECT_LT(std::fabs(f.shear_y), 1e-12 * force_scale) << c.name << " point " << k;
        EXPECT_LT(std::fabs(f.moment_z), 1e-12 * moment_scale) << c.name << " point " << k;
    }
    // The supports carry nothing either (the settled one is not reported).
    const react_rec* pin = reaction_of(1);
    ASSERT_NE(pin, nullptr);
    EXPECT_LT(std::fabs(pin->fx), 1e-12 * force_scale) << c.name;
    EXPECT_LT(std::fabs(pin->fy), 1e-12 * force_scale) << c.name;
}

// Each member's small component, squared over its length squared, lies below the 1e-7 at
// which the axes set it to 0: 0.00316^2 / 100 = 9.99e-8.
INSTANTIATE_TEST_SUITE_P(
    Cases, NearAxisMember,
    ::testing::Values(settled_case{"AlongX", 10, 0.00316, 'Y'},
                      settled_case{"AlongXDown", 10, -0.00316, 'Y'},
                      settled_case{"AlongMinusX", -10, 0.00316, 'Y'},
                      settled_case{"AlongY", 0.00316, 10, 'X'},
                      settled_case{"AlongMinusY", -0.00316, -10, 'X'}),
    [](const auto& info) { return std::string(info.param.name); });

// A cantilever A-B of 1 m (EI = 8000 kN m^2) whose tip B is joined to a fixed joint C by a
// member of 0.05 mm, shorter than the 1e-4 display units below which a member has no axes:
// that member carries nothing, so B deflects as the free tip of the cantilever under 10 kN,
// P L^3 / 3 EI = 0.41667 mm and P L^2 / 2 EI = 6.25e-4 rad.
struct short_member_case {
    const char* name;
    double cx, cy;      // joint C, in metres
    bool from_c;        // the short member runs from C to B
};

class ShortMember : public EngineTest, public ::testing::WithParamInterface<short_member_case> {};

TEST_P(ShortMember, CarriesNothing)
{
    const short_member_case& c = GetParam();
    std::memcpy(units_chosen, standard_metric_units, sizeof units_chosen);
    consistent_units = 0;
    set_units(); // m, kN, kN-m, mm for deflections, mm for sections, MPa
    m.joint(0, 0);
    m.joint(1, 0);
    m.joint(c.cx, c.cy);
    m.member(1, 2, 5000, 4e7, 200000); // mm^2, mm^4, MPa: EI = 8000 kN m^2
    if (c.from_c)
        m.member(3, 2, 5000, 4e7, 200000);
    else
        m.member(2, 3, 5000, 4e7, 200000);
    m.support(1, 4, 4, 4);
    m.support(3, 4, 4, 4);
    m.joint_load(2, 'L', 'Y', -10);
    solve_model();
    ASSERT_EQ(pending_error, 0) << c.name;
    EXPECT_NEAR(deflect_results[1].dy, -0.416667, 1e-6) << c.name;
    EXPECT_NEAR(deflect_results[1].rz, -6.25e-4, 1e-9) << c.name;
    const react_rec* a = reaction_of(1);
    const react_rec* fixed = reaction_of(3);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(fixed, nullptr);
    EXPECT_NEAR(a->fy, 10, 1e-9) << c.name;
    EXPECT_NEAR(a->mz, 10, 1e-9) << c.name;
    EXPECT_EQ(fixed->fx, 0) << c.name;
    EXPECT_EQ(fixed->fy, 0) << c.name;
    EXPECT_EQ(fixed->mz, 0) << c.name;
    // The short member sees no displacement of its joints: no forces, no deflections.
    for (int k = 0; k < result_points; ++k) {
        EXPECT_EQ(force_at(2, k).shear_y, 0) << c.name << " point " << k;
        EXPECT_EQ(force_at(2, k).moment_z, 0) << c.name << " point " << k;
        EXPECT_EQ(disp_at(2, k).dy, 0) << c.name << " point " << k;
        EXPECT_EQ(disp_at(2, k).dx, 0) << c.name << " point " << k;
    }
    // Its matrix in its own axes exists; turned into global axes it is 0.
    double local[144], global[144], length = 0;
    local_member_stiffness(1, local, &length);
    member_stiffness(1, global, &length);
    EXPECT_GT(local[5 * 12 + 5], 0) << c.name;
    for (double v : global)
        EXPECT_EQ(v, 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShortMember,
    ::testing::Values(short_member_case{"AlongX", 1.00005, 0, false},
                      short_member_case{"FromTheFixedJoint", 1.00005, 0, true},
                      short_member_case{"Sloping", 1.00003, 0.00004, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
