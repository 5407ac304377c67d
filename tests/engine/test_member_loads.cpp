// The section values of members with several loads: they add up, load by load, whatever the
// loads share (a result point, a member, the span between two points).
#include "tests/engine/engine_fixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace engine_test;

namespace {

struct member_load_spec {
    bool point;
    int member, dir;
    double w1, w2; // a point load's value and location; a distributed load's intensities
    double x1, x2;
};

struct superposition_case {
    const char* name;
    std::vector<member_load_spec> loads;
};

// A continuous beam of two spans of 100, pinned at the left and on rollers at the others.
void two_spans(model& m)
{
    m.joint(0, 0);
    m.joint(100, 0);
    m.joint(200, 0);
    m.member(1, 2, 10, 50, 1000);
    m.member(2, 3, 10, 50, 1000);
    m.support(1, 4, 4, 0);
    m.support(2, 0, 4, 0);
    m.support(3, 0, 4, 0);
}

void add(model& m, const member_load_spec& l)
{
    if (l.point)
        m.point_load(l.member, l.dir, l.w1, l.w2);
    else
        m.dist_load(l.member, l.dir, l.w1, l.w2, l.x1, l.x2);
}

// The values of the member tables that are linear in the loads.
std::vector<double> linear_values()
{
    std::vector<double> v;
    const std::size_t records = std::size_t(member_count) * result_points;
    for (std::size_t r = 0; r < records; ++r) {
        const force_rec& f = force_results[r];
        const disp_rec& d = disp_results[r];
        v.insert(v.end(), {f.axial, f.shear_y, f.moment_z, d.dx, d.dy});
    }
    return v;
}

class MemberLoads : public EngineTest, public ::testing::WithParamInterface<superposition_case> {
protected:
    std::vector<double> solved(const std::vector<member_load_spec>& loads)
    {
        new_model_reset();
        free_engine_arrays();
        two_spans(m);
        for (const member_load_spec& l : loads)
            add(m, l);
        solve_model();
        EXPECT_EQ(pending_error, 0);
        return linear_values();
    }
};

TEST_P(MemberLoads, AddUpLoadByLoad)
{
    const superposition_case& c = GetParam();
    const std::vector<double> all = solved(c.loads);
    std::vector<double> sum(all.size(), 0.0);
    for (const member_load_spec& l : c.loads) {
        const std::vector<double> one = solved({l});
        ASSERT_EQ(one.size(), sum.size());
        for (std::size_t i = 0; i < sum.size(); ++i)
            sum[i] += one[i];
    }
    // Per column (axial, shear, moment, dx, dy): equal to a small part of its largest value,
    // values near 0 being zeroed in the tables.
    for (std::size_t column = 0; column < 5; ++column) {
        double largest = 0;
        for (std::size_t i = column; i < all.size(); i += 5)
            largest = std::max(largest, std::fabs(all[i]));
        ASSERT_GT(largest, 0) << "column " << column;
        for (std::size_t i = column; i < all.size(); i += 5)
            ASSERT_NEAR(all[i], sum[i], 1e-9 * largest + 1e-7)
                << "column " << column << " record " << i / 5;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MemberLoads,
    ::testing::Values(
        // A point force, a moment, an axial force and the start of a load at one point.
        superposition_case{"OnePoint",
                           {{true, 1, 'Y', -5, 50, 0, 0},
                            {true, 1, point_moment_dir, 40, 50, 0, 0},
                            {true, 1, 'x', 3, 50, 0, 0},
                            {false, 1, 'Y', -0.2, -0.1, 50, 0},
                            {true, 2, 'Y', -2, 25, 0, 0}}},
        // Loads ending inside the member, at its end and starting at its start; point loads at
        // both ends.
        superposition_case{"Ends",
                           {{false, 1, 'X', 0.5, -0.5, 10, 37.5},
                            {false, 1, 'Y', -0.1, -0.3, 20, 0},
                            {false, 2, 'Y', -0.3, 0.1, 0, 0},
                            {true, 2, 'Y', -4, 100, 0, 0},
                            {true, 2, 'Y', -4, 0, 0, 0},
                            {true, 1, 'x', 2, -40, 0, 0}}},
        // Several loads between the same two result points, on both members.
        superposition_case{"OneSpacing",
                           {{true, 1, 'Y', -3, 30, 0, 0},
                            {true, 1, 'Y', 2, 30.4, 0, 0},
                            {true, 1, point_moment_dir, -15, 30.8, 0, 0},
                            {false, 1, 'Y', -0.5, -0.5, 29.9, 30.3},
                            {true, 2, 'Y', -3, 30.2, 0, 0},
                            {false, 2, 'X', 0.2, 0.4, 30.1, 90}}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
