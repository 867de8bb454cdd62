/*
 * Puts recording doubles in place of the app shell's global core for each test, and makes a window
 * on demand for the panels. SetUp adopts whatever makeCore() returns, so a subclass can supply
 * another core, and core() reaches the double back through the globals. TearDown runs in the
 * opposite order, with the windows gone before the core.
 */
#include "GUI/EditorPanels/Tests/Testing/RecordingBridge.h"

#include "GUI/Toolkit/ViewController.h"

namespace editorpanels::testing {

void RecordingBridge::SetUp() {
    UiTestApp::SetUp();
    shell::AppGlobals& globals = shell::AppGlobals::shared();
    globals.reset();
    globals.adoptCore(makeCore());
    // A core from an overriding makeCore() may have no app; the project manager is then left
    // alone.
    if (globals.app()) globals.projectManager = &globals.app()->getProjectManager();
}

void RecordingBridge::TearDown() {
    // The panels go with their windows, before the core they call.
    UiTestApp::TearDown();
    host_ = nullptr;
    shell::AppGlobals::shared().reset();
}

shell::CoreObjects RecordingBridge::makeCore() {
    shell::CoreObjects core;
    core.platformSpecifications = std::make_unique<bindings::testing::RecordingPlatformSpecifications>();
    core.app = std::make_unique<bindings::testing::RecordingApplication>(callLog);
    return core;
}

bindings::testing::RecordingApplication& RecordingBridge::core() const {
    // The cast throws std::bad_cast if a subclass supplies an app of another type.
    return dynamic_cast<bindings::testing::RecordingApplication&>(*shell::AppGlobals::shared().app());
}

QWidget* RecordingBridge::host(QSize size) {
    // Only the first call's size counts; later calls return the same view.
    if (!host_) {
        auto* root = new toolkit::ViewController();
        window(size, root);
        host_ = root->view();
    }
    return host_;
}

} // namespace editorpanels::testing
