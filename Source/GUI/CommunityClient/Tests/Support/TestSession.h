#pragma once
// A stored community session for one test: user defaults in a file of a temporary folder
// (the defaults kept in memory refuse writes) and a secure store in memory that can be
// told to refuse writes, installed as the process's session and put back at the end.
// For the client's tests and for the tests of the screens that read or change the
// session. Main thread.

#include <memory>
#include <set>
#include <string>

#include "GUI/CommunityClient/StoredSession.h"
#include "Platform/SecureStore.h"
#include "Platform/Tests/TempFolder.h"
#include "Platform/UserDefaults.h"

namespace community::testing {

// A secure store in memory whose writes (and removals, when asked) of chosen items fail,
// as a locked or broken store's do, with the store's ERROR line.
class RefusingSecureStore final : public platform::SecureStore {
public:
    RefusingSecureStore();
    std::optional<std::string> read(const std::string& name) override;
    bool write(const std::string& name, const std::string& secret) override;
    bool remove(const std::string& name) override;
    Kind kind() const override { return Kind::Memory; }

    // Writes of `name` fail from now on; of every item for "".
    void refuseWrites(const std::string& name = std::string()) { refusedWrites_.insert(name); }
    void refuseRemovals(const std::string& name = std::string()) { refusedRemovals_.insert(name); }
    void acceptAll();
    // How many reads the store has answered.
    size_t reads() const { return reads_; }

private:
    static bool refused(const std::set<std::string>& names, const std::string& name);
    std::unique_ptr<platform::SecureStore> inner_;
    std::set<std::string> refusedWrites_;
    std::set<std::string> refusedRemovals_;
    size_t reads_ = 0;
};

class TestSession {
public:
    TestSession();
    ~TestSession();
    TestSession(const TestSession&) = delete;
    TestSession& operator=(const TestSession&) = delete;

    StoredSession& session() { return *session_; }
    platform::UserDefaults& defaults() { return *defaults_; }
    RefusingSecureStore& secureStore() { return store_; }

    // The defaults file's bytes as they are on disk now ("" before the first write).
    std::string defaultsFileBytes() const;
    // The defaults read anew from the file, as the next run would see them.
    platform::UserDefaults reopenedDefaults() const;
    const std::string& folder() const { return folder_.path(); }

private:
    velmora_test::TempFolder folder_;
    std::unique_ptr<platform::UserDefaults> defaults_;
    RefusingSecureStore store_;
    std::shared_ptr<StoredSession> session_;
    std::shared_ptr<StoredSession> previous_;
};

} // namespace community::testing
