// Member end forces, section forces and deflections at the result points of every member.
#include "engine/matrix.h"
#include "model/codes.h"
#include "engine/station_loads.h"
#include "engine/steps.h"
#include "model/records.h"
#include "model/results.h"
#include "model/units.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace {

// A section value or deflection whose square (base units) is below this is rounding of a zero:
// it is stored as exactly 0.
constexpr double negligible_square = 1e-15;
// A deflection from the reference line whose square (base units) is at most this is too small
// to measure: its length-to-deflection ratio is the limit.
constexpr double unmeasured_square = 1e-8;
// A member no longer than this (base units) has no results: its records are all 0.
constexpr double shortest_member = 1e-10;
// A modulus or moment of inertia below this (base units) stands for a rigid member, whose
// bending takes this one instead.
constexpr double vanishing_property = 1e-10;
constexpr double rigid_property = 1e20;
// A curve nearer the axis than its chord at midspan by no more than this fraction of the
// chord's square is a tie, measured from the chord: antisymmetric curves do not flip.
constexpr double reference_tie = 1e-9;
// A sum of magnitudes below this keeps each of them finite.
constexpr double finite_bound = 1e300;
// The rounding of a straight line's value a + b x: this fraction of |a| + |b| L.
constexpr double line_rounding = 1e-15;
// A line value farther from zero than this times the root of its zeroing threshold is never
// zeroed.
constexpr double clear_margin = 1.02;
// How much of a line's rise over one station is certain to separate the stations around its
// root, its rounding left out.
constexpr double station_rise_share = 0.99;
// A member at least this long (an inch, with room for rounding) has ratios L / e above the
// limit wherever its deflection is too small to measure: they need no test.
constexpr double ratio_limit_length = 1.000001;

// The tables of the last solve are refilled in place when they are still there and of the
// same size; a results clearing releases them. Every record is written, none cleared first.
kept_block<force_rec> kept_forces;
kept_block<disp_rec> kept_disps;

// What the last full write of each member's block left in the kept tables: the listed value
// of a member's records (-1 when the block was written empty, or not since the tables were
// made). Such a block holds its member's constant fields, and only the values need writing.
struct written_blocks {
    std::vector<int> listed;
    int members = 0, points = 0;
};
written_blocks written;

void allocate_tables(std::size_t records)
{
    const bool kept = force_results && force_results == kept_forces.block &&
                      records == kept_forces.size && disp_results &&
                      disp_results == kept_disps.block && records == kept_disps.size;
    reuse_records(force_results, kept_forces, records, "force_results", false);
    reuse_records(disp_results, kept_disps, records, "disp_results", false);
    if (!kept || written.members != member_count || written.points != result_points) {
        written.listed.assign(std::size_t(member_count), -1);
        written.members = member_count;
        written.points = result_points;
    }
}

// Whether the block at member m's place is still m's own as its last full write left it,
// with the listed value to be written: both tables' first records name m and hold listed
// (a sort moves whole blocks, an exclusion edits only a block's first record).
bool block_written(int m, int listed, const force_rec* forces, const disp_rec* disps)
{
    return written.listed[std::size_t(m)] == listed && forces->member == m &&
           disps->member == m && forces->listed == listed && disps->listed == listed;
}

void drop_tables()
{
    delete[] force_results;
    delete[] disp_results;
    force_results = nullptr;
    disp_results = nullptr;
}

// Values at one point, in base units, before the end displacements are applied.
struct section {
    double n, v, m;  // axial, shear, moment
    double w, slope; // transverse deflection and rotation without the start values
};

// Section values at every station, in base units; w is accumulated times EI until the end.
// Of the rotation only the value at end J is needed (the curve's start at a released end I).
struct stations {
    std::vector<double> x, n, v, m, w;
    double slope_end = 0;
    // Room for count stations and three more (station_run_avx2 may write past a run).
    void resize(int count)
    {
        for (auto* a : {&x, &n, &v, &m, &w})
            a->resize(std::size_t(count) + 3);
    }
};

// The end forces' part of the values at the stations: all there is for a member without
// loads, and the start of the tables of one with loads.
struct end_force_terms {
    double f0, f1, f5, h, l;
    int n;
};

// Station k: the end forces' part of its values.
struct station_direct {
    double x, n, v, m, w;
    station_direct(const end_force_terms& e, int k)
    {
        x = k == e.n - 1 ? e.l : k * e.h;
        n = e.f0;
        v = e.f1;
        m = e.f5 - e.f1 * x;
        w = -e.f5 * x * x * 0.5 + e.f1 * x * x * x * (1.0 / 6);
    }
};

// Stations first to last - 1, none of them the last station nor one where the loading
// changes: the end forces' part and the loads' sums about x0, station by station. Written as
// a plain loop over the stations, which the compiler turns into vector code; each station's
// arithmetic is that of station_direct plus the sums, each p(t) by Horner's rule.
__attribute__((always_inline)) inline void station_run(const end_force_terms& e, const load_polynomials& s, double x0,
                        stations& st, int first, int last)
{
    double* __restrict xs = st.x.data();
    double* __restrict ns = st.n.data();
    double* __restrict vs = st.v.data();
    double* __restrict ms = st.m.data();
    double* __restrict ws = st.w.data();
    const double h = e.h, f0 = e.f0, f1 = e.f1, f5 = e.f5;
    const double n0 = s.n[0], n1 = s.n[1], n2 = s.n[2];
    const double v0 = s.v[0], v1 = s.v[1], v2 = s.v[2];
    const double m0 = s.m[0], m1 = s.m[1], m2 = s.m[2], m3 = s.m[3];
    const double w0 = s.w[0], w1 = s.w[1], w2 = s.w[2], w3 = s.w[3], w4 = s.w[4], w5 = s.w[5];
    for (int k = first; k < last; ++k) {
        const double x = k * h;
        const double t = x - x0;
        xs[k] = x;
        ns[k] = f0 + ((n2 * t + n1) * t + n0);
        vs[k] = f1 + ((v2 * t + v1) * t + v0);
        ms[k] = (f5 - f1 * x) + (((m3 * t + m2) * t + m1) * t + m0);
        ws[k] = (-f5 * x * x * 0.5 + f1 * x * x * x * (1.0 / 6)) +
                (((((w5 * t + w4) * t + w3) * t + w2) * t + w1) * t + w0);
    }
}

#if defined(__x86_64__) || defined(__i386__)
// station_run four stations at a time, each lane the same operations in the same order. The
// last group may run up to three stations past the run, into the room the arrays keep beyond
// the last station: the sweep writes those stations again, in order, after the run.
__attribute__((target("avx2"))) void station_run_avx2(const end_force_terms& e,
                                                      const load_polynomials& s, double x0,
                                                      stations& st, int first, int last)
{
    double* const xs = st.x.data();
    double* const ns = st.n.data();
    double* const vs = st.v.data();
    double* const ms = st.m.data();
    double* const ws = st.w.data();
    const auto set = _mm256_set1_pd;
    const auto add = _mm256_add_pd;
    const auto mul = _mm256_mul_pd;
    const __m256d h = set(e.h), f0 = set(e.f0), f1 = set(e.f1), f5 = set(e.f5);
    const __m256d minus_f5 = set(-e.f5), half = set(0.5), sixth = set(1.0 / 6), origin = set(x0);
    const __m256d n0 = set(s.n[0]), n1 = set(s.n[1]), n2 = set(s.n[2]);
    const __m256d v0 = set(s.v[0]), v1 = set(s.v[1]), v2 = set(s.v[2]);
    const __m256d m0 = set(s.m[0]), m1 = set(s.m[1]), m2 = set(s.m[2]), m3 = set(s.m[3]);
    const __m256d w0 = set(s.w[0]), w1 = set(s.w[1]), w2 = set(s.w[2]), w3 = set(s.w[3]),
                  w4 = set(s.w[4]), w5 = set(s.w[5]);
    const __m256d four = set(4);
    __m256d kv = add(set(first), _mm256_set_pd(3, 2, 1, 0));
    for (int k = first; k < last; k += 4, kv = add(kv, four)) {
        const __m256d x = mul(kv, h);
        const __m256d t = _mm256_sub_pd(x, origin);
        _mm256_storeu_pd(xs + k, x);
        _mm256_storeu_pd(ns + k, add(f0, add(mul(add(mul(n2, t), n1), t), n0)));
        _mm256_storeu_pd(vs + k, add(f1, add(mul(add(mul(v2, t), v1), t), v0)));
        const __m256d mp = add(mul(add(mul(add(mul(m3, t), m2), t), m1), t), m0);
        _mm256_storeu_pd(ms + k, add(_mm256_sub_pd(f5, mul(f1, x)), mp));
        const __m256d wp =
            add(mul(add(mul(add(mul(add(mul(add(mul(w5, t), w4), t), w3), t), w2), t), w1), t),
                w0);
        const __m256d ends =
            add(mul(mul(mul(minus_f5, x), x), half), mul(mul(mul(mul(f1, x), x), x), sixth));
        _mm256_storeu_pd(ws + k, add(ends, wp));
    }
}
bool have_avx2();
#endif

void run_of_stations(const end_force_terms& e, const load_polynomials& s, double x0,
                     stations& st, int first, int last)
{
#if defined(__x86_64__) || defined(__i386__)
    if (vector_stations && have_avx2())
        return station_run_avx2(e, s, x0, st, first, last);
#endif
    station_run(e, s, x0, st, first, last);
}

// Section values at every station of a member with loads, from the free body between end I
// and the station: the end forces' part plus the loads on [0, x], sweeping along the member
// and taking in at each station what its loads add there (a point load counts from its own
// position on). The
// loads' sums are kept about the last station where the loading changed, and moved on to a
// station only when loading changes there (and at the last station, whose slope is needed).
__attribute__((always_inline)) inline void add_loads(const station_bins& bins, const end_force_terms& e, stations& st)
{
    const int count = e.n;
    load_sums s = {};
    double x0 = 0;
    for (int k = 0; k < count; ++k) {
        const int loaded = bins.next_loaded(k);
        const int run_end = loaded < count ? loaded : count - 1;
        if (run_end > k) {
            run_of_stations(e, s.polynomials(), x0, st, k, run_end);
            k = run_end;
        }
        const station_direct d(e, k);
        const double x = d.x;
        s.shift(x - x0);
        x0 = x;
        if (k == loaded)
            s += bins.at_station[k];
        st.x[k] = x;
        st.n[k] = d.n + s.n0;
        st.v[k] = d.v + s.v0;
        st.m[k] = d.m + s.m0;
        st.w[k] = d.w + s.w0;
    }
    // The slope of w at the last station (x = L): the loads' part of the rotation at end J.
    st.slope_end += s.w1;
}

// v, or exactly 0 where its square is below threshold: negligible_square for a value in base
// units, that times the square of its display factor for one already in display units.
inline double zeroed(double v, double threshold = negligible_square)
{
    return v * v < threshold ? 0 : v;
}

// std::fmax without the library call: the larger, a NaN giving way to the other value.
inline double larger(double a, double b) { return b > a || a != a ? b : a; }

double ratio(double length, double e)
{
    if (e * e <= unmeasured_square)
        return ly_ratio_limit;
    const double r = length / e;
    return r > ly_ratio_limit ? ly_ratio_limit : r < 1 ? 1 : r;
}

static_assert(sizeof(force_rec) == 64 && offsetof(force_rec, axial) == 16 &&
              sizeof(disp_rec) == 64 && offsetof(disp_rec, dx) == 16);

// One whole record: the three ints, the padding after them and the six values. Filling the
// 64 bytes in four full stores is much cheaper than the field-by-field stores of a plain
// assignment, and these tables are the bulk of what a solve writes.
template <typename R>
inline void put_record(R* out, int member, int listed, double a, double b, double c, double d,
                       double e, double f)
{
#if defined(__SSE2__)
    char* p = reinterpret_cast<char*>(out);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_set_epi32(0, -1, listed, member));
    _mm_storeu_pd(reinterpret_cast<double*>(p + 16), _mm_set_pd(b, a));
    _mm_storeu_pd(reinterpret_cast<double*>(p + 32), _mm_set_pd(d, c));
    _mm_storeu_pd(reinterpret_cast<double*>(p + 48), _mm_set_pd(f, e));
#else
    *out = {member, listed, -1, a, b, c, d, e, f};
#endif
}

void write_empty(int i, int n)
{
    force_rec* forces = force_results + std::size_t(i) * n;
    disp_rec* disps = disp_results + std::size_t(i) * n;
    for (int k = 0; k < n; ++k) {
        put_record(forces + k, i, 0, 0, 0, 0, 0, 0, 0);
        put_record(disps + k, i, 0, 0, 0, 0, 0, 0, 0);
    }
    written.listed[std::size_t(i)] = -1;
}

struct member_work {
    double peak_lanes[4]; // the largest deflection magnitudes of the stations written by fours
    // The member's loads as the pass over the load records summed them, null for a member
    // with none that takes part; their local end loads.
    const member_loading* loading = nullptr;
    const double* end_loads = nullptr;
    stations st;
};

// Takes in the member's loads: their marks set on the member; false (2080, the tables to be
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
        pending_error = 2080;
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
    double e_mod = m.modulus * units_factors[2];
    const double sf = units_factors[1];
    double inertia = m.inertia * sf * sf * sf * sf;
    if (e_mod < vanishing_property)
        e_mod = rigid_property;
    if (inertia < vanishing_property)
        inertia = rigid_property;
    return 1 / (e_mod * inertia);
}

// The end forces' part of the slope of w at end J (x = L).
inline double end_force_slope(const end_force_terms& e)
{
    return -e.f5 * e.l + e.f1 * e.l * e.l * 0.5;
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
    stations& st = work.st;
    st.slope_end = end_force_slope(e);
    st.resize(e.n);
    add_loads(work.loading->bins, e, st);
}

// What the records of one member's stations are made from, fixed per member; base units,
// x from end I:
//   deflection v(x) = c0 + x (c1 + x (c2 + x c3)) without loads, else c0 + c1 x + w(x) / EI
//   with w from the station tables (c1 holds the closing correction, c2 and c3 the end forces'
//   part of w / EI); reference line r(x) = r0 + r1 x (the chord, or a constant end value);
//   axial line dx(x) = u0 + u1 x and, without loads, moment m(x) = m0 + m1 x, both already in
//   display units (m with the sign of the records).
struct curve {
    int member, listed;
    double l, h, inv_ei;
    // The values at end I of the curve, the reference line, the axial line and the moment,
    // then their slopes, side by side (read four at a time by the bounds of write_stations_avx2).
    double c0, r0, u0, m0;
    double c1, r1, u1, m1;
    double c2, c3;
    double u_cut, m_cut; // the zeroing thresholds of the axial line and the moment, display units
    double u_clear, m_clear; // a value of that line farther from zero than this is never zeroed
    double axial, shear; // without loads: the constant section forces, display units
    double ff, df;
    bool direct;
};
static_assert(offsetof(curve, m0) == offsetof(curve, c0) + 3 * sizeof(double) &&
              offsetof(curve, c1) == offsetof(curve, c0) + 4 * sizeof(double) &&
              offsetof(curve, m1) == offsetof(curve, c1) + 3 * sizeof(double));

double station_x(const curve& c, int k, int n) { return k == n - 1 ? c.l : k * c.h; }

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

// Station k's records; with values_only, only the values that change from solve to solve
// (the block holds the rest from its last full write).
void write_station(const curve& c, const stations& st, int k, int n, force_rec* forces,
                   disp_rec* disps, double* peak, bool* finite, bool values_only)
{
    const double x = station_x(c, k, n);
    const double v = curve_value_of(c, st, k, x);
    const double r = std::fma(c.r1, x, c.r0);
    const double dx = zeroed(std::fma(c.u1, x, c.u0), c.u_cut);
    double axial = c.axial, shear = c.shear, moment;
    if (c.direct) {
        moment = zeroed(std::fma(c.m1, x, c.m0), c.m_cut);
    } else {
        axial = zeroed(st.n[k]) * c.ff;
        shear = zeroed(st.v[k]) * c.ff;
        moment = zeroed(c.m0 * st.m[k], c.m_cut);
    }
    const double dy = v * c.df;
    *peak = larger(*peak, std::fabs(dy));
    const double ly = ratio(c.l, std::fabs(v - r));
    // x - x is 0 for a finite x and NaN otherwise.
    if (!(axial - axial + shear - shear + moment - moment + dx - dx + dy - dy + ly - ly == 0))
        *finite = false;
    if (values_only) {
        force_rec& f = forces[k];
        disp_rec& d = disps[k];
        f.axial = axial, f.shear_y = shear, f.moment_z = moment;
        d.dx = dx, d.dy = dy, d.ly_ratio = ly;
        return;
    }
    put_record(forces + k, c.member, c.listed, axial, shear, 0, 0, 0, moment);
    put_record(disps + k, c.member, c.listed, dx, dy, 0, 0, ly, ly_ratio_limit);
}

#if defined(__x86_64__) || defined(__i386__)
#define VELM_HAVE_AVX2_PATH 1
// The AVX2 routines are only ever called from one another, never across an interface.
#pragma GCC diagnostic ignored "-Wpsabi"
// Four values zeroed where their squares lie below the threshold (zeroed).
__attribute__((target("avx2"), always_inline)) inline __m256d cut4(__m256d v, __m256d threshold)
{
    return _mm256_andnot_pd(_mm256_cmp_pd(_mm256_mul_pd(v, v), threshold, _CMP_LT_OQ), v);
}

// Four stations k to k + 3 at once, each lane exactly the arithmetic of write_station; the
// records are written in full 32-byte halves. The constants of a member's records, kept in
// registers from group to group.
struct station_constants {
    __m256d sign, small, tiny, one, limit, zero, h, l;
    __m256d c0, c1, c2, c3, inv_ei, r0, r1, u0, u1, u_cut, m0, m1, m_cut, ff, df;
    __m256d plain_head, force_head;
};

// The tests that a member's straight lines and ratios need (tests_needed): without a test,
// the member is known to give the same values untested.
enum station_tests : unsigned {
    test_axial_line = 1, // the axial line's values against their zeroing threshold
    test_moment_line = 2, // without loads, the moment's
    test_ratio = 4, // each ratio against the smallest measured deflection
    all_tests = 7
};

template <bool direct, bool values_only, unsigned tests>
__attribute__((target("avx2,fma"), always_inline)) inline void
station_group(const station_constants& q, const stations& st, int k, __m256d kv, bool last,
              force_rec* forces, disp_rec* disps, __m256d& peak, __m256d& nonfinite)
{
    __m256d x, v, moment, axial, shear;
    if (direct) {
        x = _mm256_mul_pd(kv, q.h);
        if (last) // the last station sits at x = L exactly
            x = _mm256_blend_pd(x, q.l, 0b1000);
        v = _mm256_fmadd_pd(x, _mm256_fmadd_pd(x, _mm256_fmadd_pd(x, q.c3, q.c2), q.c1), q.c0);
        moment = _mm256_fmadd_pd(q.m1, x, q.m0);
        if (tests & test_moment_line)
            moment = cut4(moment, q.m_cut);
        axial = shear = q.zero;
    } else {
        x = _mm256_loadu_pd(&st.x[k]);
        v = _mm256_fmadd_pd(_mm256_loadu_pd(&st.w[k]), q.inv_ei, _mm256_fmadd_pd(q.c1, x, q.c0));
        moment = cut4(_mm256_mul_pd(q.m0, _mm256_loadu_pd(&st.m[k])), q.m_cut);
        axial = _mm256_mul_pd(cut4(_mm256_loadu_pd(&st.n[k]), q.small), q.ff);
        shear = _mm256_mul_pd(cut4(_mm256_loadu_pd(&st.v[k]), q.small), q.ff);
    }
    v = cut4(v, q.small);
    const __m256d r = _mm256_fmadd_pd(q.r1, x, q.r0);
    const __m256d e = _mm256_andnot_pd(q.sign, _mm256_sub_pd(v, r));
    __m256d ly = _mm256_max_pd(q.one, _mm256_min_pd(q.limit, _mm256_div_pd(q.l, e)));
    if (tests & test_ratio)
        ly = _mm256_blendv_pd(ly, q.limit, _mm256_cmp_pd(_mm256_mul_pd(e, e), q.tiny, _CMP_LE_OQ));
    __m256d dx = _mm256_fmadd_pd(q.u1, x, q.u0);
    if (tests & test_axial_line)
        dx = cut4(dx, q.u_cut);
    const __m256d dy = _mm256_mul_pd(v, q.df);
    peak = _mm256_max_pd(peak, _mm256_andnot_pd(q.sign, dy));
    if (!direct) {
        const __m256d a = _mm256_add_pd(_mm256_sub_pd(axial, axial), _mm256_sub_pd(shear, shear));
        const __m256d b = _mm256_add_pd(_mm256_sub_pd(moment, moment), _mm256_sub_pd(dx, dx));
        const __m256d e2 = _mm256_add_pd(_mm256_sub_pd(dy, dy), _mm256_sub_pd(ly, ly));
        nonfinite = _mm256_add_pd(nonfinite, _mm256_add_pd(_mm256_add_pd(a, b), e2));
    }

    force_rec* f = forces + k;
    disp_rec* d = disps + k;
    const __m128d m_lo = _mm256_castpd256_pd128(moment), m_hi = _mm256_extractf128_pd(moment, 1);
    if (values_only) {
        // Force records: axial shear and moment; deflection records: dx dy and ly.
        if (direct) {
            const __m128d as = _mm256_extractf128_pd(q.force_head, 1);
            for (int j = 0; j < 4; ++j)
                _mm_storeu_pd(&f[j].axial, as);
        } else {
            const __m256d lo = _mm256_unpacklo_pd(axial, shear);
            const __m256d hi = _mm256_unpackhi_pd(axial, shear);
            _mm_storeu_pd(&f[0].axial, _mm256_castpd256_pd128(lo));
            _mm_storeu_pd(&f[1].axial, _mm256_castpd256_pd128(hi));
            _mm_storeu_pd(&f[2].axial, _mm256_extractf128_pd(lo, 1));
            _mm_storeu_pd(&f[3].axial, _mm256_extractf128_pd(hi, 1));
        }
        _mm_store_sd(&f[0].moment_z, m_lo);
        _mm_storeh_pd(&f[1].moment_z, m_lo);
        _mm_store_sd(&f[2].moment_z, m_hi);
        _mm_storeh_pd(&f[3].moment_z, m_hi);
        const __m256d lo = _mm256_unpacklo_pd(dx, dy), hi = _mm256_unpackhi_pd(dx, dy);
        _mm_storeu_pd(&d[0].dx, _mm256_castpd256_pd128(lo));
        _mm_storeu_pd(&d[1].dx, _mm256_castpd256_pd128(hi));
        _mm_storeu_pd(&d[2].dx, _mm256_extractf128_pd(lo, 1));
        _mm_storeu_pd(&d[3].dx, _mm256_extractf128_pd(hi, 1));
        const __m128d ly_lo = _mm256_castpd256_pd128(ly), ly_hi = _mm256_extractf128_pd(ly, 1);
        _mm_store_sd(&d[0].ly_ratio, ly_lo);
        _mm_storeh_pd(&d[1].ly_ratio, ly_lo);
        _mm_store_sd(&d[2].ly_ratio, ly_hi);
        _mm_storeh_pd(&d[3].ly_ratio, ly_hi);
        return;
    }

    // Force records: [head | axial shear] [0 0 | 0 moment].
    const __m256d plain_head = q.plain_head;
    if (direct) {
        for (int j = 0; j < 4; ++j)
            _mm256_storeu_pd(reinterpret_cast<double*>(f + j), q.force_head);
    } else {
        const __m256d lo = _mm256_unpacklo_pd(axial, shear), hi = _mm256_unpackhi_pd(axial, shear);
        _mm256_storeu_pd(reinterpret_cast<double*>(f),
                         _mm256_insertf128_pd(plain_head, _mm256_castpd256_pd128(lo), 1));
        _mm256_storeu_pd(reinterpret_cast<double*>(f + 1),
                         _mm256_insertf128_pd(plain_head, _mm256_castpd256_pd128(hi), 1));
        _mm256_storeu_pd(reinterpret_cast<double*>(f + 2),
                         _mm256_permute2f128_pd(plain_head, lo, 0x30));
        _mm256_storeu_pd(reinterpret_cast<double*>(f + 3),
                         _mm256_permute2f128_pd(plain_head, hi, 0x30));
    }
    for (int j = 0; j < 4; ++j)
        _mm256_storeu_pd(&f[j].shear_z, q.zero);
    _mm_store_sd(&f[0].moment_z, m_lo);
    _mm_storeh_pd(&f[1].moment_z, m_lo);
    _mm_store_sd(&f[2].moment_z, m_hi);
    _mm_storeh_pd(&f[3].moment_z, m_hi);

    // Deflection records: [head | dx dy] [0 0 | ly limit].
    const __m256d lo = _mm256_unpacklo_pd(dx, dy), hi = _mm256_unpackhi_pd(dx, dy);
    const __m256d rlo = _mm256_unpacklo_pd(ly, q.limit), rhi = _mm256_unpackhi_pd(ly, q.limit);
    double* d0 = reinterpret_cast<double*>(d);
    _mm256_storeu_pd(d0, _mm256_insertf128_pd(plain_head, _mm256_castpd256_pd128(lo), 1));
    _mm256_storeu_pd(d0 + 4, _mm256_permute2f128_pd(q.zero, rlo, 0x20));
    _mm256_storeu_pd(d0 + 8, _mm256_insertf128_pd(plain_head, _mm256_castpd256_pd128(hi), 1));
    _mm256_storeu_pd(d0 + 12, _mm256_permute2f128_pd(q.zero, rhi, 0x20));
    _mm256_storeu_pd(d0 + 16, _mm256_permute2f128_pd(plain_head, lo, 0x30));
    _mm256_storeu_pd(d0 + 20, _mm256_permute2f128_pd(q.zero, rlo, 0x30));
    _mm256_storeu_pd(d0 + 24, _mm256_permute2f128_pd(plain_head, hi, 0x30));
    _mm256_storeu_pd(d0 + 28, _mm256_permute2f128_pd(q.zero, rhi, 0x30));
}

// All the count (4 or more) stations of a member, four at a time; the last group ends at the
// last station and may repeat stations of the one before, writing the same records again.
// Whether the values of a member's written records are all finite, one by one.
bool records_finite(const force_rec* forces, const disp_rec* disps, int n)
{
    for (int k = 0; k < n; ++k) {
        const force_rec& f = forces[k];
        const disp_rec& d = disps[k];
        for (double x : {f.axial, f.shear_y, f.moment_z, d.dx, d.dy, d.ly_ratio})
            if (!std::isfinite(x))
                return false;
    }
    return true;
}

// A bound of every value the records of a member without loads can take, from its curve's
// terms over 0 to L (in display units, with room for rounding): a sum of magnitudes, so that a
// total below finite_bound keeps each one below it (and a NaN fails).
__attribute__((target("avx2,fma"), always_inline)) inline double curve_bound(const curve& c,
                                                                            __m256d sign)
{
    // |value at I| + L |slope| of the curve, the reference line, the axial line, the moment.
    const __m256d lines =
        _mm256_fmadd_pd(_mm256_set1_pd(c.l), _mm256_andnot_pd(sign, _mm256_loadu_pd(&c.c1)),
                        _mm256_andnot_pd(sign, _mm256_loadu_pd(&c.c0)));
    double b[4];
    _mm256_storeu_pd(b, lines);
    const double l = c.l;
    const double v = b[0] + l * l * (std::fabs(c.c2) + l * std::fabs(c.c3));
    return (v * std::fabs(c.df) + v) + (b[1] + v) + b[2] + b[3] +
           (std::fabs(c.axial) + std::fabs(c.shear));
}

template <bool direct, bool values_only, unsigned tests>
__attribute__((target("avx2,fma"))) void write_stations_avx2(const curve& c,
                                                             const stations& st, int count,
                                                             force_rec* forces, disp_rec* disps,
                                                             double* peak_lanes, bool* finite)
{
    station_constants q;
    q.sign = _mm256_set1_pd(-0.0);
    q.small = _mm256_set1_pd(negligible_square);
    q.tiny = _mm256_set1_pd(unmeasured_square);
    q.one = _mm256_set1_pd(1);
    q.limit = _mm256_set1_pd(ly_ratio_limit);
    q.zero = _mm256_setzero_pd();
    q.h = _mm256_set1_pd(c.h);
    q.l = _mm256_set1_pd(c.l);
    q.c0 = _mm256_set1_pd(c.c0);
    q.c1 = _mm256_set1_pd(c.c1);
    q.c2 = _mm256_set1_pd(c.c2);
    q.c3 = _mm256_set1_pd(c.c3);
    q.inv_ei = _mm256_set1_pd(c.inv_ei);
    q.r0 = _mm256_set1_pd(c.r0);
    q.r1 = _mm256_set1_pd(c.r1);
    q.u0 = _mm256_set1_pd(c.u0);
    q.u1 = _mm256_set1_pd(c.u1);
    q.u_cut = _mm256_set1_pd(c.u_cut);
    q.m0 = _mm256_set1_pd(c.m0);
    q.m1 = _mm256_set1_pd(c.m1);
    q.m_cut = _mm256_set1_pd(c.m_cut);
    q.ff = _mm256_set1_pd(c.ff);
    q.df = _mm256_set1_pd(c.df);
    const __m128d head = _mm_castsi128_pd(_mm_set_epi32(0, -1, c.listed, c.member));
    q.plain_head = _mm256_castpd128_pd256(head);
    q.force_head = _mm256_insertf128_pd(q.plain_head, _mm_set_pd(c.shear, c.axial), 1);
    __m256d peak = _mm256_loadu_pd(peak_lanes);
    // Without loads the member's bounds show that every value is finite (curve_bound), or
    // else its records are checked; with loads, the sum of x - x over the values stays 0
    // exactly while they all are.
    __m256d nonfinite = q.zero;
    // The station numbers of a group as doubles, counted on exactly.
    __m256d kv = _mm256_set_pd(3, 2, 1, 0);
    const __m256d four = _mm256_set1_pd(4);
    int k = 0;
    // Two groups a turn, then the one left.
    for (; k + 8 < count; k += 8) {
        station_group<direct, values_only, tests>(q, st, k, kv, false, forces, disps, peak, nonfinite);
        kv = _mm256_add_pd(kv, four);
        station_group<direct, values_only, tests>(q, st, k + 4, kv, false, forces, disps, peak, nonfinite);
        kv = _mm256_add_pd(kv, four);
    }
    if (k + 4 < count) {
        station_group<direct, values_only, tests>(q, st, k, kv, false, forces, disps, peak, nonfinite);
        k += 4;
    }
    const __m256d last_kv = _mm256_add_pd(_mm256_set1_pd(count - 4), _mm256_set_pd(3, 2, 1, 0));
    station_group<direct, values_only, tests>(q, st, count - 4, last_kv, true, forces, disps, peak, nonfinite);
    if (_mm256_movemask_pd(_mm256_cmp_pd(nonfinite, q.zero, _CMP_NEQ_UQ)))
        *finite = false;
    _mm256_storeu_pd(peak_lanes, peak);
    if (direct && !(curve_bound(c, q.sign) < finite_bound) &&
        !records_finite(forces, disps, count))
        *finite = false;
}

bool have_avx2()
{
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}
#endif

static_assert(sizeof(force_rec) == 64 && offsetof(force_rec, shear_z) == 32 &&
              offsetof(disp_rec, dz) == 32);

// Whether no station's value of the line a + b x (station k at k h, the last at l, n of them)
// is zeroed: true only when every value lies farther from zero than clear (a little over the
// square root of the zeroing threshold) by more than its rounding. A line whose sign is the
// same at both ends is farthest from zero at an end; one that crosses zero comes nearest it at
// the stations around its root, and beyond them by a whole station's rise.
__attribute__((always_inline)) inline bool line_clear(double a, double b, double l, double h,
                                                      int n, double clear)
{
    clear += line_rounding * (std::fabs(a) + std::fabs(b) * l);
    const double end = a + b * l;
    if ((a > 0 && end > 0) || (a < 0 && end < 0))
        return std::fabs(a) > clear && std::fabs(end) > clear;
    if (!(std::fabs(b) * h * station_rise_share > clear))
        return false; // too flat near its root, or not a number
    const double at = -a / b / h;
    const int root = at < 0 ? 0 : at > n - 1 ? n - 1 : static_cast<int>(at);
    for (int k = std::max(root - 1, 0); k <= std::min(root + 2, n - 1); ++k)
        if (!(std::fabs(a + b * (k == n - 1 ? l : k * h)) > clear))
            return false;
    return true;
}

// The tests the records of a member need on their straight lines (the axial line, and without
// loads the moment) and ratios: none on a line clear of zero, none on the ratios of a member of
// an inch or more, whose ratio where the deflection is too small to measure is the limit
// anyway.
__attribute__((always_inline)) inline unsigned tests_needed(const curve& c, int n)
{
    unsigned tests = c.l >= ratio_limit_length ? 0u : unsigned(test_ratio);
    if (!line_clear(c.u0, c.u1, c.l, c.h, n, c.u_clear))
        tests |= test_axial_line;
    if (c.direct && !line_clear(c.m0, c.m1, c.l, c.h, n, c.m_clear))
        tests |= test_moment_line;
    return tests;
}

#if defined(VELM_HAVE_AVX2_PATH)
using station_writer = void (*)(const curve&, const stations&, int, force_rec*, disp_rec*,
                                double*, bool*);

// The writers of a member with loads (direct 0) or without, of new tables or of values only,
// by the tests needed.
template <int direct, int values_only, unsigned... tests>
constexpr std::array<station_writer, sizeof...(tests)> writers_by_tests(
    std::integer_sequence<unsigned, tests...>)
{
    return {write_stations_avx2<direct != 0, values_only != 0, tests>...};
}
constexpr auto all_test_sets = std::make_integer_sequence<unsigned, all_tests + 1>();
constexpr std::array<station_writer, all_tests + 1> station_writers[2][2] = {
    {writers_by_tests<0, 0>(all_test_sets), writers_by_tests<0, 1>(all_test_sets)},
    {writers_by_tests<1, 0>(all_test_sets), writers_by_tests<1, 1>(all_test_sets)}};
#endif

// The records of a member's block: in full, or only their values when the block is still as
// its last full write left it. The largest deflection magnitude goes into *peak, or where the
// records are written four stations at a time into peak_lanes, the largest of each lane.
void write_stations(const curve& c, const stations& st, int n, force_rec* forces,
                    disp_rec* disps, double* peak, double peak_lanes[4], bool* finite)
{
    const bool values_only = block_written(c.member, c.listed, forces, disps);
    written.listed[std::size_t(c.member)] = c.listed;
#if defined(VELM_HAVE_AVX2_PATH)
    if (vector_stations && n >= 4 && have_avx2_fma()) {
        station_writers[c.direct][values_only][tests_needed(c, n)](c, st, n, forces, disps,
                                                                  peak_lanes, finite);
        return;
    }
#endif
    for (int k = 0; k < n; ++k)
        write_station(c, st, k, n, forces, disps, peak, finite, values_only);
}

// The display factors every member's records share, found once a solve.
struct record_factors {
    double ff, df, mf;   // forces, deflections and moments (with the records' sign)
    double u_cut, m_cut; // the zeroing thresholds of deflections and moments, display units
    double u_clear, m_clear;
    record_factors()
    {
        ff = 1 / units_factors[6];
        df = 1 / units_factors[11];
        mf = -1 / units_factors[8];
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
    write_stations(c, st, n, forces, disps, &member_summary.peak, work.peak_lanes, &finite);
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
