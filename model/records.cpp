/*
 * Owns the model's global arrays, counts and state flags. allocate_model_arrays first releases
 * what an earlier call allocated, then allocates every array zero-filled, reads the saved grids
 * and ends with clear_model_counts. clear_model_counts and new_model_reset reset counts, undo
 * state and results without touching the array contents, so records past each count are stale
 * rather than cleared. Any failed allocation goes to alloc_failure, which shows a message and ends
 * the program, so the code never continues with a null array.
 */
#include "model/records.h"

#include "engine/matrix.h"
#include "model/defaults.h"
#include "model/results.h"
#include "model/sheet_ids.h"
#include "model/ui_calls.h"
#include "model/undo.h"
#include "model/view_records.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

joint_rec* joint_data = nullptr;
label_rec* node_label = nullptr;
boundary_rec* boundary_codes = nullptr;
bm_rec* bm_data = nullptr;
label_rec* beam_label = nullptr;
node_load_rec* all_node_loads = nullptr;
point_load_rec* all_point_loads = nullptr;
dist_load_rec* all_direct_dist_loads = nullptr;
saved_view_rec* saved_views = nullptr;
char (*saved_view_desc)[saved_view_desc_size] = nullptr;
draw_grid_rec* draw_grid_list = nullptr;
int (*grid_col_widths)[col_width_ints] = nullptr;
char saved_sel_desc[max_saved_sel][saved_sel_desc_size];

int joint_count = 0;
int member_count = 0;
int boundary_count = 0;
int node_load_count = 0;
int point_load_count = 0;
int dist_load_count = 0;
int load_capacity = load_slots;
int saved_sel_count = 0;
int saved_view_count = 0;
int draw_grid_count = 0;
int num_sections = 5;
int section_step = 23;
int result_points = 97;
int result_points_target = 100;
char model_title[title_size];
char model_designer[title_size];
char model_notes[notes_size];
int model_saved = 1;
int matrix_current = 0;
int results_present = 0;
int vertical_axis = 2;
double model_tolerance = 1e-8;

int pending_error = 0;
char error_arg1[error_arg_size];
char error_arg2[error_arg_size];
char error_entry_text[error_entry_size];

namespace {

template <typename T>
T* allocate(std::size_t n, const char* label)
{
    // The () value-initializes the records, so every field starts at zero.
    T* p = new (std::nothrow) T[n]();
    if (!p)
        alloc_failure(label);
    return p;
}

// Frees what an earlier call allocated, so that allocating again (a test does, for every
// fresh model) loses nothing.
template <typename Stored, typename T>
void release(T*& p)
{
    // Deletes through the type named at the call, which for the two 2-D tables is the flat int or
    // char type they were allocated as.
    delete[] reinterpret_cast<Stored*>(p);
    p = nullptr;
}

void release_model_arrays()
{
    release<int>(grid_col_widths);
    release<unsigned char>(saved_views);
    release<char>(saved_view_desc);
    release<joint_rec>(joint_data);
    release<label_rec>(node_label);
    release<boundary_rec>(boundary_codes);
    release<bm_rec>(bm_data);
    release<label_rec>(beam_label);
    release<unsigned char>(draw_grid_list);
    release<node_load_rec>(all_node_loads);
    release<point_load_rec>(all_point_loads);
    release<dist_load_rec>(all_direct_dist_loads);
}

} // namespace

void allocate_model_arrays()
{
    build_about_author();
    set_view_colours(0);
    place_panels_from_frame();

    release_model_arrays();
    // One flat block of col_width_groups × col_width_ints ints (200 × 41 = 8200) viewed as rows of
    // 41 widths.
    grid_col_widths = reinterpret_cast<int (*)[col_width_ints]>(
        allocate<int>(std::size_t(col_width_groups) * col_width_ints, "grid_col_widths"));
    saved_views = allocate<saved_view_rec>(saved_view_slots, "saved_views");
    saved_view_desc = reinterpret_cast<char (*)[saved_view_desc_size]>(
        allocate<char>(std::size_t(saved_view_slots) * saved_view_desc_size, "saved_view_desc"));
    joint_data = allocate<joint_rec>(joint_slots, "joint_data");
    // Only the first max_joints (50) of the joint_slots (60) records get new_sel_bits; the rest
    // keep the zero from allocation.
    for (int i = 0; i < max_joints; ++i)
        joint_data[i].sel_bits = new_sel_bits;
    node_label = allocate<label_rec>(joint_slots, "node_label");
    boundary_codes = allocate<boundary_rec>(boundary_slots, "boundary_codes");
    bm_data = allocate<bm_rec>(member_slots, "bm_data");
    beam_label = allocate<label_rec>(member_slots, "beam_label");
    draw_grid_list = allocate<draw_grid_rec>(draw_grid_slots, "draw_grid_list ");

    read_saved_grids();

    // The three load tables are allocated together; if any one fails, all three are freed and
    // nulled before alloc_failure ends the program.
    load_capacity = load_slots;
    all_node_loads = new (std::nothrow) node_load_rec[load_slots]();
    all_point_loads = new (std::nothrow) point_load_rec[load_slots]();
    all_direct_dist_loads = new (std::nothrow) dist_load_rec[load_slots]();
    if (!all_node_loads || !all_point_loads || !all_direct_dist_loads) {
        delete[] all_node_loads;
        delete[] all_point_loads;
        delete[] all_direct_dist_loads;
        all_node_loads = nullptr;
        all_point_loads = nullptr;
        all_direct_dist_loads = nullptr;
        alloc_failure("Loading Arrays");
    }

    // clear_model_counts runs last, so every count starts at zero for the newly allocated arrays.
    delete_undo_files();
    clear_model_counts();
}

void clear_model_counts()
{
    joint_count = 0;
    member_count = 0;
    boundary_count = 0;
    node_load_count = 0;
    point_load_count = 0;
    dist_load_count = 0;
    undo_pos = 0;
    undo_count = 0;
    redo_count = 0;
    undo_ring_current = 0;
    matrix_current = 0;
    results_present = 0;
    react_count = 0;
    saved_sel_count = 0;
    saved_view_count = 0;
    error_entry_text[0] = '\0';
    free_stiff_matrix();
    free_results();
    start_page = 1;
    size_factor = 1.0;
    // A zero model_tolerance is put back to 1e-8; any other value is kept.
    if (model_tolerance == 0)
        model_tolerance = 1e-8;
    set_status_picture(0);
    // The browser reopen list is reset to the reactions browser alone.
    reopen_browser_list[0] = browser_reactions;
    reopen_browser_count = 1;
}

void new_model_reset()
{
    // clear_model_counts zeroes the counts before read_defaults_files runs, and the results and
    // stiffness matrix are freed once more after that read.
    clear_model_counts();
    read_defaults_files(1);
    free_results();
    matrix_current = 0;
    model_saved = 1;
    free_stiff_matrix();
    refresh_all_windows(1);
    vertical_axis = 2;
    reset_undo_ring();
    reset_tool_settings();
}

int set_result_points()
{
    result_points_target = 100;
    const int n = num_sections;
    // Integer division; with num_sections 5: step = (100 - 5) / 4 = 23 and result_points = 4 × 23
    // + 5 = 97, which are the initial values above; with 6: step = 94 / 5 = 18 and points = 5 × 18
    // + 6 = 96. The return value is the step.
    section_step = (100 - n) / (n - 1);
    result_points = (n - 1) * section_step + n;
    return section_step;
}

void alloc_failure(const char* label)
{
    char text[600];
    std::snprintf(text, sizeof text,
                  " Problem allocating %s (Out of memory?).\n The program will be shut down.\n\n"
                  " You should increase your virtual memory\n and restart your system.",
                  label);
    show_memory_error(text);
    // The model is marked saved before the frame is closed, then the process exits with status 1
    // on either path.
    model_saved = 1;
    // With a frame, its destruction runs the shutdown clean-up.
    if (!close_frame_window())
        shutdown_cleanup();
    std::exit(1);
}
