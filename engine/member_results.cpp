// Member end forces, section forces and deflections at the result points of every member.
#include "engine/matrix.h"
#include "engine/model_lookups.h"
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

// Integral over the part of a linear load q (q1 at x1 to q2 at x2) between x1 and min(x, x2)
// of q(s) (x - s)^p ds, for p = 0 to 3.
void load_moments(double q1, double q2, double x1, double x2, double x, double out[4])
{
    const double e = x < x2 ? x : x2;
    const double g = (q2 - q1) / (x2 - x1);
    const double alpha = q1 + g * (x - x1);
    const double u = x - x1, w = x - e;
    double up = u, wp = w;
    for (int p = 0; p < 4; ++p) {
        const double up1 = up * u, wp1 = wp * w;
        out[p] = alpha * (up - wp) / (p + 1) - g * (up1 - wp1) / (p + 2);
        up = up1;
        wp = wp1;
    }
}

void add_load(const member_load& l, double x, double ei, section& s)
{
    if (l.kind == 1) {
        if (l.a > x)
            return;
        const double r = x - l.a;
        s.n += l.axial;
        s.v += l.shear;
        s.m -= l.shear * r;
        s.w += l.shear * r * r * r / (6 * ei);
        s.slope += l.shear * r * r / (2 * ei);
    } else if (l.kind == 2) {
        if (l.a > x)
            return;
        const double r = x - l.a;
        s.m += l.moment;
        s.w -= l.moment * r * r / (2 * ei);
        s.slope -= l.moment * r / ei;
    } else {
        if (x <= l.x1)
            return;
        double iv[4], ia[4];
        load_moments(l.v1, l.v2, l.x1, l.x2, x, iv);
        load_moments(l.a1, l.a2, l.x1, l.x2, x, ia);
        s.n += ia[0];
        s.v += iv[0];
        s.m -= iv[1];
        s.w += iv[3] / (6 * ei);
        s.slope += iv[2] / (2 * ei);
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
    std::vector<section> points;
    std::vector<double> u, v;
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

void member_points(int i, const member_base& b, member_work& work)
{
    const int n = result_points;
    const bm_rec& m = bm_data[i];
    const double l = b.length;
    const double h = l / (n - 1);
    double e_mod = m.modulus * units_factors[2];
    const double sf = units_factors[1];
    double inertia = m.inertia * sf * sf * sf * sf;
    if (e_mod < 1e-10)
        e_mod = 1e20;
    if (inertia < 1e-10)
        inertia = 1e20;
    const double ei = e_mod * inertia;

    double d[12], f[12];
    end_quantities(i, b, work, d, f);

    work.points.assign(n, section{});
    for (int k = 0; k < n; ++k) {
        const double x = k == n - 1 ? l : k * h;
        section s{f[0], f[1], f[5] - f[1] * x,
                  -f[5] * x * x / (2 * ei) + f[1] * x * x * x / (6 * ei),
                  -f[5] * x / ei + f[1] * x * x / (2 * ei)};
        for (const member_load& ld : work.loads)
            add_load(ld, x, ei, s);
        work.points[k] = s;
    }

    const int rel = m.releases;
    const bool shear_i = rel & (1 << 1), moment_i = rel & (1 << 5), shear_j = rel & (1 << 7);
    const section& end = work.points[n - 1];
    double start = d[1], t = d[5];
    if (moment_i && shear_j)
        t = d[11] - end.slope;
    else if (moment_i && !shear_i && !shear_j)
        t = (d[7] - d[1] - end.w) / l;
    if (shear_i && !shear_j) {
        if (moment_i)
            t = d[11] - end.slope;
        start = d[7] - t * l - end.w;
    }

    work.u.assign(n, 0);
    work.v.assign(n, 0);
    const bool axial_i = rel & 1, axial_j = rel & (1 << 6);
    for (int k = 0; k < n; ++k) {
        const double x = k == n - 1 ? l : k * h;
        const double frac = double(k) / (n - 1);
        double u = d[0] + (d[6] - d[0]) * frac;
        if (axial_i != axial_j)
            u = axial_i ? d[6] : d[0];
        work.u[k] = u;
        work.v[k] = start + t * x + work.points[k].w;
    }
    const double v_end = work.v[n - 1];
    if (!shear_j)
        for (int k = 0; k < n; ++k)
            work.v[k] += (d[7] - v_end) * double(k) / (n - 1);
    for (int k = 0; k < n; ++k) {
        work.u[k] = cut(work.u[k]);
        work.v[k] = cut(work.v[k]);
    }

    const double v0 = work.v[0], vl = work.v[n - 1];
    const int mid = n > 2 ? n / 2 : 0;
    const double chord_mid = v0 + mid * h * (vl - v0) / l;
    const bool end_reference =
        mid != 0 && work.v[mid] * work.v[mid] < chord_mid * chord_mid * (1 - 1e-9);
    const int listed = (m.flags & bmf_results) ? 1 : 0;
    const double ff = units_factors[6], mf = units_factors[8], df = units_factors[11];
    for (int k = 0; k < n; ++k) {
        const double r = end_reference ? (v0 * v0 >= vl * vl ? vl : v0)
                                       : v0 + k * h * (vl - v0) / l;
        const section& s = work.points[k];
        force_results[i * n + k] = {i, listed, -1, cut(s.n) / ff, cut(s.v) / ff, 0, 0, 0,
                                    -cut(s.m) / mf};
        disp_results[i * n + k] = {i, listed, -1, work.u[k] / df, work.v[k] / df, 0, 0,
                                   ratio(l, std::fabs(work.v[k] - r)), ly_ratio_limit};
    }
}

} // namespace

void zero_small_value(double* values, int index)
{
    if (values[index] * values[index] < 1e-15)
        values[index] = 0;
}

void calc_member_results()
{
    drop_tables();
    const int n = result_points;
    const std::size_t records = std::size_t(member_count) * n + 5;
    force_results = allocate_records<force_rec>(records, "force_results", false);
    disp_results = allocate_records<disp_rec>(records, "disp_results", false);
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
