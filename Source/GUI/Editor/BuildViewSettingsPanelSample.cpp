// The screenshot harness's sample of the settings panel: the real core with the template
// project in the 3D view and the panel opened on its 3D rows; on a tablet, the card with
// four rounded corners and a margin all round. The core runs on the real clock here.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <QThread>
#include <stdexcept>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Editor/BuildViewController.h"
#include "GUI/Editor/EditorPresentation.h"
#include "GUI/Editor/EditorSampleStage.h"
#include "GUI/Toolkit/RenderView.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace editor {

namespace {

constexpr int kSettingsSampleFrameMilliseconds = 16;

void settingsSampleFrames(BuildViewController& screen, double seconds) {
    QElapsedTimer clock;
    clock.start();
    do {
        QCoreApplication::processEvents();
        screen.glkView()->grabFrame();
        QThread::msleep(kSettingsSampleFrameMilliseconds);
    } while (clock.elapsed() < seconds * 1000);
}

void buildSettingsPanel(toolkit::Window& window) {
    sample::makeCore();
    sample::openSampleProject();
    auto* menu = new toolkit::ViewController;
    menu->setObjectName(QStringLiteral("Projects"));
    window.setRootViewController(menu);
    window.show();
    BuildViewController* screen = presentEditor(*menu, false);
    if (screen == nullptr) throw std::runtime_error("no editor screen");
    bindings::Application& app = *shell::AppGlobals::shared().app();
    settingsSampleFrames(*screen, 0.5);
    app.activateEditionMode3D();
    app.update(BuildViewController::kUpdateElapsed);
    settingsSampleFrames(*screen, 1.0);
    screen->showSettingsPanel();
    settingsSampleFrames(*screen, 1.2);
}

const toolkit::ScreenRegistry::SampleRegistration
    kSettingsSample(QStringLiteral("BuildViewController.settings"), &buildSettingsPanel,
                    toolkit::ScreenRegistry::AllProfiles, true);

} // namespace

} // namespace editor
