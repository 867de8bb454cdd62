// The screenshot harness's sample of the photo view slid over the editor, on the template
// project and the test camera (its preview shows the camera's test picture).
#include <QString>
#include <memory>
#include <stdexcept>

#include "GUI/Editor/BuildViewController.h"
#include "GUI/Editor/EditorSampleStage.h"
#include "GUI/EditorPanels/ImportType.h"
#include "GUI/Toolkit/FakeCameraService.h"
#include "GUI/Toolkit/Scheduler.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace editor {

namespace {

const toolkit::ScreenRegistry::SampleRegistration kPhotoViewSample(
    QStringLiteral("BuildViewController.photoView"),
    [](toolkit::Window& window) {
        BuildViewController* editor = &sample::presentSampleEditor(window);
        toolkit::Scheduler::instance()->after(editor, 0.0, [editor] {
            // The photo view makes its camera as it comes in: the test camera, then the
            // machine's again.
            toolkit::CameraService::setFactory([] { return std::make_unique<toolkit::FakeCameraService>(); });
            editor->showTakePhotoView(editorpanels::ImportType::texture);
            toolkit::CameraService::setFactory({});
        });
    },
    toolkit::ScreenRegistry::AllProfiles, true);

} // namespace

} // namespace editor
