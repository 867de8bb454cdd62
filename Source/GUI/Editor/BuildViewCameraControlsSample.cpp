// The screenshot harness's sample of the locked visit: the template project in 3D, the
// camera walked into the visit, then the visit locked with the camera view's lock button,
// so that only the view bar's storeys, the lock and the scene remain.
#include <QString>
#include <stdexcept>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/Types.h"
#include "GUI/Editor/BuildViewController.h"
#include "GUI/Editor/EditorSampleStage.h"
#include "GUI/EditorPanels/CameraView.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace editor {

namespace {

const toolkit::ScreenRegistry::SampleRegistration kVisitLockedSample(
    QStringLiteral("BuildViewController.visitLocked"),
    [](toolkit::Window& window) {
        BuildViewController* editor = &sample::presentSampleEditor(window);
        sample::letTheCameraArrive(window, *editor);

        bindings::Application& app = *shell::AppGlobals::shared().app();
        const BuildViewOutlets& ui = editor->outlets();
        ui.cameraView->cameraButton()->click();
        sample::drawFramesUntil(
            *editor,
            [&app] { return app.getPerspectiveCameraState() == bindings::PerspectiveCameraState::eVisit; },
            "the visit");
        editor->perspectiveCameraStateChanged();
        ui.cameraView->lockButton()->click();
        // The bars and the banner move on the toolkit's animations, immediate here; the
        // scene settles on the core's clock.
        sample::drawFramesUntilStill(*editor, "the scene to stop in the locked visit");
    },
    toolkit::ScreenRegistry::AllProfiles, true);

} // namespace

} // namespace editor
