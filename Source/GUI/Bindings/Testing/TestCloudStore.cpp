/*
 * Gives the process a temporary cloud folder, lets child processes write into it as other
 * machines, and drives this process's own mirror until it is idle. The store object owns the
 * folder and the environment variable that points at it; an empty root_ marks a failed
 * construction, and the methods that need the folder test for it first. The free functions hold no
 * link to a store object: they look up the mirror through the process-wide facade at each call. A
 * typical test publishes from another machine, starts an update here, then compares the store's
 * record.
 */
#include "GUI/Bindings/Testing/TestCloudStore.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "Platform/BuildTree.h"
#include "Platform/CloudMirror.h"
#include "Platform/CloudRecordStore.h"
#include "Platform/FileHelper.h"
#include "Platform/MainThreadQueue.h"
#include "Platform/PlatformSpecifications.h"

// Handed to the child so that it inherits this process's environment; POSIX leaves the declaration
// to the program.
extern char** environ;

namespace bindings::testing {

namespace {

// Looked up afresh each time and null without a facade or a mirror, which each caller tests for.
platform::CloudMirror* mirrorOfProcess() {
    platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance();
    return facade != nullptr ? facade->findCloudMirror() : nullptr;
}

} // namespace

TestCloudStore::TestCloudStore() {
    const char* temporary = std::getenv("TMPDIR");
    std::string pattern =
        std::string(temporary != nullptr && *temporary ? temporary : "/tmp") + "/velmora-cloud-store-XXXXXX";
    // mkdtemp writes the chosen name over the X's in place, so it needs a writable buffer with its
    // own terminator.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // Leaves root_ empty and the environment untouched, so the destructor has nothing to undo.
    if (::mkdtemp(name.data()) == nullptr) return;
    root_ = name.data();
    std::error_code error;
    std::filesystem::create_directories(folder(), error);
    // A root without its cloud folder is of no use: it is removed and root_ cleared, which makes
    // valid() false.
    if (error) {
        std::filesystem::remove_all(root_, error);
        root_.clear();
        return;
    }
    // Read before it is overwritten. An unset variable leaves the optional empty, which the
    // destructor tells apart from one set to an empty string.
    if (const char* previous = std::getenv(platform::CloudRecordStore::kFolderVariable))
        previousSetting_ = previous;
    ::setenv(platform::CloudRecordStore::kFolderVariable, folder().c_str(), 1);
}

TestCloudStore::~TestCloudStore() {
    if (root_.empty()) return;
    if (previousSetting_)
        ::setenv(platform::CloudRecordStore::kFolderVariable, previousSetting_->c_str(), 1);
    else
        ::unsetenv(platform::CloudRecordStore::kFolderVariable);
    std::error_code error;
    // The overload with an error code reports a failed removal without throwing it out of the
    // destructor.
    std::filesystem::remove_all(root_, error);
}

std::string TestCloudStore::folder() const {
    // A subfolder and not the root itself, so that the machines' storage and logs beside it never
    // lie inside the store.
    return root_.empty() ? std::string() : root_ + "/cloud";
}

bool TestCloudStore::publishFromOtherMachine(const std::string& machine, const std::string& deviceName,
                                             const std::string& uuid, const std::string& package,
                                             std::string* why) const {
    // Each failure goes through here, so the reason and the false result stay together. On success
    // `why` keeps what it held.
    auto failed = [why](const std::string& reason) {
        if (why != nullptr) *why = reason;
        return false;
    };
    if (root_.empty()) return failed("no store folder");
    const std::string machineFolder = root_ + "/machines/" + machine;
    const std::string report = root_ + "/machines/" + machine + ".log";
    std::error_code error;
    // An existing folder is no error here, which lets a second publish under the same name find
    // what the first one stored.
    std::filesystem::create_directories(machineFolder, error);
    if (error) return failed("cannot make " + machineFolder);

    const char* const built = platform::BuildTree::file("velmora_cloud_machine");
    if (built == nullptr) return failed("the build registers no velmora_cloud_machine");
    const std::string program = built;

    // The child's output goes to a file read back here: the test's own output stays its own.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, report.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // File actions run in the order they were added: stdout must already be the log when stderr is
    // duplicated from it, or errors would go to the test's own output.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<std::string> arguments{program, folder(), machineFolder, deviceName, uuid, package};
    std::vector<char*> argv;
    // The pointers reach into the strings of `arguments`, which must stay unchanged until the
    // spawn has returned.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    // The error comes back as the return value, so zero alone means that a child exists to wait
    // for.
    const int spawned = ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return failed("cannot start " + program);
    int status = 0;
    // A signal can interrupt the wait. Leaving the loop then would read the initial status 0 as a
    // clean exit while the child still runs.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal has no exit code and counts as a failure.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    std::string output;
    platform::FileHelper::loadFile(report, output);
    return failed(output.empty() ? "the machine ended with status " + std::to_string(status) : output);
}

std::optional<std::string> TestCloudStore::recordPackage(const std::string& uuid) const {
    if (root_.empty()) return std::nullopt;
    // A queue and a reader made just for this call, so the answer comes from the folder and not
    // from what the mirror holds. The queue is declared first because the reader refers to it.
    platform::MainThreadQueue queue;
    platform::CloudRecordStore reader(folder(), queue);
    const platform::CloudResult<platform::CloudRecord> record =
        reader.fetch(platform::CloudRecord::kProjectsType, uuid);
    if (!record.ok()) return std::nullopt;
    const std::string* package = platform::CloudMirror::dataFromRecord(record.value);
    if (package == nullptr) return std::nullopt;
    return *package;
}

bool settleCloudMirror() {
    platform::CloudMirror* mirror = mirrorOfProcess();
    if (mirror == nullptr) return false;
    platform::MainThreadQueue& queue = platform::PlatformSpecifications::getInstance()->getMainThreadQueue();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        // Pumped before the test, since queued work may itself start or finish operations.
        queue.pump();
        if (mirror->operationsInFlight() == 0 && !mirror->isUpdatingCloud() && !mirror->isSavingToCloud())
            return true;
        // The delayed processing of an update runs on the queue's own (real) clock.
        queue.waitForWork(std::chrono::milliseconds(20));
    }
    return false;
}

bool updateProjectsFromCloud() {
    platform::CloudMirror* mirror = mirrorOfProcess();
    // The order matters: the mirror is settled first, so that whether the cloud is enabled is read
    // after its pending work has ended.
    if (mirror == nullptr || !settleCloudMirror() || !mirror->iCloudIsEnabled()) return false;
    mirror->iCloudUpdateProjects();
    // Refused (another update runs, this machine's own change is too recent to tell apart,
    // no project manager yet): nothing was compared.
    if (!mirror->isUpdatingCloud()) return false;
    return settleCloudMirror();
}

std::string pendingCloudCopyPath(const std::string& uuid) {
    platform::CloudMirror* mirror = mirrorOfProcess();
    return mirror != nullptr ? mirror->temporaryCopyPath(uuid) : std::string();
}

} // namespace bindings::testing
