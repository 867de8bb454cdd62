#pragma once
// The fixture of the projects screens' tests over the real core: the UI fixture with the
// bridge's real-core fixture (temporary storage, the headless facade) held inside it and
// adopted by the app shell's globals, and the projects screen shown in a navigation
// controller as the tab bar shows it. Without GL the core's own fixture skips (or fails
// where GL is required) and the test body does not run.

#include <gtest/gtest.h>

#include <QPointer>
#include <QSize>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/PlatformSpecifications.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Bindings/Testing/RealCore.h"
#include "GUI/Projects/ProjectsListing.h"
#include "GUI/Projects/ProjectsViewController.h"
#include "GUI/Projects/Tests/ProjectsScreenFixture.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/WorkQueue.h"
#include "Platform/HeadlessUiServices.h"
#include "Platform/PlatformSpecifications.h"

namespace projects::testing {

// The bridge's real-core fixture, held by a UI test rather than run as one.
class RealCoreHolder : public bindings::testing::RealCoreTest {
public:
    void start() { SetUp(); }
    void stop() { TearDown(); }
    using RealCoreTest::app;
    using RealCoreTest::facade;

private:
    void TestBody() override {}
};

class ProjectsRealCoreTest : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override {
        UiTestApp::SetUp();
        shell::AppGlobals& globals = shell::AppGlobals::shared();
        globals.reset();
        core_.start();
        if (!core_.app) return; // skipped, or failed, without GL
        shell::CoreObjects objects;
        objects.app = std::move(core_.app);
        objects.platformSpecifications = std::move(core_.facade);
        globals.adoptCore(std::move(objects));
        globals.projectManager = &globals.app()->getProjectManager();
    }

    void TearDown() override {
        UiTestApp::TearDown();
        shell::AppGlobals::shared().reset();
        core_.stop();
    }

    // The stand-in editor (ProjectsScreenFixture.h) under the name the projects screen
    // opens, for tests that open one.
    static void registerEditor() {
        toolkit::ScreenRegistry::registerScreen(QStringLiteral("BuildViewController"), {},
                                                [] { return new editor::BuildViewController(); });
    }

    bindings::ProjectManager& manager() { return *shell::AppGlobals::shared().projectManager; }

    // The facade's recording user-interface services (its alerts and pickers).
    platform::HeadlessUiServices& ui() {
        return dynamic_cast<platform::HeadlessUiServices&>(
            platform::PlatformSpecifications::getInstance()->getUiServices());
    }

    // The projects screen in a navigation controller, in a 1280 × 800 window, settled.
    void show() {
        screen = new projects::ProjectsViewController(&queue_);
        navigation = new toolkit::NavigationController(screen);
        window(QSize(1280, 800), navigation);
        settle();
    }

    // The row of the project or folder (as "[title]") of that name; -1 when not listed.
    int row(const std::string& name) {
        const std::vector<projects::ProjectsItem>& items = screen->items();
        for (size_t i = 0; i < items.size(); ++i) {
            if (const bindings::Project* project = projects::projectOf(items[i])) {
                if (project->getName() == name) return static_cast<int>(i);
            } else if ("[" + projects::folderOf(items[i])->title() + "]" == name) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    toolkit::FakeWorkQueue queue_;
    QPointer<projects::ProjectsViewController> screen;
    QPointer<toolkit::NavigationController> navigation;

private:
    RealCoreHolder core_;
};

} // namespace projects::testing
