// The factorization and substitutions with AVX2 and FMA against the plain loops: the same lock
// decisions and the same bits, on models near instability and on profiles whose columns start
// in order and out of order; the lock decisions near the threshold as the pivot test makes them.
#include "tests/engine/engine_fixture.h"
#include "engine/errors.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace engine_test;

namespace {

// What a solve produced: its error, the lock list, and every joint deflection and reaction.
struct outcome {
    int error = 0;
    int logged = 0;
    std::string locks;
    std::vector<double> deflections, reactions;
};

// The same bits.
bool same_bits(const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

struct factor_case {
    const char* name;
    std::function<void(model&)> build;
    bool locked; // some equation is listed as locked
};

// Portal 1 (0,0), 2 (0,h), 3 (h,h), 4 (h,0) pinned at both bases with its beam hinged at both
// ends: a sway mechanism, here held by a horizontal spring of stiffness k at joint 3.
void sway_portal(model& m, double h, double inertia, double modulus, double k)
{
    m.joint(0, 0);
    m.joint(0, h);
    m.joint(h, h);
    m.joint(h, 0);
    m.member(1, 2, 20, inertia, modulus);
    m.member(2, 3, 20, inertia, modulus, release_moment_i | release_moment_j);
    m.member(4, 3, 20, inertia, modulus);
    m.support(1, 4, 4, 0);
    m.support(4, 4, 4, 0);
    if (k > 0)
        m.support(3, 2, 0, 0, k);
    m.joint_load(2, 'L', 'X', 10);
}

// A frame of bays x storeys with every member in segments pieces: long columns of the
// profile, most of them starting in order, a few out of order where the numbering's waves
// meet.
void segmented_frame(model& m, int bays, int storeys, int segments, bool with_spring)
{
    std::vector<std::vector<int>> grid(storeys + 1, std::vector<int>(bays + 1));
    for (int level = 0; level <= storeys; ++level)
        for (int col = 0; col <= bays; ++col)
            grid[level][col] = m.joint(240.0 * col, 144.0 * level);
    auto split = [&m, segments](int a, int b, double inertia, int releases) {
        const joint_rec pa = joint_data[a - 1], pb = joint_data[b - 1];
        int prev = a;
        for (int s = 1; s <= segments; ++s) {
            const int next = s == segments
                                 ? b
                                 : m.joint(pa.x + (pb.x - pa.x) * s / segments,
                                           pa.y + (pb.y - pa.y) * s / segments);
            m.member(prev, next, 20, inertia, 29000, s == 1 ? releases : 0);
            prev = next;
        }
    };
    for (int level = 0; level < storeys; ++level)
        for (int col = 0; col <= bays; ++col)
            split(grid[level][col], grid[level + 1][col], 800, 0);
    for (int level = 1; level <= storeys; ++level)
        for (int bay = 0; bay < bays; ++bay)
            split(grid[level][bay], grid[level][bay + 1], 1200,
                  level == storeys ? release_moment_i : 0);
    for (int col = 0; col <= bays; ++col)
        m.support(grid[0][col], 4, 4, col == 1 && with_spring ? 2 : 4, 0, 0, 5e6);
    m.joint_load(grid[storeys][0], 'L', 'X', 10);
    m.joint_load(grid[1][bays], 'L', 'Y', -4);
    for (int member = 1; member <= member_count; member += 7)
        m.dist_load(member, 'Y', -0.1, -0.2);
    m.point_load(3, 'Y', -5, 30);
}

class Factor : public EngineTest, public ::testing::WithParamInterface<factor_case> {
protected:
    outcome solve_with(bool vector_loops)
    {
        vector_factor = vector_loops;
        matrix_current = 0;
        solve_model();
        vector_factor = true;
        outcome o;
        o.error = pending_error;
        o.logged = locks_logged;
        o.locks = lock_list();
        if (o.error)
            return o;
        for (int j = 0; j < joint_count; ++j) {
            const deflect_rec& d = deflect_results[j];
            o.deflections.insert(o.deflections.end(), {d.dx, d.dy, d.rz});
        }
        for (int r = 0; r < react_count; ++r) {
            const react_rec& x = react_results[r];
            o.reactions.insert(o.reactions.end(), {x.fx, x.fy, x.mz});
        }
        return o;
    }
};

TEST_P(Factor, VectorLoopsTakeThePlainLoopsDecisions)
{
    GetParam().build(m);
    const outcome plain = solve_with(false);
    const outcome vec = solve_with(true);
    ASSERT_EQ(plain.error, 0);
    ASSERT_EQ(vec.error, 0);
    EXPECT_EQ(vec.locks, plain.locks);
    EXPECT_EQ(vec.logged, plain.logged);
    EXPECT_EQ(!plain.locks.empty(), GetParam().locked) << plain.locks;
    EXPECT_TRUE(same_bits(vec.deflections, plain.deflections));
    EXPECT_TRUE(same_bits(vec.reactions, plain.reactions));
}

// The sway portal's spring k against the columns' bending stiffness 3 EI / h^3: far above
// the lock threshold, near it on both sides, below it, and none (a mechanism, whose pivot is
// rounding noise of either sign). At 1e-11 the pivot is 7.5e-12 of its diagonal but a real
// stiffness, and stays; at 1e-13 it is lost in the rounding of the columns' stiffness.
INSTANTIATE_TEST_SUITE_P(
    Models, Factor,
    ::testing::Values(
        factor_case{"SwayHeldFirmly",
                    [](model& m) { sway_portal(m, 120, 500, 29000, 1e-2 * 3 * 29000 * 500 / 1728000.0); },
                    false},
        factor_case{"SwayHeldJustAboveTheThreshold",
                    [](model& m) { sway_portal(m, 120, 500, 29000, 3e-9 * 3 * 29000 * 500 / 1728000.0); },
                    false},
        factor_case{"SwayHeldFarBelowTheRelativeBound",
                    [](model& m) { sway_portal(m, 120, 500, 29000, 1e-11 * 3 * 29000 * 500 / 1728000.0); },
                    false},
        factor_case{"SwayHeldJustBelowTheThreshold",
                    [](model& m) { sway_portal(m, 120, 500, 29000, 1e-13 * 3 * 29000 * 500 / 1728000.0); },
                    true},
        factor_case{"SwayMechanismKipInch", [](model& m) { sway_portal(m, 120, 500, 29000, 0); },
                    true},
        factor_case{"SwayMechanismNewtonMillimetre",
                    [](model& m) { sway_portal(m, 3000, 2.5e8, 200000, 0); }, true},
        factor_case{"ArchMechanism", [](model& m) { released_arch(m, 1, true); }, true},
        factor_case{"FrameColumnsInOrderAndOutOfOrder",
                    [](model& m) { segmented_frame(m, 2, 2, 5, true); }, false},
        factor_case{"WideFrameWithLongColumns",
                    [](model& m) { segmented_frame(m, 4, 2, 2, false); }, false}),
    [](const ::testing::TestParamInfo<factor_case>& info) { return std::string(info.param.name); });

// A re-solve with the factor kept substitutes with either loops into the same bits as the
// full solve of the plain loops.
TEST_F(Factor, SubstitutionsAgreeOnAKeptFactor)
{
    segmented_frame(m, 2, 2, 5, true);
    const outcome plain = solve_with(false);
    ASSERT_EQ(plain.error, 0);
    for (bool vector_loops : {false, true}) {
        vector_factor = vector_loops;
        solve_model();
        vector_factor = true;
        ASSERT_EQ(pending_error, 0);
        ASSERT_EQ(matrix_current, 1);
        std::vector<double> d;
        for (int j = 0; j < joint_count; ++j)
            d.insert(d.end(), {deflect_results[j].dx, deflect_results[j].dy, deflect_results[j].rz});
        EXPECT_TRUE(same_bits(plain.deflections, d)) << vector_loops;
    }
}

// Counts the progress steps and cancels at a given one.
struct step_sink : solve_progress {
    int steps = 0, cancel_at = -1;
    void set_text(const char*) override {}
    void set_range(int, int) override {}
    void set_pos(int) override { ++steps; }
    bool cancel_requested() override { return steps == cancel_at; }
};

// A pivot of the kept factor below 1e-8 (first, in the middle, last) ends the back
// substitution with 2010 after the same progress steps on both paths, every third column from
// the last one down to the highest small pivot (column 2 at the lowest); Cancel ends it with
// 2062 where it was pressed; a pivot just at 1e-8 passes.
TEST_F(Factor, BackSubstitutionStopsAtASmallPivotAfterTheSameSteps)
{
    segmented_frame(m, 2, 2, 5, true);
    ASSERT_EQ(solve_with(false).error, 0);
    ASSERT_EQ(equation_count, 147);
    const std::vector<double> factor(stiff_matrix, stiff_matrix + profile_terms);
    struct pivot_case {
        int column, other; // 1-based columns given the value; 0: none
        double value;
        int cancel_at;
        int error;
    };
    const int n = equation_count;
    // Two small pivots side by side (for this frame's 147 equations in one group of four
    // columns, then in neighbouring groups) and far apart: the highest one counts.
    const pivot_case cases[] = {{1, 0, 0, -1, error_instability},
                                {n / 2, 0, 5e-9, -1, error_instability},
                                {n / 2 + 1, 0, 0, -1, error_instability},
                                {n, 0, -1, -1, error_instability},
                                {n / 2, n / 2 + 1, 0, -1, error_instability},
                                {n / 2 + 3, n / 2 + 4, 0, -1, error_instability},
                                {n - 1, 3, 0, -1, error_instability},
                                {n / 2, 0, 1e-8, -1, 0},
                                {n / 2, 0, 0, 2, error_solve_cancelled},
                                {0, 0, 0, 3, error_solve_cancelled}};
    // The bar's positions: 0, then one for each multiple of 3 from n down to column lo.
    auto positions_down_to = [n](int lo) { return 1 + n / 3 - (lo - 1) / 3; };
    for (const pivot_case& c : cases) {
        int steps[2] = {};
        for (bool vector_loops : {false, true}) {
            std::copy(factor.begin(), factor.end(), stiff_matrix);
            for (int column : {c.column, c.other})
                if (column)
                    stiff_matrix[diag_pos(column)] = c.value;
            std::fill(vector, vector + n, 1.0);
            step_sink sink;
            sink.cancel_at = c.cancel_at;
            solve_progress_sink = &sink;
            vector_factor = vector_loops;
            pending_error = 0;
            back_substitute();
            vector_factor = true;
            solve_progress_sink = nullptr;
            EXPECT_EQ(pending_error, c.error) << c.column << " " << vector_loops;
            steps[vector_loops] = sink.steps;
        }
        EXPECT_EQ(steps[0], steps[1]) << c.column;
        if (c.cancel_at < 0) {
            const int highest = std::max(c.column, c.other);
            EXPECT_EQ(steps[0], positions_down_to(c.error ? std::max(highest, 2) : 2)) << c.column;
        }
    }
    pending_error = 0;
}

// The substitutions follow the profile that sumhts holds: a factor of one frame substituted
// after another frame was factorized (with another profile) gives the bits it gave at first.
TEST_F(Factor, SubstitutionFollowsTheProfileInSumhts)
{
    segmented_frame(m, 4, 2, 2, false);
    ASSERT_EQ(solve_with(false).error, 0);
    const int n = equation_count, terms = profile_terms;
    const std::vector<int> heights(sumhts, sumhts + n);
    const std::vector<double> factor(stiff_matrix, stiff_matrix + terms);
    assemble_load_vector();
    const std::vector<double> loads(vector, vector + n);
    back_substitute();
    ASSERT_EQ(pending_error, 0);
    const std::vector<double> solution(vector, vector + n);

    new_model_reset();
    segmented_frame(m, 2, 2, 5, true);
    for (bool vector_loops : {false, true}) {
        ASSERT_EQ(solve_with(vector_loops).error, 0);
        ASSERT_NE(equation_count, n);
        // The first frame's factor and loads in place of the second's.
        free_engine_arrays();
        equation_count = n;
        profile_terms = terms;
        sumhts = new int[n + 5]();
        std::copy(heights.begin(), heights.end(), sumhts);
        stiff_matrix = new double[terms + 100]();
        std::copy(factor.begin(), factor.end(), stiff_matrix);
        vector = new double[n + 100]();
        std::copy(loads.begin(), loads.end(), vector);
        vector_factor = vector_loops;
        back_substitute();
        vector_factor = true;
        ASSERT_EQ(pending_error, 0);
        EXPECT_TRUE(same_bits(solution, std::vector<double>(vector, vector + n))) << vector_loops;
        free_engine_arrays();
        matrix_current = 0;
    }
}

} // namespace
