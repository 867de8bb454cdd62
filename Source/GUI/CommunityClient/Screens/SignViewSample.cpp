// The screenshot harness's samples of the sign-in screen: log-in (filled from a stored
// login name), sign-up, and log-in in the virtual-reality theme, each as the root of a
// navigation stack, as the screens that open it present it.
#include "GUI/CommunityClient/Screens/SignViewController.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/Window.h"

namespace community {

namespace sign_view_sample {

void showSignScreen(toolkit::Window& window, account::SignType type, bool vrTheme) {
    auto* sign = new SignViewController;
    sign->setSignType(type);
    sign->setShouldDisplayVRTheme(vrTheme);
    window.setRootViewController(new toolkit::NavigationController(sign));
}

const toolkit::ScreenRegistry::SampleRegistration
    kLogIn(QStringLiteral("SignLogIn"),
           [](toolkit::Window& window) { showSignScreen(window, account::SignType::logIn, false); });
const toolkit::ScreenRegistry::SampleRegistration
    kSignUp(QStringLiteral("SignSignUp"),
            [](toolkit::Window& window) { showSignScreen(window, account::SignType::signUp, false); });
const toolkit::ScreenRegistry::SampleRegistration
    kVrTheme(QStringLiteral("SignVRTheme"),
             [](toolkit::Window& window) { showSignScreen(window, account::SignType::signUp, true); });

} // namespace sign_view_sample

} // namespace community
