/*
 * Keeps named secrets behind one interface with three back ends: a map in memory, the desktop's
 * Secret Service through libsecret, and a file encrypted with AES-256-GCM under a key stored in
 * the same folder. SecureStore::open tries the Secret Service first and falls back to the file.
 * The file store loads its key and then its items once, in the constructor; reads are answered
 * from its map, and each change encrypts and rewrites the whole map. moveFromDefaults works with
 * any of the stores and moves a credential out of the plain settings into it.
 */
#include "Platform/SecureStore.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <libsecret/secret.h>
#include <map>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/AtomicFileWriter.h"
#include "Platform/Logger.h"
#include "Platform/PrivateFolder.h"
#include "Platform/UserDefaults.h"

namespace platform {

// ---- Moving credentials out of the plain settings ----

bool SecureStore::moveFromDefaults(UserDefaults& defaults, const std::string& key) {
    const DefaultsValue* value = defaults.get(key);
    if (!value) return false;
    // Text and raw bytes both end up as a byte string. A value of another type stays in the
    // settings, and the call returns false.
    std::string secret;
    if (const std::string* text = value->as<std::string>())
        secret = *text;
    else if (const DefaultsValue::Bytes* bytes = value->as<DefaultsValue::Bytes>())
        secret.assign(bytes->begin(), bytes->end());
    else
        return false;
    // The secret is written before the settings entry is removed; the other order could lose the
    // only copy when the write fails.
    if (!write(key, secret)) return false;
    // A failed removal is logged but does not change the result, since the secret did reach the
    // store.
    if (!defaults.remove(key))
        VMR_LOG_ERROR("credential %s moved to the secret store, but the settings file still holds it",
                      key.c_str());
    return true;
}

namespace {

// ---- In memory ----

class MemoryStore final : public SecureStore {
public:
    std::optional<std::string> read(const std::string& name) override {
        auto found = items_.find(name);
        if (found == items_.end()) return std::nullopt;
        return found->second;
    }
    bool write(const std::string& name, const std::string& secret) override {
        items_[name] = secret;
        return true;
    }
    // Removing an unknown name succeeds, as it does in the other two stores.
    bool remove(const std::string& name) override {
        items_.erase(name);
        return true;
    }
    Kind kind() const override { return Kind::Memory; }

private:
    std::map<std::string, std::string> items_;
};

// ---- Secret Service ----

const SecretSchema* itemSchema() {
    // Items are told apart by the service (the application, or a test's own) and the name.
    static const SecretSchema schema = {
        "net.velmora.Secret",
        SECRET_SCHEMA_NONE,
        {
            {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"name", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
    };
    // The schema is static, so the pointer stays valid for all callers.
    return &schema;
}

// Copies the message before freeing the error, then resets the pointer, because GLib expects a
// null error at the start of the next call.
std::string takeError(GError*& error) {
    std::string message = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    error = nullptr;
    return message;
}

// Caches nothing: each call is a blocking request to the Secret Service, with service_ and the
// name as the lookup attributes.
class SecretServiceStore final : public SecureStore {
public:
    explicit SecretServiceStore(std::string service) : service_(std::move(service)) {}

    std::optional<std::string> read(const std::string& name) override {
        GError* error = nullptr;
        gchar* secret = secret_password_lookup_sync(itemSchema(), nullptr, &error, "service",
                                                    service_.c_str(), "name", name.c_str(), nullptr);
        // A null secret without an error just means that there is no such item. Testing the error
        // first keeps that ordinary case out of the log.
        if (error) {
            VMR_LOG_ERROR("secret %s not read from the Secret Service: %s", name.c_str(),
                          takeError(error).c_str());
            return std::nullopt;
        }
        if (!secret) return std::nullopt;
        std::string value(secret);
        // libsecret owns this buffer's allocation; its own function wipes the memory before
        // freeing it.
        secret_password_free(secret);
        return value;
    }

    bool write(const std::string& name, const std::string& secret) override {
        GError* error = nullptr;
        const std::string label = "Velmora: " + name;
        // An item with the same service and name is updated rather than doubled. The label is only
        // for display and plays no part in lookups.
        const gboolean stored = secret_password_store_sync(
            itemSchema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(), nullptr, &error,
            "service", service_.c_str(), "name", name.c_str(), nullptr);
        if (!stored) {
            VMR_LOG_ERROR("secret %s not stored in the Secret Service: %s", name.c_str(),
                          takeError(error).c_str());
            return false;
        }
        return true;
    }

    bool remove(const std::string& name) override {
        GError* error = nullptr;
        // The call also returns false when nothing matched, so its result is ignored and only the
        // error counts as a failure.
        secret_password_clear_sync(itemSchema(), nullptr, &error, "service", service_.c_str(), "name",
                                   name.c_str(), nullptr);
        if (error) {
            VMR_LOG_ERROR("secret %s not removed from the Secret Service: %s", name.c_str(),
                          takeError(error).c_str());
            return false;
        }
        return true;
    }

    Kind kind() const override { return Kind::SecretService; }

private:
    std::string service_;
};

// Whether a Secret Service answers with a default collection that can take items without
// asking the user (a locked or missing collection would open a prompt).
bool secretServiceUsable(std::string& whyNot) {
    GError* error = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
    if (!service) {
        whyNot = "no Secret Service: " + takeError(error);
        return false;
    }
    // The alias may simply have no collection, which gives null without an error; hence the two
    // messages below.
    SecretCollection* collection = secret_collection_for_alias_sync(service, SECRET_COLLECTION_DEFAULT,
                                                                    SECRET_COLLECTION_NONE, nullptr, &error);
    bool usable = false;
    if (!collection)
        whyNot = error ? "no default collection: " + takeError(error) : "no default collection";
    else if (secret_collection_get_locked(collection))
        whyNot = "the default collection is locked";
    else
        usable = true;
    // Both objects are references owned here and must be released on either outcome; the
    // collection may be null.
    if (collection) g_object_unref(collection);
    g_object_unref(service);
    return usable;
}

// ---- Encrypted file ----

constexpr size_t kKeySize = 32;
constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;
// The first bytes of the store file; unseal refuses a file that starts otherwise.
constexpr char kMagic[4] = {'V', 'S', 'S', '1'};
// Far above what a few tokens need; a larger file is not ours.
constexpr size_t kMaxStoreSize = 1 << 20;

// Missing and Refused are kept apart because a missing file may be created, while a refused one
// must be left as it is.
enum class FileCheck { Missing, Read, Refused };

// Reads a file that must be a regular file of the user's own, readable and writable by
// nobody else, and at most `maxSize` bytes long. Refusals are logged.
FileCheck readPrivateFile(const std::string& path, size_t maxSize, std::string& bytes) {
    // A symbolic link as the last path component makes the open fail. The checks below use the
    // descriptor, so they describe the very file that is read, even if the path is changed
    // meanwhile.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return FileCheck::Missing;
        VMR_LOG_ERROR("secret store file refused: %s: %s", path.c_str(), std::strerror(errno));
        return FileCheck::Refused;
    }
    struct stat info {};
    // Holds the first reason found. fstat comes first because the later tests read what it filled
    // in. A mode of 0600 passes, and 0640 is refused.
    const char* refusal = nullptr;
    if (::fstat(fd, &info) != 0)
        refusal = "cannot be examined";
    else if (!S_ISREG(info.st_mode))
        refusal = "not a regular file";
    else if (info.st_uid != ::geteuid())
        refusal = "owned by another user";
    else if (info.st_mode & (S_IRWXG | S_IRWXO))
        refusal = "open to other users (its mode must be 0600)";
    else if (static_cast<size_t>(info.st_size) > maxSize)
        refusal = "too large";
    if (refusal) {
        ::close(fd);
        VMR_LOG_ERROR("secret store file refused, %s: %s", refusal, path.c_str());
        return FileCheck::Refused;
    }
    // An empty file gives an empty string and counts as read; loadKey and unseal then reject it by
    // its size.
    bytes.assign(static_cast<size_t>(info.st_size), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        // An interrupted read is tried again. Any other error, or an end before the expected size,
        // leaves the count short and gets the file refused below.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    if (done != bytes.size()) {
        VMR_LOG_ERROR("secret store file refused, cannot be read: %s", path.c_str());
        return FileCheck::Refused;
    }
    return FileCheck::Read;
}

// Four bytes, highest first: 300 is written as 00 00 01 2c. readField reads them back in the same
// order.
void appendLength(std::string& out, size_t length) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((length >> shift) & 0xff));
}

// Each name and secret follows its own length, so both may hold any bytes. "ab" with the secret
// "xyz" takes 4 + 2 + 4 + 3 = 13 bytes, and an empty map gives an empty string.
std::string serialise(const std::map<std::string, std::string>& items) {
    std::string out;
    for (const auto& item : items) {
        appendLength(out, item.first.size());
        out += item.first;
        appendLength(out, item.second.size());
        out += item.second;
    }
    return out;
}

// The position never exceeds the size, so the subtractions cannot wrap. Comparing the length with
// what is left avoids a sum that might overflow.
bool readField(const std::string& in, size_t& at, std::string& field) {
    if (in.size() - at < 4) return false;
    size_t length = 0;
    for (int i = 0; i < 4; ++i) length = (length << 8) | static_cast<unsigned char>(in[at + i]);
    at += 4;
    if (in.size() - at < length) return false;
    field.assign(in, at, length);
    at += length;
    return true;
}

// The fields must end exactly at the end of the input. On failure the pairs read so far remain in
// the map, and the caller has to clear them.
bool deserialise(const std::string& in, std::map<std::string, std::string>& items) {
    size_t at = 0;
    while (at < in.size()) {
        std::string name, secret;
        if (!readField(in, at, name) || !readField(in, at, secret)) return false;
        items[name] = std::move(secret);
    }
    return true;
}

// Owns one OpenSSL context and frees it on every way out. Copying is deleted because two owners
// would free it twice. Allocation can fail, so users test get() for null first.
class CipherContext {
public:
    CipherContext() : context_(EVP_CIPHER_CTX_new()) {}
    ~CipherContext() { EVP_CIPHER_CTX_free(context_); }
    CipherContext(const CipherContext&) = delete;
    CipherContext& operator=(const CipherContext&) = delete;
    EVP_CIPHER_CTX* get() const { return context_; }

private:
    EVP_CIPHER_CTX* context_;
};

unsigned char* bytesOf(std::string& s, size_t at = 0) {
    return reinterpret_cast<unsigned char*>(s.data()) + at;
}
const unsigned char* bytesOf(const std::string& s, size_t at = 0) {
    return reinterpret_cast<const unsigned char*>(s.data()) + at;
}

// magic | nonce | ciphertext | tag; the magic is authenticated too.
bool seal(const std::array<unsigned char, kKeySize>& key, const std::string& plain, std::string& sealed) {
    sealed.assign(kMagic, sizeof kMagic);
    // The full size is set before any pointer is taken, since a later resize could move the
    // buffer. Ten bytes of plain text give 4 + 12 + 10 + 16 = 42.
    sealed.resize(sizeof kMagic + kNonceSize + plain.size() + kTagSize);
    unsigned char* nonce = bytesOf(sealed, sizeof kMagic);
    unsigned char* body = nonce + kNonceSize;
    CipherContext cipher;
    int length = 0, finalLength = 0;
    // GCM must not use a nonce twice with one key, so each call draws a new one. The nonce length
    // has to be set before the nonce itself. The update without an output buffer feeds in the
    // magic as authenticated data. GCM ciphertext is as long as the plain text, so the tag goes
    // right behind it.
    return cipher.get() && RAND_bytes(nonce, kNonceSize) == 1 &&
           EVP_EncryptInit_ex(cipher.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
           EVP_CIPHER_CTX_ctrl(cipher.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1 &&
           EVP_EncryptInit_ex(cipher.get(), nullptr, nullptr, key.data(), nonce) == 1 &&
           EVP_EncryptUpdate(cipher.get(), nullptr, &length, reinterpret_cast<const unsigned char*>(kMagic),
                             sizeof kMagic) == 1 &&
           EVP_EncryptUpdate(cipher.get(), body, &length, bytesOf(plain), static_cast<int>(plain.size())) ==
               1 &&
           EVP_EncryptFinal_ex(cipher.get(), body + length, &finalLength) == 1 &&
           EVP_CIPHER_CTX_ctrl(cipher.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, body + plain.size()) == 1;
}

bool unseal(const std::array<unsigned char, kKeySize>& key, const std::string& sealed, std::string& plain) {
    // Fewer than 4 + 12 + 16 = 32 bytes cannot hold the fixed parts; this check also keeps the
    // subtraction below from wrapping.
    if (sealed.size() < sizeof kMagic + kNonceSize + kTagSize ||
        std::memcmp(sealed.data(), kMagic, sizeof kMagic) != 0)
        return false;
    const size_t bodySize = sealed.size() - sizeof kMagic - kNonceSize - kTagSize;
    const unsigned char* nonce = bytesOf(sealed, sizeof kMagic);
    const unsigned char* body = nonce + kNonceSize;
    // A copy, because the control call takes a pointer to non-const bytes.
    std::string tag = sealed.substr(sealed.size() - kTagSize);
    plain.assign(bodySize, '\0');
    CipherContext cipher;
    int length = 0, finalLength = 0;
    // Mirrors the steps of seal. The tag must be set before the final call, which compares it and
    // fails for another key or altered bytes. The decrypted bytes are written before that, so
    // `plain` must not be used unless the result is true.
    return cipher.get() &&
           EVP_DecryptInit_ex(cipher.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
           EVP_CIPHER_CTX_ctrl(cipher.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1 &&
           EVP_DecryptInit_ex(cipher.get(), nullptr, nullptr, key.data(), nonce) == 1 &&
           EVP_DecryptUpdate(cipher.get(), nullptr, &length, reinterpret_cast<const unsigned char*>(kMagic),
                             sizeof kMagic) == 1 &&
           EVP_DecryptUpdate(cipher.get(), bytesOf(plain), &length, body, static_cast<int>(bodySize)) == 1 &&
           EVP_CIPHER_CTX_ctrl(cipher.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, bytesOf(tag)) == 1 &&
           EVP_DecryptFinal_ex(cipher.get(), bytesOf(plain) + length, &finalLength) == 1;
}

class EncryptedFileStore final : public SecureStore {
public:
    explicit EncryptedFileStore(const std::string& folder)
        : keyPath_(folder + "/" + kKeyFileName), storePath_(folder + "/" + kStoreFileName) {
        // The order matters: the key lies in the folder, and the items need the key. The first
        // failure stops the chain and leaves an object whose reads, writes and removals are all
        // refused.
        usable_ = PrivateFolder::ensure(folder) && loadKey() && loadItems();
        if (!usable_) VMR_LOG_ERROR("secret store unusable: %s", folder.c_str());
    }
    ~EncryptedFileStore() override {
        // OPENSSL_cleanse is used because a plain memset just before the memory is released may be
        // optimised away.
        OPENSSL_cleanse(key_.data(), key_.size());
        for (auto& item : items_) OPENSSL_cleanse(item.second.data(), item.second.size());
    }

    std::optional<std::string> read(const std::string& name) override {
        // The comma drops the false from refuse, which is called for its log line, and returns an
        // empty optional.
        if (!usable_) return refuse(name, "read"), std::nullopt;
        auto found = items_.find(name);
        if (found == items_.end()) return std::nullopt;
        return found->second;
    }

    bool write(const std::string& name, const std::string& secret) override {
        if (!usable_) return refuse(name, "stored");
        auto previous = items_.find(name);
        // Kept so that a failed save can be undone: the map must go on matching what the file
        // holds.
        const std::optional<std::string> before =
            previous == items_.end() ? std::nullopt : std::optional<std::string>(previous->second);
        items_[name] = secret;
        if (save()) return true;
        if (before)
            items_[name] = *before;
        else
            items_.erase(name);
        VMR_LOG_ERROR("secret %s not stored", name.c_str());
        return false;
    }

    bool remove(const std::string& name) override {
        if (!usable_) return refuse(name, "removed");
        auto found = items_.find(name);
        // Nothing changes for an unknown name, so the file is not rewritten.
        if (found == items_.end()) return true;
        // Moved out before the erase, which makes `found` invalid.
        std::string before = std::move(found->second);
        items_.erase(found);
        if (save()) return true;
        items_[name] = std::move(before);
        VMR_LOG_ERROR("secret %s not removed", name.c_str());
        return false;
    }

    Kind kind() const override { return Kind::EncryptedFile; }

private:
    // Returns false so that write and remove can log and fail in one statement.
    bool refuse(const std::string& name, const char* what) const {
        VMR_LOG_ERROR("secret %s not %s: the secret store is unusable", name.c_str(), what);
        return false;
    }

    bool loadKey() {
        std::string bytes;
        switch (readPrivateFile(keyPath_, kKeySize, bytes)) {
        case FileCheck::Refused:
            return false;
        case FileCheck::Read:
            // A longer file was already refused as too large, so this catches a key that is too
            // short.
            if (bytes.size() != kKeySize) {
                VMR_LOG_ERROR("secret store key damaged: %s", keyPath_.c_str());
                return false;
            }
            std::memcpy(key_.data(), bytes.data(), kKeySize);
            // Wipes the temporary copy; the key lives on in key_ only.
            OPENSSL_cleanse(bytes.data(), bytes.size());
            return true;
        case FileCheck::Missing:
            break;
        }
        // A store without its key can never be read again; keep it aside rather than
        // overwrite it, in case the key comes back.
        struct stat info {};
        // On a first start neither file exists, and this step is passed over. lstat looks at the
        // path itself, so even a link that leads nowhere counts as a store.
        if (::lstat(storePath_.c_str(), &info) == 0) {
            VMR_LOG_ERROR("secret store key missing; the earlier store is set aside: %s", storePath_.c_str());
            if (!setAside()) return false;
        }
        if (RAND_bytes(key_.data(), kKeySize) != 1) {
            VMR_LOG_ERROR("no random bytes for the secret store key");
            return false;
        }
        // The key reaches the disk before any item is encrypted with it. If this write fails the
        // store is unusable, so nothing gets sealed under a key that would be lost. Mode 0600 is
        // what readPrivateFile demands next time.
        return AtomicFileWriter::write(
            keyPath_, std::string_view(reinterpret_cast<const char*>(key_.data()), kKeySize), 0600);
    }

    bool loadItems() {
        std::string sealed;
        // A refused file stays in place and makes the store unusable; a missing one is simply an
        // empty store.
        switch (readPrivateFile(storePath_, kMaxStoreSize, sealed)) {
        case FileCheck::Refused:
            return false;
        case FileCheck::Missing:
            return true;
        case FileCheck::Read:
            break;
        }
        std::string plain;
        // The contents are parsed only after unseal has verified the tag. The plain text is wiped
        // next, whatever the result.
        const bool ok = unseal(key_, sealed, plain) && deserialise(plain, items_);
        OPENSSL_cleanse(plain.data(), plain.size());
        if (ok) return true;
        // deserialise may have added some items before it failed.
        items_.clear();
        VMR_LOG_ERROR("secret store unreadable (damaged, or not made with this key), set aside: %s",
                      storePath_.c_str());
        // Once the file is out of the way the store starts empty and usable. If the rename fails
        // the store stays unusable, so a later save cannot overwrite the file.
        return setAside();
    }

    bool setAside() {
        const std::string aside = storePath_ + ".unreadable";
        // rename replaces an earlier file of that name, so only the latest set-aside store is
        // kept.
        if (::rename(storePath_.c_str(), aside.c_str()) == 0) return true;
        VMR_LOG_ERROR("secret store not set aside: %s: %s", storePath_.c_str(), std::strerror(errno));
        return false;
    }

    // Writes the whole map each time, and wipes the serialised secrets whether or not the
    // encryption worked.
    bool save() {
        std::string plain = serialise(items_);
        std::string sealed;
        const bool ok = seal(key_, plain, sealed);
        OPENSSL_cleanse(plain.data(), plain.size());
        if (!ok) {
            VMR_LOG_ERROR("secret store not encrypted");
            return false;
        }
        return AtomicFileWriter::write(storePath_, sealed, 0600);
    }

    std::string keyPath_;
    std::string storePath_;
    std::array<unsigned char, kKeySize> key_{};
    // The decrypted items, which answer the reads; write and remove keep them in step with the
    // file.
    std::map<std::string, std::string> items_;
    // Set once, in the constructor; a store that failed to load is not tried again.
    bool usable_ = false;
};

} // namespace

std::unique_ptr<SecureStore> SecureStore::open(const std::string& folder, const std::string& service) {
    std::string whyNot;
    // The result of open is never null: without a Secret Service the file store is returned even
    // if its folder cannot be used, and its calls then fail.
    if (std::unique_ptr<SecureStore> store = secretService(service, &whyNot)) return store;
    VMR_LOG_WARNING("%s; secrets are kept in an encrypted file in %s", whyNot.c_str(), folder.c_str());
    return encryptedFile(folder);
}

std::unique_ptr<SecureStore> SecureStore::secretService(const std::string& service, std::string* whyNot) {
    std::string reason;
    // Tested only here, at opening. If the collection is locked later, that shows up in the single
    // calls.
    if (!secretServiceUsable(reason)) {
        if (whyNot) *whyNot = reason;
        return nullptr;
    }
    return std::make_unique<SecretServiceStore>(service);
}

std::unique_ptr<SecureStore> SecureStore::encryptedFile(const std::string& folder) {
    return std::make_unique<EncryptedFileStore>(folder);
}

std::unique_ptr<SecureStore> SecureStore::inMemory() {
    return std::make_unique<MemoryStore>();
}

} // namespace platform
