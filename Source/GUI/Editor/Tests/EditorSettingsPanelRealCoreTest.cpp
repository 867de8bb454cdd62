// The settings panel over the real core, under a virtual X server: the panel's 2D/3D
// segment, clicked, takes the core to the plan and back to the 3D view, and closing the
// panel brings the tool bar back.
#include <gtest/gtest.h>

#include <QSize>

#include "GUI/Bindings/Application.h"
#include "GUI/Editor/BuildViewController.h"
#include "GUI/Editor/Testing/RealCoreEditor.h"
#include "GUI/EditorPanels/SettingsView.h"
#include "GUI/EditorPanels/ToolBar.h"
#include "GUI/Toolkit/SegmentedControl.h"
#include "GUI/Toolkit/Testing/Events.h"

namespace editor_settings_panel_real_core_test {

using bindings::EditionModeState;

class EditorSettingsPanelRealCore : public editor::testing::RealCoreEditorTest {
protected:
    void choose(int segment) {
        toolkit::SegmentedControl* control = screen->outlets().settingsView->segmentedControl();
        toolkit::testing::tap(control, control->segmentRect(segment).center().toPoint());
        step();
    }
};

TEST_F(EditorSettingsPanelRealCore, TheModeSegmentTakesTheCoreToThePlanAndBack) {
    ASSERT_NO_FATAL_FAILURE(openNewProject("Settings", kSmallRegularWindow));
    ASSERT_TRUE(runUntilStill());
    ASSERT_EQ(app->getEditionModeState(), EditionModeState::e3D);
    screen->showSettingsPanel();
    run(0.6);
    ASSERT_TRUE(screen->outlets().settingsView->isVisible());
    EXPECT_EQ(screen->outlets().settingsView->segmentedControl()->selectedIndex(), 1);

    choose(0);
    runUntil([&] { return app->getEditionModeState() == EditionModeState::ePlan; }, 3.0, "the plan");
    ASSERT_TRUE(runUntilStill());
    EXPECT_EQ(app->getEditionModeState(), EditionModeState::ePlan);
    choose(1);
    runUntil([&] { return app->getEditionModeState() == EditionModeState::e3D; }, 3.0, "the 3D view");
    ASSERT_TRUE(runUntilStill());
    EXPECT_EQ(app->getEditionModeState(), EditionModeState::e3D);

    screen->removeSettingsView();
    run(1.2);
    EXPECT_FALSE(screen->outlets().settingsView->isVisible());
    EXPECT_TRUE(screen->outlets().toolBar->isVisible());
}

} // namespace editor_settings_panel_real_core_test
