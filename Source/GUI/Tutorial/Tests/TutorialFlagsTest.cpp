// The step flags over the user defaults: what a store never written reads, and which keys
// each group writer touches (and which it must leave alone).
#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <string>
#include <vector>

#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Tutorial/Flags/TutorialContents.h"
#include "GUI/Tutorial/Flags/TutorialFlags.h"
#include "Platform/UserDefaults.h"

namespace {

using tutorial::projectsMenuTutorialContents;
using tutorial::scene3dTutorialContents;
// The fixture has the same name as the class under test, so the class is written
// tutorial::TutorialFlags in here.
class TutorialFlags : public toolkit::testing::UiTestApp {
protected:
    // Makes a new object at each call over the same defaults. A value set through one and read
    // through the next has therefore gone through the store, not through a member.
    tutorial::TutorialFlags flags() { return tutorial::TutorialFlags(defaults()); }

    // Sorted, so that comparisons do not depend on the order in which the store lists its keys.
    std::vector<std::string> storedKeys() {
        std::vector<std::string> keys = environment().userDefaults().keys();
        std::sort(keys.begin(), keys.end());
        return keys;
    }

    static std::vector<std::string> sorted(const QStringList& list) {
        std::vector<std::string> keys;
        for (const QString& key : list) keys.push_back(key.toStdString());
        std::sort(keys.begin(), keys.end());
        return keys;
    }

    // The flags of `keys`, as "key=0/1" lines, so a failure names the key.
    std::vector<std::string> states(const QStringList& keys) {
        std::vector<std::string> lines;
        for (const QString& key : keys)
            lines.push_back(key.toStdString() + (flags().isArmed(key) ? "=1" : "=0"));
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    // The expected side for states(): same line format, same sorting, one value for the whole
    // list. For one armed key it gives "scene3d_go2d=1".
    std::vector<std::string> allAt(const QStringList& keys, bool armed) {
        std::vector<std::string> lines;
        for (const QString& key : keys) lines.push_back(key.toStdString() + (armed ? "=1" : "=0"));
        std::sort(lines.begin(), lines.end());
        return lines;
    }
};

TEST_F(TutorialFlags, AStoreNeverWrittenReadsEveryStepAsNotToShow) {
    const QStringList scene3d = scene3dTutorialContents().keys();
    const QStringList menu = projectsMenuTutorialContents().keys();
    // 58 editor steps and 4 menu hints. It also keeps the comparisons below from passing on empty
    // lists.
    ASSERT_EQ(scene3d.size() + menu.size(), 62);
    EXPECT_EQ(states(scene3d), allAt(scene3d, false));
    EXPECT_EQ(states(menu), allAt(menu, false));
    // isArmed() has just run for all 62 keys, and none of those reads may leave an entry behind.
    EXPECT_TRUE(storedKeys().empty()) << "reading wrote a default";

    // One key armed reads back on its own; its neighbours stay unarmed.
    EXPECT_TRUE(flags().setArmed("scene3d_go2d", true));
    EXPECT_TRUE(flags().isArmed("scene3d_go2d"));
    EXPECT_FALSE(flags().isArmed("scene3d_go3d"));
    EXPECT_TRUE(flags().setArmed("scene3d_go2d", false));
    EXPECT_FALSE(flags().isArmed("scene3d_go2d"));
}

// Runs the four combinations of menu state and step state. With the hints only cleared, a writer
// that wrongly cleared them too would go unnoticed; with them only armed, so would one that
// wrongly armed them.
TEST_F(TutorialFlags, SettingAllEditorStepsLeavesTheProjectsMenuHintsAsTheyWere) {
    const QStringList scene3d = scene3dTutorialContents().keys();
    const QStringList menu = projectsMenuTutorialContents().keys();
    for (const bool menuBefore : {true, false}) {
        for (const bool shown : {true, false}) {
            SCOPED_TRACE(std::string("menu hints ") + (menuBefore ? "armed" : "cleared") + ", steps " +
                         (shown ? "shown" : "hidden"));
            ASSERT_TRUE(flags().setAllProjectsMenuTutorialFlags(menuBefore));
            // Puts the steps in the opposite state first, so the next call has to change each one.
            // Without this, hiding steps in a new store would pass even if the writer did nothing.
            ASSERT_TRUE(flags().setAllTutorialStepsShown(!shown));
            EXPECT_TRUE(flags().setAllTutorialStepsShown(shown));
            EXPECT_EQ(states(scene3d), allAt(scene3d, shown));
            EXPECT_EQ(states(menu), allAt(menu, menuBefore));
        }
    }
}

TEST_F(TutorialFlags, TheProjectsMenuWriterWritesExactlyItsFourKeys) {
    const QStringList menu = projectsMenuTutorialContents().keys();
    // Keys it must not touch: an editor step and another screen's flag.
    ASSERT_TRUE(flags().setArmed("scene3d_welcome", true));
    ASSERT_TRUE(defaults().setFlag("launchedBefore", true));
    // Taken after the two foreign keys are written, so it holds them and the final comparison
    // expects these two plus the menu's four.
    const std::vector<std::string> before = storedKeys();

    for (const bool armed : {true, false}) {
        SCOPED_TRACE(armed);
        EXPECT_TRUE(flags().setAllProjectsMenuTutorialFlags(armed));
        EXPECT_EQ(states(menu), allAt(menu, armed));
        EXPECT_TRUE(flags().isArmed("scene3d_welcome"));
        EXPECT_TRUE(defaults().flag("launchedBefore"));
    }

    // Cleared flags are written as false, not removed, and nothing else was added.
    std::vector<std::string> expected = before;
    for (const std::string& key : sorted(menu)) expected.push_back(key);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(storedKeys(), expected);
    // A flag that reads false may be cleared or absent; only contains() tells the two apart.
    for (const QString& key : menu) EXPECT_TRUE(defaults().contains(key)) << key.toStdString();
}

// Writing false must still store the keys, although the steps read the same as before. The exact
// list also shows that no menu key and no extra marker came along.
TEST_F(TutorialFlags, TheEditorWriterAddsOnlyTheEditorSteps) {
    EXPECT_TRUE(flags().setAllTutorialStepsShown(false));
    EXPECT_EQ(storedKeys(), sorted(scene3dTutorialContents().keys()));
}

} // namespace
