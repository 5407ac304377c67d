// A full redraw of a model view's picture: the 50-joint, 50-member frame with its joint labels,
// the drawing grid off and on.
#include "model/defaults.h"
#include "model/records.h"
#include "shell/draw_resources.h"
#include "model/preferences.h"
#include "platform/win.h"
#include "views/plot_params.h"
#include "views/projection.h"
#include "views/view_paint.h"
#include "views/view_windows.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <clocale>
#include <cstdio>
#include <memory>

namespace {

// Five storeys of ten joints; the columns and the beams of every storey make 50 members.
void build_frame()
{
    // The loops below index joint_data and bm_data by joint_count and member_count, so the counts
    // must be cleared first.
    clear_model_counts();
    for (int level = 0; level < 5; ++level)
        for (int col = 0; col < 10; ++col) {
            // Joint n is level*10+col+1: level 2, col 3 is joint 24 at (360, 288).
            joint_data[joint_count] = joint_rec{120.0 * col, 144.0 * level, 0, 0, 0xffff};
            // The number is left-justified to 19 characters after "N"; snprintf cuts it to fit the
            // label's text.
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
        // Members at indexes 0, 7, 14, … have bit 5 set in releases.
        b.releases = member_count % 7 == 0 ? (1 << 5) : 0;
        b.area = 20;
        b.inertia = 800;
        b.modulus = 29000;
        std::snprintf(beam_label[member_count].text, sizeof beam_label[member_count].text,
                      "M%-19d", member_count + 1);
        ++member_count;
    };
    // Forty columns, each joining a joint to the one above: level 0, col 0 joins 1 to 11.
    for (int level = 0; level < 4; ++level)
        for (int col = 0; col < 10; ++col)
            member(level * 10 + col + 1, (level + 1) * 10 + col + 1);
    // Ten top beams, the last wrapping from 50 back to 41; with the columns they make the 50
    // members.
    for (int col = 0; col < 10; ++col)
        member(40 + col + 1, 40 + (col + 1) % 10 + 1);
}

// Members are built in declaration order, so dc exists before the bitmap is made for it.
struct view_picture {
    std::unique_ptr<plot_params> record = std::make_unique<plot_params>();
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = create_view_bitmap(dc, bitmap_side, bitmap_side);
    view_picture()
    {
        SelectObject(dc, bitmap);
        pGP = record.get();
        // The constructor points the global pGP at record; the destructor resets it to null so it
        // never outlives the record.
        init_pGP(0, 0, 999, 699);
        pGP->plot_opt[joint_labels] = 2;
        pGP->plot_opt[end_marks] = 2;
    }
    ~view_picture()
    {
        DeleteDC(dc);
        DeleteObject(bitmap);
        pGP = nullptr;
    }
};

void BM_DrawView(benchmark::State& state)
{
    build_frame();
    view_picture view;
    view.record->grid_on = int(state.range(0));
    // Fitting is done once, before the loop, so only drawing is timed.
    fit_view_extents(1, 1.0);
    for (auto _ : state) {
        draw_view(view.dc, 0, 0, bitmap_side - 1, bitmap_side - 1);
        // Flushing makes the batched GDI drawing finish inside the timed iteration.
        GdiFlush();
    }
}
BENCHMARK(BM_DrawView)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // QApplication can apply the environment's locale; this keeps '.' as the decimal point for
    // number texts.
    std::setlocale(LC_NUMERIC, "C");
    set_preference_defaults(0);
    allocate_model_arrays();
    read_defaults_files(1);
    create_fonts();
    create_pens_brushes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
