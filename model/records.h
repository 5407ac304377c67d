#pragma once
// The model: fixed-capacity global arrays of joints, members, boundary conditions and loads,
// their records, counts and limits, and the model-wide state flags. Joint and member numbers
// stored inside records are 1-based; array indexes are 0-based.

#include <cstdint>

constexpr int label_width = 20;

struct label_rec {
    char text[label_width + 1]; // blank-padded to 20, then NUL
};
static_assert(sizeof(label_rec) == 21);

struct joint_rec {
    double x;
    double y;
    double z;        // always 0
    double reserved; // always 0
    int32_t sel_bits;
};

struct boundary_rec {
    int32_t joint;   // 1-based; all_joints_entry for the ALL entry
    int32_t code[6]; // X, Y, Z, rotation X, rotation Y, rotation Z
    double value[6]; // spring values in the same order
};

#pragma pack(push, 1)
struct bm_rec {
    uint8_t flags;
    int32_t i_joint;
    int32_t j_joint;
    int32_t releases;
    double area;
    double inertia;
    double modulus;
    double length;
    int32_t sel_bits;
};
#pragma pack(pop)
static_assert(sizeof(bm_rec) == 49);

struct node_load_rec {
    int32_t joint;
    int32_t kind; // 'L' load, 'D' enforced displacement
    int32_t dir;  // 'X', 'Y', 'z'
    double value;
};

struct point_load_rec {
    int32_t member;
    int32_t dir; // 'X', 'Y', 'x', 'y', point_moment_dir
    double value;
    double location; // negative: percent of the member length
};

struct dist_load_rec {
    int32_t member;
    int32_t dir; // 'X', 'Y', 'x', 'y', 'L', 'V'
    double w_start;
    double w_end;
    double x_start;
    double x_end; // 0: the full length
};

// End releases of bm_rec.releases, a set of bits: bit k releases slot k of the member's end
// vectors (end I slots 0 to 5, end J slots 6 to 11, each force x, force y, force z, moment x,
// moment y, moment z); the moment of the plane is the one about z.
enum release_flag : int32_t {
    release_axial_i = 1 << 0,
    release_shear_i = 1 << 1,
    release_shear_z_i = 1 << 2,
    release_torsion_i = 1 << 3,
    release_moment_y_i = 1 << 4,
    release_moment_i = 1 << 5,
    release_axial_j = 1 << 6,
    release_shear_j = 1 << 7,
    release_shear_z_j = 1 << 8,
    release_torsion_j = 1 << 9,
    release_moment_y_j = 1 << 10,
    release_moment_j = 1 << 11,
};
// Every release of one end, and the pinned end that the release code dialog and the edit tool
// set: both moments released.
constexpr int release_end_i = release_axial_i | release_shear_i | release_shear_z_i | release_torsion_i |
                              release_moment_y_i | release_moment_i;
constexpr int release_end_j = release_axial_j | release_shear_j | release_shear_z_j | release_torsion_j |
                              release_moment_y_j | release_moment_j;
constexpr int release_pinned_i = release_moment_y_i | release_moment_i;
constexpr int release_pinned_j = release_moment_y_j | release_moment_j;
static_assert(release_end_i == 0x03F && release_end_j == 0xFC0 && release_pinned_i == 0x030 &&
              release_pinned_j == 0xC00);
// The slot that a release flag releases.
constexpr int released_slot(release_flag f)
{
    int slot = 0;
    while (!(int32_t(f) & (int32_t(1) << slot)))
        ++slot;
    return slot;
}

// Member flags.
constexpr uint8_t bmf_created = 0x01;
constexpr uint8_t bmf_active = 0x02;
constexpr uint8_t bmf_solver_mark4 = 0x04;
constexpr uint8_t bmf_solver_mark8 = 0x08;
constexpr uint8_t bmf_results = 0x10;
constexpr uint8_t bmf_zero_forces = 0x20;
constexpr uint8_t new_member_flags = bmf_created | bmf_active | bmf_results;
constexpr int32_t new_sel_bits = 0xffff;

// Boundary codes.
constexpr int bc_free = 0;
constexpr int bc_fixed = 1;
constexpr int bc_spring = 2;
constexpr int bc_reaction = 4;
constexpr int bc_comp_spring = 5;
constexpr int bc_tens_spring = 6;
constexpr int bc_story = 1000; // story number = code - bc_story
constexpr int32_t all_joints_entry = -99;

// Load kinds and direction codes.
constexpr int32_t load_kind_load = 'L';
constexpr int32_t load_kind_displacement = 'D';
constexpr int32_t point_moment_dir = 127;

// Capacities.
constexpr int joint_slots = 60;
constexpr int member_slots = 55;
constexpr int boundary_slots = 60;
constexpr int max_joints = 50;
constexpr int max_members = 50;
constexpr int max_boundaries = 50;
constexpr int load_slots = 10000;
constexpr int saved_view_slots = 105;
constexpr int max_saved_views = 100;
constexpr int saved_view_desc_size = 201;
constexpr int max_saved_sel = 16;
constexpr int saved_sel_desc_size = 201;
constexpr int draw_grid_slots = 200;
constexpr int col_width_groups = 200;
constexpr int col_width_ints = 41;
constexpr int title_size = 200;
constexpr int notes_size = 2000;

struct saved_view_rec;  // model/view_records.h
struct draw_grid_rec;   // model/view_records.h

// The arrays, allocated once by allocate_model_arrays.
extern joint_rec* joint_data;
extern label_rec* node_label;
extern boundary_rec* boundary_codes;
extern bm_rec* bm_data;
extern label_rec* beam_label;
extern node_load_rec* all_node_loads;
extern point_load_rec* all_point_loads;
extern dist_load_rec* all_direct_dist_loads;
extern saved_view_rec* saved_views;
extern char (*saved_view_desc)[saved_view_desc_size];
extern draw_grid_rec* draw_grid_list;
extern int (*grid_col_widths)[col_width_ints];
extern char saved_sel_desc[max_saved_sel][saved_sel_desc_size];

// Counts and model globals.
extern int joint_count;
extern int member_count;
extern int boundary_count;
extern int node_load_count;
extern int point_load_count;
extern int dist_load_count;
extern int load_capacity;
extern int saved_sel_count;
extern int saved_view_count;
extern int draw_grid_count;
extern int num_sections;
extern int section_step;
extern int result_points;
extern int result_points_target;
extern char model_title[title_size];
extern char model_designer[title_size];
extern char model_notes[notes_size];
extern int model_saved;
extern int matrix_current;
extern int results_present;
extern int vertical_axis;
extern double model_tolerance;

// Pending error: string-table id of the error waiting to be shown (0 = none) and the two
// text arguments of its message.
constexpr int error_arg_size = 200;
extern int pending_error;
extern char error_arg1[error_arg_size];
extern char error_arg2[error_arg_size];
// The text the user typed when the pending error concerns an entry; empty when none.
constexpr int error_entry_size = 2000;
extern char error_entry_text[error_entry_size];

void allocate_model_arrays();
void clear_model_counts();
void new_model_reset();
int set_result_points();
[[noreturn]] void alloc_failure(const char* label);

// Loads of all three kinds together.
inline int total_load_count() { return node_load_count + point_load_count + dist_load_count; }
