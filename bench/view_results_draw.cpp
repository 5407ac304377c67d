// A full redraw of a solved model view: the 50-joint, 50-member frame with its supports, loads,
// reactions and moment diagram, and the same frame carrying 10000 point loads.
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

// Five storeys of ten joints, fixed at the ground; columns and beams make 50 members. Every
// upper joint is pushed sideways, the top beams carry a linear load, and point loads spread over
// the top beams bring the count of loads up to total_loads.
void build_solved_frame(int total_loads)
{
    clear_model_counts();
    for (int level = 0; level < 5; ++level)
        for (int col = 0; col < 10; ++col) {
            joint_data[joint_count] = joint_rec{120.0 * col, 144.0 * level, 0, 0, 0xffff};
            std::snprintf(node_label[joint_count].text, sizeof node_label[joint_count].text,
                          "N%-19d", joint_count + 1);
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
        std::snprintf(beam_label[member_count].text, sizeof beam_label[member_count].text,
                      "M%-19d", member_count + 1);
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
