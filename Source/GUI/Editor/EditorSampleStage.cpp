// The stage the editor's harness samples share: the real core as the launch screen makes
// it, and the template project made once and current.
#include "GUI/Editor/EditorSampleStage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QString>
#include <QThread>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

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
constexpr int kCameraWaitMs = 10000;
constexpr int kFrameMs = 16;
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
    QElapsedTimer waited;
    waited.start();
    while (app.getEditionModeState() != bindings::EditionModeState::e3D && waited.elapsed() < kCameraWaitMs) {
        editor.glkView()->requestRedraw();
        QCoreApplication::processEvents(QEventLoop::AllEvents, kFrameMs);
        QThread::msleep(kFrameMs);
    }
    if (app.getEditionModeState() != bindings::EditionModeState::e3D)
        throw std::runtime_error("the camera did not reach the 3D view in 10 s");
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

void drawFrames(BuildViewController& editor, double seconds) {
    QElapsedTimer clock;
    clock.start();
    do {
        QCoreApplication::processEvents();
        editor.glkView()->grabFrame();
        QThread::msleep(kFrameMs);
    } while (clock.elapsed() < seconds * 1000);
}

void mouse(BuildViewController& editor, QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
    QWidget* view = editor.glkView();
    QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &event);
    drawFrames(editor, 0);
}

void click(BuildViewController& editor, QPointF at) {
    mouse(editor, QEvent::MouseButtonPress, at, Qt::LeftButton);
    mouse(editor, QEvent::MouseButtonRelease, at, Qt::NoButton);
    drawFrames(editor, 0.1);
}

void showPlan(BuildViewController& editor) {
    bindings::Application& app = *shell::AppGlobals::shared().app();
    drawFrames(editor, 0.5);
    app.activateEditionMode2D();
    app.update(BuildViewController::kUpdateElapsed);
    drawFrames(editor, 1.2);
}

void drawWall(BuildViewController& editor, QPointF from, QPointF to) {
    shell::AppGlobals::shared().app()->switchCurrentTool(BuildViewController::kWallTool);
    const QPointF along = to - from;
    const QPointF lead = along * (kLeadIn / std::hypot(along.x(), along.y()));
    mouse(editor, QEvent::MouseButtonPress, from - lead, Qt::LeftButton);
    mouse(editor, QEvent::MouseMove, from, Qt::LeftButton);
    for (int i = 1; i <= kMovesPerDrag; ++i)
        mouse(editor, QEvent::MouseMove, from + along * i / kMovesPerDrag, Qt::LeftButton);
    mouse(editor, QEvent::MouseButtonRelease, to, Qt::NoButton);
    drawFrames(editor, 0.2);
}

} // namespace editor::sample
