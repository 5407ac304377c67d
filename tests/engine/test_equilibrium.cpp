// A larger frame under loads of every kind: the reactions balance the applied loads.
#include "tests/engine/engine_fixture.h"

#include <cmath>

using namespace engine_test;

namespace {

// Sums forces and their moment about the origin, so applied loads and reactions can be compared in
// one frame.
struct resultant {
    double fx = 0, fy = 0, m = 0; // moment about the origin, counterclockwise
    void force(double x, double y, double px, double py)
    {
        fx += px;
        fy += py;
        // Counterclockwise moment of (px, py) applied at (x, y): 10 in Y at x = 300 adds 3000.
        m += x * py - y * px;
    }
};

// Global components of one unit of a member load in direction code dir, per unit of length.
void direction(int dir, double c, double s, double* gx, double* gy)
{
    *gx = *gy = 0;
    // 'x' and 'y' follow the member axes. 'L' and 'V' act in X or Y scaled by |s| or |c|, so the
    // total over the length equals the load over the member's projection.
    switch (dir) {
    case 'X': *gx = 1; break;
    case 'Y': *gy = 1; break;
    case 'x': *gx = c, *gy = s; break;
    case 'y': *gx = -s, *gy = c; break;
    case 'L': *gx = std::fabs(s); break;
    case 'V': *gy = std::fabs(c); break;
    }
}

resultant applied_loads()
{
    resultant r;
    // Joint loads other than X and Y are added straight into m as moments.
    for (int i = 0; i < node_load_count; ++i) {
        const node_load_rec& l = all_node_loads[i];
        const joint_rec& j = joint_data[l.joint - 1];
        if (l.dir == 'X')
            r.force(j.x, j.y, l.value, 0);
        else if (l.dir == 'Y')
            r.force(j.x, j.y, 0, l.value);
        else
            r.m += l.value;
    }
    auto geometry = [](int member, double* x0, double* y0, double* c, double* s, double* len) {
        const bm_rec& b = bm_data[member - 1];
        const joint_rec& a = joint_data[b.i_joint - 1];
        const joint_rec& e = joint_data[b.j_joint - 1];
        *len = std::hypot(e.x - a.x, e.y - a.y);
        *x0 = a.x, *y0 = a.y, *c = (e.x - a.x) / *len, *s = (e.y - a.y) / *len;
    };
    for (int i = 0; i < point_load_count; ++i) {
        const point_load_rec& p = all_point_loads[i];
        double x0, y0, c, s, len;
        geometry(p.member, &x0, &y0, &c, &s, &len);
        if (p.dir == point_moment_dir) {
            r.m += p.value;
            continue;
        }
        // A negative location is a percentage of the length: -40 on a member 200 long lies 80 from
        // joint I.
        const double a = p.location < 0 ? -p.location / 100 * len : p.location;
        double gx, gy;
        direction(p.dir, c, s, &gx, &gy);
        r.force(x0 + a * c, y0 + a * s, p.value * gx, p.value * gy);
    }
    for (int i = 0; i < dist_load_count; ++i) {
        const dist_load_rec& d = all_direct_dist_loads[i];
        double x0, y0, c, s, len;
        geometry(d.member, &x0, &y0, &c, &s, &len);
        // An end of 0 stands for the full length.
        const double x1 = d.x_start, x2 = d.x_end == 0 ? len : d.x_end;
        const double total = (d.w_start + d.w_end) / 2 * (x2 - x1);
        // The centroid of a trapezoid: 0.1 to 0.3 over 20..150 totals 0.2 * 130 = 26, acting at 20
        // + 130 * 0.7 / 1.2 = 95.83.
        const double centroid = x1 + (x2 - x1) * (d.w_start + 2 * d.w_end) / (3 * (d.w_start + d.w_end));
        double gx, gy;
        direction(d.dir, c, s, &gx, &gy);
        r.force(x0 + centroid * c, y0 + centroid * s, total * gx, total * gy);
    }
    return r;
}

using Equilibrium = EngineTest;

TEST_F(Equilibrium, ReactionsBalanceEveryKindOfLoad)
{
    // Two bays, three storeys, a sloping roof member, hinges, a spring base.
    const double xs[3] = {0, 300, 500};
    int grid[4][3];
    // Joints are numbered level by level, so the columns become members 1 to 9 and the beams
    // members 10 to 15, the numbers the loads below use.
    for (int level = 0; level < 4; ++level)
        for (int col = 0; col < 3; ++col)
            grid[level][col] = m.joint(xs[col], 150.0 * level);
    const int ridge = m.joint(150, 700);
    for (int level = 0; level < 3; ++level)
        for (int col = 0; col < 3; ++col)
            m.member(grid[level][col], grid[level + 1][col], 30, 800 + 100 * col, 29000);
    for (int level = 1; level < 4; ++level)
        for (int bay = 0; bay < 2; ++bay)
            m.member(grid[level][bay], grid[level][bay + 1], 25, 1500, 29000,
                     level == 3 && bay == 1 ? release_moment_i | release_moment_j : 0);
    const int rafter1 = m.member(grid[3][0], ridge, 20, 600, 29000);
    const int rafter2 = m.member(ridge, grid[3][1], 20, 600, 29000, release_moment_j);
    m.support(grid[0][0], 4, 4, 4);
    // This base has a rotation spring of 2e6; the next has a vertical spring of 5e5.
    m.support(grid[0][1], 4, 4, 2, 0, 0, 2e6);
    m.support(grid[0][2], 4, 2, 0, 0, 5e5, 0);

    m.joint_load(grid[2][0], 'L', 'X', 12);
    m.joint_load(grid[3][2], 'L', 'Y', -8);
    m.joint_load(grid[1][1], 'L', 'z', 150);
    m.point_load(10, 'Y', -6, 120);
    m.point_load(11, 'Y', -4, -30);
    m.point_load(2, 'X', 3, 60);
    m.point_load(rafter1, 'y', -5, -40);
    m.point_load(rafter2, 'x', 2, 100);
    m.point_load(12, point_moment_dir, 75, 80);
    m.dist_load(13, 'Y', -0.2, -0.2);
    m.dist_load(14, 'Y', -0.1, -0.3, 20, 150);
    m.dist_load(3, 'X', 0.05, 0.15, 0, 100);
    m.dist_load(rafter1, 'V', -0.2, -0.2);
    m.dist_load(rafter2, 'L', 0.1, 0.2, -10, -90);
    m.dist_load(15, 'y', -0.15, -0.05, 0, 0);
    m.dist_load(5, 'x', 0.02, 0.02, 30, 120);
    solve_model();
    ASSERT_EQ(pending_error, 0);
    // The lock list must be empty before the balance checks.
    ASSERT_EQ(lock_list(), "");

    // The load on the second rafter has percent locations: its extent in length.
    double len = 0;
    {
        const bm_rec& b = bm_data[rafter2 - 1];
        const joint_rec& a = joint_data[b.i_joint - 1];
        const joint_rec& e = joint_data[b.j_joint - 1];
        len = std::hypot(e.x - a.x, e.y - a.y);
    }
    // The rafter2 load, third from the last distributed load, was given as -10 to -90 percent.
    // applied_loads reads x_start and x_end as lengths, so they are rewritten here as 10% and 90%
    // of the length.
    all_direct_dist_loads[dist_load_count - 3].x_start = 0.10 * len;
    all_direct_dist_loads[dist_load_count - 3].x_end = 0.90 * len;
    const resultant applied = applied_loads();

    resultant reactions;
    // The last reaction row holds the totals, so it is left out of this sum and compared
    // afterwards.
    for (int r = 0; r < react_count - 1; ++r) {
        const react_rec& row = react_results[r];
        const joint_rec& j = joint_data[row.joint - 1];
        reactions.force(j.x, j.y, row.fx, row.fy);
        reactions.m += row.mz;
    }
    const double scale = std::fabs(applied.fx) + std::fabs(applied.fy);
    EXPECT_NEAR(reactions.fx, -applied.fx, 1e-7 * scale);
    EXPECT_NEAR(reactions.fy, -applied.fy, 1e-7 * scale);
    // The tolerance grows by 700, the ridge height, which is the largest coordinate and so the
    // largest lever arm.
    EXPECT_NEAR(reactions.m, -applied.m, 1e-7 * scale * 700);
    const react_rec& totals = react_results[react_count - 1];
    EXPECT_NEAR(totals.fx, reactions.fx, 1e-9 * scale);
    EXPECT_NEAR(totals.fy, reactions.fy, 1e-9 * scale);

    // Each member's curve meets its joints where no translation is released.
    for (int i = 1; i <= member_count; ++i) {
        const bm_rec& b = bm_data[i - 1];
        const deflect_rec& dj = deflect_results[b.j_joint - 1];
        const joint_rec& a = joint_data[b.i_joint - 1];
        const joint_rec& e = joint_data[b.j_joint - 1];
        const double l = std::hypot(e.x - a.x, e.y - a.y);
        const double c = (e.x - a.x) / l, s = (e.y - a.y) / l;
        const disp_rec& end = disp_at(i, result_points - 1);
        // Joint J's global displacement turned into member axes: across the member -s dx + c dy,
        // along it c dx + s dy. No member here releases a translation, so every member is checked.
        EXPECT_NEAR(end.dy, -s * dj.dx + c * dj.dy, 1e-9) << "member " << i;
        EXPECT_NEAR(end.dx, c * dj.dx + s * dj.dy, 1e-9) << "member " << i;
    }
}

} // namespace
