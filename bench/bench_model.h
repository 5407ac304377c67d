#pragma once
// What the benchmarks share: the program's folders, preferences and units set up once, and
// the large models they run on.
#include "engine/solve.h"
#include "model/codes.h"
#include "model/defaults.h"
#include "model/preferences.h"
#include "model/records.h"
#include "model/units.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace bench_model {

inline void set_label(label_rec& label, const char* prefix, int n)
{
    std::snprintf(label.text, sizeof label.text, "%s%-19d", prefix, n);
}

// The program folder (a fresh one below the temporary folder), the preference defaults, the
// model arrays and the standard imperial units; answers the folder, ending in '/'.
inline std::string prepare_program(const char* name)
{
    const std::string folder =
        std::filesystem::temp_directory_path().string() + "/velm2de-bench-" + name + "/";
    std::filesystem::create_directories(folder);
    std::snprintf(program_folder, folder_size, "%s", folder.c_str());
    set_preference_defaults(2);
    std::snprintf(scratch_folder, folder_size, "%s", folder.c_str());
    allocate_model_arrays();
    standard_units_preset(0, units_chosen);
    set_units();
    return folder;
}

// A member of the largest models, from joint i to joint j (1-based).
inline void add_member(int i, int j)
{
    bm_rec& b = bm_data[member_count];
    b = bm_rec{};
    b.flags = new_member_flags;
    b.i_joint = i;
    b.j_joint = j;
    b.area = 10;
    b.inertia = 100;
    b.modulus = 29000;
    b.sel_bits = new_sel_bits;
    set_label(beam_label[member_count], "M", member_count + 1);
    ++member_count;
    b.length = member_length(member_count - 1, nullptr);
}

// A 50-joint, 50-member chain with 10000 loads of the three kinds.
inline void build_loaded_chain()
{
    clear_model_counts();
    for (int j = 0; j < max_joints; ++j) {
        joint_data[j] = joint_rec{12.0 * j, 3.0 * (j % 7), 0, 0, new_sel_bits};
        set_label(node_label[j], "N", j + 1);
    }
    joint_count = max_joints;
    for (int m = 0; m < max_members; ++m)
        add_member(m + 1, m + 2 <= max_joints ? m + 2 : 1);
    for (int k = 0; k < 3334; ++k)
        all_node_loads[k] = node_load_rec{k % 50 + 1, 'L', 'X', 1.5};
    node_load_count = 3334;
    for (int k = 0; k < 3333; ++k)
        all_point_loads[k] = point_load_rec{k % 50 + 1, 'Y', -2, -50};
    point_load_count = 3333;
    for (int k = 0; k < 3333; ++k)
        all_direct_dist_loads[k] = dist_load_rec{k % 50 + 1, 'y', -1, -1, 0, 0};
    dist_load_count = 3333;
}

// Five storeys of ten joints, fixed at the ground; columns and beams make 50 members. Every
// upper joint is pushed sideways, the top beams carry a linear load, and point loads spread over
// the top beams bring the count of loads up to total_loads (at least the frame's own 49).
inline void build_storey_frame(int total_loads)
{
    clear_model_counts();
    for (int level = 0; level < 5; ++level)
        for (int col = 0; col < 10; ++col) {
            joint_data[joint_count] = joint_rec{120.0 * col, 144.0 * level, 0, 0, 0xffff};
            set_label(node_label[joint_count], "N", joint_count + 1);
            ++joint_count;
        }
    auto member = [](int i, int j) {
        bm_rec& b = bm_data[member_count];
        b = bm_rec{};
        b.flags = new_member_flags;
        b.i_joint = i;
        b.j_joint = j;
        b.area = 20;
        b.inertia = 800;
        b.modulus = 29000;
        set_label(beam_label[member_count], "M", member_count + 1);
        ++member_count;
    };
    for (int level = 0; level < 4; ++level)
        for (int col = 0; col < 10; ++col)
            member(level * 10 + col + 1, (level + 1) * 10 + col + 1);
    for (int level = 1; level < 5; ++level)
        for (int col = 0; col < 9; ++col)
            if (member_count < 50)
                member(level * 10 + col + 1, level * 10 + col + 2);
    for (int j = 1; j <= 10; ++j)
        boundary_codes[boundary_count++] = boundary_rec{j, {4, 4, 1, 1, 1, 4}, {}};
    for (int j = 11; j <= 50; ++j)
        all_node_loads[node_load_count++] = node_load_rec{j, 'L', 'X', 1.0 + j % 3};
    for (int m = 40; m < member_count; ++m)
        all_direct_dist_loads[dist_load_count++] = dist_load_rec{m + 1, 'Y', -0.1, -0.2, 0, 0};
    const int point_loads = total_loads - node_load_count - dist_load_count;
    for (int i = 0; i < point_loads; ++i)
        all_point_loads[point_load_count++] =
            point_load_rec{40 + i % (member_count - 40) + 1, 'Y', -1.0 - i % 5, 1.0 + i % 117};
}

// Solves the model with 10 sections per member; a model that does not solve ends the run.
inline void solve_with_ten_sections()
{
    num_sections = 10;
    set_result_points();
    pending_error = 0;
    solve_model();
    if (pending_error != 0) {
        std::fprintf(stderr, "the benchmark model was not solved (error %d)\n", pending_error);
        std::exit(1);
    }
    results_present = 1;
}

} // namespace bench_model
