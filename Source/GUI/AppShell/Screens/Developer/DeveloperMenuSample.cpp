// The developer menu in the screenshot harness: the menu in its navigation stack, as the
// sheet shows it, with the identifier switch reading "Show".
#include "GUI/AppShell/Screens/Developer/DeveloperViewController.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/Window.h"

namespace shell {

namespace {

const toolkit::ScreenRegistry::SampleRegistration
    kDeveloperMenuSample(QStringLiteral("DeveloperMenu"), [](toolkit::Window& window) {
        window.setRootViewController(new toolkit::NavigationController(new DeveloperViewController()));
    });

} // namespace

} // namespace shell
