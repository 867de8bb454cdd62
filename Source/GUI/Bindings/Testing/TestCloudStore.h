#pragma once
// For end-to-end tests of the cloud prompts over the real core and its cloud mirror: a
// record store in a temporary folder, which the core started while it lives mirrors its
// projects to, and other machines of the same user that write into it. Each other machine
// runs as a child process with a core of its own (a process has one core), its storage
// kept between its runs as its next start would find it. Screen tests reach the mirror
// through these functions and include no core header.

#include <optional>
#include <string>

namespace bindings::testing {

class TestCloudStore {
public:
    // Makes the folder and points the store setting of the process at it (restored, and
    // the folder removed, when the store goes). Make it before the core starts: the
    // mirror reads the setting once.
    TestCloudStore();
    ~TestCloudStore();
    TestCloudStore(const TestCloudStore&) = delete;
    TestCloudStore& operator=(const TestCloudStore&) = delete;

    // False when the folder could not be made.
    bool valid() const { return !root_.empty(); }
    // The store's folder.
    std::string folder() const;

    // The machine `machine` (a folder name), named `deviceName` in what it uploads, takes
    // the package at `package` as its copy of project `uuid` (placed in its projects tree
    // the first time, its package replaced after that) and uploads it with the conflict
    // test, as a save there does. True when the child ended with the store's record
    // holding that package; otherwise false, and `why` (when given) tells what the child
    // reported.
    bool publishFromOtherMachine(const std::string& machine, const std::string& deviceName,
                                 const std::string& uuid, const std::string& package,
                                 std::string* why = nullptr) const;

    // The package the store's record of project `uuid` holds; none without a record.
    std::optional<std::string> recordPackage(const std::string& uuid) const;

private:
    std::string root_;
    std::optional<std::string> previousSetting_;
};

// Runs this process's cloud mirror until its store operations and its update have ended
// (the core's main-thread queue pumped, 30 s at most). False without a mirror, or when
// they did not end in time.
bool settleCloudMirror();
// The mirror's account check settled, then an update of this machine's projects from the
// store, settled, as the application starts one when it comes back to the foreground.
// False when the mirror has no store available or the update did not end.
bool updateProjectsFromCloud();
// Where the mirror keeps the cloud copy of project `uuid` while its conflict waits for the
// user's choice; "" without a facade.
std::string pendingCloudCopyPath(const std::string& uuid);

} // namespace bindings::testing
