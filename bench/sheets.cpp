// Speed of the data-entry sheets: painting a sheet of 50 rows into a memory surface, and
// committing one typed value in a model of 50 joints, 50 members and 10000 loads.
#include "bench/bench_model.h"
#include "model/codes.h"
#include "model/edit.h"
#include "model/records.h"
#include "model/sheet_ids.h"
#include "model/undo.h"
#include "model/units.h"
#include "platform/win.h"
#include "sheets/cell_text.h"
#include "sheets/grid_desc.h"
#include "sheets/grid_view.h"
#include "shell/draw_resources.h"
#include "model/preferences.h"

#include "bench/window_bench_main.h"
#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

void set_up_program_state()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    bench_model::prepare_program("sheets");
    refresh = 0;
    create_pens_brushes();
    create_fonts();
    for (int id : sheet_ids_in_start_order)
        init_sheet_desc(id, grid_desc_for_id(id));
    bench_model::build_loaded_chain();
}

// The members sheet (nine columns) with 50 rows on its page.
void BM_PaintMembersSheet50Rows(benchmark::State& state)
{
    set_up_program_state();
    grid_desc* d = grid_desc_for_id(sheet_members);
    d->cells_top = 18;
    d->top_row = d->cur_row = d->cur_col = d->first_col = 0;
    d->page_rows = 50;
    d->block_start_row = d->block_end_row = d->block_start_col = d->block_end_col = -1;
    d->marked_start = 4;
    d->marked_end = 9;
    const int width = d->column_edge[d->column_count] + 20;
    const int height = d->cells_top + 51 * spreadrowht;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP surface = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, surface);
    const RECT all{0, 0, width, height};
    paint_grid(dc, &all, d, 0, member_count); // the font caches are filled once
    for (auto _ : state)
        paint_grid(dc, &all, d, 0, member_count);
    SelectObject(dc, old);
    DeleteObject(surface);
    DeleteDC(dc);
}
BENCHMARK(BM_PaintMembersSheet50Rows)->Unit(benchmark::kMicrosecond);

// One typed coordinate stored: validation, the model write and the lengths of its members.
void BM_SetCellValueInABigModel(benchmark::State& state)
{
    set_up_program_state();
    const grid_desc* d = grid_desc_for_id(sheet_joints);
    int row_changed = 0;
    bool flip = false;
    for (auto _ : state) {
        set_cell_value(d, 20, 1, &row_changed, (flip = !flip) ? "241.5" : "240");
        benchmark::DoNotOptimize(joint_data[20].x);
    }
}
BENCHMARK(BM_SetCellValueInABigModel)->Unit(benchmark::kMicrosecond);

// The whole commit road of one typed value: the undo snapshot of the model, then the store.
void BM_CommitRoadInABigModel(benchmark::State& state)
{
    set_up_program_state();
    const grid_desc* d = grid_desc_for_id(sheet_joints);
    int row_changed = 0;
    bool flip = false;
    for (auto _ : state) {
        push_undo_state();
        set_cell_value(d, 20, 1, &row_changed, (flip = !flip) ? "241.5" : "240");
    }
    delete_undo_files();
}
BENCHMARK(BM_CommitRoadInABigModel)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return run_window_benchmarks(argc, argv);
}
