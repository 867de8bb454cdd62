// The onboarding for the screenshot harness, on its first page, and the arc alone on a
// phone upright and on the desktop.
#include <QPalette>

#include "GUI/Onboarding/OnboardingArc.h"
#include "GUI/Onboarding/OnboardingViewController.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace onboarding {

namespace {

// The palette colour shows only because autoFillBackground is on.
void paintWhite(QWidget* view) {
    view->setAutoFillBackground(true);
    QPalette p = view->palette();
    p.setColor(QPalette::Window, Qt::white);
    view->setPalette(p);
}

class ArcAlone : public toolkit::ViewController {
public:
    ArcAlone() { setObjectName(QStringLiteral("OnboardingArcSample")); }

protected:
    void viewDidLoad() override {
        paintWhite(this);
        // The controller's view gives the arc its size; with the arc's own empty view nothing
        // would be drawn. Pinning the edges then makes the arc cover that same view.
        auto* arc = new OnboardingArc(this);
        arc->setView(this);
        toolkit::pinEdges(arc, this);
    }
};

// The registrations are namespace-scope constants, so their constructors run during static
// initialisation, with no call from elsewhere.
const toolkit::ScreenRegistry::SampleRegistration
    kOnboardingSample(QStringLiteral("OnboardingViewController"), [](toolkit::Window& window) {
        window.setRootViewController(
            toolkit::ScreenRegistry::instantiate(QString::fromLatin1(OnboardingViewController::kFile)));
    });

// The last argument limits this sample to the phone and the desktop.
const toolkit::ScreenRegistry::SampleRegistration kArcSample(
    QStringLiteral("OnboardingArc"),
    [](toolkit::Window& window) { window.setRootViewController(new ArcAlone); },
    toolkit::ScreenRegistry::Phone | toolkit::ScreenRegistry::Desktop);

} // namespace

} // namespace onboarding
