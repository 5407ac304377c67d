// Mechanisms and soft stable structures over a range of stiffness ratios, in kip-in and in
// the same models written in consistent N-mm: every mechanism is locked and listed, however
// its deciding pivot's rounding falls, and no stable structure is, however soft.
#include "tests/engine/engine_fixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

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

// A portal of 120 in (A 20, I 500, E 29000) pinned at both bases, its beam beam_ratio times
// stiffer than the columns, the columns' tops and the beam's ends released as given; 10 k
// along X at joint 2.
applied portal_frame(model& m, const unit_system& u, double beam_ratio, int column_tops,
                     int beam_ends)
{
    constexpr double h = 120, inertia = 500, modulus = 29000;
    const double l = h * u.length, l2 = u.length * u.length;
    m.joint(0, 0);
    m.joint(0, l);
    m.joint(l, l);
    m.joint(l, 0);
    const double e = modulus * u.stress;
    m.member(1, 2, 20 * l2, inertia * l2 * l2, e, column_tops);
    m.member(2, 3, 20 * l2, inertia * l2 * l2, beam_ratio * e, beam_ends);
    m.member(4, 3, 20 * l2, inertia * l2 * l2, e, column_tops);
    m.support(1, 4, 4, 0);
    m.support(4, 4, 4, 0);
    m.joint_load(2, 'L', 'X', 10 * u.force);
    return {10 * u.force, 0};
}

// The portal with its beam hinged at both ends: a sway mechanism, the beam ratio times stiffer
// than the columns; stable when held at joint 3 by a spring of the columns' sway stiffness
// 3 EI / h^3 divided by ratio.
applied portal(model& m, const unit_system& u, double ratio, bool mechanism)
{
    constexpr double h = 120, inertia = 500, modulus = 29000;
    const applied load = portal_frame(m, u, mechanism ? ratio : 1, 0,
                                      release_moment_i | release_moment_j);
    if (!mechanism)
        m.support(3, 2, 0, 0, 3 * modulus * inertia / (h * h * h) / ratio * u.force / u.length);
    return load;
}

// stiff_segment_arch in the units u: its stiff members factor times stiffer than the others.
applied segment_arch(model& m, const unit_system& u, double factor, bool mechanism)
{
    const double mm = u.length / newton_mm.length;
    const double mpa = u.stress / newton_mm.stress;
    const double newton = u.force / newton_mm.force;
    const arch_loads load = stiff_segment_arch(m, factor, mechanism, mm, mpa, newton);
    return {load.fx, load.fy};
}

// The portal with its beam rigidly joined to the columns and ratio times stiffer than them:
// stable however stiff the beam, the columns swaying as cantilevers from it. As a mechanism
// the columns are hinged at their tops.
applied stiff_beam_portal(model& m, const unit_system& u, double ratio, bool mechanism)
{
    return portal_frame(m, u, ratio, mechanism ? release_moment_j : 0, 0);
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
    // stiffness ratio amplifies (about 1e-5 of the load at 1e9, 1e-3 at 1e10).
    const react_rec& totals = react_results[react_count - 1];
    const double scale = std::fabs(load.fx) + std::fabs(load.fy);
    const double balance = c.ratio > 1e9 ? 1e-2 : 1e-4;
    EXPECT_NEAR(totals.fx, -load.fx, balance * scale) << c.name;
    EXPECT_NEAR(totals.fy, -load.fy, balance * scale) << c.name;
}

std::vector<mechanism_case> all_cases()
{
    struct ratio_row {
        const char* name;
        double ratio;
    };
    // Mechanisms from equal stiffness to a ratio of 1e6; stable structures up to 1e9, and up
    // to 1e10 where one stiff part of a stable structure leaves its softest pivot a real
    // stiffness as small as 1e-11 of its diagonal.
    const std::vector<ratio_row> mechanism_ratios = {
        {"1", 1}, {"1e2", 1e2}, {"6e3", 6e3}, {"1e4", 1e4}, {"1e6", 1e6}};
    const std::vector<ratio_row> stable_ratios = {
        {"1", 1}, {"1e3", 1e3}, {"1e6", 1e6}, {"1e9", 1e9}};
    // The segment arch's member stiffnesses span 1.91 times its factor (named by the span).
    const std::vector<ratio_row> arch_mechanism_factors = {
        {"1", 1}, {"1.9e2", 1e2}, {"1.9e4", 1e4}, {"1e6", 5.2e5}};
    const std::vector<ratio_row> arch_stable_factors = {
        {"1", 1}, {"1.9e6", 1e6}, {"1.9e7", 1e7}, {"1.9e8", 1e8}, {"1.9e9", 1e9}, {"1e10", 5.2e9}};
    const std::vector<ratio_row> stiff_beam_ratios = {
        {"1", 1}, {"1e7", 1e7}, {"1e8", 1e8}, {"1e9", 1e9}, {"1e10", 1e10}};
    struct family {
        const char* name;
        std::function<applied(model&, const unit_system&, double, bool)> build;
        const std::vector<ratio_row>& mechanisms;
        const std::vector<ratio_row>& stable;
    };
    const family families[] = {
        {"Arch", arch, mechanism_ratios, stable_ratios},
        {"Portal", portal, mechanism_ratios, stable_ratios},
        {"SegmentArch", segment_arch, arch_mechanism_factors, arch_stable_factors},
        {"StiffBeamPortal", stiff_beam_portal, mechanism_ratios, stiff_beam_ratios}};
    std::vector<mechanism_case> cases;
    for (const family& f : families)
        for (const unit_system& u : {kip_inch, newton_mm}) {
            for (const ratio_row& r : f.mechanisms)
                cases.push_back({std::string(f.name) + "Mechanism" + u.name + "Ratio" + r.name,
                                 f.build, u, r.ratio, true});
            for (const ratio_row& r : f.stable)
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
                                 else if (ch == '.')
                                     ch = 'p';
                             return name;
                         });

// The stable segment arch whose stiff members push the diagonal of its softest equation to
// 1e10 and more times its pivot, a real stiffness of 411 N/mm: it is not locked, its supports
// carry the whole load, and its deflections are those of the assembled matrix solved densely
// (in long double) without any lock, each to within the rounding of doubles that the
// stiffness span amplifies (a dense solve in doubles strays further: 2e-5 of the largest
// deflection at a factor of 1e7, 6e-5 at 1e8).
struct arch_case {
    const char* name;
    unit_system units;
    double factor;
};

void PrintTo(const arch_case& c, std::ostream* os) { *os << c.name; }

// Per unit of the arch's factor: the totals' share of the load, measured 1e-15 to 1.3e-14; the
// deflections' share of the largest of their kind, measured 3e-14 to 5e-13.
constexpr double totals_rounding_per_factor = 1e-13;
constexpr double deflection_rounding_per_factor = 1e-12;

class StiffSegmentArch : public EngineTest, public ::testing::WithParamInterface<arch_case> {};

// The assembled matrix and load vector of the model, solved by Gaussian elimination with
// partial pivoting in long double: the displacement of every equation.
std::vector<long double> dense_solution()
{
    find_start_joint();
    band_min();
    number_dofs();
    calc_col_heights();
    calc_stiff();
    assemble_load_vector();
    EXPECT_EQ(pending_error, 0);
    const int n = equation_count;
    std::vector<std::vector<long double>> a(n, std::vector<long double>(n + 1, 0));
    for (int c = 1; c <= n; ++c) {
        const int height = sumhts[c - 1] - (c > 1 ? sumhts[c - 2] : 0);
        for (int i = c - height + 1; i <= c; ++i)
            a[i - 1][c - 1] = a[c - 1][i - 1] = stiff_matrix[diag_pos(c) - (c - i)];
        a[c - 1][n] = vector[c - 1];
    }
    for (int p = 0; p < n; ++p) {
        int best = p;
        for (int r = p + 1; r < n; ++r)
            if (std::fabs(a[r][p]) > std::fabs(a[best][p]))
                best = r;
        std::swap(a[p], a[best]);
        for (int r = p + 1; r < n; ++r) {
            const long double f = a[r][p] / a[p][p];
            for (int c = p; c <= n; ++c)
                a[r][c] -= f * a[p][c];
        }
    }
    std::vector<long double> x(n);
    for (int p = n - 1; p >= 0; --p) {
        long double sum = a[p][n];
        for (int c = p + 1; c < n; ++c)
            sum -= a[p][c] * x[c];
        x[p] = sum / a[p][p];
    }
    return x;
}

TEST_P(StiffSegmentArch, IsNotLockedAndBalancesItsLoads)
{
    const arch_case& c = GetParam();
    const applied load = segment_arch(m, c.units, c.factor, false);
    const std::vector<long double> dense = dense_solution();
    std::vector<int> equations(nodedof, nodedof + joint_count * 6);
    solve_model();
    ASSERT_EQ(pending_error, 0);
    EXPECT_EQ(lock_list(), "");
    EXPECT_EQ(locks_logged, 0);
    const react_rec& totals = react_results[react_count - 1];
    const double load_size = std::fabs(load.fx) + std::fabs(load.fy);
    EXPECT_NEAR(totals.fx, -load.fx, totals_rounding_per_factor * c.factor * load_size);
    EXPECT_NEAR(totals.fy, -load.fy, totals_rounding_per_factor * c.factor * load_size);
    // Translations and rotations, each against the largest of its kind.
    const int slots[] = {0, 1, 5};
    double largest[2] = {0, 0};
    for (int j = 0; j < joint_count; ++j)
        for (int s : slots)
            if (const int e = equations[j * 6 + s]; e > 0)
                largest[s == 5] = std::max(largest[s == 5], double(std::fabs(dense[e - 1])));
    for (int j = 0; j < joint_count; ++j) {
        const deflect_rec& d = deflect_results[j];
        const double values[] = {d.dx, d.dy, d.rz};
        for (int q = 0; q < 3; ++q) {
            const int e = equations[j * 6 + slots[q]];
            const double expected = e > 0 ? double(dense[e - 1]) : 0;
            const double bound = deflection_rounding_per_factor * c.factor * largest[slots[q] == 5];
            EXPECT_NEAR(values[q], expected, bound)
                << "joint " << j + 1 << " slot " << slots[q];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Ratios, StiffSegmentArch,
                         ::testing::Values(arch_case{"NewtonMm1p9e6", newton_mm, 1e6},
                                           arch_case{"NewtonMm1p9e7", newton_mm, 1e7},
                                           arch_case{"NewtonMm1p9e8", newton_mm, 1e8},
                                           arch_case{"KipInch1p9e6", kip_inch, 1e6},
                                           arch_case{"KipInch1p9e7", kip_inch, 1e7},
                                           arch_case{"KipInch1p9e8", kip_inch, 1e8}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
