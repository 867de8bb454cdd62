#pragma once
// The community session as it is kept between runs: the signed-in user, the session
// token, the kind of profile and a few companion values. Credentials go to the platform's
// secure store, everything else to the user defaults:
//   secure store   "vmraToken"  the session token
//                  "fbToken"    the social network's access token
//                  "pass"       the password typed at sign-in (only to show its length)
//                  "appleToken" the platform account's user identifier
//                  "fbUserId"   the social network's user id (each of these two opens a
//                               session of its own, so neither is kept in the clear)
//                  kCurrentUserTokenKey  the stored user's token
//   user defaults  "currentUser" the user as JSON without its token, dates as stored seconds
//                  "profileType" 0 none, 1 account login, 2 platform account, 3 social network
//                  "avatar", "rank", "loginName"
// A credential that is absent reads as "" (the same as an emptied one); emptying stores ""
// and removing deletes the item. Every write says whether it worked. Nothing read or
// written here is logged; the stores' own failure lines name the key only.
//
// The application makes one over its user defaults and secure store (which must outlive
// it) and installs it at start; the user settings of the app shell forward to it. It is
// process-wide because sign-out, the avatar records and those settings are reached with
// no context at hand. Tests install their own (Tests/Support/TestSession.h). Main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "GUI/CommunityClient/CommunityUser.h"

namespace platform {
class SecureStore;
class UserDefaults;
} // namespace platform

namespace community {

class StoredSession {
public:
    static constexpr const char* kVmraTokenKey = "vmraToken";
    static constexpr const char* kFbTokenKey = "fbToken";
    static constexpr const char* kPassKey = "pass";
    static constexpr const char* kAppleTokenKey = "appleToken";
    static constexpr const char* kFbUserIdKey = "fbUserId";
    static constexpr const char* kCurrentUserTokenKey = "currentUserToken";
    static constexpr const char* kCurrentUserKey = "currentUser";
    static constexpr const char* kProfileTypeKey = "profileType";
    static constexpr const char* kAvatarKey = "avatar";
    static constexpr const char* kRankKey = "rank";
    static constexpr const char* kLoginNameKey = "loginName";

    StoredSession(platform::UserDefaults& defaults, platform::SecureStore& secureStore);

    // The installed session, or null before any install.
    static StoredSession* installed();
    // Installs `session` (null: none) and returns the one installed before.
    static std::shared_ptr<StoredSession> install(std::shared_ptr<StoredSession> session);

    // Credentials.
    std::string vmraToken() const;
    bool setVmraToken(const std::string& token) const;
    // Empties the session token; when the store refuses "" the item is removed instead, so
    // that a refused write never leaves the old token behind. True when it reads "" after.
    bool clearVmraToken() const;
    std::string fbToken() const;
    bool setFbToken(const std::string& token) const;
    std::string rememberedPassword() const;
    bool setRememberedPassword(const std::string& password) const;
    bool removeRememberedPassword() const;
    std::string appleToken() const;
    bool setAppleToken(const std::string& identifier) const;
    std::string fbUserId() const;
    bool setFbUserId(const std::string& userId) const;

    // The kind of profile: the stored integer, 0 when it is absent or outside 0 to 3.
    int64_t profileType() const;
    bool setProfileType(int64_t type) const;
    std::optional<std::string> loginName() const;
    bool setLoginName(const std::string& login) const;
    std::optional<std::string> avatar() const;
    bool setAvatar(const std::string& avatar) const;
    std::optional<int64_t> rank() const;
    bool setRank(int64_t rank) const;

    // The stored user with its token joined back; the empty user when nothing is stored
    // or what is stored does not decode. A copy that still carries its token in the JSON
    // (kept so by an earlier version) gives that token while no token item exists.
    CommunityUser currentUser() const;
    // The stored user without reading the secure store: its token is the one the JSON
    // holds, if any. For readers that need no token and run often (an avatar grid asks
    // each cell), where the desktop's secret service would cost a round trip per read.
    CommunityUser currentUserWithoutToken() const;
    // Stores `user`: its token as the token item (an absent token removes the item), the
    // rest as JSON. Stores nothing when the user cannot be encoded; when the JSON cannot
    // be written the token item is put back as it was.
    bool setCurrentUser(const CommunityUser& user) const;

    platform::UserDefaults& defaults() const { return defaults_; }
    platform::SecureStore& secureStore() const { return secureStore_; }

private:
    std::optional<CommunityUser> storedUser() const;
    std::string credential(const char* key) const;
    bool setCredential(const char* key, const std::string& value) const;

    platform::UserDefaults& defaults_;
    platform::SecureStore& secureStore_;
};

} // namespace community
