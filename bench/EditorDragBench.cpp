// A catalogue object dragged across the plan in the editor over the real core, in a
// 1280 × 720 window, with the grid house of 7 × 7 cells (112 walls) as the current project:
//
// - BM_ObjectDragAcrossThePlan: a 2 s drag from the left of the plan to its right; the
//   pointer moves every 10 ms and the editor's 10 ms poll sends the core a moved event (and
//   its update) whenever the pixel changed, as a drag from the object's detail does. The
//   drag is cancelled at the end, so the plan stays as it was. Counters: the core's updates
//   per second (goal: at most 100) and each moved event's time, the core's update included,
//   mean and 95th percentile (goal: a mean of at most 5 ms).
//
// One iteration: the figures are counters. Needs OpenGL ES: run under a virtual X server
// (xvfb-run -a) with EGL on Mesa's software rasteriser, as the GL tests run. The engine's
// vertex array objects are switched off, since the render view draws in a context of its
// own that shares the start-up context's buffers and textures but not its vertex arrays.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <memory>
#include <vector>

#include "EditorBenchStage.h"
#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/DatabaseManager.h"
#include "GUI/Bindings/Internal/CoreAccess.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Editor/BuildViewController.h"
#include "GUI/Editor/EditorPresentation.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/GlContext.h"
#include "GUI/Toolkit/Window.h"
#include "OffscreenQtMain.h"

namespace editor_drag_bench {

using bench::mean;
using bench::milliseconds;
using bench::percentile;
using bench::processFor;
using bench::processUntil;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kGridCells = 7;
constexpr double kDragSeconds = 2.0;
constexpr int kPollMs = 10;

// The core as the launch screen makes it, in scratch storage, the grid house current and
// the editor presented on its plan.
struct DragBench : bench::EditorBenchStage {
    DragBench() : EditorBenchStage("Drag", kGridCells, 1, kWidth, kHeight) {
        if (!error.isEmpty()) return;
        screen = new editor::BuildViewController;
        editor::presentEditor(*window->rootViewController(), screen, false);
        processFor(500);
        bindings::Application& app = *shell::AppGlobals::shared().app();
        app.activateEditionMode2D();
        app.update(editor::BuildViewController::kUpdateElapsed);
        if (!processUntil([&] { return app.getEditionModeState() == bindings::EditionModeState::ePlan; }))
            error = QStringLiteral("the plan never showed");
        processFor(300);
    }
};

DragBench* gBench = nullptr;

void BM_ObjectDragAcrossThePlan(benchmark::State& state) {
    if (!gBench->error.isEmpty()) return state.SkipWithError(qPrintable(gBench->error));
    editor::BuildViewController& screen = *gBench->screen;
    bindings::Application& app = *shell::AppGlobals::shared().app();
    bindings::DatabaseManager& database = app.getDatabaseManager();
    const std::vector<bindings::CategoryInformation> rooms = database.getSubCategories("objects", true);
    if (rooms.empty()) return state.SkipWithError("no catalogue");
    const std::vector<bindings::ObjectInformation> objects =
        database.getObjectsFromCategory(rooms.front().getId());
    if (objects.empty()) return state.SkipWithError("no object");
    // As the object's detail holds it.
    screen.state.detailObj = {objects.front()};
    using Event = editor::BuildViewController::DragEvent;

    std::vector<double> moves;
    int updates = 0;
    double seconds = 0;
    for (auto _ : state) {
        moves.clear();
        updates = 0;
        const QPointF from(kWidth * 0.2, kHeight * 0.5);
        const QPointF to(kWidth * 0.8, kHeight * 0.45);
        constexpr int kPolls = static_cast<int>(kDragSeconds * 1000) / kPollMs;
        screen.sendViewDragEvent(Event::Entered, screen.dragPixelPosition(from));
        QElapsedTimer pace;
        pace.start();
        for (int i = 1; i <= kPolls; ++i) {
            while (pace.elapsed() < static_cast<qint64>(kPollMs) * i)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            const QPoint pixels = screen.dragPixelPosition(from + (to - from) * i / kPolls);
            const bool changes = pixels != screen.state.draggedLastPosition;
            QElapsedTimer timer;
            timer.start();
            screen.sendViewDragEvent(Event::Moved, pixels);
            if (!changes) continue;
            moves.push_back(milliseconds(timer));
            ++updates;
        }
        seconds = static_cast<double>(pace.nsecsElapsed()) / 1e9;
        screen.sendViewDragEvent(Event::Exited, screen.dragPixelPosition(to));
        screen.state.draggedLastPosition = QPoint(-1, -1);
        processFor(200);
    }
    state.counters["updates_per_s"] = seconds > 0 ? updates / seconds : 0;
    state.counters["update_mean_ms"] = mean(moves);
    state.counters["update_p95_ms"] = percentile(moves, 0.95);
    state.counters["walls"] = static_cast<double>(gBench->walls);
    state.counters["undoable_after"] = app.isUndoable() ? 1 : 0;
}

} // namespace editor_drag_bench

BENCHMARK(editor_drag_bench::BM_ObjectDragAcrossThePlan)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv) {
    toolkit::GlContext::configure();
    return runOffscreenBenchmarksOnStage<QApplication>(argc, argv, editor_drag_bench::gBench);
}
