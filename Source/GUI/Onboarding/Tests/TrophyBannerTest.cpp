// One trophy banner on its own, placed as the shell places it: its card and its look
// (pixels included), a delegate that went away before the banner left, the operation
// that is told about its banner, and the screenshot harness's banner at the widths of a
// phone and of the desktop.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <memory>
#include <optional>

#include "GUI/AppShell/TrophyBanners.h"
#include "GUI/Bindings/Trophy2.h"
#include "GUI/Onboarding/AsyncOperation.h"
#include "GUI/Onboarding/TrophyBanner.h"
#include "GUI/Onboarding/TrophyHooks.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/Testing/ScreenHarness.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/ViewStyle.h"
#include "GUI/Toolkit/Window.h"
#include "Platform/BuildTree.h"

namespace trophy_banner_test {

using onboarding::TrophyBanner;

bindings::Trophy2 trophy(const char* title, std::int32_t points = 10) {
    bindings::Trophy2 made;
    made.id = std::string("trophy_") + title;
    made.title = title;
    made.description = "Short";
    made.rewardPoints = points;
    return made;
}

// Counts what it is told in a count that outlives it.
class CountingDelegate : public shell::TrophyDelegate {
public:
    explicit CountingDelegate(int& told) : told_(told) {}
    void didAddNewTrophyInQueue(shell::TrophyBannerView*) override { ++told_; }

private:
    int& told_;
};

class TrophyBannerAlone : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override {
        UiTestApp::SetUp();
        onboarding::registerTrophyHooks();
        screen_ = new toolkit::ViewController;
        window_ = &window(QSize(375, 667), screen_);
        settle();
    }

    // A banner as the shell shows it once its wait is over; its entry is over at once
    // (the animations here are immediate).
    TrophyBanner* place(const bindings::Trophy2& shown, shell::TrophyDelegate* delegate = nullptr) {
        return qobject_cast<TrophyBanner*>(shell::placeTrophyBanner(*screen_, *window_, shown, delegate));
    }

    toolkit::ViewController* screen_ = nullptr;
    toolkit::Window* window_ = nullptr;
};

TEST_F(TrophyBannerAlone, IsAWhiteRoundedCardWithTheStandardShadowFillingItsFrame) {
    TrophyBanner* banner = place(trophy("One"));
    ASSERT_NE(banner, nullptr);
    EXPECT_DOUBLE_EQ(banner->alpha(), 1);
    EXPECT_EQ(banner->size(), QSize(318, 50));
    // Built before it had a size, the card follows the banner's.
    EXPECT_EQ(banner->view()->geometry(), banner->rect());
    EXPECT_EQ(banner->backgroundColor(), QColor(Qt::transparent));
    const std::optional<toolkit::Shadow> shadow = toolkit::shadowOf(banner);
    ASSERT_TRUE(shadow.has_value());
    EXPECT_EQ(shadow->color, QColor(Qt::black));
    EXPECT_EQ(shadow->offset, QPointF(0, 1));
    EXPECT_DOUBLE_EQ(shadow->opacity, 0.7);
    EXPECT_DOUBLE_EQ(shadow->radius, 3);
    EXPECT_EQ(
        banner->descriptionLabel()->font(),
        toolkit::Fonts::system(TrophyBanner::kDescriptionPoints, toolkit::Fonts::Weight::Regular, true));
    EXPECT_TRUE(banner->isUserInteractionEnabled());

    const QImage image = toolkit::testing::picture(banner);
    // Rounded by 5: the very corners are not painted; the middle is opaque white.
    for (const QPointF corner :
         {QPointF(0.5, 0.5), QPointF(317.5, 0.5), QPointF(0.5, 49.5), QPointF(317.5, 49.5)})
        EXPECT_EQ(toolkit::testing::colorAt(image, corner).alpha(), 0) << corner.x() << "," << corner.y();
    EXPECT_TRUE(
        toolkit::testing::colorNear(toolkit::testing::colorAt(image, QPointF(159, 25)), Qt::white, 0));
    // The picture's frame is rounded too: its corner shows the card around it, its middle white.
    const QRect frame = banner->containerImageView()->geometry();
    EXPECT_EQ(frame.size(), QSize(40, 40));
    EXPECT_TRUE(banner->containerImageView()->maskPath().contains(QPointF(20, 20)));
    EXPECT_FALSE(banner->containerImageView()->maskPath().contains(QPointF(0.5, 0.5)));
}

TEST_F(TrophyBannerAlone, ATitleTooLongForItsWidthShrinksItsFont) {
    struct Case {
        const char* title;
        bool shrinks;
    };
    for (const Case& c :
         {Case{"Short", false}, Case{"A Title Far Too Long To Stand Beside The Picture At Its Size", true}}) {
        SCOPED_TRACE(c.title);
        TrophyBanner* banner = place(trophy(c.title));
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ(banner->titleLabel()->fontScale() < 1, c.shrinks);
        advance(TrophyBanner::kLifetime);
    }
}

TEST_F(TrophyBannerAlone, LeavesOnTimeAndTellsItsDelegateOnlyWhileItIsThere) {
    environment().animator().setMode(toolkit::Animator::Mode::Clocked, &environment().scheduler());
    // In quarters of a second: every phase ends on one.
    auto run = [this](double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.25) advance(0.25);
    };
    for (const bool delegateStays : {true, false}) {
        SCOPED_TRACE(delegateStays ? "delegate stays" : "delegate gone");
        int told = 0;
        auto delegate = std::make_unique<CountingDelegate>(told);
        const QPointer<TrophyBanner> banner = place(trophy("One"), delegate.get());
        ASSERT_FALSE(banner.isNull());
        EXPECT_TRUE(shell::isTrophyBannerShown());
        if (!delegateStays) delegate.reset();
        run(TrophyBanner::kLifetime - 0.25);
        EXPECT_TRUE(banner && banner->isVisible());
        EXPECT_EQ(told, 0);
        run(0.25);
        EXPECT_TRUE(!banner || !banner->isVisible());
        EXPECT_FALSE(shell::isTrophyBannerShown());
        EXPECT_EQ(told, delegateStays ? 1 : 0);
    }
}

TEST(AsyncOperationAlone, FinishesWhateverBannerItIsToldAboutAndAtOnceWithoutItsTrophy) {
    struct Case {
        const char* name;
        bool withBanner;
    };
    for (const Case& c : {Case{"no banner", false}, Case{"a banner", true}}) {
        SCOPED_TRACE(c.name);
        onboarding::AsyncOperation operation;
        EXPECT_FALSE(operation.finishedStatus());
        std::unique_ptr<TrophyBanner> banner;
        if (c.withBanner) banner = std::make_unique<TrophyBanner>();
        operation.didAddNewTrophyInQueue(banner.get());
        EXPECT_TRUE(operation.finishedStatus());
        EXPECT_TRUE(operation.isFinished());
    }
    // Its maker always sets its screen and trophy; without them it does not hold the queue.
    onboarding::AsyncOperation bare;
    bare.start();
    EXPECT_TRUE(bare.finishedStatus());
}

TEST(TrophyBannerSample, TheHarnessShootsTheNarrowBannerOnAPhoneAndTheWideOneOnTheDesktop) {
    const QString program = QString::fromUtf8(platform::BuildTree::file("velmora_screens"));
    const QStringList lines = toolkit::testing::harnessSampleLines(program);
    EXPECT_TRUE(lines.contains(QStringLiteral("TrophyBannerSample phone,desktop plain")))
        << lines.join('\n').toStdString();

    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    QProcess harness;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    harness.setProcessEnvironment(environment);
    harness.start(program, {"--plain", "--only", "TrophyBannerSample", "--out", out.path()});
    ASSERT_TRUE(harness.waitForFinished(120000));
    ASSERT_EQ(harness.exitCode(), 0) << harness.readAllStandardError().right(2000).toStdString();

    struct Case {
        const char* profile;
        double scale;
        double width; // of the banner, in points
    };
    for (const Case& c : {Case{"phone", 2, shell::TrophyBannerView::kCompactWidth},
                          Case{"desktop", 1, shell::TrophyBannerView::kRegularWidth}}) {
        SCOPED_TRACE(c.profile);
        const QImage shot(out.path() +
                          QStringLiteral("/TrophyBannerSample-%1.png").arg(QLatin1String(c.profile)));
        ASSERT_FALSE(shot.isNull());
        // The widest row of white: the card's, where no text crosses it.
        int widest = 0;
        for (int y = 0; y < shot.height() / 4; ++y) {
            int white = 0;
            for (int x = 0; x < shot.width(); ++x)
                if (toolkit::testing::colorNear(shot.pixelColor(x, y), Qt::white, 2)) ++white;
            widest = std::max(widest, white);
        }
        EXPECT_NEAR(widest, c.width * c.scale, 2 * c.scale);
    }
}

} // namespace trophy_banner_test
