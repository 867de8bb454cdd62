/*
 * Runs the stores behind SecureStore through writing, reading, removing and reopening, each time
 * in a fresh temporary folder. The memory and file stores share one table-driven test; the file
 * store is then reopened from its folder to see what survives on disk and what happens when its
 * files are damaged or readable by others. Where errors are counted, the capture starts after the
 * setup, so the counts cover only the reopened store. Further tests cover the move out of the user
 * defaults, the log and the choice of store.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>

#include "Platform/LogCapture.h"
#include "Platform/SecureStore.h"
#include "Platform/Tests/PlatformTestSupport.h"
#include "Platform/UserDefaults.h"

using platform::SecureStore;

namespace {

// Distinctive enough that finding it in a file or a log line can only mean that the secret itself
// got there.
const std::string kSecret = "s3cr3t-T0ken-value";

// A file that cannot be read gives 0, which matches none of the modes expected below, so a missing
// file fails the check.
mode_t storedModeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

// Every store answers the same operations; the file store is also reopened from disk.
struct StoreKind {
    const char* name;
    // Opens a store on the given folder; the memory store ignores it.
    std::function<std::unique_ptr<SecureStore>(const std::string& folder)> open;
};

// Each store listed here must open without a service from outside, which is why the keyring has a
// test of its own.
const StoreKind kKinds[] = {
    {"memory", [](const std::string&) { return SecureStore::inMemory(); }},
    {"encrypted file", [](const std::string& folder) { return SecureStore::encryptedFile(folder); }},
};

} // namespace

TEST(SecureStore, ReadsWritesAndRemovesItemsAndAnEmptySecretIsNotARemovedOne) {
    for (const StoreKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        velmora_test::TempFolder folder;
        std::unique_ptr<SecureStore> store = kind.open(folder / "secrets");
        // read() returns an optional: no value means that nothing is stored under the name, while
        // an empty string is a stored item, as "fbToken" shows below.
        EXPECT_FALSE(store->read("vmraToken").has_value());
        EXPECT_TRUE(store->write("vmraToken", kSecret));
        EXPECT_TRUE(store->write("pass", "first"));
        EXPECT_TRUE(store->write("pass", "second"));
        EXPECT_TRUE(store->write("fbToken", ""));
        EXPECT_EQ(store->read("vmraToken"), kSecret);
        EXPECT_EQ(store->read("pass"), "second");
        EXPECT_EQ(store->read("fbToken"), "");
        EXPECT_TRUE(store->remove("fbToken"));
        // Removing what was never there succeeds, so callers need not look first.
        EXPECT_TRUE(store->remove("neverThere"));
        EXPECT_FALSE(store->read("fbToken").has_value());
    }
}

TEST(SecureStore, EncryptedFileKeepsItsItemsAcrossReopeningInPrivateFiles) {
    velmora_test::TempFolder folder;
    const std::string secrets = folder / "secrets";
    {
        std::unique_ptr<SecureStore> store = SecureStore::encryptedFile(secrets);
        ASSERT_EQ(store->kind(), SecureStore::Kind::EncryptedFile);
        ASSERT_TRUE(store->write("vmraToken", kSecret));
        ASSERT_TRUE(store->write("empty", ""));
    }
    // The first store is gone by now, so the files are complete and the reopened store can take
    // its items only from disk.
    const std::string storeFile = secrets + "/" + SecureStore::kStoreFileName;
    const std::string keyFile = secrets + "/" + SecureStore::kKeyFileName;
    EXPECT_EQ(storedModeOf(secrets), 0700u);
    EXPECT_EQ(storedModeOf(storeFile), 0600u);
    EXPECT_EQ(storedModeOf(keyFile), 0600u);
    EXPECT_EQ(velmora_test::readFile(storeFile).find(kSecret), std::string::npos);
    // The names of the items must be unreadable in the file too, not just their values.
    EXPECT_EQ(velmora_test::readFile(storeFile).find("vmraToken"), std::string::npos);

    std::unique_ptr<SecureStore> reopened = SecureStore::encryptedFile(secrets);
    EXPECT_EQ(reopened->read("vmraToken"), kSecret);
    EXPECT_EQ(reopened->read("empty"), "");
    EXPECT_FALSE(reopened->read("other").has_value());
}

TEST(SecureStore, EncryptedFileRefusesFilesThatOthersCanRead) {
    // One exposed file is enough to refuse the whole store, so the items and the key are each
    // tried alone.
    for (const char* file : {SecureStore::kStoreFileName, SecureStore::kKeyFileName}) {
        SCOPED_TRACE(file);
        velmora_test::TempFolder folder;
        const std::string secrets = folder / "secrets";
        // The temporary store ends with this statement and leaves both files behind for the chmod.
        ASSERT_TRUE(SecureStore::encryptedFile(secrets)->write("pass", kSecret));
        ASSERT_EQ(::chmod((secrets + "/" + file).c_str(), 0644), 0);

        platform::ScopedLogCapture log;
        std::unique_ptr<SecureStore> store = SecureStore::encryptedFile(secrets);
        EXPECT_FALSE(store->read("pass").has_value());
        // Writing is refused along with reading; a write that went through would replace the file
        // and hide that it had been exposed.
        EXPECT_FALSE(store->write("pass", "other"));
        EXPECT_FALSE(store->remove("pass"));
        EXPECT_FALSE(log.at(platform::kLogError).empty());
        EXPECT_EQ(storedModeOf(secrets + "/" + file), 0644u); // left for the user to look at
    }
}

TEST(SecureStore, DamagedOrKeylessStoreIsSetAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        std::function<void(const std::string& secrets)> damage;
    };
    const Case cases[] = {
        {"a changed byte",
         [](const std::string& secrets) {
             const std::string path = secrets + "/" + SecureStore::kStoreFileName;
             std::string bytes = velmora_test::readFile(path);
             // Flips one bit in the middle and keeps the length, so only a check of the content
             // can notice it.
             bytes[bytes.size() / 2] ^= 0x01;
             // The mode is set to 0600 after rewriting, so that the store meets damaged content
             // and not a file it refuses for its permissions.
             velmora_test::writeFile(path, bytes);
             ::chmod(path.c_str(), 0600);
         }},
        {"the key lost",
         [](const std::string& secrets) {
             // The items are intact here, but without their key they can no longer be decrypted.
             std::remove((secrets + "/" + SecureStore::kKeyFileName).c_str());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        velmora_test::TempFolder folder;
        const std::string secrets = folder / "secrets";
        ASSERT_TRUE(SecureStore::encryptedFile(secrets)->write("pass", kSecret));
        c.damage(secrets);

        platform::ScopedLogCapture log;
        std::unique_ptr<SecureStore> store = SecureStore::encryptedFile(secrets);
        EXPECT_FALSE(store->read("pass").has_value());
        EXPECT_TRUE(store->write("pass", "fresh"));
        // Opened while the first store still lives, so the value must already be on disk when
        // write() returns.
        EXPECT_EQ(SecureStore::encryptedFile(secrets)->read("pass"), "fresh");
        // The old file is kept under a new name and not deleted, and this leaves its place free
        // for the fresh store.
        EXPECT_TRUE(std::filesystem::exists(secrets + "/" + SecureStore::kStoreFileName + ".unreadable"));
        // One error covers the whole recovery: the read, the write and the second opening add
        // none.
        EXPECT_EQ(log.at(platform::kLogError).size(), 1u);
    }
}

TEST(SecureStore, MovesACredentialOutOfTheUserDefaults) {
    velmora_test::TempFolder folder;
    const std::string defaultsFile = folder / platform::UserDefaults::kFileName;
    {
        platform::UserDefaults defaults(defaultsFile);
        defaults.set("pass", kSecret);
        defaults.set("rank", int64_t{3});
    }
    // Loaded anew after the first object is gone, so the move starts from values that came from
    // the file.
    platform::UserDefaults defaults(defaultsFile);
    std::unique_ptr<SecureStore> store = SecureStore::inMemory();
    EXPECT_TRUE(store->moveFromDefaults(defaults, "pass"));
    EXPECT_EQ(store->read("pass"), kSecret);
    EXPECT_FALSE(defaults.contains("pass"));
    // Read through another object while `defaults` is still alive: the removal must have reached
    // the file by the time moveFromDefaults() returns.
    EXPECT_FALSE(platform::UserDefaults(defaultsFile).contains("pass"));
    EXPECT_EQ(velmora_test::readFile(defaultsFile).find(kSecret), std::string::npos);

    EXPECT_FALSE(store->moveFromDefaults(defaults, "pass")); // nothing left to move
    // An integer is left where it is, so a false result does not mean that the key is missing.
    EXPECT_FALSE(store->moveFromDefaults(defaults, "rank")); // not a credential's type
    EXPECT_TRUE(defaults.contains("rank"));
}

TEST(SecureStore, NoSecretReachesTheLog) {
    velmora_test::TempFolder folder;
    const std::string secrets = folder / "secrets";
    platform::ScopedLogCapture log;
    {
        std::unique_ptr<SecureStore> store = SecureStore::encryptedFile(secrets);
        store->write("vmraToken", kSecret);
        store->read("vmraToken");
    }
    ::chmod((secrets + "/" + SecureStore::kStoreFileName).c_str(), 0640);
    // Mode 0640 lets the group read the file, so this store refuses its calls and the log gets its
    // error lines to search.
    std::unique_ptr<SecureStore> refused = SecureStore::encryptedFile(secrets);
    refused->write("vmraToken", kSecret);
    refused->read("vmraToken");
    // Without an entry the loop below would pass without checking anything.
    ASSERT_FALSE(log.entries.empty());
    for (const platform::LogEntry& entry : log.entries)
        EXPECT_EQ(entry.text.find(kSecret), std::string::npos) << entry.text;
}

TEST(SecureStore, WithoutASecretServiceOpensTheEncryptedFileWithOneWarning) {
    velmora_test::TempFolder folder;
    velmora_test::ScopedEnvironment env;
    // The address names a socket that does not exist. DISPLAY is cleared as well, because D-Bus
    // can also look for a session bus through the X display.
    env.set("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (folder / "no-bus"));
    env.clear("DISPLAY");
    platform::ScopedLogCapture log;
    std::unique_ptr<SecureStore> store = SecureStore::open(folder / "secrets", "velmora-test");
    EXPECT_EQ(store->kind(), SecureStore::Kind::EncryptedFile);
    // Falling back is worth a warning and not an error, as the store that was opened still works.
    EXPECT_EQ(log.at(platform::kLogWarning).size(), 1u);
    EXPECT_TRUE(store->write("pass", kSecret));
}

// Runs in a private session bus with an unlocked keyring (ctest's SecureStoreSecretService
// test, through cmake/SecretServiceSession.sh); disabled in a plain run, which has none.
TEST(SecureStoreSecretService, DISABLED_ItemsGoThroughTheKeyring) {
    std::string whyNot;
    std::unique_ptr<SecureStore> store = SecureStore::secretService("velmora-test", &whyNot);
    // secretService() returns null when it cannot be used and puts the reason in `whyNot`; the
    // assertion stops the test before the pointer is used.
    ASSERT_NE(store, nullptr) << whyNot;
    EXPECT_EQ(store->kind(), SecureStore::Kind::SecretService);
    platform::ScopedLogCapture log;
    // Expects a keyring without this item, so a leftover from an earlier run would fail here.
    EXPECT_FALSE(store->read("vmraToken").has_value());
    EXPECT_TRUE(store->write("vmraToken", kSecret));
    EXPECT_TRUE(store->write("fbToken", ""));
    EXPECT_EQ(store->read("vmraToken"), kSecret);
    EXPECT_EQ(store->read("fbToken"), "");
    EXPECT_TRUE(store->remove("vmraToken"));
    // The second removal finds nothing and still succeeds, as with the other stores.
    EXPECT_TRUE(store->remove("vmraToken"));
    EXPECT_FALSE(store->read("vmraToken").has_value());
    EXPECT_EQ(store->read("fbToken"), "");
    EXPECT_TRUE(log.entries.empty());

    velmora_test::TempFolder folder;
    // With a working keyring open() prefers it to the encrypted file.
    EXPECT_EQ(SecureStore::open(folder / "unused", "velmora-test")->kind(), SecureStore::Kind::SecretService);
}
