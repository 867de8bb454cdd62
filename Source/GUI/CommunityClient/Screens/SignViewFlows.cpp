// The sign-in screen's flows: the log-in (token, then user, then the stored session), the
// sign-up (registration, then the stored session) and their alerts.
#include <QPointer>
#include <utility>
#include <variant>

#include "GUI/Account/SignView.h"
#include "GUI/AppShell/Alerts.h"
#include "GUI/CommunityClient/AccountCalls.h"
#include "GUI/CommunityClient/ClientServices.h"
#include "GUI/CommunityClient/Encryption.h"
#include "GUI/CommunityClient/Localization.h"
#include "GUI/CommunityClient/NetworkErrorHandling.h"
#include "GUI/CommunityClient/Screens/SignViewController.h"
#include "GUI/CommunityClient/SessionWrite.h"
#include "GUI/CommunityClient/StoredSession.h"
#include "GUI/Toolkit/TextField.h"

namespace community {

namespace sign_view_flows_detail {

constexpr toolkit::TextKey kErrorTitle{"TEXT_ERROR"};
constexpr toolkit::TextKey kDoneButton{"PROJECT_MENU_DONE_BUTTON"};

// The password as the token request sends it; none when it cannot be encoded. Without
// settings the request itself reports the missing configuration, so "" goes.
std::optional<std::string> encodedPassword(const std::string& password) {
    // Two different results for the caller: an empty string still lets signIn send the request,
    // while no value makes it stop with an alert.
    const InstalledClientServices* installed = installedClientServices();
    if (!installed || !installed->services.settings.settings) return std::string();
    const CommunitySettings& settings = *installed->services.settings.settings;
    return Encryption::encryptPassword(password, settings.passwordKey, settings.passwordVector);
}

} // namespace sign_view_flows_detail

using namespace sign_view_flows_detail;

// First step of the log-in: getAuthenticationUserToken answers with a token, gotToken uses it to
// fetch the user, and storeSignIn writes both to the session. A failure at any step shows an alert
// and ends the chain, with the screen left open.
void SignViewController::signIn() {
    // As entered: a login of blanks is a login.
    const std::string login = signView_->nameTextField()->text().toStdString();
    const std::string password = signView_->passwordTextField()->text().toStdString();
    // The login is checked first, so with both fields empty only the login message appears.
    if (login.empty()) {
        showCheckAlert(kEmptyLoginError);
        return;
    }
    if (password.empty()) {
        showCheckAlert(kEmptyPasswordError);
        return;
    }
    const std::optional<std::string> encoded = encodedPassword(password);
    if (!encoded) {
        showErrorAlertText(QString::fromStdString(localized(kUnexpectedErrorKey)));
        return;
    }
    QPointer<SignViewController> guard(this);
    // The encoded password goes into the request, while the typed one travels in the callback,
    // because storeSignIn later keeps it as the remembered password. All captures are copies,
    // since the reply may come after this method has returned.
    getAuthenticationUserToken(
        login, *encoded, [guard, login, password](AccountResult<CommunityToken> result) {
            if (!guard) return;
            if (const CommunityError* error = std::get_if<CommunityError>(&result)) {
                guard->showErrorAlert(*error);
                return;
            }
            const std::optional<std::string>& token = std::get<CommunityToken>(result).token;
            // A reply with neither a token nor an error: nothing to sign in with.
            if (!token || token->empty()) {
                guard->showErrorAlertText(QString::fromStdString(localized(kUnexpectedErrorKey)));
                return;
            }
            guard->gotToken(login, password, *token);
        });
}

// Nothing has been stored yet at this point: the token is passed along by value until the user has
// arrived too, so a failed user request leaves the session untouched by this flow.
void SignViewController::gotToken(const std::string& login, const std::string& password,
                                  const std::string& token) {
    QPointer<SignViewController> guard(this);
    getUserData(token, [guard, login, password, token](AccountResult<CommunityUser> result) {
        if (!guard) return;
        if (const CommunityError* error = std::get_if<CommunityError>(&result)) {
            guard->showErrorAlert(*error);
            return;
        }
        guard->storeSignIn(login, password, token, std::get<CommunityUser>(std::move(result)));
    });
}

// Takes the user by value because it overwrites the token and the login before storing it. The
// record in the session then agrees with the separately written token and login name.
void SignViewController::storeSignIn(const std::string& login, const std::string& password,
                                     const std::string& token, CommunityUser user) {
    StoredSession* session = StoredSession::installed();
    if (!session) {
        showErrorAlertText(QString::fromStdString(localized(kUnexpectedErrorKey)));
        return;
    }
    // The session keeps the login the user typed, whatever the service calls the account.
    user.token = token;
    user.login = login;
    // Copied out now because the user is moved into the write below, after which its fields can no
    // longer be relied on.
    const std::optional<int64_t> rank = user.rank;
    SessionWrite write(*session);
    write.vmraToken(token)
        .profileType(1)
        .currentUser(std::move(user))
        .loginName(login)
        .rememberedPassword(password);
    // Added only when the service sent a rank; otherwise the write has no rank step.
    if (rank) write.rank(*rank);
    // The outcome of the whole write is known only here. On failure the alert's button stops the
    // spinner and the user can try again; only a success closes the screen.
    if (!write.apply()) {
        showErrorAlertText(QString::fromStdString(localized(kUnexpectedErrorKey)));
        return;
    }
    dismissController();
}

// One request does the whole registration: its reply already holds the user, so no separate token
// or user request follows as in the log-in.
void SignViewController::signUp() {
    user_ = signView_->makeSignUpUser();
    // The form gives no record when it cannot make one, and no request is sent. user() then
    // returns an empty value as well, since the member was assigned before this check.
    if (!user_) return;
    QPointer<SignViewController> guard(this);
    createNewUser(*user_, [guard](AccountResult<CommunityUser> result) {
        if (!guard) return;
        if (const CommunityError* error = std::get_if<CommunityError>(&result)) {
            // The next log-in form is then not filled with a password of no account.
            if (StoredSession* session = StoredSession::installed()) session->setRememberedPassword("");
            guard->showErrorAlert(*error);
            return;
        }
        guard->storeSignUp(std::get<CommunityUser>(result));
    });
}

// Differs from storeSignIn in taking the token and the login from the service's reply and not from
// the form, and in adding no step for the remembered password.
void SignViewController::storeSignUp(const CommunityUser& user) {
    StoredSession* session = StoredSession::installed();
    if (!session) {
        showErrorAlertText(QString::fromStdString(localized(kUnexpectedErrorKey)));
        return;
    }
    SessionWrite write(*session);
    if (user.token) write.vmraToken(*user.token);
    // A reply without a login stores an empty login name, while a missing token or rank adds no
    // step.
    write.loginName(user.login.value_or(std::string())).currentUser(user).profileType(1);
    if (user.rank) write.rank(*user.rank);
    if (!write.apply()) {
        showErrorAlertText(QString::fromStdString(localized(kUnexpectedErrorKey)));
        return;
    }
    dismissController();
}

// ---- Alerts

void SignViewController::showErrorAlert(const CommunityError& error) {
    // The raw error text passes through handleNetworkError, and its result is what the user reads.
    showErrorAlertText(QString::fromStdString(handleNetworkError(error.errorText())));
}

// Shared end of the log-in and sign-up failures. The handler holds only the form, through a
// QPointer, because the form may be destroyed while the alert is still open; the spinner runs
// until the button is pressed.
void SignViewController::showErrorAlertText(const QString& message) {
    QPointer<account::SignView> form(signView_);
    shell::showAlert(*this, toolkit::Texts::get(kErrorTitle), message, toolkit::Texts::get(kDoneButton),
                     [form] {
                         if (form) form->stopLoading();
                     });
}

void SignViewController::showExternalSignInError(const CommunityError& error) {
    showExternalSignInErrorText(QString::fromStdString(handleNetworkError(error.errorText())));
}

// Passes no handler, so a spinner in the form would not be stopped here; use showErrorAlertText
// for flows started from the form's own buttons.
void SignViewController::showExternalSignInErrorText(const QString& message) {
    shell::showAlert(*this, toolkit::Texts::get(kErrorTitle), message, toolkit::Texts::get(kDoneButton));
}

// Goes through the plain alert, so the button stops the form's spinner even though the check
// failed before any request was sent.
void SignViewController::showCheckAlert(toolkit::TextKey message) {
    showErrorAlertText(toolkit::Texts::get(message));
}

} // namespace community
