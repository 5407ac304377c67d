// Speed of the printed report: every section of a solved 50-joint, 50-member frame with 10
// sections and 10000 loads printed to a PDF file through the report's print job (some
// hundreds of pages), and the same job cancelled in its monitor.
#include "bench/bench_model.h"
#include "bench/window_bench_main.h"
#include "model/codes.h"
#include "model/defaults.h"
#include "model/preferences.h"
#include "model/records.h"
#include "model/results.h"
#include "model/units.h"
#include "platform/testing.h"
#include "platform/win.h"
#include "reports/report_job.h"
#include "reports/report_options.h"
#include "resources/resources.h"
#include "sheets/browser_desc.h"
#include "shell/draw_resources.h"
#include "shell/print_progress.h"

#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string folder;

void set_up_program_state()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    folder = bench_model::prepare_program("report");
    register_program_resources();
    create_pens_brushes();
    create_fonts();
    load_bitmaps();
    set_modal_test_mode(true);
    bench_model::build_loaded_chain();
    // Held at every fifth joint.
    for (int j = 0; j < joint_count; j += 5)
        boundary_codes[boundary_count++] = boundary_rec{j + 1, {1, 1, 0, 0, 0, 0}, {}};
    bench_model::solve_with_ten_sections();
    for (int id : browser_ids)
        init_browser(id, browser_desc_for_id(id));
    const int all[] = {report_global,      report_joints,        report_boundaries,
                       report_members,     report_joint_loads,   report_point_loads,
                       report_dist_loads,  report_displacements, report_reactions,
                       report_member_forces, report_member_deflections};
    report_section_count = 0;
    for (int id : all)
        report_sections[report_section_count++] = id;
    report_sections[report_section_count++] = report_end_entry;
}

// The printer dialog confirmed for the PDF file.
void answer_printer_dialog(const std::string& pdf)
{
    push_modal_answer("PrintDlg", [pdf](ModalShown& shown) -> INT_PTR {
        shown.reply = pdf;
        return TRUE;
    });
}

void BM_FullReportToPdf(benchmark::State& state)
{
    set_up_program_state();
    const std::string pdf = folder + "report.pdf";
    int pages = 0;
    for (auto _ : state) {
        start_page = 1;
        answer_printer_dialog(pdf);
        print_report_job(nullptr, 0);
        pages = start_page - 1;
    }
    std::error_code missing;
    const auto size = std::filesystem::file_size(pdf, missing);
    if (pages < 100 || missing)
        state.SkipWithError("the report did not print its pages");
    state.counters["pages"] = pages;
    state.counters["pdf_kB"] = missing ? 0.0 : double(size) / 1024;
    std::filesystem::remove(pdf, missing);
}
BENCHMARK(BM_FullReportToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

// Cancel pressed (through the monitor's message queue) while page 50 is printed: the job
// must end at the next page break, with no page begun after it and no file left.
void BM_ReportCancelledAtPage50(benchmark::State& state)
{
    set_up_program_state();
    const std::string pdf = folder + "cancelled.pdf";
    int headers = 0, after_cancel = 0;
    bool pressed = false;
    set_local_time_hook([&](SYSTEMTIME* t) {
        *t = SYSTEMTIME{};
        ++headers;
        if (pressed)
            ++after_cancel;
        if (headers == 50 && print_monitor_hwnd) {
            PostMessage(print_monitor_hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            pressed = true;
        }
    });
    for (auto _ : state) {
        headers = after_cancel = 0;
        pressed = false;
        start_page = 1;
        answer_printer_dialog(pdf);
        print_report_job(nullptr, 0);
    }
    set_local_time_hook(nullptr);
    if (!pressed || after_cancel != 0 || std::filesystem::exists(pdf) || start_page != 1)
        state.SkipWithError("Cancel was not honoured at the next page");
    state.counters["pages_after_cancel"] = after_cancel;
}
BENCHMARK(BM_ReportCancelledAtPage50)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return run_window_benchmarks(argc, argv);
}
