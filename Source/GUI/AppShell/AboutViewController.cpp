/*
 * Hosts the about table and, on each appearance, tests whether the stored sign-in still holds. The
 * table is made in the constructor and put into the layout when the view loads. viewDidAppear then
 * picks a check by profile type: the social token is judged at once, the platform account's
 * credential later, in a callback.
 */
#include "GUI/AppShell/AboutViewController.h"

#include <QVBoxLayout>
#include <variant>

#include "GUI/AppShell/AboutTableViewController.h"
#include "GUI/AppShell/CommunityAlerts.h"
#include "GUI/AppShell/UserSettings.h"
#include "GUI/CommunityClient/AccountSignInProvider.h"
#include "GUI/CommunityClient/SocialLoginSdk.h"
#include "GUI/Toolkit/ScreenRegistry.h"

namespace shell {

namespace about_detail {

// Registers the factory during static initialization, so the screen can be made by its name alone.
const toolkit::ScreenRegistry::Registration
    kAboutRegistration(QString::fromLatin1(AboutViewController::kFile), {},
                       [] { return new AboutViewController(); });

} // namespace about_detail

AboutViewController::AboutViewController(QWidget* parent) : toolkit::ViewController(parent) {
    setObjectName(QString::fromLatin1(kFile));
    table_ = new AboutTableViewController();
}

AboutViewController::~AboutViewController() = default;

void AboutViewController::viewDidLoad() {
    setTitle(toolkit::Texts::get(kTitle));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    addChild(table_);
    layout->addWidget(table_);
}

void AboutViewController::viewDidAppear(bool animated) {
    toolkit::ViewController::viewDidAppear(animated);
    checkSignInState();
}

void AboutViewController::checkSignInState() {
    // Type 2 asks the account provider, type 3 looks at the social token; other types are not
    // checked.
    const int64_t type = UserSettings::profileType();
    if (type == kPlatformAccountProfile) {
        checkAppleCredential();
    } else if (type == kSocialNetworkProfile) {
        const std::optional<community::SocialAccessToken> token =
            community::socialLoginSdk().currentAccessToken();
        if (!token || token->expired) showTokenExpiredAlert(*this);
    }
}

void AboutViewController::checkAppleCredential() {
    QPointer<AboutViewController> self(this);
    // The provider answers on the client's main queue; an error (no provider on this
    // system, say) says nothing about the credential and leaves the screen as it is.
    community::credentialState(
        UserSettings::appleToken(), [self](const community::AccountCredentialStateResult& result) {
            // The result holds either a state or an error, and get_if gives null for an error. The
            // screen may be gone when the answer comes, hence the weak pointer.
            const auto* state = std::get_if<community::AccountCredentialState>(&result);
            if (!self || !state) return;
            if (*state == community::AccountCredentialState::revoked ||
                *state == community::AccountCredentialState::notFound)
                showTokenExpiredAlert(*self);
        });
}

} // namespace shell
