#pragma once
// The main of a benchmark of windows: Qt's offscreen platform unless another is asked for, the
// "C" number format, then the benchmarks.
#include <QApplication>
#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdlib>

// prepare (when given) runs once the application exists, before the first benchmark.
inline int run_window_benchmarks(int argc, char** argv, void (*prepare)() = nullptr)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    if (prepare)
        prepare();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
