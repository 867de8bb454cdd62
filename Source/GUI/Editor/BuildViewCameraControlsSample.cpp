// The screenshot harness's sample of the locked visit: the template project in 3D, the
// camera walked into the visit, then the visit locked with the camera view's lock button,
// so that only the view bar's storeys, the lock and the scene remain.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <QThread>
#include <stdexcept>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/Types.h"
#include "GUI/Editor/BuildViewController.h"
#include "GUI/Editor/EditorSampleStage.h"
#include "GUI/EditorPanels/CameraView.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/RenderView.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace editor {

namespace {

constexpr int kFrameMs = 16;
constexpr int kCameraWaitMs = 10000;

// Frames while `done` is false, at most kCameraWaitMs; whether it came true.
template <typename Done> bool drawFramesUntil(BuildViewController& editor, Done done) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < kCameraWaitMs) {
        editor.glkView()->requestRedraw();
        QCoreApplication::processEvents(QEventLoop::AllEvents, kFrameMs);
        QThread::msleep(kFrameMs);
    }
    return done();
}

const toolkit::ScreenRegistry::SampleRegistration kVisitLockedSample(
    QStringLiteral("BuildViewController.visitLocked"),
    [](toolkit::Window& window) {
        BuildViewController* editor = &sample::presentSampleEditor(window);
        sample::letTheCameraArrive(window, *editor);

        bindings::Application& app = *shell::AppGlobals::shared().app();
        const BuildViewOutlets& ui = editor->outlets();
        ui.cameraView->cameraButton()->click();
        if (!drawFramesUntil(*editor, [&app] {
                return app.getPerspectiveCameraState() == bindings::PerspectiveCameraState::eVisit;
            }))
            throw std::runtime_error("the camera did not reach the visit in 10 s");
        editor->perspectiveCameraStateChanged();
        ui.cameraView->lockButton()->click();
        // The bars' animation, and the banner's fade.
        QElapsedTimer settling;
        settling.start();
        drawFramesUntil(*editor, [&settling] { return settling.elapsed() > 3500; });
    },
    toolkit::ScreenRegistry::AllProfiles, true);

} // namespace

} // namespace editor
