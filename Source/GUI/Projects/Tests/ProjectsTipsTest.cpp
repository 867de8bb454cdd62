// The projects screen's first-run tips: which tip comes on which target, over the dim
// layer, what ending each one does, a window resize while a tip shows, the review request,
// a window without tabs, the dim layer as the user sees it, and one run on the tutorial's
// real showcase helper. The screen sits in the shell's tab bar controller, in a
// navigation stack; its showcases are recorded unless a test says otherwise.
#include <gtest/gtest.h>

#include <QPointer>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/AppShell/TabBarController.h"
#include "GUI/Projects/FolderCell.h"
#include "GUI/Projects/ProjectCell.h"
#include "GUI/Projects/ProjectsViewController.h"
#include "GUI/Projects/Tests/ProjectsScreenFixture.h"
#include "GUI/Projects/TipShowcases.h"
#include "GUI/Toolkit/BarButtonItem.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/NavigationItem.h"
#include "GUI/Toolkit/OverlayHost.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/TabBar.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/Testing/PixelProbe.h"
#include "GUI/Toolkit/Window.h"
#include "GUI/Tutorial/Flags/TutorialFlags.h"
#include "GUI/Tutorial/MaterialShowcase.h"
#include "GUI/Tutorial/TutorialHelper.h"
#include "Platform/LogCapture.h"

namespace projects::testing {
namespace {

using Strings = std::vector<std::string>;

// Names of the entries the tests set up in the user defaults before the screen appears. The three
// projects_menu names do double duty: the screen also hands them to the showcases as the key of
// the tip, so they turn up again in the recorder's call lines.
const QString kFirstLaunch = QStringLiteral("firstLaunch");
const QString kWelcome = QStringLiteral("projects_menu_welcome");
const QString kToProfile = QStringLiteral("projects_menu_to_profile");
const QString kTutorialProject = QStringLiteral("projects_menu_tutorial_project");
const QString kLaunches = QStringLiteral("numberOfTimesLaunched");

// Notes every call; holds the last completion until the test ends the showcase, as the
// tutorial's helper would: by the target, or by the skip button (which sets its flag).
class RecordingTipShowcases : public TipShowcases {
public:
    // The three presenting calls share one path: remember the target, then let shown() log a line
    // and keep the completion. Item 0 with the welcome key gives "tabBarItem 0
    // projects_menu_welcome", the exact text the tests compare.
    void presentOnTabBarItem(toolkit::TabBar* tabBar, int itemIndex, const QString& key,
                             std::function<void()> completion) override {
        target = tabBar;
        shown("tabBarItem " + std::to_string(itemIndex) + " " + key.toStdString(), std::move(completion));
    }
    void presentOnBarButtonItem(toolkit::BarButtonItem* item, const QString& key, toolkit::SizeClass::Case,
                                std::function<void()> completion) override {
        // The item and its view are kept apart: a bar button item may come without a view, and the
        // tests compare the item itself with the navigation item's left item.
        target = item ? item->view() : nullptr;
        barItem = item;
        shown("barButtonItem " + key.toStdString(), std::move(completion));
    }
    // The size class is left unnamed and out of the line, so a test cannot tell from the recorder
    // which one was passed.
    void presentOnView(QWidget* view, const QString& key, toolkit::SizeClass::Case,
                       std::function<void()> completion) override {
        target = view;
        shown("view " + key.toStdString(), std::move(completion));
    }
    bool skipButtonTouched() const override { return skipped; }
    // Leaves onScreen set: the showcase is still up, it has just lost what would run at its end. A
    // completeShowcase() after this takes it down and runs nothing, which is how a resize can
    // remove a tip without moving on to the next one.
    void dropPendingCompletion() override {
        calls.push_back("dropPendingCompletion");
        completion = nullptr;
    }
    // The call is logged even when nothing is on screen, but finish() runs just for a showcase
    // that is up. Arguments true, false give "completeShowcase animated".
    void completeShowcase(bool animated, bool didTapTarget) override {
        calls.push_back(std::string("completeShowcase") + (animated ? " animated" : "") +
                        (didTapTarget ? " tapped" : ""));
        if (onScreen) finish();
    }

    // The user ends the showcase on screen.
    void end(bool bySkipButton = false) {
        // A failed ASSERT leaves this method and not the test that called it; the test goes on
        // with the failure recorded.
        ASSERT_TRUE(onScreen) << "no showcase on screen";
        // Set before finish(), because the completion may ask skipButtonTouched() while it runs.
        // Nothing here sets it back to false: a test that ends several showcases has to replace
        // the recorder in between.
        if (bySkipButton) skipped = true;
        finish();
    }

    Strings calls;
    QPointer<QObject> target;
    QPointer<toolkit::BarButtonItem> barItem;
    bool onScreen = false;
    bool skipped = false;
    std::function<void()> completion;

private:
    // A showcase presented while another is up takes its place: the earlier completion is
    // overwritten and never run.
    void shown(std::string call, std::function<void()> done) {
        calls.push_back(std::move(call));
        completion = std::move(done);
        onScreen = true;
    }
    // The state is emptied before the completion runs, since a completion may present the next tip
    // and so come back into shown(). Clearing afterwards would wipe out the new showcase's
    // completion and its onScreen mark.
    void finish() {
        onScreen = false;
        // Moved to a local so that the function stays alive while it runs, even if shown() stores
        // another in the member. A moved-from std::function has an unspecified value, hence the
        // explicit null on the next line.
        const std::function<void()> done = std::move(completion);
        completion = nullptr;
        if (done) done();
    }
};

class ProjectsTips : public ProjectsScreenTest {
protected:
    void TearDown() override {
        // The state is static and outlives the fixture; a test that left it at 1 or 2 would
        // otherwise pass it on to the next one.
        tutorial::TutorialFlags::setProjectsMenuTutorialState(0);
        ProjectsScreenTest::TearDown();
    }

    // What a first launch leaves: every tip due but the tutorial project's.
    void firstLaunch() {
        // Welcome and profile are both due, yet one tip shows at a time: the profile tip follows
        // from the end of the welcome tip.
        defaults().setFlag(kFirstLaunch, true);
        defaults().setFlag(kWelcome, true);
        defaults().setFlag(kToProfile, true);
        defaults().setFlag(kTutorialProject, false);
    }
    // What the sign-in screen leaves for the next appearance.
    void tutorialProjectDue() {
        // The other three are written too, so that a case that runs after another in the same test
        // does not inherit a due welcome or profile tip.
        defaults().setFlag(kFirstLaunch, false);
        defaults().setFlag(kWelcome, false);
        defaults().setFlag(kToProfile, false);
        defaults().setFlag(kTutorialProject, true);
    }

    // The screen in a navigation stack, the first tab of the shell's tab bar controller
    // (or alone in the stack without it), appeared, its posted showcases run.
    ProjectsViewController& showTips(bool inTabs = true, TipShowcases* showcases = nullptr) {
        tips = new ProjectsViewController(&queue);
        // Must come before the window is shown, as the tips are asked for during the appearance.
        // The pointer is to the fixture's own recorder unless a test passes another, such as the
        // shared showcases over the real helper.
        tips->setTipShowcases(showcases ? showcases : &recorder);
        auto* stack = new toolkit::NavigationController(tips);
        toolkit::ViewController* root = stack;
        if (inTabs) {
            tabs = new shell::TabBarController();
            tabs->setViewControllers({stack});
            root = tabs;
        }
        // Kept as a QPointer: tests resize the window through it, or delete it to start over with
        // a new one, after which it reads null.
        shown = &window(QSize(1024, 768), root);
        settle();
        toolkit::layoutIfNeeded(tips->collectionView());
        return *tips;
    }

    // Looks up overlays of the dim kind alone, so other overlays on the window do not count.
    // Without a window, or once it is deleted, the list is empty.
    QList<QWidget*> dims() const {
        return shown ? shown->overlays().overlays(QString::fromLatin1(toolkit::OverlayHost::kDim))
                     : QList<QWidget*>{};
    }

    RecordingTipShowcases recorder;
    QPointer<ProjectsViewController> tips;
    QPointer<shell::TabBarController> tabs;
    QPointer<toolkit::Window> shown;
};

TEST_F(ProjectsTips, AFirstLaunchShowsTheWelcomeTipThenTheProfileTipThenOpensTheProfile) {
    addProject("u1", "House", 2);
    firstLaunch();
    showTips();
    ASSERT_EQ(recorder.calls, (Strings{"tabBarItem 0 projects_menu_welcome"}));
    EXPECT_EQ(recorder.target, tabs->tabBar());
    ASSERT_EQ(dims().size(), 1);
    EXPECT_EQ(dims().first(), tips->transparentBackground());
    EXPECT_EQ(dims().first()->geometry(), shown->rect());

    // Guarded, since the layer may be deleted as it is taken down; the pointer then reads null
    // instead of dangling.
    QPointer<QWidget> welcomeDim = dims().first();
    recorder.end();
    // The welcome's dim layer goes; the profile tip dims the window anew and comes on
    // the next turn.
    EXPECT_FALSE(shown->overlays().contains(welcomeDim.data()));
    // Checked before settle(): the flag is cleared within the completion itself, while the profile
    // tip has only been posted, so the recorder still holds one call.
    EXPECT_FALSE(defaults().flag(kWelcome));
    EXPECT_EQ(recorder.calls.size(), 1u);
    settle();
    ASSERT_EQ(recorder.calls,
              (Strings{"tabBarItem 0 projects_menu_welcome", "barButtonItem projects_menu_to_profile"}));
    EXPECT_EQ(recorder.barItem, tips->navigationItem().leftItem());
    EXPECT_EQ(dims().size(), 1);

    // Nobody is signed in: the profile leads to the sign-in screen, asked for by name.
    int signInAsked = 0;
    // Making no screen is enough here: the counter shows that the name was asked for, and nothing
    // gets presented.
    toolkit::ScreenRegistry::registerScreen(QStringLiteral("SignViewController"), {},
                                            [&signInAsked]() -> toolkit::ViewController* {
                                                ++signInAsked;
                                                return nullptr;
                                            });
    recorder.end();
    settle();
    EXPECT_TRUE(dims().isEmpty());
    EXPECT_EQ(signInAsked, 1);
    EXPECT_TRUE(callsMatching("setCurrentProject").empty());
}

TEST_F(ProjectsTips, TheTutorialProjectTipOpensTheFirstProjectOrIsClearedBySkipping) {
    struct Case {
        const char* name;
        bool skip;
        bool withFolder;
        Strings opened;
        int state;
        bool keyAfter;
    };
    // State 1 is set as the tip shows and stays when the target ends it; the skip button moves it
    // to 2. The key goes the other way about: a tap leaves it set, skipping clears it.
    const Case cases[] = {
        {"by the target", false, false, {"setCurrentProject tuto"}, 1, true},
        {"by the target, folders listed too", false, true, {"setCurrentProject tuto"}, 1, true},
        {"by the skip button", true, false, {}, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        app->tree.answers.projects.clear();
        app->tree.folderPaths.clear();
        // A fresh value also resets the skip mark. The screen is given the same address on each
        // pass, as the member is assigned and not replaced.
        recorder = RecordingTipShowcases();
        tutorialProjectDue();
        // Saved at 0 against 9 for House, so by date it would come last; being the tutorial puts
        // it in the first cell, ahead of the folder as well.
        addProject("tuto", "Tuto", 0, {}, true);
        addProject("u2", "House", 9);
        if (c.withFolder) app->tree.folderPaths = {"Clients"};
        showTips();
        ASSERT_EQ(recorder.calls, (Strings{"view projects_menu_tutorial_project"}));
        EXPECT_TRUE(qobject_cast<ProjectCell*>(recorder.target.data()));
        EXPECT_EQ(recorder.target, tips->collectionView()->visibleCell({0, 0}));
        EXPECT_EQ(tutorial::TutorialFlags::projectsMenuTutorialState(), 1);
        EXPECT_EQ(dims().size(), 1);

        // Counted after the screen has appeared, so that its first listing is not taken for the
        // one that skipping causes.
        const size_t listings = callsMatching("getProjects").size();
        recorder.end(c.skip);
        settle();
        EXPECT_TRUE(dims().isEmpty());
        EXPECT_EQ(callsMatching("setCurrentProject"), c.opened);
        EXPECT_EQ(tutorial::TutorialFlags::projectsMenuTutorialState(), c.state);
        EXPECT_EQ(defaults().flag(kTutorialProject), c.keyAfter);
        // Skipped: the list is read again.
        EXPECT_EQ(callsMatching("getProjects").size() > listings, c.skip);
        // Takes the screen of this case away before the next one is built, so that two screens
        // never answer the same calls.
        delete shown.data();
    }
}

TEST_F(ProjectsTips, AFolderInTheFirstCellOpensTheFirstProjectAfterTheFolders) {
    // With no tutorial project the folders lead: Clients and Renovations are items 0 and 1, House
    // (saved at 2) is item 2 and Flat (saved at 1) item 3. The first cell is thus a folder, and u1
    // is the project opened.
    tutorialProjectDue();
    app->tree.folderPaths = {"Clients", "Renovations"};
    addProject("u1", "House", 2);
    addProject("u2", "Flat", 1);
    ::testing::internal::CaptureStdout();
    showTips();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("It is a folder, nothing to do\n"), std::string::npos) << out;
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_TRUE(dims().isEmpty());
    EXPECT_EQ(callsMatching("setCurrentProject"), (Strings{"setCurrentProject u1"}));
}

TEST_F(ProjectsTips, NoVisibleCellShowsNothing) {
    // The tip is due but nothing is listed, so there is no first cell to point at.
    tutorialProjectDue();
    showTips();
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_TRUE(dims().isEmpty());
    EXPECT_TRUE(callsMatching("setCurrentProject").empty());
}

TEST_F(ProjectsTips, AResizeTakesTheWelcomeTipDownWithoutItsCompletionAndShowsItAgain) {
    addProject("u1", "House", 2);
    firstLaunch();
    showTips();
    ASSERT_EQ(recorder.calls, (Strings{"tabBarItem 0 projects_menu_welcome"}));
    recorder.calls.clear();

    ::testing::internal::CaptureStdout();
    shown->resize(800, 600);
    settle();
    const std::string out = ::testing::internal::GetCapturedStdout();
    // Taken down first: nothing ran its completion (no profile tip, nothing opened).
    EXPECT_EQ(recorder.calls, (Strings{"dropPendingCompletion", "completeShowcase animated",
                                       "tabBarItem 0 projects_menu_welcome"}));
    // Still set because the completion did not run, which is also why the tip is due again after
    // the resize.
    EXPECT_TRUE(defaults().flag(kWelcome));
    EXPECT_TRUE(callsMatching("setCurrentProject").empty());
    // One line per tip key.
    for (const char* line : {"projects_menu_welcome true\n", "projects_menu_to_profile true\n",
                             "projects_menu_tutorial_project false\n"})
        EXPECT_NE(out.find(line), std::string::npos) << out;
    ASSERT_EQ(dims().size(), 1);
    EXPECT_EQ(dims().first()->geometry(), shown->rect());

    // Hidden: taken down, not shown again.
    recorder.calls.clear();
    // Nothing really covers the screen; this flag alone decides that the tip is not shown again.
    shell::AppGlobals::shared().isProjectsScreenVisible = false;
    shown->resize(1024, 768);
    settle();
    EXPECT_EQ(recorder.calls, (Strings{"dropPendingCompletion", "completeShowcase animated"}));
    EXPECT_TRUE(dims().isEmpty());
}

TEST_F(ProjectsTips, ALaunchCountAboveFiveWithNoTipDueAsksForOneReview) {
    // The two sides of the limit: 6 launches ask for a review, 5 do not.
    for (const int launches : {6, 5}) {
        SCOPED_TRACE(launches);
        tutorialProjectDue();
        // The call above leaves this one tip due; clearing it leaves none, as the review request
        // needs.
        defaults().setFlag(kTutorialProject, false);
        defaults().setInteger(kLaunches, launches);
        // Opened before the screen is shown, since the request is logged during the appearance.
        platform::ScopedLogCapture capture;
        showTips();
        int requests = 0;
        for (const platform::LogEntry& entry : capture.entries)
            if (entry.text.rfind("Review prompt requested", 0) == 0) ++requests;
        EXPECT_EQ(requests, launches > 5 ? 1 : 0);
        EXPECT_TRUE(recorder.calls.empty());
        delete shown.data();
    }
}

TEST_F(ProjectsTips, WithoutTabsNoDimLayerIsLeftAndTheGridStillTakesClicks) {
    addProject("u1", "House", 2);
    firstLaunch();
    showTips(false);
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_TRUE(dims().isEmpty());
    // No left bar item either: the profile tip dims nothing.
    tips->navigationItem().setLeftItem(nullptr);
    tips->presentProfileTip();
    settle();
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_TRUE(dims().isEmpty());
    // Cleared although no welcome tip could be shown: without a tab bar the tip is passed over,
    // not kept for later.
    EXPECT_FALSE(defaults().flag(kWelcome));

    toolkit::CollectionViewCell* cell = tips->collectionView()->visibleCell({0, 0});
    ASSERT_NE(cell, nullptr);
    toolkit::testing::tap(cell);
    settle();
    EXPECT_EQ(callsMatching("setCurrentProject"), (Strings{"setCurrentProject u1"}));
}

TEST_F(ProjectsTips, TheDimLayerDarkensTheGrid) {
    addProject("u1", "House", 2);
    toolkit::CollectionView* grid = nullptr;
    // The same window without and with the welcome tip.
    QColor plain;
    // The plain pass has to come first: it runs before any tip flag is set and gives the colour
    // that the second pass is measured against.
    for (const bool tip : {false, true}) {
        if (tip) firstLaunch();
        showTips();
        grid = tips->collectionView();
        // A point of the grid's background, below the cells.
        const QPoint point = grid->mapTo(shown.data(), QPoint(grid->width() / 2, grid->height() - 20));
        const QColor seen = toolkit::testing::colorAt(toolkit::testing::picture(shown.data()), point);
        if (!tip) {
            plain = seen;
            delete shown.data();
            continue;
        }
        // Under the layer a channel keeps 46 percent of its value: 255 becomes 117 and 200 becomes
        // 92. The comparison allows a difference of 3 for rounding.
        const auto dimmed = [](int channel) { return qRound(channel * 0.46); };
        EXPECT_TRUE(toolkit::testing::colorNear(
            seen, QColor(dimmed(plain.red()), dimmed(plain.green()), dimmed(plain.blue())), 3))
            << seen.name().toStdString() << " over " << plain.name().toStdString();
    }
}

TEST_F(ProjectsTips, OnTheRealHelperTheWelcomeShowcaseLeadsToTheProfileTip) {
    tutorial::TutorialHelper& helper = tutorial::TutorialHelper::shared();
    // The helper is shared by the whole process, so a completion or skip mark from an earlier test
    // is cleared before the screen uses it.
    helper.completion = nullptr;
    helper.skipButtonTouched = false;
    addProject("u1", "House", 2);
    firstLaunch();
    showTips(true, &sharedTipShowcases());
    QPointer<tutorial::MaterialShowcase> welcome = helper.showcase();
    ASSERT_NE(welcome, nullptr);
    EXPECT_EQ(helper.reference, kWelcome);
    EXPECT_EQ(tutorial::MaterialShowcase::showcasesOnKeyWindow(),
              QList<tutorial::MaterialShowcase*>{welcome.data()});
    ASSERT_EQ(dims().size(), 1);

    // A click on the target, the first tab's item (the tabs share the bar's width).
    toolkit::TabBar* bar = tabs->tabBar();
    // There is one tab here, so the item is as wide as the bar and the click lands in the bar's
    // middle; with two tabs it would land a quarter of the way along.
    const int itemWidth = bar->width() / static_cast<int>(tabs->viewControllers().size());
    toolkit::testing::tap(shown.data(), bar->mapTo(shown.data(), QPoint(itemWidth / 2, bar->height() / 2)));
    settle();
    EXPECT_EQ(helper.reference, kToProfile);
    ASSERT_NE(helper.showcase(), nullptr);
    // The welcome showcase may be gone already or still be animating away; both are fine as long
    // as it is no longer staying up.
    EXPECT_TRUE(!welcome || welcome->isDismissing());
    EXPECT_EQ(helper.showcase()->targetView(), tips->navigationItem().leftItem()->view());
    EXPECT_FALSE(defaults().flag(kWelcome));
    EXPECT_EQ(dims().size(), 1);

    // Leave nothing of this screen in the shared helper.
    helper.completion = nullptr;
    // The completion is dropped first, otherwise ending the profile showcase could go on to open
    // the profile.
    helper.showcase()->completeShowcaseWithAnimated(false, false);
    settle();
}

TEST_F(ProjectsTips, OnTheRealHelperTheTutorialShowcaseIsOverTheFirstCell) {
    tutorial::TutorialHelper& helper = tutorial::TutorialHelper::shared();
    helper.completion = nullptr;
    helper.skipButtonTouched = false;
    tutorialProjectDue();
    addProject("tuto", "Tuto", 0, {}, true);
    addProject("u2", "House", 9);
    showTips(true, &sharedTipShowcases());
    tutorial::MaterialShowcase* showcase = helper.showcase();
    ASSERT_NE(showcase, nullptr);
    QWidget* cell = tips->collectionView()->visibleCell({0, 0});
    ASSERT_NE(cell, nullptr);
    // In window coordinates and in floating point: the centre of a QRectF 200 wide lies at 100,
    // while an integer QRect would give 99.
    const QRectF cellFrame(cell->mapTo(shown.data(), QPoint(0, 0)), QSizeF(cell->size()));
    // Measured after the window's layout: where the user sees the cell.
    EXPECT_EQ(showcase->targetView(), cell);
    // Asserted, as the two checks below dereference it.
    ASSERT_TRUE(showcase->holeCentre());
    EXPECT_NEAR(showcase->holeCentre()->x(), cellFrame.center().x(), 1);
    EXPECT_NEAR(showcase->holeCentre()->y(), cellFrame.center().y(), 1);
    EXPECT_EQ(tutorial::TutorialFlags::projectsMenuTutorialState(), 1);
    ASSERT_EQ(dims().size(), 1);
    helper.completion = nullptr;
    showcase->completeShowcaseWithAnimated(false, false);
    settle();
}

} // namespace
} // namespace projects::testing
