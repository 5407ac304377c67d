// A full redraw of a solved, loaded model view at the fit and after Zoom In clicks: the work of
// a redraw must not grow with the zoom, however deep, since only what lies on the picture is
// drawn.
#include "bench/bench_model.h"
#include "bench/window_bench_main.h"
#include "model/defaults.h"
#include "model/records.h"
#include "model/results.h"
#include "platform/win.h"
#include "shell/draw_resources.h"
#include "views/plot_params.h"
#include "views/projection.h"
#include "views/view_paint.h"
#include "views/view_windows.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int bays = 5, storeys = 4;
constexpr double bay_width = 120, storey_height = 144;

// Five bays and four storeys, fixed at the ground. Every beam carries a uniform and a
// triangular distributed load and two point loads, every upper joint a sideways load. Zoom In
// keeps the centre of the model on the picture's centre, and that point lies on the middle bay's
// beam of the second floor, so the deepest zoom looks at a loaded beam.
void build_loaded_frame()
{
    using namespace bench_model;
    clear_model_counts();
    auto joint = [](int col, int level) { return level * (bays + 1) + col + 1; };
    for (int level = 0; level <= storeys; ++level)
        for (int col = 0; col <= bays; ++col) {
            joint_data[joint_count] =
                joint_rec{bay_width * col, storey_height * level, 0, 0, new_sel_bits};
            set_label(node_label[joint_count], "N", joint_count + 1);
            ++joint_count;
        }
    for (int level = 0; level < storeys; ++level)
        for (int col = 0; col <= bays; ++col)
            add_member(joint(col, level), joint(col, level + 1));
    for (int level = 1; level <= storeys; ++level)
        for (int col = 0; col < bays; ++col) {
            add_member(joint(col, level), joint(col + 1, level));
            const int m = member_count;
            all_direct_dist_loads[dist_load_count++] = dist_load_rec{m, 'Y', -0.1, -0.1, 0, 0};
            all_direct_dist_loads[dist_load_count++] = dist_load_rec{m, 'y', 0, -0.2, 10, -80};
            all_point_loads[point_load_count++] = point_load_rec{m, 'Y', -5, 30};
            all_point_loads[point_load_count++] = point_load_rec{m, 'x', 2, -75};
        }
    for (int col = 0; col <= bays; ++col)
        boundary_codes[boundary_count++] = boundary_rec{joint(col, 0), {4, 4, 1, 1, 1, 4}, {}};
    for (int level = 1; level <= storeys; ++level)
        all_node_loads[node_load_count++] = node_load_rec{joint(0, level), 'L', 'X', 2.0 * level};
    solve_with_ten_sections();
}

// Everything a student may show at once: labels, end marks, loads with their values,
// reactions, the moment diagram with its values and the deflected shape.
void show_everything()
{
    for (int o : {show_loads, show_joint_loads, show_point_loads, show_dist_loads,
                  show_load_values, show_boundaries, diagram_values, show_deflected})
        pGP->plot_opt[o] = 1;
    pGP->plot_opt[joint_labels] = 2;
    pGP->plot_opt[member_text] = 6;
    pGP->plot_opt[end_marks] = 2;
    pGP->plot_opt[reactions] = 0x23 | 0x40;
    pGP->plot_opt[diagram] = 6;
}

void BM_RedrawAfterZoomIn(benchmark::State& state)
{
    build_loaded_frame();
    auto record = std::make_unique<plot_params>();
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = create_view_bitmap(dc, bitmap_side, bitmap_side);
    SelectObject(dc, bitmap);
    pGP = record.get();
    init_pGP(0, 0, 999, 699);
    show_everything();
    fit_view_extents(1, 1.0);
    // Zoom In as the view's command does it: the scale grows, the placement follows.
    for (int click = 0; click < int(state.range(0)); ++click) {
        pGP->scale *= pGP->zoom_step;
        fit_view_extents(0, 1.0);
    }
    for (auto _ : state) {
        draw_view(dc, 0, 0, bitmap_side - 1, bitmap_side - 1);
        GdiFlush();
    }
    state.counters["zoom"] = pGP->scale / pGP->fit_scale;
    DeleteDC(dc);
    DeleteObject(bitmap);
    pGP = nullptr;
    free_results();
    results_present = 0;
}
// Argument: the number of Zoom In clicks after the fit (20 puts the loaded beam across the
// whole picture; 60 is a magnification of about 650000).
BENCHMARK(BM_RedrawAfterZoomIn)->Arg(0)->Arg(20)->Arg(60)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return run_window_benchmarks(argc, argv, [] {
        bench_model::prepare_program("view-zoom");
        read_defaults_files(1);
        create_fonts();
        create_pens_brushes();
    });
}
