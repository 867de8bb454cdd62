// Over the real core, on GL (run by its own test under a virtual X server, so the suite is
// disabled in the offscreen run): a trophy unlocked through the core, for a signed-in user,
// shows one banner with its title over the launch screen.
#include <gtest/gtest.h>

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
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/Window.h"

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

} // namespace trophy_banner_real_core_test
