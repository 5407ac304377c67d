// The load vector: joint loads, enforced displacements and the equivalent end loads of the
// members' point and distributed loads.
#include "engine/matrix.h"
#include "model/codes.h"
#include "engine/steps.h"
#include "model/records.h"
#include "model/units.h"

#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Hermite shape functions of the cubic beam element and their slopes, t = x / L.
void hermite(double x, double l, double n[4])
{
    const double t = x / l, t2 = t * t, t3 = t2 * t;
    n[0] = 1 - 3 * t2 + 2 * t3;
    n[1] = l * (t - 2 * t2 + t3);
    n[2] = 3 * t2 - 2 * t3;
    n[3] = l * (t3 - t2);
}

void hermite_slope(double x, double l, double n[4])
{
    const double t = x / l;
    n[0] = 6 * (t * t - t) / l;
    n[1] = 1 - 4 * t + 3 * t * t;
    n[2] = 6 * (t - t * t) / l;
    n[3] = 3 * t * t - 2 * t;
}

// Condenses the released bending directions (shear I, moment I, shear J, moment J) out of the
// consistent end loads q through the element's bending stiffness.
void condense_end_loads(double q[4], int releases, double l)
{
    static constexpr int bits[4] = {1, 5, 7, 11};
    if (!(releases & (1 << 1 | 1 << 5 | 1 << 7 | 1 << 11)))
        return; // nothing released in bending
    const double l2 = l * l, l3 = l2 * l;
    double k[4][4] = {{12 / l3, 6 / l2, -12 / l3, 6 / l2},
                      {6 / l2, 4 / l, -6 / l2, 2 / l},
                      {-12 / l3, -6 / l2, 12 / l3, -6 / l2},
                      {6 / l2, 2 / l, -6 / l2, 4 / l}};
    double original[4] = {k[0][0], k[1][1], k[2][2], k[3][3]};
    for (int r = 0; r < 4; ++r) {
        if (!(releases & (1 << bits[r])))
            continue;
        const double krr = k[r][r];
        if (krr > 1e-10 * original[r]) {
            for (int i = 0; i < 4; ++i) {
                if (i == r)
                    continue;
                const double w = k[i][r] / krr;
                q[i] -= w * q[r];
                for (int j = 0; j < 4; ++j)
                    k[i][j] -= w * k[r][j];
            }
        }
        q[r] = 0;
        for (int i = 0; i < 4; ++i)
            k[i][r] = k[r][i] = 0;
    }
}

void add_axial(double f[12], int state, double l, double at_i, double total)
{
    switch (state) {
    case 0: f[0] += at_i, f[6] += total - at_i; break;
    case 1: f[6] += total; break;
    case 2: f[0] += total; break;
    default: break;
    }
}


double place(double stored, double l)
{
    return stored < 0 ? (-stored / 100) * l : stored * units_factors[0];
}

void add_to_vector(int member_index, const double local[12], const member_base& b)
{
    // Only the plane slots (X, Y, rotation about Z) ever have equations: their part of
    // transform_12, mode 1, for each end (the rotation's axis z is global Z).
    const bm_rec& m = bm_data[member_index];
    const int joints[2] = {m.i_joint, m.j_joint};
    for (int end = 0; end < 2; ++end) {
        const double* f = local + 6 * end;
        const int* eq = nodedof + (joints[end] - 1) * 6;
        const double global[3] = {b.x[0] * f[0] + b.y[0] * f[1] + b.z[0] * f[2],
                                  b.x[1] * f[0] + b.y[1] * f[1] + b.z[1] * f[2],
                                  b.x[2] * f[3] + b.y[2] * f[4] + b.z[2] * f[5]};
        static constexpr int slots[3] = {0, 1, 5};
        for (int p = 0; p < 3; ++p)
            if (eq[slots[p]] > 0)
                vector[eq[slots[p]] - 1] += global[p];
    }
}

bool unstable_releases(const member_base& b)
{
    return b.axial_state == 3 || b.in_plane_case == -99 || b.out_of_plane_case == -99;
}

std::vector<member_base> bases;
bool bases_held = false;

void fill_member_bases()
{
    bases.resize(member_count);
    for (int m = 0; m < member_count; ++m)
        member_base_values(m, &bases[m]);
}

// The member loads of the last load vector, for the member results of the same solve, and
// the sums of each member's local end loads (12 slots a member).
std::vector<prepared_load> point_prepared, dist_prepared;
std::vector<double> member_end_loads;
std::vector<char> loaded; // the member has a point or distributed load that takes part
bool prepared_valid = false;

// The records of each member's loads in record order (a counting sort by member).
struct load_lists {
    std::vector<int> first, records;
    void build(int count, int (*member_of)(int))
    {
        first.assign(std::size_t(member_count) + 1, 0);
        for (int r = 0; r < count; ++r) {
            const unsigned m = unsigned(member_of(r) - 1);
            if (m < unsigned(member_count))
                ++first[m + 1];
        }
        for (int m = 1; m <= member_count; ++m)
            first[m] += first[m - 1];
        records.resize(std::size_t(first[member_count]));
        std::vector<int>& fill = scratch;
        fill.assign(first.begin(), first.end() - 1);
        for (int r = 0; r < count; ++r) {
            const unsigned m = unsigned(member_of(r) - 1);
            if (m < unsigned(member_count))
                records[std::size_t(fill[m]++)] = r;
        }
    }
    member_load_lists view() const { return {first.data(), records.data()}; }
    std::vector<int> scratch;
};
load_lists point_lists, dist_lists;

template <int (*prepare)(int, const member_base&, member_load*)>
void loads_to_vector(int count, int (*member_of)(int), std::vector<prepared_load>& kept)
{
    const member_base* const bases = member_bases();
    const bool keep = bases_held;
    if (keep)
        kept.resize(count);
    for (int r = 0; r < count; ++r) {
        const int mi = member_of(r) - 1;
        if (mi < 0 || mi >= member_count)
            continue;
        const member_base& b = bases[mi];
        prepared_load one;
        prepared_load& p = keep ? kept[r] : one;
        p.got = prepare(r, b, &p.load);
        if (p.got < 0)
            return;
        if (p.got == 0)
            continue;
        // Each load adds to each slot at most once: the sums are those of the loads' own end
        // loads, taken to the load vector member by member once all are in.
        member_load_end_forces(p.load, b, member_end_loads.data() + std::size_t(mi) * 12);
        loaded[mi] = 1;
    }
}

int point_member(int r) { return all_point_loads[r].member; }
int dist_member(int r) { return all_direct_dist_loads[r].member; }

} // namespace

const prepared_load* prepared_point_loads()
{
    return prepared_valid ? point_prepared.data() : nullptr;
}

const prepared_load* prepared_dist_loads()
{
    return prepared_valid ? dist_prepared.data() : nullptr;
}

member_load_lists prepared_point_lists()
{
    return prepared_valid ? point_lists.view() : member_load_lists{};
}

member_load_lists prepared_dist_lists()
{
    return prepared_valid ? dist_lists.view() : member_load_lists{};
}

const double* prepared_end_loads(int member_index)
{
    return prepared_valid ? member_end_loads.data() + std::size_t(member_index) * 12 : nullptr;
}

void hold_member_bases(bool hold, bool members_unchanged)
{
    bases_held = false;
    prepared_valid = false;
    if (!hold)
        return;
    // The table of the last hold still describes the members while the factor built from
    // them is current: every change of joints, members or units makes that factor stale.
    static bool filled = false;
    if (!members_unchanged || !filled || bases.size() != std::size_t(member_count))
        fill_member_bases();
    filled = true;
    bases_held = true;
}

const member_base* member_bases()
{
    if (!bases_held)
        fill_member_bases();
    return bases.data();
}

int release_case(int shear_i, int moment_i, int shear_j, int moment_j)
{
    switch (shear_i << 3 | moment_i << 2 | shear_j << 1 | moment_j) {
    case 0b0000: return 1;
    case 0b0001: return 2;
    case 0b0010: return 3;
    case 0b0011: return 5;
    case 0b0101: return 6;
    case 0b0110: return 7;
    case 0b0100: return -2;
    case 0b1000: return -3;
    case 0b1100: return -5;
    case 0b1001: return -7;
    default: return -99;
    }
}

void release_cases(int release_code, int* in_plane, int* out_of_plane)
{
    auto bit = [release_code](int k) { return (release_code >> k) & 1; };
    *in_plane = release_case(bit(1), bit(5), bit(7), bit(11));
    *out_of_plane = release_case(bit(2), bit(4), bit(8), bit(10));
}

void resolve_load_direction(double w1, double w2, int code, const double x[3],
                            const double y[3], const double z[3], double* a1, double* a2,
                            double* v1, double* v2)
{
    (void)y;
    (void)z;
    const double c = x[0], s = x[1];
    double ca = 0, cv = 0;
    switch (code) {
    case 'X': ca = c, cv = -s; break;
    case 'Y': ca = s, cv = c; break;
    case 'x': ca = 1; break;
    case 'y': cv = 1; break;
    case 'L': ca = std::fabs(s) * c, cv = -std::fabs(s) * s; break;
    case 'V': ca = std::fabs(c) * s, cv = std::fabs(c) * c; break;
    default: break;
    }
    *a1 = w1 * ca, *a2 = w2 * ca;
    *v1 = w1 * cv, *v2 = w2 * cv;
}

void member_base_values(int member_index, member_base* b)
{
    const bm_rec& m = bm_data[member_index];
    member_length(member_index, &b->length);
    b->length *= units_factors[0];
    member_local_axes(member_index, b->x, b->y, b->z);
    b->releases = m.releases;
    release_cases(m.releases, &b->in_plane_case, &b->out_of_plane_case);
    b->axial_state = (m.releases & 1) | ((m.releases >> 6) & 1) << 1;
}

int prepare_point_load(int record, const member_base& b, member_load* out)
{
    const point_load_rec& p = all_point_loads[record];
    const int mi = p.member - 1;
    if (!(bm_data[mi].flags & bmf_active) || p.value == 0)
        return 0;
    const bool moment = p.dir == point_moment_dir;
    const double value = p.value * units_factors[moment ? 8 : 6];
    const double l = b.length;
    double x = place(p.location, l);
    x = x > l ? l : x < 0 ? 0 : x;
    if (!(l > 0)) {
        copy_label_arg(beam_label[mi].text);
        pending_error = 2016;
        return -1;
    }
    if (x >= l)
        x = 0.99999 * l;
    else if (x <= 0)
        x = 1e-05 * l;
    double a = 0, v = 0, unused1, unused2;
    if (p.dir <= 'z')
        resolve_load_direction(value, 0, p.dir, b.x, b.y, b.z, &a, &unused1, &v, &unused2);
    if (unstable_releases(b)) {
        copy_label_arg(beam_label[mi].text);
        pending_error = 2018;
        return -1;
    }
    *out = {};
    out->kind = moment ? 2 : 1;
    out->a = x;
    out->axial = a;
    out->shear = v;
    out->moment = moment ? value : 0;
    return 1;
}

int prepare_dist_load(int record, const member_base& b, member_load* out)
{
    const dist_load_rec& d = all_direct_dist_loads[record];
    const int mi = d.member - 1;
    if (!(bm_data[mi].flags & bmf_active))
        return 0;
    const double w1 = d.w_start * units_factors[7], w2 = d.w_end * units_factors[7];
    const double l = b.length;
    double x1 = place(d.x_start, l), x2 = place(d.x_end, l);
    if (x2 == 0 || x2 > l)
        x2 = l;
    if (x1 <= 0)
        x1 = 0;
    if (!(x2 > x1)) {
        copy_label_arg(beam_label[mi].text);
        pending_error = 2016;
        return -1;
    }
    *out = {};
    out->kind = 3;
    out->x1 = x1;
    out->x2 = x2;
    resolve_load_direction(w1, w2, d.dir, b.x, b.y, b.z, &out->a1, &out->a2, &out->v1, &out->v2);
    if (unstable_releases(b)) {
        copy_label_arg(beam_label[mi].text);
        pending_error = 2018;
        return -1;
    }
    return 1;
}

void member_load_end_forces(const member_load& load, const member_base& b, double f[12])
{
    const double l = b.length;
    double q[4] = {};
    bool bending = false;
    if (load.kind == 1) {
        add_axial(f, b.axial_state, l, load.axial * (l - load.a) / l, load.axial);
        if (load.shear != 0) {
            double n[4];
            hermite(load.a, l, n);
            for (int i = 0; i < 4; ++i)
                q[i] = load.shear * n[i];
            bending = true;
        }
    } else if (load.kind == 2) {
        double n[4];
        hermite_slope(load.a, l, n);
        for (int i = 0; i < 4; ++i)
            q[i] = load.moment * n[i];
        bending = true;
    } else {
        // Three-point Gauss rule: exact for the linear load times a cubic shape function.
        static constexpr double gx[3] = {-0.7745966692414834, 0, 0.7745966692414834};
        static constexpr double gw[3] = {5.0 / 9, 8.0 / 9, 5.0 / 9};
        const double half = (load.x2 - load.x1) / 2, mid = (load.x1 + load.x2) / 2;
        double axial_i = 0;
        for (int g = 0; g < 3; ++g) {
            const double s = mid + half * gx[g];
            const double t = (s - load.x1) / (load.x2 - load.x1);
            const double wa = load.a1 + (load.a2 - load.a1) * t;
            const double wv = load.v1 + (load.v2 - load.v1) * t;
            axial_i += gw[g] * half * wa * (1 - s / l);
            double n[4];
            hermite(s, l, n);
            for (int i = 0; i < 4; ++i)
                q[i] += gw[g] * half * wv * n[i];
        }
        if (l > 1e-06)
            add_axial(f, b.axial_state, l, axial_i, (load.a1 + load.a2) * (load.x2 - load.x1) / 2);
        bending = l > 1e-07;
    }
    if (!bending)
        return;
    condense_end_loads(q, b.releases, l);
    f[1] += q[0];
    f[5] += q[1];
    f[7] += q[2];
    f[11] += q[3];
}

void joint_loads_to_vector()
{
    const double translational = penalty_value * units_factors[4];
    const double rotational = penalty_value * units_factors[5];
    for (int r = 0; r < node_load_count; ++r) {
        const node_load_rec& l = all_node_loads[r];
        const int slot = load_dir_slot(l.dir);
        if (slot < 0 || l.joint < 1 || l.joint > joint_count)
            continue;
        const int e = nodedof[(l.joint - 1) * 6 + slot];
        if (e < 1 || e > equation_count)
            continue;
        const bool translation = slot < 3;
        if (l.kind == load_kind_load) {
            vector[e - 1] += l.value * units_factors[translation ? 6 : 8];
        } else if (l.kind == load_kind_displacement) {
            const double d = translation ? l.value * units_factors[11] : l.value;
            const double p = translation ? translational : rotational;
            double& diag = stiff_matrix[diag_pos(e)];
            if (0.999 * p > diag)
                diag += p;
            vector[e - 1] += d * p;
        }
    }
}

void point_load_fef()
{
    loads_to_vector<prepare_point_load>(point_load_count, point_member, point_prepared);
}

void dist_load_fef()
{
    loads_to_vector<prepare_dist_load>(dist_load_count, dist_member, dist_prepared);
}

void assemble_load_vector()
{
    static kept_block<double> kept;
    reuse_records(vector, kept, std::size_t(equation_count) + 100, "vector");
    prepared_valid = false;
    member_end_loads.resize(std::size_t(member_count) * 12);
    clear_terms(member_end_loads.data(), member_end_loads.size());
    loaded.assign(member_count, 0);
    joint_loads_to_vector();
    if (!pending_error)
        point_load_fef();
    if (!pending_error)
        dist_load_fef();
    if (pending_error)
        return;
    const member_base* const b = member_bases();
    for (int m = 0; m < member_count; ++m)
        if (loaded[m])
            add_to_vector(m, member_end_loads.data() + std::size_t(m) * 12, b[m]);
    if (bases_held) {
        point_lists.build(point_load_count, point_member);
        dist_lists.build(dist_load_count, dist_member);
    }
    prepared_valid = bases_held;
}
