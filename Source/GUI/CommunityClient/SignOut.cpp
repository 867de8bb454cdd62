/*
 * Takes a signed-in session apart step by step and, separately, asks the graph service to drop the
 * app's permissions. Signing out runs straight through on the installed session, with the kit's
 * log-out as one of its steps, and folds the results of its writes into one. Revoking needs a user
 * id and a token: both are looked up in the store and the kit, the kit's profile is loaded when no
 * id is stored, and the request's outcome reaches only the log. Revoke first, because signing out
 * of kind 3 logs the kit out and empties the stored token.
 */
#include "GUI/CommunityClient/SignOut.h"

#include <memory>
#include <string>
#include <utility>

#include "GUI/CommunityClient/ClientServices.h"
#include "GUI/CommunityClient/CommunityDatasLoader.h"
#include "GUI/CommunityClient/CommunityHttp.h"
#include "GUI/CommunityClient/CommunityLog.h"
#include "GUI/CommunityClient/PercentEncoding.h"
#include "GUI/CommunityClient/SocialLoginSdk.h"
#include "GUI/CommunityClient/StoredSession.h"
#include "Platform/Logger.h"

namespace community {

namespace {

constexpr const char* kRevocationFailed = "Échec de la révocation Facebook : ";

StoredSession* installedSessionFor(const char* what) {
    StoredSession* stored = StoredSession::installed();
    if (!stored) VMR_LOG_ERROR("%s: no stored session is installed", what);
    return stored;
}

// The graph service's base address without a trailing "/", or none without settings.
std::optional<std::string> graphBase() {
    const InstalledClientServices* installed = installedClientServices();
    if (!installed || !installed->services.settings.settings) return std::nullopt;
    std::string base = installed->services.settings.settings->graphServiceBaseAddress.text();
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}

// What a failed reply may say in the log: never an address (it would carry the token).
std::string failureForLog(const ReplyFailure& failure) {
    if (failure.description.rfind(kInvalidAddressPrefix, 0) == 0) return "URL is not valid";
    return failure.description;
}

// A failure outweighs any status. Without one, 204 counts as success, 404 is logged as "HTTP 404"
// and a reply that carries no status as "HTTP 0".
void logOutcome(const Reply& reply) {
    if (reply.failure) {
        logLine(kRevocationFailed + failureForLog(*reply.failure));
    } else if (reply.status && *reply.status >= 200 && *reply.status < 300) {
        logLine("Révocation Facebook réussie");
    } else {
        logLine(kRevocationFailed + std::string("HTTP ") + std::to_string(reply.status.value_or(0)));
    }
}

// Sends the request for `userId` with `token`, then runs `ready`.
void sendRevocation(const std::string& userId, const std::string& token, const std::function<void()>& ready) {
    const std::optional<std::string> base = graphBase();
    if (userId.empty()) {
        logLine(std::string(kRevocationFailed) + "aucun identifiant d'utilisateur");
    } else if (!base) {
        const InstalledClientServices* installed = installedClientServices();
        logLine(kRevocationFailed + (installed ? installed->services.settings.failure
                                               : std::string("community client not configured")));
    } else {
        const std::string address = *base + "/" + pathSegment(userId) + "/permissions";
        CommunityHttp::request(address, HttpMethod::del, {{"access_token", token}}, {}, logOutcome);
    }
    // All three branches end here, so a missing id or address does not hold the caller up. The
    // reply is not waited for: logOutcome handles it separately.
    if (ready) ready();
}

} // namespace

void logOutSocialNetwork(int64_t profileType) {
    if (profileType != 3) return;
    socialLoginSdk().logOut();
    if (StoredSession* stored = installedSessionFor("Social network log-out"))
        stored->setFbToken(std::string());
}

bool signOut(int64_t profileType) {
    StoredSession* stored = installedSessionFor("Sign-out");
    bool ok = stored != nullptr;
    // Here and below the write stands left of "&& ok": the other way round, one earlier failure
    // would short-circuit the expression and skip the write.
    if (stored && profileType == 2) ok = stored->setAppleToken(std::string()) && ok;
    logOutSocialNetwork(profileType);
    // logOutSocialNetwork returns nothing, so its write is judged by reading the token back.
    if (stored && profileType == 3) ok = stored->fbToken().empty() && ok;
    if (stored && (profileType == 2 || profileType == 3)) {
        ok = stored->setLoginName(std::string()) && ok;
        ok = stored->removeRememberedPassword() && ok;
    }
    if (stored) {
        ok = stored->clearVmraToken() && ok;
        ok = stored->setAvatar(std::string()) && ok;
        ok = stored->setCurrentUser(CommunityUser::signedOutUser()) && ok;
        ok = stored->setProfileType(0) && ok;
    }
    // The trophies and the marks are not part of the stored session, so they are reset even when
    // none is installed; the result is then still false.
    const InstalledClientServices* installed = installedClientServices();
    if (installed && installed->services.resetTrophies) installed->services.resetTrophies();
    CommunityDatasLoader::shared().forgetUserMarks();
    return ok;
}

void revokeSocialNetworkPermissions(std::function<void()> ready) {
    StoredSession* stored = installedSessionFor("Social network revocation");
    std::string userId = stored ? stored->fbUserId() : std::string();
    std::string token = stored ? stored->fbToken() : std::string();
    SocialLoginSdk& sdk = socialLoginSdk();
    // An expired kit token is passed over and the stored one kept. The choice is made before any
    // profile load, and the callback below carries its own copy.
    if (const std::optional<SocialAccessToken> current = sdk.currentAccessToken();
        current && !current->expired)
        token = current->text;
    if (!userId.empty()) {
        sendRevocation(userId, token, ready);
        return;
    }
    // The kit promises one answer; a second one sends nothing more.
    auto answered = std::make_shared<bool>(false);
    // The flag is held by shared pointer because std::function can copy its callable, and every
    // copy has to see the same flag.
    sdk.loadCurrentProfile([token, ready = std::move(ready), answered](const SocialProfileOutcome& outcome) {
        if (*answered) return;
        *answered = true;
        std::string id;
        if (outcome.profile)
            id = outcome.profile->userId;
        else
            logLine("Cannot find a Facebook user profile: " + outcome.errorDescription);
        sendRevocation(id, token, ready);
    });
}

} // namespace community
