/*
 * Reads and writes settings through two routes. The display flags and the newsletter choice go
 * straight to the standard defaults, while account data and credentials go to the installed
 * StoredSession. The session accessors first pass through migratedSession(), which moves old
 * credentials out of the plain defaults, so even a getter can write to storage. With no session
 * installed, those getters give an empty or zero value and the setters return false.
 */
#include "GUI/AppShell/UserSettings.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include "GUI/Toolkit/Defaults.h"
#include "Platform/Logger.h"
#include "Platform/SecureStore.h"
#include "Platform/UserDefaults.h"

namespace shell {

namespace {

using community::CommunityUser;
using community::StoredSession;

// Set by migrateLegacyCredentials() and cleared by resetMigration(). It lives in memory alone, so
// each process start looks for leftovers again, which is what retries a move that failed.
bool& userSettingsMigrationDone() {
    static bool done = false;
    return done;
}

// The session, after the once-per-process move of what earlier versions left behind.
StoredSession* migratedSession() {
    // Comes before the session is handed out, so a credential still in the plain defaults is moved
    // before the caller reads or writes it.
    UserSettings::migrateLegacyCredentials();
    return StoredSession::installed();
}

bool preference(const char* key) {
    return toolkit::Defaults::standard().flag(QString::fromLatin1(key));
}

bool setPreference(const char* key, bool value) {
    return toolkit::Defaults::standard().setFlag(QString::fromLatin1(key), value);
}

// The text or bytes stored under `key`; none for an absent key or another kind of value,
// which no version stored a credential as.
std::optional<QByteArray> legacyStoredText(const platform::UserDefaults& defaults, const char* key) {
    const platform::DefaultsValue* value = defaults.get(key);
    if (!value) return std::nullopt;
    // Both branches copy by explicit size, so zero bytes inside the value survive and the result
    // does not depend on a defaults entry that is removed or replaced later.
    if (const auto* text = value->as<std::string>())
        return QByteArray(text->data(), static_cast<qsizetype>(text->size()));
    if (const auto* bytes = value->as<platform::DefaultsValue::Bytes>())
        return QByteArray(reinterpret_cast<const char*>(bytes->data()),
                          static_cast<qsizetype>(bytes->size()));
    return std::nullopt;
}

// One credential from the plain defaults to the secure store. An item already in the
// secure store was written by this version, after the defaults' copy: the copy goes.
void moveLegacyCredential(platform::UserDefaults& defaults, platform::SecureStore& store, const char* key) {
    // Only presence and kind count here: an empty text still passes and is handled, while a number
    // or flag under the key stays where it is.
    if (!legacyStoredText(defaults, key)) return;
    if (store.read(key)) {
        // A failed removal leaves both copies in place; the next start finds them again and
        // retries.
        if (!defaults.remove(key))
            VMR_LOG_ERROR("user settings: an older copy of credential \"%s\" stays in the user defaults",
                          key);
        return;
    }
    if (!store.moveFromDefaults(defaults, key))
        VMR_LOG_ERROR("user settings: credential \"%s\" left in the user defaults, the secure store did not "
                      "take it; tried again at the next start",
                      key);
}

// The token inside the stored user's JSON goes to the user's token item; the JSON is
// stored again without it, every other member as it was. Works on the JSON itself, so a
// record that no longer decodes loses its token from the defaults too.
void moveLegacyUserToken(platform::UserDefaults& defaults, platform::SecureStore& store) {
    static const QString kToken = QStringLiteral("token");
    const std::optional<QByteArray> json = legacyStoredText(defaults, StoredSession::kCurrentUserKey);
    if (!json) return;
    const QJsonDocument document = QJsonDocument::fromJson(*json);
    // Text that does not parse, or parses to an array, ends here and stays stored unchanged.
    if (!document.isObject()) return;
    QJsonObject user = document.object();
    if (!user.contains(kToken)) return;
    const QJsonValue token = user.value(kToken);
    // The order of the tests decides the case. With {"name":"a","token":"t"} and no token item,
    // "t" is written and {"name":"a"} is stored again. With an item already there, the write is
    // skipped and the item wins. A token that is not a string, such as null, is dropped without
    // being written.
    if (token.isString() && !store.read(StoredSession::kCurrentUserTokenKey) &&
        !store.write(StoredSession::kCurrentUserTokenKey, token.toString().toStdString())) {
        VMR_LOG_ERROR(
            "user settings: the token of \"%s\" left in the user defaults, the secure store did not "
            "take it; tried again at the next start",
            StoredSession::kCurrentUserKey);
        // Leaves before the JSON is touched, since it may hold the only copy of the token.
        return;
    }
    // Reached only once the token is in the secure store or not worth keeping. If the process
    // stops before the JSON is stored again, the next run finds the item and just drops the JSON's
    // copy.
    user.remove(kToken);
    const QByteArray withoutToken = QJsonDocument(user).toJson(QJsonDocument::Compact);
    if (!defaults.set(StoredSession::kCurrentUserKey, withoutToken.toStdString()))
        VMR_LOG_ERROR("user settings: \"%s\" could not be stored again without its token",
                      StoredSession::kCurrentUserKey);
}

} // namespace

void UserSettings::migrateLegacyCredentials() {
    if (userSettingsMigrationDone()) return;
    StoredSession* stored = StoredSession::installed();
    // The flag is still unset here, so a call made before a session is installed does not use up
    // the single run.
    if (!stored) return;
    // Set before the work and whatever its outcome: a failed move is not repeated on every later
    // access in this process.
    userSettingsMigrationDone() = true;
    platform::UserDefaults& defaults = stored->defaults();
    platform::SecureStore& store = stored->secureStore();
    for (const char* key : {kVmraToken, kAppleToken, kFbUserId, kFbToken, kPass})
        moveLegacyCredential(defaults, store, key);
    // This token sits inside a JSON record, so the loop's move by key cannot reach it.
    moveLegacyUserToken(defaults, store);
}

// Touches no stored data. The flag is not tied to a session, so without this call a different
// session installed later in the process would not have its defaults moved.
void UserSettings::resetMigration() {
    userSettingsMigrationDone() = false;
}

// This flag and the four after it need no session and do not start the credential move.
bool UserSettings::isSortByName() {
    return preference(kIsSortByName);
}

bool UserSettings::setSortByName(bool value) {
    return setPreference(kIsSortByName, value);
}

bool UserSettings::isBadgeHidden() {
    return preference(kIsBadgeHidden);
}

bool UserSettings::setBadgeHidden(bool value) {
    return setPreference(kIsBadgeHidden, value);
}

bool UserSettings::isScaleViewShown() {
    return preference(kIsScaleViewShown);
}

bool UserSettings::setScaleViewShown(bool value) {
    return setPreference(kIsScaleViewShown, value);
}

bool UserSettings::isVrIndicatorShown() {
    return preference(kIsVrIndicatorShown);
}

bool UserSettings::setVrIndicatorShown(bool value) {
    return setPreference(kIsVrIndicatorShown, value);
}

bool UserSettings::shouldSendNewsletter() {
    return preference(kShouldSendNewsletter);
}

bool UserSettings::setShouldSendNewsletter(bool value) {
    return setPreference(kShouldSendNewsletter, value);
}

int64_t UserSettings::profileType() {
    const StoredSession* stored = migratedSession();
    return stored ? stored->profileType() : 0;
}

CommunityUser UserSettings::currentUser() {
    const StoredSession* stored = migratedSession();
    return stored ? stored->currentUser() : CommunityUser::emptyUser();
}

// False covers both a missing session and a write the session reports as failed; callers cannot
// tell them apart.
bool UserSettings::setCurrentUser(const CommunityUser& user) {
    const StoredSession* stored = migratedSession();
    return stored && stored->setCurrentUser(user);
}

std::optional<std::string> UserSettings::loginName() {
    const StoredSession* stored = migratedSession();
    return stored ? stored->loginName() : std::nullopt;
}

bool UserSettings::setLoginName(const std::string& login) {
    const StoredSession* stored = migratedSession();
    return stored && stored->setLoginName(login);
}

std::optional<std::string> UserSettings::avatar() {
    const StoredSession* stored = migratedSession();
    return stored ? stored->avatar() : std::nullopt;
}

bool UserSettings::setAvatar(const std::string& avatar) {
    const StoredSession* stored = migratedSession();
    return stored && stored->setAvatar(avatar);
}

// A missing session, a rank never stored and a stored 0 all read as 0.
int64_t UserSettings::rank() {
    const StoredSession* stored = migratedSession();
    return stored ? stored->rank().value_or(0) : 0;
}

bool UserSettings::setRank(int64_t rank) {
    const StoredSession* stored = migratedSession();
    return stored && stored->setRank(rank);
}

// Empty when no session is installed, so an empty result does not prove that the session holds no
// token.
std::string UserSettings::vmraToken() {
    const StoredSession* stored = migratedSession();
    return stored ? stored->vmraToken() : std::string();
}

bool UserSettings::setVmraToken(const std::string& token) {
    const StoredSession* stored = migratedSession();
    return stored && stored->setVmraToken(token);
}

std::string UserSettings::appleToken() {
    const StoredSession* stored = migratedSession();
    return stored ? stored->appleToken() : std::string();
}

bool UserSettings::setAppleToken(const std::string& identifier) {
    const StoredSession* stored = migratedSession();
    return stored && stored->setAppleToken(identifier);
}

std::string UserSettings::fbUserId() {
    const StoredSession* stored = migratedSession();
    return stored ? stored->fbUserId() : std::string();
}

bool UserSettings::setFbUserId(const std::string& userId) {
    const StoredSession* stored = migratedSession();
    return stored && stored->setFbUserId(userId);
}

std::string UserSettings::fbToken() {
    const StoredSession* stored = migratedSession();
    return stored ? stored->fbToken() : std::string();
}

bool UserSettings::setFbToken(const std::string& token) {
    const StoredSession* stored = migratedSession();
    return stored && stored->setFbToken(token);
}

std::string UserSettings::rememberedPassword() {
    const StoredSession* stored = migratedSession();
    return stored ? stored->rememberedPassword() : std::string();
}

bool UserSettings::setRememberedPassword(const std::string& password) {
    const StoredSession* stored = migratedSession();
    return stored && stored->setRememberedPassword(password);
}

} // namespace shell
