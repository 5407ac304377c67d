// The member records written four stations at a time against those of the plain path, on
// members whose straight lines or ratios sit on the tests that the fast writing leaves out
// where a member cannot need them: a value zeroed at a station, a deflection too small to
// measure on a member shorter than an inch.
#include "tests/engine/engine_fixture.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace engine_test;

namespace {

struct station_case {
    const char* name;
    std::function<void(model&)> build;
    // What the records must show, so that the case really reaches the test it is about.
    std::function<void()> expect;
};

class StationRecords : public EngineTest, public ::testing::WithParamInterface<station_case> {};

std::vector<force_rec> forces_now()
{
    return {force_results, force_results + std::size_t(member_count) * result_points};
}

std::vector<disp_rec> disps_now()
{
    return {disp_results, disp_results + std::size_t(member_count) * result_points};
}

TEST_P(StationRecords, VectorPathEqualsThePlainOne)
{
    GetParam().build(m);
    struct run {
        std::vector<force_rec> forces;
        std::vector<disp_rec> disps;
        double scale;
    };
    std::vector<run> runs;
    // Plain, then four at a time into new tables, then into the kept tables of another solve.
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE("pass " + std::to_string(pass));
        vector_stations = pass != 0;
        if (pass != 2)
            free_results();
        solve_model();
        vector_stations = true;
        ASSERT_EQ(pending_error, 0);
        if (pass == 1)
            GetParam().expect();
        runs.push_back({forces_now(), disps_now(), defl_scale});
    }
    const std::size_t records = runs[0].forces.size();
    for (std::size_t r = 1; r < runs.size(); ++r) {
        EXPECT_EQ(std::memcmp(runs[0].forces.data(), runs[r].forces.data(),
                              records * sizeof(force_rec)),
                  0)
            << "force records of pass " << r;
        EXPECT_EQ(std::memcmp(runs[0].disps.data(), runs[r].disps.data(),
                              records * sizeof(disp_rec)),
                  0)
            << "deflection records of pass " << r;
        EXPECT_EQ(runs[0].scale, runs[r].scale);
    }
}

// Three spans of 100 (stations 100 / 96 apart) loaded antisymmetrically: the middle member's
// moment crosses zero at its middle station, where rounding leaves a trace of a value that
// the zeroing must take away.
void three_span_beam(model& m, double load_left, double load_right)
{
    m.joint(0, 0);
    m.joint(100, 0);
    m.joint(200, 0);
    m.joint(300, 0);
    m.member(1, 2, 10, 50, 1000);
    m.member(2, 3, 10, 50, 1000);
    m.member(3, 4, 10, 50, 1000);
    m.support(1, 4, 4, 0);
    m.support(2, 0, 4, 0);
    m.support(3, 0, 4, 0);
    m.support(4, 0, 4, 0);
    m.point_load(1, 'Y', load_left, -50);
    m.point_load(3, 'Y', load_right, -50);
}

INSTANTIATE_TEST_SUITE_P(
    Members, StationRecords,
    ::testing::Values(
        station_case{"MomentCrossesZeroAtTheMiddleStation",
                     [](model& m) { three_span_beam(m, -7.3, 7.3); },
                     [] {
                         // Antisymmetric: the middle member's moment is zero at midspan.
                         EXPECT_EQ(force_at(2, 48).moment_z, 0.0);
                         EXPECT_NE(force_at(2, 47).moment_z, 0.0);
                     }},
        station_case{"AxialLineCrossesZeroAtTheMiddleStation",
                     [](model& m) {
                         m.joint(0, 0);
                         m.joint(100, 0);
                         m.member(1, 2, 10, 50, 1000);
                         m.support(1, 2, 4, 4, 300);
                         m.support(2, 2, 4, 4, 300);
                         m.joint_load(1, 'L', 'X', -3.7);
                         m.joint_load(2, 'L', 'X', 3.7);
                     },
                     [] {
                         EXPECT_EQ(disp_at(1, 48).dx, 0.0);
                         EXPECT_LT(disp_at(1, 0).dx, 0.0);
                         EXPECT_GT(disp_at(1, 96).dx, 0.0);
                     }},
        station_case{"AxialLineStartsAtZero",
                     [](model& m) {
                         m.joint(0, 0);
                         m.joint(0, 50);
                         m.joint(40, 50);
                         m.member(1, 2, 10, 50, 1000);
                         m.member(2, 3, 10, 50, 1000);
                         m.support(1, 4, 4, 4);
                         m.joint_load(3, 'L', 'Y', -2);
                     },
                     [] { EXPECT_EQ(disp_at(1, 0).dx, 0.0); }},
        // Half an inch: a deflection of 1e-4 or less is not measured (ratio 10000) although
        // the length over it is only 5000.
        station_case{"ShortMemberWithTooSmallADeflection",
                     [](model& m) {
                         m.joint(0, 0);
                         m.joint(0.5, 0);
                         m.member(1, 2, 10, 50, 1000);
                         m.support(1, 4, 4, 4);
                         m.joint_load(2, 'L', 'Y', -96);
                     },
                     [] {
                         const disp_rec& tip = disp_at(1, result_points - 1);
                         ASSERT_LT(std::fabs(tip.dy), 1e-4);
                         ASSERT_LT(0.5 / std::fabs(tip.dy), ly_ratio_limit);
                         EXPECT_EQ(tip.ly_ratio, ly_ratio_limit);
                     }},
        station_case{"ShortLoadedMember",
                     [](model& m) {
                         m.joint(0, 0);
                         m.joint(0.5, 0);
                         m.member(1, 2, 10, 50, 1000);
                         m.support(1, 4, 4, 4);
                         m.dist_load(1, 'Y', -512, -512);
                     },
                     [] {
                         const disp_rec& tip = disp_at(1, result_points - 1);
                         ASSERT_LT(std::fabs(tip.dy), 1e-4);
                         ASSERT_LT(0.5 / std::fabs(tip.dy), ly_ratio_limit);
                         EXPECT_EQ(tip.ly_ratio, ly_ratio_limit);
                     }}),
    [](const auto& info) { return std::string(info.param.name); });

// Members of fewer than four result points take one group of four stations with the last one
// repeated: the records are those of the stations themselves, from both builds. Simply
// supported under -2 a unit length (L 100, E 1000, I 50): shear 100 at end I, -100 at end J,
// moment 2500 and deflection -52.083333 at midspan; a cantilever with -10 at its tip: moment
// -1000 at the support, -500 at midspan, deflection -20.833333 there and -66.666667 at the tip.
struct few_points_case {
    const char* name;
    int points;
    bool loaded; // the uniform load, else the tip load (a member without member loads)
};

class FewResultPoints : public EngineTest, public ::testing::WithParamInterface<few_points_case> {};

TEST_P(FewResultPoints, AreTheirStationsRecords)
{
    const few_points_case& c = GetParam();
    m.joint(0, 0);
    m.joint(100, 0);
    m.member(1, 2, 10, 50, 1000);
    if (c.loaded) {
        m.support(1, 4, 4, 0);
        m.support(2, 0, 4, 0);
        m.dist_load(1, 'Y', -2, -2);
    } else {
        m.support(1, 4, 4, 4);
        m.joint_load(2, 'L', 'Y', -10);
    }
    result_points = c.points;
    std::vector<force_rec> forces[2];
    std::vector<disp_rec> disps[2];
    for (int pass = 0; pass < 2; ++pass) {
        vector_stations = pass != 0;
        free_results();
        solve_model();
        vector_stations = true;
        ASSERT_EQ(pending_error, 0) << c.name;
        forces[pass] = forces_now();
        disps[pass] = disps_now();
    }
    ASSERT_EQ(forces[0].size(), std::size_t(c.points));
    EXPECT_EQ(std::memcmp(forces[0].data(), forces[1].data(), c.points * sizeof(force_rec)), 0)
        << c.name;
    EXPECT_EQ(std::memcmp(disps[0].data(), disps[1].data(), c.points * sizeof(disp_rec)), 0)
        << c.name;
    const int last = c.points - 1;
    for (int k = 0; k < c.points; ++k) {
        EXPECT_EQ(forces[1][k].member, 0) << c.name << " " << k;
        EXPECT_EQ(forces[1][k].listed, 1) << c.name << " " << k;
        EXPECT_EQ(disps[1][k].lz_ratio, ly_ratio_limit) << c.name << " " << k;
    }
    if (c.loaded) {
        EXPECT_NEAR(forces[1][0].shear_y, 100, 1e-9) << c.name;
        EXPECT_NEAR(forces[1][last].shear_y, -100, 1e-9) << c.name;
    } else {
        EXPECT_NEAR(forces[1][0].moment_z, -1000, 1e-9) << c.name;
        EXPECT_NEAR(disps[1][last].dy, -66.666667, 1e-6) << c.name;
    }
    if (c.points == 3) {
        EXPECT_NEAR(forces[1][1].moment_z, c.loaded ? 2500 : -500, 1e-9) << c.name;
        EXPECT_NEAR(disps[1][1].dy, c.loaded ? -52.083333 : -20.833333, 1e-6) << c.name;
    }
    set_result_points();
}

INSTANTIATE_TEST_SUITE_P(Cases, FewResultPoints,
                         ::testing::Values(few_points_case{"ThreeLoaded", 3, true},
                                           few_points_case{"ThreeUnloaded", 3, false},
                                           few_points_case{"TwoLoaded", 2, true},
                                           few_points_case{"TwoUnloaded", 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
