/*
 * Carries a social sign-in from the button tap to the stored session as a chain of callbacks. An
 * unexpired token skips the login, otherwise the login's outcome supplies one, and both ways meet
 * in continueWithToken, which loads the profile, stores the member's id, sends the account request
 * and hands the reply to storeSocialSignIn. The callbacks hold the screen through a QPointer,
 * since it may be gone when an answer arrives. The installed session is looked up again for each
 * of the two writes, and a null one ends in the same error text as a failed write.
 */
#include "GUI/CommunityClient/Screens/SocialSignIn.h"

#include <QPointer>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "GUI/Account/SignView.h"
#include "GUI/CommunityClient/AccountCalls.h"
#include "GUI/CommunityClient/AppleUser.h"
#include "GUI/CommunityClient/Localization.h"
#include "GUI/CommunityClient/Screens/SignViewController.h"
#include "GUI/CommunityClient/SessionWrite.h"
#include "GUI/CommunityClient/SocialLoginSdk.h"
#include "GUI/CommunityClient/StoredSession.h"
#include "Platform/Logger.h"

namespace community {

namespace social_sign_in_detail {

constexpr const char* kTokenReused = "Facebook Access Token still valid, reused";
constexpr const char* kLoginSucceeded = "Facebook Access Token should be successful";
constexpr const char* kTokenObtained = "Facebook Access Token obtained";
constexpr const char* kLoginCancelled = "Facebook login cancelled";
constexpr const char* kNoToken = "No Facebook token found";
constexpr const char* kNoProfile = "Cannot find a Facebook user profile";

// The flow's lines: none carries a name, an e-mail or the token.
void logInfo(const std::string& line) {
    VMR_LOG_INFO("%s", line.c_str());
}

// Steps past the token: the profile, the record, the request and its reply.
void continueWithToken(QPointer<SignViewController> delegate, const std::optional<std::string>& token) {
    if (!token) {
        logInfo(kNoToken);
        return;
    }
    socialLoginSdk().loadCurrentProfile([delegate,
                                         accessToken = *token](const SocialProfileOutcome& outcome) {
        // The QPointer reads null once the screen is destroyed; stopping here means no id is
        // stored and no request sent for a closed screen.
        if (!delegate) return;
        if (!outcome.profile) {
            logInfo(outcome.errorDescription);
            logInfo(kNoProfile);
            return;
        }
        const ProfileUser externalRecord = delegate->signView()->makeThirdPartyUser();
        const shell::FacebookUser facebookUser = shell::makeFacebookUser(*outcome.profile, externalRecord);
        StoredSession* session = StoredSession::installed();
        // The id must be stored before the request goes out: if there is no session, or the write
        // fails, the account service is not called at all.
        if (!session || !SessionWrite(*session).fbUserId(facebookUser.identifier).apply()) {
            delegate->showExternalSignInErrorText(QString::fromStdString(localized(kUnexpectedErrorKey)));
            return;
        }
        authUser(socialProfileUser(facebookUser, externalRecord),
                 [delegate, accessToken](AccountResult<CommunityUser> result) {
                     if (!delegate) return;
                     if (const CommunityError* error = std::get_if<CommunityError>(&result)) {
                         delegate->showExternalSignInError(*error);
                         return;
                     }
                     delegate->storeSocialSignIn(accessToken, std::get<CommunityUser>(result));
                 });
    });
}

} // namespace social_sign_in_detail

using namespace social_sign_in_detail;

void signInWithSocialNetwork(toolkit::ViewController&, SignViewController& delegate) {
    // The kit shows its own login dialog; it needs nothing of the screen it starts from.
    QPointer<SignViewController> guard(&delegate);
    SocialLoginSdk& sdk = socialLoginSdk();
    // An expired token counts as none and leads to a new login.
    if (const std::optional<SocialAccessToken> current = sdk.currentAccessToken();
        current && !current->expired) {
        logInfo(kTokenReused);
        continueWithToken(guard, current->text);
        return;
    }
    const std::vector<std::string> permissions(kSocialReadPermissions.begin(), kSocialReadPermissions.end());
    sdk.login(permissions, [guard](const SocialLoginOutcome& outcome) {
        switch (outcome.kind) {
        case SocialLoginOutcome::Kind::noResult:
        case SocialLoginOutcome::Kind::failed:
            continueWithToken(guard, std::nullopt);
            return;
        // Cancelling takes the no-token path first, so the log reads kNoToken and then
        // kLoginCancelled, and the screen shows no alert.
        case SocialLoginOutcome::Kind::cancelled:
            continueWithToken(guard, std::nullopt);
            logInfo(kLoginCancelled);
            return;
        case SocialLoginOutcome::Kind::done: {
            logInfo(kLoginSucceeded);
            const std::optional<SocialAccessToken> current = socialLoginSdk().currentAccessToken();
            logInfo(kTokenObtained);
            continueWithToken(guard, current ? current->text : std::string());
            return;
        }
        }
    });
}

// Of externalRecord just appLang is taken; the personal fields come from facebookUser, and
// activity and points start at 0.
ProfileUser socialProfileUser(const shell::FacebookUser& facebookUser, const ProfileUser& externalRecord) {
    ProfileUser::AccountFields fields;
    fields.login = facebookUser.login;
    fields.email = facebookUser.email;
    fields.nom = facebookUser.lastName;
    fields.prenom = facebookUser.firstName;
    fields.gender = facebookUser.gender;
    fields.ddn = facebookUser.birthDate;
    fields.country = facebookUser.country;
    fields.activity = 0;
    fields.appLang = externalRecord.appLang;
    fields.points = 0;
    fields.pass = "";
    fields.actif = 1;
    fields.facebookId = facebookUser.identifier;
    return ProfileUser::account(fields, installedExternalSignInPassword(), installedPasscrypteSalt());
}

void SignViewController::didTapFacebookButton(QWidget*) {
    signInWithSocialNetwork(*this, *this);
}

// Last step of the chain: collects the session's values in one SessionWrite and closes the screen
// after apply() succeeds, so a failed write leaves the screen open with its error text.
void SignViewController::storeSocialSignIn(const std::string& accessToken, const CommunityUser& user) {
    StoredSession* session = StoredSession::installed();
    if (!session) {
        showExternalSignInErrorText(QString::fromStdString(localized(kUnexpectedErrorKey)));
        return;
    }
    SessionWrite write(*session);
    // Token, avatar and rank are optional in the reply; an absent one is left out of the write
    // instead of being written as an empty value.
    if (user.token) write.vmraToken(*user.token);
    if (user.avatar) write.avatar(*user.avatar);
    if (user.rank) write.rank(*user.rank);
    // Profile type 3 marks an external sign-in: the profile table gives its password row a height
    // of 0 for types 2 and 3.
    write.fbToken(accessToken).currentUser(user).profileType(3);
    if (!write.apply()) {
        showExternalSignInErrorText(QString::fromStdString(localized(kUnexpectedErrorKey)));
        return;
    }
    dismissController();
}

} // namespace community
