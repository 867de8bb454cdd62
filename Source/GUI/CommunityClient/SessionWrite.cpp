/*
 * Gathers the writes of a sign-in as an ordered list of steps and carries them out on a stored
 * session. Each named method only queues a step, a key with a closure holding its own value, and
 * returns the object for chaining. Nothing reaches the session until apply() runs the steps in the
 * order they were added, so the caller's order decides what is already stored when one fails.
 */
#include "GUI/CommunityClient/SessionWrite.h"

#include "GUI/CommunityClient/StoredSession.h"
#include "Platform/Logger.h"

namespace community {

SessionWrite& SessionWrite::add(const char* key, std::function<bool(StoredSession&)> write) {
    steps_.push_back({key, std::move(write)});
    return *this;
}

SessionWrite& SessionWrite::vmraToken(std::string token) {
    return add(StoredSession::kVmraTokenKey,
               [token = std::move(token)](StoredSession& s) { return s.setVmraToken(token); });
}

SessionWrite& SessionWrite::profileType(int64_t type) {
    return add(StoredSession::kProfileTypeKey, [type](StoredSession& s) { return s.setProfileType(type); });
}

SessionWrite& SessionWrite::currentUser(CommunityUser user) {
    return add(StoredSession::kCurrentUserKey,
               [user = std::move(user)](StoredSession& s) { return s.setCurrentUser(user); });
}

SessionWrite& SessionWrite::loginName(std::string login) {
    return add(StoredSession::kLoginNameKey,
               [login = std::move(login)](StoredSession& s) { return s.setLoginName(login); });
}

SessionWrite& SessionWrite::rememberedPassword(std::string password) {
    return add(StoredSession::kPassKey, [password = std::move(password)](StoredSession& s) {
        return s.setRememberedPassword(password);
    });
}

SessionWrite& SessionWrite::rank(int64_t rank) {
    return add(StoredSession::kRankKey, [rank](StoredSession& s) { return s.setRank(rank); });
}

SessionWrite& SessionWrite::avatar(std::string avatar) {
    return add(StoredSession::kAvatarKey,
               [avatar = std::move(avatar)](StoredSession& s) { return s.setAvatar(avatar); });
}

SessionWrite& SessionWrite::appleToken(std::string identifier) {
    return add(StoredSession::kAppleTokenKey, [identifier = std::move(identifier)](StoredSession& s) {
        return s.setAppleToken(identifier);
    });
}

SessionWrite& SessionWrite::fbUserId(std::string userId) {
    return add(StoredSession::kFbUserIdKey,
               [userId = std::move(userId)](StoredSession& s) { return s.setFbUserId(userId); });
}

SessionWrite& SessionWrite::fbToken(std::string token) {
    return add(StoredSession::kFbTokenKey,
               [token = std::move(token)](StoredSession& s) { return s.setFbToken(token); });
}

// Stops at the first failed step and signs the session out. Steps done before it are not undone:
// after fbUserId, rank and a failing fbToken, the id and the rank stay. With no steps it returns
// true and writes nothing.
bool SessionWrite::apply() {
    for (const Step& step : steps_) {
        if (step.write(session_)) continue;
        // The line names the key alone, since the value may be a token or a password.
        VMR_LOG_ERROR("Sign-in not stored: writing \"%s\" failed; the session is signed out", step.key);
        session_.clearVmraToken();
        session_.setProfileType(0);
        session_.setCurrentUser(CommunityUser::signedOutUser());
        return false;
    }
    return true;
}

} // namespace community
