// The trophy banner as the shell places it: after its wait, at the top of the top window,
// sized by the calling screen's size class and below the top inset, centred; placed again
// after a resize while shown; pushed up by an upward swipe; and its delegate told exactly
// once on every road, a banner or none, so that the queue behind it never stalls. The
// queue itself: one banner operation at a time, the watchdog as the last resort.
#include <gtest/gtest.h>

#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GUI/AppShell/TrophyBannerView.h"
#include "GUI/AppShell/TrophyBanners.h"
#include "GUI/AppShell/TrophyDelegate.h"
#include "GUI/AppShell/TrophyOperation.h"
#include "GUI/Bindings/Trophy2.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/OperationQueue.h"
#include "GUI/Toolkit/OverlayHost.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace {

using shell::TrophyBannerView;

// A banner with no look of its own, which can be made to leave.
class PlainBanner : public TrophyBannerView {
public:
    // Copied out of the trophy handed to configure(), so a test can see which trophy reached the
    // banner after the wait.
    std::string configuredTitle;
    void configure(const bindings::Trophy2& trophy) override {
        TrophyBannerView::configure(trophy);
        configuredTitle = trophy.title;
    }
    using TrophyBannerView::leave;
};

// Counts the calls and keeps the last pointer it was given. The pointer may be null, when no
// banner came or the banner was destroyed, and the banner deletes itself after leaving, so tests
// compare it but do not dereference it.
struct RecordingDelegate : shell::TrophyDelegate {
    int told = 0;
    TrophyBannerView* banner = nullptr;
    void didAddNewTrophyInQueue(TrophyBannerView* done) override {
        ++told;
        banner = done;
    }
};

bindings::Trophy2 trophy(const std::string& title = "First Room") {
    bindings::Trophy2 made;
    made.id = "premiere_piece";
    made.title = title;
    made.description = "Draw a room";
    made.rewardPoints = 25;
    made.unlocked = true;
    return made;
}

class TrophyBannerTest : public toolkit::testing::UiTestApp {
protected:
    // The factory is a static hook that outlives a single test, and the lambda captures this
    // fixture. It is therefore installed for each test and taken out again in TearDown(), before
    // the fixture is gone.
    void SetUp() override {
        UiTestApp::SetUp();
        shell::TrophyBannerHooks::setBannerFactory([this]() -> TrophyBannerView* {
            auto* banner = new PlainBanner;
            made.push_back(banner);
            return banner;
        });
    }
    void TearDown() override {
        shell::TrophyBannerHooks::setBannerFactory(nullptr);
        UiTestApp::TearDown();
    }

    // A screen as the root of a shown key window of `size`, on a device with `topInset`.
    toolkit::ViewController& screenIn(QSize size, double topInset = 0) {
        // The profile is process-wide. Its current values are copied and the top inset alone is
        // replaced, before the window is made, so the banner is placed against the inset of this
        // case.
        toolkit::DeviceProfile::Values values = toolkit::DeviceProfile::current().values();
        values.safeAreaInsets.setTop(topInset);
        toolkit::DeviceProfile::current().set(values);
        auto* screen = new toolkit::ViewController;
        window(size, screen);
        settle();
        return *screen;
    }
    // The banner shown in the window's trophy slot, or null.
    static PlainBanner* shownBanner(toolkit::Window& window) {
        // The cast gives null both for an empty slot and for a banner of another class, so one
        // null check in the test covers both.
        return dynamic_cast<PlainBanner*>(shell::firstTrophyBanner(window));
    }
    // Puts the animator on the scheduler that advance() drives, so a test can stop halfway through
    // an animation and look at the frame.
    void clocked() {
        environment().animator().setMode(toolkit::Animator::Mode::Clocked, &environment().scheduler());
    }

    // One entry for each call of the fixture's factory, which makes the size a measure of whether
    // a banner has been built yet. QPointer turns null when the widget is deleted, so entries of
    // banners long gone do not dangle.
    std::vector<QPointer<PlainBanner>> made;
};

TEST_F(TrophyBannerTest, ComesAfterItsWaitSizedByTheScreensClassBelowTheInsetAndCentred) {
    struct Case {
        const char* name;
        QSize window;
        double inset;
        // The width is 318 for compact-regular and 430 for the others, and x is half of what
        // remains: (375 - 318) / 2 = 28.5, (1024 - 430) / 2 = 297. The top is the inset plus 8, or
        // plus 16 for regular-regular: 20 + 8 = 28, 24 + 16 = 40.
        QRectF frame;
    };
    const Case cases[] = {
        {"phone upright, compact-regular", {375, 667}, 20, {28.5, 28, 318, 50}},
        {"tablet, regular-regular", {1024, 768}, 24, {297, 40, 430, 50}},
        {"phone on its side, compact-compact", {667, 375}, 0, {118.5, 8, 430, 50}},
        {"wide and low, regular-compact", {800, 400}, 10, {185, 18, 430, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Banners made for the previous case would otherwise be counted in the check that none
        // exists before the wait is over.
        made.clear();
        toolkit::ViewController& screen = screenIn(c.window, c.inset);
        RecordingDelegate delegate;
        shell::showTrophyBanner(screen, trophy(), &delegate);
        // Stops a hundredth of a second short of the delay. The factory must not have been called
        // by then: the banner is built when the wait ends, not when it is asked for.
        advance(shell::kTrophyBannerDelay - 0.01);
        EXPECT_EQ(made.size(), 0u);
        advance(0.01);
        toolkit::Window& host = *screen.hostWindow();
        PlainBanner* banner = shownBanner(host);
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ(banner->frame(), c.frame);
        EXPECT_EQ(banner->configuredTitle, "First Room");
        EXPECT_EQ(banner->delegate(), &delegate);
        EXPECT_TRUE(shell::isTrophyBannerShown());
        EXPECT_TRUE(host.isVisible());
        // Its own slot, not the loading banner's.
        EXPECT_TRUE(host.overlays().overlays(QString::fromLatin1(toolkit::OverlayHost::kBanner)).isEmpty());
        EXPECT_EQ(delegate.told, 0);
        // Nothing is advanced or settled between leaving and the two checks, so the delegate must
        // be told and the shown state cleared inside leave() itself. The queue's next operation
        // need not wait for the widget to be deleted.
        banner->leave();
        EXPECT_EQ(delegate.told, 1);
        EXPECT_FALSE(shell::isTrophyBannerShown());
    }
}

TEST_F(TrophyBannerTest, APlacedBannerTakesTheNewClassesFrameAfterAResizeAndOnlyWhileShown) {
    toolkit::ViewController& screen = screenIn({375, 667}, 20);
    RecordingDelegate delegate;
    shell::showTrophyBanner(screen, trophy(), &delegate);
    advance(shell::kTrophyBannerDelay);
    toolkit::Window& host = *screen.hostWindow();
    PlainBanner* banner = shownBanner(host);
    ASSERT_NE(banner, nullptr);

    host.resize(1024, 768);
    settle();
    // The resize alone leaves the frame computed for 375 wide. Whoever handles the resize has to
    // call repositionTrophyBanner().
    EXPECT_EQ(banner->frame(), QRectF(28.5, 28, 318, 50)) << "only asked for";
    shell::repositionTrophyBanner(screen);
    // The inset is still 20 here, so the regular-regular top is 20 + 16 = 36, with x = (1024 -
    // 430) / 2 = 297.
    EXPECT_EQ(banner->frame(), QRectF(297, 36, 430, 50));

    // A banner in the slot that was never configured counts as not shown: left alone.
    banner->leave();
    // Lets the banner that left be removed from the slot before another is put there by hand.
    settle();
    auto* unshown = new PlainBanner;
    // A frame that no size class would produce, so that any repositioning shows.
    unshown->setFrame(QRectF(1, 2, 3, 4));
    ASSERT_TRUE(host.overlays().show(QString::fromLatin1(toolkit::OverlayHost::kTrophy), unshown, false));
    shell::repositionTrophyBanner(screen);
    EXPECT_EQ(unshown->frame(), QRectF(1, 2, 3, 4));
}

TEST_F(TrophyBannerTest, AnUpwardSwipeRaisesTheBannerInAQuarterSecondAndADownwardOneDoesNot) {
    // Must come before the swipe, since the check at half the duration needs an animation that
    // moves with advance().
    clocked();
    toolkit::ViewController& screen = screenIn({375, 667});
    RecordingDelegate delegate;
    shell::showTrophyBanner(screen, trophy(), &delegate);
    advance(shell::kTrophyBannerDelay);
    PlainBanner* banner = shownBanner(*screen.hostWindow());
    ASSERT_NE(banner, nullptr);
    const QRectF placed = banner->frame();

    toolkit::testing::swipe(banner, Qt::BottomEdge);
    // Waits as long as an upward swipe would take, so a downward one that started a movement would
    // have shown it by now.
    advance(TrophyBannerView::kSwipeDuration);
    EXPECT_EQ(banner->frame(), placed);

    toolkit::testing::swipe(banner, Qt::TopEdge);
    // At half the duration the banner has to lie strictly between its start and its end, which
    // tells an animation from a jump.
    advance(TrophyBannerView::kSwipeDuration / 2);
    EXPECT_LT(banner->frame().y(), placed.y());
    EXPECT_GT(banner->frame().y(), placed.y() - TrophyBannerView::kSwipeDistance);
    advance(TrophyBannerView::kSwipeDuration / 2);
    EXPECT_EQ(banner->frame(), placed.translated(0, -TrophyBannerView::kSwipeDistance));
    // The frame keeps fractions while the widget's geometry is in whole pixels. Both are checked,
    // because a frame that changed without moving the widget would leave the banner where the user
    // saw it.
    EXPECT_EQ(banner->geometry().top(), qRound(placed.y() - TrophyBannerView::kSwipeDistance));
    EXPECT_EQ(delegate.told, 0) << "a swipe does not end the banner";
}

TEST_F(TrophyBannerTest, TellsTheDelegateAtOnceWhenNoBannerCanComeSoTheQueueGoesOn) {
    struct Case {
        const char* name;
        // Takes the pointer by reference so that the case which deletes the screen can also null
        // the test's own pointer.
        std::function<void(toolkit::ViewController*&)> arrange;
    };
    const Case cases[] = {
        {"no window", [](toolkit::ViewController*&) { toolkit::setKeyWindow(nullptr); }},
        {"no banner factory",
         [](toolkit::ViewController*&) { shell::TrophyBannerHooks::setBannerFactory(nullptr); }},
        {"a factory that makes none",
         [](toolkit::ViewController*&) {
             shell::TrophyBannerHooks::setBannerFactory([]() -> TrophyBannerView* { return nullptr; });
         }},
        {"the screen gone before the wait ended",
         [](toolkit::ViewController*& screen) {
             delete screen;
             screen = nullptr;
         }},
    };
    // Two of the cases replace the fixture's factory. It is kept here and put back at the start of
    // each pass, so a case does not inherit the change of the one before.
    const shell::TrophyBannerHooks::BannerFactory factory = shell::TrophyBannerHooks::bannerFactory();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shell::TrophyBannerHooks::setBannerFactory(factory);
        toolkit::ViewController* screen = &screenIn({375, 667});
        // Fetched before arrange(), because afterwards the screen may be deleted and can no longer
        // be asked for its window.
        toolkit::Window* host = screen->hostWindow();
        RecordingDelegate delegate;
        shell::showTrophyBanner(*screen, trophy(), &delegate);
        // The obstacle appears after the request and during the wait. Window, factory and screen
        // must therefore be looked at when the wait ends, not remembered from the call.
        c.arrange(screen);
        advance(shell::kTrophyBannerDelay);
        EXPECT_EQ(delegate.told, 1);
        // Null is how the delegate learns that the turn is over without a banner.
        EXPECT_EQ(delegate.banner, nullptr);
        EXPECT_EQ(shell::firstTrophyBanner(*host), nullptr);
        EXPECT_FALSE(shell::isTrophyBannerShown());
    }
}

TEST_F(TrophyBannerTest, ABannerTellsItsDelegateOnceWhetherItLeavesOrIsDestroyed) {
    toolkit::ViewController& screen = screenIn({375, 667});
    toolkit::Window& host = *screen.hostWindow();
    const QString slot = QString::fromLatin1(toolkit::OverlayHost::kTrophy);

    RecordingDelegate leaving;
    shell::showTrophyBanner(screen, trophy(), &leaving);
    advance(shell::kTrophyBannerDelay);
    // Held weakly because the banner deletes itself, and the test goes on to check that it did.
    QPointer<PlainBanner> banner = shownBanner(host);
    ASSERT_NE(banner, nullptr);
    banner->leave();
    // Compared before settle(), while the banner still exists. After settling, the weak pointer is
    // null and there is nothing left to compare with.
    EXPECT_EQ(leaving.banner, banner.data());
    settle();
    EXPECT_TRUE(banner.isNull()) << "it removed itself";
    EXPECT_EQ(leaving.told, 1) << "and was not told again by its destruction";

    // Its slot taken by another overlay: destroyed before it left.
    RecordingDelegate replaced;
    shell::showTrophyBanner(screen, trophy(), &replaced);
    advance(shell::kTrophyBannerDelay);
    ASSERT_NE(shownBanner(host), nullptr);
    // A plain widget shown in the same slot displaces the banner, which is then destroyed without
    // leave() ever having run.
    host.overlays().show(slot, new QWidget);
    settle();
    EXPECT_EQ(replaced.told, 1);
    // A banner told of from its own destruction is passed as null, so that a delegate cannot reach
    // into a half-destroyed widget.
    EXPECT_EQ(replaced.banner, nullptr);
    EXPECT_FALSE(shell::isTrophyBannerShown());

    // A delegate gone before its banner left is skipped.
    auto gone = std::make_unique<RecordingDelegate>();
    shell::showTrophyBanner(screen, trophy(), gone.get());
    advance(shell::kTrophyBannerDelay);
    banner = shownBanner(host);
    ASSERT_NE(banner, nullptr);
    gone.reset();
    banner->leave();
    EXPECT_FALSE(shell::isTrophyBannerShown());
}

// An operation that notes its start and finishes only when told to.
class HeldOperation : public shell::TrophyOperation {
public:
    explicit HeldOperation(std::vector<int>& started, int number) : started_(started), number_(number) {}
    void start() override {
        started_.push_back(number_);
        // A cancelled operation is still started by the queue and has to finish itself there. If
        // it merely returned, it would hold the queue until the watchdog fired.
        if (isCancelled()) setFinished(true);
    }

private:
    // Refers to the test's vector, which must outlive any call of start().
    std::vector<int>& started_;
    int number_;
};

TEST_F(TrophyBannerTest, OneOperationRunsAtATimeAndTheWatchdogEndsOneThatNeverFinishes) {
    // The queue runs on the test's scheduler, so advance() drives the watchdog too and no real
    // time passes.
    toolkit::OperationQueue queue(environment().scheduler());
    std::vector<int> started;
    auto first = std::make_shared<HeldOperation>(started, 1);
    auto second = std::make_shared<HeldOperation>(started, 2);
    auto third = std::make_shared<HeldOperation>(started, 3);
    // Cancelled before it is queued, so it reaches start() already cancelled and finishes without
    // help.
    third->cancel();
    shell::addTrophyOperation(queue, first);
    shell::addTrophyOperation(queue, second);
    shell::addTrophyOperation(queue, third);
    EXPECT_EQ(started, std::vector<int>{1});

    // Finishing the first starts the second within this call. No time passes between, so the
    // second's watchdog counts from here.
    first->setFinished(true);
    EXPECT_EQ(started, (std::vector<int>{1, 2}));
    EXPECT_TRUE(first->isFinished());

    // The second never finishes: the watchdog lets the cancelled third through, which
    // finishes at once.
    advance(shell::trophyOperationTimeout() - 0.01);
    EXPECT_EQ(started, (std::vector<int>{1, 2}));
    advance(0.01);
    EXPECT_EQ(started, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(third->isFinished());
    // Zero means that the second, which never finished, has given up its place as well as the
    // third.
    EXPECT_EQ(queue.runningCount(), 0);
    EXPECT_DOUBLE_EQ(shell::trophyOperationTimeout(), shell::kTrophyBannerDelay +
                                                          TrophyBannerView::kLifetime +
                                                          shell::TrophyOperation::kWatchdogMargin);
}

} // namespace
