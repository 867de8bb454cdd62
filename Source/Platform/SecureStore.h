#pragma once
// Named secrets (session tokens, passwords) kept out of the plain settings. Three stores
// answer the same operations:
//   - the desktop's Secret Service (libsecret), when one answers on the session bus with
//     an unlocked default collection;
//   - otherwise an encrypted file: AES-256-GCM, in a private folder, with its key in a
//     file of its own; both files must be the user's own and readable by nobody else
//     (mode 0600), or the store refuses to work;
//   - a store in memory, for tests.
// An empty secret is a value like any other: read gives "" for it and nothing for a
// removed item. Secrets are never logged, only the names of the items.
//
// Owned by whoever opens it (the application keeps one). Main thread.

#include <memory>
#include <optional>
#include <string>

namespace platform {

class UserDefaults;

class SecureStore {
public:
    enum class Kind { SecretService, EncryptedFile, Memory };

    // The service attribute under which the application's items are kept in the
    // Secret Service; tests use their own.
    static constexpr const char* kDefaultService = "velmora";
    static constexpr const char* kKeyFileName = "secrets.key";
    static constexpr const char* kStoreFileName = "secrets.store";

    virtual ~SecureStore() = default;

    // The secret under `name`, or nothing when there is none.
    virtual std::optional<std::string> read(const std::string& name) = 0;
    // Stores `secret` under `name` in place of any earlier one. False, with an ERROR line
    // that names the item but never holds the secret, when it could not be stored.
    virtual bool write(const std::string& name, const std::string& secret) = 0;
    // Removes the item; true when it is gone afterwards (also when there was none).
    virtual bool remove(const std::string& name) = 0;
    virtual Kind kind() const = 0;

    // Moves a credential that an earlier version left in the plain user defaults under
    // `key` into this store, under the same name, and removes it from the defaults.
    // True when something was moved; a key that is absent, or holds neither a text nor
    // bytes, is left as it is.
    bool moveFromDefaults(UserDefaults& defaults, const std::string& key);

    // The Secret Service when one answers, else the encrypted file in `folder` (with one
    // WARNING saying so).
    static std::unique_ptr<SecureStore> open(const std::string& folder,
                                             const std::string& service = kDefaultService);
    // The Secret Service, or null (with the reason in `whyNot`) when none answers or its
    // default collection is missing or locked.
    static std::unique_ptr<SecureStore> secretService(const std::string& service, std::string* whyNot);
    // The encrypted file in `folder` (made private when needed). A store whose folder or
    // files cannot be trusted refuses every operation.
    static std::unique_ptr<SecureStore> encryptedFile(const std::string& folder);
    static std::unique_ptr<SecureStore> inMemory();
};

} // namespace platform
