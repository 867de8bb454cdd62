// The trophy banners from the launch screen's events to the screen, on the bridge's
// recording trophies and the animations driven by the test clock, which moves only from
// one due timer to the next: one banner at a time, each 5 s after its turn came and 15 s
// after the one before; the banner's fade in place, hold and exit; what a banner shows;
// a swipe that moves it but not its timers; and the queue going on after an exit or
// entry cut short, without a window, with its window closed and past a cancelled
// operation.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/AppShell/LaunchViewController.h"
#include "GUI/AppShell/TrophyBanners.h"
#include "GUI/Bindings/Testing/RecordingWrappers.h"
#include "GUI/Onboarding/AsyncOperation.h"
#include "GUI/Onboarding/TrophyBanner.h"
#include "GUI/Onboarding/TrophyHooks.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/ImageStore.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/OperationQueue.h"
#include "GUI/Toolkit/Window.h"
#include "OnboardingFixture.h"

namespace {

using onboarding::TrophyBanner;

// How far apart two instants may be and still count as the same.
constexpr double kSameInstant = 0.001;

class TrophyBannerQueue : public onboarding::testing::OnboardingTest {
protected:
    void SetUp() override {
        OnboardingTest::SetUp();
        onboarding::registerTrophyHooks();
        environment().animator().setMode(toolkit::Animator::Mode::Clocked, &environment().scheduler());
        launch_ = new shell::LaunchViewController(factory);
        window(QSize(375, 667), launch_);
        settle();
        app_ = dynamic_cast<bindings::testing::RecordingApplication*>(shell::AppGlobals::shared().app());
        ASSERT_NE(app_, nullptr);
        origin_ = environment().clock().now();
    }

    void unlock(const std::string& title, std::int32_t points = 10) {
        app_->trophies.unlock("trophy_" + title, title, "About " + title, points);
        settle();
    }
    toolkit::OperationQueue& queue() { return *shell::AppGlobals::shared().trophyBannerQueue; }

    // The banners on screen (a removed one is hidden until it is deleted).
    QList<TrophyBanner*> banners() {
        QList<TrophyBanner*> shown;
        if (!launch_) return shown;
        for (TrophyBanner* banner : launch_->hostWindow()->findChildren<TrophyBanner*>())
            if (banner->isVisible()) shown.push_back(banner);
        return shown;
    }
    TrophyBanner* banner() {
        const QList<TrophyBanner*> shown = banners();
        return shown.isEmpty() ? nullptr : shown.front();
    }

    // Seconds on the test clock since the test began.
    double now() { return std::chrono::duration<double>(environment().clock().now() - origin_).count(); }

    struct Event {
        double at;
        QString title;
        bool operator==(const Event&) const = default;
    };
    friend void PrintTo(const Event& e, std::ostream* out) { *out << e.title.toStdString() << "@" << e.at; }

    // Moves the clock to `until` from one due timer to the next, noting after each move
    // which banner appeared or went, the most banners seen at once, and whether the shown
    // flag ever disagreed with what is on screen.
    void runTo(double until) {
        for (int moves = 0; moves < 100000; ++moves) {
            const double left = until - now();
            if (left <= 1e-9) return;
            double step = left;
            if (const auto next = environment().scheduler().queue().timeUntilNextTimer())
                step = std::min(step, std::chrono::duration<double>(*next).count());
            advance(step);
            observe();
        }
        FAIL() << "the clock never reached " << until;
    }
    void wait(double seconds) { runTo(now() + seconds); }
    void observe() {
        const QList<TrophyBanner*> shown = banners();
        most_ = std::max(most_, static_cast<int>(shown.size()));
        TrophyBanner* current = shown.isEmpty() ? nullptr : shown.front();
        if (shell::isTrophyBannerShown() != (current != nullptr)) flagWrongAt_.push_back(now());
        // Compared by address: the banner that went may be deleted already.
        if (current == lastSeen_) return;
        if (lastSeen_) removed_.push_back({now(), lastTitle_});
        if (current) appeared_.push_back({now(), current->titleLabel()->text()});
        lastSeen_ = current;
        lastTitle_ = current ? current->titleLabel()->text() : QString();
    }
    // The events at their instants, within kSameInstant.
    static ::testing::AssertionResult sameEvents(const std::vector<Event>& actual,
                                                 const std::vector<Event>& expected) {
        bool same = actual.size() == expected.size();
        for (size_t i = 0; same && i < actual.size(); ++i)
            same = actual[i].title == expected[i].title &&
                   std::abs(actual[i].at - expected[i].at) <= kSameInstant;
        if (same) return ::testing::AssertionSuccess();
        auto result = ::testing::AssertionFailure() << "seen:";
        for (const Event& e : actual) result << " " << e.title.toStdString() << "@" << e.at;
        return result;
    }

    QPointer<shell::LaunchViewController> launch_;
    bindings::testing::RecordingApplication* app_ = nullptr;
    platform::Clock::TimePoint origin_{};
    std::vector<Event> appeared_;
    std::vector<Event> removed_;
    std::vector<double> flagWrongAt_;
    int most_ = 0;
    const TrophyBanner* lastSeen_ = nullptr;
    QString lastTitle_;
};

TEST_F(TrophyBannerQueue, ThreeTrophiesInOneBurstComeOneAtATimeAt5_20And35Seconds) {
    unlock("One");
    unlock("Two");
    unlock("Three");
    for (double sample = 0.5; sample <= 60; sample += 0.5) {
        runTo(sample);
        EXPECT_EQ(shell::isTrophyBannerShown(), banner() != nullptr) << "at " << sample;
    }
    EXPECT_TRUE(sameEvents(appeared_, {{5, "One"}, {20, "Two"}, {35, "Three"}}));
    EXPECT_TRUE(sameEvents(removed_, {{15, "One"}, {30, "Two"}, {45, "Three"}}));
    EXPECT_EQ(most_, 1);
    EXPECT_TRUE(flagWrongAt_.empty()) << "first at " << flagWrongAt_.front();
    EXPECT_EQ(queue().runningCount(), 0);
    EXPECT_EQ(queue().waitingCount(), 0);
}

TEST_F(TrophyBannerQueue, ABannerFadesInWhereItIsPlacedHoldsAndSlidesUpByItsHeightAsItFades) {
    unlock("One");
    runTo(shell::kTrophyBannerDelay);
    TrophyBanner* shown = banner();
    ASSERT_NE(shown, nullptr);
    const QRect placed = shown->geometry();
    EXPECT_EQ(placed, QRect(29, 8, 318, 50));
    EXPECT_DOUBLE_EQ(shown->alpha(), 0);
    // The entry: made before it had a height, it does not move; it only fades in, rising
    // until the spring has brought it to full (it settles there by the end).
    double previous = 0;
    for (int quarter = 1; quarter <= 8; ++quarter) {
        wait(0.25);
        SCOPED_TRACE(quarter);
        EXPECT_DOUBLE_EQ(shown->translationY(), 0);
        EXPECT_EQ(shown->geometry(), placed);
        if (previous < 0.95) {
            EXPECT_GT(shown->alpha(), previous);
        }
        previous = shown->alpha();
    }
    EXPECT_DOUBLE_EQ(shown->alpha(), 1);
    EXPECT_TRUE(shown->isUserInteractionEnabled());
    // The hold, then the pause before the exit: still in place, opaque.
    wait(TrophyBanner::kHoldDuration + TrophyBanner::kExitDelay);
    EXPECT_EQ(shown->geometry(), placed);
    EXPECT_DOUBLE_EQ(shown->alpha(), 1);
    // The exit: up towards its own height above its place while it fades.
    wait(TrophyBanner::kExitDuration / 2);
    ASSERT_EQ(banner(), shown);
    EXPECT_LT(shown->alpha(), 1);
    EXPECT_LT(shown->translationY(), 0);
    wait(TrophyBanner::kExitDuration / 2 - 0.05);
    ASSERT_EQ(banner(), shown);
    EXPECT_NEAR(shown->translationY(), -shell::TrophyBannerView::kHeight, 5);
    EXPECT_NEAR(shown->alpha(), 0, 0.1);
    wait(0.05);
    EXPECT_EQ(banner(), nullptr);
    EXPECT_FALSE(shell::isTrophyBannerShown());
    EXPECT_TRUE(sameEvents(removed_, {{15, "One"}}));
}

TEST_F(TrophyBannerQueue, ShowsTheTrophysTextsPointsAndPictureByIdNoneWhenMissing) {
    QTemporaryDir pictures;
    ASSERT_TRUE(pictures.isValid());
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(pictures.path() + QStringLiteral("/trophy_Pictured.png")));
    toolkit::ImageStore::shared().setResolver([&pictures](const QString& fileName) {
        const QString path = pictures.path() + QLatin1Char('/') + fileName;
        return QFileInfo::exists(path) ? path : QString();
    });
    struct Case {
        const char* title;
        std::int32_t points;
        bool pictured;
    };
    for (const Case& c : {Case{"Pictured", 25, true}, Case{"Unpictured", 0, false}}) {
        SCOPED_TRACE(c.title);
        unlock(c.title, c.points);
        wait(shell::kTrophyBannerDelay);
        TrophyBanner* shown = banner();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->titleLabel()->text(), QString::fromLatin1(c.title));
        EXPECT_EQ(shown->descriptionLabel()->text(), QStringLiteral("About %1").arg(QLatin1String(c.title)));
        EXPECT_EQ(shown->pointLabel()->text(), QString::number(c.points));
        EXPECT_EQ(shown->imageView()->image().isNull(), !c.pictured);
        wait(TrophyBanner::kLifetime);
    }
    toolkit::ImageStore::shared().setResolver(toolkit::ImageStore::defaultResolver());
}

TEST_F(TrophyBannerQueue, ASwipedBannerMovesUpYetLeavesOnTimeAndTheNextFollows) {
    unlock("One");
    unlock("Two");
    runTo(shell::kTrophyBannerDelay + TrophyBanner::kEntryDuration);
    TrophyBanner* shown = banner();
    ASSERT_NE(shown, nullptr);
    const QRectF placed = shown->frame();
    toolkit::testing::swipe(shown, Qt::TopEdge, 80);
    advance(shell::TrophyBannerView::kSwipeDuration);
    EXPECT_EQ(shown->frame(), placed.translated(0, -shell::TrophyBannerView::kSwipeDistance));
    EXPECT_EQ(shown->geometry().top(), qRound(placed.y() - shell::TrophyBannerView::kSwipeDistance));
    EXPECT_TRUE(shell::isTrophyBannerShown());
    // Removed when it would have been anyway, 15 s after its turn came; the next 5 s later.
    runTo(25);
    EXPECT_TRUE(sameEvents(removed_, {{15, "One"}}));
    EXPECT_TRUE(sameEvents(appeared_, {{5, "One"}, {20, "Two"}}));
    EXPECT_EQ(most_, 1);
}

TEST_F(TrophyBannerQueue, AnEntryOrExitCutShortRemovesTheBannerThereAndTheNextFollows) {
    struct Case {
        const char* name;
        double stopAt; // seconds after the first banner appeared
    };
    for (const Case& c : {Case{"entry", 1}, Case{"exit", 8.5}}) {
        SCOPED_TRACE(c.name);
        appeared_.clear();
        removed_.clear();
        unlock("First");
        unlock("Second");
        const double start = now();
        runTo(start + shell::kTrophyBannerDelay + c.stopAt);
        ASSERT_NE(banner(), nullptr);
        environment().animator().stop(banner());
        EXPECT_EQ(banner(), nullptr);
        EXPECT_FALSE(shell::isTrophyBannerShown());
        runTo(start + 40);
        const double stoppedAt = start + shell::kTrophyBannerDelay + c.stopAt;
        EXPECT_TRUE(sameEvents(appeared_, {{start + shell::kTrophyBannerDelay, "First"},
                                           {stoppedAt + shell::kTrophyBannerDelay, "Second"}}));
        EXPECT_EQ(queue().runningCount(), 0);
    }
    EXPECT_TRUE(flagWrongAt_.empty());
}

TEST_F(TrophyBannerQueue, WithoutAWindowTheOperationFinishesAndTheNextBannerStillComes) {
    unlock("Lost");
    unlock("Found");
    toolkit::setKeyWindow(nullptr);
    runTo(shell::kTrophyBannerDelay);
    EXPECT_EQ(banner(), nullptr);
    launch_->hostWindow()->makeKey();
    runTo(15);
    EXPECT_TRUE(sameEvents(appeared_, {{10, "Found"}}));
}

TEST_F(TrophyBannerQueue, TheWindowClosedDuringAnEntryFinishesItsOperationAndStartsTheNext) {
    // The banner goes to the top window: here another one than the launch screen's.
    toolkit::Window& other = window(QSize(375, 667), new toolkit::ViewController);
    settle();
    unlock("Closed");
    unlock("Next");
    runTo(shell::kTrophyBannerDelay + 1);
    const QPointer<TrophyBanner> shown = other.findChild<TrophyBanner*>();
    ASSERT_FALSE(shown.isNull());
    ASSERT_EQ(queue().waitingCount(), 1);
    delete &other;
    settle();
    EXPECT_TRUE(shown.isNull());
    EXPECT_FALSE(shell::isTrophyBannerShown());
    EXPECT_EQ(queue().waitingCount(), 0);
    EXPECT_EQ(queue().runningCount(), 1);
    launch_->hostWindow()->makeKey();
    runTo(shell::kTrophyBannerDelay + 1 + shell::kTrophyBannerDelay + 1);
    EXPECT_TRUE(sameEvents(appeared_, {{shell::kTrophyBannerDelay + 1 + shell::kTrophyBannerDelay, "Next"}}));
}

TEST_F(TrophyBannerQueue, ACancelledOperationFinishesWithoutABannerAndTheNextStartsAtOnce) {
    bindings::Trophy2 trophy;
    trophy.id = "trophy_Cancelled";
    trophy.title = "Cancelled";
    auto cancelled = std::make_shared<onboarding::AsyncOperation>(*launch_, trophy);
    cancelled->cancel();
    // Made as the launch screen makes them, but held here to be looked at.
    auto blocker = std::make_shared<onboarding::AsyncOperation>(*launch_, trophy);
    blocker->trophyToShow->title = "Blocker";
    EXPECT_TRUE(blocker->isAsynchronous());
    shell::addTrophyOperation(queue(), blocker);
    shell::addTrophyOperation(queue(), cancelled);
    EXPECT_FALSE(cancelled->finishedStatus());
    unlock("After");
    runTo(40);
    EXPECT_TRUE(sameEvents(appeared_, {{5, "Blocker"}, {20, "After"}}));
    EXPECT_TRUE(cancelled->finishedStatus());
    EXPECT_TRUE(blocker->finishedStatus());
}

} // namespace
