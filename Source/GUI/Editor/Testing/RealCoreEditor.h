#pragma once
// The fixture of the editor's tests over the real core, under a virtual X server: the core
// made as the launch screen makes it, on the toolkit's shared GL context, its clock an
// hour past zero (the engine's timers start well after it), and the means to drive it as
// a user does — frames of 16 ms, mouse events on the render view, walls drawn with the
// wall tool, a new project opened in the editor.
//
// Gestures (step(), the drags, the short waits between their events) go at 16 ms a frame,
// the pace a pointer's events come at. Longer waits (run() past kGestureWait, runUntil(),
// runUntilStill()) move the clock kWaitStep at a time: the core's animations and the
// toolkit's timers run on the fixture's clock, so a wait ends in the same state with a
// third of the frames, each of which llvmpipe draws and the X server receives whole.
//
// SetUp fails where GL is missing and VELMORA_REQUIRE_GL=1 (as in CI), else skips.

#include <QEvent>
#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QString>
#include <functional>
#include <string>

#include "GUI/AppShell/CoreFactory.h"
#include "GUI/Editor/Testing/EditorTestApp.h"

namespace bindings {
class Application;
class ProjectManager;
} // namespace bindings

namespace editor {
struct BuildViewOutlets;
}
class QWidget;

namespace editor::testing {

class RealCoreEditorTest : public EditorTestApp {
protected:
    static constexpr int kSelectionTool = 1;
    static constexpr int kWallTool = 4;
    static constexpr double kFrameStep = 0.016;
    // The clock's step in a wait: three frames' time, one frame drawn.
    static constexpr int kFramesPerWaitStep = 3;
    static constexpr double kWaitStep = kFramesPerWaitStep * kFrameStep;
    // A run() this short or shorter is a gesture's pause (a frame or two between events)
    // and keeps the 16 ms pace.
    static constexpr double kGestureWait = 0.05;
    static constexpr int kMovesPerDrag = 20;
    // Points between a drag's press and its wall's start: past a tenth of an inch at any
    // density up to 480 dots per inch, the distance a pointer travels before a pan begins.
    static constexpr double kLeadIn = 48;
    // The smallest window the editor lays out as on a tablet or a desktop, regular in width
    // and height as at 1280 × 720 (800 × 450 would be compact in height): a frame of the
    // software driver costs in proportion to its pixels, and this one has 37 % of those of
    // 1280 × 720. The plan's scale follows the view's width.
    static constexpr QSize kSmallRegularWindow{680, 500};

    shell::CoreObjects makeCore() override;
    void SetUp() override;

    // 16 ms of the clock, with the frames the core asks for.
    void step();
    // At least `seconds` (rounded up to whole 16 ms frames), and the 16 ms frame that
    // follows. Past kGestureWait the time goes by kWaitStep at a time; the clock ends
    // where 16 ms frames would have left it.
    void run(double seconds);
    // Steps of kWaitStep until `done` holds (checked before each), at most `maxSeconds`; a
    // failure naming `what` at the limit, and false. The clock is the fixture's, so a wait
    // ends at the same frame on every run.
    bool runUntil(const std::function<bool()>& done, double maxSeconds, const std::string& what);
    // Steps of kWaitStep until the core asks for no frame: a step passed without drawing
    // and no repaint waiting. The end of the scene's animations (a camera's move), which
    // the next line may look at; a failure at the limit, and false.
    bool runUntilStill(double maxSeconds = 3.0);
    // switchView(), then frames until the core has arrived in that mode and stopped moving.
    // Made as soon as a project is open, the switch takes over from the camera's opening
    // move, whose frames a test in the plan does not need.
    bool switchViewAndArrive(int dimensions);
    // A mouse event on the render view at `at`, in its points.
    void mouse(QEvent::Type type, QPointF at, Qt::MouseButtons buttons);
    // The wall tool, then a drag whose pan starts at `from`: 20 moves 16 ms apart to `to`,
    // and the release. The core begins a pan, and so the wall, where the pointer is once
    // it has moved a tenth of an inch from the press, not at the press: the press is made
    // a lead-in before `from` on the wall's line and the first move lands on `from`.
    void drawWall(QPointF from, QPointF to);
    // A real drag through the window, as the pointer makes it: a press at `from`, three
    // moves to `across` (so that a pan begins), 20 moves 16 ms apart to `to`, the release
    // there, and 0.5 s for what it animates. Points in the screen's points.
    void dragThroughWindow(QPointF from, QPointF across, QPointF to);
    // drawWall's drag alone, with whatever tool is current (a tool chosen through the bar).
    void dragWall(QPointF from, QPointF to);
    // As the view bar switches: the mode, then an update so the core starts the move at once.
    void switchView(int dimensions);
    // The core's plan scale in the view's points per metre (as the scale bar reads it).
    double pointsPerMetre() const;
    // A new project of that name made from the template, made current and shown in the
    // editor at `size` points, one pixel per point. Fatal failures when any step fails.
    void openNewProject(const QString& name, QSize size = QSize(1280, 720));
    // The shipped tutorial project made current and shown in the editor at `size` points,
    // one pixel per point, with the guided tutorial joined as the application joins it: the
    // editor's appearance starts the tutorial. Fatal failures when any step fails.
    void openShippedTutorialProject(QSize size);

    const BuildViewOutlets& ui() const;
    // A click on `widget` (a fatal failure when there is none), then 0.6 s for what it
    // animates.
    void tap(QWidget* widget);
    // The first category of the open catalogue that lists items, opened; a fatal failure
    // when none does.
    void openFirstCategory();
    // A point of the screen's, in its window's coordinates.
    QPoint toWindow(QPointF inScreen) const;

    bindings::Application* app = nullptr;
    bindings::ProjectManager* projects = nullptr;
    BuildViewController* screen = nullptr;

private:
    // kWaitStep of the clock, with the frame the core asks for.
    void waitStep();

    shell::RealCoreFactory factory_;
    std::string contextMissing_;
};

} // namespace editor::testing
