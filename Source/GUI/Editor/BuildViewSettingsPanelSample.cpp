// The screenshot harness's sample of the settings panel: the real core with the template
// project in the 3D view and the panel opened on its 3D rows; on a tablet, the card with
// four rounded corners and a margin all round. The core runs on the real clock here: the
// panel opens once the camera has arrived in the 3D view and stopped.
#include <QString>
#include <stdexcept>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/Types.h"
#include "GUI/Editor/BuildViewController.h"
#include "GUI/Editor/EditorSampleStage.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/Window.h"

namespace editor {

namespace {

void buildSettingsPanel(toolkit::Window& window) {
    BuildViewController* screen = &sample::presentSampleEditor(window, true);
    bindings::Application& app = *shell::AppGlobals::shared().app();
    sample::drawFrames(*screen, 0);
    app.activateEditionMode3D();
    app.update(BuildViewController::kUpdateElapsed);
    sample::drawFramesUntil(
        *screen, [&app] { return app.getEditionModeState() == bindings::EditionModeState::e3D; },
        "the 3D view");
    sample::drawFramesUntilStill(*screen, "the camera to stop in the 3D view");
    screen->showSettingsPanel();
    sample::drawFramesUntilStill(*screen, "the scene to stop under the settings panel");
}

const toolkit::ScreenRegistry::SampleRegistration
    kSettingsSample(QStringLiteral("BuildViewController.settings"), &buildSettingsPanel,
                    toolkit::ScreenRegistry::AllProfiles, true);

} // namespace

} // namespace editor
