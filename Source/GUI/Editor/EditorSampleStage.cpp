// The stage the editor's harness samples share: the real core as the launch screen makes
// it, and the template project made once and current.
#include "GUI/Editor/EditorSampleStage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QString>
#include <QThread>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/AppShell/SampleCore.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/Project.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Bindings/Types.h"
#include "GUI/Editor/BuildViewController.h"
#include "GUI/Editor/EditorPresentation.h"
#include "GUI/Toolkit/RenderView.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace editor::sample {

namespace {
constexpr const char* kSampleProject = "Sample";
// How long a wait for the core may take on the real clock: ample on a loaded machine.
constexpr int kWaitLimitMs = 10000;
// A frame's time while a gesture runs: the pace of a user's pointer.
constexpr int kFrameMs = 16;
// A frame's time while waiting for the core: its moves run on the real clock whatever the
// frames drawn, so three frames' time each draws a third of the frames for the same end.
constexpr int kWaitFrameMs = 48;
constexpr int kMovesPerDrag = 20;
// Points between the press and the wall's start: the pointer's travel before a pan begins.
constexpr double kLeadIn = 48;
} // namespace

void makeCore() {
    shell::makeSampleCore();
}

void openSampleProject() {
    shell::AppGlobals& globals = shell::AppGlobals::shared();
    if (globals.projectManager == nullptr) globals.projectManager = &globals.app()->getProjectManager();
    bindings::ProjectManager& projects = *globals.projectManager;
    const auto find = [&projects]() -> std::optional<bindings::Project> {
        for (const bindings::Project& listed : projects.getProjects("", ""))
            if (listed.getName() == kSampleProject) return listed;
        return std::nullopt;
    };
    std::optional<bindings::Project> project = find();
    if (!project) {
        if (projects.createNewProject(kSampleProject, "", false) < 0)
            throw std::runtime_error("the template project could not be made");
        project = find();
    }
    if (!project || !projects.setCurrentProject(*project))
        throw std::runtime_error("the template project could not be opened");
}

// The core brings its camera into the 3D view over about a second from the first frame
// on, on its own clock. The shot is of the scene once the camera has arrived, whatever
// the machine's speed: frames are drawn until the core reports the 3D view reached.
void letTheCameraArrive(toolkit::Window& window, BuildViewController& editor) {
    // The view draws only once shown; the harness shows the window again for its shot.
    window.show();
    bindings::Application& app = *shell::AppGlobals::shared().app();
    drawFramesUntil(
        editor, [&app] { return app.getEditionModeState() == bindings::EditionModeState::e3D; },
        "the 3D view");
}

BuildViewController& presentSampleEditor(toolkit::Window& window, bool show) {
    makeCore();
    openSampleProject();
    auto* menu = new toolkit::ViewController;
    menu->setObjectName(QStringLiteral("Projects"));
    window.setRootViewController(menu);
    if (show) window.show();
    BuildViewController* editor = presentEditor(*menu, false);
    if (editor == nullptr) throw std::runtime_error("no editor screen");
    return *editor;
}

namespace {

// One frame: the events posted, the frame drawn, then `pauseMs` for the core's real-clock
// moves to run in.
QImage drawFrame(BuildViewController& editor, int pauseMs = kFrameMs) {
    QCoreApplication::processEvents();
    QImage frame = editor.glkView()->grabFrame();
    QThread::msleep(pauseMs);
    return frame;
}

[[noreturn]] void gaveUp(const std::string& what) {
    throw std::runtime_error("still waiting after " + std::to_string(kWaitLimitMs / 1000) + " s for " + what);
}

} // namespace

void drawFrames(BuildViewController& editor, double seconds) {
    QElapsedTimer clock;
    clock.start();
    do {
        drawFrame(editor);
    } while (clock.elapsed() < seconds * 1000);
}

void drawFramesUntil(BuildViewController& editor, const std::function<bool()>& done,
                     const std::string& what) {
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() >= kWaitLimitMs) gaveUp(what);
        drawFrame(editor, kWaitFrameMs);
    }
}

void drawFramesUntilStill(BuildViewController& editor, const std::string& what) {
    QElapsedTimer waited;
    waited.start();
    QImage last = drawFrame(editor, kWaitFrameMs);
    for (;;) {
        QImage next = drawFrame(editor, kWaitFrameMs);
        if (next == last) return;
        if (waited.elapsed() >= kWaitLimitMs) gaveUp(what);
        last = std::move(next);
    }
}

void mouse(BuildViewController& editor, QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
    QWidget* view = editor.glkView();
    QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &event);
    drawFrame(editor);
}

void click(BuildViewController& editor, QPointF at) {
    mouse(editor, QEvent::MouseButtonPress, at, Qt::LeftButton);
    mouse(editor, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

void showPlan(BuildViewController& editor) {
    bindings::Application& app = *shell::AppGlobals::shared().app();
    drawFrame(editor);
    app.activateEditionMode2D();
    app.update(BuildViewController::kUpdateElapsed);
    drawFramesUntil(
        editor, [&app] { return app.getEditionModeState() == bindings::EditionModeState::ePlan; },
        "the plan");
    drawFramesUntilStill(editor, "the camera to stop in the plan");
}

void drawWall(BuildViewController& editor, QPointF from, QPointF to) {
    bindings::Application& app = *shell::AppGlobals::shared().app();
    if (app.isUndoable()) throw std::runtime_error("the project holds an undo step before its wall");
    app.switchCurrentTool(BuildViewController::kWallTool);
    const QPointF along = to - from;
    const QPointF lead = along * (kLeadIn / std::hypot(along.x(), along.y()));
    mouse(editor, QEvent::MouseButtonPress, from - lead, Qt::LeftButton);
    mouse(editor, QEvent::MouseMove, from, Qt::LeftButton);
    for (int i = 1; i <= kMovesPerDrag; ++i)
        mouse(editor, QEvent::MouseMove, from + along * i / kMovesPerDrag, Qt::LeftButton);
    mouse(editor, QEvent::MouseButtonRelease, to, Qt::NoButton);
    drawFramesUntil(
        editor, [&app] { return app.isUndoable(); }, "the wall");
    drawFramesUntilStill(editor, "the scene to stop after the wall");
}

} // namespace editor::sample
