// The editor screen's answer to the selection's menu events, over the bridge's recording
// doubles in a 390 × 844 window on Qt's offscreen platform:
//
// - BM_ContextualEventsInOneUpdate: one update of the core that raises all 43 contextual
//   menu events (every availability and editing flag true, the value slider shown), the
//   menu laid out and shown. Goal: 1 ms.
//
// The doubles answer at once, so the time is the editor's own: reading the flags back,
// showing, hiding and selecting the menu's buttons, moving the slider in and out.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <iostream>
#include <memory>
#include <streambuf>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/ContextualMenuInterfaceDelegate.h"
#include "GUI/Bindings/Testing/CallLog.h"
#include "GUI/Bindings/Testing/RecordingWrappers.h"
#include "GUI/Editor/BuildViewController.h"
#include "GUI/Editor/EditorPresentation.h"
#include "GUI/EditorPanels/ContextualMenu.h"
#include "GUI/Toolkit/Scheduler.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"
#include "OffscreenQtMain.h"
#include "Platform/MainThreadQueue.h"

namespace editor_events_bench {

using bindings::ContextualMenuInterfaceDelegate;
using Event = void (ContextualMenuInterfaceDelegate::*)();

// The contextual menu's events, in the order the core's listener sends them.
constexpr Event kEvents[] = {
    &ContextualMenuInterfaceDelegate::hasSelectionChanged,
    &ContextualMenuInterfaceDelegate::selectionDebugTextChanged,
    &ContextualMenuInterfaceDelegate::isResetDimensionsAvailableChanged,
    &ContextualMenuInterfaceDelegate::isResetMaterialsAvailableChanged,
    &ContextualMenuInterfaceDelegate::isScalingAvailableChanged,
    &ContextualMenuInterfaceDelegate::isScalingChanged,
    &ContextualMenuInterfaceDelegate::isWallDimensionAvailableChanged,
    &ContextualMenuInterfaceDelegate::isChangingWallDimensionChanged,
    &ContextualMenuInterfaceDelegate::isMirroringAvailableChanged,
    &ContextualMenuInterfaceDelegate::isMirroredChanged,
    &ContextualMenuInterfaceDelegate::isVisibleAvailableChanged,
    &ContextualMenuInterfaceDelegate::isVisibleChanged,
    &ContextualMenuInterfaceDelegate::isChangingWallThicknessAvailableChanged,
    &ContextualMenuInterfaceDelegate::isChangingWallThicknessChanged,
    &ContextualMenuInterfaceDelegate::wallThicknessChanged,
    &ContextualMenuInterfaceDelegate::isChangingWallHeightAvailableChanged,
    &ContextualMenuInterfaceDelegate::isChangingWallHeightChanged,
    &ContextualMenuInterfaceDelegate::wallHeightChanged,
    &ContextualMenuInterfaceDelegate::maximumWallHeightChanged,
    &ContextualMenuInterfaceDelegate::isChangingObjectAltitudeAvailableChanged,
    &ContextualMenuInterfaceDelegate::isChangingObjectAltitudeChanged,
    &ContextualMenuInterfaceDelegate::objectAltitudeChanged,
    &ContextualMenuInterfaceDelegate::maximumObjectAltitudeChanged,
    &ContextualMenuInterfaceDelegate::isRenameAvailableChanged,
    &ContextualMenuInterfaceDelegate::isChangingNameChanged,
    &ContextualMenuInterfaceDelegate::nameChanged,
    &ContextualMenuInterfaceDelegate::isChangingCommentTextAvailableChanged,
    &ContextualMenuInterfaceDelegate::isChangingCommentTextChanged,
    &ContextualMenuInterfaceDelegate::commentTextChanged,
    &ContextualMenuInterfaceDelegate::commentScreenPositionChanged,
    &ContextualMenuInterfaceDelegate::isChangingCommentColorAvailableChanged,
    &ContextualMenuInterfaceDelegate::isChangingCommentColorChanged,
    &ContextualMenuInterfaceDelegate::commentColorChanged,
    &ContextualMenuInterfaceDelegate::isCeilingVisibleAvailableChanged,
    &ContextualMenuInterfaceDelegate::isCeilingVisibleChanged,
    &ContextualMenuInterfaceDelegate::isAddControlPointAvailableChanged,
    &ContextualMenuInterfaceDelegate::isAddControlPointEnabledChanged,
    &ContextualMenuInterfaceDelegate::isChangingOpacityAvailableChanged,
    &ContextualMenuInterfaceDelegate::isChangingOpacityChanged,
    &ContextualMenuInterfaceDelegate::opacityChanged,
    &ContextualMenuInterfaceDelegate::isCopyObjectAvailableChanged,
    &ContextualMenuInterfaceDelegate::isCopyObjectReadyChanged,
    &ContextualMenuInterfaceDelegate::isCopyOpeningReadyChanged,
};
// Ties the table to the 43 events the benchmark is described by: adding or dropping an entry stops
// the build until this number is changed too.
static_assert(std::size(kEvents) == 43);

// Keeps the event loop turning for at least the given milliseconds. Each pass handles events for
// about 2 ms at most and returns at once when none are pending, so the clock is read again soon; a
// single slow handler can still overrun the time. With 0 no event is handled at all.
void processFor(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
}

// The editor over the recording doubles, presented in a window.
struct EventsBench {
    // Declared before the scheduler, which is built on it: members are destroyed in reverse order,
    // so the scheduler goes first.
    platform::MainThreadQueue queue;
    toolkit::Scheduler scheduler{queue};
    // The recording application and the preview scene are both built on this log. The destructor's
    // body releases the core before any member is destroyed, so the log must stay a member here
    // and not become a local of the constructor.
    bindings::testing::CallLog log;
    // Not owned: the object belongs to the core handed to AppGlobals, and the pointer must not be
    // used after releaseCore().
    bindings::testing::RecordingApplication* app = nullptr;
    std::unique_ptr<toolkit::Window> window;
    editor::BuildViewController* screen = nullptr;

    // The order matters: the core is adopted first, then the answers are set, and only then is the
    // editor created, so it starts with the core and the full set of flags already in place.
    EventsBench() {
        shell::AppGlobals& globals = shell::AppGlobals::shared();
        shell::CoreObjects core;
        core.platformSpecifications = std::make_unique<bindings::testing::RecordingPlatformSpecifications>();
        auto recording = std::make_unique<bindings::testing::RecordingApplication>(log);
        // Taken before the move below, which leaves the unique_ptr empty. The typed pointer is
        // what later gives access to the double's answers and its raise functions.
        app = recording.get();
        core.app = std::move(recording);
        core.objectPreviewScene = std::make_unique<bindings::testing::RecordingObjectPreviewScene>(log);
        globals.adoptCore(std::move(core));
        globals.projectManager = &globals.app()->getProjectManager();

        // Everything selected offers everything, and every editing runs.
        auto& a = app->contextualMenu.answers;
        a.selection = 1;
        // Walks the addresses of the flags, so that the assignment writes to the double's own
        // fields and not to copies. A flag missing from this list keeps whatever value the double
        // starts with.
        for (bool* flag : {&a.isChangingWallThicknessAvailable,
                           &a.isChangingWallThickness,
                           &a.isChangingWallHeightAvailable,
                           &a.isChangingWallHeight,
                           &a.isChangingObjectAltitudeAvailable,
                           &a.isChangingObjectAltitude,
                           &a.isChangingOpacityAvailable,
                           &a.isChangingOpacity,
                           &a.isRenameAvailable,
                           &a.isChangingName,
                           &a.isChangingCommentTextAvailable,
                           &a.isChangingCommentColorAvailable,
                           &a.isAddControlPointAvailable,
                           &a.isScaling,
                           &a.isScalingAvailable,
                           &a.isWallDimensionAvailable,
                           &a.isResetDimensionsAvailable,
                           &a.isResetMaterialsAvailable,
                           &a.isMirroringAvailable,
                           &a.isMirrored,
                           &a.isVisibleAvailable,
                           &a.isVisible,
                           &a.isCeilingVisibleAvailable,
                           &a.isCeilingVisible,
                           &a.isCopyObjectAvailable})
            *flag = true;

        // The size is set before the window is shown, so the first layout is already made for 390
        // × 844. The plain root controller is there to present the editor from; it has to be set
        // before rootViewController() is dereferenced below.
        window = std::make_unique<toolkit::Window>();
        window->resize(390, 844);
        window->setRootViewController(new toolkit::ViewController);
        window->show();
        // The waits are fixed times with no condition checked: they let the showing, the
        // presentation and the layout run in the event loop here, before anything is timed.
        processFor(100);
        screen = new editor::BuildViewController;
        editor::presentEditor(*window->rootViewController(), screen, false);
        processFor(300);
        // Shown by hand before the first measurement, so that the events work on a visible, laid
        // out menu.
        screen->outlets().contextualMenu->show();
        processFor(50);
    }
    // The window goes first, while the core that the editor works with is still there. Left to the
    // member's own destruction, it would go only after releaseCore().
    ~EventsBench() {
        window.reset();
        shell::AppGlobals::shared().releaseCore();
    }

    // Hands the double a callback that raises the whole table, then runs one update, so the editor
    // gets the events from within the core's update. Capturing this is sound because the update
    // follows at once, while the stage is alive.
    void raiseAll() {
        app->raiseDuringUpdate([this](bindings::ApplicationDelegate&) {
            for (const Event event : kEvents)
                app->contextualMenu.raise([event](ContextualMenuInterfaceDelegate& d) { (d.*event)(); });
        });
        app->update(editor::BuildViewController::kUpdateElapsed);
    }
};

// A pointer because the stage opens a window, which needs the QApplication to exist first; a
// global object would be built before main.
EventsBench* gBench = nullptr;

// One iteration is one update with all its events, so the time reported is for the 43 together,
// not for one event.
void BM_ContextualEventsInOneUpdate(benchmark::State& state) {
    for (auto _ : state) {
        gBench->raiseAll();
        // Emptying the log is left out of the time. Without it the log would grow with every
        // iteration.
        state.PauseTiming();
        gBench->log.clear();
        state.ResumeTiming();
    }
    state.counters["events"] = static_cast<double>(std::size(kEvents));
}

} // namespace editor_events_bench

// No iteration count is fixed, so the library repeats the update until the time is steady enough
// to report. The 1 ms goal reads as 1000 in this unit.
BENCHMARK(editor_events_bench::BM_ContextualEventsInOneUpdate)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return runOffscreenBenchmarksOnStage<QApplication>(argc, argv, editor_events_bench::gBench);
}
