#pragma once
// The account calls: sign-in with a login and password (a token in exchange), sign-in or
// sign-up through an external identity, registration, reading the signed-in user,
// changing profile fields, the newsletter choice, the password-reset request, deleting
// the account, and the lists of activities and of a user's trophies. Each call sends one
// request (CommunityHttp), returns at once, and calls its completion once, later, on the
// main thread, with exactly one of its two values: the record or a CommunityError
// (resetUserPassword: a flag, with an alert text when it is false). The calls store
// nothing and show no alert.
//
// updateUserData, sendNewsletter and deleteUserAccount send the stored session token
// ("vmraToken" of the installed StoredSession, read when the call is made; "Bearer "
// alone without one); getUserData sends the token it is given.
//
// A transport failure gives a CommunityError with `message` = the failure's description
// and `code` absent. A reply whose body reads neither as the call's record nor as a
// CommunityError (no body, no JSON, a "me" member missing or not an object) gives a
// CommunityError with `code` = the status and `message` = kDecodingDescription, logged as
// "JSON decode failed: ". Two exceptions keep their own rule: getUserTrophies without a
// body, and sendNewsletter on an error status, give the localised
// ALERT_ERROR_OCCURED_DESCRITPION; the password reset and the newsletter read their
// replies leniently (LenientJson), an absent body as {}. Request bodies are never logged;
// replies are logged through textForLog (tokens masked). Main thread.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "GUI/CommunityClient/CommunityActivity.h"
#include "GUI/CommunityClient/CommunityError.h"
#include "GUI/CommunityClient/CommunityToken.h"
#include "GUI/CommunityClient/CommunityUser.h"
#include "GUI/CommunityClient/Newsletter.h"
#include "GUI/CommunityClient/ProfileUser.h"
#include "GUI/CommunityClient/Records/Trophy.h"

namespace community {

// Exactly one of the call's record and the failure.
template <class T> using AccountResult = std::variant<T, CommunityError>;
template <class T> using AccountCompletion = std::function<void(AccountResult<T>)>;

// The password reset's answer: true and no text, or false and the alert text.
using PasswordResetCompletion = std::function<void(bool success, std::optional<std::string> alertText)>;

// POST "authentication_token" with the login and the password as Encryption encoded it.
// Exactly 200 gives the token.
void getAuthenticationUserToken(const std::string& login, const std::string& encodedPassword,
                                AccountCompletion<CommunityToken> completion);
// GET "api/me" with `token`: the "me" member of a 200 reply.
void getUserData(const std::string& token, AccountCompletion<CommunityUser> completion);
// PATCH "api/users/" + `userId` as merge-patch with the fields `changes` holds; the user
// is read whatever the status (the service answers with the user it keeps).
void updateUserData(const ProfileUser& changes, const std::string& userId,
                    AccountCompletion<CommunityUser> completion);
// POST "api/register"; 200 or 201 gives the new user.
void createNewUser(const ProfileUser& account, AccountCompletion<CommunityUser> completion);
// POST "api/user/newsletter"; 200 or 201 gives the "actif" that the reply holds (0 without).
void sendNewsletter(const Newsletter& choice, AccountCompletion<int64_t> completion);
// GET "api/me/delete"; the user is read whatever the status.
void deleteUserAccount(AccountCompletion<CommunityUser> completion);
// GET "api/activities"; exactly 200 gives the list.
void getActivitiesList(AccountCompletion<std::vector<CommunityActivity>> completion);
// POST "api/password_reset" with "Accept-Language"; true when the answer is exactly 200
// and its "error" reads false, else false with handleNetworkError's text for the
// failure's description or the reply's "message".
void resetUserPassword(const ProfileUser& request, PasswordResetCompletion completion);
// GET "api/trophies/fulllist/" + `userId`; exactly 200 with a body gives the list.
void getUserTrophies(int64_t userId, AccountCompletion<std::vector<Trophy>> completion);
// POST "api/oauth" with an external identity; 200 or 201 gives the user.
void authUser(const ProfileUser& identity, AccountCompletion<CommunityUser> completion);

} // namespace community
