// Member end forces, and the curve and section values the records of every member's result
// points are written from (the station tables: station_values.h; the records:
// station_records.cpp and the kernels it chooses; the tables: member_tables.cpp).
#include "engine/errors.h"
#include "engine/matrix.h"
#include "engine/member_tables.h"
#include "engine/station_loads.h"
#include "engine/station_records.h"
#include "engine/station_values.h"
#include "engine/steps.h"
#include "model/codes.h"
#include "model/records.h"
#include "model/results.h"
#include "model/units.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

// A member no longer than this (base units) has no results: its records are all 0.
constexpr double shortest_member = 1e-10;
// A modulus or moment of inertia below this (base units) stands for a rigid member, whose
// bending takes this one instead.
constexpr double vanishing_property = 1e-10;
constexpr double rigid_property = 1e20;
// A curve nearer the axis than its chord at midspan by no more than this fraction of the
// chord's square is a tie, measured from the chord: antisymmetric curves do not flip.
constexpr double reference_tie = 1e-9;
// A line value farther from zero than this times the root of its zeroing threshold is never
// zeroed.
constexpr double clear_margin = 1.02;

// Values at one point, in base units, before the end displacements are applied.
struct section {
    double n, v, m;  // axial, shear, moment
    double w, slope; // transverse deflection and rotation without the start values
};

// std::fmax without the library call: the larger, a NaN giving way to the other value.
inline double larger(double a, double b) { return b > a || a != a ? b : a; }

struct member_work {
    const station_loops* loops; // the build that fills the station tables and writes records
    double peak_lanes[4]; // the largest deflection magnitudes of the stations written by fours
    // The member's loads as the pass over the load records summed them, null for a member
    // with none that takes part; their local end loads.
    const member_loading* loading = nullptr;
    const double* end_loads = nullptr;
    stations st;
};

// Takes in the member's loads: their marks set on the member; false (error_torsion_unstable, the tables to be
// dropped) for a point torque on a member free to twist at both ends.
__attribute__((always_inline)) inline bool take_loads(int i, const member_loading& ml,
                                                      member_work& work)
{
    bm_rec& m = bm_data[i];
    work.loading = nullptr;
    work.end_loads = nullptr;
    if (ml.state == loading_unnamed)
        return true;
    if (ml.torque_refused) {
        m.flags |= ml.torque_marks;
        copy_label_arg(beam_label[i].text);
        pending_error = error_torsion_unstable;
        return false;
    }
    m.flags |= ml.marks;
    if (ml.state == loading_taking_part) {
        work.loading = &ml;
        work.end_loads = prepared_end_loads(i);
    }
    return true;
}

// Local end displacements d and the forces f the joints exert on the member ends; only the
// plane slots (X, Y, rotation about Z at each end) are set, the others have no equations.
// plane: what the stiffness matrix takes of the member.
__attribute__((always_inline)) inline void end_quantities(const member_base& b,
                                                          const member_plane& plane,
                                                          const member_work& work, double d[12],
                                                          double f[12])
{
    static constexpr int slots[6] = {0, 1, 5, 6, 7, 11};
    double u[6];
    if (plane.all_free) {
        for (int p = 0; p < 6; ++p)
            u[p] = vector[plane.eq[p] - 1];
    } else {
        for (int p = 0; p < 6; ++p) {
            const int e = plane.eq[p];
            u[p] = e > 0 ? vector[e - 1] : 0;
        }
    }
    // d = u in local axes, R u with R's rows the axes x, y and z (the rotation's axis is
    // global Z for every member joined to an equation).
    for (int end = 0; end < 6; end += 3) {
        const double gx = u[end], gy = u[end + 1];
        d[slots[end]] = b.x[0] * gx + b.x[1] * gy;
        d[slots[end + 1]] = b.y[0] * gx + b.y[1] * gy;
        d[slots[end + 2]] = u[end + 2];
    }
    // The loads' end loads in the plane slots, as the load vector formed them; without loads
    // the end forces are the stiffness terms alone (as x - 0 is x, also for -0).
    const double* const q = work.end_loads;
    if (!plane.local) {
        // The rows of the unreleased plane matrix times d, its zeros left out.
        const plane_stiffness_terms& t = plane.terms;
        const double d0 = d[0], d1 = d[1], d5 = d[5], d6 = d[6], d7 = d[7], d11 = d[11];
        f[0] = t.ea * d0 - t.ea * d6;
        f[1] = t.k12 * d1 + t.k6 * d5 - t.k12 * d7 + t.k6 * d11;
        f[5] = t.k6 * d1 + t.k4 * d5 - t.k6 * d7 + t.k2 * d11;
        f[6] = -(t.ea * d0) + t.ea * d6;
        f[7] = -(t.k12 * d1) - t.k6 * d5 + t.k12 * d7 - t.k6 * d11;
        f[11] = t.k6 * d1 + t.k2 * d5 - t.k6 * d7 + t.k4 * d11;
        if (q)
            for (int p : slots)
                f[p] -= q[p];
        return;
    }
    const double* k = plane.local;
    for (int r = 0; r < 6; ++r) {
        double s = 0;
        for (int c = 0; c < 6; ++c)
            s += k[r * 6 + c] * d[slots[c]];
        f[slots[r]] = q ? s - q[slots[r]] : s;
    }
}

// The curve's start value and rotation at end I, from the member's releases: a released end
// follows what is still connected there.
__attribute__((always_inline)) inline void curve_start(int releases, const double d[12], const section& end, double l,
                 double* start, double* t)
{
    const bool shear_i = releases & release_shear_i, moment_i = releases & release_moment_i,
               shear_j = releases & release_shear_j;
    *start = d[1];
    *t = d[5];
    if (moment_i && shear_j)
        *t = d[11] - end.slope;
    else if (moment_i && !shear_i && !shear_j)
        *t = (d[7] - d[1] - end.w) / l;
    if (shear_i && !shear_j) {
        if (moment_i)
            *t = d[11] - end.slope;
        *start = d[7] - *t * l - end.w;
    }
}

// 1 / EI of the member in base units; a vanishing E or I stands for a rigid member.
__attribute__((always_inline)) inline double inverse_bending_stiffness(const bm_rec& m)
{
    double e_mod = m.modulus * units_factors[uf_modulus];
    const double sf = units_factors[uf_section];
    double inertia = m.inertia * sf * sf * sf * sf;
    if (e_mod < vanishing_property)
        e_mod = rigid_property;
    if (inertia < vanishing_property)
        inertia = rigid_property;
    return 1 / (e_mod * inertia);
}

// Whether the curve's start takes the slope at end J: a moment release at end I with a shear
// release at either end.
inline bool start_needs_end_slope(int releases)
{
    return (releases & release_moment_i) && (releases & (release_shear_i | release_shear_j));
}

// Section forces and the load part of the curve (times EI) at every station of a member with
// loads, from the free body between end I and the station.
__attribute__((always_inline)) inline void station_values(const end_force_terms& e, member_work& work)
{
    // Without loads every value follows from the end forces alone (member_points).
    if (!work.loading)
        return;
    sweep_stations(*work.loops, e, work.loading->bins, work.st);
}

// The curve and the straight lines of the records are evaluated with fused multiply-adds, in
// the plain path as in the vector one, so that both give the same bytes.
__attribute__((always_inline)) inline double curve_value_of(const curve& c, const stations& st,
                                                           int k, double x)
{
    const double v = c.direct ? std::fma(x, std::fma(x, std::fma(x, c.c3, c.c2), c.c1), c.c0)
                              : std::fma(st.w[k], c.inv_ei, std::fma(c.c1, x, c.c0));
    return zeroed(v);
}

// The curve at the stations k[0] to k[2], at x[0] to x[2].
__attribute__((always_inline)) inline void curve_values_of(const curve& c, const stations& st,
                                                          const int k[3], const double x[3],
                                                          double v[3])
{
    for (int i = 0; i < 3; ++i)
        v[i] = curve_value_of(c, st, k[i], x[i]);
}

#if defined(__x86_64__) || defined(__i386__)
// The same with the processor's own fused multiply-add instead of the library's.
__attribute__((target("avx2,fma"))) void curve_values_fma(const curve& c, const stations& st,
                                                          const int k[3], const double x[3],
                                                          double v[3])
{
    curve_values_of(c, st, k, x, v);
}
#endif

void curve_values(const curve& c, const stations& st, const int k[3], const double x[3],
                  double v[3])
{
#if defined(__x86_64__) || defined(__i386__)
    if (have_avx2_fma())
        return curve_values_fma(c, st, k, x, v);
#endif
    curve_values_of(c, st, k, x, v);
}

// The display factors every member's records share, found once a solve.
struct record_factors {
    double ff, df, mf;   // forces, deflections and moments (with the records' sign)
    double u_cut, m_cut; // the zeroing thresholds of deflections and moments, display units
    double u_clear, m_clear;
    record_factors()
    {
        ff = 1 / units_factors[uf_force];
        df = 1 / units_factors[uf_deflection];
        mf = -1 / units_factors[uf_moment];
        u_cut = negligible_square * df * df;
        m_cut = negligible_square * mf * mf;
        u_clear = clear_margin * std::sqrt(u_cut);
        m_clear = clear_margin * std::sqrt(m_cut);
    }
};

// with_fma: the processor has FMA, so the curve's values are found with its instructions.
template <bool with_fma>
__attribute__((always_inline)) inline void member_points_of(int i, const member_base& b,
                                                            const member_plane& plane,
                                                            const record_factors& rf,
                                                            member_work& work)
{
    const int n = result_points;
    const bm_rec& m = bm_data[i];
    const double l = b.length;
    const double h = l / (n - 1);
    double d[12], f[12];
    end_quantities(b, plane, work, d, f);
    const end_force_terms ends{f[0], f[1], f[5], h, l, n};
    station_values(ends, work);
    const stations& st = work.st;

    curve c;
    c.direct = !work.loading;
    c.member = i;
    c.listed = (m.flags & bmf_results) ? 1 : 0;
    c.l = l;
    c.h = h;
    c.inv_ei = inverse_bending_stiffness(m);
    const int rel = m.releases;
    const double w_end = (c.direct ? station_direct(ends, n - 1).w : st.w[n - 1]) * c.inv_ei;
    double start = 0, t = 0;
    // The slope at end J (times EI), found only where the curve's start takes it.
    const double slope_end = !c.direct               ? st.slope_end
                             : start_needs_end_slope(rel) ? end_force_slope(ends)
                                                          : 0;
    curve_start(rel, d, section{0, 0, 0, w_end, slope_end * c.inv_ei}, l, &start, &t);
    const double closing = (rel & release_shear_j) ? 0 : d[7] - (start + t * l + w_end);
    c.c0 = start;
    c.c1 = t + closing / l;
    // The end forces' part of w / EI: -f5 x^2 / 2 + f1 x^3 / 6.
    c.c2 = -f[5] * 0.5 * c.inv_ei;
    c.c3 = f[1] * (1.0 / 6) * c.inv_ei;
    const int mid = n > 2 ? n / 2 : 0;
    const int at[3] = {0, n - 1, mid};
    const double x_at[3] = {0, l, station_x(c, mid, n)};
    double v_at[3];
#if defined(__x86_64__) || defined(__i386__)
    if constexpr (with_fma)
        curve_values_fma(c, st, at, x_at, v_at);
    else
#endif
        curve_values(c, st, at, x_at, v_at);
    const double v0 = v_at[0], vl = v_at[1], v_mid = v_at[2];
    const double chord_mid = v0 + mid * h * (vl - v0) / l;
    const bool end_reference =
        mid != 0 && v_mid * v_mid < chord_mid * chord_mid * (1 - reference_tie);
    c.r0 = end_reference ? (v0 * v0 >= vl * vl ? vl : v0) : v0;
    c.r1 = end_reference ? 0 : (vl - v0) / l;

    c.ff = rf.ff;
    c.df = rf.df;
    const double mf = rf.mf;
    const bool axial_i = rel & release_axial_i, axial_j = rel & release_axial_j;
    const double u_start = axial_i != axial_j ? (axial_i ? d[6] : d[0]) : d[0];
    const double u_slope = axial_i != axial_j ? 0 : (d[6] - d[0]) / l;
    c.u0 = u_start * c.df;
    c.u1 = u_slope * c.df;
    c.u_cut = rf.u_cut;
    c.m_cut = rf.m_cut;
    c.u_clear = rf.u_clear;
    c.m_clear = rf.m_clear;
    if (c.direct) {
        c.m0 = f[5] * mf;
        c.m1 = -f[1] * mf;
    } else {
        c.m0 = mf; // the station table's moment times mf
        c.m1 = 0;
    }
    c.axial = zeroed(f[0]) * c.ff;
    c.shear = zeroed(f[1]) * c.ff;
    force_rec* forces = force_results + std::size_t(i) * n;
    disp_rec* disps = disp_results + std::size_t(i) * n;
    bool finite = true;
    write_stations(*work.loops, c, st, n, forces, disps, work.peak_lanes, &finite);
    if (!finite)
        member_summary.finite = false;
}

// Every member's records in member order; false when a load error is pending or the
// solve was cancelled.
template <bool with_fma>
__attribute__((always_inline)) inline bool all_members_of(const member_base* bases,
                                                          const member_plane* planes,
                                                          const member_loading* loads,
                                                          const record_factors& factors,
                                                          member_work& work)
{
    const int n = result_points;
    for (int i = 0; i < member_count; ++i) {
        if (progress_tick(i))
            return false;
        bm_rec& m = bm_data[i];
        m.flags &= static_cast<uint8_t>(~(bmf_solver_mark4 | bmf_solver_mark8));
        const member_base& b = bases[i];
        if (!(m.flags & bmf_active) || !(b.length > shortest_member)) {
            write_empty(i, n);
            continue;
        }
        if (!take_loads(i, loads[i], work))
            return false;
        member_points_of<with_fma>(i, b, planes[i], factors, work);
    }
    return true;
}

#if defined(__x86_64__) || defined(__i386__)
// The same in the processor's three-operand instructions (the operations of the plain code,
// so its values), the curve's values with its fused multiply-adds (curve_values_fma). Not
// compiled for FMA: the vectorizer would then fuse the products and sums of the end forces
// (fused multiply-subtract-add on pairs of them), which the plain code rounds apart.
__attribute__((target("avx2"))) bool all_members_avx2(const member_base* bases,
                                                      const member_plane* planes,
                                                      const member_loading* loads,
                                                      const record_factors& factors,
                                                      member_work& work)
{
    return all_members_of<true>(bases, planes, loads, factors, work);
}
#endif

bool all_members(const member_base* bases, const member_plane* planes,
                 const member_loading* loads, const record_factors& factors,
                 member_work& work)
{
#if defined(__x86_64__) || defined(__i386__)
    if (vector_stations && have_avx2_fma())
        return all_members_avx2(bases, planes, loads, factors, work);
#endif
    return all_members_of<false>(bases, planes, loads, factors, work);
}
} // namespace

member_results_summary member_summary;
bool vector_stations = true;

bool have_avx2_fma()
{
#if defined(__x86_64__) || defined(__i386__)
    static const bool fma = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return fma;
#else
    return false;
#endif
}

void calc_member_results()
{
    const int n = result_points;
    allocate_tables(std::size_t(member_count) * n + 5);
    progress_begin("Calculate Member Results...", member_count);

    // Kept from solve to solve so that its buffers are reused.
    static member_work work;
    const member_base* const bases = member_bases();
    member_summary = {disp_results, 0, true};
    // The load vector of this solve went through the loads already, unless it was formed
    // without the member bases held.
    const member_loading* loads = prepared_member_loads();
    if (!loads)
        loads = gather_member_loads();
    const record_factors factors;
    work.loops = &station_loops_in_use();
    for (double& p : work.peak_lanes)
        p = 0;
    // Within a solve, each member's equations and plane matrix as the stiffness matrix took them;
    // outside one, as it would take them.
    const member_plane* planes = kept_member_planes();
    if (!planes)
        planes = member_planes_now();
    if (!loads || !all_members(bases, planes, loads, factors, work)) {
        drop_tables();
        return;
    }
    for (double p : work.peak_lanes)
        member_summary.peak = larger(member_summary.peak, p);
}
