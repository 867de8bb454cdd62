#pragma once
// The writes of one sign-in, applied to the stored session in the order they were
// given (the flows store the token, the kind of profile, the user, the login name, the
// password and the rank, in that order, with the avatar and the external account's ids
// where they have them). A half-stored session would look signed in, so at the first
// write that fails the rest are skipped and the session is put back to signed out: the
// token emptied, the kind 0, the signed-out user stored (the trophies are not reset:
// nothing was earned in between). The caller then shows its error. One ERROR line names
// the key whose write failed, never a value. Main thread.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "GUI/CommunityClient/CommunityUser.h"

namespace community {

class StoredSession;

class SessionWrite {
public:
    explicit SessionWrite(StoredSession& session) : session_(session) {}

    SessionWrite& vmraToken(std::string token);
    SessionWrite& profileType(int64_t type);
    SessionWrite& currentUser(CommunityUser user);
    SessionWrite& loginName(std::string login);
    SessionWrite& rememberedPassword(std::string password);
    SessionWrite& rank(int64_t rank);
    SessionWrite& avatar(std::string avatar);
    SessionWrite& appleToken(std::string identifier);
    SessionWrite& fbUserId(std::string userId);
    SessionWrite& fbToken(std::string token);

    // Applies the writes; true when every one worked, else false with the session signed
    // out as above.
    bool apply();

private:
    struct Step {
        const char* key;
        std::function<bool(StoredSession&)> write;
    };
    SessionWrite& add(const char* key, std::function<bool(StoredSession&)> write);

    StoredSession& session_;
    std::vector<Step> steps_;
};

} // namespace community
