// The loading banner over a screen, on the fake clock: where it stands, what it shows,
// and that each banner's timer removes only its own overlay.
#include <gtest/gtest.h>

#include <QPointer>

#include "GUI/AppShell/Alerts.h"
#include "GUI/AppShell/Controls/LoadingBanner.h"
#include "GUI/AppShell/Tests/LaunchFixture.h"
#include "GUI/Toolkit/ActivityIndicator.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/OverlayHost.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/Window.h"

namespace loading_banner_test {

class LoadingBannerOverScreen : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override {
        UiTestApp::SetUp();
        root = new shell::testing::StandIn(QStringLiteral("Root"));
        host = &window(QSize(400, 700), root);
    }
    void TearDown() override {
        // The banner is shared between tests, so it is hidden while its window still exists,
        // before the base class tears down.
        shell::hideLoadingBanner();
        UiTestApp::TearDown();
    }

    // Looks in the first window only; a banner in another window is not counted here.
    QList<QWidget*> banners() const {
        return host->overlays().overlays(QString::fromLatin1(toolkit::OverlayHost::kBanner));
    }

    shell::testing::StandIn* root = nullptr;
    toolkit::Window* host = nullptr;
};

TEST_F(LoadingBannerOverScreen, AnEarlierBannersTimerLeavesALaterBannerAlone) {
    // A banner hidden after 1 s and shown again at 5 s: the first banner's timer (due at
    // 20 s) once removed the second overlay early.
    shell::showLoadingBanner(*root, Qt::transparent, 25);
    advance(1);
    shell::hideLoadingBanner();
    EXPECT_TRUE(banners().isEmpty());
    EXPECT_EQ(shell::loadingOverlay(), nullptr);
    advance(4);
    shell::showLoadingBanner(*root, Qt::transparent, 25);
    // A QPointer turns null when its widget is deleted, so the last check can tell a deleted
    // overlay from one that was only hidden. This banner is shown at 5 s and due at 25 s.
    QPointer<QWidget> second = shell::loadingOverlay();
    ASSERT_TRUE(second);

    advance(15.5); // 20.5 s
    EXPECT_EQ(banners(), QList<QWidget*>{second.data()});
    EXPECT_EQ(shell::loadingOverlay(), second.data());
    advance(4); // 24.5 s
    EXPECT_EQ(banners(), QList<QWidget*>{second.data()});
    advance(1); // 25.5 s: its own timer
    EXPECT_TRUE(banners().isEmpty());
    EXPECT_EQ(shell::loadingOverlay(), nullptr);
    EXPECT_FALSE(second);
}

TEST_F(LoadingBannerOverScreen, ASecondBannerReplacesTheFirstAndItsTimer) {
    shell::showLoadingBanner(*root, Qt::transparent, 25);
    QPointer<QWidget> first = shell::loadingOverlay();
    advance(10);
    // Shown at 10 s, so this banner is due at 30 s and the check at 25 s falls between the two
    // timers.
    shell::showLoadingBanner(*root, QColor(0, 0, 0, 80), 40);
    QPointer<QWidget> second = shell::loadingOverlay();
    // The replaced overlay is checked only after the pending events have run.
    settle();
    // The first overlay no longer covers the window nor takes its clicks.
    EXPECT_FALSE(first);
    EXPECT_EQ(banners(), QList<QWidget*>{second.data()});
    advance(15); // 25 s: the first timer would have been due at 20 s
    EXPECT_EQ(banners(), QList<QWidget*>{second.data()});
    // 30.5 s: the second banner's own twenty seconds are over.
    advance(5.5);
    EXPECT_TRUE(banners().isEmpty());
}

TEST_F(LoadingBannerOverScreen, ABannerInAnotherWindowGoesWhenANewOneShows) {
    auto* other = new shell::testing::StandIn(QStringLiteral("Other"));
    toolkit::Window& second = window(QSize(400, 700), other);
    shell::showLoadingBanner(*root, Qt::transparent, 25);
    QPointer<QWidget> first = shell::loadingOverlay();
    shell::showLoadingBanner(*other, Qt::transparent, 25);
    settle();
    EXPECT_FALSE(first);
    // The first window has lost its banner, and the second is asked directly because banners()
    // does not cover it.
    EXPECT_TRUE(banners().isEmpty());
    EXPECT_EQ(second.overlays().overlays(QString::fromLatin1(toolkit::OverlayHost::kBanner)).size(), 1);
}

TEST_F(LoadingBannerOverScreen, TheBannerStandsAboveTheBottomInsetWithTheLoadingTextAndItsSpinner) {
    toolkit::DeviceProfile::Values values = toolkit::DeviceProfile::current().values();
    values.safeAreaInsets = QMarginsF(0, 20, 0, 34);
    // The insets are set before the banner is shown, because its position is worked out from them.
    toolkit::DeviceProfile::current().set(values);

    const QColor dim(0, 0, 0, 100);
    shell::showLoadingBanner(*root, dim, 25);
    QWidget* overlay = shell::loadingOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->geometry(), host->rect());
    auto* banner = overlay->findChild<shell::LoadingBanner*>();
    ASSERT_NE(banner, nullptr);
    // Centred at x = 200, y = 700 - (34 + 25).
    EXPECT_EQ(banner->geometry(), QRect(200 - 130, 641 - 15, 260, 30));
    EXPECT_EQ(banner->descriptionLabel()->text(), "Loading…");
    EXPECT_TRUE(banner->loading()->isAnimating());

    // It follows the window.
    host->resize(500, 800);
    settle();
    // The distance from the bottom stays 34 + 25 = 59, so the centre moves to x = 500 / 2 = 250
    // and y = 800 - 59 = 741. mapTo() gives the place in the window, whatever the banner's parent
    // is.
    EXPECT_EQ(banner->mapTo(host, QPoint(0, 0)), QPoint(250 - 130, 741 - 15));
}

TEST_F(LoadingBannerOverScreen, TheOverlayTakesTheClicksMeantForTheScreen) {
    auto* button = new toolkit::Button(QStringLiteral("Open"), root->view());
    button->setGeometry(10, 10, 100, 40);
    button->show();
    int clicks = 0;
    QObject::connect(button, &QAbstractButton::clicked, root, [&clicks] { ++clicks; });
    shell::showLoadingBanner(*root, Qt::transparent, 25);
    // The point lies inside the button, which spans 10 to 110 across and 10 to 50 down. The
    // overlay takes the tap although it is transparent.
    toolkit::testing::tap(host, QPoint(50, 30));
    EXPECT_EQ(clicks, 0);
    shell::hideLoadingBanner();
    settle();
    toolkit::testing::tap(host, QPoint(50, 30));
    EXPECT_EQ(clicks, 1);
}

} // namespace loading_banner_test
