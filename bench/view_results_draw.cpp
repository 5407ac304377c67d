// A full redraw of a solved model view: the 50-joint, 50-member frame with its supports, loads,
// reactions and moment diagram, and the same frame carrying 10000 point loads.
#include "bench/bench_model.h"
#include "engine/solve.h"
#include "model/defaults.h"
#include "model/preferences.h"
#include "model/records.h"
#include "model/results.h"
#include "platform/win.h"
#include "shell/draw_resources.h"
#include "views/plot_params.h"
#include "views/projection.h"
#include "views/view_paint.h"
#include "views/view_windows.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// The storey frame of the benchmarks with total_loads loads, solved with 10 sections.
void build_solved_frame(int total_loads)
{
    bench_model::build_storey_frame(total_loads);
    num_sections = 10;
    set_result_points();
    solve_model();
    results_present = force_results != nullptr;
}

void BM_DrawSolvedView(benchmark::State& state)
{
    build_solved_frame(int(state.range(0)));
    if (!results_present) {
        state.SkipWithError("the frame did not solve");
        return;
    }
    auto record = std::make_unique<plot_params>();
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = create_view_bitmap(dc, bitmap_side, bitmap_side);
    SelectObject(dc, bitmap);
    pGP = record.get();
    init_pGP(0, 0, 999, 699);
    for (int o : {show_loads, show_joint_loads, show_point_loads, show_dist_loads,
                  show_load_values, show_boundaries, diagram_values})
        pGP->plot_opt[o] = 1;
    pGP->plot_opt[reactions] = 0x23 | 0x40;
    pGP->plot_opt[diagram] = int(state.range(1));
    fit_view_extents(1, 1.0);
    for (auto _ : state) {
        draw_view(dc, 0, 0, bitmap_side - 1, bitmap_side - 1);
        GdiFlush();
    }
    DeleteDC(dc);
    DeleteObject(bitmap);
    pGP = nullptr;
    free_results();
    results_present = 0;
}
// Arguments: the number of loads (0: the frame's own 49), the diagram (0 none, 6 moment).
BENCHMARK(BM_DrawSolvedView)
    ->Args({0, 6})
    ->Args({10000, 6})
    ->Args({0, 0})
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    char pattern[] = "/tmp/velm_view_bench_XXXXXX";
    const char* dir = mkdtemp(pattern);
    const std::string folder = std::string(dir ? dir : "/tmp") + "/";
    std::strcpy(program_folder, folder.c_str());
    set_preference_defaults(0);
    allocate_model_arrays();
    std::strcpy(scratch_folder, folder.c_str());
    read_defaults_files(1);
    create_fonts();
    create_pens_brushes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
