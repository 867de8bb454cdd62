#pragma once
// The user's settings by name, so that no screen spells a key: the interface's own
// preferences, read and written in the user defaults (toolkit::Defaults::standard()), and
// the community session's values, forwarded to the installed community::StoredSession,
// which alone decides where each of them lives (credentials and the user's token in the
// secure store, the rest in the user defaults). Nothing of the session is kept here.
//
// Before the first access to a session value, once per process, the credentials that an
// earlier version left in the plain user defaults ("vmraToken", "appleToken", "fbUserId",
// "fbToken", "pass", and a "token" inside the stored user's JSON) are moved to the secure
// store. A move whose secure write fails leaves the value where it was, logs an ERROR
// naming the key, and is tried again at the next start. An item that this version has
// already written to the secure store is newer than the defaults' copy: that copy is
// dropped, not moved over it.
//
// Without an installed session the session's values read empty (the empty user, type 0,
// "" credentials) and writes report false. The application installs its session over the
// same user defaults that toolkit::Defaults::standard() answers with, before the first
// screen, and calls migrateLegacyCredentials() right after, so that the readers that go
// to the session directly (the community client's requests) find the moved credentials.
//
// A class with no instances. Process-wide because every screen reads these values with
// no context at hand. Main thread.

#include <cstdint>
#include <optional>
#include <string>

#include "GUI/CommunityClient/CommunityUser.h"
#include "GUI/CommunityClient/StoredSession.h"

namespace shell {

class UserSettings {
public:
    UserSettings() = delete;

    // Preferences of the interface.
    static constexpr const char* kIsSortByName = "isSortByName";
    static constexpr const char* kIsBadgeHidden = "isBadgeHidden";
    static constexpr const char* kIsScaleViewShown = "isScaleViewShown";
    static constexpr const char* kIsVrIndicatorShown = "isVrIndicatorShown";
    static constexpr const char* kShouldSendNewsletter = "shouldSendNewsletter";
    // The community session, by the session's own names.
    using Session = community::StoredSession;
    static constexpr const char* kVmraToken = Session::kVmraTokenKey;
    static constexpr const char* kAppleToken = Session::kAppleTokenKey;
    static constexpr const char* kFbUserId = Session::kFbUserIdKey;
    static constexpr const char* kFbToken = Session::kFbTokenKey;
    static constexpr const char* kLoginName = Session::kLoginNameKey;
    static constexpr const char* kPass = Session::kPassKey;
    static constexpr const char* kProfileType = Session::kProfileTypeKey;
    static constexpr const char* kCurrentUser = Session::kCurrentUserKey;
    static constexpr const char* kAvatar = Session::kAvatarKey;
    static constexpr const char* kRank = Session::kRankKey;

    // Preferences: false when absent. Setters report whether the value was saved.
    // The projects menu sorts by name (else by date).
    static bool isSortByName();
    static bool setSortByName(bool value);
    // The what's-new screen has been seen: no badge on the news tab.
    static bool isBadgeHidden();
    static bool setBadgeHidden(bool value);
    // The editor shows its scale indicator.
    static bool isScaleViewShown();
    static bool setScaleViewShown(bool value);
    // The catalogue's cells mark what the virtual-reality view can show.
    static bool isVrIndicatorShown();
    static bool setVrIndicatorShown(bool value);
    static bool shouldSendNewsletter();
    static bool setShouldSendNewsletter(bool value);

    // The session. 0 nobody signed in, 1 community account, 2 platform account, 3 social
    // network; any other stored value reads 0.
    static int64_t profileType();
    // The signed-in user with its token; the empty user when none is stored or what is
    // stored does not decode (signed out, through its empty token).
    static community::CommunityUser currentUser();
    // Stores the user (its token apart); nothing is stored when it cannot be encoded.
    static bool setCurrentUser(const community::CommunityUser& user);
    static std::optional<std::string> loginName();
    static bool setLoginName(const std::string& login);
    static std::optional<std::string> avatar();
    static bool setAvatar(const std::string& avatar);
    // 0 when absent.
    static int64_t rank();
    static bool setRank(int64_t rank);

    // Credentials: an absent one reads "" like an emptied one, and writing "" stores "".
    static std::string vmraToken();
    static bool setVmraToken(const std::string& token);
    static std::string appleToken();
    static bool setAppleToken(const std::string& identifier);
    static std::string fbUserId();
    static bool setFbUserId(const std::string& userId);
    static std::string fbToken();
    static bool setFbToken(const std::string& token);
    // "pass": the password typed at the last sign-in.
    static std::string rememberedPassword();
    static bool setRememberedPassword(const std::string& password);

    // Moves the credentials left in the plain user defaults to the secure store, once per
    // process (later calls do nothing); every session accessor calls it first. Does
    // nothing, and stays to be done, while no session is installed.
    static void migrateLegacyCredentials();
    // Forgets that the move ran (tests: a new session in the same process).
    static void resetMigration();
};

} // namespace shell
