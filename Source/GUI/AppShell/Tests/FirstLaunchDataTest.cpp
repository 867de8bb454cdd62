// The launch bookkeeping: the first run's flags and every tutorial hint armed, the run
// count after it; the application delegate's launch count and its desktop name.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "GUI/AppShell/AppDelegate.h"
#include "GUI/AppShell/FirstLaunchData.h"
#include "GUI/AppShell/SocialHandoff.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Tutorial/Flags/TutorialContentTable.h"
#include "GUI/Tutorial/Flags/TutorialContents.h"

namespace {

using shell::FirstLaunchData;

// Gives these tests a suite name of their own on top of the toolkit's test application.
class FirstLaunch : public toolkit::testing::UiTestApp {};

TEST_F(FirstLaunch, AFreshInstallationArmsEveryHintButTheTutorialProjects) {
    toolkit::Defaults store = defaults();
    FirstLaunchData::recordLaunchRun(store);
    EXPECT_EQ(store.string("firstRun"), "firstRun");
    EXPECT_EQ(store.integer("runNumber"), 1);
    struct Flag {
        const char* key;
        bool value;
    };
    const Flag flags[] = {
        {"firstLaunch", true},
        {"firstStep", true},
        {"hasBeenLaunchedBefore", false},
        {"projects_menu_tutorial_project", false},
        {"projects_menu_welcome", true},
        {"projects_menu_new_projects", true},
        {"projects_menu_to_profile", true},
    };
    for (const Flag& flag : flags) {
        SCOPED_TRACE(flag.key);
        // Presence is checked beside the value, so that a flag expected to be false is shown to
        // have been written and not merely to be missing.
        EXPECT_TRUE(store.contains(flag.key));
        EXPECT_EQ(store.flag(flag.key), flag.value);
    }
    const QStringList steps = tutorial::scene3dTutorialContents().keys();
    // The fixed count keeps the loop below from passing on an empty or shortened table. A hint
    // added to or taken from the 3D scene's table needs this number changed too.
    ASSERT_EQ(steps.size(), 58);
    for (const QString& key : steps) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_TRUE(key.startsWith("scene3d_"));
        EXPECT_TRUE(store.flag(key));
    }
    // Four matches the projects_menu_ rows above; a fifth key in that table would need a row there
    // as well.
    EXPECT_EQ(tutorial::projectsMenuTutorialContents().keys().size(), 4);
}

TEST_F(FirstLaunch, ALaterRunOnlyCountsAndLeavesTheFlagsAlone) {
    toolkit::Defaults store = defaults();
    FirstLaunchData::recordLaunchRun(store);
    // Two flags armed by the first run are switched off, as if their hints had been used. The
    // second run must count to 2 without arming them again, or old hints would come back at each
    // start.
    store.setFlag("firstLaunch", false);
    store.setFlag("scene3d_draw_room", false);
    FirstLaunchData::recordLaunchRun(store);
    EXPECT_EQ(store.integer("runNumber"), 2);
    EXPECT_FALSE(store.flag("firstLaunch"));
    EXPECT_FALSE(store.flag("scene3d_draw_room"));
    FirstLaunchData::recordLaunchRun(store);
    EXPECT_EQ(store.integer("runNumber"), 3);
}

TEST_F(FirstLaunch, EachLaunchAddsOneAndSilencesTheLayoutLog) {
    // Counts how often the delegate passes the launch on. It is declared before the delegate,
    // which is given it by reference, so it outlives it.
    struct Social : shell::SocialHandoff {
        void applicationDidFinishLaunching() override { ++launches; }
        int launches = 0;
    } social;
    shell::AppDelegate delegate(social);
    toolkit::Defaults store = defaults();
    EXPECT_TRUE(delegate.didFinishLaunching(store));
    EXPECT_EQ(store.integer("numberOfTimesLaunched"), 1);
    // The key must be present and false: a missing key would not show that the delegate had
    // switched the log off.
    EXPECT_TRUE(store.contains("_UIConstraintBasedLayoutLogUnsatisfiable"));
    EXPECT_FALSE(store.flag("_UIConstraintBasedLayoutLogUnsatisfiable"));
    // The same delegate and store go through a second launch, so the stored count goes from 1 to 2
    // and the handoff is told again.
    delegate.didFinishLaunching(store);
    EXPECT_EQ(store.integer("numberOfTimesLaunched"), 2);
    EXPECT_EQ(social.launches, 2);
}

// Needs no fixture, since both the preparation and the desktop file name are static calls.
TEST(AppDelegate, NamesTheApplicationAfterItsDesktopFile) {
    shell::AppDelegate::prepareApplication();
    EXPECT_EQ(QGuiApplication::desktopFileName(), "velmora");
}

} // namespace
