/*
 * Hosts the profile list in a titled screen and checks an outside sign-in each time the screen
 * appears. Loading makes the list by name and lays it out without margins; appearing reads the
 * stored profile type and picks one of two checks. The social check is settled at once, while the
 * platform check gets its answer in a callback and goes back to the main queue with it. Both end
 * in the same expired-login alert.
 */
#include "GUI/Account/EditViewController.h"

#include <QVBoxLayout>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "GUI/AppShell/CommunityAlerts.h"
#include "GUI/AppShell/UserSettings.h"
#include "GUI/CommunityClient/AccountSignInProvider.h"
#include "GUI/CommunityClient/SocialLoginSdk.h"
#include "GUI/Toolkit/NavigationItem.h"
#include "GUI/Toolkit/Scheduler.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "Platform/Logger.h"
#include "Platform/MainThreadQueue.h"

namespace account {

namespace edit_view_controller_detail {

// The kinds of profile that signed in outside the community service.
constexpr int64_t kPlatformAccountProfile = 2;
constexpr int64_t kSocialNetworkProfile = 3;

// Built during static initialisation, so the screen can be made by its name without the caller
// knowing the class.
const toolkit::ScreenRegistry::Registration kRegistration(QString::fromLatin1(EditViewController::kFile), {},
                                                          [] { return new EditViewController(); });

// True for just two states, revoked and notFound. When the variant holds something else, such as
// an error, get_if gives null and the sign-in does not count as lost.
bool isLost(const community::AccountCredentialStateResult& result) {
    const auto* state = std::get_if<community::AccountCredentialState>(&result);
    return state && (*state == community::AccountCredentialState::revoked ||
                     *state == community::AccountCredentialState::notFound);
}

} // namespace edit_view_controller_detail

EditViewController::EditViewController(QWidget* parent) : toolkit::ViewController(parent) {
    setObjectName(QString::fromLatin1(kFile));
}

EditViewController::~EditViewController() = default;

void EditViewController::viewDidLoad() {
    setTitle(toolkit::Texts::get(kTitle));
    // The screens pushed from here show a bare back arrow.
    navigationItem().setBackButtonDisplayMode(toolkit::NavigationItem::BackButtonDisplayMode::Minimal);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    list_ = toolkit::ScreenRegistry::instantiate(QString::fromLatin1(kListFile));
    // With no list made, the empty layout stays on the screen and list() gives null.
    if (!list_) return;
    addChild(list_);
    layout->addWidget(list_);
}

void EditViewController::viewDidAppear(bool animated) {
    toolkit::ViewController::viewDidAppear(animated);
    checkLoginState();
}

void EditViewController::checkLoginState() {
    // Type 2 waits for the provider, type 3 is answered here, and other types have nothing to
    // check.
    const int64_t type = shell::UserSettings::profileType();
    if (type == edit_view_controller_detail::kPlatformAccountProfile) {
        checkPlatformCredential();
    } else if (type == edit_view_controller_detail::kSocialNetworkProfile) {
        // The kit knows its token without asking the network.
        const std::optional<community::SocialAccessToken> token =
            community::socialLoginSdk().currentAccessToken();
        if (!token || token->expired) shell::showTokenExpiredAlert(*this);
    }
}

void EditViewController::checkPlatformCredential() {
    toolkit::Scheduler* scheduler = toolkit::Scheduler::instance();
    if (!scheduler) {
        VMR_LOG_WARNING("the platform sign-in is not checked: no main-thread queue runs");
        return;
    }
    // Whatever thread the provider answers on, the answer only travels to the main queue;
    // the screen is looked at there, once it is known to be alive.
    std::shared_ptr<platform::MainThreadQueue::Poster> poster = scheduler->queue().poster();
    // The lambdas carry this guard because the screen may be gone before the answer comes; it is
    // tested only inside the posted task.
    QPointer<EditViewController> self(this);
    community::credentialState(shell::UserSettings::appleToken(),
                               [poster, self](const community::AccountCredentialStateResult& result) {
                                   // Reduced to a bool before the post, so the queued task does
                                   // not depend on the provider's result, which is only held by
                                   // reference here.
                                   const bool lost = edit_view_controller_detail::isLost(result);
                                   poster->post([self, lost] {
                                       if (self && lost) shell::showTokenExpiredAlert(*self);
                                   });
                               });
}

} // namespace account
