#include "engine/solve.h"

#include "engine/matrix.h"
#include "engine/progress.h"
#include "engine/steps.h"
#include "model/preferences.h"
#include "model/records.h"
#include "model/results.h"
#include "model/ui_calls.h"

#include <cstdio>
#include <cstring>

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
    solve_progress_sink->set_range(0, n / 3);
    solve_progress_sink->set_pos(0);
}

bool progress_tick(int counter)
{
    if (counter % 3 != 0 || !solve_progress_sink)
        return false;
    solve_progress_sink->set_pos(++progress_pos);
    if (!solve_progress_sink->cancel_requested())
        return false;
    pending_error = 2062;
    return true;
}

void show_headline(const char* text)
{
    if (solve_headline_sink)
        solve_headline_sink(text);
}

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
    std::snprintf(out, size, "%szero2d.log", scratch_folder);
}

void check_members()
{
    // error_arg1 ends as if every member's label had been copied in turn: the failing one's,
    // else the last one's.
    for (int i = 0; i < member_count; ++i) {
        const bm_rec& m = bm_data[i];
        if (m.i_joint < 1 || m.i_joint > joint_count || m.j_joint < 1 || m.j_joint > joint_count) {
            copy_label_arg(beam_label[i].text);
            pending_error = 2084;
            return;
        }
        if (!(m.area > 0) || !(m.inertia > 0) || !(m.modulus > 0)) {
            copy_label_arg(beam_label[i].text);
            pending_error = 2086;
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

// The members cannot change while a solve runs: their base values are read once.
struct member_bases_hold {
    member_bases_hold() { hold_member_bases(true); }
    ~member_bases_hold() { hold_member_bases(false); }
};

} // namespace

void solve_model()
{
    pending_error = 0;
    results_present = 0;
    set_status_picture(0);
    show_headline(in_progress_text);

    check_members();
    if (pending_error)
        return;
    error_arg1[0] = '\0';
    const member_bases_hold bases_hold;
    if (!stiff_matrix)
        matrix_current = 0;
    for (int i = 0; i < member_count; ++i)
        bm_data[i].flags &= static_cast<uint8_t>(~bmf_zero_forces);
    int enforced = 0;
    has_enforced_displacements(&enforced);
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
        if (pending_error)
            return drop_stiff_matrix();
        decompose_step();
        if (pending_error)
            return drop_stiff_matrix();
        matrix_current = 1;
    }
    // A factor with a silently locked rotation is not kept, so that a later joint moment
    // there is still caught by the diagonal check.
    if (enforced || silent_locks)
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
    if (!matrix_current)
        drop_stiff_matrix();
    calc_defl_scale();
}
