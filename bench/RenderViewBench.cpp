// Frame time of the render view: the sample's clear-and-square renderer in a window of
// 640 × 480 and of 1920 × 1080, alone and under a translucent StyledView shown in the
// window's mask slot (the kind of overlay a tutorial lays over the editor). One
// iteration is one frame: a redraw request, the paint, and the window's composition up to
// the swap. Needs OpenGL ES: scripts/bench.sh runs it under a virtual X server with EGL on
// Mesa's software rasteriser, as the GL tests run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QColor>
#include <QElapsedTimer>
#include <QVBoxLayout>
#include <cstdio>

#include "GUI/Toolkit/GlContext.h"
#include "GUI/Toolkit/OverlayHost.h"
#include "GUI/Toolkit/RenderView.h"
#include "GUI/Toolkit/Samples/RenderViewSample.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace {

// A screen that is one render view drawing the sample.
class RenderScreen : public toolkit::ViewController {
public:
    toolkit::RenderView* view = nullptr;

protected:
    void viewDidLoad() override {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        view = new toolkit::RenderView(this);
        toolkit::RenderViewSample::install(*view);
        layout->addWidget(view);
    }
};

// Runs events until `done`, for at most ten seconds; whether it came.
template <typename Done> bool processUntil(Done done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

void frames(benchmark::State& state, int width, int height, bool mask) {
    toolkit::Window window;
    window.resize(width, height);
    auto* screen = new RenderScreen();
    window.setRootViewController(screen);
    if (mask) {
        auto* veil = new toolkit::StyledView();
        veil->setBackgroundColor(QColor(0, 0, 0, 128));
        window.overlays().show(QString::fromLatin1(toolkit::OverlayHost::kMask), veil);
    }
    window.show();
    toolkit::RenderView* view = screen->view;
    if (!view || !view->hasSurface()) return state.SkipWithError("no GL surface");
    int swaps = 0;
    QObject::connect(view, &toolkit::RenderView::frameSwapped, &window, [&swaps] { ++swaps; });
    if (!processUntil([&] { return swaps > 0; })) return state.SkipWithError("the first frame never came");

    for (auto _ : state) {
        const int before = swaps;
        view->requestRedraw();
        if (!processUntil([&] { return swaps > before; })) return state.SkipWithError("a frame never came");
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(state.iterations()));
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK_CAPTURE(frames, 640x480, 640, 480, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(frames, 640x480_mask, 640, 480, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(frames, 1920x1080, 1920, 1080, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(frames, 1920x1080_mask, 1920, 1080, true)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    toolkit::GlContext::configure();
    QApplication app(argc, argv);
    if (!toolkit::RenderView::isGlAvailable()) {
        std::fprintf(stderr, "RenderViewBench: no OpenGL ES on the platform '%s'\n",
                     qPrintable(QGuiApplication::platformName()));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
