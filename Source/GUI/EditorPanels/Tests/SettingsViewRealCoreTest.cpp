// The settings panel over the real core: the unit it writes is in the settings file the
// next launch reads, and a typed wall height reaches the core's default kept in range.
#include <gtest/gtest.h>

#include <memory>

#include <QWidget>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/Architecture.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Bindings/Settings.h"
#include "GUI/Bindings/Testing/RealCore.h"
#include "GUI/EditorPanels/SettingsView.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/Testing/UiEnvironment.h"

namespace editorpanels {
namespace {

using toolkit::testing::tap;

// The core lent to the app shell's globals, where the panel finds it, and taken back to
// end it (the fixture keeps the facade).
class SettingsRealCore : public bindings::testing::RealCoreTest {
protected:
    void SetUp() override {
        RealCoreTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ui = std::make_unique<toolkit::testing::UiEnvironment>();
        lend();
        host = std::make_unique<QWidget>();
        host->resize(420, 900);
        host->show();
        host->activateWindow();
    }
    void TearDown() override {
        host.reset();
        shell::AppGlobals::shared().reset();
        ui.reset();
        RealCoreTest::TearDown();
    }
    void lend() {
        core = app.get();
        shell::CoreObjects objects;
        objects.app = std::move(app);
        shell::AppGlobals::shared().adoptCore(std::move(objects));
    }
    // The panel in its 3D rows.
    SettingsView* build() {
        auto* panel = new SettingsView(host.get());
        panel->setGeometry(0, 0, 375, 880);
        panel->showSettingsGroups(false, true);
        panel->show();
        return panel;
    }

    bindings::Application* core = nullptr;
    std::unique_ptr<toolkit::testing::UiEnvironment> ui;
    std::unique_ptr<QWidget> host;
};

TEST_F(SettingsRealCore, ImperialUnitsAreReadBackByTheNextLaunch) {
    ASSERT_TRUE(core->getSettings().getInMeters());
    SettingsView* panel = build();
    toolkit::SegmentedControl* units = panel->measureUnitsSegmentedControl();
    panel->showSettingsGroups(true, false);
    tap(units, units->segmentRect(1).center().toPoint());
    EXPECT_FALSE(core->getSettings().getInMeters());
    delete panel;

    // The application ended, and started again over the same storage.
    shell::AppGlobals::shared().releaseCore();
    restartApplication();
    EXPECT_FALSE(app->getSettings().getInMeters());
}

TEST_F(SettingsRealCore, ATypedHeightAboveTheRangeBecomesTheHighestWall) {
    // Wall defaults belong to a building: a new project has one.
    ASSERT_GE(core->getProjectManager().createNewProject("Settings", "", false), 0);
    ASSERT_GT(core->getArchitecture().getDefaultWallHeight(), 0.0f);
    SettingsView* panel = build();
    toolkit::TextField* field = panel->heightTextField();
    tap(field);
    field->selectAll();
    toolkit::testing::keyClicks(field, QStringLiteral("25 m"));
    toolkit::testing::key(field, Qt::Key_Return);
    EXPECT_FLOAT_EQ(core->getArchitecture().getDefaultWallHeight(), 10.0f);
    EXPECT_EQ(field->text(), "10.00 m");
}

} // namespace
} // namespace editorpanels
