// Member end forces, section forces and deflections at the result points of every member.
#include "engine/matrix.h"
#include "model/codes.h"
#include "engine/steps.h"
#include "model/records.h"
#include "model/results.h"
#include "model/units.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int torque_dir = 125;

// Loads of each member in record order, grouped once per solve.
struct load_index {
    std::vector<int> first, records, fill;
    void build(int count, int (*member_of)(int))
    {
        first.assign(member_count + 2, 0);
        for (int r = 0; r < count; ++r) {
            const int m = member_of(r);
            if (m >= 1 && m <= member_count)
                ++first[m];
        }
        for (int m = 1; m <= member_count + 1; ++m)
            first[m] += first[m - 1];
        records.assign(first[member_count], 0);
        fill.assign(first.begin(), first.end() - 1);
        for (int r = 0; r < count; ++r) {
            const int m = member_of(r);
            if (m >= 1 && m <= member_count)
                records[fill[m - 1]++] = r;
        }
    }
};

int point_member(int r) { return all_point_loads[r].member; }
int dist_member(int r) { return all_direct_dist_loads[r].member; }

// The tables of the last solve are refilled in place when they are still there and of the
// same size; a results clearing releases them. Every record is written, none cleared first.
kept_block<force_rec> kept_forces;
kept_block<disp_rec> kept_disps;

void allocate_tables(std::size_t records)
{
    reuse_records(force_results, kept_forces, records, "force_results", false);
    reuse_records(disp_results, kept_disps, records, "disp_results", false);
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

// Integrals over the part of a linear load q (q at x1, slope g) between x1 and min(x, x2) of
// q(s) (x - s)^p ds, for p = 0 to count - 1.
inline void load_moments(double q1, double g, double x1, double x2, double x, double out[4],
                         int count)
{
    static constexpr double inv[6] = {0, 1, 0.5, 1.0 / 3, 0.25, 0.2};
    const double e = x < x2 ? x : x2;
    const double alpha = q1 + g * (x - x1);
    const double u = x - x1, w = x - e;
    double up = u, wp = w;
    for (int p = 0; p < count; ++p) {
        const double up1 = up * u, wp1 = wp * w;
        out[p] = alpha * (up - wp) * inv[p + 1] - g * (up1 - wp1) * inv[p + 2];
        up = up1;
        wp = wp1;
    }
}

// Section values at every station, in base units; w is accumulated times EI until the end.
// Of the rotation only the value at end J is needed (the curve's start at a released end I).
struct stations {
    std::vector<double> x, n, v, m, w;
    double slope_end = 0;
    void resize(int count)
    {
        for (auto* a : {&x, &n, &v, &m, &w})
            a->resize(count);
    }
};

// First station beyond position a, or at it when at is set.
int first_station(const stations& st, int count, double a, bool at)
{
    int k = 0;
    while (k < count && (st.x[k] < a || (!at && st.x[k] == a)))
        ++k;
    return k;
}

// The work of add_load at station k.
struct load_step {
    const member_load& l;
    double ga, gv;
    bool axial, transverse;
    double *sn, *sv, *sm, *sw;
    const double* sx;

    void at(int k) const
    {
        if (l.kind == 1) {
            const double r = sx[k] - l.a;
            sn[k] += l.axial;
            sv[k] += l.shear;
            sm[k] -= l.shear * r;
            sw[k] += l.shear * r * r * r * (1.0 / 6);
        } else if (l.kind == 2) {
            const double r = sx[k] - l.a;
            sm[k] += l.moment;
            sw[k] -= l.moment * r * r * 0.5;
        } else {
            double iv[4];
            if (axial) {
                load_moments(l.a1, ga, l.x1, l.x2, sx[k], iv, 1);
                sn[k] += iv[0];
            }
            if (transverse) {
                load_moments(l.v1, gv, l.x1, l.x2, sx[k], iv, 4);
                sv[k] += iv[0];
                sm[k] -= iv[1];
                sw[k] += iv[3] * (1.0 / 6);
            }
        }
    }

#if defined(__SSE2__)
    // load_moments for the stations x (two lanes).
    static void moments(double q1, double g, double x1, double x2, __m128d x, __m128d out[4],
                        int count)
    {
        static constexpr double inv[6] = {0, 1, 0.5, 1.0 / 3, 0.25, 0.2};
        const __m128d vg = _mm_set1_pd(g), vx1 = _mm_set1_pd(x1);
        const __m128d e = _mm_min_pd(x, _mm_set1_pd(x2));
        const __m128d alpha = _mm_add_pd(_mm_set1_pd(q1), _mm_mul_pd(vg, _mm_sub_pd(x, vx1)));
        const __m128d u = _mm_sub_pd(x, vx1), w = _mm_sub_pd(x, e);
        __m128d up = u, wp = w;
        for (int p = 0; p < count; ++p) {
            const __m128d up1 = _mm_mul_pd(up, u), wp1 = _mm_mul_pd(wp, w);
            const __m128d a =
                _mm_mul_pd(_mm_mul_pd(alpha, _mm_sub_pd(up, wp)), _mm_set1_pd(inv[p + 1]));
            const __m128d b =
                _mm_mul_pd(_mm_mul_pd(vg, _mm_sub_pd(up1, wp1)), _mm_set1_pd(inv[p + 2]));
            out[p] = _mm_sub_pd(a, b);
            up = up1;
            wp = wp1;
        }
    }

    static void add(double* p, __m128d v) { _mm_storeu_pd(p, _mm_add_pd(_mm_loadu_pd(p), v)); }
    static void sub(double* p, __m128d v) { _mm_storeu_pd(p, _mm_sub_pd(_mm_loadu_pd(p), v)); }

    // Stations k and k + 1, each lane the arithmetic of at().
    void pair(int k) const
    {
        const __m128d x = _mm_loadu_pd(sx + k);
        if (l.kind == 1) {
            const __m128d shear = _mm_set1_pd(l.shear);
            const __m128d r = _mm_sub_pd(x, _mm_set1_pd(l.a));
            add(sn + k, _mm_set1_pd(l.axial));
            add(sv + k, shear);
            sub(sm + k, _mm_mul_pd(shear, r));
            add(sw + k, _mm_mul_pd(_mm_mul_pd(_mm_mul_pd(_mm_mul_pd(shear, r), r), r),
                                   _mm_set1_pd(1.0 / 6)));
        } else if (l.kind == 2) {
            const __m128d moment = _mm_set1_pd(l.moment);
            const __m128d r = _mm_sub_pd(x, _mm_set1_pd(l.a));
            add(sm + k, moment);
            sub(sw + k, _mm_mul_pd(_mm_mul_pd(_mm_mul_pd(moment, r), r), _mm_set1_pd(0.5)));
        } else {
            __m128d iv[4];
            if (axial) {
                moments(l.a1, ga, l.x1, l.x2, x, iv, 1);
                add(sn + k, iv[0]);
            }
            if (transverse) {
                moments(l.v1, gv, l.x1, l.x2, x, iv, 4);
                add(sv + k, iv[0]);
                sub(sm + k, iv[1]);
                add(sw + k, _mm_mul_pd(iv[3], _mm_set1_pd(1.0 / 6)));
            }
        }
    }
#endif

    // The load's part of the rotation at the last station (x = L), of a point load or a
    // distributed load with a transverse part.
    double end_slope(int last) const
    {
        const double r = sx[last] - l.a;
        if (l.kind == 1)
            return l.shear * r * r * 0.5;
        if (l.kind == 2)
            return -(l.moment * r);
        double iv[4];
        load_moments(l.v1, gv, l.x1, l.x2, sx[last], iv, 4);
        return iv[2] * 0.5;
    }
};

// Adds the load's part on [0, x] at every station x; a point load counts from its own
// position on.
void add_load(const member_load& l, stations& st, int count)
{
    const bool point = l.kind == 1 || l.kind == 2;
    const load_step step{l,
                         point ? 0 : (l.a2 - l.a1) / (l.x2 - l.x1),
                         point ? 0 : (l.v2 - l.v1) / (l.x2 - l.x1),
                         l.a1 != 0 || l.a2 != 0,
                         l.v1 != 0 || l.v2 != 0,
                         st.n.data(),
                         st.v.data(),
                         st.m.data(),
                         st.w.data(),
                         st.x.data()};
    const int first = point ? first_station(st, count, l.a, true)
                            : first_station(st, count, l.x1, false);
    int k = first;
#if defined(__SSE2__)
    for (; k + 1 < count; k += 2)
        step.pair(k);
#endif
    for (; k < count; ++k)
        step.at(k);
    if (first < count && (point || step.transverse))
        st.slope_end += step.end_slope(count - 1);
}

double cut(double v) { return v * v < 1e-15 ? 0 : v; }

double ratio(double length, double e)
{
    if (e * e <= 1e-8)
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
}

struct member_work {
    std::vector<member_load> loads;
    // The local end loads of each of them, when the load vector of this solve left them.
    std::vector<const double*> end_loads;
    stations st;
};

// A member load along global or local z lies out of the plane of the frame.
bool out_of_plane_dir(int dir) { return dir == 'Z' || dir == 'z'; }

// Keeps a prepared load (with its end loads when known) and marks the member's in-plane and
// out-of-plane loading; false when the load raised an error.
bool take_load(int got, bool out_of_plane, const member_load& l, const double* end_loads,
               bm_rec& m, member_work& work)
{
    if (got < 0)
        return false;
    if (got == 0)
        return true;
    if (out_of_plane)
        m.flags |= bmf_solver_mark4;
    if (l.shear != 0 || l.kind == 2 || l.v1 != 0 || l.v2 != 0)
        m.flags |= bmf_solver_mark8;
    work.loads.push_back(l);
    if (end_loads)
        work.end_loads.push_back(end_loads);
    return true;
}

// The load of a record as this solve's load vector prepared it, else prepared now.
int load_of(int record, const prepared_load* kept,
            int (*prepare)(int, const member_base&, member_load*), const member_base& b,
            member_load* out, const double** end_loads)
{
    *end_loads = nullptr;
    if (!kept)
        return prepare(record, b, out);
    const prepared_load& p = kept[record];
    *out = p.load;
    *end_loads = p.f;
    return p.got;
}

// Gathers the member's loads; false when a load error is pending.
bool gather_loads(int i, const member_base& b, const load_index& pi, const load_index& di,
                  member_work& work)
{
    work.loads.clear();
    work.end_loads.clear();
    const prepared_load* const kept_points = prepared_point_loads();
    const prepared_load* const kept_dists = prepared_dist_loads();
    bm_rec& m = bm_data[i];
    const int releases = m.releases;
    for (int p = pi.first[i]; p < pi.first[i + 1]; ++p) {
        const point_load_rec& rec = all_point_loads[pi.records[p]];
        if (rec.dir == torque_dir && (releases & (1 << 3)) && (releases & (1 << 9))) {
            copy_label_arg(beam_label[i].text);
            pending_error = 2080;
            return false;
        }
        member_load l;
        const double* f = nullptr;
        const int got = load_of(pi.records[p], kept_points, prepare_point_load, b, &l, &f);
        if (!take_load(got, out_of_plane_dir(rec.dir), l, f, m, work))
            return false;
    }
    for (int p = di.first[i]; p < di.first[i + 1]; ++p) {
        const dist_load_rec& rec = all_direct_dist_loads[di.records[p]];
        member_load l;
        const double* f = nullptr;
        const int got = load_of(di.records[p], kept_dists, prepare_dist_load, b, &l, &f);
        const bool out_of_plane =
            out_of_plane_dir(rec.dir) && (rec.w_start != 0 || rec.w_end != 0);
        if (!take_load(got, out_of_plane, l, f, m, work))
            return false;
    }
    return true;
}

// Local end displacements d and the forces f the joints exert on the member ends.
void end_quantities(int i, const member_base& b, const member_work& work, double d[12],
                    double f[12])
{
    const bm_rec& m = bm_data[i];
    const int i_joint = m.i_joint, j_joint = m.j_joint;
    double u[12];
    for (int s = 0; s < 6; ++s) {
        const int ei = nodedof[(i_joint - 1) * 6 + s];
        const int ej = nodedof[(j_joint - 1) * 6 + s];
        u[s] = ei > 0 ? vector[ei - 1] : 0;
        u[6 + s] = ej > 0 ? vector[ej - 1] : 0;
    }
    transform_12(d, u, b.x, b.y, b.z, 2);
    double k[144];
    local_stiffness_of_length(i, b.length, k);
    // Each load adds to each slot at most once, and a sum here is never -0, so adding a load's
    // own end loads gives the same sums as adding its terms straight into q.
    double q[12] = {};
    if (work.end_loads.size() == work.loads.size()) {
        for (const double* e : work.end_loads)
            for (int s = 0; s < 12; ++s)
                q[s] += e[s];
    } else {
        for (const member_load& l : work.loads)
            member_load_end_forces(l, b, q);
    }
    // Only the in-plane slots carry stiffness; a skipped term is an exact zero, so the sums
    // are those of the full product.
    static constexpr int plane[6] = {0, 1, 5, 6, 7, 11};
    for (int r = 0; r < 12; ++r)
        f[r] = 0 - q[r];
    for (int r : plane) {
        double s = 0;
        for (int c : plane)
            s += k[r * 12 + c] * d[c];
        f[r] = s - q[r];
    }
}

// The curve's start value and rotation at end I, from the member's releases: a released end
// follows what is still connected there.
void curve_start(int releases, const double d[12], const section& end, double l,
                 double* start, double* t)
{
    const bool shear_i = releases & (1 << 1), moment_i = releases & (1 << 5),
               shear_j = releases & (1 << 7);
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
double inverse_bending_stiffness(const bm_rec& m)
{
    double e_mod = m.modulus * units_factors[2];
    const double sf = units_factors[1];
    double inertia = m.inertia * sf * sf * sf * sf;
    if (e_mod < 1e-10)
        e_mod = 1e20;
    if (inertia < 1e-10)
        inertia = 1e20;
    return 1 / (e_mod * inertia);
}

// The end forces' part of the values at the stations: all there is for a member without
// loads, and the start of the tables of one with loads.
struct end_force_terms {
    double f0, f1, f5, h, l;
    int n;
};

// Station k.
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

#if defined(__SSE2__)
// Stations k and k + 1, neither the last, in two lanes of the arithmetic of station_direct;
// or read from the tables.
struct station_pair {
    __m128d x, n, v, m, w;
    station_pair(const end_force_terms& e, int k)
    {
        const __m128d f1 = _mm_set1_pd(e.f1);
        x = _mm_mul_pd(_mm_set_pd(k + 1, k), _mm_set1_pd(e.h));
        n = _mm_set1_pd(e.f0);
        v = f1;
        m = _mm_sub_pd(_mm_set1_pd(e.f5), _mm_mul_pd(f1, x));
        const __m128d a =
            _mm_mul_pd(_mm_mul_pd(_mm_mul_pd(_mm_set1_pd(-e.f5), x), x), _mm_set1_pd(0.5));
        const __m128d b = _mm_mul_pd(_mm_mul_pd(_mm_mul_pd(_mm_mul_pd(f1, x), x), x),
                                     _mm_set1_pd(1.0 / 6));
        w = _mm_add_pd(a, b);
    }
    station_pair(const stations& st, int k)
    {
        x = _mm_loadu_pd(&st.x[k]);
        n = _mm_loadu_pd(&st.n[k]);
        v = _mm_loadu_pd(&st.v[k]);
        m = _mm_loadu_pd(&st.m[k]);
        w = _mm_loadu_pd(&st.w[k]);
    }
};
#endif

// Section forces and the load part of the curve (times EI) at every station, from the free
// body between end I and the station.
void station_values(const end_force_terms& e, member_work& work)
{
    stations& st = work.st;
    st.slope_end = -e.f5 * e.l + e.f1 * e.l * e.l * 0.5;
    // Without loads every value follows from the end forces alone, as the records are
    // written (station_direct).
    if (work.loads.empty())
        return;
    const int n = e.n;
    st.resize(n);
    int k = 0;
#if defined(__SSE2__)
    for (; k + 1 < n - 1; k += 2) {
        const station_pair p(e, k);
        _mm_storeu_pd(&st.x[k], p.x);
        _mm_storeu_pd(&st.n[k], p.n);
        _mm_storeu_pd(&st.v[k], p.v);
        _mm_storeu_pd(&st.m[k], p.m);
        _mm_storeu_pd(&st.w[k], p.w);
    }
#endif
    for (; k < n; ++k) {
        const station_direct d(e, k);
        st.x[k] = d.x;
        st.n[k] = d.n;
        st.v[k] = d.v;
        st.m[k] = d.m;
        st.w[k] = d.w;
    }
    for (const member_load& ld : work.loads)
        add_load(ld, st, n);
}

// What the records of one member's stations are made from, fixed per member.
struct curve {
    int member, listed;
    double l, step, inv_ei;
    double start, t, closing;      // v(x) = start + t x + w(x) / EI + closing x / L
    bool end_reference;            // deflections measured from end_value, else the chord
    double end_value, v0, chord_step;
    double u0, du;                 // u(x) = u0 + du x / L
    double ff, mf, df;             // base to display units
    // A member without loads has no station tables: its values come from the end forces.
    bool direct;
    end_force_terms ends;
};

double curve_value(const curve& c, const stations& st, int k)
{
    const double x = c.direct ? station_direct(c.ends, k).x : st.x[k];
    const double w = c.direct ? station_direct(c.ends, k).w : st.w[k];
    return cut(c.start + c.t * x + w * c.inv_ei + c.closing * (k * c.step));
}

void write_station(const curve& c, const stations& st, int k, force_rec* forces,
                   disp_rec* disps)
{
    const double v = curve_value(c, st, k);
    const double r = c.end_reference ? c.end_value : c.v0 + k * c.chord_step;
    const double u = cut(c.u0 + c.du * (k * c.step));
    double sn, sv, sm;
    if (c.direct) {
        const station_direct d(c.ends, k);
        sn = d.n, sv = d.v, sm = d.m;
    } else {
        sn = st.n[k], sv = st.v[k], sm = st.m[k];
    }
    put_record(forces + k, c.member, c.listed, cut(sn) * c.ff, cut(sv) * c.ff, 0, 0, 0,
               -cut(sm) * c.mf);
    put_record(disps + k, c.member, c.listed, u * c.df, v * c.df, 0, 0,
               ratio(c.l, std::fabs(v - r)), ly_ratio_limit);
}

#if defined(__SSE2__)
// Stations k and k + 1 at once, two lanes of exactly the arithmetic of write_station.
struct pair_math {
    __m128d sign = _mm_set1_pd(-0.0), small = _mm_set1_pd(1e-15), tiny = _mm_set1_pd(1e-8),
            one = _mm_set1_pd(1), limit = _mm_set1_pd(ly_ratio_limit), zero = _mm_setzero_pd();
    __m128d cut(__m128d v) const { return _mm_andnot_pd(_mm_cmplt_pd(_mm_mul_pd(v, v), small), v); }
};

template <bool direct>
void write_station_pair(const curve& c, const pair_math& pm, const stations& st, int k,
                        force_rec* forces, disp_rec* disps)
{
    const station_pair sv = direct ? station_pair(c.ends, k) : station_pair(st, k);
    const __m128d kd = _mm_set_pd(k + 1, k);
    const __m128d ks = _mm_mul_pd(kd, _mm_set1_pd(c.step));
    const __m128d x = sv.x, w = sv.w;
    __m128d v = _mm_add_pd(_mm_set1_pd(c.start), _mm_mul_pd(_mm_set1_pd(c.t), x));
    v = _mm_add_pd(v, _mm_mul_pd(w, _mm_set1_pd(c.inv_ei)));
    v = pm.cut(_mm_add_pd(v, _mm_mul_pd(_mm_set1_pd(c.closing), ks)));
    const __m128d chord = _mm_add_pd(_mm_set1_pd(c.v0), _mm_mul_pd(kd, _mm_set1_pd(c.chord_step)));
    const __m128d r = c.end_reference ? _mm_set1_pd(c.end_value) : chord;
    const __m128d u = pm.cut(_mm_add_pd(_mm_set1_pd(c.u0), _mm_mul_pd(_mm_set1_pd(c.du), ks)));

    const __m128d e = _mm_andnot_pd(pm.sign, _mm_sub_pd(v, r));
    const __m128d below = _mm_min_pd(pm.limit, _mm_div_pd(_mm_set1_pd(c.l), e));
    const __m128d clamped = _mm_max_pd(pm.one, below);
    const __m128d unmeasured = _mm_cmple_pd(_mm_mul_pd(e, e), pm.tiny);
    const __m128d ly =
        _mm_or_pd(_mm_and_pd(unmeasured, pm.limit), _mm_andnot_pd(unmeasured, clamped));

    const __m128d ff = _mm_set1_pd(c.ff), df = _mm_set1_pd(c.df);
    const __m128d axial = _mm_mul_pd(pm.cut(sv.n), ff);
    const __m128d shear = _mm_mul_pd(pm.cut(sv.v), ff);
    const __m128d moment = _mm_mul_pd(_mm_xor_pd(pm.cut(sv.m), pm.sign), _mm_set1_pd(c.mf));
    const __m128d dx = _mm_mul_pd(u, df), dy = _mm_mul_pd(v, df);

    const __m128i head = _mm_set_epi32(0, -1, c.listed, c.member);
    auto put = [&head](void* out, __m128d a, __m128d b, __m128d f) {
        char* p = static_cast<char*>(out);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), head);
        _mm_storeu_pd(reinterpret_cast<double*>(p + 16), a);
        _mm_storeu_pd(reinterpret_cast<double*>(p + 32), b);
        _mm_storeu_pd(reinterpret_cast<double*>(p + 48), f);
    };
    put(forces + k, _mm_unpacklo_pd(axial, shear), pm.zero, _mm_unpacklo_pd(pm.zero, moment));
    put(forces + k + 1, _mm_unpackhi_pd(axial, shear), pm.zero, _mm_unpackhi_pd(pm.zero, moment));
    put(disps + k, _mm_unpacklo_pd(dx, dy), pm.zero, _mm_unpacklo_pd(ly, pm.limit));
    put(disps + k + 1, _mm_unpackhi_pd(dx, dy), pm.zero, _mm_unpackhi_pd(ly, pm.limit));
}
#endif

void write_stations(const curve& c, const stations& st, int n, force_rec* forces,
                    disp_rec* disps)
{
    int k = 0;
#if defined(__SSE2__)
    const pair_math pm;
    if (c.direct)
        for (; k + 1 < n - 1; k += 2)
            write_station_pair<true>(c, pm, st, k, forces, disps);
    else
        for (; k + 1 < n; k += 2)
            write_station_pair<false>(c, pm, st, k, forces, disps);
#endif
    for (; k < n; ++k)
        write_station(c, st, k, forces, disps);
}

void member_points(int i, const member_base& b, member_work& work)
{
    const int n = result_points;
    const bm_rec& m = bm_data[i];
    const double l = b.length;
    const double h = l / (n - 1);
    double d[12], f[12];
    end_quantities(i, b, work, d, f);
    curve c;
    c.direct = work.loads.empty();
    c.ends = {f[0], f[1], f[5], h, l, n};
    station_values(c.ends, work);
    const stations& st = work.st;

    c.member = i;
    c.listed = (m.flags & bmf_results) ? 1 : 0;
    c.l = l;
    c.step = 1.0 / (n - 1);
    c.inv_ei = inverse_bending_stiffness(m);
    const int rel = m.releases;
    const double w_end = (c.direct ? station_direct(c.ends, n - 1).w : st.w[n - 1]) * c.inv_ei;
    curve_start(rel, d, section{0, 0, 0, w_end, st.slope_end * c.inv_ei}, l, &c.start, &c.t);
    c.closing = (rel & (1 << 7)) ? 0 : d[7] - (c.start + c.t * l + w_end);
    const double v0 = curve_value(c, st, 0), vl = curve_value(c, st, n - 1);
    const int mid = n > 2 ? n / 2 : 0;
    const double chord_mid = v0 + mid * h * (vl - v0) / l;
    const double v_mid = curve_value(c, st, mid);
    c.end_reference = mid != 0 && v_mid * v_mid < chord_mid * chord_mid * (1 - 1e-9);
    c.end_value = v0 * v0 >= vl * vl ? vl : v0;
    c.v0 = v0;
    c.chord_step = h * (vl - v0) / l;

    const bool axial_i = rel & 1, axial_j = rel & (1 << 6);
    c.u0 = axial_i != axial_j ? (axial_i ? d[6] : d[0]) : d[0];
    c.du = axial_i != axial_j ? 0 : d[6] - d[0];
    c.ff = 1 / units_factors[6];
    c.mf = 1 / units_factors[8];
    c.df = 1 / units_factors[11];
    write_stations(c, st, n, force_results + std::size_t(i) * n,
                   disp_results + std::size_t(i) * n);
}

} // namespace

void zero_small_value(double* values, int index)
{
    if (values[index] * values[index] < 1e-15)
        values[index] = 0;
}

void member_has_point_loads(int member, int* out)
{
    *out = 0;
    for (int r = 0; r < point_load_count && !*out; ++r)
        *out = all_point_loads[r].member == member;
}

void classify_dist_loads(int member, int* kind, double l, uniform_load* list)
{
    *kind = 0;
    int count = 0;
    for (int r = 0; r < dist_load_count; ++r) {
        const dist_load_rec& d = all_direct_dist_loads[r];
        if (d.member != member)
            continue;
        const double x1 = d.x_start < 0 ? -d.x_start / 100 * l : d.x_start * units_factors[0];
        const double x2 = d.x_end == 0 ? l
                          : d.x_end < 0 ? -d.x_end / 100 * l
                                        : d.x_end * units_factors[0];
        const double dw = d.w_start - d.w_end;
        const bool uniform = x1 * x1 < 1e-8 * 1e-8 && std::fabs(x2 - l) < 1e-8 && dw * dw < 1e-8;
        if (!uniform || count == uniform_list_size - 1) {
            *kind = 1;
            return;
        }
        list[count++] = {d.w_start, d.dir};
        *kind = 2;
    }
}

void calc_member_results()
{
    const int n = result_points;
    allocate_tables(std::size_t(member_count) * n + 5);
    progress_begin("Calculate Member Results...", member_count);

    // Kept from solve to solve so that their buffers are reused.
    static load_index point_index, dist_index;
    static member_work work;
    const member_base* const bases = member_bases();
    point_index.build(point_load_count, point_member);
    dist_index.build(dist_load_count, dist_member);
    for (int i = 0; i < member_count; ++i) {
        if (progress_tick(i))
            return drop_tables();
        bm_rec& m = bm_data[i];
        m.flags &= static_cast<uint8_t>(~(bmf_solver_mark4 | bmf_solver_mark8));
        const member_base& b = bases[i];
        if (!(m.flags & bmf_active) || !(b.length > 1e-10)) {
            write_empty(i, n);
            continue;
        }
        if (!gather_loads(i, b, point_index, dist_index, work))
            return drop_tables();
        member_points(i, b, work);
    }
}
