// The screenshot harness's sample of a trophy banner over the launch screen, on the real
// core: the first of the core's trophies, placed as the shell places it once its wait is
// over.
#include "GUI/AppShell/AppDelegate.h"
#include "GUI/AppShell/AppGlobals.h"
#include "GUI/AppShell/CoreFactory.h"
#include "GUI/AppShell/TrophyBanners.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/Trophies.h"
#include "GUI/Onboarding/TrophyHooks.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace onboarding {

namespace {

const toolkit::ScreenRegistry::SampleRegistration kTrophyBannerSample(
    QStringLiteral("TrophyBanner"),
    [](toolkit::Window& window) {
        // The core is made once per process; the later profiles' screens find it made.
        static shell::RealCoreFactory factory;
        shell::setUpMainWindow(window, factory);
        toolkit::ViewController* launch = window.rootViewController();
        launch->loadViewIfNeeded();
        bindings::Application* app = shell::AppGlobals::shared().app();
        if (!app) return;
        const std::vector<bindings::Trophy2> trophies = app->getTrophies().getTrophies();
        if (trophies.empty()) return;
        registerTrophyHooks();
        shell::placeTrophyBanner(*launch, window, trophies.front(), nullptr);
    },
    toolkit::ScreenRegistry::AllProfiles, true);

} // namespace

} // namespace onboarding
