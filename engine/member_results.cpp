// Member end forces, section forces and deflections at the result points of every member.
#include "engine/matrix.h"
#include "model/codes.h"
#include "engine/steps.h"
#include "model/records.h"
#include "model/results.h"
#include "model/units.h"

#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr int torque_dir = 125;

// Loads of each member in record order, grouped once per solve.
struct load_index {
    std::vector<int> first, records;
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
        std::vector<int> fill(first.begin(), first.end() - 1);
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
// same size; a results clearing releases them.
force_rec* kept_forces = nullptr;
disp_rec* kept_disps = nullptr;
std::size_t kept_records = 0;

void allocate_tables(std::size_t records)
{
    if (force_results && force_results == kept_forces && disp_results == kept_disps &&
        records == kept_records)
        return;
    delete[] force_results;
    delete[] disp_results;
    force_results = allocate_records<force_rec>(records, "force_results", false);
    disp_results = allocate_records<disp_rec>(records, "disp_results", false);
    kept_forces = force_results;
    kept_disps = disp_results;
    kept_records = records;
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

// Section values at every station, in base units; w and slope are accumulated times EI
// until the end.
struct stations {
    std::vector<double> x, n, v, m, w, slope;
    void resize(int count)
    {
        for (auto* a : {&x, &n, &v, &m, &w, &slope})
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

// Adds the load's part on [0, x] at every station x; a point load counts from its own
// position on.
void add_load(const member_load& l, stations& st, int count)
{
    if (l.kind == 1) {
        for (int k = first_station(st, count, l.a, true); k < count; ++k) {
            const double r = st.x[k] - l.a;
            st.n[k] += l.axial;
            st.v[k] += l.shear;
            st.m[k] -= l.shear * r;
            st.w[k] += l.shear * r * r * r * (1.0 / 6);
            st.slope[k] += l.shear * r * r * 0.5;
        }
        return;
    }
    if (l.kind == 2) {
        for (int k = first_station(st, count, l.a, true); k < count; ++k) {
            const double r = st.x[k] - l.a;
            st.m[k] += l.moment;
            st.w[k] -= l.moment * r * r * 0.5;
            st.slope[k] -= l.moment * r;
        }
        return;
    }
    const bool axial = l.a1 != 0 || l.a2 != 0, transverse = l.v1 != 0 || l.v2 != 0;
    const double ga = (l.a2 - l.a1) / (l.x2 - l.x1), gv = (l.v2 - l.v1) / (l.x2 - l.x1);
    for (int k = first_station(st, count, l.x1, false); k < count; ++k) {
        const double x = st.x[k];
        if (axial) {
            double ia[4];
            load_moments(l.a1, ga, l.x1, l.x2, x, ia, 1);
            st.n[k] += ia[0];
        }
        if (transverse) {
            double iv[4];
            load_moments(l.v1, gv, l.x1, l.x2, x, iv, 4);
            st.v[k] += iv[0];
            st.m[k] -= iv[1];
            st.w[k] += iv[3] * (1.0 / 6);
            st.slope[k] += iv[2] * 0.5;
        }
    }
}

double cut(double v) { return v * v < 1e-15 ? 0 : v; }

double ratio(double length, double e)
{
    if (e * e <= 1e-8)
        return ly_ratio_limit;
    const double r = length / e;
    return r > ly_ratio_limit ? ly_ratio_limit : r < 1 ? 1 : r;
}

void write_empty(int i, int n)
{
    for (int k = 0; k < n; ++k) {
        force_results[i * n + k] = {i, 0, -1, 0, 0, 0, 0, 0, 0};
        disp_results[i * n + k] = {i, 0, -1, 0, 0, 0, 0, 0, 0};
    }
}

struct member_work {
    std::vector<member_load> loads;
    stations st;
};

// Keeps a prepared load and marks the member's in-plane and out-of-plane loading; false when
// the load raised an error.
bool take_load(int got, int dir, const member_load& l, bm_rec& m, member_work& work)
{
    if (got < 0)
        return false;
    if (dir == 'Z' || dir == 'z')
        m.flags |= bmf_solver_mark4;
    if (got == 0)
        return true;
    if (l.shear != 0 || l.kind == 2 || l.v1 != 0 || l.v2 != 0)
        m.flags |= bmf_solver_mark8;
    work.loads.push_back(l);
    return true;
}

// Gathers the member's loads; false when a load error is pending.
bool gather_loads(int i, const member_base& b, const load_index& pi, const load_index& di,
                  member_work& work)
{
    work.loads.clear();
    bm_rec& m = bm_data[i];
    for (int p = pi.first[i]; p < pi.first[i + 1]; ++p) {
        const point_load_rec& rec = all_point_loads[pi.records[p]];
        if (rec.dir == torque_dir && (m.releases & (1 << 3)) && (m.releases & (1 << 9))) {
            copy_label_arg(beam_label[i].text);
            pending_error = 2080;
            return false;
        }
        member_load l;
        if (!take_load(prepare_point_load(pi.records[p], b, &l), rec.dir, l, m, work))
            return false;
    }
    for (int p = di.first[i]; p < di.first[i + 1]; ++p) {
        const dist_load_rec& rec = all_direct_dist_loads[di.records[p]];
        member_load l;
        if (!take_load(prepare_dist_load(di.records[p], b, &l), rec.dir, l, m, work))
            return false;
    }
    return true;
}

// Local end displacements d and the forces f the joints exert on the member ends.
void end_quantities(int i, const member_base& b, const member_work& work, double d[12],
                    double f[12])
{
    const bm_rec& m = bm_data[i];
    double u[12];
    for (int s = 0; s < 6; ++s) {
        const int ei = nodedof[(m.i_joint - 1) * 6 + s];
        const int ej = nodedof[(m.j_joint - 1) * 6 + s];
        u[s] = ei > 0 ? vector[ei - 1] : 0;
        u[6 + s] = ej > 0 ? vector[ej - 1] : 0;
    }
    transform_12(d, u, b.x, b.y, b.z, 2);
    double k[144], length;
    local_member_stiffness(i, k, &length);
    double q[12] = {};
    for (const member_load& l : work.loads)
        member_load_end_forces(l, b, q);
    for (int r = 0; r < 12; ++r) {
        double s = 0;
        for (int c = 0; c < 12; ++c)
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

// Section forces and the load part of the curve at every station, from the free body
// between end I and the station.
void station_values(const double f[12], double l, double inv_ei, member_work& work, int n)
{
    stations& st = work.st;
    st.resize(n);
    const double h = l / (n - 1);
    const double f0 = f[0], f1 = f[1], f5 = f[5];
    for (int k = 0; k < n; ++k) {
        const double x = k == n - 1 ? l : k * h;
        st.x[k] = x;
        st.n[k] = f0;
        st.v[k] = f1;
        st.m[k] = f5 - f1 * x;
        st.w[k] = -f5 * x * x * 0.5 + f1 * x * x * x * (1.0 / 6);
        st.slope[k] = -f5 * x + f1 * x * x * 0.5;
    }
    for (const member_load& ld : work.loads)
        add_load(ld, st, n);
    for (int k = 0; k < n; ++k) {
        st.w[k] *= inv_ei;
        st.slope[k] *= inv_ei;
    }
}

void member_points(int i, const member_base& b, member_work& work)
{
    const int n = result_points;
    const bm_rec& m = bm_data[i];
    const double l = b.length;
    const double h = l / (n - 1);
    double d[12], f[12];
    end_quantities(i, b, work, d, f);
    station_values(f, l, inverse_bending_stiffness(m), work, n);
    const stations& st = work.st;

    const int rel = m.releases;
    double start, t;
    curve_start(rel, d, section{0, 0, 0, st.w[n - 1], st.slope[n - 1]}, l, &start, &t);
    const double closing = (rel & (1 << 7)) ? 0 : d[7] - (start + t * l + st.w[n - 1]);
    const double step = 1.0 / (n - 1);
    auto v_of = [=, &st](int k) {
        return cut(start + t * st.x[k] + st.w[k] + closing * (k * step));
    };
    const double v0 = v_of(0), vl = v_of(n - 1);
    const int mid = n > 2 ? n / 2 : 0;
    const double chord_mid = v0 + mid * h * (vl - v0) / l;
    const double v_mid = v_of(mid);
    const bool end_reference = mid != 0 && v_mid * v_mid < chord_mid * chord_mid * (1 - 1e-9);
    const double end_value = v0 * v0 >= vl * vl ? vl : v0;
    const double chord_step = h * (vl - v0) / l;

    const bool axial_i = rel & 1, axial_j = rel & (1 << 6);
    const double u0 = axial_i != axial_j ? (axial_i ? d[6] : d[0]) : d[0];
    const double du = axial_i != axial_j ? 0 : d[6] - d[0];
    const int listed = (m.flags & bmf_results) ? 1 : 0;
    const double ff = 1 / units_factors[6], mf = 1 / units_factors[8],
                 df = 1 / units_factors[11];
    force_rec* forces = force_results + std::size_t(i) * n;
    disp_rec* disps = disp_results + std::size_t(i) * n;
    for (int k = 0; k < n; ++k) {
        const double v = v_of(k);
        const double r = end_reference ? end_value : v0 + k * chord_step;
        const double u = cut(u0 + du * (k * step));
        forces[k] = {i, listed, -1, cut(st.n[k]) * ff, cut(st.v[k]) * ff, 0, 0, 0,
                     -cut(st.m[k]) * mf};
        disps[k] = {i, listed, -1, u * df, v * df, 0, 0, ratio(l, std::fabs(v - r)),
                    ly_ratio_limit};
    }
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

    load_index point_index, dist_index;
    point_index.build(point_load_count, point_member);
    dist_index.build(dist_load_count, dist_member);
    member_work work;
    for (int i = 0; i < member_count; ++i) {
        if (progress_tick(i))
            return drop_tables();
        bm_rec& m = bm_data[i];
        m.flags &= static_cast<uint8_t>(~(bmf_solver_mark4 | bmf_solver_mark8));
        double l = 0;
        member_length(i, &l);
        l *= units_factors[0];
        if (!(m.flags & bmf_active) || !(l > 1e-10)) {
            write_empty(i, n);
            continue;
        }
        member_base b;
        member_base_values(i, &b);
        if (!gather_loads(i, b, point_index, dist_index, work))
            return drop_tables();
        member_points(i, b, work);
    }
}
