// The trophy banners from the launch screen's events to the screen, on the bridge's
// recording trophies and the animations driven by the test clock: one banner at a time,
// each 5 s after its turn came and 15 s after the one before; what a banner shows; a
// swipe that moves it but not its timers; and the queue going on after an exit or entry
// cut short, without a window, and past a cancelled operation.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QTemporaryDir>
#include <algorithm>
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

// The clock's step in these tests: every timing of the banners is a multiple, and each
// step is longer than an animation frame, so a phase ends at the step it is due.
constexpr double kStep = 0.25;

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
    }

    void unlock(const std::string& title, std::int32_t points = 10) {
        app_->trophies.unlock("trophy_" + title, title, "About " + title, points);
    }
    // The banners on screen (a removed one is hidden until it is deleted).
    QList<TrophyBanner*> banners() {
        QList<TrophyBanner*> shown;
        for (TrophyBanner* banner : launch_->hostWindow()->findChildren<TrophyBanner*>())
            if (banner->isVisible()) shown.push_back(banner);
        return shown;
    }
    TrophyBanner* banner() {
        const QList<TrophyBanner*> shown = banners();
        return shown.isEmpty() ? nullptr : shown.front();
    }
    struct Appearance {
        double at;
        QString title;
        bool operator==(const Appearance&) const = default;
    };
    friend void PrintTo(const Appearance& a, std::ostream* out) {
        *out << a.title.toStdString() << "@" << a.at;
    }
    // Runs the clock `seconds` on in steps, noting when each banner appeared and the most
    // banners seen at once.
    std::vector<Appearance> watch(double seconds, int* most = nullptr) {
        std::vector<Appearance> seen;
        QPointer<TrophyBanner> last = banner();
        int highest = 0;
        for (double t = 0; t < seconds - 1e-9; t += kStep) {
            advance(kStep);
            now_ += kStep;
            highest = std::max(highest, static_cast<int>(banners().size()));
            TrophyBanner* shown = banner();
            if (shown && shown != last) seen.push_back({now_, shown->titleLabel()->text()});
            last = shown;
        }
        if (most) *most = highest;
        return seen;
    }
    // Step by step: one jump would start what falls due within it only at its end.
    void wait(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kStep) {
            advance(kStep);
            now_ += kStep;
        }
    }

    shell::LaunchViewController* launch_ = nullptr;
    bindings::testing::RecordingApplication* app_ = nullptr;
    double now_ = 0;
};

TEST_F(TrophyBannerQueue, ThreeTrophiesInOneUpdateComeOneAtATimeAt5_20And35Seconds) {
    unlock("One");
    unlock("Two");
    unlock("Three");
    int most = 0;
    EXPECT_EQ(watch(60, &most), (std::vector<Appearance>{{5, "One"}, {20, "Two"}, {35, "Three"}}));
    EXPECT_EQ(most, 1);
    EXPECT_EQ(banner(), nullptr);
    EXPECT_FALSE(shell::isTrophyBannerShown());
    EXPECT_EQ(shell::AppGlobals::shared().trophyBannerQueue->runningCount(), 0);
}

TEST_F(TrophyBannerQueue, ABannerFadesInWhereItIsPlacedHoldsAndSlidesUpByItsHeightAsItFades) {
    unlock("One");
    wait(shell::kTrophyBannerDelay);
    TrophyBanner* shown = banner();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shell::isTrophyBannerShown());
    const QRect placed = shown->geometry();
    EXPECT_EQ(placed, QRect(29, 8, 318, 50));
    EXPECT_DOUBLE_EQ(shown->alpha(), 0);
    wait(TrophyBanner::kEntryDuration);
    EXPECT_DOUBLE_EQ(shown->alpha(), 1);
    EXPECT_EQ(shown->geometry(), placed);
    wait(TrophyBanner::kHoldDuration + TrophyBanner::kExitDelay);
    EXPECT_EQ(shown->geometry(), placed) << "still holding through the exit's delay";
    wait(TrophyBanner::kExitDuration - kStep);
    ASSERT_EQ(banner(), shown);
    EXPECT_LT(shown->alpha(), 1);
    EXPECT_LT(shown->geometry().top(), placed.top());
    wait(kStep);
    EXPECT_EQ(banner(), nullptr);
    EXPECT_FALSE(shell::isTrophyBannerShown());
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
    wait(shell::kTrophyBannerDelay + TrophyBanner::kEntryDuration);
    TrophyBanner* shown = banner();
    ASSERT_NE(shown, nullptr);
    const QRectF placed = shown->frame();
    toolkit::testing::swipe(shown, Qt::TopEdge);
    wait(shell::TrophyBannerView::kSwipeDuration);
    EXPECT_EQ(shown->frame(), placed.translated(0, -shell::TrophyBannerView::kSwipeDistance));
    EXPECT_EQ(shown->geometry().top(), qRound(placed.y() - shell::TrophyBannerView::kSwipeDistance));
    // Removed when it would have been anyway, 15 s after its turn came; the next 5 s later.
    EXPECT_EQ(watch(20 - now_), (std::vector<Appearance>{{20, "Two"}}));
    EXPECT_EQ(banners().size(), 1);
}

TEST_F(TrophyBannerQueue, AnAnimationCutShortStillLetsTheNextBannerCome) {
    struct Case {
        const char* name;
        double stopAt; // seconds after the first banner appeared
        double nextAt; // when the second one appears
    };
    // Stopped in its exit, it leaves there and then; in its entry, it holds from there.
    for (const Case& c : {Case{"exit", 8.5, 18.5}, Case{"entry", 1, 19}}) {
        SCOPED_TRACE(c.name);
        unlock("First");
        unlock("Second");
        const double start = now_;
        wait(shell::kTrophyBannerDelay + c.stopAt);
        ASSERT_NE(banner(), nullptr);
        environment().animator().stop(banner());
        const std::vector<Appearance> seen = watch(25);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.front().title, QStringLiteral("Second"));
        EXPECT_DOUBLE_EQ(seen.front().at - start, c.nextAt);
        wait(TrophyBanner::kLifetime);
    }
}

TEST_F(TrophyBannerQueue, WithoutAWindowTheOperationFinishesAndTheNextBannerStillComes) {
    unlock("Lost");
    unlock("Found");
    toolkit::setKeyWindow(nullptr);
    wait(shell::kTrophyBannerDelay);
    EXPECT_EQ(banner(), nullptr);
    launch_->hostWindow()->makeKey();
    EXPECT_EQ(watch(10), (std::vector<Appearance>{{10, "Found"}}));
}

TEST_F(TrophyBannerQueue, ACancelledOperationFinishesWithoutABannerAndTheNextStartsAtOnce) {
    toolkit::OperationQueue& queue = *shell::AppGlobals::shared().trophyBannerQueue;
    bindings::Trophy2 trophy;
    trophy.id = "trophy_Cancelled";
    trophy.title = "Cancelled";
    auto cancelled = std::make_shared<onboarding::AsyncOperation>(*launch_, trophy);
    cancelled->cancel();
    // Made as the launch screen makes them, but held here to be looked at.
    auto blocker = std::make_shared<onboarding::AsyncOperation>(*launch_, trophy);
    blocker->trophyToShow->title = "Blocker";
    shell::addTrophyOperation(queue, blocker);
    shell::addTrophyOperation(queue, cancelled);
    EXPECT_FALSE(cancelled->finishedStatus());
    unlock("After");
    EXPECT_EQ(watch(40), (std::vector<Appearance>{{5, "Blocker"}, {20, "After"}}));
    EXPECT_TRUE(cancelled->finishedStatus());
    EXPECT_TRUE(blocker->finishedStatus());
}

} // namespace
