// The screenshot harness's sample of the profile button: a bar in the main colour whose
// left button is the signed-out face (the harness has no session) and whose right button
// shows the face of a signed-in user without an avatar.
#include <QPalette>

#include "GUI/AppShell/Navigation.h"
#include "GUI/AppShell/ProfileButton.h"
#include "GUI/CommunityClient/CommunityUser.h"
#include "GUI/Toolkit/BarButtonItem.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/NavigationItem.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace shell {

namespace profile_bar_sample {

class ProfileBarScreen : public toolkit::ViewController {
public:
    ProfileBarScreen() { setObjectName(QStringLiteral("ProfileBar")); }

protected:
    void viewDidLoad() override {
        view()->setAutoFillBackground(true);
        QPalette palette = view()->palette();
        palette.setColor(QPalette::Window,
                         toolkit::NamedColors::named(toolkit::NamedColors::kBackgroundPrimary));
        view()->setPalette(palette);
        configureNavigationBar(*this, QStringLiteral("Projects"),
                               toolkit::Palette::vmraMainColor().toQColor(),
                               toolkit::StandardColors::white.toQColor(), false);
        addProfileBarButton(*this);
        community::CommunityUser signedIn = community::CommunityUser::emptyUser();
        signedIn.token = "sample";
        toolkit::Button* button = makeTopBarButton(*this, TopBarButtonKind::Profile, kProfileButtonSide);
        setProfileImage(*button, kProfileButtonSide, signedIn);
        navigationItem().setRightItem(barButtonItem(button, kProfileButtonSide));
    }
};

const toolkit::ScreenRegistry::SampleRegistration
    kProfileBarSample(QStringLiteral("ProfileBar"), [](toolkit::Window& window) {
        window.setRootViewController(new toolkit::NavigationController(new ProfileBarScreen));
    });

} // namespace profile_bar_sample

} // namespace shell
