/*
 * Maps each session value to its key in one of two stores, the secure store for credentials and
 * the user defaults for the rest. Most accessors are thin wrappers over a single read or write.
 * The user is the exception: it is split over both stores, its token in one and its JSON in the
 * other, so reading joins the halves and writing has to keep them in step. The installed session
 * is one process-wide pointer that install() swaps.
 */
#include "GUI/CommunityClient/StoredSession.h"

#include "Platform/SecureStore.h"
#include "Platform/UserDefaults.h"

namespace community {

namespace {

// A function-local static is built on first use, so the pointer is ready even when another
// static's initialiser asks for it.
std::shared_ptr<StoredSession>& installedSession() {
    static std::shared_ptr<StoredSession> session;
    return session;
}

// The stored user's JSON: a text, or bytes as an earlier version kept it.
std::optional<std::string> storedJson(const platform::UserDefaults& defaults) {
    const platform::DefaultsValue* value = defaults.get(StoredSession::kCurrentUserKey);
    if (!value) return std::nullopt;
    if (const auto* text = value->as<std::string>()) return *text;
    if (const auto* bytes = value->as<platform::DefaultsValue::Bytes>())
        return std::string(bytes->begin(), bytes->end());
    return std::nullopt;
}

// An item that was absent is removed again, not written as "": currentUser() lets any present
// item, even an empty one, replace the token in the JSON.
bool putBack(platform::SecureStore& store, const char* key, const std::optional<std::string>& previous) {
    return previous ? store.write(key, *previous) : store.remove(key);
}

} // namespace

StoredSession::StoredSession(platform::UserDefaults& defaults, platform::SecureStore& secureStore)
    : defaults_(defaults), secureStore_(secureStore) {}

StoredSession* StoredSession::installed() {
    return installedSession().get();
}

std::shared_ptr<StoredSession> StoredSession::install(std::shared_ptr<StoredSession> session) {
    // The old session is handed back, not destroyed here, so a caller can keep it and install it
    // again later.
    std::shared_ptr<StoredSession> previous = std::move(installedSession());
    installedSession() = std::move(session);
    return previous;
}

std::string StoredSession::credential(const char* key) const {
    return secureStore_.read(key).value_or(std::string());
}

bool StoredSession::setCredential(const char* key, const std::string& value) const {
    return secureStore_.write(key, value);
}

std::string StoredSession::vmraToken() const {
    return credential(kVmraTokenKey);
}

bool StoredSession::setVmraToken(const std::string& token) const {
    return setCredential(kVmraTokenKey, token);
}

bool StoredSession::clearVmraToken() const {
    // The result of the removal is not used; what counts is whether the token reads as empty
    // afterwards, which also holds when there was no item to remove.
    if (setCredential(kVmraTokenKey, std::string())) return true;
    secureStore_.remove(kVmraTokenKey);
    return vmraToken().empty();
}

std::string StoredSession::fbToken() const {
    return credential(kFbTokenKey);
}

bool StoredSession::setFbToken(const std::string& token) const {
    return setCredential(kFbTokenKey, token);
}

std::string StoredSession::rememberedPassword() const {
    return credential(kPassKey);
}

bool StoredSession::setRememberedPassword(const std::string& password) const {
    return setCredential(kPassKey, password);
}

bool StoredSession::removeRememberedPassword() const {
    return secureStore_.remove(kPassKey);
}

std::string StoredSession::appleToken() const {
    return credential(kAppleTokenKey);
}

bool StoredSession::setAppleToken(const std::string& identifier) const {
    return setCredential(kAppleTokenKey, identifier);
}

std::string StoredSession::fbUserId() const {
    return credential(kFbUserIdKey);
}

bool StoredSession::setFbUserId(const std::string& userId) const {
    return setCredential(kFbUserIdKey, userId);
}

int64_t StoredSession::profileType() const {
    // A stored 3 is returned as it is, while 4 or -1 reads as 0. The check is on reading only:
    // setProfileType stores whatever it is given.
    const std::optional<int64_t> type = defaults_.getInteger(kProfileTypeKey);
    return type && *type >= 0 && *type <= 3 ? *type : 0;
}

bool StoredSession::setProfileType(int64_t type) const {
    return defaults_.set(kProfileTypeKey, type);
}

std::optional<std::string> StoredSession::loginName() const {
    return defaults_.getString(kLoginNameKey);
}

bool StoredSession::setLoginName(const std::string& login) const {
    return defaults_.set(kLoginNameKey, login);
}

std::optional<std::string> StoredSession::avatar() const {
    return defaults_.getString(kAvatarKey);
}

bool StoredSession::setAvatar(const std::string& avatar) const {
    return defaults_.set(kAvatarKey, avatar);
}

std::optional<int64_t> StoredSession::rank() const {
    return defaults_.getInteger(kRankKey);
}

bool StoredSession::setRank(int64_t rank) const {
    return defaults_.set(kRankKey, rank);
}

// The stored user as its JSON gives it; none when nothing usable is stored.
std::optional<CommunityUser> StoredSession::storedUser() const {
    const std::optional<std::string> json = storedJson(defaults_);
    if (!json) return std::nullopt;
    // Must use the same date form as setCurrentUser, or the dates it wrote would not be read back
    // as they were.
    return decodeJson<CommunityUser>(*json, nullptr, DateForm::stored);
}

CommunityUser StoredSession::currentUserWithoutToken() const {
    return storedUser().value_or(CommunityUser::emptyUser());
}

CommunityUser StoredSession::currentUser() const {
    std::optional<CommunityUser> user = storedUser();
    if (!user) return CommunityUser::emptyUser();
    // A token item wins over a token in the JSON; without an item the decoded one stays.
    if (std::optional<std::string> token = secureStore_.read(kCurrentUserTokenKey))
        user->token = std::move(token);
    return *user;
}

// The order keeps the two stores in step. Encoding comes first, so a user that cannot be encoded
// changes nothing. The old token is read before it is overwritten, and if the JSON write then
// fails, it goes back beside the old JSON.
bool StoredSession::setCurrentUser(const CommunityUser& user) const {
    CommunityUser withoutToken = user;
    // Cleared on a copy, so the token stays out of the user defaults while `user` still has it for
    // the secure store.
    withoutToken.token.reset();
    const std::optional<std::string> json = encodeJson(withoutToken, DateForm::stored);
    if (!json) return false;
    const std::optional<std::string> previousToken = secureStore_.read(kCurrentUserTokenKey);
    const bool tokenStored = user.token ? secureStore_.write(kCurrentUserTokenKey, *user.token)
                                        : secureStore_.remove(kCurrentUserTokenKey);
    if (!tokenStored) return false;
    if (defaults_.set(kCurrentUserKey, *json)) return true;
    putBack(secureStore_, kCurrentUserTokenKey, previousToken);
    return false;
}

} // namespace community
