// The screenshot harness's sample of a trophy banner at the top of a screen, placed as
// the shell places it once its wait is over, on a phone (the narrow banner) and on the
// desktop (the wide one). The trophy is made up: the core's own go through the same
// banner.
#include <QPalette>

#include "GUI/AppShell/TrophyBanners.h"
#include "GUI/Bindings/Trophy2.h"
#include "GUI/Onboarding/TrophyHooks.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace onboarding {

namespace {

// A screen in the app's light blue, for the white card to stand out on.
class TrophyBannerBackdrop : public toolkit::ViewController {
public:
    TrophyBannerBackdrop() { setObjectName(QStringLiteral("TrophyTrophyBannerBackdrop")); }

protected:
    void viewDidLoad() override {
        setAutoFillBackground(true);
        QPalette colours = palette();
        colours.setColor(QPalette::Window, toolkit::Palette::vmraThirdColor().toQColor());
        setPalette(colours);
    }
};

const toolkit::ScreenRegistry::SampleRegistration kTrophyBannerSample(
    QStringLiteral("TrophyBannerSample"),
    [](toolkit::Window& window) {
        auto* screen = new TrophyBannerBackdrop;
        window.setRootViewController(screen);
        screen->loadViewIfNeeded();
        registerTrophyHooks();
        bindings::Trophy2 trophy;
        trophy.id = "laventure_commence";
        trophy.title = "The Adventure Begins";
        trophy.description = "Create your first project";
        trophy.rewardPoints = 50;
        shell::placeTrophyBanner(*screen, window, trophy, nullptr);
    },
    toolkit::ScreenRegistry::Phone | toolkit::ScreenRegistry::Desktop);

} // namespace

} // namespace onboarding
