// The launch screen: the core made once, in order; the first cloud synchronisation; the
// wait for the tracking answer; the progress, the logo and the screen it hands over to;
// the projects menu presented from over an editor; the online database's messages.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <QFileInfo>
#include <string>
#include <vector>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/AppShell/FirstLaunchData.h"
#include "GUI/AppShell/LaunchViewController.h"
#include "GUI/AppShell/SharedNavigation.h"
#include "GUI/AppShell/StartupHooks.h"
#include "GUI/Toolkit/ActivityIndicator.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/NotificationCenter.h"
#include "GUI/Toolkit/Presenter.h"
#include "GUI/Toolkit/ProgressView.h"
#include "GUI/Toolkit/Window.h"
#include "LaunchFixture.h"
#include "Platform/LogCapture.h"

namespace {

using shell::AppGlobals;
using shell::LaunchViewController;
using shell::testing::LaunchTest;
using shell::testing::StandIn;
using shell::testing::StandIns;
using Calls = std::vector<std::string>;

// The moment the answer comes, then the steps after it.
constexpr double kAfterSteps = LaunchViewController::kProgressInterval;

// Launches the screen on a fake clock against a recording factory, then checks which calls were
// made, what is visible and which presentations reach the log. A launch goes through making the
// core, waiting for the tracking answer or a message of the online database, three progress steps
// and a fourth that hands over. The core lives in the shared AppGlobals, so a launch that must
// make it again needs a reset first. Reading calls() also empties the record, while called() only
// looks into it, so a bare calls() clears what came before.
TEST_F(LaunchTest, MakesTheCoreInOrderThenItsServicesAndHooks) {
    std::vector<std::string> hookSaw;
    // The hook is registered before the launch because the launch runs it. It keeps references to
    // this test's locals, which is why it is removed again as soon as the screen is up.
    const shell::StartupHooks::Registration hook(QStringLiteral("test"), [&](bindings::Application& app) {
        hookSaw.push_back(&app == AppGlobals::shared().app() ? "the made application" : "another");
        hookSaw.push_back(called("installServices") ? "after the services" : "before the services");
    });
    LaunchViewController& screen = launch();
    shell::StartupHooks::remove(QStringLiteral("test"));
    const Calls expected = {"makeContextCurrent", "PlatformSpecifications", "Application",
                            "preInitialize",      "renderEngineInitialize", "initialize",
                            "ObjectPreviewScene", "installServices"};
    const Calls made = calls();
    // This must be an assertion that stops the test: the next line steps expected.size() entries
    // into the record, which would run past the end of a shorter one. Only the beginning is
    // compared, so further calls after installServices are allowed.
    ASSERT_GE(made.size(), expected.size());
    EXPECT_EQ(Calls(made.begin(), made.begin() + expected.size()), expected);
    EXPECT_EQ(hookSaw, (Calls{"the made application", "after the services"}));
    AppGlobals& globals = AppGlobals::shared();
    ASSERT_NE(globals.app(), nullptr);
    EXPECT_NE(globals.platformSpecifications(), nullptr);
    EXPECT_NE(globals.objectPreviewScene(), nullptr);
    EXPECT_EQ(globals.projectManager, &factory.app->projectManager);
    EXPECT_EQ(factory.app->onlineDatabase.delegate(),
              static_cast<bindings::OnlineDatabaseDelegate*>(&screen));
}

TEST_F(LaunchTest, ASecondLaunchScreenMakesNothing) {
    LaunchViewController& first = launch();
    bindings::Application* app = AppGlobals::shared().app();
    calls();
    // The second screen is loaded without a window and never presented, so the test owns it and
    // deletes it at the end. The core it finds in AppGlobals keeps it from making another or
    // taking over the database's delegate.
    auto* second = new LaunchViewController(factory);
    second->loadViewIfNeeded();
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(AppGlobals::shared().app(), app);
    EXPECT_EQ(factory.app->onlineDatabase.delegate(), static_cast<bindings::OnlineDatabaseDelegate*>(&first));
    // Its timers and observers are the first screen's only: one synchronisation.
    advance(LaunchViewController::kCloudSyncDelay);
    EXPECT_EQ(calls(), Calls{"updateProjectsFromCloud"});
    delete second;
}

TEST_F(LaunchTest, SynchronisesWithTheCloudOnceTwoSecondsAfterTheCore) {
    launch();
    calls();
    // The two advances add up to exactly the delay, so the call is shown to come at that moment
    // and no earlier.
    advance(LaunchViewController::kCloudSyncDelay - 0.01);
    EXPECT_FALSE(called("updateProjectsFromCloud"));
    advance(0.01);
    EXPECT_EQ(calls(), Calls{"updateProjectsFromCloud"});
    // Ten more seconds would bring a repeating timer round again; the synchronisation runs once.
    advance(10);
    EXPECT_FALSE(called("updateProjectsFromCloud"));
}

TEST_F(LaunchTest, WithoutAGLContextNoCoreIsMade) {
    factory.contextAvailable = false;
    // The capture has to exist before the launch, since the error is logged while the screen
    // loads.
    platform::ScopedLogCapture capture;
    launch();
    // The context is asked for first, and a failure there ends the making of the core: no later
    // call is recorded and exactly one error is logged.
    EXPECT_EQ(calls(), Calls{"makeContextCurrent"});
    EXPECT_EQ(AppGlobals::shared().app(), nullptr);
    EXPECT_EQ(capture.at(platform::kLogError).size(), 1u);
}

TEST_F(LaunchTest, AfterTheAnswerTheBarFillsInThreeStepsThenTheNextScreenComes) {
    struct Case {
        const char* name;
        bool launchedBefore;
        bool projects;
        bool onboarding;
        const char* presented; // "" : the launch screen stays
    };
    // The flag alone picks the screen, and a missing one has no substitute. With launchedBefore
    // true and no projects menu, for example, the onboarding is available but is not shown in its
    // place.
    const Case cases[] = {
        {"first run", false, true, true, "Onboarding"},
        {"after the onboarding", true, true, true, "Projects"},
        {"onboarding missing", false, true, false, ""},
        {"projects menu missing", true, false, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the reset the second case would find the first case's core and, as a second
        // launch screen, start nothing.
        AppGlobals::shared().reset();
        defaults().setFlag(shell::FirstLaunchData::kLaunchedBefore, c.launchedBefore);
        StandIns::projectsMenu = c.projects;
        StandIns::onboarding = c.onboarding;
        LaunchViewController& screen = launch();
        EXPECT_FALSE(screen.logoView()->isVisible());
        EXPECT_FALSE(screen.progressBar()->isVisible());
        answerTracking();
        EXPECT_TRUE(screen.logoView()->isVisible());
        EXPECT_TRUE(screen.progressBar()->isVisible());
        // One step passes per interval, so the bar goes from 0.333 to 0.667 to 1.0 at one, two and
        // three intervals.
        for (double expected : {1.0 / 3, 2.0 / 3, 1.0}) {
            advance(kAfterSteps);
            EXPECT_NEAR(screen.progressView()->progress(), expected, 1e-6);
        }
        // A full bar does not hand over yet. It stays full for one more interval, and the fourth
        // tick hides it and presents the next screen.
        EXPECT_TRUE(log(QStringLiteral("present")).isEmpty());
        advance(kAfterSteps);
        EXPECT_FALSE(screen.progressBar()->isVisible());
        EXPECT_TRUE(screen.spinner()->isAnimating());
        const QStringList presented = log(QStringLiteral("present"));
        // The first character of an empty string is the terminating zero, so this is false for the
        // cases where the launch screen stays.
        if (*c.presented) {
            ASSERT_EQ(presented.size(), 1);
            EXPECT_EQ(
                presented[0],
                QStringLiteral("present %1 on Main fullScreen crossDissolve animated").arg(c.presented));
        } else {
            EXPECT_TRUE(presented.isEmpty());
        }
        // The timer is gone: nothing more comes.
        advance(10);
        EXPECT_EQ(log(QStringLiteral("present")).size(), presented.size());
        clearLog();
        delete screen.hostWindow();
    }
}

// The launch screen disappears under the onboarding, comes back when the onboarding
// leaves, and disappears again under the projects screen: its spinner went with the
// navigation item's title view the first time.
TEST_F(LaunchTest, DisappearingASecondTimeAfterTheOnboardingLeavesTheSpinnerAlone) {
    AppGlobals::shared().reset();
    defaults().setFlag(shell::FirstLaunchData::kLaunchedBefore, false);
    StandIns::projectsMenu = true;
    StandIns::onboarding = true;
    LaunchViewController& screen = launch();
    answerTracking();
    // Three steps fill the bar and the fourth presents the onboarding; the launch screen
    // disappears once the transition that follows is over.
    for (int step = 0; step < 4; ++step) advance(kAfterSteps);
    advance(toolkit::Presenter::kTransitionDuration);
    // Objects released with deleteLater() go only when their deferred deletion is delivered, so it
    // is forced here for all receivers. After that the spinner's pointer reads null, the state the
    // second disappearance has to cope with.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(screen.spinner(), nullptr);

    shell::presentProjectsMenu(screen);
    // Two transitions follow one another: the onboarding is dismissed, then the projects screen is
    // presented.
    advance(2 * toolkit::Presenter::kTransitionDuration);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The log still holds the onboarding's presentation, so only the last entry is compared.
    EXPECT_EQ(log(QStringLiteral("present")).last(),
              QStringLiteral("present Projects on Main fullScreen crossDissolve animated"));
}

TEST_F(LaunchTest, TheOnboardingMustBeOfItsWholeClassName) {
    StandIns::onboardingOfAnotherClass = true;
    launch();
    answerTracking();
    // Four intervals are enough for a hand-over, so an empty log means that the screen was refused
    // and not that it was still to come.
    advance(4 * kAfterSteps);
    EXPECT_TRUE(log(QStringLiteral("present")).isEmpty());
}

TEST_F(LaunchTest, WithoutAnAnswerTheScreenWaits) {
    StandIns::onboarding = true;
    LaunchViewController& screen = launch();
    // Time alone does not start the progress: thirty seconds pass without a single step, and the
    // artwork and the loading text stay up.
    advance(30);
    EXPECT_EQ(screen.completedSteps(), 0);
    EXPECT_FALSE(screen.logoView()->isVisible());
    EXPECT_TRUE(screen.artworkView()->isVisible());
    EXPECT_FALSE(screen.outdoorArtworkView()->isVisible());
    EXPECT_EQ(screen.artworkView()->geometry(), screen.rect());
    EXPECT_TRUE(screen.loadingLabel()->isVisible());
    EXPECT_FALSE(screen.loadingLabel()->geometry().isEmpty()) << screen.loadingLabel()->geometry().width();
    EXPECT_TRUE(log(QStringLiteral("present")).isEmpty());
}

TEST_F(LaunchTest, AnAnswerBeforeTheScreenLoadedStartsTheLoadingAtOnceWithoutAnObserver) {
    // The flag is set before the launch because the screen reads it while loading and then has no
    // need to observe the answer.
    AppGlobals::shared().didRespondToTrackingFlag = true;
    toolkit::NotificationCenter& center = toolkit::NotificationCenter::defaultCenter();
    const size_t before = center.observerCount();
    LaunchViewController& screen = launch();
    EXPECT_TRUE(screen.logoView()->isVisible());
    // Only the hand-over observer was added.
    EXPECT_EQ(center.observerCount(), before + 1);
    advance(kAfterSteps);
    EXPECT_EQ(screen.completedSteps(), 1);
    // A late notification does not start a second timer.
    center.post(QStringLiteral("didIDFAResponded"));
    // With a second timer running, this one interval would bring the count to 3 instead of 2.
    advance(kAfterSteps);
    EXPECT_EQ(screen.completedSteps(), 2);
}

TEST_F(LaunchTest, TheLogoPlaysTheFramesThatDecodeAndRestsOnTheLastAtThreeSeconds) {
    LaunchViewController& screen = launch();
    answerTracking();
    // The broken frame is left out.
    ASSERT_EQ(screen.logoFrames().size(), LaunchViewController::kLogoFrameCount - 1);
    EXPECT_TRUE(screen.logoView()->isAnimating());
    EXPECT_DOUBLE_EQ(screen.logoView()->animationDuration(), LaunchViewController::kLogoDuration);
    EXPECT_EQ(screen.logoView()->animationRepeatCount(), 1);
    // The animation is checked just before its end and at its end, so both a shorter and a longer
    // run would fail. The image view then keeps showing the last frame instead of going blank.
    advance(LaunchViewController::kLogoDuration - 0.01);
    EXPECT_TRUE(screen.logoView()->isAnimating());
    advance(0.01);
    EXPECT_FALSE(screen.logoView()->isAnimating());
    EXPECT_EQ(screen.logoView()->displayedImage(), screen.logoFrames().last());
}

// The frames were appended to the list at each start, so a second start played them twice.
TEST_F(LaunchTest, ASecondLogoStartLoadsTheFramesAfreshAndTheScreenDropsThemWhenItDisappears) {
    LaunchViewController& screen = launch();
    bindings::testing::RecordingOnlineDatabase& database = factory.app->onlineDatabase;
    // With data that must be updated, this message starts the logo without the tracking answer. It
    // is raised twice to start the logo twice.
    database.answers.mustUpdate = true;
    database.raise([](bindings::OnlineDatabaseDelegate& d) { d.mustUpdateDatasChanged(); });
    database.raise([](bindings::OnlineDatabaseDelegate& d) { d.mustUpdateDatasChanged(); });
    // Both the screen's list and the image view's must hold one set of frames; frames appended at
    // each start would give twice this number.
    EXPECT_EQ(screen.logoFrames().size(), LaunchViewController::kLogoFrameCount - 1);
    EXPECT_EQ(screen.logoView()->animationImages().size(), LaunchViewController::kLogoFrameCount - 1);

    StandIns::projectsMenu = true;
    shell::presentProjectsMenu(screen);
    // The launch screen disappears when the transition is over, and that is when it lets go of the
    // frames.
    advance(toolkit::Presenter::kTransitionDuration);
    EXPECT_TRUE(screen.logoFrames().isEmpty());
    EXPECT_TRUE(screen.logoView()->animationImages().isEmpty());
    EXPECT_TRUE(screen.logoView()->displayedImage().isNull());
    // No deferred deletion has been forced in this test, so the spinner can still be asked whether
    // it has stopped.
    EXPECT_FALSE(screen.spinner()->isAnimating());
}

TEST_F(LaunchTest, TheOnlineDatabaseDrivesTheLabelAndTheEnd) {
    // The projects menu and the flag are set so that the end of the launch has a screen to
    // present.
    StandIns::projectsMenu = true;
    defaults().setFlag(shell::FirstLaunchData::kLaunchedBefore, true);
    LaunchViewController& screen = launch();
    EXPECT_EQ(screen.loadingLabel()->text(), "Loading…");
    bindings::testing::RecordingOnlineDatabase& database = factory.app->onlineDatabase;
    // The bar follows the database's progression at any time, but the text changes only while
    // mustUpdate is set. The percentage is cut and not rounded: 0.427 gives 42.7 and is shown as
    // 42.
    database.answers.progression = 0.427;
    database.raise([](bindings::OnlineDatabaseDelegate& d) { d.downloadProgressionChanged(); });
    EXPECT_NEAR(screen.progressView()->progress(), 0.427, 1e-9);
    EXPECT_EQ(screen.loadingLabel()->text(), "Loading…");
    database.answers.mustUpdate = true;
    database.raise([](bindings::OnlineDatabaseDelegate& d) { d.downloadProgressionChanged(); });
    EXPECT_EQ(screen.loadingLabel()->text(), "Updating the catalogue… 42 %");
    // The update over, with data to update: the launch ends at once.
    database.raise([](bindings::OnlineDatabaseDelegate& d) { d.updateInProgressChanged(); });
    // No time is advanced before this check, so the hand-over does not wait for the progress
    // steps.
    EXPECT_EQ(log(QStringLiteral("present")).size(), 1);
}

TEST_F(LaunchTest, AnOnlineDatabaseWithNothingToUpdateStartsTheProgress) {
    LaunchViewController& screen = launch();
    bindings::testing::RecordingOnlineDatabase& database = factory.app->onlineDatabase;
    // While the update is running the message starts nothing. The same message with the update
    // over and mustUpdate unset starts the logo and the steps, as the tracking answer does.
    database.answers.updateInProgress = true;
    database.raise([](bindings::OnlineDatabaseDelegate& d) { d.updateInProgressChanged(); });
    advance(kAfterSteps);
    EXPECT_EQ(screen.completedSteps(), 0);
    database.answers.updateInProgress = false;
    database.raise([](bindings::OnlineDatabaseDelegate& d) { d.updateInProgressChanged(); });
    EXPECT_TRUE(screen.logoView()->isAnimating());
    advance(kAfterSteps);
    EXPECT_EQ(screen.completedSteps(), 1);
}

TEST_F(LaunchTest, AnAvailableOnlineDatabaseHoldsTheProgressBack) {
    LaunchViewController& screen = launch();
    // The database's availability is set after the launch, so it is read when the answer comes.
    // The bar then shows, but the logo and the timer do not start.
    factory.app->onlineDatabase.answers.available = true;
    answerTracking();
    EXPECT_TRUE(screen.progressBar()->isVisible());
    EXPECT_FALSE(screen.logoView()->isAnimating());
    // Five intervals are one more than a whole launch takes.
    advance(5 * kAfterSteps);
    EXPECT_EQ(screen.completedSteps(), 0);
}

// Adds nothing to the launch fixture; it groups the tests of the projects menu under their own
// name.
class ProjectsMenu : public LaunchTest {};

// A menu presented from an editor stacked over the launch screen left the editor open
// under it, unsaved.
TEST_F(ProjectsMenu, FromAPresentedEditorItDismissesToTheLaunchScreenFirst) {
    StandIns::projectsMenu = true;
    LaunchViewController& screen = launch();
    auto* editor = new StandIn(QStringLiteral("Editor"));
    screen.present(editor, toolkit::PresentationStyle::FullScreen, toolkit::Transition::CrossDissolve, false);
    settle();
    // Clearing the log here leaves only what the menu causes, so the positions looked up below
    // compare the right lines.
    clearLog();
    int completions = 0;
    QStringList atCompletion;
    // The menu is asked for from the editor, not from the launch screen, and must still end up
    // presented on Main.
    shell::presentProjectsMenu(*editor, [&] {
        ++completions;
        atCompletion = log();
    });
    // The dismissal, then the presentation.
    advance(toolkit::Presenter::kTransitionDuration);
    advance(toolkit::Presenter::kTransitionDuration);
    const QStringList lines = log();
    // indexOf() gives -1 for a missing line. The editor's position is therefore asserted first, or
    // any position of the menu would count as later than a dismissal that never happened.
    const int editorGone = lines.indexOf(QStringLiteral("Editor.viewDidDisappear"));
    const int menuShown =
        lines.indexOf(QStringLiteral("present Projects on Main fullScreen crossDissolve animated"));
    ASSERT_GE(editorGone, 0) << lines.join('\n').toStdString();
    EXPECT_GT(menuShown, editorGone) << lines.join('\n').toStdString();
    EXPECT_EQ(completions, 1) << lines.join('\n').toStdString();
    // The log was copied inside the completion, so this shows that the menu had already appeared
    // when it ran.
    EXPECT_TRUE(atCompletion.contains(QStringLiteral("Projects.viewDidAppear")));
}

TEST_F(ProjectsMenu, UnregisteredNothingIsPresentedAndNoCompletionRuns) {
    LaunchViewController& screen = launch();
    int completions = 0;
    shell::presentProjectsMenu(screen, [&] { ++completions; });
    advance(1);
    EXPECT_TRUE(log(QStringLiteral("present")).isEmpty());
    // The completion is dropped, not run early, when there is no menu to present, so a caller
    // cannot rely on it for work that must happen in every case.
    EXPECT_EQ(completions, 0);
}

TEST_F(ProjectsMenu, HandedOverProjectsReachTheLaunchScreensObserver) {
    launch();
    // The capture begins after the launch, so the launch's own messages are not in it.
    platform::ScopedLogCapture capture;
    toolkit::NotificationCenter::defaultCenter().post(QStringLiteral("didProjectImported"),
                                                      {{QStringLiteral("url"), QUrl("file:///p/a.vmra")}});
    EXPECT_TRUE(capture.contains(platform::kLogInfo, "didProjectImported: file:///p/a.vmra"));
}

} // namespace
