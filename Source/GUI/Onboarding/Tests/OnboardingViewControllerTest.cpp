// The onboarding: its three pages, made once and kept; the dots under them, which follow
// the page shown and take no clicks; swipes without wrap-around; the version written at
// each load; and the end, from the launch screen to the projects screen, with the flag
// written only once the projects screen is on screen.
#include <gtest/gtest.h>

#include <QPointer>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/AppShell/LaunchViewController.h"
#include "GUI/Onboarding/OnboardingViewController.h"
#include "GUI/Onboarding/ShowProjects.h"
#include "GUI/Onboarding/SkipButton.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/NotificationCenter.h"
#include "GUI/Toolkit/PageControl.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/Presenter.h"
#include "GUI/Toolkit/Window.h"
#include "OnboardingFixture.h"

namespace {

using onboarding::OnboardingViewController;
using onboarding::testing::OnboardingTest;
using onboarding::testing::ProjectsStandIn;
using onboarding::testing::Registered;
using onboarding::testing::StandInPage;
using toolkit::PageViewController;

// Tests the onboarding controller with simple numbered pages in place of the real ones, from its
// first load to the projects screen that ends it. Most tests get a shown controller from
// shownOnboarding(), act on it by drags and taps, advance the clock past the transition and
// compare the page shown with the dot. The tests of the end read the log of presentations and ask
// launchedBefore() for the flag, while ProjectsStandIn notes how often it appeared and whether the
// flag was already set then. Both kinds of end are covered, with the onboarding as the window's
// root and with it presented by another screen.
constexpr const char* kAppVersion = OnboardingViewController::kAppVersionKey;

// A drag across the page's middle, `fraction` of its width, to the left (towards the
// next page) when negative.
void dragAcross(OnboardingViewController& onboarding, double fraction) {
    const QPoint centre = onboarding.rect().center();
    toolkit::testing::drag(&onboarding, centre,
                           centre + QPoint(static_cast<int>(fraction * onboarding.width()), 0));
}

TEST_F(OnboardingTest, OpensOnTheFirstOfThreePagesWithDotsOnTheSafeAreasBottom) {
    toolkit::DeviceProfile::Values phone = toolkit::testing::UiEnvironment::phone();
    // The bottom inset has to be in the profile before the onboarding is shown, since the dots are
    // placed above it.
    phone.safeAreaInsets.setBottom(34);
    toolkit::DeviceProfile::current().set(phone);
    OnboardingViewController& onboarding = shownOnboarding(QSize(375, 667));

    const QList<toolkit::ViewController*> pages = onboarding.orderedViewControllers();
    ASSERT_EQ(pages.size(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(dynamic_cast<StandInPage*>(pages[i])->number(), i);
    // Asking again must give the same objects, not three new pages.
    EXPECT_EQ(onboarding.orderedViewControllers(), pages);
    ASSERT_NE(shownPage(onboarding), nullptr);
    EXPECT_EQ(shownPage(onboarding)->number(), 0);
    EXPECT_TRUE(shownPage(onboarding)->isVisible());

    toolkit::PageControl* dots = onboarding.pageControl();
    EXPECT_EQ(dots->numberOfPages(), 3);
    EXPECT_EQ(dots->currentPage(), 0);
    EXPECT_EQ(dots->currentPageIndicatorTintColor(), toolkit::Palette::vmraMainColor().toQColor());
    EXPECT_EQ(dots->pageIndicatorTintColor(), toolkit::Palette::homeGrey().toQColor());
    EXPECT_TRUE(dots->isVisible());
    // Centred, 300 by 30, on top of the inset: the lower edge is at 667 - 34 = 633 and the upper
    // at 603. The left edge falls on 37.5, so the expected rect is rounded through toRect().
    EXPECT_EQ(dots->geometry(), QRectF((375 - 300) / 2.0, 667 - 34 - 30, 300, 30).toRect());
    // Above the page shown.
    EXPECT_EQ(onboarding.children().last(), dots);

    // The dots stay put when the window changes size.
    onboarding.window()->resize(500, 700);
    settle();
    EXPECT_EQ(dots->geometry(), QRect(100, 700 - 34 - 30, 300, 30));
}

TEST_F(OnboardingTest, AClickOnADotDoesNothing) {
    OnboardingViewController& onboarding = shownOnboarding();
    toolkit::PageControl* dots = onboarding.pageControl();
    // Dot 2 would be a jump over a page, dot 0 is the page already shown.
    for (int dot : {2, 0}) {
        toolkit::testing::tap(dots, dots->dotCentre(dot).toPoint());
        // Gives a page change the time to finish, if the click had started one; checking at once
        // could miss it.
        advance(PageViewController::kTransitionDuration);
        EXPECT_EQ(shownPage(onboarding)->number(), 0);
        EXPECT_EQ(dots->currentPage(), 0);
    }
}

TEST_F(OnboardingTest, SwipesTurnOnePageAtATimeWithoutWrappingAroundAndKeepThePages) {
    OnboardingViewController& onboarding = shownOnboarding();
    const QList<toolkit::ViewController*> made = onboarding.orderedViewControllers();
    // QPointers turn null when their object is deleted, so they can tell whether a page survived
    // the swipes and, at the end, whether it went with the window.
    QList<QPointer<toolkit::ViewController>> watched;
    for (toolkit::ViewController* page : made) watched.push_back(page);

    struct Step {
        const char* what;
        double fraction;
        int page;
    };
    // Begins and ends its first run with a swipe past an edge, where the page must stay. The last
    // step leaves the second page shown, which the visibility check below relies on with `i == 1`.
    const Step steps[] = {
        {"back from the first page", 0.6, 0}, {"on to the second", -0.6, 1},  {"on to the third", -0.6, 2},
        {"on from the third page", -0.6, 2},  {"back to the second", 0.6, 1}, {"back to the first", 0.6, 0},
        {"on to the second again", -0.6, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        dragAcross(onboarding, step.fraction);
        advance(PageViewController::kTransitionDuration);
        settle();
        ASSERT_NE(shownPage(onboarding), nullptr);
        EXPECT_EQ(shownPage(onboarding)->number(), step.page);
        EXPECT_EQ(onboarding.pageControl()->currentPage(), step.page);
        // Bringing in a page must not put it over the dots; the last child is drawn on top.
        EXPECT_EQ(onboarding.children().last(), onboarding.pageControl());
    }
    // The same three objects throughout, each loaded once, the one shown alone visible.
    for (int i = 0; i < 3; ++i) {
        ASSERT_FALSE(watched[i].isNull()) << "page " << i << " was deleted";
        EXPECT_EQ(onboarding.orderedViewControllers()[i], made[i]);
        // Coming back to a page shows it again without loading it a second time.
        EXPECT_EQ(dynamic_cast<StandInPage*>(made[i])->loads, 1);
        EXPECT_EQ(made[i]->isVisible(), i == 1);
    }

    // They go with the onboarding.
    delete onboarding.window();
    settle();
    for (const QPointer<toolkit::ViewController>& page : watched) EXPECT_TRUE(page.isNull());
}

// The dot starts out of step on purpose: the page is 2 and the dot 0. Its arrival at 2 can then
// come only from the swipe that was given up, which shows that the dot is set after such a swipe
// too.
TEST_F(OnboardingTest, ASwipeThatComesBackLeavesTheDotOnThePageStillShown) {
    OnboardingViewController& onboarding = shownOnboarding();
    // A page moves the controller itself (and sets the dot itself, which this one forgets).
    onboarding.setPage(onboarding.orderedViewControllers()[2], PageViewController::Direction::Forward, false);
    ASSERT_EQ(onboarding.pageControl()->currentPage(), 0);

    // Short of a quarter of the width: the page comes back, and the dot goes to it.
    dragAcross(onboarding, PageViewController::kSwipeFraction - 0.05);
    advance(PageViewController::kTransitionDuration);
    EXPECT_EQ(shownPage(onboarding)->number(), 2);
    EXPECT_EQ(onboarding.pageControl()->currentPage(), 2);

    // A completed swipe moves both.
    dragAcross(onboarding, 0.5);
    advance(PageViewController::kTransitionDuration);
    EXPECT_EQ(shownPage(onboarding)->number(), 1);
    EXPECT_EQ(onboarding.pageControl()->currentPage(), 1);
}

TEST_F(OnboardingTest, EveryLoadWritesTheApplicationsShortVersion) {
    // Our build's version, not the platform facade's version name.
    EXPECT_EQ(OnboardingViewController::shortVersion(), QStringLiteral(VELMORA_VERSION));
    EXPECT_NE(OnboardingViewController::shortVersion(), QStringLiteral("5.4.1"));
    // The old value is put back in each round, so the second controller has to write the version
    // itself and cannot pass on what the first one left.
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        ASSERT_TRUE(defaults().setString(QString::fromLatin1(kAppVersion), QStringLiteral("0.0.0-old")));
        auto* onboarding = new OnboardingViewController;
        // Creating the controller writes nothing yet; the version is stored when its view loads.
        EXPECT_EQ(defaults().string(QString::fromLatin1(kAppVersion)), QStringLiteral("0.0.0-old"));
        onboarding->loadViewIfNeeded();
        EXPECT_EQ(defaults().string(QString::fromLatin1(kAppVersion)), QStringLiteral(VELMORA_VERSION));
        delete onboarding;
    }
}

// The flag is looked at twice: the projects screen notes it while appearing, when it must still be
// unset, and the test reads it afterwards, when it must be set. Setting it before the presentation
// would fail the first check.
TEST_F(OnboardingTest, SkipPresentsTheProjectsScreenAndOnlyThenSetsTheFlag) {
    OnboardingViewController& onboarding = shownOnboarding();
    StandInPage* page = shownPage(onboarding);
    ASSERT_NE(page->skipButton(), nullptr);
    clearLog();
    toolkit::testing::tap(page->skipButton());
    advance(1);

    const QStringList presented = log(QStringLiteral("present"));
    ASSERT_EQ(presented.size(), 1);
    EXPECT_EQ(presented[0],
              QStringLiteral("present Projects on Onboarding fullScreen crossDissolve animated"));
    EXPECT_EQ(ProjectsStandIn::appearances, 1);
    EXPECT_FALSE(ProjectsStandIn::flagSetOnAppearing);
    EXPECT_TRUE(launchedBefore());
}

// With nothing to go to, the onboarding stays on its first page and the flag stays unset, so the
// next start would still count as a first run.
TEST_F(OnboardingTest, WithoutAProjectsScreenSkipDoesNothing) {
    // Set before the onboarding is shown, so the screen is missing from the beginning.
    Registered::projects = false;
    OnboardingViewController& onboarding = shownOnboarding();
    QPointer<OnboardingViewController> alive(&onboarding);
    clearLog();
    toolkit::testing::tap(shownPage(onboarding)->skipButton());
    advance(1);
    EXPECT_TRUE(log(QStringLiteral("present")).isEmpty());
    EXPECT_TRUE(log(QStringLiteral("dismiss")).isEmpty());
    EXPECT_FALSE(launchedBefore());
    // Makes sure the controller still exists before its page is read through the plain reference.
    ASSERT_FALSE(alive.isNull());
    EXPECT_EQ(shownPage(onboarding)->number(), 0);
}

TEST_F(OnboardingTest, TheLaunchScreenPresentsTheOnboardingOnAFirstRun) {
    ASSERT_FALSE(launchedBefore());
    auto* launch = new shell::LaunchViewController(factory);
    toolkit::Window& shown = window(QSize(375, 667), launch);
    settle();
    // The flag is set before the notification goes out, so whoever receives it finds the answer
    // already there.
    shell::AppGlobals::shared().didRespondToTrackingFlag = true;
    toolkit::NotificationCenter::defaultCenter().post(QStringLiteral("didIDFAResponded"));
    // Runs one interval more than there are progress steps, because the loop includes the upper
    // bound.
    for (int step = 0; step <= shell::LaunchViewController::kProgressSteps; ++step)
        advance(shell::LaunchViewController::kProgressInterval);
    EXPECT_EQ(log(QStringLiteral("present")),
              QStringList{QStringLiteral("present Onboarding on Main fullScreen crossDissolve animated")});
    auto* onboarding =
        dynamic_cast<OnboardingViewController*>(shown.presenter().presentedViewController(launch));
    ASSERT_NE(onboarding, nullptr);
    EXPECT_EQ(shownPage(*onboarding)->number(), 0);
    // Showing the onboarding does not count as having finished it.
    EXPECT_FALSE(launchedBefore());
}

// The onboarding used to stay alive under the projects screen for the whole session.
TEST_F(OnboardingTest, LeavingTheOnboardingReleasesItAndPresentsTheProjectsScreenFromTheRoot) {
    auto* root = new toolkit::ViewController;
    root->setObjectName(QStringLiteral("Main"));
    toolkit::Window& shown = window(QSize(375, 667), root);
    settle();
    // A QPointer because the controller is expected to be deleted during the test; a plain pointer
    // could not show that.
    QPointer<OnboardingViewController> onboarding = new OnboardingViewController;
    root->present(onboarding, toolkit::PresentationStyle::FullScreen, toolkit::Transition::CrossDissolve,
                  true);
    advance(toolkit::Presenter::kTransitionDuration);

    // Skip from the second page.
    dragAcross(*onboarding, -0.6);
    advance(PageViewController::kTransitionDuration);
    ASSERT_EQ(shownPage(*onboarding)->number(), 1);
    // Leaves out the onboarding's own presentation, so the log holds only what skipping causes.
    clearLog();
    toolkit::testing::tap(shownPage(*onboarding)->skipButton());
    // The dismissal, then the presentation.
    advance(toolkit::Presenter::kTransitionDuration);
    advance(toolkit::Presenter::kTransitionDuration);
    settle();

    EXPECT_TRUE(onboarding.isNull());
    const QStringList lines = log();
    // indexOf() gives -1 for a missing line. The dismissal is therefore checked to exist first:
    // without that, any presentation would count as later than a dismissal that never happened.
    const int dismissed = lines.indexOf(QStringLiteral("dismiss Onboarding from Main"));
    const int presented =
        lines.indexOf(QStringLiteral("present Projects on Main fullScreen crossDissolve animated"));
    ASSERT_GE(dismissed, 0) << lines.join('\n').toStdString();
    EXPECT_GT(presented, dismissed) << lines.join('\n').toStdString();
    EXPECT_NE(dynamic_cast<ProjectsStandIn*>(shown.presenter().presentedViewController(root)), nullptr);
    EXPECT_EQ(ProjectsStandIn::appearances, 1);
    EXPECT_FALSE(ProjectsStandIn::flagSetOnAppearing);
    EXPECT_TRUE(launchedBefore());
}

} // namespace
