// Speed of the results browsers: the cell texts of every row of the member forces browser of a
// solved 50-member frame with 10 sections (500 rows of 5 columns).
#include "bench/bench_model.h"
#include "engine/solve.h"
#include "model/codes.h"
#include "model/defaults.h"
#include "model/records.h"
#include "model/results.h"
#include "model/sheet_ids.h"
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

// A ring of 50 members on 50 joints of a circle, pinned at every fifth joint and loaded at
// every joint.
void build_and_solve()
{
    clear_model_counts();
    for (int j = 0; j < max_joints; ++j) {
        const double a = 2 * 3.141592653589793 * j / max_joints;
        joint_data[j] = joint_rec{100 * std::cos(a), 100 * std::sin(a), 0, 0, new_sel_bits};
        bench_model::set_label(node_label[j], "N", j + 1);
    }
    joint_count = max_joints;
    for (int m = 0; m < max_members; ++m)
        bench_model::add_member(m + 1, (m + 1) % max_joints + 1);
    for (int j = 0; j < joint_count; j += 5)
        boundary_codes[boundary_count++] = boundary_rec{j + 1, {1, 1, 0, 0, 0, 0}, {}};
    for (int j = 0; j < joint_count; ++j)
        all_node_loads[node_load_count++] = node_load_rec{j + 1, 'L', 'Y', -1.5};
    bench_model::solve_with_ten_sections();
}

void set_up_program_state()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    bench_model::prepare_program("browsers");
    build_and_solve();
    for (int id : browser_ids)
        init_browser(id, browser_desc_for_id(id));
    count_browser_rows(browser_member_forces);
}

// Every cell of the 500 rows, as the painter, the copy and the report ask for them.
void BM_MemberForcesBrowserAllCells(benchmark::State& state)
{
    set_up_program_state();
    int rows = 0;
    get_browser_row_count(browser_member_forces, &rows);
    if (rows != 500) {
        state.SkipWithError("the member forces browser does not list 500 rows");
        return;
    }
    char text[browser_text_size];
    for (auto _ : state) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < 5; ++c) {
                browser_cell_text(browser_member_forces, r, c, text);
                benchmark::DoNotOptimize(text[0]);
            }
    }
    state.SetItemsProcessed(state.iterations() * rows * 5);
}
BENCHMARK(BM_MemberForcesBrowserAllCells)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
