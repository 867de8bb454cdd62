// The screenshot harness's sample of the editor: the real core with a new project made from
// the template, the editor presented over a plain screen as the projects menu presents it,
// and its first frame drawn (the template's empty plot in 3D) behind the editor's bars.
#include <QString>
#include <stdexcept>

#include "GUI/Editor/BuildViewController.h"
#include "GUI/Editor/EditorSampleStage.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace editor {

namespace {

const toolkit::ScreenRegistry::SampleRegistration kEditorSample(
    QString::fromLatin1(BuildViewController::kScreenName),
    [](toolkit::Window& window) {
        BuildViewController* editor = &sample::presentSampleEditor(window);
        sample::letTheCameraArrive(window, *editor);
    },
    // Every profile: the phone's upright window is compact-regular, the tablet's
    // regular-regular. The harness simulates their two pixels per point on a screen of one,
    // so there the render view's framebuffer holds a quarter of the frame the core is sized
    // for: the scene shows enlarged behind the bars.
    toolkit::ScreenRegistry::AllProfiles, true);

} // namespace

} // namespace editor
