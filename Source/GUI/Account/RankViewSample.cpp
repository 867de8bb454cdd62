// The screenshot harness's sample of the rank card, on a plain screen, as a layout would
// place it under a member's header.
#include "GUI/Account/RankView.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace account {

namespace rank_view_samples {

constexpr int kMargin = 20;
constexpr int kCardHeight = 64;

const toolkit::ScreenRegistry::SampleRegistration
    kSample(QStringLiteral("RankView"), [](toolkit::Window& window) {
        auto* screen = new toolkit::ViewController();
        screen->setObjectName(QStringLiteral("RankSample"));
        window.setRootViewController(screen);
        const int width = window.width() - 2 * kMargin;
        new RankView(QRect(kMargin, kMargin * 3, width, kCardHeight), screen);
    });

} // namespace rank_view_samples

} // namespace account
