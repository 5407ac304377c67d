#pragma once
// The steps of a solve, in the order solve_model runs them, and the helpers they share.
// Every step reports through pending_error and stops at the first error.

#include "model/records.h"
#include "model/results.h"

#include <algorithm>
#include <cstddef>
#include <new>

// An array for the analysis; a failed allocation ends the program through alloc_failure.
// Zeroed unless the caller writes every entry itself.
template <typename T>
T* allocate_records(std::size_t n, const char* label, bool zeroed = true)
{
    T* p = zeroed ? new (std::nothrow) T[n]() : new (std::nothrow) T[n];
    if (!p)
        alloc_failure(label);
    return p;
}

// The block an array of the analysis got at its last allocation, and its size.
template <typename T>
struct kept_block {
    T* block = nullptr;
    std::size_t size = 0;
};

// Gives p room for n records: the block it still holds from the last call when that has the
// same size (cleared when zeroed is set), else a new one. Whoever releases p sets it null,
// which makes the next call allocate again.
template <typename T>
void reuse_records(T*& p, kept_block<T>& kept, std::size_t n, const char* label,
                   bool zeroed = true)
{
    if (p && p == kept.block && n == kept.size) {
        if (zeroed)
            std::fill(p, p + n, T{});
        return;
    }
    delete[] p;
    p = allocate_records<T>(n, label, zeroed);
    kept.block = p;
    kept.size = n;
}

// Direction slot 0 to 5 of a joint-load direction code ('X', 'Y', 'Z', 'x', 'y', 'z'), else -1.
inline int load_dir_slot(int dir)
{
    switch (dir) {
    case 'X': return 0;
    case 'Y': return 1;
    case 'Z': return 2;
    case 'x': return 3;
    case 'y': return 4;
    case 'z': return 5;
    default: return -1;
    }
}

// solve.cpp
void check_members();
void has_enforced_displacements(int* out);
void find_start_joint();
// Every value of the four results tables is finite.
bool results_are_finite();
// Step texts, bar ranges and the Cancel poll of the long loops.
void progress_begin(const char* text, int n);
// Steps the bar and polls Cancel: true (pending_error error_solve_cancelled) once Cancel was pressed.
bool progress_step();
// What a long loop calls at each item: every third one steps the bar and polls Cancel.
inline bool progress_tick(int counter) { return counter % 3 == 0 && progress_step(); }
void show_headline(const char* text);
void copy_label_arg(const char* label); // label without its padding into error_arg1
void lock_list_path(char* out, int size);

// ordering.cpp
int joint_in_use(int index);
// While held, joint_in_use answers from a table built from the members at that moment.
void hold_joint_use(bool hold);
void add_to_wave(int joint, int* list, int* count, int* added);
void band_min();
void number_dofs();
void calc_col_heights();
// The index in boundary_codes of each 0-based joint's own entry (what find_boundary finds),
// -1 for none; joint_count entries, built at this call.
const int* boundary_entries_of_joints();

// stiffness.cpp
// A released slot keeps no more of its own stiffness than this fraction after the condensation
// of the slots before it: what is left is rounding of a stiffness the releases took away (a
// relative test, so that it holds for any length and units). The condensations of the
// stiffness and of the end loads both use it.
constexpr double released_stiffness_ratio = 1e-10;
void member_stiffness(int member_index, double k[144], double* length);
// The same in the member's own axes.
void local_member_stiffness(int member_index, double k[144], double* length);
// The same for the member's length l in base units, known already.
void local_stiffness_of_length(int member_index, double l, double k[144]);
// The member's stiffness over its plane slots (axial, transverse and rotation at end I, then
// at end J; 6 x 6 row-major) in its own axes for its length l in base units, released slots
// condensed out; zero for a member no longer than the model tolerance.
void plane_stiffness(int member_index, double l, double k[36]);
// A plane matrix in global axes (X, Y, rotation about Z at each end): T' k T, the rows of each
// 3 x 3 block of T being the member's local axes x and y and global Z (a member with axes).
void global_plane_stiffness(const double local[36], const double x[3], const double y[3],
                            double k[36]);
// The distinct terms of a member's unreleased plane matrix: EA / L, 12 EI / L^3, 6 EI / L^2,
// 4 EI / L and 2 EI / L in base units; false (and nothing set) for a member no longer than the
// model tolerance, whose matrix is zero.
struct plane_stiffness_terms {
    double ea, k12, k6, k4, k2;
};
bool plane_terms(int member_index, double l, plane_stiffness_terms* t);
// global_plane_stiffness of the unreleased plane matrix of these terms, written out.
void unreleased_global_stiffness(const plane_stiffness_terms& p, const double x[3],
                                 const double y[3], double k[36]);
void selection_sort_ints(int count, int keys[], int companion[]);
// Sets n doubles to 0 with plain stores. (The C library clears a large block with a string
// instruction, which a profiler counts once per byte.)
void clear_terms(double* p, std::size_t n);
void calc_stiff();
// What the stiffness matrix takes of an active member, for its member results: the equations
// of its plane slots (0 for none) and its plane matrix in its own axes, as the unreleased terms
// or, for a member with releases, the condensed matrix at local. A member that adds no
// stiffness (without axes, or of no length) is joined to no equation: its eq and terms are 0.
struct member_plane {
    bool all_free; // every plane slot has an equation
    int eq[6];
    plane_stiffness_terms terms;
    const double* local; // null for a member without releases
};
// While held by a solve, kept_member_planes gives the table of the calc_stiff that formed the
// factor in use; factor_kept: the factor of the last solve serves again (members, properties,
// joints and units unchanged), else the table stays unused until calc_stiff fills it anew.
void hold_member_planes(bool hold, bool factor_kept);
// One entry a member (those of inactive members unused), or null (no hold, or no calc_stiff
// for the factor in use).
const member_plane* kept_member_planes();
// The same table formed now from the members and nodedof as they are, nothing assembled: for
// member results outside a solve.
const member_plane* member_planes_now();
void add_support_stiffness();
void add_bc_stiffness(int code, double value, int slot_index, int kind);
void add_diag_stiffness(double value, int slot_index);

// loads.cpp
void release_cases(int release_code, int* in_plane, int* out_of_plane);
int release_case(int shear_i, int moment_i, int shear_j, int moment_j);
void resolve_load_direction(double w1, double w2, int code, const double x[3],
                            const double y[3], const double z[3], double* a1, double* a2,
                            double* v1, double* v2);
void assemble_load_vector();
void joint_loads_to_vector();
void point_load_fef();
void dist_load_fef();

// What a member load is.
enum member_load_kind : int { load_point_force = 1, load_point_moment = 2, load_distributed = 3 };
// One member load, resolved into local axes, with its location rules applied (base units).
struct member_load {
    member_load_kind kind;
    double a;            // location of a point load
    double axial, shear; // point force parts
    double moment;       // point moment, counterclockwise
    double x1, x2;       // extent of a distributed load
    double a1, a2;       // axial intensities at x1 and x2
    double v1, v2;       // transverse intensities at x1 and x2
};
struct member_base {
    double length;
    double x[3], y[3], z[3];
    int releases;
    int in_plane_case, out_of_plane_case, axial_state;
    bool unstable; // releases that leave the member free to move: its loads are refused
    // The axial and transverse parts of a unit member load in each load direction, by
    // load_dir_index (index 0: a direction that resolves to nothing).
    double dir_axial[7], dir_shear[7];
};
// A member shorter than the model tolerance allows in display units has zero vectors for its
// axes (member_local_axes): T is zero, so the member adds no stiffness, takes no load to the
// joints and sees no displacement of them, whatever its length in base units.
inline bool has_axes(const member_base& b) { return b.z[2] != 0; }
// The member base's index of a member-load direction code ('X', 'Y', 'x', 'y', 'L', 'V').
inline int load_dir_index(int code)
{
    switch (code) {
    case 'X': return 1;
    case 'Y': return 2;
    case 'x': return 3;
    case 'y': return 4;
    case 'L': return 5;
    case 'V': return 6;
    default: return 0;
    }
}
void member_base_values(int member_index, member_base* b);
// The base values of every member: while held (for the length of one solve, when the members
// cannot change), one table built when the hold began; else a table filled at this call.
// members_unchanged: the members are those of the last hold (the kept factor is current), so
// its table serves again.
void hold_member_bases(bool hold, bool members_unchanged = false);
const member_base* member_bases();
// The local end loads of all the member's point and distributed loads as the last pass over
// the load records summed them (the 12 member slots, add_end_loads of their sum; zeros when
// none of its loads takes part). The pass itself and the loads' station bins: station_loads.h.
const double* prepared_end_loads(int member_index);
// What calc_stiff adds of a member: its plane matrix in global axes (6 x 6, X, Y and rotation
// about Z at end I, then at end J) and the equations of those slots (0 for none); false for a
// member that adds nothing (not active, without axes, or of no length).
bool assembled_member_plane(int member_index, const member_base& mb, double k[36], int eq[6]);
// member_stiffness for a member whose base values are known.
void member_stiffness_of(int member_index, const member_base& b, double k[144]);
// 0: the load takes no part; 1: filled in; -1: an error is pending.
int prepare_point_load(int record, const member_base& b, member_load* out);
int prepare_dist_load(int record, const member_base& b, member_load* out);
// Adds the local equivalent end loads of the load (12 slots) for the member's releases.
void member_load_end_forces(const member_load& load, const member_base& b, double f[12]);
// Loads' consistent end loads on the member taken as unreleased, summed: the axial part at end
// I and the whole axial force, and what the bending end loads (shear I, moment I, shear J,
// moment J: the cubic shape functions weighted by the loads) are made of: the transverse
// forces' moments force x t^k and the point moments' moment x t^k about end I, t = x / L.
// The shape functions and the releases act on a sum as on each of its loads, so they are
// applied once per member (add_end_loads).
struct raw_end_loads {
    double axial_i = 0, axial_total = 0;
    double force[4] = {}, moment[3] = {};
};
void add_raw_end_loads(const member_load& load, double l, raw_end_loads& sum);
// Adds the end loads of the sum to f (12 slots) as the member's releases leave them.
void add_end_loads(const raw_end_loads& sum, const member_base& b, double f[12]);

// The members cannot change while a solve runs: for its length their base values are read once
// and the member results take the member planes of the factor in use (members_unchanged: the
// factor of the last solve serves again, and its tables with it).
struct member_bases_hold {
    explicit member_bases_hold(bool members_unchanged)
    {
        hold_member_bases(true, members_unchanged);
        hold_member_planes(true, members_unchanged);
    }
    ~member_bases_hold()
    {
        hold_member_planes(false, false);
        hold_member_bases(false);
    }
    member_bases_hold(const member_bases_hold&) = delete;
    member_bases_hold& operator=(const member_bases_hold&) = delete;
};

// factor.cpp
void check_stiff_diagonal();
void decompose_stiff();
void decompose_step();
void back_substitute();
void log_locked_dof(int equation);
// Deletes the lock list, so that it belongs to the factorization that follows.
void delete_lock_list();
void handle_locks();
// The factorization and the substitutions run their inner loops four rows at a time with AVX2
// and FMA where the processor has them; the plain loops give the same bits. Cleared only to
// compare the two.
extern bool vector_factor;

// joint_results.cpp
void calc_joint_results();
void calc_defl_scale();

// member_results.cpp
void calc_member_results();
// What the last calc_member_results found while it wrote the member tables (table names the
// deflection table it wrote): the largest magnitude of a member deflection in display units,
// and whether every value it wrote is finite.
struct member_results_summary {
    const disp_rec* table = nullptr;
    double peak = 0;
    bool finite = true;
};
extern member_results_summary member_summary;
// The member records are written four stations at a time where the processor can (AVX2 and
// FMA), and the pass over the member loads uses its fused multiply-add; the plain path computes
// exactly the same values. Cleared only to compare the two.
extern bool vector_stations;
// The processor has AVX2 and FMA.
bool have_avx2_fma();
