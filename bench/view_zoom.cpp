// A full redraw of a solved, loaded model view at the fit, after Zoom In clicks and after small
// zoom boxes: the work of a redraw must not grow with the zoom, however deep, since only what
// lies on the picture is drawn. Each drawing step is also timed alone at every zoom.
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
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int bays = 5, storeys = 4;
constexpr double bay_width = 120, storey_height = 144;

int joint_at(int col, int level)
{
    return level * (bays + 1) + col + 1;
}

// Five bays and four storeys. Every beam carries a uniform and a triangular distributed load,
// a point load and a point moment; the beams of the top floor are hinged at their I ends. The
// ground joints are, from the left: fixed, pinned, on a roller, on a sideways spring, on a
// rotational spring and fixed; the upper joints of the left column are pushed sideways and the
// second floor's middle joints turned. Zoom In keeps the centre of the model on the picture's
// centre, and that point lies on the middle bay's beam of the second floor, so the deepest zoom
// looks at a loaded beam.
void build_loaded_frame()
{
    using namespace bench_model;
    clear_model_counts();
    for (int level = 0; level <= storeys; ++level)
        for (int col = 0; col <= bays; ++col) {
            joint_data[joint_count] =
                joint_rec{bay_width * col, storey_height * level, 0, 0, new_sel_bits};
            set_label(node_label[joint_count], "N", joint_count + 1);
            ++joint_count;
        }
    for (int level = 0; level < storeys; ++level)
        for (int col = 0; col <= bays; ++col)
            add_member(joint_at(col, level), joint_at(col, level + 1));
    for (int level = 1; level <= storeys; ++level)
        for (int col = 0; col < bays; ++col) {
            add_member(joint_at(col, level), joint_at(col + 1, level));
            const int m = member_count;
            if (level == storeys)
                bm_data[m - 1].releases = 1 << 5;
            all_direct_dist_loads[dist_load_count++] = dist_load_rec{m, 'Y', -0.1, -0.1, 0, 0};
            all_direct_dist_loads[dist_load_count++] = dist_load_rec{m, 'y', 0, -0.2, 10, -80};
            all_point_loads[point_load_count++] = point_load_rec{m, 'Y', -5, 30};
            all_point_loads[point_load_count++] = point_load_rec{m, 127, 20, -75};
        }
    const boundary_rec supports[bays + 1] = {
        {joint_at(0, 0), {1, 1, 1, 1, 1, 1}, {}},
        {joint_at(1, 0), {1, 1, 1, 1, 1, 0}, {}},
        {joint_at(2, 0), {0, 1, 1, 1, 1, 0}, {}},
        {joint_at(3, 0), {2, 1, 1, 1, 1, 1}, {50, 0, 0, 0, 0, 0}},
        {joint_at(4, 0), {1, 1, 1, 1, 1, 2}, {0, 0, 0, 0, 0, 5000}},
        {joint_at(5, 0), {4, 4, 1, 1, 1, 4}, {}}};
    for (const boundary_rec& b : supports)
        boundary_codes[boundary_count++] = b;
    for (int level = 1; level <= storeys; ++level)
        all_node_loads[node_load_count++] = node_load_rec{joint_at(0, level), 'L', 'X', 2.0 * level};
    for (int col = 1; col < bays; ++col)
        all_node_loads[node_load_count++] = node_load_rec{joint_at(col, 2), 'L', 'z', 10.0 * col};
    all_node_loads[node_load_count++] = node_load_rec{joint_at(1, 0), 'L', 'X', 3};
    solve_with_ten_sections();
}

// A rectangular drawing grid of 12-inch squares over the whole frame, or a radial one about
// its middle (24 rays, 20 rings 15 inches apart).
void set_grid(bool radial, int style)
{
    plot_params& p = *pGP;
    p.grid_on = 1;
    p.grid_style = style;
    p.grid_radial = radial;
    p.grid_origin_x = radial ? bays * bay_width / 2 : 0;
    p.grid_origin_y = radial ? storeys * storey_height / 2 : 0;
    p.grid_nx = int(bays * bay_width / 12);
    p.grid_ny = int(storeys * storey_height / 12);
    std::fill_n(p.grid_dx, p.grid_nx, 12.0);
    std::fill_n(p.grid_dy, p.grid_ny, 12.0);
    p.grid_nang = 24;
    p.grid_nrad = 20;
    std::fill_n(p.grid_dang, p.grid_nang, 15.0);
    std::fill_n(p.grid_drad, p.grid_nrad, 15.0);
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

// One drawing step of a redraw, with every other step off.
enum drawing_step {
    step_none,
    step_members,
    step_joints,
    step_supports,
    step_joint_loads,
    step_point_loads,
    step_dist_loads,
    step_reactions,
    step_diagram_filled,
    step_diagram_hatched,
    step_deflected,
    step_grid_lines,
    step_grid_points,
    step_radial_grid,
    step_member_labels,
    step_local_axes,
    step_count
};
const char* const step_names[step_count] = {
    "nothing",        "members",         "joints",          "supports",
    "joint loads",    "point loads",     "dist loads",      "reactions",
    "diagram filled", "diagram hatched", "deflected shape", "grid lines",
    "grid points",    "radial grid",     "member labels",   "local axes"};

// The options that show each step alone: member drawing with its end and release marks,
// joints with labels, supports with spring values, each load kind with its values, reactions
// with values, the moment diagram filled or hatched with its extreme values, the deflected shape
// and the member texts 6 (labels) and 5 (local axes); the grids are set apart.
struct option_value {
    plot_option option;
    int value;
};
const std::vector<option_value> step_options[step_count] = {
    {},
    {{member_mode, 1}, {end_marks, 2}, {show_release_marks, 1}},
    {{show_joints, 1}, {joint_labels, 2}},
    {{show_boundaries, 1}, {show_spring_values, 1}},
    {{show_loads, 1}, {show_load_values, 1}, {show_joint_loads, 1}},
    {{show_loads, 1}, {show_load_values, 1}, {show_point_loads, 1}},
    {{show_loads, 1}, {show_load_values, 1}, {show_dist_loads, 1}},
    {{reactions, 0x23 | 0x40}},
    {{diagram, 6}, {diagram_values, 1}, {diagram_fill, 0}},
    {{diagram, 6}, {diagram_values, 1}, {diagram_fill, 2}},
    {{member_mode, 1}, {show_deflected, 1}},
    {},
    {},
    {},
    {{member_mode, 1}, {member_text, 6}},
    {{member_mode, 1}, {member_text, 5}}};

void show_only(int step)
{
    plot_params& p = *pGP;
    for (int o : {show_joints, joint_labels, member_mode, member_text, show_release_marks,
                  end_marks, show_boundaries, show_loads, show_load_values, show_joint_loads,
                  show_point_loads, show_dist_loads, show_deflected, diagram, diagram_values,
                  reactions, show_axes_icon})
        p.plot_opt[o] = 0;
    p.grid_on = 0;
    for (const option_value& o : step_options[step])
        p.plot_opt[o.option] = o.value;
    if (step == step_grid_lines || step == step_grid_points || step == step_radial_grid)
        set_grid(step == step_radial_grid, step == step_grid_points ? 1 : 2);
}

// The view's picture: a record over a 1000 x 700 window and its 2000 x 2000 surface.
struct zoomed_view {
    std::unique_ptr<plot_params> record = std::make_unique<plot_params>();
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = create_view_bitmap(dc, bitmap_side, bitmap_side);
    zoomed_view()
    {
        SelectObject(dc, bitmap);
        pGP = record.get();
        init_pGP(0, 0, 999, 699);
    }
    ~zoomed_view()
    {
        DeleteDC(dc);
        DeleteObject(bitmap);
        pGP = nullptr;
    }
    void redraw()
    {
        draw_view(dc, 0, 0, bitmap_side - 1, bitmap_side - 1);
        GdiFlush();
    }
    // The first redraw of a session also renders the glyphs of the texts into the font caches;
    // the loop times the redraws that follow it.
    void timed_redraws(benchmark::State& state)
    {
        redraw();
        for (auto _ : state)
            redraw();
    }
};

// Zoom In as the view's command does it: the scale grows, the placement follows.
void zoom_in(int clicks)
{
    for (int click = 0; click < clicks; ++click) {
        zoom_scale(pGP->zoom_step);
        fit_view_extents(0, 1.0);
    }
}

// A zoom box as a user drags it in the view's window, 10 pixels across round the window pixel
// of a world point: the box's middle is panned to the window's middle, and the box magnified
// to fill it.
void zoom_box_round(double x, double y)
{
    plot_params& p = *pGP;
    const screen_point s = point_to_screen(x, y, 0);
    const int cx = round_px(s.sx) - p.bitmap_off_x, cy = round_px(s.sy) - p.bitmap_off_y;
    const int w = 10, h = 10, x_min = cx - 5, y_min = cy - 5;
    const int mid_x = (p.plot_left + p.plot_right) / 2, mid_y = (p.plot_top + p.plot_bottom) / 2;
    p.pan_x += (mid_x - x_min - w / 2.0) / p.scale;
    p.pan_y += (mid_y - y_min - h / 2.0) / p.scale;
    zoom_scale(std::min(double(p.plot_right - p.plot_left) / w,
                        double(p.plot_bottom - p.plot_top) / h));
    fit_view_extents(0, 1.0);
}

// How a benchmark zooms after the fit.
enum zoom_kind { at_fit, sixty_zoom_ins, boxes_on_beam, boxes_on_support, zoom_kinds };
const char* const zoom_names[zoom_kinds] = {"fit", "60 Zoom In", "3 boxes on a loaded beam",
                                            "3 boxes on a support"};

void zoom_by(int kind)
{
    fit_view_extents(1, 1.0);
    if (kind == sixty_zoom_ins)
        zoom_in(60);
    // Three boxes on the first floor's middle beam, a third of the way along, or on the pinned
    // support (which carries a sideways load, its column and its reactions).
    const double x = kind == boxes_on_beam ? 2.35 * bay_width : bay_width;
    const double y = kind == boxes_on_beam ? storey_height : 0;
    if (kind == boxes_on_beam || kind == boxes_on_support)
        for (int box = 0; box < 3; ++box)
            zoom_box_round(x, y);
}

void end_benchmark(benchmark::State& state)
{
    state.counters["zoom"] = pGP->scale / pGP->fit_scale;
    free_results();
    results_present = 0;
}

void BM_RedrawAfterZoomIn(benchmark::State& state)
{
    build_loaded_frame();
    zoomed_view view;
    show_everything();
    fit_view_extents(1, 1.0);
    zoom_in(int(state.range(0)));
    view.timed_redraws(state);
    end_benchmark(state);
}
// Argument: the number of Zoom In clicks after the fit (20 puts the loaded beam across the
// whole picture; 60 is a magnification of about 650000).
BENCHMARK(BM_RedrawAfterZoomIn)->Arg(0)->Arg(20)->Arg(60)->Unit(benchmark::kMillisecond);

void BM_RedrawAfterZoomBoxes(benchmark::State& state)
{
    build_loaded_frame();
    zoomed_view view;
    show_everything();
    zoom_by(int(state.range(0)));
    state.SetLabel(zoom_names[state.range(0)]);
    view.timed_redraws(state);
    end_benchmark(state);
}
BENCHMARK(BM_RedrawAfterZoomBoxes)
    ->Arg(boxes_on_beam)
    ->Arg(boxes_on_support)
    ->Unit(benchmark::kMillisecond);

// Arguments: the drawing step, the zoom.
void BM_DrawingStep(benchmark::State& state)
{
    build_loaded_frame();
    zoomed_view view;
    show_only(int(state.range(0)));
    zoom_by(int(state.range(1)));
    state.SetLabel(std::string(step_names[state.range(0)]) + ", " + zoom_names[state.range(1)]);
    view.timed_redraws(state);
    end_benchmark(state);
}
BENCHMARK(BM_DrawingStep)
    ->ArgsProduct({benchmark::CreateDenseRange(0, step_count - 1, 1),
                   benchmark::CreateDenseRange(0, zoom_kinds - 1, 1)})
    ->Unit(benchmark::kMillisecond);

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
