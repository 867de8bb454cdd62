// The profile editor's requests: the activity list, the one-field update and its reply
// (the stored member, the confirmation or the renewal of the session), the password change
// through a fresh sign-in, and the password reset.
#include <QLabel>
#include <QPointer>
#include <utility>
#include <variant>

#include "GUI/Account/EditProfileViewController.h"
#include "GUI/Account/SignView.h"
#include "GUI/AppShell/Alerts.h"
#include "GUI/AppShell/CommunityAlerts.h"
#include "GUI/AppShell/UserSettings.h"
#include "GUI/CommunityClient/AccountCalls.h"
#include "GUI/CommunityClient/ClientServices.h"
#include "GUI/CommunityClient/Encryption.h"
#include "GUI/CommunityClient/Localization.h"
#include "GUI/CommunityClient/NetworkErrorHandling.h"
#include "GUI/CommunityClient/ProfileUser.h"
#include "GUI/Toolkit/ActivityIndicator.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/TextField.h"

namespace account {

namespace edit_profile_requests_detail {

// Sends the profile editor's requests and turns each reply into a stored value, an alert or a
// sign-out. A touch on the done button starts the spinner, then either asks for a password reset
// or passes the field's text to one switch that builds a one-field patch. The plain fields go
// straight to sendUpdate, while a password goes through a fresh sign-in first and joins the same
// path afterwards. The reply handlers hold the screen through a QPointer, because it can be closed
// before an answer or an alert's button comes. Ending a request means calling stopLoading, leaving
// the screen or signing out.
constexpr toolkit::TextKey kSaveErrorTitle{"TEXT_ERROR"};
constexpr toolkit::TextKey kSaveDoneButton{"PROJECT_MENU_DONE_BUTTON"};
constexpr toolkit::TextKey kSaveOkButton{"ALERT_OK_BUTTON"};
constexpr toolkit::TextKey kSaveResetButton{"PROFILE_RESET_PASSWORD_BUTTON_TITLE"};
constexpr toolkit::TextKey kSaveConfirmationTitle{"ALERT_TITLE"};
constexpr toolkit::TextKey kSaveUpdatedMessage{"PROFILE_UPDATE_USERDATA_SUCCESS_DESCRIPTION"};
constexpr toolkit::TextKey kSaveRenewTitle{"PROFILE_TOKEN_RENEW_TITLE"};
constexpr toolkit::TextKey kSaveRenewMessage{"PROFILE_TOKEN_RENEW_DESCRIPTION"};
constexpr toolkit::TextKey kSaveResetSuccessTitle{"PROFILE_RESET_PASSWORD_SUCCESS_TITLE"};
constexpr toolkit::TextKey kSaveResetSuccessMessage{"PROFILE_RESET_PASSWORD_SUCCESS_DESCRIPTION"};
constexpr toolkit::TextKey kSaveEmptyFieldError{"SIGNIN_EMPTY_FIELD_ERROR"};
constexpr toolkit::TextKey kSaveInvalidEmailError{"SIGNIN_INVALID_EMAIL_FORMAT_ERROR"};
constexpr toolkit::TextKey kSaveInvalidPasswordError{"SIGNIN_INVALID_PASSWORD_FORMAT_ERROR"};
constexpr toolkit::TextKey kSavePasswordsDifferError{"SIGNIN_NEW_PASSWORDS_DO_NOT_MATCH_ERROR"};
// Compared with the field's text in saveField, not displayed from here, so it must stay the same
// text that the gender list puts in the field.
constexpr toolkit::TextKey kSaveMaleText{"PROFILE_EDIT_MALE_LABEL_TEXT"};
// A plain string and not a TextKey, because it is looked up with community::localized instead of
// Texts::get.
constexpr const char* kSaveUnexpectedErrorKey = "ALERT_ERROR_OCCURED_DESCRITPION";

// Returns a borrowed pointer into the installed services, or null when no services are installed
// or they hold no settings. Callers use it at once and do not keep it across a request.
const community::CommunitySettings* configuredSettings() {
    const community::InstalledClientServices* installed = community::installedClientServices();
    return installed && installed->services.settings.settings ? &*installed->services.settings.settings
                                                              : nullptr;
}

// The text put in place of the first format token, the rest of the format left as it is:
// the inserted text is never read as a format.
QString withFormatArgument(const QString& format, const QString& argument) {
    const QString token = QString::fromLatin1(EditProfileViewController::kFormatToken);
    const qsizetype at = format.indexOf(token);
    // A translation without the token is shown unchanged and the argument is dropped.
    if (at < 0) return format;
    // With the format "Your %@ is saved" and the argument "country", the token is at 5 and is 2
    // long, so left(5) gives "Your ", mid(7) gives " is saved", and the result is "Your country is
    // saved".
    return format.left(at) + argument + format.mid(at + token.size());
}

// The text of an error as the activity list's alert shows it.
std::string activityErrorText(const community::CommunityError& error) {
    // The fullest text wins: message "Refused" with ctr "login" gives "Refused : login", a message
    // alone stands by itself, and detail is used when there is no message. With none of them the
    // text is empty.
    if (error.message && error.ctr) return *error.message + " : " + *error.ctr;
    if (error.message) return *error.message;
    if (error.detail) return *error.detail;
    return std::string();
}

// Reports success through the return value, since toLongLong also yields 0 for text it cannot
// read: "12" gives 12 and true, "12a" gives 0 and false. The fixed base 10 keeps "010" as ten and
// not an octal eight.
bool readsAsDecimalInteger(const std::string& text, int64_t& value) {
    bool ok = false;
    value = QString::fromStdString(text).toLongLong(&ok, 10);
    return ok;
}

} // namespace edit_profile_requests_detail

using namespace edit_profile_requests_detail;

// ---- The activity list

void EditProfileViewController::requestActivities() {
    // Becomes null when the screen is destroyed, which can happen while the list is still on its
    // way.
    QPointer<EditProfileViewController> guard(this);
    community::getActivitiesList(
        [guard](community::AccountResult<std::vector<community::CommunityActivity>> result) {
            if (!guard) return;
            if (const community::CommunityError* error = std::get_if<community::CommunityError>(&result))
                guard->activitiesFailed(*error);
            else
                guard->activitiesReceived(
                    std::get<std::vector<community::CommunityActivity>>(std::move(result)));
        });
}

// Replaces the whole list, so a repeated request leaves no duplicates. Clearing isPicker_ also
// makes a later failure quiet again, since activitiesFailed shows its alert just while that flag
// is set.
void EditProfileViewController::activitiesReceived(std::vector<community::CommunityActivity> list) {
    isPicker_ = false;
    activities_.clear();
    // The entries are moved out one by one, which is fine because the list was taken by value. The
    // order of the service is kept among those that remain.
    for (community::CommunityActivity& activity : list)
        if (activity.isValid != kWithdrawnActivity) activities_.push_back(std::move(activity));
}

// Without a list there is nothing to choose from, so closing the alert leaves the screen instead
// of returning to the field.
void EditProfileViewController::activitiesFailed(const community::CommunityError& error) {
    // The request made at opening fails quietly; the field asks again when touched.
    if (!isPicker_) return;
    QPointer<EditProfileViewController> guard(this);
    shell::showAlert(*this, toolkit::Texts::get(kSaveErrorTitle),
                     QString::fromStdString(community::handleNetworkError(activityErrorText(error))),
                     toolkit::Texts::get(kSaveDoneButton), [guard] {
                         if (!guard) return;
                         if (toolkit::NavigationController* navigation = guard->navigationController())
                             navigation->pop(true);
                     });
}

// ---- Done

void EditProfileViewController::doneButtonTouched() {
    // A touch during a running request is dropped, so the same change is not sent twice.
    if (isLoading()) return;
    doneButton_->setShowsActivity(true);
    if (toolkit::ActivityIndicator* spinner = doneButton_->activityIndicator()) spinner->setColor(Qt::white);
    if (profileInfo_ == ProfileInfo::reset)
        resetPassword();
    else
        saveField();
}

// Gives the button back after a request: the activity is switched off and the title set again,
// according to the kind of screen. The button pointer starts as null, so a call before it exists
// does nothing.
void EditProfileViewController::stopLoading() {
    if (!doneButton_) return;
    doneButton_->setShowsActivity(false);
    doneButton_->setTitle(
        toolkit::Texts::get(profileInfo_ == ProfileInfo::reset ? kSaveResetButton : kSaveOkButton));
}

// The common end of a refused or failed request. The button is restored when the alert is closed,
// not when it opens, so it cannot start another request behind the alert.
void EditProfileViewController::showFailure(const QString& message) {
    QPointer<EditProfileViewController> guard(this);
    shell::showAlert(*this, toolkit::Texts::get(kSaveErrorTitle), message,
                     toolkit::Texts::get(kSaveDoneButton), [guard] {
                         if (guard) guard->stopLoading();
                     });
}

// Picks the patch for the edited field. The empty check comes first and covers the password kind
// too, where textField_ holds the new password.
void EditProfileViewController::saveField() {
    const QString text = textField_->text();
    if (text.isEmpty()) {
        showFailure(toolkit::Texts::get(kSaveEmptyFieldError));
        return;
    }
    const std::string value = text.toStdString();
    switch (profileInfo_) {
    case ProfileInfo::password:
        changePassword();
        return;
    case ProfileInfo::activity: {
        int64_t id = 0;
        // The id comes from the row picked in the list, not from the field's text. Without a
        // picked activity, or with an id that is not a number, nothing is sent and the button
        // returns without an alert.
        if (!selectedActivity_ || !readsAsDecimalInteger(selectedActivity_->id, id)) {
            stopLoading();
            return;
        }
        // Stored only once the service has returned the member: a refused change must
        // not leave the profile showing an activity the account does not have.
        sendUpdate(community::ProfileUser::withActivity(id), text);
        return;
    }
    case ProfileInfo::username:
        sendUpdate(community::ProfileUser::withLogin(value), text);
        return;
    case ProfileInfo::email:
        sendUpdate(community::ProfileUser::withEmail(value), text);
        return;
    case ProfileInfo::firstname:
        sendUpdate(community::ProfileUser::withPrenom(value), text);
        return;
    case ProfileInfo::lastname:
        sendUpdate(community::ProfileUser::withNom(value), text);
        return;
    case ProfileInfo::country:
        sendUpdate(community::ProfileUser::withCountry(value), text);
        return;
    case ProfileInfo::birthdate:
        sendUpdate(community::ProfileUser::withDdn(value), text);
        return;
    case ProfileInfo::gender:
        // The field holds the displayed word but the patch carries a code: the male text in the
        // current language gives "m", other text gives "f". The displayed word still travels along
        // as the value.
        sendUpdate(
            community::ProfileUser::withGender(text == toolkit::Texts::get(kSaveMaleText) ? kMale : kFemale),
            text);
        return;
    // Spelled out instead of using a default, so that a compiler warning about unhandled enum
    // values can point here when a kind is added. The reset kind is sent to resetPassword by
    // doneButtonTouched before it gets this far.
    case ProfileInfo::notInfo:
    case ProfileInfo::avatar:
    case ProfileInfo::reset:
        return;
    }
}

// Sends the patch and, on success, writes the same value into the stored member before telling the
// user. Both arguments are copied into the reply handler because the callers pass temporaries. For
// a password, `changes` was built with the salt while `value` is the plain text, so the two must
// not be swapped.
void EditProfileViewController::sendUpdate(const community::ProfileUser& changes, const QString& value) {
    const std::string id = std::to_string(shell::UserSettings::currentUser().id);
    QPointer<EditProfileViewController> guard(this);
    community::updateUserData(
        changes, id, [guard, changes, value](community::AccountResult<community::CommunityUser> result) {
            if (!guard) return;
            if (const community::CommunityError* error = std::get_if<community::CommunityError>(&result)) {
                guard->updateFailed(*error);
                return;
            }
            // The value sent is what is kept: the service's copy of the member is not
            // trusted to echo it (its token, for one, is not in the reply).
            community::CommunityUser user = shell::UserSettings::currentUser();
            // The kind is read when the reply arrives, not when the request was sent, so
            // profileInfo_ must not change in between. The member above is likewise read afresh,
            // which keeps changes made to the record while the request was running.
            switch (guard->profileInfo_) {
            case ProfileInfo::username:
                user.login = changes.login;
                // The login name is held in a setting of its own besides the member's record, and
                // both must change together.
                shell::UserSettings::setLoginName(changes.login.value_or(std::string()));
                break;
            case ProfileInfo::email:
                user.email = changes.email;
                break;
            case ProfileInfo::firstname:
                user.firstName = changes.prenom;
                break;
            case ProfileInfo::lastname:
                user.lastName = changes.nom;
                break;
            case ProfileInfo::country:
                user.country = changes.country;
                break;
            case ProfileInfo::birthdate:
                user.birthDate = changes.ddn;
                break;
            case ProfileInfo::gender:
                user.gender = changes.gender;
                break;
            case ProfileInfo::activity:
                user.activity = changes.activity;
                break;
            case ProfileInfo::password:
                // Kept only in the secure store, never in the member's record.
                shell::UserSettings::setRememberedPassword(value.toStdString());
                break;
            default:
                break;
            }
            // For a password the record was not touched, so there is nothing to write back.
            if (guard->profileInfo_ != ProfileInfo::password) shell::UserSettings::setCurrentUser(user);
            guard->updateSucceeded(value);
        });
}

// Credentials lead to a new sign-in; other fields get a confirmation that closes the screen. The
// value is not needed here, since sendUpdate has already stored it.
void EditProfileViewController::updateSucceeded(const QString&) {
    switch (profileInfo_) {
    case ProfileInfo::username:
    case ProfileInfo::email:
    case ProfileInfo::password:
        // The button keeps spinning until the member signs in again.
        scheduleTokenRenewal();
        return;
    default:
        break;
    }
    QPointer<EditProfileViewController> guard(this);
    // The field's label becomes part of the sentence, hence the lower case: "Country" is inserted
    // as "country". The button is not restored, because closing the alert pops the screen.
    shell::showAlert(*this, toolkit::Texts::get(kSaveConfirmationTitle),
                     withFormatArgument(toolkit::Texts::get(kSaveUpdatedMessage), label_->text().toLower()),
                     toolkit::Texts::get(kSaveDoneButton), [guard] {
                         if (!guard) return;
                         if (toolkit::NavigationController* navigation = guard->navigationController())
                             navigation->pop(true);
                     });
}

// Hands over two endings: the first signs the member out and opens the sign-in screen, the second
// stays on this screen. Both give the button back so the change can be tried again.
void EditProfileViewController::updateFailed(const community::CommunityError& error) {
    QPointer<EditProfileViewController> guard(this);
    shell::showCommunityError(
        *this, error,
        [guard] {
            if (!guard) return;
            shell::presentSignViewControllerAfterSignOut(*guard);
            guard->stopLoading();
        },
        [guard] {
            if (guard) guard->stopLoading();
        });
}

void EditProfileViewController::scheduleTokenRenewal() {
    toolkit::Scheduler* scheduler = toolkit::Scheduler::instance();
    // Without a scheduler there is no way to wait, so the member is asked at once instead of not
    // at all.
    if (!scheduler) {
        tokenRenewalDue();
        return;
    }
    // Zero means no timer is pending. Cancelling the earlier one restarts the delay and keeps the
    // request to sign in from appearing twice.
    if (renewalTimer_) scheduler->cancel(renewalTimer_);
    // The callback uses a plain `this`, unlike the request handlers, so the timer must not fire
    // after the screen is gone.
    renewalTimer_ = scheduler->after(this, kTokenRenewalDelay, [this] { tokenRenewalDue(); });
}

void EditProfileViewController::tokenRenewalDue() {
    // Cleared first, so that a later schedule does not cancel an id that has already fired.
    renewalTimer_ = 0;
    QPointer<EditProfileViewController> guard(this);
    const QString title = toolkit::Texts::get(kSaveRenewTitle);
    // The title serves as the button's text as well.
    shell::showAlert(*this, title, toolkit::Texts::get(kSaveRenewMessage), title, [guard] {
        if (!guard) return;
        shell::presentSignViewControllerAfterSignOut(*guard);
        // Checked a second time because presenting the sign-in screen may have destroyed this one.
        if (guard) guard->stopLoading();
    });
}

// ---- The password

void EditProfileViewController::changePassword() {
    const QString newPassword = textField_->text();
    const QString current = currentPasswordTextField_->text();
    const QString confirmation = confirmNewPasswordTextField_->text();
    if (newPassword.isEmpty() || current.isEmpty() || confirmation.isEmpty()) {
        showFailure(toolkit::Texts::get(kSaveEmptyFieldError));
        return;
    }
    const std::optional<std::string> login = shell::UserSettings::currentUser().login;
    if (!login) {
        // Nobody to sign in as: nothing is sent, and the button comes back.
        stopLoading();
        return;
    }
    const community::CommunitySettings* configured = configuredSettings();
    std::optional<std::string> encoded;
    if (configured)
        encoded = community::Encryption::encryptPassword(current.toStdString(), configured->passwordKey,
                                                         configured->passwordVector);
    else
        encoded = std::string(); // the request itself reports the missing configuration
    // Catches a failed encryption. The empty string set above for missing settings is still a
    // value, so it passes this test and goes on to the request.
    if (!encoded) {
        showFailure(QString::fromStdString(community::localized(kSaveUnexpectedErrorKey)));
        return;
    }
    QPointer<EditProfileViewController> guard(this);
    // The login is the stored member's, not something typed on this screen. A refusal stops the
    // change here, before the new password is looked at.
    community::getAuthenticationUserToken(
        *login, *encoded,
        [guard, newPassword, confirmation](community::AccountResult<community::CommunityToken> result) {
            if (!guard) return;
            if (const community::CommunityError* error = std::get_if<community::CommunityError>(&result)) {
                guard->showFailure(QString::fromStdString(
                    community::handleNetworkError(error->message.value_or(std::string()))));
                return;
            }
            guard->passwordTokenReceived(std::get<community::CommunityToken>(result).token, newPassword,
                                         confirmation);
        });
}

// Second half of the password change, run once the current password is accepted. The session is
// stored first, then the new password is checked, then the update is sent; a failed check
// therefore still leaves the new token in place.
void EditProfileViewController::passwordTokenReceived(const std::optional<std::string>& token,
                                                      const QString& newPassword,
                                                      const QString& confirmation) {
    if (token && !token->empty()) {
        // The sign-in has replaced the session: keep its token whatever follows.
        shell::UserSettings::setVmraToken(*token);
        community::CommunityUser user = shell::UserSettings::currentUser();
        user.token = *token;
        shell::UserSettings::setCurrentUser(user);
    }
    const bool newValid = isValidCommunityPassword(newPassword);
    const bool confirmationValid = isValidCommunityPassword(confirmation);
    // Chooses the more useful message for two different texts: if at least one is an acceptable
    // password, the mismatch is reported; if neither is, the format is. One valid and one mistyped
    // entry thus gives "do not match".
    if (newPassword != confirmation) {
        showFailure(toolkit::Texts::get(newValid || confirmationValid ? kSavePasswordsDifferError
                                                                      : kSaveInvalidPasswordError));
        return;
    }
    // The two texts are equal from here on, so testing one of them is enough.
    if (!newValid) {
        showFailure(toolkit::Texts::get(kSaveInvalidPasswordError));
        return;
    }
    const community::CommunitySettings* configured = configuredSettings();
    const std::string salt = configured ? configured->passcrypteSalt : std::string();
    // The patch is built from the password and the salt, empty when there are no settings. The
    // plain text goes along as the value because sendUpdate puts it in the remembered password on
    // success.
    sendUpdate(community::ProfileUser::withPassword(newPassword.toStdString(), salt), newPassword);
}

// ---- The reset

void EditProfileViewController::resetPassword() {
    const QString email = textField_->text();
    if (email.isEmpty()) {
        showFailure(toolkit::Texts::get(kSaveInvalidEmailError));
        return;
    }
    QPointer<EditProfileViewController> guard(this);
    community::resetUserPassword(community::ProfileUser::withEmail(email.toStdString()),
                                 [guard](bool success, std::optional<std::string> alertText) {
                                     // The reply has three endings: success shows a confirmation
                                     // and stays on the screen, a failure with a text shows that
                                     // text, and a failure without one just restores the button.
                                     if (!guard) return;
                                     if (success) {
                                         shell::showAlert(*guard, toolkit::Texts::get(kSaveResetSuccessTitle),
                                                          toolkit::Texts::get(kSaveResetSuccessMessage),
                                                          toolkit::Texts::get(kSaveDoneButton), [guard] {
                                                              if (guard) guard->stopLoading();
                                                          });
                                         return;
                                     }
                                     if (alertText) {
                                         guard->showFailure(QString::fromStdString(*alertText));
                                         return;
                                     }
                                     guard->stopLoading();
                                 });
}

} // namespace account
