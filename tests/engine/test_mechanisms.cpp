// Mechanisms and soft stable structures over a range of stiffness ratios, in kip-in and in
// the same models written in consistent N-mm: every mechanism is locked and listed, however
// its deciding pivot's rounding falls, and no stable structure is, however soft.
#include "tests/engine/engine_fixture.h"

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

using namespace engine_test;

namespace {

// The units a model is written in: the sizes of an inch, a ksi and a kip in them.
struct unit_system {
    const char* name;
    double length, stress, force;
};
constexpr unit_system kip_inch{"KipInch", 1, 1, 1};
constexpr unit_system newton_mm{"NewtonMm", 25.4, 6.894757, 4448.222};

// The model's applied load along X and Y, for the balance of the reactions.
struct applied {
    double fx, fy;
};

// released_arch in the units u.
applied arch(model& m, const unit_system& u, double ratio, bool mechanism)
{
    released_arch(m, ratio, mechanism, u.length, u.stress, u.force);
    return {0, -1 * u.force};
}

// A portal of 120 in (A 20, I 500, E 29000) pinned at both bases with its beam hinged at both
// ends: a sway mechanism, the beam ratio times stiffer than the columns; stable when held at
// joint 3 by a spring of the columns' sway stiffness 3 EI / h^3 divided by ratio.
applied portal(model& m, const unit_system& u, double ratio, bool mechanism)
{
    constexpr double h = 120, inertia = 500, modulus = 29000;
    const double l = h * u.length, l2 = u.length * u.length;
    m.joint(0, 0);
    m.joint(0, l);
    m.joint(l, l);
    m.joint(l, 0);
    const double e = modulus * u.stress;
    m.member(1, 2, 20 * l2, inertia * l2 * l2, e);
    m.member(2, 3, 20 * l2, inertia * l2 * l2, mechanism ? ratio * e : e,
             release_moment_i | release_moment_j);
    m.member(4, 3, 20 * l2, inertia * l2 * l2, e);
    m.support(1, 4, 4, 0);
    m.support(4, 4, 4, 0);
    if (!mechanism)
        m.support(3, 2, 0, 0, 3 * modulus * inertia / (h * h * h) / ratio * u.force / u.length);
    m.joint_load(2, 'L', 'X', 10 * u.force);
    return {10 * u.force, 0};
}

struct mechanism_case {
    std::string name;
    std::function<applied(model&, const unit_system&, double, bool)> build;
    unit_system units;
    double ratio;
    bool mechanism;
};

void PrintTo(const mechanism_case& c, std::ostream* os) { *os << c.name; }

class Mechanisms : public EngineTest, public ::testing::WithParamInterface<mechanism_case> {};

TEST_P(Mechanisms, AreLockedAndStableStructuresAreNot)
{
    const mechanism_case& c = GetParam();
    const applied load = c.build(m, c.units, c.ratio, c.mechanism);
    solve_model();
    ASSERT_EQ(pending_error, 0) << c.name;
    if (c.mechanism) {
        EXPECT_NE(lock_list(), "") << c.name;
        EXPECT_EQ(locks_logged, 1) << c.name;
        return;
    }
    EXPECT_EQ(lock_list(), "") << c.name;
    EXPECT_EQ(locks_logged, 0) << c.name;
    // A stable structure's supports balance its load, to within the rounding that its
    // stiffness ratio amplifies (about 1e-5 of the load at 1e9).
    const react_rec& totals = react_results[react_count - 1];
    const double scale = std::fabs(load.fx) + std::fabs(load.fy);
    EXPECT_NEAR(totals.fx, -load.fx, 1e-4 * scale) << c.name;
    EXPECT_NEAR(totals.fy, -load.fy, 1e-4 * scale) << c.name;
}

std::vector<mechanism_case> all_cases()
{
    struct family {
        const char* name;
        std::function<applied(model&, const unit_system&, double, bool)> build;
    };
    const family families[] = {{"Arch", arch}, {"Portal", portal}};
    struct ratio_row {
        const char* name;
        double ratio;
    };
    // Mechanisms from equal stiffness to a ratio of 1e6; stable structures up to 1e9.
    const ratio_row mechanism_ratios[] = {{"1", 1}, {"1e2", 1e2}, {"6e3", 6e3}, {"1e4", 1e4}, {"1e6", 1e6}};
    const ratio_row stable_ratios[] = {{"1", 1}, {"1e3", 1e3}, {"1e6", 1e6}, {"1e9", 1e9}};
    std::vector<mechanism_case> cases;
    for (const family& f : families)
        for (const unit_system& u : {kip_inch, newton_mm}) {
            for (const ratio_row& r : mechanism_ratios)
                cases.push_back({std::string(f.name) + "Mechanism" + u.name + "Ratio" + r.name,
                                 f.build, u, r.ratio, true});
            for (const ratio_row& r : stable_ratios)
                cases.push_back({std::string(f.name) + "Stable" + u.name + "Ratio" + r.name,
                                 f.build, u, r.ratio, false});
        }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, Mechanisms, ::testing::ValuesIn(all_cases()),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (ch == '-')
                                     ch = 'm';
                             return name;
                         });

} // namespace
