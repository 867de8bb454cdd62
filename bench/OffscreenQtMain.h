#pragma once
// The main of a benchmark of Qt code that shows nothing on screen: the offscreen platform
// unless the caller chose one, an application object of the kind the code needs
// (QGuiApplication, or QApplication for widgets), then Google Benchmark's usual run.
#include <benchmark/benchmark.h>

#include <QtGlobal>
#include <iostream>
#include <ostream>
#include <streambuf>

template <class QtApplication> int runOffscreenBenchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QtApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// A stream buffer that drops what it is given.
class DiscardingBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return traits_type::not_eof(c); }
};

// The same run around a stage that every benchmark of the program uses: made once after
// the application and pointed to by `current` while the benchmarks run, gone before the
// application. The program's own standard output (the core's console lines) is dropped
// meanwhile; the results still print.
template <class QtApplication, class Stage>
int runOffscreenBenchmarksOnStage(int argc, char** argv, Stage*& current) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QtApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::ostream report(std::cout.rdbuf());
    DiscardingBuffer nothing;
    std::cout.rdbuf(&nothing);
    {
        Stage stage;
        current = &stage;
        benchmark::ConsoleReporter reporter;
        reporter.SetOutputStream(&report);
        reporter.SetErrorStream(&report);
        benchmark::RunSpecifiedBenchmarks(&reporter);
        current = nullptr;
    }
    std::cout.rdbuf(report.rdbuf());
    benchmark::Shutdown();
    return 0;
}
