// U'DU factorization of the profile matrix with instability locking, the substitutions, and
// the lock list that marks locked directions in the reactions.
#include "engine/errors.h"
#include "engine/matrix.h"
#include "engine/skyline.h"
#include "engine/steps.h"
#include "model/preferences.h"
#include "model/records.h"
#include "model/results.h"
#include "model/units.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cmath>
#include <string>
#include <new>
#include <vector>

namespace {

double lock_value() { return penalty_value * units_factors[uf_trans_spring]; }

bool rotational_equation(int e)
{
    for (int j = 0; j < joint_count; ++j)
        for (int s = 3; s < 6; ++s)
            if (nodedof[j * 6 + s] == e)
                return true;
    return false;
}

struct lock_entry {
    int joint, slot;
};

// What the lock list at known_path holds while known is set: the entries this program wrote
// since it deleted the list there. A re-solve with the factor kept then marks its locks
// without reading the file, and a new factorization after a stable one finds nothing to
// delete. Anything unexpected (a list that could not be deleted, another folder) falls back
// to the file itself.
struct lock_list_state {
    bool known = false;
    std::string path;
    std::string folder; // the scratch folder the path was formed from
    std::vector<lock_entry> entries;
};
lock_list_state lock_list;

bool lock_list_known(const char* path) { return lock_list.known && lock_list.path == path; }
// The same for the list in the scratch folder as it is now, without forming its path.
bool lock_list_known_here() { return lock_list.known && lock_list.folder == scratch_folder; }

bool read_lock_list(const char* path, std::vector<lock_entry>& entries)
{
    entries.clear();
    std::FILE* f = std::fopen(path, "r");
    if (!f)
        return false;
    int joint = 0, slot = 0;
    while (std::fscanf(f, "%d %d%*c", &joint, &slot) == 2)
        entries.push_back({joint, slot});
    std::fclose(f);
    return true;
}

// Where each column of the profile starts and where it lies: top[c] is its first row and
// base[c] the offset for which k[base[c] + i] is entry (i, c). Read from sumhts at every
// factorization. The substitutions with a kept factor use what its factorization read (for
// any loads) as long as sumhts still holds the same profile, and group the rows and columns
// they take together once for it.
struct profile_layout {
    std::vector<int> ends; // the sumhts entries it was read from
    std::vector<int> top, base;
    // What only the substitutions use, from substitutions_read() on: pivot_at[c - 1] is where
    // entry (c, c) lies (then 4 spare entries); the first forward_runs and backward_runs runs.
    bool substitutions_read = false;
    std::vector<int> pivot_at;
    std::vector<skyline_run> forward, backward;
    int forward_runs = 0, backward_runs = 0;

    void read()
    {
        const int n = equation_count;
        ends.assign(sumhts, sumhts + n);
        top.resize(n + 4);
        base.resize(n + 1);
        const int* const e = ends.data(); // column c ends before e[c - 1]
        int* const t = top.data();
        int* const b = base.data();
        if (n >= 1) {
            t[1] = 2 - e[0];
            b[1] = e[0] - 2;
        }
        // Each column from its own end and the end of the one before (no running value, so
        // that the compiler can take several columns at a time).
        for (int c = 2; c <= n; ++c) {
            t[c] = c + 1 - e[c - 1] + e[c - 2];
            b[c] = e[c - 1] - 1 - c;
        }
        for (int c = n + 1; c < n + 4; ++c)
            t[c] = 0;
        substitutions_read = false;
    }

    // The pivots' places and the runs of the substitutions, at most one a row: the forward
    // reduction's as reduce_rows groups the rows 2 to n from row 1 (up to four rows in a row
    // from the same first row; no column starts above row 1); the backward substitution's up
    // to three columns c, c - 1, c - 2 (none below 2) from the same first row a, every one of
    // them holding row a.
    void read_substitutions()
    {
        const int n = equation_count;
        const int* const t = top.data();
        pivot_at.resize(n + 4);
        for (int c = 1; c <= n; ++c)
            pivot_at[c - 1] = base[c] + c;
        std::fill(pivot_at.begin() + n, pivot_at.end(), 0);
        if (int(forward.size()) < n) {
            forward.resize(n);
            backward.resize(n);
        }
        skyline_run* f = forward.data();
        for (int i = 2; i <= n; ++f) {
            const int a = t[i]; // the rows after n read the spare entries, 0
            const int r = t[i + 1] != a ? 1 : t[i + 2] != a ? 2 : t[i + 3] != a ? 3 : 4;
            *f = {i, a, std::min(r, n + 1 - i)};
            i += f->count;
        }
        forward_runs = int(f - forward.data());
        skyline_run* g = backward.data();
        for (int c = n; c >= 2; ++g) {
            const int a = t[c];
            const int r = c - 1 < std::max(a, 2) || t[c - 1] != a   ? 1
                          : c - 2 < std::max(a, 2) || t[c - 2] != a ? 2
                                                                     : 3;
            *g = {c, a, r};
            c -= r;
        }
        backward_runs = int(g - backward.data());
        substitutions_read = true;
    }

    // sumhts holds the profile this layout was read from.
    bool current() const
    {
        const std::size_t n = ends.size();
        return int(n) == equation_count &&
               (n == 0 || std::memcmp(ends.data(), sumhts, n * sizeof(int)) == 0);
    }

    skyline_plan plan() const
    {
        return {base.data(), forward.data(), forward_runs, backward.data(), backward_runs};
    }
};
profile_layout layout;

// The loops of one build of engine/skyline_kernels.inc.
struct skyline_loops {
    int (*factor_columns)(double*, const int*, const int*, double*, int, int, int*);
    void (*forward_reduce)(const double*, const skyline_plan&, double*);
    int (*divide_by_pivots)(const double*, const int*, double*, int);
    void (*backward_substitute)(const double*, const skyline_plan&, double*);
};

// The vector loops where the processor has them, else the plain ones (the same bits).
const skyline_loops& loops()
{
    static const skyline_loops plain = {skyline_plain::factor_columns,
                                        skyline_plain::forward_reduce,
                                        skyline_plain::divide_by_pivots,
                                        skyline_plain::backward_substitute};
#if VELM_SKYLINE_AVX2
    static const skyline_loops avx2 = {skyline_avx2::factor_columns,
                                       skyline_avx2::forward_reduce,
                                       skyline_avx2::divide_by_pivots,
                                       skyline_avx2::backward_substitute};
    if (vector_factor && skyline_avx2_usable())
        return avx2;
#endif
    return plain;
}

// A mechanism's stiffness v'Kv is rounding against the magnitudes |v|'|K||v| that cancel in
// it, at most about 5e-17 of them; a stable structure keeps its softest stiffness, which falls
// with the ratio of its stiffest member to the softest: 3e-11 of them at 1.9e6 (a pivot of
// 1e-9 of its diagonal), 6e-15 at 1e10 (2e-13 of its diagonal).
constexpr double mechanism_stiffness_ratio = 1e-15;

// The second look at the pivot of column j (pivot[j]) that passed the pivot test but is small
// against its assembled diagonal K(j, j) (k[base[j] + j], not yet overwritten), however small
// against it: whether it is a mechanism's rounding. The factor gives the displacements v of the first j equations that
// they cannot resist, v(j) = 1 and U v = e_j (one back substitution of the unit vector); their
// stiffness v'Kv is taken from the stiffness itself, the members' matrices and what the
// diagonal holds besides (supports, penalties, locks), not from the factor, whose rounding is
// what is in question.
bool mechanism_pivot(const double* k, const profile_layout& layout, const double* pivot, int j)
{
    const int* const top = layout.top.data();
    const int* const base = layout.base.data();
    std::vector<double> v(std::size_t(j) + 1, 0.0);
    v[j] = 1;
    for (int c = j; c >= 2; --c) {
        const double vc = v[c];
        const double* col = k + base[c];
        for (int i = top[c]; vc != 0 && i < c; ++i)
            v[i] -= col[i] * vc;
    }
    // The diagonal as the factor stands for it (the locks' stiffness included), less what the
    // members add to it below.
    std::vector<double> rest(std::size_t(j) + 1, 0.0);
    rest[j] = k[base[j] + j];
    for (int m = 1; m < j; ++m) {
        const double* col = k + base[m];
        double kmm = pivot[m];
        for (int i = top[m]; i < m; ++i)
            kmm += col[i] * col[i] * pivot[i];
        rest[m] = kmm;
    }
    double stiffness = 0, magnitudes = 0;
    const member_base* const bases = member_bases();
    for (int mi = 0; mi < member_count; ++mi) {
        double ke[36];
        int eq[6];
        if (!assembled_member_plane(mi, bases[mi], ke, eq))
            continue;
        double ve[6];
        for (int r = 0; r < 6; ++r) {
            const bool taken = eq[r] > 0 && eq[r] <= j;
            ve[r] = taken ? v[eq[r]] : 0;
            if (taken)
                rest[eq[r]] -= ke[r * 6 + r];
        }
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 6; ++c) {
                const double term = ve[r] * ke[r * 6 + c] * ve[c];
                stiffness += term;
                magnitudes += std::fabs(term);
            }
    }
    for (int m = 1; m <= j; ++m) {
        const double term = rest[m] * v[m] * v[m];
        stiffness += term;
        magnitudes += std::fabs(term);
    }
    return stiffness <= mechanism_stiffness_ratio * magnitudes;
}

// Locks the pivot of column j (col_j[i] is entry (i, j)): the lock value takes its place and
// the equation is listed. False when listing it failed.
bool lock_pivot(double* col_j, double* pivot, int j)
{
    const double d = lock_value();
    col_j[j] = d;
    pivot[j] = d;
    log_locked_dof(j);
    return !pending_error;
}

// Appends the decimal digits of n at p; returns the end.
char* put_int(char* p, int n)
{
    unsigned u = n < 0 ? 0u - unsigned(n) : unsigned(n);
    if (n < 0)
        *p++ = '-';
    char digits[12];
    int count = 0;
    do {
        digits[count++] = char('0' + u % 10);
        u /= 10;
    } while (u);
    while (count)
        *p++ = digits[--count];
    return p;
}

char* put_text(char* p, const char* text)
{
    while (*text)
        *p++ = *text++;
    return p;
}

} // namespace

bool vector_factor = true;

void delete_lock_list()
{
    if (lock_list_known_here() && lock_list.entries.empty())
        return;
    char path[folder_size + 16];
    lock_list_path(path, sizeof path);
    bool gone = false;
    if (std::FILE* f = std::fopen(path, "r")) {
        std::fclose(f);
        gone = std::remove(path) == 0;
    } else {
        gone = errno == ENOENT;
    }
    lock_list.known = gone;
    lock_list.path = path;
    lock_list.folder = scratch_folder;
    lock_list.entries.clear();
}

void log_locked_dof(int equation)
{
    int joint = 0, slot = -1;
    for (int j = 0; j < joint_count && slot < 0; ++j)
        for (int s = 0; s < 6; ++s)
            if (nodedof[j * 6 + s] == equation) {
                joint = j + 1;
                slot = s;
                break;
            }
    if (slot < 0)
        return;
    locks_logged = 1;
    char path[folder_size + 16];
    lock_list_path(path, sizeof path);
    std::FILE* f = std::fopen(path, "a");
    if (!f) {
        locks_logged = 0;
        pending_error = error_scratch_file;
        return;
    }
    std::fprintf(f, " %d %d \n", joint, slot);
    const bool written = std::fclose(f) == 0;
    if (written && lock_list_known(path))
        lock_list.entries.push_back({joint, slot});
    else
        lock_list.known = false;
}

void check_stiff_diagonal()
{
    load_decided_locks = 0;
    const int* const ends = sumhts; // entry (e, e) lies at sumhts[e - 1] - 1
    double* const k = stiff_matrix;
    for (int e = 1; e <= equation_count; ++e) {
        double& d = k[ends[e - 1] - 1];
        if (d >= model_tolerance)
            continue;
        const bool rotation = rotational_equation(e);
        d = lock_value();
        // A rotation is locked without listing only while no joint moment acts on it.
        if (rotation && lockinconsequential) {
            load_decided_locks = 1;
            if (vector[e - 1] == 0)
                continue;
        }
        log_locked_dof(e);
        if (pending_error)
            return;
    }
}

void decompose_stiff()
{
    // "DOF %d, Ht %d, Terms %d"
    char headline[80];
    char* p = put_int(put_text(headline, "DOF "), equation_count);
    p = put_int(put_text(p, ", Ht "), max_column_height);
    *put_int(put_text(p, ", Terms "), profile_terms) = '\0';
    show_headline(headline);
    progress_begin("Decomposing the Matrix...", equation_count);
    double* k = stiff_matrix;
    layout.read();
    // The pivots of the finished columns, side by side (pivot[m] is entry (m, m)); three
    // more entries for the vector loops' last group of four.
    static std::vector<double> pivot;
    pivot.resize(equation_count + 4);
    if (equation_count >= 1)
        pivot[1] = k[diag_pos(1)];
    const skyline_loops& run = loops();
    int highest_top = 1; // the largest first row of the columns before j
    for (int j = 2; j <= equation_count;) {
        const int found = run.factor_columns(k, layout.top.data(), layout.base.data(),
                                             pivot.data(), j, equation_count, &highest_top);
        if (found <= 0)
            return;
        // The pivot handed back is locked when it fails the pivot test (zero or negative) or
        // its second look finds a mechanism, else kept as it is: a positive pivot, however
        // small against its diagonal, may be a real stiffness beside much stiffer members.
        double* const col = k + layout.base[found];
        if (unstable_pivot(pivot[found]) ||
            mechanism_pivot(k, layout, pivot.data(), found)) {
            if (!lock_pivot(col, pivot.data(), found))
                return;
        } else {
            col[found] = pivot[found];
        }
        j = found + 1;
    }
}

void decompose_step()
{
    decompose_stiff();
    show_headline("Solution In Progress...");
}

void back_substitute()
{
    const double* k = stiff_matrix;
    double* v = vector;
    const int n = equation_count;
    // The layout of the factorization, unless the profile has changed since.
    if (!layout.current())
        layout.read();
    if (!layout.substitutions_read)
        layout.read_substitutions();
    const skyline_plan plan = layout.plan();
    const skyline_loops& run = loops();
    run.forward_reduce(k, plan, v);
    progress_begin("Back Substitute...", n);
    // Every entry divided by its pivot first; the highest pivot below smallest_pivot ends the
    // pass where the backward loop would meet it, after the same progress steps.
    const int small = run.divide_by_pivots(k, layout.pivot_at.data(), v, n);
    for (int c = n / 3 * 3; c >= std::max(small, 2); c -= 3)
        if (progress_step())
            return;
    if (small) {
        pending_error = error_instability;
        return;
    }
    // The columns then update the rows above them from the last one up, each v(c) being final
    // when its column comes.
    run.backward_substitute(k, plan, v);
}

void handle_locks()
{
    locks_logged = 0;
    static std::vector<lock_entry> read_entries;
    const bool known = lock_list_known_here();
    if (!known) {
        char path[folder_size + 16];
        lock_list_path(path, sizeof path);
        if (!read_lock_list(path, read_entries))
            return;
    }
    const std::vector<lock_entry>& entries = known ? lock_list.entries : read_entries;
    if (entries.empty() || react_count < 1 || !react_results)
        return;

    std::vector<react_rec> rows(react_results, react_results + react_count);
    auto component = [](react_rec& r, int s) -> double* {
        double* c[6] = {&r.fx, &r.fy, &r.fz, &r.mx, &r.my, &r.mz};
        return s >= 0 && s < 6 ? c[s] : nullptr;
    };
    for (const lock_entry& e : entries) {
        if (e.joint < 1 || e.joint > joint_count)
            continue;
        auto row = std::find_if(rows.begin(), rows.end() - 1,
                                [&e](const react_rec& r) { return r.joint == e.joint; });
        if (row == rows.end() - 1) {
            const int position = static_cast<int>(rows.size()) - 1;
            react_rec added{e.joint, position, 1, -1, not_calculated_value, not_calculated_value,
                            not_calculated_value, not_calculated_value, not_calculated_value,
                            not_calculated_value};
            row = rows.insert(rows.end() - 1, added);
        }
        if (double* c = component(*row, e.slot))
            *c = locked_value;
    }
    react_rec* table = allocate_records<react_rec>(rows.size(), "react_results", false);
    std::copy(rows.begin(), rows.end(), table);
    delete[] react_results;
    react_results = table;
    react_count = static_cast<int>(rows.size());
    locks_logged = 1;
}
