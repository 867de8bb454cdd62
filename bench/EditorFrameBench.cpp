// The editor screen over the real core in a 1280 × 720 window, with the 10 × 10-cell grid
// house on two storeys (440 walls) as the current project:
//
// - BM_FirstFrameAfterPresentation: from the editor's presentation (as the projects menu
//   presents it, without the cross-dissolve) to its first frame on screen. Goal: 100 ms.
// - BM_WallDragFrames: a 2 s wall drag on the plan, a mouse move every 16 ms; counters are
//   the editor's frame (the repaint timer's display request to the frame on screen) and
//   the core's own share of it (update, render, blit and the frame count inside the draw
//   callback), mean and 95th percentile, in ms.
//
// One iteration each: the figures are counters. Needs OpenGL ES: run under a virtual X
// server (xvfb-run -a) with EGL on Mesa's software rasteriser, as the GL tests run. The
// engine's vertex array objects are switched off, since the render view draws in a context
// of its own that shares the start-up context's buffers and textures but not its vertex
// arrays.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "Core/Application/Application.h"
#include "EditorBenchStage.h"
#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/Internal/CoreAccess.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Editor/BuildViewController.h"
#include "GUI/Editor/EditorPresentation.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/GlContext.h"
#include "GUI/Toolkit/RenderView.h"
#include "GUI/Toolkit/Window.h"

namespace {

using bench::mean;
using bench::milliseconds;
using bench::percentile;
using bench::processFor;
using bench::processUntil;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kWallTool = 4;

// The core as the launch screen makes it, in scratch storage, with the grid house current.
struct EditorBench : bench::EditorBenchStage {
    EditorBench() : EditorBenchStage("Bench", 10, 2, kWidth, kHeight) {}

    // Presents the editor; the milliseconds to its first frame on screen (negative: none came).
    double present() {
        screen = new editor::BuildViewController;
        int swaps = 0;
        QObject::connect(screen->glkView(), &toolkit::RenderView::frameSwapped, screen,
                         [&swaps] { ++swaps; });
        QElapsedTimer timer;
        timer.start();
        editor::presentEditor(*window->rootViewController(), screen, false);
        if (!processUntil([&] { return swaps > 0; })) return -1;
        return milliseconds(timer);
    }
};

EditorBench* gBench = nullptr;

void BM_FirstFrameAfterPresentation(benchmark::State& state) {
    if (!gBench->error.isEmpty()) return state.SkipWithError(qPrintable(gBench->error));
    double first = -1;
    for (auto _ : state) first = gBench->present();
    if (first < 0) return state.SkipWithError("the first frame never came");
    state.counters["first_frame_ms"] = first;
    state.counters["walls"] = static_cast<double>(gBench->walls);
}

void BM_WallDragFrames(benchmark::State& state) {
    if (!gBench->screen) return state.SkipWithError("no editor");
    editor::BuildViewController& screen = *gBench->screen;
    bindings::Application& app = *shell::AppGlobals::shared().app();
    toolkit::RenderView* view = screen.glkView();

    // The core's own share: the draw callback timed around the editor's frame.
    std::vector<double> coreFrames;
    view->setDraw(&screen, [&](const QRectF& points) {
        QElapsedTimer timer;
        timer.start();
        screen.drawInRect(points);
        coreFrames.push_back(milliseconds(timer));
    });
    std::vector<double> frames;
    QElapsedTimer requested;
    bool waiting = false;
    QObject::connect(&screen, &editor::BuildViewController::displayRequested, &screen, [&] {
        requested.start();
        waiting = true;
    });
    QObject::connect(view, &toolkit::RenderView::frameSwapped, &screen, [&] {
        if (!waiting) return;
        frames.push_back(milliseconds(requested));
        waiting = false;
    });

    app.activateEditionMode2D();
    app.update(editor::BuildViewController::kUpdateElapsed);
    processUntil([&] { return app.getEditionModeState() == bindings::EditionModeState::ePlan; });
    processFor(300);
    app.switchCurrentTool(kWallTool);

    auto mouse = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &event);
    };
    for (auto _ : state) {
        frames.clear();
        coreFrames.clear();
        const QPointF from(kWidth * 0.3, kHeight * 0.5);
        const QPointF to(kWidth * 0.7, kHeight * 0.6);
        constexpr int kMoves = 125; // 2 s at 16 ms
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        QElapsedTimer pace;
        pace.start();
        for (int i = 1; i <= kMoves; ++i) {
            while (pace.elapsed() < 16LL * i) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            mouse(QEvent::MouseMove, from + (to - from) * i / kMoves, Qt::LeftButton);
        }
        mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
        processFor(200);
    }
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["frame_mean_ms"] = mean(frames);
    state.counters["frame_p95_ms"] = percentile(frames, 0.95);
    state.counters["core_mean_ms"] = mean(coreFrames);
    state.counters["core_p95_ms"] = percentile(coreFrames, 0.95);
}

} // namespace

BENCHMARK(BM_FirstFrameAfterPresentation)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WallDragFrames)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    toolkit::GlContext::configure();
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    {
        EditorBench bench;
        gBench = &bench;
        benchmark::RunSpecifiedBenchmarks();
        gBench = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
