/*
 * Runs one linear static solve: members are checked, the stored factor is reused or the stiffness
 * matrix is rebuilt and factored, then the loads are back-substituted and the joint and member
 * results are computed and tested for overflow. Every step reports failure only through
 * pending_error (and error_arg1), so each call is followed by a check of it. Once a solve has got
 * past the matrix build, a failure in the matrix steps drops the matrix. Progress and the headline
 * go through sinks that may be null, in which case they show nothing and a solve cannot be
 * cancelled.
 */
#include "engine/solve.h"

#include "engine/errors.h"
#include "engine/matrix.h"
#include "engine/progress.h"
#include "engine/steps.h"
#include "model/preferences.h"
#include "model/records.h"
#include "model/results.h"
#include "model/ui_calls.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Null leaves progress silent; progress_step then never reports a cancel.
solve_progress* solve_progress_sink = nullptr;
void (*solve_headline_sink)(const char* text) = nullptr;

namespace {
int progress_pos = 0;
constexpr const char* in_progress_text = "Solution In Progress...";
} // namespace

void progress_begin(const char* text, int n)
{
    progress_pos = 0;
    if (!solve_progress_sink)
        return;
    solve_progress_sink->set_text(text);
    // The range n / 3 matches callers that step once every third column, as the factorization
    // does.
    solve_progress_sink->set_range(0, n / 3);
    solve_progress_sink->set_pos(0);
}

// True only when the sink asks to cancel, and then pending_error is set to error_solve_cancelled;
// each call first advances the bar by one.
bool progress_step()
{
    if (!solve_progress_sink)
        return false;
    solve_progress_sink->set_pos(++progress_pos);
    if (!solve_progress_sink->cancel_requested())
        return false;
    pending_error = error_solve_cancelled;
    return true;
}

void show_headline(const char* text)
{
    if (solve_headline_sink)
        solve_headline_sink(text);
}

// Takes at most label_width characters, stopping early at a terminator, and trims trailing blanks:
// "B12  " becomes "B12". error_arg1 needs room for label_width + 1 characters.
void copy_label_arg(const char* label)
{
    int n = 0;
    while (n < label_width && label[n] != '\0')
        ++n;
    while (n > 0 && label[n - 1] == ' ')
        --n;
    std::memcpy(error_arg1, label, n);
    error_arg1[n] = '\0';
}

void lock_list_path(char* out, int size)
{
    // "%szero2d.log" of the scratch folder, cut to size - 1 characters.
    if (size <= 0)
        return;
    std::size_t used = 0;
    const std::size_t room = std::size_t(size) - 1;
    for (const char* part : {static_cast<const char*>(scratch_folder), "zero2d.log"}) {
        // room - used never goes below zero, since used grows by at most what is left, so the
        // second part is cut when the folder name fills the buffer.
        const std::size_t n = std::min(std::strlen(part), room - used);
        std::memcpy(out + used, part, n);
        used += n;
    }
    out[used] = '\0';
}

void check_members()
{
    // error_arg1 ends as if every member's label had been copied in turn: the failing one's,
    // else the last one's.
    for (int i = 0; i < member_count; ++i) {
        const bm_rec& m = bm_data[i];
        // A joint number in 1 .. joint_count: one unsigned comparison each.
        if (unsigned(m.i_joint) - 1u >= unsigned(joint_count) ||
            unsigned(m.j_joint) - 1u >= unsigned(joint_count)) {
            copy_label_arg(beam_label[i].text);
            pending_error = error_member_joint;
            return;
        }
        // Written as negated comparisons so that a NaN property fails too.
        if (!(m.area > 0) || !(m.inertia > 0) || !(m.modulus > 0)) {
            copy_label_arg(beam_label[i].text);
            pending_error = error_member_properties;
            return;
        }
    }
    if (member_count > 0)
        copy_label_arg(beam_label[member_count - 1].text);
}

void has_enforced_displacements(int* out)
{
    *out = 0;
    for (int i = 0; i < node_load_count; ++i)
        if (all_node_loads[i].kind == load_kind_displacement) {
            *out = 1;
            return;
        }
}

void find_start_joint()
{
    for (int j = 0; j < joint_count; ++j)
        if (joint_in_use(j)) {
            // Joints are 1-based here; start_joint is left as it was when no joint is in use.
            start_joint = j + 1;
            return;
        }
}

namespace {

void drop_stiff_matrix()
{
    free_stiff_matrix();
}

bool build_new_matrix()
{
    // The steps run in this order and stop at the first that sets pending_error; the joint use
    // hold is released either way.
    void (*const steps[])() = {find_start_joint, band_min, number_dofs, calc_col_heights,
                               calc_stiff};
    hold_joint_use(true);
    bool ok = true;
    for (auto step : steps) {
        step();
        if (pending_error) {
            ok = false;
            break;
        }
    }
    hold_joint_use(false);
    return ok;
}

bool all_finite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

// These let six_values_finite read six consecutive doubles starting at dx and at fx.
static_assert(offsetof(deflect_rec, rz) == offsetof(deflect_rec, dx) + 5 * sizeof(double));
static_assert(offsetof(react_rec, mz) == offsetof(react_rec, fx) + 5 * sizeof(double));

// Whether the six doubles that start at offset first of each of count records of the given
// size are finite: v - v is 0 for a finite v and NaN for an infinity or a NaN, and a NaN
// stays in the sums.
bool six_values_finite(const void* records, std::size_t size, std::size_t first, int count)
{
    const char* p = static_cast<const char*>(records) + first;
#if defined(__SSE2__)
    __m128d sum = _mm_setzero_pd();
    for (int i = 0; i < count; ++i, p += size) {
        const double* v = reinterpret_cast<const double*>(p);
        const __m128d a = _mm_loadu_pd(v), b = _mm_loadu_pd(v + 2), c = _mm_loadu_pd(v + 4);
        sum = _mm_add_pd(sum, _mm_add_pd(_mm_sub_pd(a, a),
                                         _mm_add_pd(_mm_sub_pd(b, b), _mm_sub_pd(c, c))));
    }
    // An unordered compare of the sum with itself is true only in a NaN lane; a zero mask means
    // both lanes stayed finite.
    return _mm_movemask_pd(_mm_cmpunord_pd(sum, sum)) == 0;
#else
    for (int i = 0; i < count; ++i, p += size) {
        const double* v = reinterpret_cast<const double*>(p);
        if (!all_finite({v[0], v[1], v[2], v[3], v[4], v[5]}))
            return false;
    }
    return true;
#endif
}

} // namespace

bool results_are_finite()
{
    if (deflect_results &&
        !six_values_finite(deflect_results, sizeof(deflect_rec), offsetof(deflect_rec, dx),
                           joint_count))
        return false;
    if (react_results &&
        !six_values_finite(react_results, sizeof(react_rec), offsetof(react_rec, fx), react_count))
        return false;
    // The member results knew while they wrote their tables.
    if (disp_results && force_results && member_summary.table == disp_results)
        return member_summary.finite;
    // Counted in size_t so member_count times result_points cannot overflow an int.
    const std::size_t points = std::size_t(member_count) * result_points;
    for (std::size_t i = 0; force_results && i < points; ++i) {
        const force_rec& f = force_results[i];
        if (!all_finite({f.axial, f.shear_y, f.shear_z, f.torque, f.moment_y, f.moment_z}))
            return false;
    }
    for (std::size_t i = 0; disp_results && i < points; ++i) {
        const disp_rec& d = disp_results[i];
        if (!all_finite({d.dx, d.dy, d.dz, d.rot_x, d.ly_ratio, d.lz_ratio}))
            return false;
    }
    return true;
}

void solve_model()
{
    pending_error = 0;
    results_present = 0;
    set_status_picture(0);
    show_headline(in_progress_text);

    check_members();
    if (pending_error)
        return;
    // check_members left a label in error_arg1 even on success; it is cleared before the later
    // steps.
    error_arg1[0] = '\0';
    const member_bases_hold bases_hold(matrix_current && stiff_matrix);
    // With no matrix stored there is nothing to reuse.
    if (!stiff_matrix)
        matrix_current = 0;
    for (int i = 0; i < member_count; ++i)
        bm_data[i].flags &= static_cast<uint8_t>(~bmf_zero_forces);
    int enforced = 0;
    has_enforced_displacements(&enforced);
    // Enforced displacements always force a new matrix and factorization.
    if (enforced)
        matrix_current = 0;
    const bool new_matrix = matrix_current == 0;
    if (new_matrix) {
        delete_lock_list();
        if (!build_new_matrix())
            return;
    }

    assemble_load_vector();
    if (pending_error)
        return;

    if (new_matrix) {
        check_stiff_diagonal();
        // From here a failure frees the matrix, since a half-checked or half-factored one cannot
        // be reused.
        if (pending_error)
            return drop_stiff_matrix();
        decompose_step();
        if (pending_error)
            return drop_stiff_matrix();
        // Marked current only after the factorization succeeded.
        matrix_current = 1;
    }
    // A factor whose diagonal check listed a rotation or not by its joint moment is not kept:
    // the next solve decides again for its own loads, as a new factorization would.
    if (enforced || load_decided_locks)
        matrix_current = 0;

    back_substitute();
    if (pending_error)
        return drop_stiff_matrix();
    calc_joint_results();
    if (pending_error)
        return;
    handle_locks();
    calc_member_results();
    if (pending_error)
        return;
    // An overflow (a model of huge dimensions) leaves infinities or NaNs: no results then.
    if (!results_are_finite()) {
        pending_error = error_instability;
        free_results();
        matrix_current = 0;
        return drop_stiff_matrix();
    }
    // A factor not kept as current is freed once the results are in.
    if (!matrix_current)
        drop_stiff_matrix();
    // Reached only when every step succeeded and the results are finite.
    calc_defl_scale();
}
