// Over the real core, on GL (run by its own test under a virtual X server, so the suite is
// disabled in the offscreen run): a trophy unlocked through the core, for a signed-in user,
// shows one banner with its title over the launch screen; and the screenshot harness
// shoots a banner, with its reward, at the top of the launch screen.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/AppShell/CoreFactory.h"
#include "GUI/AppShell/LaunchViewController.h"
#include "GUI/AppShell/TrophyBanners.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/Trophies.h"
#include "GUI/Onboarding/TrophyBanner.h"
#include "GUI/Onboarding/TrophyHooks.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/Window.h"
#include "Platform/BuildTree.h"

namespace trophy_banner_real_core_test {

using onboarding::TrophyBanner;

class DISABLED_TrophyBannerRealCore : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override {
        UiTestApp::SetUp();
        shell::AppGlobals::shared().reset();
        onboarding::registerTrophyHooks();
    }
    void TearDown() override {
        UiTestApp::TearDown();
        shell::AppGlobals::shared().reset();
    }
};

TEST_F(DISABLED_TrophyBannerRealCore, ATrophyUnlockedThroughTheCoreShowsOneBannerWithItsTitle) {
    shell::RealCoreFactory factory;
    auto* launch = new shell::LaunchViewController(factory);
    window(QSize(375, 667), launch);
    settle();
    bindings::Application* app = shell::AppGlobals::shared().app();
    ASSERT_NE(app, nullptr) << "no core: no GL here";
    bindings::Trophies& trophies = app->getTrophies();
    bindings::Trophy2 first;
    for (const bindings::Trophy2& trophy : trophies.getTrophies())
        if (trophy.id == "laventure_commence") first = trophy;
    ASSERT_EQ(first.id, "laventure_commence");
    ASSERT_FALSE(first.unlocked);

    // Counted only for a signed-in user; a local address where nothing listens answers
    // the synchronisation with a failure.
    trophies.sync("http://127.0.0.1:9/", 1, "tok-banner");
    trophies.setTrophyValue(first.id, first.unlockValue);
    for (double t = 0; t < shell::kTrophyBannerDelay; t += 0.25) advance(0.25);

    const QList<TrophyBanner*> banners = launch->hostWindow()->findChildren<TrophyBanner*>();
    ASSERT_EQ(banners.size(), 1);
    EXPECT_EQ(banners.front()->titleLabel()->text(), QString::fromStdString(first.title));
    EXPECT_EQ(banners.front()->titleLabel()->text(), QStringLiteral("The Adventure Begins"));
    EXPECT_TRUE(banners.front()->isVisible());
}

TEST_F(DISABLED_TrophyBannerRealCore, TheHarnessShootsTheBannerAtTheTopOfTheLaunchScreen) {
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    QProcess harness;
    harness.start(QString::fromUtf8(platform::BuildTree::file("velmora_screens")),
                  {"--gl", "--only", "TrophyBanner", "--out", out.path()});
    ASSERT_TRUE(harness.waitForFinished(240000));
    ASSERT_EQ(harness.exitCode(), 0) << harness.readAllStandardError().right(2000).toStdString();

    const QImage shot(out.path() + QStringLiteral("/TrophyBanner-phone.png"));
    ASSERT_FALSE(shot.isNull());
    const toolkit::DeviceProfile::Values phone = toolkit::testing::UiEnvironment::phone();
    // Inside the banner's card, right of its points, where nothing is written.
    const double top = shell::TrophyBannerView::kCompactTop + phone.safeAreaInsets.top();
    const double right = (phone.screenSize.width() + shell::TrophyBannerView::kCompactWidth) / 2;
    const QPoint card(static_cast<int>((right - 3) * phone.scale),
                      static_cast<int>((top + shell::TrophyBannerView::kHeight / 2) * phone.scale));
    EXPECT_TRUE(toolkit::testing::colorNear(
        shot.pixelColor(card), toolkit::NamedColors::named(toolkit::NamedColors::kBackgroundPrimary), 8))
        << shot.pixelColor(card).name().toStdString();
    // The reward in the points label, at the card's right, in the points' colour.
    const QColor pointsColour = toolkit::Palette::vmraSecondColor().toQColor();
    bool pointsSeen = false;
    for (int x = static_cast<int>((right - 49) * phone.scale); x < card.x() && !pointsSeen; ++x)
        for (double y = top; y < top + shell::TrophyBannerView::kHeight && !pointsSeen; y += 0.5)
            pointsSeen = toolkit::testing::colorNear(shot.pixelColor(x, static_cast<int>(y * phone.scale)),
                                                     pointsColour, 10);
    EXPECT_TRUE(pointsSeen);
}

} // namespace trophy_banner_real_core_test
