// Creating and destroying child windows: the cost of a create/destroy pair must not grow with
// the number of windows made before (a sheet makes and destroys its editor at every cell move).
#include "platform/win.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

LRESULT plain_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

HWND parent_window()
{
    static HWND top = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = plain_proc;
        wc.lpszClassName = "Bench Window";
        RegisterClass(&wc);
        return CreateWindowEx(0, "Bench Window", "", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr,
                              nullptr, nullptr);
    }();
    return top;
}

// Creates and destroys n child windows of the class; every 100 pairs the program's loop turns
// once, as it does between messages (Qt's posted events run and the widgets are freed).
void run_pairs(const char* cls, int64_t n)
{
    HWND top = parent_window();
    for (int64_t i = 0; i < n; ++i) {
        HWND h = CreateWindowEx(0, cls, "", WS_CHILD | WS_VISIBLE, 0, 0, 60, 20, top,
                                reinterpret_cast<HMENU>(intptr_t(320)), nullptr, nullptr);
        DestroyWindow(h);
        if (i % 100 == 99) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

// The measured pairs, apart so that callgrind can count them alone
// (valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*measured_pairs*').
__attribute__((noinline)) void measured_pairs(const char* cls, int64_t n)
{
    run_pairs(cls, n);
}

// state.range(0) pairs measured after state.range(1) pairs made and destroyed beforehand.
void create_destroy(benchmark::State& state, const char* cls)
{
    run_pairs(cls, state.range(1));
    for (auto _ : state)
        measured_pairs(cls, state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_CreateDestroyChild(benchmark::State& state) { create_destroy(state, "Bench Window"); }
void BM_CreateDestroyEdit(benchmark::State& state) { create_destroy(state, "Edit"); }

// 1000 pairs measured after 0, 20000 and 99000 made before: the three must cost the same.
BENCHMARK(BM_CreateDestroyChild)->Args({1000, 0})->Args({1000, 20000})->Args({1000, 99000})->Iterations(1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CreateDestroyEdit)->Args({1000, 0})->Args({1000, 20000})->Args({1000, 99000})->Iterations(1)
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
