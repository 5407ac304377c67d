// Member stiffness with end-release condensation, and assembly into the profile.
#include "engine/matrix.h"
#include "model/codes.h"
#include "engine/steps.h"
#include "model/records.h"
#include "model/units.h"

#include <cmath>
#include <cstdio>
#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

// The releases of the plane directions, in the order of the plane matrices: axial, transverse
// and rotation at end I, then at end J; and the member slots they release.
constexpr release_flag plane_releases[6] = {release_axial_i, release_shear_i, release_moment_i,
                                            release_axial_j, release_shear_j, release_moment_j};
constexpr int plane_slots[6] = {
    released_slot(plane_releases[0]), released_slot(plane_releases[1]),
    released_slot(plane_releases[2]), released_slot(plane_releases[3]),
    released_slot(plane_releases[4]), released_slot(plane_releases[5])};

// Condenses the released plane slots out of a 6 x 6 row-major plane matrix. A slot is
// condensed while its remaining diagonal is a real part of its own stiffness; the test is
// relative so that the result does not depend on the member's length or the units.
void condense_releases(double k[36], int releases)
{
    double original[6];
    for (int i = 0; i < 6; ++i)
        original[i] = k[i * 6 + i];
    for (int i = 0; i < 6; ++i) {
        if (!(releases & plane_releases[i]))
            continue;
        const double kii = k[i * 6 + i];
        if (kii > released_stiffness_ratio * original[i] && kii > 0) {
            for (int j = 0; j < 6; ++j) {
                if (j == i || k[i * 6 + j] == 0)
                    continue;
                const double w = -k[i * 6 + j] / kii;
                for (int r = 0; r < 6; ++r)
                    k[r * 6 + j] += w * k[r * 6 + i];
            }
        }
        for (int r = 0; r < 6; ++r)
            k[r * 6 + i] = 0;
    }
    // What is left of a stiffness the releases took away is rounding: it must stay an exact 0,
    // so that the diagonal check finds a direction that nothing holds any more.
    for (int r = 0; r < 6; ++r) {
        const double floor = released_stiffness_ratio * original[r];
#if defined(__SSE2__)
        // Two terms at a time: |v| <= floor (false for a NaN) clears all the bits of v.
        const __m128d limit = _mm_set1_pd(floor), sign = _mm_set1_pd(-0.0);
        for (int c = 0; c < 6; c += 2) {
            const __m128d v = _mm_loadu_pd(k + r * 6 + c);
            const __m128d small = _mm_cmple_pd(_mm_andnot_pd(sign, v), limit);
            _mm_storeu_pd(k + r * 6 + c, _mm_andnot_pd(small, v));
        }
#else
        for (int c = 0; c < 6; ++c)
            if (std::fabs(k[r * 6 + c]) <= floor)
                k[r * 6 + c] = 0;
#endif
    }
}

// A 6 x 6 plane matrix as the 12 x 12 member matrix it stands for.
void expand_plane(const double p[36], double k[144])
{
    std::memset(k, 0, sizeof(double) * 144);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
            k[plane_slots[r] * 12 + plane_slots[c]] = p[r * 6 + c];
}

} // namespace

#if defined(__x86_64__)
namespace {

// clear_terms with four doubles a store.
__attribute__((target("avx"))) void clear_terms_avx(double* p, std::size_t n)
{
    const __m256d zero = _mm256_setzero_pd();
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        _mm256_storeu_pd(p + i, zero);
        _mm256_storeu_pd(p + i + 4, zero);
        _mm256_storeu_pd(p + i + 8, zero);
        _mm256_storeu_pd(p + i + 12, zero);
    }
    for (; i < n; ++i)
        p[i] = 0;
}

} // namespace
#endif

void clear_terms(double* p, std::size_t n)
{
#if defined(__x86_64__)
    static const bool avx = __builtin_cpu_supports("avx");
    if (avx)
        return clear_terms_avx(p, n);
#endif
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128d zero = _mm_setzero_pd();
    for (; i + 8 <= n; i += 8) {
        _mm_storeu_pd(p + i, zero);
        _mm_storeu_pd(p + i + 2, zero);
        _mm_storeu_pd(p + i + 4, zero);
        _mm_storeu_pd(p + i + 6, zero);
    }
#endif
    for (; i < n; ++i)
        p[i] = 0;
}

bool plane_terms(int member_index, double l, plane_stiffness_terms* t)
{
    if (!(l > model_tolerance))
        return false;
    const bm_rec& m = bm_data[member_index];
    const double sf = units_factors[uf_section];
    const double a = m.area * sf * sf;
    const double inertia = m.inertia * sf * sf * sf * sf;
    const double e = m.modulus * units_factors[uf_modulus];
    t->ea = e * a / l;
    t->k12 = 12 * e * inertia / (l * l * l);
    t->k6 = 6 * e * inertia / (l * l);
    t->k4 = 4 * e * inertia / l;
    t->k2 = 2 * e * inertia / l;
    return true;
}

namespace {

// The plane matrix of the terms t, the released slots condensed out.
void plane_matrix_of(const plane_stiffness_terms& t, int releases, double k[36])
{
    const double ea = t.ea, k12 = t.k12, k6 = t.k6, k4 = t.k4, k2 = t.k2;
    const double local[36] = {ea,  0,    0,   -ea, 0,    0,
                              0,   k12,  k6,  0,   -k12, k6,
                              0,   k6,   k4,  0,   -k6,  k2,
                              -ea, 0,    0,   ea,  0,    0,
                              0,   -k12, -k6, 0,   k12,  -k6,
                              0,   k6,   k2,  0,   -k6,  k4};
    std::memcpy(k, local, sizeof local);
    if (releases > 0)
        condense_releases(k, releases);
}

} // namespace

void plane_stiffness(int member_index, double l, double k[36])
{
    plane_stiffness_terms t;
    if (!plane_terms(member_index, l, &t)) {
        std::memset(k, 0, sizeof(double) * 36);
        return;
    }
    plane_matrix_of(t, bm_data[member_index].releases, k);
}

namespace {

// The second half of T' k T: rows of T' applied to t = k T (the rows of T being the member's
// axes x and y and global Z).
void turn_rows(const double t[36], const double x[3], const double y[3], double k[36])
{
    for (int end = 0; end < 6; end += 3) {
        int q = 0;
#if defined(__SSE2__)
        // Two columns at a time, the same products and sums.
        const __m128d x0 = _mm_set1_pd(x[0]), x1 = _mm_set1_pd(x[1]);
        const __m128d y0 = _mm_set1_pd(y[0]), y1 = _mm_set1_pd(y[1]);
        for (; q < 6; q += 2) {
            const __m128d t0 = _mm_loadu_pd(t + end * 6 + q);
            const __m128d t1 = _mm_loadu_pd(t + (end + 1) * 6 + q);
            _mm_storeu_pd(k + end * 6 + q, _mm_add_pd(_mm_mul_pd(x0, t0), _mm_mul_pd(y0, t1)));
            _mm_storeu_pd(k + (end + 1) * 6 + q,
                          _mm_add_pd(_mm_mul_pd(x1, t0), _mm_mul_pd(y1, t1)));
            _mm_storeu_pd(k + (end + 2) * 6 + q, _mm_loadu_pd(t + (end + 2) * 6 + q));
        }
#endif
        for (; q < 6; ++q) {
            const double t0 = t[end * 6 + q], t1 = t[(end + 1) * 6 + q];
            k[end * 6 + q] = x[0] * t0 + y[0] * t1;
            k[(end + 1) * 6 + q] = x[1] * t0 + y[1] * t1;
            k[(end + 2) * 6 + q] = t[(end + 2) * 6 + q];
        }
    }
}

} // namespace

void global_plane_stiffness(const double local[36], const double x[3], const double y[3],
                            double k[36])
{
    // T' k T for each 3 x 3 block, T turning global (X, Y, rotation) into local (axial,
    // transverse, rotation): axial = x0 X + x1 Y, transverse = y0 X + y1 Y.
    double t[36]; // k T
#if defined(__SSE2__)
    // (t0, t1) = k0 (x0, x1) + k1 (y0, y1), as below.
    const __m128d xs = _mm_set_pd(x[1], x[0]), ys = _mm_set_pd(y[1], y[0]);
#endif
    for (int r = 0; r < 6; ++r)
        for (int end = 0; end < 6; end += 3) {
            const double* kr = local + r * 6 + end;
            double* tr = t + r * 6 + end;
#if defined(__SSE2__)
            _mm_storeu_pd(tr, _mm_add_pd(_mm_mul_pd(_mm_set1_pd(kr[0]), xs),
                                         _mm_mul_pd(_mm_set1_pd(kr[1]), ys)));
#else
            tr[0] = kr[0] * x[0] + kr[1] * y[0];
            tr[1] = kr[0] * x[1] + kr[1] * y[1];
#endif
            tr[2] = kr[2];
        }
    turn_rows(t, x, y, k);
}

void unreleased_global_stiffness(const plane_stiffness_terms& p, const double x[3],
                                 const double y[3], double k[36])
{
    // T' k T of the unreleased plane matrix written out, each entry the same products as in
    // global_plane_stiffness with the local matrix's zeros left out. The J end's translation
    // columns are the I end's negated, and so are its translation rows ((-a) - b and (-a) + b
    // are -(a + b) and -(a - b) exactly). Everything is read before the first store.
    const double x0 = x[0], x1 = x[1], y0 = y[0], y1 = y[1];
    const double ea = p.ea, k12 = p.k12, k6 = p.k6, k4 = p.k4, k2 = p.k2;
#if defined(__SSE2__)
    // Two entries a store: rows X and Y of end I, (xx, xy) and (yx, yy), are x0 and x1 times
    // (ea x0, ea x1) plus y0 and y1 times (k12 y0, k12 y1), and (k6 y0, k6 y1) runs through
    // the rest. The pairs of the other entries are made of these and their negations.
    const __m128d ea_x = _mm_mul_pd(_mm_set1_pd(ea), _mm_set_pd(x1, x0));
    const __m128d k12_y = _mm_mul_pd(_mm_set1_pd(k12), _mm_set_pd(y1, y0));
    const __m128d k6_y = _mm_mul_pd(_mm_set1_pd(k6), _mm_set_pd(y1, y0));
    const __m128d row_x = _mm_add_pd(_mm_mul_pd(_mm_set1_pd(x0), ea_x),
                                     _mm_mul_pd(_mm_set1_pd(y0), k12_y));
    const __m128d row_y = _mm_add_pd(_mm_mul_pd(_mm_set1_pd(x1), ea_x),
                                     _mm_mul_pd(_mm_set1_pd(y1), k12_y));
    const __m128d sign = _mm_set1_pd(-0.0);
    const __m128d neg_x = _mm_xor_pd(row_x, sign), neg_y = _mm_xor_pd(row_y, sign);
    const __m128d neg_6 = _mm_xor_pd(k6_y, sign);
    const __m128d k4v = _mm_set1_pd(k4), k2v = _mm_set1_pd(k2);
    // shuffle(a, b, imm): (a[imm & 1], b[imm >> 1]).
    const auto put = [k](int at, __m128d v) { _mm_storeu_pd(k + at, v); };
    put(0, row_x), put(2, _mm_shuffle_pd(k6_y, neg_x, 0));
    put(4, _mm_shuffle_pd(neg_x, k6_y, 1)); // row X of end I
    put(6, row_y), put(8, _mm_shuffle_pd(k6_y, neg_y, 1));
    put(10, _mm_shuffle_pd(neg_y, k6_y, 3)); // row Y of end I
    put(12, k6_y), put(14, _mm_shuffle_pd(k4v, neg_6, 0));
    put(16, _mm_shuffle_pd(neg_6, k2v, 1)); // rotation of end I
    put(18, neg_x), put(20, _mm_shuffle_pd(neg_6, row_x, 0));
    put(22, _mm_shuffle_pd(row_x, neg_6, 1)); // row X of end J
    put(24, neg_y), put(26, _mm_shuffle_pd(neg_6, row_y, 1));
    put(28, _mm_shuffle_pd(row_y, neg_6, 3)); // row Y of end J
    put(30, k6_y), put(32, _mm_shuffle_pd(k2v, neg_6, 0));
    put(34, _mm_shuffle_pd(neg_6, k4v, 1)); // rotation of end J
#else
    const double eax0 = ea * x0, eax1 = ea * x1, k12y0 = k12 * y0, k12y1 = k12 * y1;
    const double k6y0 = k6 * y0, k6y1 = k6 * y1;
    const double xx = x0 * eax0 + y0 * k12y0, xy = x0 * eax1 + y0 * k12y1;
    const double yx = x1 * eax0 + y1 * k12y0, yy = x1 * eax1 + y1 * k12y1;
    k[0] = xx; k[1] = xy; k[2] = k6y0; k[3] = -xx; k[4] = -xy; k[5] = k6y0;
    k[6] = yx; k[7] = yy; k[8] = k6y1; k[9] = -yx; k[10] = -yy; k[11] = k6y1;
    k[12] = k6y0; k[13] = k6y1; k[14] = k4; k[15] = -k6y0; k[16] = -k6y1; k[17] = k2;
    k[18] = -xx; k[19] = -xy; k[20] = -k6y0; k[21] = xx; k[22] = xy; k[23] = -k6y0;
    k[24] = -yx; k[25] = -yy; k[26] = -k6y1; k[27] = yx; k[28] = yy; k[29] = -k6y1;
    k[30] = k6y0; k[31] = k6y1; k[32] = k2; k[33] = -k6y0; k[34] = -k6y1; k[35] = k4;
#endif
}

// Local stiffness of an active member in its own axes, released slots condensed out; zero for
// a member no longer than the model tolerance.
void local_member_stiffness(int member_index, double k[144], double* length)
{
    double l = 0;
    member_length(member_index, &l);
    l *= units_factors[uf_length];
    *length = l;
    local_stiffness_of_length(member_index, l, k);
}

void local_stiffness_of_length(int member_index, double l, double k[144])
{
    double p[36];
    plane_stiffness(member_index, l, p);
    expand_plane(p, k);
}

void member_stiffness(int member_index, double k[144], double* length)
{
    member_base b;
    member_base_values(member_index, &b);
    *length = b.length;
    member_stiffness_of(member_index, b, k);
}

void member_stiffness_of(int member_index, const member_base& b, double k[144])
{
    double local[36], global[36];
    plane_stiffness(member_index, b.length, local);
    if (has_axes(b))
        global_plane_stiffness(local, b.x, b.y, global);
    else
        std::memset(global, 0, sizeof global);
    expand_plane(global, k);
}

namespace {

// The exchanges of the selection sort below, found without its quadratic scans: the
// positions not yet sorted are kept in lists by key, each in ascending order and the lists
// one after another in key order, so that the first position of the smallest key left is the
// next entry of all the lists, and the scan would pick it. keys lie in lo .. lo + span - 1.
void selection_sort_by_lists(int count, int keys[], int companion[], int lo, int span)
{
    // The list of key lo + k is positions[start[k]] to positions[start[k + 1] - 1].
    static std::vector<int> start, fill, positions;
    start.assign(std::size_t(span) + 1, 0);
    for (int i = 0; i < count; ++i)
        ++start[keys[i] - lo + 1];
    for (int k = 1; k <= span; ++k)
        start[k] += start[k - 1];
    fill.assign(start.begin(), start.end() - 1);
    positions.resize(std::size_t(count));
    for (int i = 0; i < count; ++i)
        positions[fill[keys[i] - lo]++] = i;
    for (int i = 0; i < count; ++i) {
        const int best = positions[i];
        if (best == i)
            continue;
        // The key at i, larger than the smallest left, moves to best: i, the first of its
        // list, gives way to best, which goes where its order puts it. (A list reached by
        // i has not given up an entry, so its first entry is still at its start.)
        const int other = keys[i] - lo;
        int h = start[other];
        const int end = start[other + 1];
        for (; h + 1 < end && positions[h + 1] < best; ++h)
            positions[h] = positions[h + 1];
        positions[h] = best;
        std::swap(keys[i], keys[best]);
        std::swap(companion[i], companion[best]);
    }
}

} // namespace

void selection_sort_ints(int count, int keys[], int companion[])
{
    if (count > 8) {
        int lo = keys[0], hi = keys[0];
        for (int i = 1; i < count; ++i) {
            lo = std::min(lo, keys[i]);
            hi = std::max(hi, keys[i]);
        }
        const long long span = static_cast<long long>(hi) - lo + 1;
        if (span <= 4LL * count + 64)
            return selection_sort_by_lists(count, keys, companion, lo, int(span));
    }
    for (int i = 0; i < count; ++i) {
        int best = i;
        for (int j = i + 1; j < count; ++j)
            if (keys[j] < keys[best])
                best = j;
        std::swap(keys[i], keys[best]);
        std::swap(companion[i], companion[best]);
    }
}

void add_diag_stiffness(double value, int slot_index)
{
    const int e = nodedof[slot_index];
    if (e > 0)
        stiff_matrix[diag_pos(e)] += value;
}

void add_bc_stiffness(int code, double value, int slot_index, int kind)
{
    const double factor = units_factors[kind == 0 ? 4 : 5];
    switch (code) {
    case bc_spring:
    case bc_comp_spring:
    case bc_tens_spring: add_diag_stiffness(value * factor, slot_index); break;
    case bc_reaction: add_diag_stiffness(penalty_value * factor, slot_index); break;
    default: break;
    }
}

void add_support_stiffness()
{
    int all_codes[6] = {};
    double all_values[6] = {};
    get_all_boundary(all_codes, all_values);
    bool all_entry = false;
    for (int k = 0; k < boundary_count && !all_entry; ++k)
        all_entry = boundary_codes[k].joint == all_joints_entry;

    static constexpr int joint_slots[3] = {0, 1, 5};
    const int* const own_entry = boundary_entries_of_joints();
    // Each joint touches only its own diagonals, so the order of the joints is immaterial.
    for (int j = 0; j < joint_count && !pending_error; ++j) {
        const int own = own_entry[j];
        if ((own < 0 && !all_entry) || !joint_in_use(j))
            continue;
        const int* codes = own >= 0 ? boundary_codes[own].code : all_codes;
        const double* values = own >= 0 ? boundary_codes[own].value : all_values;
        for (int s : joint_slots)
            add_bc_stiffness(codes[s], values[s], j * 6 + s, s == 5 ? 1 : 0);
    }
}

namespace {

// Adds a member's global plane matrix into the profile: for each pair of its slots with
// equations, row o not below column m, k[r][q] of m = eq[r], o = eq[q] goes to entry (o, m).
void add_member_terms(const double k[36], const int eq[6])
{
    // column_of(m)[o] is entry (o, m) of the profile.
    const auto column_of = [](int m) { return stiff_matrix + sumhts[m - 1] - 1 - m; };
    // Both joints free in all three directions: each joint's equations are three in a row,
    // so the terms a column takes from a joint lie side by side in it and in k's row.
    const bool i_free = eq[0] > 0 && eq[1] == eq[0] + 1 && eq[2] == eq[0] + 2;
    const bool j_free = eq[3] > 0 && eq[4] == eq[3] + 1 && eq[5] == eq[3] + 2;
    if (i_free && j_free && std::abs(eq[0] - eq[3]) >= 3) {
        const int low = eq[3] < eq[0] ? 3 : 0, high = 3 - low;
        const int gl = eq[low], gh = eq[high];
        // a[0..n) += b[0..n) for n of 1 to 3, two terms at a time where it can.
        const auto add_run = [](double* a, const double* b, int n) {
#if defined(__SSE2__)
            if (n >= 2) {
                _mm_storeu_pd(a, _mm_add_pd(_mm_loadu_pd(a), _mm_loadu_pd(b)));
                a += 2, b += 2, n -= 2;
            }
#endif
            for (int r = 0; r < n; ++r)
                a[r] += b[r];
        };
        for (int c = 0; c < 3; ++c)
            add_run(column_of(gl + c) + gl, k + (low + c) * 6 + low, c + 1);
        for (int c = 0; c < 3; ++c) {
            double* column = column_of(gh + c);
            const double* kr = k + (high + c) * 6;
            add_run(column + gl, kr + low, 3);
            add_run(column + gh, kr + high, c + 1);
        }
        return;
    }
    // The slots with equations in ascending equation order: within a joint the numbering
    // runs X, Y, rotation, and one joint's equations all come before the other's.
    int slot[6], row[6], n = 0;
    const bool j_first = eq[3] + eq[4] + eq[5] > 0 &&
                         (eq[0] + eq[1] + eq[2] == 0 ||
                          std::max({eq[3], eq[4], eq[5]}) < std::max({eq[0], eq[1], eq[2]}));
    for (int h = 0; h < 2; ++h) {
        const int first = (h == 0) == j_first ? 3 : 0;
        for (int s = first; s < first + 3; ++s)
            if (eq[s] > 0) {
                slot[n] = s;
                row[n++] = eq[s];
            }
    }
    bool ascending = true;
    for (int a = 1; a < n; ++a)
        ascending = ascending && row[a - 1] < row[a];
    if (!ascending) {
        // Not a numbering of distinct equations (a member from a joint to itself).
        for (int r = 0; r < 6; ++r) {
            const int m = eq[r];
            if (m <= 0)
                continue;
            double* column = column_of(m);
            for (int q = 0; q < 6; ++q) {
                const int o = eq[q];
                if (o > 0 && o <= m)
                    column[o] += k[r * 6 + q];
            }
        }
        return;
    }
    for (int a = 0; a < n; ++a) {
        const int m = row[a];
        double* column = column_of(m);
        const double* kr = k + slot[a] * 6;
        for (int b = 0; b <= a; ++b)
            column[row[b]] += kr[slot[b]];
    }
}

} // namespace

namespace {

// An active member with axes and a length adds stiffness, of these terms.
inline bool adds_stiffness(int member_index, const member_base& mb, plane_stiffness_terms* terms)
{
    return (bm_data[member_index].flags & bmf_active) && has_axes(mb) &&
           plane_terms(member_index, mb.length, terms);
}

// The global plane matrix of such a member from its terms; with releases, local receives its
// condensed matrix in its own axes.
inline void global_member_plane(const plane_stiffness_terms& terms, int releases,
                                const member_base& mb, double* local, double k[36])
{
    if (releases <= 0)
        return unreleased_global_stiffness(terms, mb.x, mb.y, k);
    plane_matrix_of(terms, releases, local);
    global_plane_stiffness(local, mb.x, mb.y, k);
}

// The equations of a member's plane slots (X, Y and rotation about Z at end I, then at end
// J), 0 for none; only these slots ever have equations.
inline void plane_equations(const bm_rec& b, int eq[6])
{
    const int* di = nodedof + (b.i_joint - 1) * 6;
    const int* dj = nodedof + (b.j_joint - 1) * 6;
    eq[0] = di[0], eq[1] = di[1], eq[2] = di[5], eq[3] = dj[0], eq[4] = dj[1], eq[5] = dj[5];
}

// A table of member planes, with room for the condensed matrix of every member (36 each).
struct plane_table {
    std::vector<member_plane> planes;
    std::vector<double> local;
    void size_for(int members)
    {
        planes.resize(std::size_t(members));
        local.resize(std::size_t(members) * 36);
    }
};

// Entry member_index of t for an active member; true, with its plane matrix in global axes
// in k, when the member adds stiffness.
inline bool form_member_plane(plane_table& t, int member_index, const member_base& mb, double k[36])
{
    member_plane& p = t.planes[std::size_t(member_index)];
    if (!has_axes(mb) || !plane_terms(member_index, mb.length, &p.terms)) {
        p = {};
        return false;
    }
    const bm_rec& b = bm_data[member_index];
    double* local = b.releases > 0 ? t.local.data() + std::size_t(member_index) * 36 : nullptr;
    global_member_plane(p.terms, b.releases, mb, local, k);
    p.local = local;
    int* const eq = p.eq;
    plane_equations(b, eq);
    p.all_free = eq[0] > 0 && eq[1] > 0 && eq[2] > 0 && eq[3] > 0 && eq[4] > 0 && eq[5] > 0;
    return true;
}

// What calc_stiff formed of each member, for the member results of the solves that use the
// factor it went into; and the table formed for member results outside a solve.
plane_table kept_table, table_now;
bool kept_filled = false; // by the calc_stiff of the current factor
bool kept_held = false;

} // namespace

void hold_member_planes(bool hold, bool factor_kept)
{
    kept_held = hold;
    if (hold && !factor_kept)
        kept_filled = false;
}

const member_plane* kept_member_planes()
{
    return kept_held && kept_filled && kept_table.planes.size() == std::size_t(member_count)
               ? kept_table.planes.data()
               : nullptr;
}

const member_plane* member_planes_now()
{
    table_now.size_for(member_count);
    const member_base* const bases = member_bases();
    for (int mi = 0; mi < member_count; ++mi) {
        double k[36];
        if (bm_data[mi].flags & bmf_active)
            form_member_plane(table_now, mi, bases[mi], k);
    }
    return table_now.planes.data();
}

bool assembled_member_plane(int member_index, const member_base& mb, double k[36], int eq[6])
{
    plane_stiffness_terms terms;
    if (!adds_stiffness(member_index, mb, &terms))
        return false;
    double local[36];
    const bm_rec& b = bm_data[member_index];
    global_member_plane(terms, b.releases, mb, local, k);
    plane_equations(b, eq);
    return true;
}

void calc_stiff()
{
    kept_filled = false;
    kept_table.size_for(member_count);
    // The block of the last factorization serves again when the profile kept its size.
    static double* kept_block = nullptr;
    static int kept_terms = -1;
    if (!stiff_matrix || stiff_matrix != kept_block || profile_terms != kept_terms) {
        free_stiff_matrix();
        stiff_matrix = new (std::nothrow) double[std::size_t(profile_terms) + 100];
        kept_block = stiff_matrix;
        kept_terms = profile_terms;
    }
    if (!stiff_matrix) {
        char label[80];
        std::snprintf(label, sizeof label, "calc_stiff: stiff_matrix (%d MBytes) ",
                      (profile_terms + 100) / 1048576 * 8);
        alloc_failure(label);
    }
    clear_terms(stiff_matrix, std::size_t(profile_terms));
    progress_begin("Form the Stiffness Matrix...", member_count);

    const member_base* const bases = member_bases();
    static std::vector<int> order, keys;
    order.resize(std::size_t(member_count) + 10);
    keys.resize(std::size_t(member_count) + 10);
    for (int m = 0; m < member_count; ++m) {
        order[m] = m;
        keys[m] = nodedof[(bm_data[m].i_joint - 1) * 6];
    }
    selection_sort_ints(member_count, keys.data(), order.data());

    for (int p = 0; p < member_count; ++p) {
        if (progress_tick(p)) {
            free_stiff_matrix();
            return;
        }
        const int mi = order[p];
        double k[36];
        // A member without stiffness would add nothing but zeros.
        if ((bm_data[mi].flags & bmf_active) && form_member_plane(kept_table, mi, bases[mi], k))
            add_member_terms(k, kept_table.planes[std::size_t(mi)].eq);
    }
    add_support_stiffness();
    if (pending_error)
        free_stiff_matrix();
    else
        kept_filled = true;
}
