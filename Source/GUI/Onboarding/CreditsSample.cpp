// The credits screen for the screenshot harness: as the editor opens it (in a navigation
// stack of its own, on the credits) and as the about menu does (pushed onto a stack, on
// the licences).
#include <QPalette>

#include "GUI/Onboarding/CreditsViewController.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/Window.h"

namespace onboarding {

namespace {

// The about menu's place: the screen the credits are pushed from.
class AboutStandIn : public toolkit::ViewController {
public:
    AboutStandIn() { setObjectName(QStringLiteral("AboutStandIn")); }

protected:
    void viewDidLoad() override {
        setTitle(QStringLiteral("About"));
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, toolkit::Palette::vmraThirdColor().toQColor());
        setPalette(p);
    }
};

const toolkit::ScreenRegistry::SampleRegistration
    kCreditsInGameSample(QStringLiteral("CreditsInGame"), [](toolkit::Window& window) {
        auto* credits = new CreditsViewController;
        credits->setProperty("isInGame", true);
        window.setRootViewController(new toolkit::NavigationController(credits));
    });

const toolkit::ScreenRegistry::SampleRegistration
    kCreditsPushedSample(QStringLiteral("CreditsPushedLicenses"), [](toolkit::Window& window) {
        auto* stack = new toolkit::NavigationController(new AboutStandIn);
        window.setRootViewController(stack);
        auto* credits = new CreditsViewController;
        credits->setProperty("type", QStringLiteral("licenses"));
        stack->push(credits, false);
    });

} // namespace

} // namespace onboarding
