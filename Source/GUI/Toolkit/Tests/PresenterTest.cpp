/*
 * Checks how screens are presented over one another and dismissed: the order of the appearance
 * hooks, when completions run, what happens to requests made during a transition, and which screen
 * ends up on top. Each test starts with a window showing screen A and an empty log; screens and
 * presenter write to that log, and the tests compare it whole or search it. Time moves only as far
 * as the tests advance it, so the state in the middle of a transition can be examined. The last
 * tests cover Esc, the look of a sheet, and screens made by name from the registry.
 */
#include <gtest/gtest.h>

#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/Presenter.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/Window.h"
#include "Screens.h"

using toolkit::NavigationController;
using toolkit::PresentationStyle;
using toolkit::Presenter;
using toolkit::ScreenRegistry;
using toolkit::Transition;
using toolkit::ViewController;
using toolkit::Window;
using toolkit_test::Screen;

namespace {

class PresenterInWindow : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override {
        UiTestApp::SetUp();
        root = new Screen(QStringLiteral("A"));
        host = &window(QSize(375, 667), root);
        // Opening the window runs A's own appearance hooks; cleared here, they don't mix with what
        // a test expects.
        clearLog();
    }

    Screen* root = nullptr;
    Window* host = nullptr;
};

// A full-screen presentation covers A, so A gets its disappear hooks, interleaved with B's: both
// will-hooks come before both did-hooks, and the completion is last.
const QStringList kFullScreenPresent = {"B.viewDidLoad",      "A.viewWillDisappear", "B.viewWillAppear",
                                        "A.viewDidDisappear", "B.viewDidAppear",     "completion present B"};
// A stays in view under a sheet or an overlay, so it gets no hooks at all, here or on dismissal.
const QStringList kOverPresent = {"B.viewDidLoad", "B.viewWillAppear", "B.viewDidAppear",
                                  "completion present B"};
// The mirror image of presenting: the screen that leaves is told first, then the one that comes
// back.
const QStringList kFullScreenDismiss = {"B.viewWillDisappear", "A.viewWillAppear", "B.viewDidDisappear",
                                        "A.viewDidAppear", "completion dismiss B"};
const QStringList kOverDismiss = {"B.viewWillDisappear", "B.viewDidDisappear", "completion dismiss B"};

} // namespace

TEST_F(PresenterInWindow, RunsTheHooksInOrderForEveryStyleAndTransition) {
    struct Case {
        PresentationStyle style;
        Transition transition;
        bool animated;
        QString presentLine;
        QStringList presentHooks;
        QStringList dismissHooks;
        bool presenterStaysVisible;
    };
    const Case cases[] = {
        {PresentationStyle::FullScreen, Transition::None, true, "present B on A fullScreen none animated",
         kFullScreenPresent, kFullScreenDismiss, false},
        {PresentationStyle::FullScreen, Transition::CrossDissolve, true,
         "present B on A fullScreen crossDissolve animated", kFullScreenPresent, kFullScreenDismiss, false},
        {PresentationStyle::FullScreen, Transition::CrossDissolve, false,
         "present B on A fullScreen crossDissolve immediately", kFullScreenPresent, kFullScreenDismiss,
         false},
        {PresentationStyle::OverCurrentContext, Transition::CrossDissolve, true,
         "present B on A overCurrentContext crossDissolve animated", kOverPresent, kOverDismiss, true},
        {PresentationStyle::Sheet, Transition::None, true, "present B on A sheet none animated", kOverPresent,
         kOverDismiss, true},
        {PresentationStyle::Sheet, Transition::CrossDissolve, true,
         "present B on A sheet crossDissolve animated", kOverPresent, kOverDismiss, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.presentLine.toStdString());
        clearLog();
        // Only an animated cross-dissolve takes time. With no transition, or not animated,
        // everything is done before `present()` returns, even where the log line says "animated".
        const bool timed = c.animated && c.transition == Transition::CrossDissolve;
        // A counter and not a flag, so that a completion run twice fails.
        int presented = 0;
        auto* b = new Screen(QStringLiteral("B"));
        root->present(b, c.style, c.transition, c.animated, [&] { ++presented; });
        if (timed) {
            // The completion waits for the cross-dissolve, and so do the did-hooks.
            EXPECT_EQ(presented, 0);
            EXPECT_FALSE(log().contains("B.viewDidAppear"));
            // Stops just short of the end and then goes the remaining hundredth, which pins the
            // completion to the full duration and not to some earlier moment.
            advance(Presenter::kTransitionDuration - 0.01);
            EXPECT_EQ(presented, 0);
            advance(0.01);
        }
        EXPECT_EQ(presented, 1);
        // The whole log is compared, so an extra, missing or misplaced hook fails. This is why it
        // is cleared before each presentation and again before the dismissal.
        EXPECT_EQ(log(), QStringList{c.presentLine} + c.presentHooks);
        EXPECT_EQ(root->presentedViewController(), b);
        EXPECT_EQ(b->presentingViewController(), root);
        EXPECT_EQ(root->isVisible(), c.presenterStaysVisible);

        clearLog();
        int dismissed = 0;
        b->dismiss(c.animated, [&] { ++dismissed; });
        if (timed) {
            EXPECT_EQ(dismissed, 0);
            advance(Presenter::kTransitionDuration);
        }
        EXPECT_EQ(dismissed, 1);
        EXPECT_EQ(log(), QStringList{"dismiss B from A"} + c.dismissHooks);
        EXPECT_EQ(root->presentedViewController(), nullptr);
        EXPECT_TRUE(root->isVisible());
        settle();
    }
}

TEST_F(PresenterInWindow, APresentDuringATransitionRunsAfterIt) {
    QStringList completions;
    auto* b = new Screen(QStringLiteral("B"));
    root->present(b, PresentationStyle::FullScreen, Transition::CrossDissolve, true,
                  [&] { completions << "B"; });
    auto* c = new Screen(QStringLiteral("C"));
    // B is still fading in, so this request is queued and not refused.
    b->present(c, PresentationStyle::Sheet, Transition::CrossDissolve, true, [&] { completions << "C"; });
    EXPECT_TRUE(log().contains("queued present C"));
    // A queued screen isn't linked to its presenter until its own turn comes.
    EXPECT_EQ(b->presentedViewController(), nullptr);

    advance(Presenter::kTransitionDuration);
    EXPECT_EQ(completions, QStringList{"B"});
    // The queued request starts in the same advance that ends the first: C is already linked,
    // while its completion needs another full duration.
    EXPECT_EQ(b->presentedViewController(), c);
    advance(Presenter::kTransitionDuration);
    EXPECT_EQ(completions, (QStringList{"B", "C"}));
    EXPECT_EQ(host->presenter().topMost(), c);
}

TEST_F(PresenterInWindow, APresentAskedForWhileADismissalRunsIsNotLost) {
    auto* b = new Screen(QStringLiteral("B"));
    // Not animated, so the dismissal that follows is the only transition running.
    root->present(b, PresentationStyle::FullScreen, Transition::CrossDissolve, false);
    bool dismissed = false;
    b->dismiss(true, [&] { dismissed = true; });
    // While B fades out, the root asks for D: it comes once B is gone.
    auto* d = new Screen(QStringLiteral("D"));
    // Until B is gone the root still presents it, and a screen that presents already is normally
    // refused a second one. The running dismissal makes this request wait instead.
    root->present(d, PresentationStyle::FullScreen, Transition::CrossDissolve, true);
    EXPECT_TRUE(log().contains("queued present D"));
    // The first advance ends the dismissal and starts D; the second, below, ends D's own
    // cross-dissolve.
    advance(Presenter::kTransitionDuration);
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(root->presentedViewController(), d);
    advance(Presenter::kTransitionDuration);
    EXPECT_TRUE(log().contains("completion present D"));
    EXPECT_FALSE(log().contains("refused present D"));
}

TEST_F(PresenterInWindow, TopMostFollowsTheChainThroughThreeLevels) {
    auto* b = new Screen(QStringLiteral("B"));
    auto* inner = new Screen(QStringLiteral("Inner"));
    auto* navigation = new NavigationController(inner);
    root->present(b, PresentationStyle::FullScreen, Transition::None, false);
    b->present(navigation, PresentationStyle::Sheet, Transition::None, false);
    auto* d = new Screen(QStringLiteral("D"));
    // A screen inside a container presents through the container.
    inner->present(d, PresentationStyle::OverCurrentContext, Transition::None, false);

    EXPECT_EQ(host->presenter().topMost(), d);
    EXPECT_EQ(root->presentedViewController(), b);
    EXPECT_EQ(b->presentedViewController(), navigation);
    EXPECT_EQ(inner->presentedViewController(), d);
    // `inner` asked, but its container is the one in the chain, so D names the container as its
    // presenter. Asked from the other side, `inner` still reports D as presented.
    EXPECT_EQ(d->presentingViewController(), navigation);
    // Listed from the bottom up, without the root, which nobody presented.
    EXPECT_EQ(host->presenter().presentedScreens(), (QList<ViewController*>{b, navigation, d}));

    // A second present from a screen that presents already is refused.
    auto* extra = new Screen(QStringLiteral("Extra"));
    b->present(extra, PresentationStyle::Sheet, Transition::None, false);
    EXPECT_TRUE(log().contains("refused present Extra"));
    EXPECT_EQ(host->presenter().topMost(), d);

    // Called on a screen that presents, dismiss removes everything above it: B, the container and
    // D go in one call.
    root->dismiss(false);
    EXPECT_EQ(host->presenter().topMost(), root);
    EXPECT_TRUE(root->isVisible());
    EXPECT_TRUE(root->isAppeared());
}

TEST_F(PresenterInWindow, EscClosesASheetUnlessItIsModal) {
    for (bool modal : {false, true}) {
        SCOPED_TRACE(modal ? "modal" : "not modal");
        auto* sheet = new Screen(QStringLiteral("Sheet"));
        sheet->setModalInPresentation(modal);
        root->present(sheet, PresentationStyle::Sheet, Transition::CrossDissolve, false);
        toolkit::testing::key(host, Qt::Key_Escape);
        advance(Presenter::kTransitionDuration);
        EXPECT_EQ(root->presentedViewController() == nullptr, !modal);
        // Closes the modal sheet that Esc left open. Left in place, it would make the root refuse
        // the full-screen presentation below.
        root->dismiss(false);
        settle();
    }
    // Esc over a full-screen presentation closes nothing.
    auto* full = new Screen(QStringLiteral("Full"));
    root->present(full, PresentationStyle::FullScreen, Transition::None, false);
    toolkit::testing::key(host, Qt::Key_Escape);
    advance(Presenter::kTransitionDuration);
    EXPECT_EQ(root->presentedViewController(), full);
}

TEST_F(PresenterInWindow, ASheetIsACardOverADimLayer) {
    // Green, so the sheet's pixels can be told from the dimmed root around it.
    auto* sheet = new Screen(QStringLiteral("Sheet"), Qt::green);
    root->present(sheet, PresentationStyle::Sheet, Transition::None, false);
    // The container holds the dim layer and the card and fills the window, so the card's place has
    // to be taken from the sheet itself.
    QWidget* container = host->presenter().containerOf(sheet);
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->geometry(), host->rect());
    // On a compact width the card spans the width below the top inset; the root shows
    // dimmed above it.
    const QRect card(sheet->mapTo(host, QPoint(0, 0)), sheet->size());
    EXPECT_EQ(card.left(), 0);
    EXPECT_EQ(card.width(), host->width());
    // Also needed by the picture check below: with no strip above the card, the point at half its
    // top would lie on the card.
    EXPECT_GT(card.top(), 0);
    const QImage image = toolkit::testing::picture(host);
    EXPECT_TRUE(toolkit::testing::colorNear(toolkit::testing::colorAt(image, QPointF(100, card.top() + 100)),
                                            QColor(Qt::green)));
    // Half the card's top is in the middle of the strip above it, whatever the inset is.
    const QColor dimmed = toolkit::testing::colorAt(image, QPointF(100, card.top() / 2.0));
    EXPECT_LT(dimmed.red(), 200);
    EXPECT_EQ(dimmed.red(), dimmed.blue());
}

TEST_F(PresenterInWindow, AMissingScreenIsNullAndPresentsNothing) {
    // The registry is reached through static calls, so this entry outlives the test; a file name
    // of its own keeps it apart from other screens.
    ScreenRegistry::registerScreen("PresenterTestFile", "Known", [] { return new Screen("Known"); });
    EXPECT_EQ(ScreenRegistry::instantiate("PresenterTestFile", "Missing"), nullptr);
    EXPECT_EQ(ScreenRegistry::instantiate("NoSuchFile"), nullptr);
    // The right name but another class than the caller needs: null too.
    EXPECT_EQ(ScreenRegistry::instantiateAs<NavigationController>("PresenterTestFile", "Known"), nullptr);
    ViewController* known = ScreenRegistry::instantiate("PresenterTestFile", "Known");
    ASSERT_NE(known, nullptr);
    EXPECT_EQ(known->objectName(), "Known");
    // It was never presented and has no parent, so the test has to delete it.
    delete known;

    // The null from a failed lookup goes straight into `present()`, which must ignore it: no
    // screen is linked and not even a refusal is logged.
    root->present(ScreenRegistry::instantiate("NoSuchFile"), true);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_TRUE(log("present").isEmpty());
}
