// The developer menu: its entries, what each one does to the core, the user defaults and
// the globals, the alerts that follow, the upload's outcome, the screens and pop-ups it
// opens, the identifier switch, and that only developer mode opens it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/AppShell/Controls/MultiLineButton.h"
#include "GUI/AppShell/FirstLaunchData.h"
#include "GUI/AppShell/Screens/Developer/DeveloperCell.h"
#include "GUI/AppShell/Screens/Developer/DeveloperMenu.h"
#include "GUI/AppShell/Screens/Tests/DeveloperMenuFixture.h"
#include "GUI/AppShell/VxAlertController.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/NavigationBar.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/NavigationItem.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/Presenter.h"
#include "GUI/Toolkit/Symbols.h"
#include "GUI/Toolkit/TableView.h"
#include "GUI/Toolkit/Window.h"
#include "GUI/Tutorial/Flags/TutorialContentTable.h"
#include "GUI/Tutorial/Flags/TutorialContents.h"
#include "GUI/Tutorial/Flags/TutorialFlags.h"
#include "Platform/LogCapture.h"
#include "Platform/Logger.h"

namespace shell::testing {
namespace {

using toolkit::IndexPath;

// One expected row. popup holds the start of the entry's pop-up text, or is empty when the entry
// must have none; symbol is compared with the cell's image name.
struct Entry {
    const char* section;
    const char* title;
    const char* popup;
    const char* symbol;
};

// Kept in menu order, section by section, because the order test walks it with one running index.
// The test of entries without a pop-up text reads the same list, so a new menu entry needs its row
// here at the matching place.
const std::vector<Entry>& expectedEntries() {
    static const std::vector<Entry> entries{
        {"3D", "Dump Textures", "Dump Textures", "spigot"},
        {"3D", "Dump Materials", "Dump Materials", "spigot.fill"},
        {"Online Database", "Online DB Simulate Update", "Simulate Database Update", "hourglass"},
        {"Online Database", "Online DB Delete Locally", "Delete Local Database", "trash"},
        {"Trophies", "Reset Trophies", "Reset Trophies Locally and Reset Rank\n",
         "externaldrive.badge.minus"},
        {"Trophies", "Unlock All Trophies", "Unlock All Trophies Locally", "gamecontroller"},
        {"Sketchfab", "Upload on Sketchfab", "Current project uploaded to Sketchfab", "cube"},
        {"First Launch", "Reset First Launch", "First launch reset", "1.circle"},
        {"Library", "Show Screenshots Library", "", "photo.on.rectangle.angled"},
        {"VR", "Export VR", "", "binoculars"},
        {"Tutorial", "Test Tutorial Controller", "", "tram.fill.tunnel"},
        {"Tutorial", "Reset Start Tutorial",
         "Start Tutorial Reset\nYou should quit Projects Menu to see reset works.", "sportscourt"},
        {"Tutorial", "Reset Tutorial Project",
         "Tutorial Project Reset\nYou should open Tutorial Project manually to see reset works.",
         "wand.and.stars"},
        {"Custom Alerts", "Present standard pop-up", "", "rectangle.inset.filled"},
        {"Custom Alerts", "Present no title pop-up", "", "dock.rectangle"},
        {"Custom Alerts", "Present no action pop-up", "", "menubar.rectangle"},
        {"Custom Alerts", "Present no title & no action pop-up", "", "rectangle"},
        {"iCloud Alerts", "Present iCloud conflict pop-up", "", "exclamationmark.icloud"},
        {"iCloud Alerts", "Present iCloud delete pop-up", "", "xmark.icloud"},
        {"Browser", "Show Objects and Textures Id", "", "minus.plus.and.fluid.batteryblock"},
    };
    return entries;
}

// Where the entry of that title sits.
IndexPath pathOf(const DeveloperViewController& menu, const QString& title) {
    // The first matching title wins, and the result counts from zero: "Unlock All Trophies" is the
    // second cell of the third section, so its path is {2, 1}. An unknown title records a failure
    // but does not stop the test, which goes on with a default path.
    const auto& sections = menu.devSection();
    for (size_t s = 0; s < sections.size(); ++s)
        for (size_t i = 0; i < sections[s].cells.size(); ++i)
            if (sections[s].cells[i].title == title)
                return IndexPath{static_cast<int>(s), static_cast<int>(i)};
    ADD_FAILURE() << "no entry " << title.toStdString();
    return {};
}

TEST_F(DeveloperMenuTest, TheTwentyEntriesComeInTheirElevenSectionsInOrder) {
    DeveloperViewController& menu = openMenu();
    std::vector<std::string> texts;
    QStringList sectionTitles;
    for (const DevSection& section : menu.devSection()) {
        sectionTitles.append(section.title);
        for (const DevCell& cell : section.cells) {
            texts.push_back(section.title.toStdString() + " | " + cell.title.toStdString() + " | " +
                            cell.image.toStdString());
            EXPECT_TRUE(cell.operation) << cell.title.toStdString();
        }
    }
    EXPECT_EQ(sectionTitles.size(), 11);
    // Fatal on a mismatch, because the loop below indexes the expected list without a bounds
    // check.
    ASSERT_EQ(texts.size(), expectedEntries().size());
    size_t index = 0;
    for (const DevSection& section : menu.devSection())
        for (const DevCell& cell : section.cells) {
            // The index runs on across sections: the first cell of the second section is compared
            // with entry 2, not with entry 0.
            const Entry& expected = expectedEntries()[index++];
            SCOPED_TRACE(expected.title);
            EXPECT_EQ(section.title, QString::fromUtf8(expected.section));
            EXPECT_EQ(cell.title, QString::fromUtf8(expected.title));
            EXPECT_EQ(cell.image, QString::fromUtf8(expected.symbol));
            // The two long texts are checked by their beginning.
            if (*expected.popup) {
                EXPECT_TRUE(cell.textPopup.startsWith(QString::fromUtf8(expected.popup)));
            } else {
                // Checked apart from the prefix case because every string starts with the empty
                // one, so startsWith would accept a pop-up text that should not be there.
                EXPECT_TRUE(cell.textPopup.isEmpty());
            }
            // Every symbol the menu names is drawn.
            EXPECT_TRUE(toolkit::Symbols::exists(cell.image));
        }
}

TEST_F(DeveloperMenuTest, TheMenuIsTitledAndClosesFromItsBar) {
    DeveloperViewController& menu = openMenu();
    EXPECT_EQ(menu.navigationItem().title(), DeveloperViewController::menuTitle());
    EXPECT_EQ(menuStack()->navigationBar()->backgroundColor(), toolkit::Palette::vmraMainColor().toQColor());
    EXPECT_EQ(menu.identifier(), QStringLiteral("DeveloperCell"));
    // The menu has no selected path until an entry runs; the core entries test sees it filled
    // after a click.
    EXPECT_FALSE(menu.indexPath().has_value());
    EXPECT_EQ(menu.tableView()->numberOfSections(), 11);
    DeveloperCell* first = cellAt(IndexPath{0, 0});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->titleLabel()->text(), QStringLiteral("Dump Textures"));
    EXPECT_EQ(first->iconName(), QStringLiteral("spigot"));
    // Widget heights are whole numbers, so the constant is cut to an int before the comparison.
    EXPECT_EQ(first->height(), static_cast<int>(DeveloperViewController::kRowHeight));
    EXPECT_EQ(first->selectionStyle(), toolkit::TableViewCell::SelectionStyle::None);
}

// What one click must cause. coreCalls is the full list of calls expected from it, in order, so an
// extra call fails the test just as a missing one does.
struct Action {
    const char* title;
    std::vector<std::string> coreCalls;
    // The alert's message after the click; none when empty.
    const char* alert;
};

TEST_F(DeveloperMenuTest, EachCoreEntryCallsItsOperationOnceThenShowsItsPopUp) {
    const Action actions[] = {
        {"Dump Textures", {"dumpTextures"}, "Dump Textures"},
        {"Dump Materials", {"dumpMaterials"}, "Dump Materials"},
        {"Online DB Simulate Update", {"simulateDatabaseUpdate"}, "Simulate Database Update"},
        {"Online DB Delete Locally", {"deleteLocalDatabase"}, "Delete Local Database"},
        {"Reset Trophies", {"resetTrophies"}, "Reset Trophies Locally and Reset Rank"},
        {"Unlock All Trophies", {"unlockAllTrophies"}, "Unlock All Trophies Locally"},
        {"Reset First Launch", {"setIsFirstLaunch true"}, "First launch reset"},
    };
    DeveloperViewController& menu = openMenu();
    for (const Action& action : actions) {
        SCOPED_TRACE(action.title);
        // Emptied in each round, so the count of one below covers this click alone and a second
        // alert from the same entry would show.
        alerts().clear();
        const IndexPath path = pathOf(menu, QString::fromUtf8(action.title));
        click(path);
        // The click has to leave the path of its own row in the menu, not that of the round
        // before.
        EXPECT_EQ(menu.indexPath(), path);
        // The comparison is exact in every round, so it relies on take leaving the log empty for
        // the next one.
        EXPECT_EQ(calls.take(), action.coreCalls);
        ASSERT_EQ(alerts().alerts().size(), 1) << log().join('\n').toStdString();
        const auto& shown = alerts().alerts().first();
        EXPECT_EQ(shown.title, DeveloperViewController::menuTitle());
        // A prefix is enough here: the trophies message, for one, goes on with a line break after
        // the words listed above.
        EXPECT_TRUE(shown.message.startsWith(QString::fromUtf8(action.alert))) << shown.message.toStdString();
        ASSERT_EQ(shown.actions.size(), 1);
        EXPECT_EQ(shown.actions.first().title, QStringLiteral("OK"));
        // The alert is answered and its closing run out before the next row is clicked.
        ASSERT_TRUE(alerts().press(QStringLiteral("OK")));
        finish();
    }
}

TEST_F(DeveloperMenuTest, EntriesWithoutAPopUpTextShowNoAlert) {
    DeveloperViewController& menu = openMenu();
    for (const Entry& entry : expectedEntries()) {
        // Ten of the twenty entries have an empty popup and go on from here; the others are
        // covered by the core, upload and reset tests.
        if (*entry.popup) continue;
        SCOPED_TRACE(entry.title);
        // The screens and pop-ups it opens go first, so the menu's rows stay in reach.
        menu.performEntry(pathOf(menu, QString::fromUtf8(entry.title)));
        finish();
        EXPECT_TRUE(alerts().alerts().isEmpty());
        toolkit::Window* window = toolkit::keyWindow();
        ASSERT_NE(window, nullptr);
        // Takes off what the entry presented, one controller a turn, until the menu's stack is on
        // top again. The presenter is asked afresh each time, after finish has let the last
        // dismissal end.
        while (window->presenter().topMost() != menuStack()) {
            window->presenter().topMost()->dismiss(false);
            finish();
        }
        // An entry may push a screen instead of presenting one, and the loop above does not remove
        // that, so the stack goes back to the menu as well.
        menuStack()->popToRoot(false);
        finish();
    }
}

TEST_F(DeveloperMenuTest, TheResetsWriteTheFlagsTheTutorialAndFirstLaunchStartFrom) {
    DeveloperViewController& menu = openMenu();
    toolkit::Defaults store = defaults();
    const QStringList projectsMenuKeys = tutorial::projectsMenuTutorialContents().keys();
    const QStringList editorKeys = tutorial::scene3dTutorialContents().keys();
    // The sizes are fixed first because the loops over these keys would pass without checking a
    // thing if a list came back empty.
    ASSERT_EQ(projectsMenuKeys.size(), 4);
    ASSERT_EQ(editorKeys.size(), 58);

    {
        SCOPED_TRACE("first launch");
        // The expected log line reports the core's answer beside the user default. The recording
        // core answers from this setting, so it is set by hand to make the line read true for
        // both.
        app->settings.answers.firstLaunch = true;
        // Starts at the opposite of the value expected, so finding true afterwards shows that the
        // entry wrote it.
        store.setFlag(QString::fromLatin1(FirstLaunchData::kFirstLaunch), false);
        platform::ScopedLogCapture log;
        menu.performEntry(pathOf(menu, QStringLiteral("Reset First Launch")));
        EXPECT_EQ(calls.take(), std::vector<std::string>{"setIsFirstLaunch true"});
        EXPECT_TRUE(store.flag(QString::fromLatin1(FirstLaunchData::kFirstLaunch)));
        EXPECT_TRUE(store.flag(QString::fromLatin1(FirstLaunchData::kFirstStep)));
        EXPECT_FALSE(store.flag(QString::fromLatin1(FirstLaunchData::kHasBeenLaunchedBefore)));
        EXPECT_TRUE(log.contains(platform::kLogInfo, "First launch, userDefaults: true, core: true"));
    }
    {
        SCOPED_TRACE("start tutorial");
        // SetUp leaves this state at 0, which is also what the reset must give; starting from 2
        // makes the change visible. The flags below are turned off for the same reason.
        tutorial::TutorialFlags::setProjectsMenuTutorialState(2);
        for (const QString& key : projectsMenuKeys) store.setFlag(key, false);
        menu.performEntry(pathOf(menu, QStringLiteral("Reset Start Tutorial")));
        EXPECT_EQ(tutorial::TutorialFlags::projectsMenuTutorialState(), 0);
        EXPECT_TRUE(AppGlobals::shared().isProjectsScreenVisible);
        for (const QString& key : projectsMenuKeys) EXPECT_TRUE(store.flag(key)) << key.toStdString();
        // This reset is done in the flags and the globals alone, so the core must not hear of it.
        EXPECT_TRUE(calls.take().empty());
    }
    {
        SCOPED_TRACE("tutorial project");
        // All 58 flags go off first, so one that the reset missed stays false and is named by its
        // key in the failure.
        for (const QString& key : editorKeys) store.setFlag(key, false);
        store.setFlag(QString::fromLatin1(FirstLaunchData::kProjectsMenuTutorialProject), false);
        AppGlobals::shared().shouldShowTutorialProject = false;
        menu.performEntry(pathOf(menu, QStringLiteral("Reset Tutorial Project")));
        // The block before left this state at 0, so 1 can only come from this entry. Moving the
        // blocks around would lose that.
        EXPECT_EQ(tutorial::TutorialFlags::projectsMenuTutorialState(), 1);
        EXPECT_TRUE(store.flag(QString::fromLatin1(FirstLaunchData::kProjectsMenuTutorialProject)));
        EXPECT_TRUE(AppGlobals::shared().shouldShowTutorialProject);
        for (const QString& key : editorKeys) EXPECT_TRUE(store.flag(key)) << key.toStdString();
    }
}

// The upload's alert once said it had succeeded as soon as the upload started, whatever
// became of it: it now waits for the service's answer.
TEST_F(DeveloperMenuTest, TheUploadAlertTellsHowTheUploadEnded) {
    // One way for an upload to end. uid is what the service answers, empty for a refusal; it is
    // not used when failsToStart is set, as the application then answers by itself.
    struct Case {
        const char* name;
        bool failsToStart;
        std::string uid;
        QString message;
    };
    const Case cases[] = {
        {"uploaded", false, "a1b2c3", DeveloperViewController::uploadedText()},
        {"refused by the service", false, "", DeveloperViewController::uploadFailedText()},
        {"could not start", true, "", DeveloperViewController::uploadFailedText()},
    };
    DeveloperViewController& menu = openMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        alerts().clear();
        // Set before the click, because an upload that cannot start gives its answer while the
        // click is still being handled.
        app->failsToStart = c.failsToStart;
        click(pathOf(menu, QStringLiteral("Upload on Sketchfab")));
        // The order matters: the callback has to be in place before the upload begins, or the
        // answer of one that fails to start would come with nobody listening.
        EXPECT_EQ(calls.take(), (std::vector<std::string>{"setSketchfabUploadCallback",
                                                          "uploadCurrentProjectToSketchfab"}));
        if (!c.failsToStart) {
            // Still running: nothing said yet.
            EXPECT_TRUE(alerts().alerts().isEmpty());
            // Plays the service's answer. The uid a1b2c3 comes with an address ending in it, while
            // an empty uid comes with an empty address, as for a refusal.
            app->finishUpload(c.uid, c.uid.empty() ? "" : "https://models.example/" + c.uid);
            settle();
        }
        // One alert in all three cases: the upload that could not start has already reported
        // through the same callback, so finishUpload is not called for it a second time.
        ASSERT_EQ(alerts().alerts().size(), 1);
        EXPECT_EQ(alerts().alerts().first().title, DeveloperViewController::menuTitle());
        EXPECT_EQ(alerts().alerts().first().message, c.message);
        ASSERT_TRUE(alerts().press(QStringLiteral("OK")));
        finish();
    }
}

TEST_F(DeveloperMenuTest, TheScreenEntriesPushTheirScreenOnlyWhenItIsOfTheRequiredClass) {
    struct Case {
        const char* title;
        const char* pushed;
        toolkit::PresentationStyle style;
        toolkit::Transition transition;
    };
    const Case cases[] = {
        {"Show Screenshots Library", "Library", toolkit::PresentationStyle::FullScreen,
         toolkit::Transition::CrossDissolve},
        {"Test Tutorial Controller", "Trophies", toolkit::PresentationStyle::FullScreen,
         toolkit::Transition::CrossDissolve},
        // Left in the style it was made with.
        {"Export VR", "VrDescription", toolkit::PresentationStyle::FullScreen, toolkit::Transition::None},
    };
    DeveloperViewController& menu = openMenu();
    for (const Case& c : cases) {
        // The required class comes first and is popped again, then the other class. The second
        // round pushes nothing, so it can leave through continue without popping.
        for (bool other : {false, true}) {
            SCOPED_TRACE(std::string(c.title) + (other ? " (other class)" : ""));
            // The registered maker reads this when the click asks for the screen, so it has to be
            // set before the click.
            registeredMakeOtherClass = other;
            clearLog();
            click(pathOf(menu, QString::fromUtf8(c.title)));
            finish();
            toolkit::ViewController* top = menuStack()->topViewController();
            if (other) {
                // The menu itself must still be on top: a screen of another class is dropped
                // without a push and without an error.
                EXPECT_EQ(top, &menu);
                EXPECT_TRUE(log(QStringLiteral("push")).isEmpty());
                continue;
            }
            ASSERT_NE(top, nullptr);
            EXPECT_EQ(top->objectName(), QString::fromUtf8(c.pushed));
            // The whole list is compared, so a screen pushed twice would fail as well.
            EXPECT_EQ(log(QStringLiteral("push")),
                      QStringList{QStringLiteral("push %1 on NavigationController").arg(c.pushed)});
            EXPECT_EQ(top->modalPresentationStyle(), c.style);
            EXPECT_EQ(top->modalTransitionStyle(), c.transition);
            EXPECT_TRUE(alerts().alerts().isEmpty());
            menuStack()->popToRoot(false);
            finish();
        }
    }
}

TEST_F(DeveloperMenuTest, TheCloudAlertsShowAtOnceOverTheTopScreenInDeveloperMode) {
    struct Case {
        const char* title;
        const char* alert;
    };
    const Case cases[] = {{"Present iCloud conflict pop-up", "ConflictAlert"},
                          {"Present iCloud delete pop-up", "DeleteAlert"}};
    DeveloperViewController& menu = openMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The log keeps the alert of the round before, and the comparison below expects exactly
        // one line.
        clearLog();
        click(pathOf(menu, QString::fromUtf8(c.title)));
        EXPECT_EQ(
            log(QStringLiteral("present")),
            QStringList{QStringLiteral("present %1 on NavigationController overCurrentContext crossDissolve "
                                       "immediately")
                            .arg(c.alert)});
        // Asked of the navigation stack, not of the menu, because the alert is presented on the
        // top screen, which is the stack that holds the menu.
        toolkit::ViewController* shown = menuStack()->presentedViewController();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->objectName(), QString::fromUtf8(c.alert));
        // Reading a property that was never set gives an invalid variant, which turns into false,
        // so a missing mark fails here too.
        EXPECT_TRUE(shown->property("isDevMode").toBool());
        shown->dismiss(false);
        finish();
    }
    // Another class under the name: nothing.
    registeredMakeOtherClass = true;
    // Needed because the delete alert's line is still in the log and would be taken for a new
    // presentation.
    clearLog();
    click(pathOf(menu, QStringLiteral("Present iCloud conflict pop-up")));
    EXPECT_TRUE(log(QStringLiteral("present")).isEmpty());
}

TEST_F(DeveloperMenuTest, TheTestPopUpsShowOnlyThePartsAsked) {
    // Which parts a test pop-up must show; the description and the cancel button are expected in
    // all four cases.
    struct Case {
        const char* title;
        bool hasTitle;
        bool hasAction;
    };
    const Case cases[] = {{"Present standard pop-up", true, true},
                          {"Present no title pop-up", false, true},
                          {"Present no action pop-up", true, false},
                          {"Present no title & no action pop-up", false, false}};
    DeveloperViewController& menu = openMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        click(pathOf(menu, QString::fromUtf8(c.title)));
        finish();
        auto* alert = qobject_cast<VxAlertController*>(menuStack()->presentedViewController());
        ASSERT_NE(alert, nullptr);
        // isHidden tells whether the label itself was hidden, so the answer does not depend on
        // whether its parents are on screen.
        EXPECT_EQ(alert->titleLabel()->isHidden(), !c.hasTitle);
        if (c.hasTitle) {
            EXPECT_EQ(alert->titleLabel()->text(), QStringLiteral("Test"));
        }
        EXPECT_EQ(alert->descriptionLabel()->text(), DeveloperViewController::testAlertDescription());
        EXPECT_EQ(alert->cancelButton()->titleFor(toolkit::Button::State::Normal), QStringLiteral("Cancel"));
        EXPECT_EQ(alert->actionButton()->isHidden(), !c.hasAction);
        // Opened only once the pop-up is up, so it holds what the button does and nothing logged
        // while showing it.
        platform::ScopedLogCapture log;
        if (c.hasAction) {
            // The action's callback does nothing but log, and that line is the only sign that it
            // ran.
            alert->actionButtonTouched();
            EXPECT_TRUE(log.contains(platform::kLogInfo, "Pop-up action callback"));
        } else {
            // Used where there is no action button. An empty log shows that cancelling does not
            // run the callback by mistake.
            alert->cancelButtonTouched();
            EXPECT_TRUE(log.entries.empty());
        }
        finish();
        // Both buttons must close the pop-up, which also leaves the menu free for the next case.
        EXPECT_EQ(menuStack()->presentedViewController(), nullptr);
    }
}

TEST_F(DeveloperMenuTest, TheIdentifierSwitchFlipsTheFlagAndRetitlesItsRowForGood) {
    // Set before the menu is opened, so its entry starts with the title that offers to hide the
    // identifiers.
    AppGlobals::shared().showsCatalogueIds = true;
    DeveloperViewController& menu = openMenu();
    EXPECT_EQ(menu.idTitle(), DeveloperViewController::hideIdsTitle());
    // Looked up once and kept: the click changes the title, so a later search for the old one
    // would fail, while the entry stays at the same place.
    const IndexPath path = pathOf(menu, DeveloperViewController::hideIdsTitle());
    DeveloperCell* row = cellAt(path);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->titleLabel()->text(), DeveloperViewController::hideIdsTitle());

    click(path);
    EXPECT_FALSE(AppGlobals::shared().showsCatalogueIds);
    EXPECT_EQ(menu.idTitle(), DeveloperViewController::showIdsTitle());
    // The cell is fetched again instead of using row, so the check does not depend on the old cell
    // still being in use.
    EXPECT_EQ(cellAt(path)->titleLabel()->text(), DeveloperViewController::showIdsTitle());
    EXPECT_TRUE(alerts().alerts().isEmpty());

    // Out of view and back: the row is made again from the entry.
    ASSERT_NE(cellAt(IndexPath{0, 0}), nullptr);
    // Shows that scrolling to the first row really dropped this one. Otherwise the next check
    // could be reading the same cell, not one filled again from the entry.
    EXPECT_EQ(menu.tableView()->visibleCell(path), nullptr);
    EXPECT_EQ(cellAt(path)->titleLabel()->text(), DeveloperViewController::showIdsTitle());

    // A second click goes the other way, so the entry is a switch and not a one-time change.
    click(path);
    EXPECT_TRUE(AppGlobals::shared().showsCatalogueIds);
    EXPECT_EQ(cellAt(path)->titleLabel()->text(), DeveloperViewController::hideIdsTitle());
}

// A menu whose first entry names a symbol nobody drew.
class MenuWithUnknownSymbol : public DeveloperViewController {
public:
    // The base fills the sections first, since front() needs at least one section with one cell;
    // then only the first image name is replaced. The rest of that entry, its operation and pop-up
    // text included, stays as it was.
    void buildSections() override {
        DeveloperViewController::buildSections();
        sectionsForTest().front().cells.front().image = QStringLiteral("no.such.symbol");
    }
    // The cast only drops the const of the reference devSection() returns, so the change lands in
    // that same list and not in a copy.
    std::vector<DevSection>& sectionsForTest() { return const_cast<std::vector<DevSection>&>(devSection()); }
};

TEST_F(DeveloperMenuTest, AnUnknownSymbolLeavesTheRowWithoutIconAndTheEntryStillRuns) {
    home = new StandIn(QStringLiteral("Home"));
    window(QSize(375, 667), home);
    // The menu is put up by hand because openMenu goes through presentDeveloperMenu, which takes
    // no menu of the test's own. Setting the member lets cellAt and click work as usual.
    menu = new MenuWithUnknownSymbol();
    home->present(new toolkit::NavigationController(menu), toolkit::PresentationStyle::Sheet,
                  toolkit::Transition::None, false);
    finish();
    DeveloperCell* row = cellAt(IndexPath{0, 0});
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->iconName().isEmpty());
    // The neighbouring row still has its icon, so the unknown name affects its own row alone.
    EXPECT_EQ(cellAt(IndexPath{0, 1})->iconName(), QStringLiteral("spigot.fill"));
    // openMenu would have cleared this log; without it the test has to do so before the click.
    calls.clear();
    click(IndexPath{0, 0});
    EXPECT_EQ(calls.take(), std::vector<std::string>{"dumpTextures"});
    EXPECT_EQ(alerts().alerts().size(), 1);
}

TEST_F(DeveloperMenuTest, OnlyDeveloperModeOpensTheMenuAsASheetThatEscCloses) {
#ifndef NDEBUG
    // GTEST_SKIP returns from the test at once, so what follows runs only in builds that define
    // NDEBUG.
    GTEST_SKIP() << "a debug build is always in developer mode";
#endif
    home = new StandIn(QStringLiteral("Home"));
    window(QSize(375, 667), home);
    settle();
    // SetUp turned developer mode on for every test here, so it is taken away first; TearDown puts
    // back what the process started with.
    qunsetenv(kDeveloperModeVariable);
    EXPECT_FALSE(isDeveloperModeEnabled());
    for (const char* value : {"", "0", "yes"}) {
        // The empty string stands for the unset variable, which is left as it is in that round.
        // "0" and "yes" then show that being set is not enough to open the menu.
        if (*value) qputenv(kDeveloperModeVariable, value);
        presentDeveloperMenu(*home);
        finish();
        EXPECT_EQ(home->presentedViewController(), nullptr) << value;
    }
    EXPECT_TRUE(log(QStringLiteral("present")).isEmpty());

    qputenv(kDeveloperModeVariable, "1");
    presentDeveloperMenu(*home);
    finish();
    // The log was empty just before, so this one line also shows that the sheet was presented
    // once.
    EXPECT_EQ(log(QStringLiteral("present")),
              QStringList{QStringLiteral("present NavigationController on Home sheet none animated")});
    ASSERT_NE(menuStack(), nullptr);
    EXPECT_NE(qobject_cast<DeveloperViewController*>(menuStack()->rootViewController()), nullptr);
    // Esc may close a sheet only while it is not modal in this sense, so this is the condition the
    // key press below relies on.
    EXPECT_FALSE(menuStack()->isModalInPresentation());
    toolkit::testing::key(toolkit::keyWindow(), Qt::Key_Escape);
    finish();
    EXPECT_EQ(home->presentedViewController(), nullptr);
}

} // namespace
} // namespace shell::testing
