// Speed of the results browsers: the cell texts of every row of the member forces browser of a
// solved 50-member frame with 10 sections (500 rows of 5 columns).
#include "engine/solve.h"
#include "model/codes.h"
#include "model/defaults.h"
#include "model/records.h"
#include "model/results.h"
#include "model/units.h"
#include "sheets/browser_desc.h"
#include "sheets/browser_text.h"
#include "model/preferences.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

void set_label(label_rec& label, const char* prefix, int n)
{
    std::snprintf(label.text, sizeof label.text, "%s%-19d", prefix, n);
}

// A ring of 50 members on 50 joints of a circle, pinned at every fifth joint and loaded at
// every joint.
void build_and_solve()
{
    clear_model_counts();
    for (int j = 0; j < max_joints; ++j) {
        const double a = 2 * 3.141592653589793 * j / max_joints;
        joint_data[j] = joint_rec{100 * std::cos(a), 100 * std::sin(a), 0, 0, new_sel_bits};
        set_label(node_label[j], "N", j + 1);
    }
    joint_count = max_joints;
    for (int m = 0; m < max_members; ++m) {
        bm_rec& b = bm_data[m];
        b = bm_rec{};
        b.flags = new_member_flags;
        b.i_joint = m + 1;
        b.j_joint = (m + 1) % max_joints + 1;
        b.area = 10;
        b.inertia = 100;
        b.modulus = 29000;
        b.length = member_length(m, nullptr);
        b.sel_bits = new_sel_bits;
        set_label(beam_label[m], "M", m + 1);
    }
    member_count = max_members;
    for (int j = 0; j < joint_count; j += 5)
        boundary_codes[boundary_count++] = boundary_rec{j + 1, {1, 1, 0, 0, 0, 0}, {}};
    for (int j = 0; j < joint_count; ++j)
        all_node_loads[node_load_count++] = node_load_rec{j + 1, 'L', 'Y', -1.5};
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

void set_up_program_state()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    static std::string folder = std::filesystem::temp_directory_path().string() + "/velm2de-bench-browsers/";
    std::filesystem::create_directories(folder);
    std::snprintf(program_folder, folder_size, "%s", folder.c_str());
    set_preference_defaults(2);
    std::snprintf(scratch_folder, folder_size, "%s", folder.c_str());
    allocate_model_arrays();
    standard_units_preset(0, units_chosen);
    set_units();
    build_and_solve();
    for (int id : browser_ids)
        init_browser(id, browser_desc_for_id(id));
    count_browser_rows(760);
}

// Every cell of the 500 rows, as the painter, the copy and the report ask for them.
void BM_MemberForcesBrowserAllCells(benchmark::State& state)
{
    set_up_program_state();
    int rows = 0;
    get_browser_row_count(760, &rows);
    if (rows != 500) {
        state.SkipWithError("the member forces browser does not list 500 rows");
        return;
    }
    char text[browser_text_size];
    for (auto _ : state) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < 5; ++c) {
                browser_cell_text(760, r, c, text);
                benchmark::DoNotOptimize(text[0]);
            }
    }
    state.SetItemsProcessed(state.iterations() * rows * 5);
}
BENCHMARK(BM_MemberForcesBrowserAllCells)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
