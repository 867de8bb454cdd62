#pragma once
// The main of a benchmark of Qt code that shows nothing on screen: the offscreen platform
// unless the caller chose one, an application object of the kind the code needs
// (QGuiApplication, or QApplication for widgets), then Google Benchmark's usual run.
#include <benchmark/benchmark.h>

#include <QtGlobal>

template <class QtApplication> int runOffscreenBenchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QtApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
