#pragma once
// The projects tests' fixture: the UI test app with the bridge's recording application
// installed as the shell's core, and its recording project manager as the projects menu's.

#include <memory>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/Testing/RecordingWrappers.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"

namespace projects::testing {

class ProjectsTestApp : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override {
        UiTestApp::SetUp();
        shell::AppGlobals& globals = shell::AppGlobals::shared();
        globals.reset();
        shell::CoreObjects core;
        auto made = std::make_unique<bindings::testing::RecordingApplication>(calls);
        app = made.get();
        core.app = std::move(made);
        globals.adoptCore(std::move(core));
        globals.projectManager = &app->projectManager;
    }

    void TearDown() override {
        // The views go before the core they point at.
        UiTestApp::TearDown();
        shell::AppGlobals::shared().reset();
    }

    bindings::testing::CallLog calls;
    bindings::testing::RecordingApplication* app = nullptr;
};

} // namespace projects::testing
