// The what's-new screen for the screenshot harness: its tab's navigation stack as the
// window's root.
#include "GUI/Onboarding/WhatsNewViewController.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/Window.h"

namespace onboarding {

namespace {

const toolkit::ScreenRegistry::SampleRegistration
    kWhatsNewSample(QStringLiteral("WhatsNewViewController"), [](toolkit::Window& window) {
        const QString file = QString::fromLatin1(WhatsNewViewController::kFile);
        window.setRootViewController(toolkit::ScreenRegistry::instantiate(file, file));
    });

} // namespace

} // namespace onboarding
