// A frame solved a second way: every member cut into short beam elements whose ends lie on
// result points, assembled into a dense matrix with the supports eliminated, and solved by
// Gaussian elimination. The nodal values of cubic elements under consistent loads are exact,
// so at those result points the two solutions must agree.
#include "model/codes.h"
#include "model/units.h"
#include "tests/engine/engine_fixture.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using namespace engine_test;

namespace {

constexpr int elements_per_member = 12; // result points 0, 8, ..., 96 become nodes

struct geometry {
    double x0, y0, c, s, l;
};

geometry geometry_of(int member)
{
    const bm_rec& b = bm_data[member - 1];
    const joint_rec& a = joint_data[b.i_joint - 1];
    const joint_rec& e = joint_data[b.j_joint - 1];
    geometry g;
    g.x0 = a.x, g.y0 = a.y;
    g.l = std::hypot(e.x - a.x, e.y - a.y);
    g.c = (e.x - a.x) / g.l, g.s = (e.y - a.y) / g.l;
    return g;
}

// Local (axial, transverse) parts of one unit of load in direction code dir.
void local_parts(int dir, const geometry& g, double* a, double* v)
{
    double gx = 0, gy = 0;
    switch (dir) {
    case 'X': gx = 1; break;
    case 'Y': gy = 1; break;
    case 'x': gx = g.c, gy = g.s; break;
    case 'y': gx = -g.s, gy = g.c; break;
    case 'L': gx = std::fabs(g.s); break;      // per unit of projection on Y
    case 'V': gy = std::fabs(g.c); break;      // per unit of projection on X
    }
    *a = gx * g.c + gy * g.s;
    *v = -gx * g.s + gy * g.c;
}

double location(double stored, double l) { return stored < 0 ? -stored / 100 * l : stored; }

struct element {
    int member;
    double xa, h;
    int dof[6]; // ux, uy, rz at each end, global numbering
};

struct dense_model {
    int count = 0;
    std::vector<element> elements;
    std::vector<double> k, f, u;
    std::vector<char> fixed;
    int add() { return count++; }
    double& at(int r, int c) { return k[std::size_t(r) * count + c]; }
};

void local_stiffness(double h, const bm_rec& b, double out[6][6])
{
    const double ea = b.modulus * b.area / h, ei = b.modulus * b.inertia;
    const double a = 12 * ei / (h * h * h), bb = 6 * ei / (h * h), c4 = 4 * ei / h, c2 = 2 * ei / h;
    const double k[6][6] = {{ea, 0, 0, -ea, 0, 0},       {0, a, bb, 0, -a, bb},
                            {0, bb, c4, 0, -bb, c2},     {-ea, 0, 0, ea, 0, 0},
                            {0, -a, -bb, 0, a, -bb},     {0, bb, c2, 0, -bb, c4}};
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
            out[r][c] = k[r][c];
}

// Consistent local end loads of the member's loads on one element (axial I, shear I, moment I,
// axial J, shear J, moment J).
void element_loads(const element& e, const geometry& g, double q[6])
{
    for (int i = 0; i < 6; ++i)
        q[i] = 0;
    const double h = e.h;
    auto add_force = [&](double s, double a, double v) {
        const double t = (s - e.xa) / h;
        q[0] += a * (1 - t), q[3] += a * t;
        q[1] += v * (1 - 3 * t * t + 2 * t * t * t);
        q[2] += v * h * (t - 2 * t * t + t * t * t);
        q[4] += v * (3 * t * t - 2 * t * t * t);
        q[5] += v * h * (t * t * t - t * t);
    };
    for (int r = 0; r < point_load_count; ++r) {
        const point_load_rec& p = all_point_loads[r];
        if (p.member != e.member)
            continue;
        const double x = location(p.location, g.l);
        if (x < e.xa || x >= e.xa + h)
            continue;
        if (p.dir == point_moment_dir) {
            const double t = (x - e.xa) / h;
            q[1] += p.value * 6 * (t * t - t) / h;
            q[2] += p.value * (1 - 4 * t + 3 * t * t);
            q[4] += p.value * 6 * (t - t * t) / h;
            q[5] += p.value * (3 * t * t - 2 * t);
            continue;
        }
        double a, v;
        local_parts(p.dir, g, &a, &v);
        add_force(x, p.value * a, p.value * v);
    }
    for (int r = 0; r < dist_load_count; ++r) {
        const dist_load_rec& d = all_direct_dist_loads[r];
        if (d.member != e.member)
            continue;
        const double x1 = location(d.x_start, g.l);
        const double x2 = d.x_end == 0 ? g.l : location(d.x_end, g.l);
        const double lo = std::fmax(x1, e.xa), hi = std::fmin(x2, e.xa + h);
        if (hi <= lo)
            continue;
        double a, v;
        local_parts(d.dir, g, &a, &v);
        const double gp[3] = {-std::sqrt(0.6), 0, std::sqrt(0.6)}, gw[3] = {5.0 / 9, 8.0 / 9, 5.0 / 9};
        for (int k = 0; k < 3; ++k) {
            const double s = (lo + hi) / 2 + (hi - lo) / 2 * gp[k];
            const double w = d.w_start + (d.w_end - d.w_start) * (s - x1) / (x2 - x1);
            const double weight = gw[k] * (hi - lo) / 2;
            add_force(s, weight * w * a, weight * w * v);
        }
    }
}

// Rotation of element end values between global (ux, uy, rz) and local (u, v, r).
void to_local(const geometry& g, const double global[6], double local[6])
{
    for (int e = 0; e < 6; e += 3) {
        local[e] = g.c * global[e] + g.s * global[e + 1];
        local[e + 1] = -g.s * global[e] + g.c * global[e + 1];
        local[e + 2] = global[e + 2];
    }
}

void to_global(const geometry& g, const double local[6], double global[6])
{
    for (int e = 0; e < 6; e += 3) {
        global[e] = g.c * local[e] - g.s * local[e + 1];
        global[e + 1] = g.s * local[e] + g.c * local[e + 1];
        global[e + 2] = local[e + 2];
    }
}

// Builds the dense model from the model arrays: Reaction codes fix a direction, spring codes
// add their value; a released end moment gets a rotation of the element's own.
dense_model build_dense(int elements)
{
    dense_model d;
    for (int j = 0; j < joint_count * 3; ++j)
        d.add();
    for (int m = 1; m <= member_count; ++m) {
        const bm_rec& b = bm_data[m - 1];
        const geometry g = geometry_of(m);
        int prev[3] = {(b.i_joint - 1) * 3, (b.i_joint - 1) * 3 + 1, (b.i_joint - 1) * 3 + 2};
        // A released end shear is only built for members along X, whose local y is global Y.
        if (b.releases & release_shear_i)
            prev[1] = d.add();
        if (b.releases & release_moment_i)
            prev[2] = d.add();
        for (int e = 0; e < elements; ++e) {
            element el{m, g.l * e / elements, g.l / elements, {}};
            int next[3];
            if (e + 1 < elements) {
                for (int& n : next)
                    n = d.add();
            } else {
                for (int k = 0; k < 3; ++k)
                    next[k] = (b.j_joint - 1) * 3 + k;
                if (b.releases & release_shear_j)
                    next[1] = d.add();
                if (b.releases & release_moment_j)
                    next[2] = d.add();
            }
            for (int k = 0; k < 3; ++k)
                el.dof[k] = prev[k], el.dof[3 + k] = next[k];
            d.elements.push_back(el);
            for (int k = 0; k < 3; ++k)
                prev[k] = next[k];
        }
    }
    d.k.assign(std::size_t(d.count) * d.count, 0);
    d.f.assign(d.count, 0);
    d.fixed.assign(d.count, 0);
    for (const element& el : d.elements) {
        const bm_rec& b = bm_data[el.member - 1];
        const geometry g = geometry_of(el.member);
        double kl[6][6];
        local_stiffness(el.h, b, kl);
        // Column by column: k_global = T' k T.
        for (int c = 0; c < 6; ++c) {
            double unit[6] = {}, ul[6], col[6], cg[6];
            unit[c] = 1;
            to_local(g, unit, ul);
            for (int r = 0; r < 6; ++r) {
                col[r] = 0;
                for (int q = 0; q < 6; ++q)
                    col[r] += kl[r][q] * ul[q];
            }
            to_global(g, col, cg);
            for (int r = 0; r < 6; ++r)
                d.at(el.dof[r], el.dof[c]) += cg[r];
        }
        double q[6], qg[6];
        element_loads(el, g, q);
        to_global(g, q, qg);
        for (int r = 0; r < 6; ++r)
            d.f[el.dof[r]] += qg[r];
    }
    for (int i = 0; i < node_load_count; ++i) {
        const node_load_rec& l = all_node_loads[i];
        if (l.kind != load_kind_load)
            continue; // settlements are not built here
        const int slot = l.dir == 'X' ? 0 : l.dir == 'Y' ? 1 : 2;
        d.f[(l.joint - 1) * 3 + slot] += l.value;
    }
    for (int i = 0; i < boundary_count; ++i) {
        const boundary_rec& e = boundary_codes[i];
        const int slots[3] = {0, 1, 5};
        for (int k = 0; k < 3; ++k) {
            const int dof = (e.joint - 1) * 3 + k;
            if (e.code[slots[k]] == bc_reaction)
                d.fixed[dof] = 1;
            else if (e.code[slots[k]] == bc_spring)
                d.at(dof, dof) += e.value[slots[k]];
        }
    }
    return d;
}

// Gaussian elimination with partial pivoting over the free directions.
void solve_dense(dense_model& d)
{
    std::vector<int> free;
    for (int i = 0; i < d.count; ++i)
        if (!d.fixed[i])
            free.push_back(i);
    const int n = static_cast<int>(free.size());
    std::vector<double> a(std::size_t(n) * (n + 1));
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c)
            a[std::size_t(r) * (n + 1) + c] = d.at(free[r], free[c]);
        a[std::size_t(r) * (n + 1) + n] = d.f[free[r]];
    }
    auto e = [&a, n](int r, int c) -> double& { return a[std::size_t(r) * (n + 1) + c]; };
    for (int p = 0; p < n; ++p) {
        int best = p;
        for (int r = p + 1; r < n; ++r)
            if (std::fabs(e(r, p)) > std::fabs(e(best, p)))
                best = r;
        for (int c = 0; c <= n; ++c)
            std::swap(e(p, c), e(best, c));
        for (int r = p + 1; r < n; ++r) {
            const double w = e(r, p) / e(p, p);
            if (w == 0)
                continue;
            for (int c = p; c <= n; ++c)
                e(r, c) -= w * e(p, c);
        }
    }
    d.u.assign(d.count, 0);
    for (int p = n - 1; p >= 0; --p) {
        double s = e(p, n);
        for (int c = p + 1; c < n; ++c)
            s -= e(p, c) * d.u[free[c]];
        d.u[free[p]] = s / e(p, p);
    }
}

struct IndependentSolution : EngineTest {
    // Pitched portal: a column, two rafters meeting at the ridge, and a column drawn
    // downwards from the eaves; pinned rafter ends, springs, and loads of every kind.
    void build()
    {
        m.joint(0, 0);
        m.joint(0, 120);
        m.joint(90, 165);
        m.joint(210, 120);
        m.joint(210, 0);
        m.member(1, 2, 20, 800, 29000);
        m.member(2, 3, 15, 500, 29000, release_moment_i);
        m.member(3, 4, 15, 450, 29000, release_moment_j);
        m.member(4, 5, 18, 700, 29000);
        m.support(1, 4, 4, 4);
        m.support(3, 0, 2, 0, 0, 12);
        m.support(5, 4, 4, 2, 0, 0, 4e5);
        m.joint_load(2, 'L', 'X', 6);
        m.joint_load(3, 'L', 'z', 150);
        m.joint_load(4, 'L', 'Y', -3);
        m.point_load(2, 'Y', -4, 37.3);
        m.point_load(1, 'x', -2.5, -41);
        m.point_load(4, point_moment_dir, 90, 50.5);
        m.point_load(3, 'X', 1.5, -63.3);
        m.dist_load(2, 'Y', -0.1, -0.1);
        m.dist_load(3, 'V', -0.05, -0.2, -10, 70.7);
        m.dist_load(1, 'X', 0.05, 0.15, 10.3, 95.1);
        m.dist_load(3, 'L', 0.04, 0.04, 0, 0);
        m.dist_load(4, 'y', 0.1, -0.2, 5, -90);
        m.dist_load(2, 'x', 0.03, 0.01, -20, -80);
    }
};

// Solves the model both ways and compares joint deflections, reactions and, at every node of
// the short elements, the member deflection and section forces. The station dx is left out:
// the engine draws the axial line straight between the member ends, and members may carry
// axial loads along their length.
void expect_agreement(int elements = elements_per_member)
{
    solve_model();
    ASSERT_EQ(pending_error, 0) << error_arg1;
    dense_model d = build_dense(elements);
    solve_dense(d);

    const double dtol = 1e-7;
    for (int j = 0; j < joint_count; ++j) {
        const double scale = 1e-3 + std::fabs(d.u[j * 3]) + std::fabs(d.u[j * 3 + 1]);
        EXPECT_NEAR(deflect_results[j].dx, d.u[j * 3], dtol * scale) << "joint " << j + 1;
        EXPECT_NEAR(deflect_results[j].dy, d.u[j * 3 + 1], dtol * scale) << "joint " << j + 1;
        EXPECT_NEAR(deflect_results[j].rz, d.u[j * 3 + 2], dtol * (1e-5 + std::fabs(d.u[j * 3 + 2])))
            << "joint " << j + 1;
    }

    // Reactions: what the support adds to the equilibrium of its direction.
    for (int j = 1; j <= joint_count; ++j) {
        int own = -1;
        find_boundary(j - 1, &own);
        if (own < 0)
            continue;
        const react_rec* row = reaction_of(j);
        ASSERT_NE(row, nullptr) << j;
        const double got[3] = {row->fx, row->fy, row->mz};
        const int slots[3] = {0, 1, 5};
        for (int k = 0; k < 3; ++k) {
            const int dof = (j - 1) * 3 + k;
            const boundary_rec& e = boundary_codes[own];
            double expected = 0;
            if (e.code[slots[k]] == bc_reaction) {
                for (int c = 0; c < d.count; ++c)
                    expected += d.at(dof, c) * d.u[c];
                expected -= d.f[dof];
            } else if (e.code[slots[k]] == bc_spring) {
                expected = -e.value[slots[k]] * d.u[dof];
            }
            EXPECT_NEAR(got[k], expected, 1e-6 * (1 + std::fabs(expected)))
                << "joint " << j << " slot " << slots[k];
        }
    }

    const int step = (result_points - 1) / elements;
    ASSERT_EQ(step * elements, result_points - 1);
    for (const element& el : d.elements) {
        const geometry g = geometry_of(el.member);
        const int e = static_cast<int>(el.xa / el.h + 0.5);
        double ug[6], ul[6], q[6], kl[6][6], fl[6];
        for (int k = 0; k < 6; ++k)
            ug[k] = d.u[el.dof[k]];
        to_local(g, ug, ul);
        element_loads(el, g, q);
        local_stiffness(el.h, bm_data[el.member - 1], kl);
        for (int r = 0; r < 6; ++r) {
            fl[r] = -q[r];
            for (int c = 0; c < 6; ++c)
                fl[r] += kl[r][c] * ul[c];
        }
        // The element's end I gives the values at its first node; the last element's end J
        // those at end J of the member, with the sign of the free body from end I.
        struct node_values {
            int point;
            double dy, axial, shear, moment;
        } nodes[2] = {{e * step, ul[1], fl[0], fl[1], -fl[2]},
                      {(e + 1) * step, ul[4], -fl[3], -fl[4], fl[5]}};
        for (const node_values& n : nodes) {
            if (n.point == (e + 1) * step && e + 1 != elements)
                continue;
            const force_rec& fr = force_at(el.member, n.point);
            const disp_rec& dr = disp_at(el.member, n.point);
            const char* where = "member/point";
            EXPECT_NEAR(dr.dy, n.dy, dtol * (1e-3 + std::fabs(n.dy))) << where << el.member << " " << n.point;
            EXPECT_NEAR(fr.axial, n.axial, 1e-6 * (1 + std::fabs(n.axial))) << where << el.member << " " << n.point;
            EXPECT_NEAR(fr.shear_y, n.shear, 1e-6 * (1 + std::fabs(n.shear))) << where << el.member << " " << n.point;
            EXPECT_NEAR(fr.moment_z, n.moment, 1e-6 * (1 + std::fabs(n.moment))) << where << el.member << " " << n.point;
        }
    }
}

TEST_F(IndependentSolution, PitchedPortalWithHinges)
{
    build();
    expect_agreement();
    EXPECT_EQ(lock_list(), "");
}

// Sliding ends: shear released at J (and with the moment at J, a free end), at I, at I with
// the moment at J, and both at I (a free end I).
TEST_F(IndependentSolution, BeamWithShearReleases)
{
    for (int k = 0; k < 5; ++k)
        m.joint(100.0 * k, 0);
    m.member(1, 2, 10, 60, 1000, release_shear_j);
    m.member(2, 3, 10, 50, 1000, release_shear_i);
    m.member(3, 4, 10, 40, 1000, release_shear_i | release_moment_j);
    m.member(4, 5, 10, 70, 1000, release_shear_j | release_moment_j);
    m.support(1, 4, 4, 4);
    m.support(2, 0, 4, 0);
    m.support(3, 0, 4, 0);
    // The free end of member 4 brings no stiffness: a rotational spring holds joint 4.
    m.support(4, 0, 4, 2, 0, 0, 2e5);
    m.support(5, 0, 4, 4);
    m.dist_load(1, 'Y', -0.2, -0.2);
    m.point_load(1, point_moment_dir, 40, 61.3);
    m.point_load(2, 'Y', -5, 33.7);
    m.dist_load(2, 'Y', 0.1, -0.3, -10, 55.5);
    m.dist_load(3, 'Y', -0.3, -0.1, 10, 90);
    m.point_load(3, 'Y', 2, 71.9);
    m.dist_load(4, 'Y', -0.15, -0.15, 0, 0);
    m.point_load(4, 'Y', -3, -77.7);
    m.joint_load(3, 'L', 'z', -60);
    // A cantilever to the left of joint 1 whose end I is free.
    m.joint(-100, 0);
    m.member(6, 1, 10, 55, 1000, release_shear_i | release_moment_i);
    m.support(6, 4, 4, 4);
    m.dist_load(5, 'Y', -0.1, -0.25, 0, 0);
    m.point_load(5, 'Y', 4, 22.2);
    expect_agreement();
    EXPECT_EQ(lock_list(), "");
}

// Released members without loads of their own: the curves start from what the end forces
// alone give, a moment release at I with a shear release at I or at J.
TEST_F(IndependentSolution, ReleasedMembersLoadedThroughTheirJoints)
{
    m.joint(0, 0);
    m.joint(0, 100);
    m.joint(100, 100);
    m.joint(100, 0);
    m.joint(200, 100);
    m.member(1, 2, 10, 60, 1000);
    m.member(2, 3, 10, 50, 1000, release_moment_i | release_shear_j);
    m.member(4, 3, 10, 40, 1000);
    m.member(3, 5, 10, 70, 1000, release_shear_i | release_moment_i);
    m.support(1, 4, 4, 4);
    m.support(4, 4, 4, 4);
    m.support(5, 4, 4, 4);
    m.joint_load(2, 'L', 'X', 10);
    m.joint_load(2, 'L', 'Y', -4);
    m.joint_load(3, 'L', 'Y', -5);
    m.joint_load(3, 'L', 'z', 30);
    expect_agreement();
    EXPECT_EQ(lock_list(), "");
}

// Everything a solve gives, in base units when the factors are those of the solve.
struct all_results {
    std::vector<double> values;
    void take()
    {
        const double f6 = units_factors[uf_force], f8 = units_factors[uf_moment], f11 = units_factors[uf_deflection];
        for (int j = 0; j < joint_count; ++j) {
            const deflect_rec& d = deflect_results[j];
            values.insert(values.end(), {d.dx * f11, d.dy * f11, d.rz});
        }
        for (int r = 0; r < react_count; ++r) {
            const react_rec& row = react_results[r];
            // A marker is compared as itself, a value in base units.
            auto base = [](double v, double factor) {
                return is_not_calculated(v) || is_locked(v) ? v : v * factor;
            };
            values.insert(values.end(), {double(row.joint), base(row.fx, f6), base(row.fy, f6),
                                         base(row.mz, f8)});
        }
        for (int k = 0; k < member_count * result_points; ++k) {
            const force_rec& f = force_results[k];
            const disp_rec& d = disp_results[k];
            values.insert(values.end(), {f.axial * f6, f.shear_y * f6, f.moment_z * f8,
                                         d.dx * f11, d.dy * f11, d.ly_ratio});
        }
        values.push_back(defl_scale);
    }
};

// Stores the model's values in units whose factors are f, as a units change would: every
// stored value divided by the factor the engine multiplies it by.
void store_in_units(const double f[unit_factor_slots])
{
    for (int k = 0; k < unit_factor_slots; ++k)
        units_factors[k] = f[k];
    for (int j = 0; j < joint_count; ++j)
        joint_data[j].x /= f[0], joint_data[j].y /= f[0];
    for (int i = 0; i < member_count; ++i) {
        bm_rec& b = bm_data[i];
        const double area = b.area, inertia = b.inertia, modulus = b.modulus;
        b.area = area / (f[1] * f[1]);
        b.inertia = inertia / (f[1] * f[1] * f[1] * f[1]);
        b.modulus = modulus / f[2];
    }
    for (int i = 0; i < boundary_count; ++i) {
        boundary_rec& e = boundary_codes[i];
        e.value[0] /= f[4], e.value[1] /= f[4], e.value[5] /= f[5];
    }
    for (int i = 0; i < node_load_count; ++i) {
        node_load_rec& l = all_node_loads[i];
        const bool translation = l.dir == 'X' || l.dir == 'Y';
        l.value /= l.kind == load_kind_load ? (translation ? f[6] : f[8]) : (translation ? f[11] : 1);
    }
    for (int i = 0; i < point_load_count; ++i) {
        point_load_rec& p = all_point_loads[i];
        p.value /= p.dir == point_moment_dir ? f[8] : f[6];
        if (p.location > 0)
            p.location /= f[0];
    }
    for (int i = 0; i < dist_load_count; ++i) {
        dist_load_rec& d = all_direct_dist_loads[i];
        d.w_start /= f[7], d.w_end /= f[7];
        if (d.x_start > 0)
            d.x_start /= f[0];
        if (d.x_end > 0)
            d.x_end /= f[0];
    }
}

TEST_F(IndependentSolution, OtherUnitsGiveTheSameAnswer)
{
    build();
    m.joint_load(5, 'D', 'Y', -0.05);
    m.joint_load(1, 'D', 'z', 0.001);
    solve_model();
    ASSERT_EQ(pending_error, 0);
    all_results base;
    base.take();

    // Feet, centimetres of section, MPa, kN/m and kN-m/rad springs, kN, kN/m, kN-m, mm.
    double f[unit_factor_slots];
    for (double& v : f)
        v = 1;
    f[0] = 12, f[1] = 1 / 2.54, f[2] = 0.1450377, f[4] = 0.005710147, f[5] = 8.850746;
    f[6] = 0.2248089, f[7] = 0.005710147, f[8] = 8.850746, f[11] = 1 / 25.4;
    store_in_units(f);
    solve_model();
    ASSERT_EQ(pending_error, 0);
    all_results other;
    other.take();
    ASSERT_EQ(other.values.size(), base.values.size());
    for (std::size_t k = 0; k < base.values.size(); ++k) {
        const double b = base.values[k];
        EXPECT_NEAR(other.values[k], b, 1e-6 * (1e-3 + std::fabs(b))) << "value " << k;
    }
}

// Irregular frames from fixed seeds: a jittered grid of joints, members between neighbours
// and on some diagonals (pinned at both ends), beams hinged at random, drawn either way and listed in random order,
// so that the ordering, the profile and the assembly meet members in every arrangement. One
// element per member is exact at the member ends, where the results are compared.
void random_frame(model& m, unsigned seed)
{
    std::mt19937 rng(seed);
    auto uniform = [&rng](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
    auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    constexpr int cols = 4, levels = 4;
    int grid[levels][cols];
    for (int r = 0; r < levels; ++r)
        for (int c = 0; c < cols; ++c)
            grid[r][c] = m.joint(c * 150 + uniform(-20, 20), r * 120 + (r ? uniform(-15, 15) : 0));
    struct pair {
        int a, b, releases;
    };
    std::vector<pair> pairs;
    for (int r = 0; r < levels; ++r)
        for (int c = 0; c < cols; ++c) {
            // Beams, some hinged at one end; the columns keep every joint's rotation held.
            if (c + 1 < cols && r > 0)
                pairs.push_back({grid[r][c], grid[r][c + 1], pick(4) == 0 ? 1 << (pick(2) ? 5 : 11) : 0});
            if (r + 1 < levels)
                pairs.push_back({grid[r][c], grid[r + 1][c], 0});
            if (r + 1 < levels && c + 1 < cols && pick(3) == 0)
                pairs.push_back(
                    {grid[r][c], grid[r + 1][c + 1], release_moment_i | release_moment_j});
        }
    std::shuffle(pairs.begin(), pairs.end(), rng);
    for (const pair& p : pairs) {
        const bool flip = pick(2) == 1;
        m.member(flip ? p.b : p.a, flip ? p.a : p.b, uniform(5, 40), uniform(100, 3000), 29000,
                 p.releases);
    }
    m.support(grid[0][0], 4, 4, 4);
    for (int c = 1; c < cols; ++c) {
        switch (pick(3)) {
        case 0: m.support(grid[0][c], 4, 4, 4); break;
        case 1: m.support(grid[0][c], 4, 4, 0); break;
        default: m.support(grid[0][c], 4, 4, 2, 0, 0, uniform(1e4, 1e6)); break;
        }
    }
    const int dirs[] = {'X', 'Y', 'z'};
    for (int k = 0; k < 6; ++k) {
        const int dir = dirs[pick(3)];
        m.joint_load(grid[1 + pick(levels - 1)][pick(cols)], load_kind_load, dir,
                     uniform(-20, 20) * (dir == 'z' ? 50 : 1));
    }
    const int point_dirs[] = {'X', 'Y', 'x', 'y', point_moment_dir};
    const int dist_dirs[] = {'X', 'Y', 'x', 'y', 'L', 'V'};
    for (int k = 0; k < 10; ++k) {
        const int member = 1 + pick(member_count);
        const int dir = point_dirs[pick(5)];
        const double value = uniform(-10, 10) * (dir == point_moment_dir ? 40 : 1);
        m.point_load(member, dir, value, pick(2) ? -uniform(3, 97) : uniform(5, 100));
    }
    for (int k = 0; k < 10; ++k) {
        const int member = 1 + pick(member_count);
        const double x1 = pick(2) ? 0 : -uniform(0, 45);
        const double x2 = pick(2) ? 0 : -uniform(55, 100);
        m.dist_load(member, dist_dirs[pick(6)], uniform(-0.3, 0.3), uniform(-0.3, 0.3), x1, x2);
    }
}

TEST_F(IndependentSolution, IrregularFrames)
{
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        new_model_reset();
        free_engine_arrays();
        matrix_current = 0;
        random_frame(m, seed);
        expect_agreement(1);
        EXPECT_EQ(lock_list(), "");
        // New member loads on the kept factor.
        ASSERT_EQ(matrix_current, 1);
        const double* factor = stiff_matrix;
        for (int i = 0; i < point_load_count; ++i)
            all_point_loads[i].value *= -1.5;
        for (int i = 0; i < dist_load_count; ++i)
            all_direct_dist_loads[i].w_start += 0.1, all_direct_dist_loads[i].x_start /= 2;
        expect_agreement(1);
        EXPECT_EQ(stiff_matrix, factor);
    }
}

} // namespace
