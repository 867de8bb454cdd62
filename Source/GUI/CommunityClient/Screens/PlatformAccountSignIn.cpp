// The sign-in screen's flow with the platform account: the platform's request, the
// credential turned into the account record sent to "api/oauth", the stored session of a
// platform account, and the platform's error alert. The lines that carry a name or an
// e-mail are written at DEBUG; the user identifier (which opens the account alone) is
// masked in every line.
#include <QPointer>
#include <utility>
#include <variant>

#include "GUI/Account/SignView.h"
#include "GUI/CommunityClient/AccountCalls.h"
#include "GUI/CommunityClient/AppleUser.h"
#include "GUI/CommunityClient/JsonObjectWriter.h"
#include "GUI/CommunityClient/Localization.h"
#include "GUI/CommunityClient/Screens/SignViewController.h"
#include "GUI/CommunityClient/SessionWrite.h"
#include "GUI/CommunityClient/StoredSession.h"
#include "GUI/Toolkit/AlertController.h"
#include "GUI/Toolkit/Palette.h"
#include "Platform/Logger.h"

namespace community {

namespace platform_account_sign_in_detail {

// The platform's own texts, shown as they are.
const char* const kAuthorizationErrorTitle = "Authorization Error";
const char* const kCloseButton = "Close";

// The text goes in as the argument of a fixed "%s" format, so a percent sign in a name or an
// address is printed and never read as a format directive.
void logDebug(const std::string& line) {
    VMR_LOG_DEBUG("%s", line.c_str());
}

// The record as logged: without its password fields.
std::string recordText(ProfileUser record) {
    record.passcrypte.reset();
    record.pass.reset();
    JsonObjectWriter writer;
    record.write(writer);
    return writer.text();
}

} // namespace platform_account_sign_in_detail

using namespace platform_account_sign_in_detail;

// The request is answered through a callback, and the screen may be gone by then. The QPointer
// turns null when the screen is destroyed, and the answer is then dropped.
void SignViewController::didTapAppleButton(QWidget*) {
    QPointer<SignViewController> guard(this);
    accountSignInProvider().performRequest(platformAccountRequest(),
                                           [guard](const AccountAuthorization& authorization) {
                                               if (guard) guard->platformAuthorizationDone(authorization);
                                           });
}

// Takes the answer through its stages: an error ends in the alert, a credential becomes an
// AppleUser, then a ProfileUser, and goes to authUser, whose reply ends in
// storePlatformAccountSignIn or in the failure alert.
void SignViewController::platformAuthorizationDone(const AccountAuthorization& authorization) {
    if (const auto* error = std::get_if<AccountSignInError>(&authorization)) {
        VMR_LOG_INFO("Authorization error: %s", error->localizedDescription.c_str());
        showAuthorizationErrorAlert(error->localizedDescription);
        return;
    }
    // Null when the authorization holds neither an error nor this kind of credential. Such an
    // answer is still logged below before the method returns without an alert, and the identifier
    // stays empty for it.
    const auto* credential = std::get_if<PlatformAccountCredential>(&authorization);
    const std::string identifier = credential ? credential->userId : std::string();
    logDebug("authorization.credential: " + credentialDescription(authorization));
    if (!credential) return;

    // The name parts and the e-mail are optional in the credential; an absent one becomes an empty
    // string here, for the log line only. AppleUser is built from the credential itself.
    const std::string given = credential->givenName.value_or(std::string());
    const std::string family = credential->familyName.value_or(std::string());
    const std::string email = credential->email.value_or(std::string());
    logDebug(withIdentifierMasked("Apple credentials: " + credentialDescription(authorization) +
                                      "\nUser identifier credentials.user: " + identifier +
                                      "\nUser credentials.fullName?.givenName familyName email: " + given +
                                      " " + family + ", email: " + email,
                                  identifier));

    const AppleUser appleUser = AppleUser::fromCredential(*credential, installedPlatformAccountMailDomain());
    logDebug(withIdentifierMasked("appleUser credentials: " + appleUser.debugDescription() +
                                      ", appleUser.id Apple token: " + appleUser.id + "\nUsername login: " +
                                      appleUser.username + "\nEmail appleUser.email: " + appleUser.email,
                                  identifier));

    // The form supplies the base record through makeThirdPartyUser, and the account's own data is
    // combined with it. signView_ must exist by now, so the flow needs a loaded screen.
    const ProfileUser record = platformAccountProfileUser(appleUser, signView_->makeThirdPartyUser());
    logDebug(
        withIdentifierMasked("createAppleUser(): " + recordText(record) + ", " + identifier, identifier));
    QPointer<SignViewController> guard(this);
    // The identifier is captured by value because the authorization is only a reference, which
    // need not outlive this call, while the reply may come later.
    authUser(record, [guard, identifier](AccountResult<CommunityUser> result) {
        if (!guard) return;
        if (const CommunityError* error = std::get_if<CommunityError>(&result)) {
            guard->showExternalSignInError(*error);
            return;
        }
        guard->storePlatformAccountSignIn(identifier, std::get<CommunityUser>(result));
    });
}

// Runs only after authUser has succeeded. The screen closes only once the session has been
// written; without an installed session, or when the write fails, it stays open under an alert.
void SignViewController::storePlatformAccountSignIn(const std::string& identifier,
                                                    const CommunityUser& user) {
    StoredSession* session = StoredSession::installed();
    if (!session) {
        showExternalSignInErrorText(QString::fromStdString(localized(kUnexpectedErrorKey)));
        return;
    }
    // The steps are gathered on one SessionWrite and their outcome is read once, from apply().
    // Token, avatar and rank are added only when the reply has them, so an absent value adds no
    // step instead of an empty one.
    SessionWrite write(*session);
    if (user.token) write.vmraToken(*user.token);
    if (user.avatar) write.avatar(*user.avatar);
    write.appleToken(identifier).currentUser(user).profileType(2);
    if (user.rank) write.rank(*user.rank);
    if (!write.apply()) {
        showExternalSignInErrorText(QString::fromStdString(localized(kUnexpectedErrorKey)));
        return;
    }
    dismissController();
}

// The title and the button are fixed texts, and the description is the platform's own, so nothing
// here goes through the text table or handleNetworkError, unlike the alerts for service errors.
void SignViewController::showAuthorizationErrorAlert(const std::string& description) {
    auto* alert = new toolkit::AlertController(QString::fromLatin1(kAuthorizationErrorTitle),
                                               QString::fromStdString(description));
    alert->setTint(toolkit::Palette::vmraMainColor().toQColor());
    // The empty handler means that closing the alert triggers nothing further in this flow; the
    // user can tap the sign-in button again.
    alert->addAction(QString::fromLatin1(kCloseButton), toolkit::AlertController::Action::Style::Default, {});
    present(alert, true);
}

} // namespace community
