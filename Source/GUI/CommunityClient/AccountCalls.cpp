/*
 * Sends the account requests of the community service and turns each reply into one outcome for
 * the caller. Most calls supply a judge, a function that logs a reply and returns either a value
 * or an error record; deliverWith() makes it the reply handler and passes the result to the
 * completion. Judges look for a transport failure first, then at the status or the body, and many
 * fall back on the error record the service sent. Calls that act for the signed-in user read the
 * stored token anew each time, and the password reset handles its reply by itself because it
 * delivers a flag and a text.
 */
#include "GUI/CommunityClient/AccountCalls.h"

#include <utility>

#include "GUI/CommunityClient/AuthenticationToken.h"
#include "GUI/CommunityClient/ClientServices.h"
#include "GUI/CommunityClient/CommunityHttp.h"
#include "GUI/CommunityClient/CommunityLog.h"
#include "GUI/CommunityClient/LenientJson.h"
#include "GUI/CommunityClient/Localization.h"
#include "GUI/CommunityClient/NetworkErrorHandling.h"
#include "GUI/CommunityClient/ReplyHandling.h"
#include "GUI/CommunityClient/StoredSession.h"

namespace community {

namespace {

// The text is looked up by this exact string, spelling included, so it cannot be changed here
// alone.
constexpr const char* kErrorOccurredKey = "ALERT_ERROR_OCCURED_DESCRITPION";

// The reply of "api/me": the user under "me", which must be an object.
struct MeReply {
    CommunityUser me;
    void read(JsonObjectReader& reader) {
        // The nested object is handed to the user's own read(), which fills `me` in place.
        reader.object("me", [this](JsonObjectReader& user) { me.read(user); });
    }
};

template <class T> using Judge = std::function<AccountResult<T>(const Reply&)>;

// The handler that judges each reply and hands the one result to the completion.
template <class T> ReplyHandler deliverWith(AccountCompletion<T> completion, Judge<T> judge) {
    // Both functions are moved into the handler, which may run after the call that built them has
    // returned. For the same reason the judges capture what they need by value.
    return [completion = std::move(completion), judge = std::move(judge)](const Reply& reply) {
        // The judge runs even when there is no completion, so the reply is still logged for a
        // caller who wants no result.
        AccountResult<T> result = judge(reply);
        if (completion) completion(std::move(result));
    };
}

// The stored session token, read now.
Authorization storedToken() {
    // An installed session supplies its token as if the caller had passed it. With none installed,
    // finding the token is left to Authorization::stored().
    if (const StoredSession* session = StoredSession::installed())
        return Authorization::caller(session->vmraToken());
    return Authorization::stored();
}

std::string statusText(const Reply& reply) {
    // The status is optional; when absent it is written as "nil", so log lines keep their form.
    return reply.status ? std::to_string(*reply.status) : std::string("nil");
}

std::string failureDescription(const Reply& reply) {
    return reply.failure ? reply.failure->description : std::string();
}

// `prefix` + the body as it may be logged; "nil" for no body or an empty one.
void logReplyBody(const std::string& prefix, const Reply& reply) {
    // The body passes through textForLog() and is not written as it came.
    logLine(prefix + (replyHasBody(reply) ? textForLog(*reply.body) : std::string("nil")));
}

// "Failure: " + the status + ", " + the description.
void logFailure(const Reply& reply) {
    logLine("Failure: " + statusText(reply) + ", " + failureDescription(reply));
}

// The transport failure as the calls deliver it.
CommunityError transportFailure(const Reply& reply) {
    return failureErrorRecord(reply, failureDescription(reply));
}

template <class R> std::string recordText(const R& record) {
    const std::optional<std::string> json = encodeJson(record);
    // A record that cannot be encoded is logged as "nil"; the result of the call does not depend
    // on it.
    return json ? textForLog(*json) : std::string("nil");
}

template <class R> std::string listText(const std::vector<R>& records) {
    std::vector<JsonObjectWriter> writers;
    for (const R& record : records) {
        // Each record gets a writer of its own. The reference from back() is used up within this
        // round, because the next emplace_back() may move the writers to new storage.
        writers.emplace_back();
        record.write(writers.back());
    }
    const std::optional<std::string> json = JsonObjectWriter::arrayText(writers);
    return json ? textForLog(*json) : std::string("nil");
}

// The body as R, or none with the reader's reason; logs nothing.
template <class R> std::optional<R> bodyAs(const Reply& reply, std::string& reason) {
    // An absent or empty body is settled here with a reason of its own, so the JSON reader is not
    // run on it.
    if (!replyHasBody(reply)) {
        reason = "no body";
        return std::nullopt;
    }
    return decodeJson<R>(*reply.body, &reason);
}

template <class R> std::optional<std::vector<R>> bodyAsList(const Reply& reply, std::string& reason) {
    if (!replyHasBody(reply)) {
        reason = "no body";
        return std::nullopt;
    }
    return decodeJsonArray<R>(*reply.body, &reason);
}

// A body that reads as nothing the call expects: logged, and delivered with the status.
CommunityError undecodable(const Reply& reply, const std::string& reason) {
    // The caller receives the fixed description with the status; the reader's precise reason goes
    // to the log alone.
    logLine("JSON decode failed: " + std::string(kDecodingDescription));
    logDecodingFailure(reason);
    return failureErrorRecord(reply, std::string(kDecodingDescription));
}

// The service's error record with `prefix` + the record logged, else undecodable.
CommunityError errorRecordOf(const Reply& reply, const std::string& prefix) {
    std::string reason;
    const std::optional<CommunityError> error = bodyAs<CommunityError>(reply, reason);
    // There are two outcomes, and both are errors: the record as the service sent it or, when the
    // body does not read as one, a record built from the status.
    if (!error) return undecodable(reply, reason);
    logLine(prefix + recordText(*error));
    return *error;
}

// "Erreur <call>() " + the status + " ": the error branch's prefix.
std::string errorPrefix(const char* call, const Reply& reply) {
    return std::string("Erreur ") + call + "() " + statusText(reply) + " ";
}

std::string successPrefix(const char* call) {
    // This prefix is logged as soon as a reply arrives without a transport failure, before its
    // status or body is judged. Error replies therefore appear under "Success" too, and the word
    // says nothing about the outcome.
    return std::string("Success Résultats ") + call + "(): ";
}

bool isStatus(const Reply& reply, int a, int b) {
    // The presence test comes first, since reading an empty optional is undefined; a reply without
    // a status matches neither number.
    return reply.status && (*reply.status == a || *reply.status == b);
}

// The handler of createNewUser and authUser: 200 or 201 reads the user, else (or when
// the user does not read) the service's error record. authUser logs an error status
// once more on its own line.
AccountResult<CommunityUser> judgeNewAccount(const Reply& reply, const char* call, bool logsErrorStatus) {
    if (reply.failure) {
        logFailure(reply);
        return transportFailure(reply);
    }
    logReplyBody(successPrefix(call), reply);
    if (isStatus(reply, 200, 201)) {
        std::string reason;
        // When the user does not read, `reason` is dropped: errorRecordOf() collects its own, so a
        // body that is neither user nor error is logged with the reason why it failed as an error
        // record.
        if (std::optional<CommunityUser> user = bodyAs<CommunityUser>(reply, reason)) return *user;
        return errorRecordOf(reply, std::string());
    }
    // With a status of 409, authUser logs "Error statusCode: 409" and then, if the error record
    // reads, a line starting "Erreur authUser() 409 ", while createNewUser logs only its own form
    // of the second.
    if (logsErrorStatus) logLine("Error statusCode: " + statusText(reply));
    return errorRecordOf(reply, errorPrefix(call, reply));
}

// The handler of updateUserData and deleteUserAccount: the user whatever the status, else
// the service's error record.
AccountResult<CommunityUser> judgeUserAnyStatus(const Reply& reply, const char* call, bool logUser) {
    if (reply.failure) {
        logFailure(reply);
        return transportFailure(reply);
    }
    logReplyBody(successPrefix(call), reply);
    std::string reason;
    // The status is not consulted: a reply of 404 whose body reads as a user is delivered as a
    // success, and a 200 whose body reads only as an error record is delivered as an error.
    if (std::optional<CommunityUser> user = bodyAs<CommunityUser>(reply, reason)) {
        if (logUser) logLine(recordText(*user));
        return *user;
    }
    return errorRecordOf(reply, std::string());
}

template <class R>
void post(const std::string& address, const R& body, const Authorization& authorization, unsigned headers,
          ReplyHandler handler) {
    CommunityHttp::requestWithBody(address, HttpMethod::post, body, requestHeaders(authorization, headers),
                                   std::move(handler));
}

void get(const std::string& address, const Authorization& authorization, unsigned headers,
         ReplyHandler handler) {
    CommunityHttp::request(address, HttpMethod::get, {}, requestHeaders(authorization, headers),
                           std::move(handler));
}

} // namespace

void getAuthenticationUserToken(const std::string& login, const std::string& encodedPassword,
                                AccountCompletion<CommunityToken> completion) {
    AuthenticationToken body;
    body.login = login;
    // The password is copied as given; the encoding is up to the caller.
    body.pass = encodedPassword;
    const std::string address = installedRouteAddress(Route::authenticationToken);
    Judge<CommunityToken> judge = [address](const Reply& reply) -> AccountResult<CommunityToken> {
        logStatus(reply);
        // The address the reply's own request carries is preferred, and the copy captured above is
        // used when the reply has no request.
        logLine("url: " + (reply.request ? reply.request->address : address));
        if (reply.failure) {
            logLine("Erreur: " + failureDescription(reply));
            return transportFailure(reply);
        }
        logReplyBody("Résultats getAuthenticationUserToken(): ", reply);
        // Only 200 counts here. A 201, or a reply with no status at all, goes on to be read as an
        // error record.
        if (reply.status == 200) {
            std::string reason;
            const std::optional<CommunityToken> token = bodyAs<CommunityToken>(reply, reason);
            if (!token) return undecodable(reply, reason);
            logLine("Token: " + recordText(*token));
            return *token;
        }
        return errorRecordOf(reply, "Error: ");
    };
    post(address, body, Authorization::none(), kJsonContent,
         deliverWith(std::move(completion), std::move(judge)));
}

void getUserData(const std::string& token, AccountCompletion<CommunityUser> completion) {
    const std::string address = installedRouteAddress(Route::me);
    Judge<CommunityUser> judge = [address](const Reply& reply) -> AccountResult<CommunityUser> {
        logStatus(reply);
        logLine("url: " + address);
        if (reply.failure) {
            logFailure(reply);
            return transportFailure(reply);
        }
        logReplyBody(successPrefix("getUserData"), reply);
        if (reply.status == 200) {
            std::string reason;
            std::optional<MeReply> me = bodyAs<MeReply>(reply, reason);
            // A 200 whose body does not read is reported as undecodable straight away, without
            // trying it as an error record as createNewUser does.
            if (!me) return undecodable(reply, reason);
            // The move is written out because a member of an optional is not moved by a plain
            // return; it would be copied.
            return std::move(me->me);
        }
        return errorRecordOf(reply, errorPrefix("getUserData", reply));
    };
    get(address, Authorization::caller(token), kJsonContent,
        deliverWith(std::move(completion), std::move(judge)));
}

void updateUserData(const ProfileUser& changes, const std::string& userId,
                    AccountCompletion<CommunityUser> completion) {
    Judge<CommunityUser> judge = [](const Reply& reply) {
        logStatus(reply);
        // `true` logs the user a second time as it was decoded, after the raw body, which shows
        // which fields were understood.
        return judgeUserAnyStatus(reply, "updateUserData", true);
    };
    // In a JSON merge patch, a field missing from the body is left unchanged and one sent as null
    // is removed. What ProfileUser writes, or leaves out, therefore decides what the service
    // changes.
    CommunityHttp::requestWithBody(installedRouteAddress(Route::user, std::string_view(userId)),
                                   HttpMethod::patch, changes,
                                   requestHeaders(storedToken(), kMergePatchContent),
                                   deliverWith(std::move(completion), std::move(judge)));
}

void createNewUser(const ProfileUser& account, AccountCompletion<CommunityUser> completion) {
    const std::string address = installedRouteAddress(Route::registerUser);
    Judge<CommunityUser> judge = [address](const Reply& reply) {
        logStatus(reply);
        logLine("url: " + address);
        return judgeNewAccount(reply, "createNewUser", false);
    };
    // The request carries no authorization, since the account it creates does not exist yet.
    post(address, account, Authorization::none(), kJsonContent,
         deliverWith(std::move(completion), std::move(judge)));
}

void sendNewsletter(const Newsletter& choice, AccountCompletion<int64_t> completion) {
    Judge<int64_t> judge = [](const Reply& reply) -> AccountResult<int64_t> {
        logStatus(reply);
        if (reply.failure) {
            logFailure(reply);
            return transportFailure(reply);
        }
        logReplyBody(successPrefix("sendNewsletter"), reply);
        // "{}" replaces an absent body only; a body that is present but empty goes to the reader
        // as it is. The number is read before the status is checked, but delivered only for 200 or
        // 201.
        const int64_t actif = LenientJson(reply.body.value_or("{}")).integer("actif");
        if (isStatus(reply, 200, 201)) return actif;
        // On other statuses the body is not read as an error record: the caller gets the status
        // with a general localized text.
        return failureErrorRecord(reply, localized(kErrorOccurredKey));
    };
    post(installedRouteAddress(Route::newsletter), choice, storedToken(), kJsonContent,
         deliverWith(std::move(completion), std::move(judge)));
}

// The request is a GET and no user id is passed, so the authorization from storedToken() is what
// tells the service whose account is meant.
void deleteUserAccount(AccountCompletion<CommunityUser> completion) {
    Judge<CommunityUser> judge = [](const Reply& reply) {
        logStatus(reply);
        return judgeUserAnyStatus(reply, "deleteUserAccount", false);
    };
    get(installedRouteAddress(Route::deleteAccount), storedToken(), kJsonContent,
        deliverWith(std::move(completion), std::move(judge)));
}

void getActivitiesList(AccountCompletion<std::vector<CommunityActivity>> completion) {
    using List = std::vector<CommunityActivity>;
    Judge<List> judge = [](const Reply& reply) -> AccountResult<List> {
        logStatus(reply);
        if (reply.failure) {
            logFailure(reply);
            return transportFailure(reply);
        }
        logReplyBody(successPrefix("getActivitiesList"), reply);
        // Unlike the trophies call, an empty body under 200 counts as undecodable here, because
        // bodyAsList() refuses it with "no body".
        if (reply.status == 200) {
            std::string reason;
            std::optional<List> list = bodyAsList<CommunityActivity>(reply, reason);
            if (!list) return undecodable(reply, reason);
            logLine(listText(*list));
            // Moves the vector out of the optional; returning *list by itself would copy each
            // activity.
            return std::move(*list);
        }
        return errorRecordOf(reply, errorPrefix("getActivitiesList", reply));
    };
    get(installedRouteAddress(Route::activities), Authorization::none(), kJsonContent,
        deliverWith(std::move(completion), std::move(judge)));
}

void resetUserPassword(const ProfileUser& request, PasswordResetCompletion completion) {
    // This completion takes a flag and an optional alert text, not an AccountResult, so the
    // handler is written out here and does not go through deliverWith().
    ReplyHandler handler = [completion = std::move(completion)](const Reply& reply) {
        logStatus(reply);
        bool success = false;
        std::optional<std::string> alert;
        if (reply.failure) {
            logFailure(reply);
            // The alert text comes from handleNetworkError() in both branches: here it is given
            // the transport's description, below the service's message.
            alert = handleNetworkError(failureDescription(reply));
        } else {
            logReplyBody(successPrefix("resetUserPassword"), reply);
            const LenientJson answer(reply.body.value_or("{}"));
            const bool error = answer.boolean("error");
            const std::string message = answer.text("message");
            logLine(std::string("error: ") + (error ? "true" : "false"));
            logLine("code: " + answer.text("code"));
            logLine("message: " + message);
            // Both conditions must hold. A 200 whose body has "error" set to true is a failure,
            // and so is a 500 with "error" set to false.
            success = reply.status == 200 && !error;
            if (!success) alert = handleNetworkError(message);
        }
        // On success the alert is still empty, so a text is handed over only together with a false
        // flag.
        if (completion) completion(success, std::move(alert));
    };
    post(installedRouteAddress(Route::passwordReset), request, Authorization::none(),
         kJsonContent | kAcceptLanguage, std::move(handler));
}

void getUserTrophies(int64_t userId, AccountCompletion<std::vector<Trophy>> completion) {
    using List = std::vector<Trophy>;
    Judge<List> judge = [](const Reply& reply) -> AccountResult<List> {
        logStatus(reply);
        if (reply.failure) {
            logFailure(reply);
            return transportFailure(reply);
        }
        // An absent or empty body is not taken for an empty list: even with 200 it goes down the
        // error path below. The body itself is not logged on the way to a success, unlike in the
        // activities call.
        if (reply.status == 200 && replyHasBody(reply)) {
            std::string reason;
            std::optional<List> list = bodyAsList<Trophy>(reply, reason);
            if (!list) return undecodable(reply, reason);
            return std::move(*list);
        }
        // This line is reached with a status of 200 too, when the body is missing.
        logLine("Error statusCode: " + statusText(reply));
        // Tested before errorRecordOf(), which would find no body to read and report a decoding
        // failure in place of the general localized text.
        if (!replyHasBody(reply)) return failureErrorRecord(reply, localized(kErrorOccurredKey));
        return errorRecordOf(reply, errorPrefix("getUserTrophies", reply));
    };
    get(installedRouteAddress(Route::trophies, userId), Authorization::none(), kJsonContent,
        deliverWith(std::move(completion), std::move(judge)));
}

void authUser(const ProfileUser& identity, AccountCompletion<CommunityUser> completion) {
    Judge<CommunityUser> judge = [](const Reply& reply) {
        logStatus(reply);
        // `true` asks for the extra status line on an error; the reply is otherwise judged as for
        // a new account, so 201 is accepted as well as 200.
        return judgeNewAccount(reply, "authUser", true);
    };
    // The identity travels in the body and no token is sent with it.
    post(installedRouteAddress(Route::oauth), identity, Authorization::none(), kJsonContent,
         deliverWith(std::move(completion), std::move(judge)));
}

} // namespace community
