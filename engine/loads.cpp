// The load vector: joint loads, enforced displacements and the equivalent end loads of the
// members' point and distributed loads.
#include "engine/matrix.h"
#include "model/codes.h"
#include "engine/station_loads.h"
#include "engine/steps.h"
#include "model/records.h"
#include "model/units.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// A point load is never exactly at an end: one at or beyond an end is moved in by this
// fraction of the member's length.
constexpr double point_load_end_clearance = 1e-05;
// A distributed load gives no axial end loads to a member no longer than this (base units)...
constexpr double axial_end_load_length = 1e-06;
// ... and no bending end loads to one no longer than this.
constexpr double bending_end_load_length = 1e-07;
// A diagonal that holds this fraction of a settlement's penalty holds one already (a Reaction
// support's, or another settlement's): a direction is penalized once.
constexpr double penalty_held = 0.999;

// Condenses the released bending directions (shear I, moment I, shear J, moment J) out of the
// consistent end loads q through the element's bending stiffness.
void condense_end_loads(double q[4], int releases, double l)
{
    static constexpr int32_t bits[4] = {release_shear_i, release_moment_i, release_shear_j,
                                        release_moment_j};
    if (!(releases & (bits[0] | bits[1] | bits[2] | bits[3])))
        return; // nothing released in bending
    const double l2 = l * l, l3 = l2 * l;
    double k[4][4] = {{12 / l3, 6 / l2, -12 / l3, 6 / l2},
                      {6 / l2, 4 / l, -6 / l2, 2 / l},
                      {-12 / l3, -6 / l2, 12 / l3, -6 / l2},
                      {6 / l2, 2 / l, -6 / l2, 4 / l}};
    double original[4] = {k[0][0], k[1][1], k[2][2], k[3][3]};
    for (int r = 0; r < 4; ++r) {
        if (!(releases & bits[r]))
            continue;
        const double krr = k[r][r];
        if (krr > released_stiffness_ratio * original[r]) {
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

void add_axial(double f[12], int state, double at_i, double total)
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
    return stored < 0 ? (-stored / 100) * l : stored * units_factors[uf_length];
}

void add_to_vector(int member_index, const double local[12], const member_base& b)
{
    // Only the plane slots (X, Y, rotation about Z) ever have equations: each end's forces
    // and its moments turned into global axes, R' v with R's rows the axes x, y and z.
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

std::vector<member_base> bases;
bool bases_held = false;

void fill_member_bases()
{
    bases.resize(member_count);
    for (int m = 0; m < member_count; ++m)
        member_base_values(m, &bases[m]);
}

// The loading of each member as the last pass over the load records left it, the storage of
// its station bins (result_points stations a member), and the local end loads of the members
// whose loads take part (12 slots a member).
struct member_loads_store {
    std::vector<member_loading> members;
    std::vector<load_sums> sums;
    std::vector<std::uint64_t> touched;
    std::vector<double> xs;
    std::vector<double> end_loads;
    int points = 0, words = 0;
};
member_loads_store store;
constexpr double no_end_loads[12] = {};
// The store holds the loading of this solve's load vector.
bool prepared_valid = false;

} // namespace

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
    auto bit = [release_code](release_flag f) { return (release_code & f) ? 1 : 0; };
    *in_plane = release_case(bit(release_shear_i), bit(release_moment_i), bit(release_shear_j),
                             bit(release_moment_j));
    *out_of_plane = release_case(bit(release_shear_z_i), bit(release_moment_y_i),
                                 bit(release_shear_z_j), bit(release_moment_y_j));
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
    member_geometry(member_index, &b->length, b->x, b->y, b->z);
    b->length *= units_factors[uf_length];
    b->releases = m.releases;
    release_cases(m.releases, &b->in_plane_case, &b->out_of_plane_case);
    b->axial_state =
        (m.releases & release_axial_i ? 1 : 0) | (m.releases & release_axial_j ? 2 : 0);
    b->unstable = b->axial_state == 3 || b->in_plane_case == -99 || b->out_of_plane_case == -99;
    // The parts of a unit load in each direction, by load_dir_index.
    b->dir_axial[0] = b->dir_shear[0] = 0;
    for (int code : {'X', 'Y', 'x', 'y', 'L', 'V'}) {
        const int d = load_dir_index(code);
        double a2 = 0, v2 = 0;
        resolve_load_direction(1, 1, code, b->x, b->y, b->z, &b->dir_axial[d], &a2,
                               &b->dir_shear[d], &v2);
    }
}

namespace {

// A member load of an active member, prepared: 1 when it takes part (into out), 0 when it
// takes none, else the error it raises (2016, 2018). Inlined into the load vector's loops.
inline int point_load_parts(const point_load_rec& p, const member_base& b, member_load* out)
{
    if (p.value == 0)
        return 0;
    const double l = b.length;
    if (!(l > 0))
        return 2016;
    if (b.unstable)
        return 2018;
    const bool moment = p.dir == point_moment_dir;
    const double value = p.value * units_factors[moment ? 8 : 6];
    double x = place(p.location, l);
    x = x > l ? l : x < 0 ? 0 : x;
    if (x >= l)
        x = (1 - point_load_end_clearance) * l;
    else if (x <= 0)
        x = point_load_end_clearance * l;
    // value times the unit load's parts: what resolve_load_direction gives.
    const int d = load_dir_index(p.dir);
    if (moment)
        *out = {load_point_moment, x, 0, 0, value, 0, 0, 0, 0, 0, 0};
    else
        *out = {load_point_force, x, value * b.dir_axial[d], value * b.dir_shear[d], 0, 0, 0, 0,
                0, 0, 0};
    return 1;
}

inline int dist_load_parts(const dist_load_rec& d, const member_base& b, member_load* out)
{
    const double l = b.length;
    double x1 = place(d.x_start, l), x2 = place(d.x_end, l);
    if (x2 == 0 || x2 > l)
        x2 = l;
    if (x1 <= 0)
        x1 = 0;
    if (!(x2 > x1))
        return 2016;
    if (b.unstable)
        return 2018;
    const double w1 = d.w_start * units_factors[uf_linear_force], w2 = d.w_end * units_factors[uf_linear_force];
    const int k = load_dir_index(d.dir);
    const double ca = b.dir_axial[k], cv = b.dir_shear[k];
    *out = {load_distributed, 0, 0, 0, 0, x1, x2, w1 * ca, w2 * ca, w1 * cv, w2 * cv};
    return 1;
}

// prepare_point_load and prepare_dist_load: the parts of a load of any member, an error
// raised with the member's label (-1).
template <typename Rec, int (*parts)(const Rec&, const member_base&, member_load*)>
int load_of(const Rec& rec, const member_base& b, member_load* out)
{
    const int mi = rec.member - 1;
    if (!(bm_data[mi].flags & bmf_active))
        return 0;
    const int got = parts(rec, b, out);
    if (got <= 1)
        return got;
    copy_label_arg(beam_label[mi].text);
    pending_error = got;
    return -1;
}

// add_raw_end_loads for each kind of load.
inline void add_raw_point_force(const member_load& load, double l, raw_end_loads& sum)
{
    sum.axial_i += load.axial * (l - load.a) / l;
    sum.axial_total += load.axial;
    if (load.shear != 0) {
        const double t = load.a / l, p = load.shear;
        sum.force[0] += p;
        sum.force[1] += p * t;
        sum.force[2] += p * (t * t);
        sum.force[3] += p * (t * t * t);
    }
}

inline void add_raw_point_moment(const member_load& load, double l, raw_end_loads& sum)
{
    const double t = load.a / l, mo = load.moment;
    sum.moment[0] += mo;
    sum.moment[1] += mo * t;
    sum.moment[2] += mo * (t * t);
}

inline void add_raw_dist_load(const member_load& load, double l, raw_end_loads& sum)
{
    // The moments of a linear load over [x1, x2] about end I, in t = x / L about the
    // load's middle tm (half extent d in t; intensity w = wm + wd u, -1 <= u <= 1):
    // integral of w t^k dx = E (wm M_k + wd N_k), E the extent, with
    // M = 1, tm, tm^2 + d^2/3, tm^3 + tm d^2 and N = 0, d/3, 2 tm d/3, tm^2 d + d^3/5.
    const double extent = load.x2 - load.x1, inv_l = 1 / l;
    const double tm = (load.x1 + load.x2) * 0.5 * inv_l, d = extent * 0.5 * inv_l;
    const double am = (load.a1 + load.a2) * 0.5, ad = (load.a2 - load.a1) * 0.5;
    const double vm = (load.v1 + load.v2) * 0.5 * extent, vd = (load.v2 - load.v1) * 0.5 * extent;
    const double d3 = d * (1.0 / 3), d2_3 = d * d3, tm2 = tm * tm;
    const double axial_i = extent * (am * (1 - tm) - ad * d3);
    const double s0 = vm, s1 = vm * tm + vd * d3, s2 = vm * (tm2 + d2_3) + vd * (2 * tm * d3),
                 s3 = vm * (tm2 * tm + tm * (3 * d2_3)) + vd * (tm2 * d + d * d * d * 0.2);
    if (l > axial_end_load_length) {
        sum.axial_i += axial_i;
        sum.axial_total += (load.a1 + load.a2) * extent / 2;
    }
    if (l > bending_end_load_length) {
        sum.force[0] += s0;
        sum.force[1] += s1;
        sum.force[2] += s2;
        sum.force[3] += s3;
    }
}

// A member load along global or local z lies out of the plane of the frame.
bool out_of_plane_dir(int dir) { return dir == 'Z' || dir == 'z'; }

constexpr int torque_dir = 125;

// A member's first load record of the pass: nothing summed yet.
inline void first_record(member_loading& ml)
{
    ml.state = loading_named;
    ml.marks = 0;
    ml.torque_refused = false;
    ml.torque_marks = 0;
    ml.sum = {};
}

// A load of member mi takes part: binned by station (the bins start with the member's first
// such load), its marks set.
__attribute__((always_inline)) inline void take_part(member_loading& ml, unsigned mi,
                                                     const member_base& b,
                                                     const member_load& load, bool out_of_plane)
{
    station_bins& bins = ml.bins;
    if (ml.state != loading_taking_part) {
        ml.state = loading_taking_part;
        bins.at_station = store.sums.data() + std::size_t(mi) * store.points;
        bins.touched = store.touched.data() + std::size_t(mi) * store.words;
        bins.xs = store.xs.data() + std::size_t(mi) * (store.points + 1);
        bins.start(store.points, b.length);
    }
    if (out_of_plane)
        ml.marks |= bmf_solver_mark4;
    if (bins.add(load))
        ml.marks |= bmf_solver_mark8;
}

// Stops the pass at a refused load, naming its member.
inline bool refuse(unsigned mi, int error)
{
    copy_label_arg(beam_label[mi].text);
    pending_error = error;
    return false;
}

// The loads of one kind in record order: each load of an active member resolved once by
// take(record, member, base, loading, index), which sums its end loads into its member's and
// bins its part of the section values by station; false when a load is refused (the first in
// record order names its member).
template <typename Rec, typename Take>
__attribute__((always_inline)) inline bool loads_pass(const Rec* recs, int count,
                                                      const member_base* bases, Take take)
{
    member_loading* const loads = store.members.data();
    const unsigned members = unsigned(member_count);
    for (int r = 0; r < count; ++r) {
        const Rec& rec = recs[r];
        const unsigned mi = unsigned(rec.member - 1);
        if (mi >= members)
            continue;
        member_loading& ml = loads[mi];
        if (ml.state == loading_unnamed)
            first_record(ml);
        const bm_rec& m = bm_data[mi];
        if ((m.flags & bmf_active) && !take(rec, m, bases[mi], ml, mi))
            return false;
    }
    return true;
}

// A point load of an active member.
__attribute__((always_inline)) inline bool take_point_load(const point_load_rec& p,
                                                           const bm_rec& m,
                                                           const member_base& b,
                                                           member_loading& ml, unsigned mi)
{
    const int releases = m.releases;
    if (p.dir == torque_dir && (releases & release_torsion_i) && (releases & release_torsion_j) &&
        !ml.torque_refused) {
        ml.torque_refused = true;
        ml.torque_marks = ml.marks;
    }
    member_load load;
    const int got = point_load_parts(p, b, &load);
    if (got == 0)
        return true;
    if (got > 1)
        return refuse(mi, got);
    if (load.kind == load_point_moment)
        add_raw_point_moment(load, b.length, ml.sum);
    else
        add_raw_point_force(load, b.length, ml.sum);
    take_part(ml, mi, b, load, out_of_plane_dir(p.dir));
    return true;
}

// A distributed load of an active member.
__attribute__((always_inline)) inline bool take_dist_load(const dist_load_rec& d,
                                                          const bm_rec&, const member_base& b,
                                                          member_loading& ml, unsigned mi)
{
    member_load load;
    const int got = dist_load_parts(d, b, &load);
    if (got == 0)
        return true;
    if (got > 1)
        return refuse(mi, got);
    add_raw_dist_load(load, b.length, ml.sum);
    take_part(ml, mi, b, load, out_of_plane_dir(d.dir) && (d.w_start != 0 || d.w_end != 0));
    return true;
}

__attribute__((always_inline)) inline bool point_loads_pass(const member_base* bases)
{
    return loads_pass(all_point_loads, point_load_count, bases, take_point_load);
}

__attribute__((always_inline)) inline bool dist_loads_pass(const member_base* bases)
{
    return loads_pass(all_direct_dist_loads, dist_load_count, bases, take_dist_load);
}

bool point_pass_plain(const member_base* bases) { return point_loads_pass(bases); }
bool dist_pass_plain(const member_base* bases) { return dist_loads_pass(bases); }

#if defined(__x86_64__) || defined(__i386__)
// The same with the processor's fused multiply-add where the bins ask for one; every other
// operation is the plain build's, so the values are the same.
__attribute__((target("avx2,fma"))) bool point_pass_fma(const member_base* bases)
{
    return point_loads_pass(bases);
}
__attribute__((target("avx2,fma"))) bool dist_pass_fma(const member_base* bases)
{
    return dist_loads_pass(bases);
}
#endif

bool use_fma_pass()
{
#if defined(__x86_64__) || defined(__i386__)
    return vector_stations && have_avx2_fma();
#else
    return false;
#endif
}

// Makes room for the loading of every member; no member has a load record yet.
void begin_member_loads()
{
    store.members.resize(std::size_t(member_count));
    for (member_loading& ml : store.members)
        ml.state = loading_unnamed;
    store.points = result_points;
    store.words = (result_points + 63) / 64;
    store.sums.resize(std::size_t(member_count) * store.points);
    store.touched.resize(std::size_t(member_count) * store.words);
    store.xs.resize(std::size_t(member_count) * (store.points + 1));
}

// The local end loads of every member whose loads take part, from their sums.
void form_member_end_loads()
{
    store.end_loads.resize(std::size_t(member_count) * 12);
    const member_base* const b = member_bases();
    for (int m = 0; m < member_count; ++m) {
        if (store.members[std::size_t(m)].state != loading_taking_part)
            continue;
        double* const f = store.end_loads.data() + std::size_t(m) * 12;
        clear_terms(f, 12);
        add_end_loads(store.members[std::size_t(m)].sum, b[m], f);
    }
}

} // namespace

int prepare_point_load(int record, const member_base& b, member_load* out)
{
    return load_of<point_load_rec, point_load_parts>(all_point_loads[record], b, out);
}

int prepare_dist_load(int record, const member_base& b, member_load* out)
{
    return load_of<dist_load_rec, dist_load_parts>(all_direct_dist_loads[record], b, out);
}

void add_raw_end_loads(const member_load& load, double l, raw_end_loads& sum)
{
    if (load.kind == load_point_force)
        add_raw_point_force(load, l, sum);
    else if (load.kind == load_point_moment)
        add_raw_point_moment(load, l, sum);
    else
        add_raw_dist_load(load, l, sum);
}

void add_end_loads(const raw_end_loads& sum, const member_base& b, double f[12])
{
    add_axial(f, b.axial_state, sum.axial_i, sum.axial_total);
    const double l = b.length;
    const double* p = sum.force;
    const double* m = sum.moment;
    // The shape functions 1 - 3t^2 + 2t^3, L (t - 2t^2 + t^3), 3t^2 - 2t^3 and L (t^3 - t^2)
    // over the forces' moments, and their slopes d/dx over the point moments'.
    double q[4] = {(p[0] - 3 * p[2] + 2 * p[3]) + 6 * (m[2] - m[1]) / l,
                   l * (p[1] - 2 * p[2] + p[3]) + (m[0] - 4 * m[1] + 3 * m[2]),
                   (3 * p[2] - 2 * p[3]) + 6 * (m[1] - m[2]) / l,
                   l * (p[3] - p[2]) + (3 * m[2] - 2 * m[1])};
    condense_end_loads(q, b.releases, l);
    f[1] += q[0];
    f[5] += q[1];
    f[7] += q[2];
    f[11] += q[3];
}

void member_load_end_forces(const member_load& load, const member_base& b, double f[12])
{
    raw_end_loads sum;
    add_raw_end_loads(load, b.length, sum);
    add_end_loads(sum, b, f);
}

void joint_loads_to_vector()
{
    const double translational = penalty_value * units_factors[uf_trans_spring];
    const double rotational = penalty_value * units_factors[uf_rot_spring];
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
            const double d = translation ? l.value * units_factors[uf_deflection] : l.value;
            const double p = translation ? translational : rotational;
            double& diag = stiff_matrix[diag_pos(e)];
            if (penalty_held * p > diag)
                diag += p;
            vector[e - 1] += d * p;
        }
    }
}

void point_load_fef()
{
    const member_base* const bases = member_bases();
    use_fma_pass() ? point_pass_fma(bases) : point_pass_plain(bases);
}

void dist_load_fef()
{
    const member_base* const bases = member_bases();
    use_fma_pass() ? dist_pass_fma(bases) : dist_pass_plain(bases);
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

const member_loading* prepared_member_loads()
{
    return prepared_valid ? store.members.data() : nullptr;
}

const member_loading* gather_member_loads()
{
    prepared_valid = false;
    begin_member_loads();
    point_load_fef();
    if (!pending_error)
        dist_load_fef();
    if (pending_error)
        return nullptr;
    form_member_end_loads();
    return store.members.data();
}

const double* prepared_end_loads(int member_index)
{
    if (std::size_t(member_index) >= store.members.size() ||
        store.members[std::size_t(member_index)].state != loading_taking_part)
        return no_end_loads;
    return store.end_loads.data() + std::size_t(member_index) * 12;
}

void assemble_load_vector()
{
    static kept_block<double> kept;
    reuse_records(vector, kept, std::size_t(equation_count) + 100, "vector");
    prepared_valid = false;
    begin_member_loads();
    joint_loads_to_vector();
    if (!pending_error)
        point_load_fef();
    if (!pending_error)
        dist_load_fef();
    if (pending_error)
        return;
    form_member_end_loads();
    const member_base* const b = member_bases();
    for (int m = 0; m < member_count; ++m)
        if (store.members[std::size_t(m)].state == loading_taking_part)
            add_to_vector(m, store.end_loads.data() + std::size_t(m) * 12, b[m]);
    prepared_valid = bases_held;
}
