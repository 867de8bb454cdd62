// Another machine of the same user, for end-to-end tests of the cloud prompts: a process
// with a core of its own (its facade, its project manager and the cloud mirror over the
// given record store), started by bindings::testing::TestCloudStore. It takes a package as
// its copy of a project and uploads it, as a save of that project there does, then ends.
//
//   velmora_cloud_machine <store folder> <machine folder> <device name> <uuid> <package>
//
// The machine folder holds everything the machine keeps (projects, user defaults,
// temporary files), so that a later run finds it as the machine's next start would.
// Exit status 0 when the store's record holds the package, else 1 with the reason on
// the standard error.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Projects/ProjectManagerCloudHost.h"
#include "Core/Services/ProjectHost.h"
#include "Platform/CloudMirror.h"
#include "Platform/CloudRecordStore.h"
#include "Platform/FileHelper.h"
#include "Platform/Linux/PlatformSpecificationsLinux.h"
#include "Platform/MainThreadQueue.h"
#include "Platform/ManualClock.h"

namespace {

// The facade of the machine: its name, and its main-thread queue on a clock that this
// program moves past the mirror's delays.
class MachineFacade : public platform::PlatformSpecificationsLinux {
public:
    explicit MachineFacade(std::string device) : device_(std::move(device)), queue_(clock) {}
    ~MachineFacade() override { releaseCloudMirror(); }
    std::string getDeviceName() override { return device_; }
    platform::MainThreadQueue& getMainThreadQueue() override { return queue_; }

    platform::ManualClock clock;

private:
    std::string device_;
    platform::MainThreadQueue queue_;
};

// The application's side of the project manager, which this machine has no editor for.
class NoEditorHost : public core::ProjectHost {
public:
    bool canSaveProject(const core::Project* project) override { return project != nullptr; }
    void setTrophyValue(const std::string&, std::int32_t) override {}
    bool hasCommandGroup() override { return false; }
    bool hasUnsavedChanges() override { return false; }
    void resetBrowser() override {}
    bool loadProject(core::Project&) override { return true; }
    void closeProject() override {}
    bool createEmptyProjectTemplate() override { return true; }
    void setProjectIndexToLoadAtStart(int) override {}
    void saveSettings() override {}
    bool isFirstLaunch() override { return false; }
    std::string productName() override { return "Velmora 3D"; }
    void incrementTrophy(const std::string&, std::int32_t) override {}
};

int fail(const std::string& reason) {
    std::fprintf(stderr, "velmora_cloud_machine: %s\n", reason.c_str());
    return 1;
}

// Runs the queue until the mirror's store operations have completed, moving the clock past
// a delayed processing of an update. False when they did not end within 30 s.
bool settle(MachineFacade& facade) {
    platform::CloudMirror& mirror = facade.getCloudMirror();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        facade.getMainThreadQueue().pump();
        if (mirror.operationsInFlight() == 0) {
            if (!mirror.isUpdatingCloud() && !mirror.isSavingToCloud()) return true;
            facade.clock.advance(platform::CloudMirror::kProcessingDelay);
            continue;
        }
        facade.getMainThreadQueue().waitForWork(std::chrono::milliseconds(20));
    }
    return false;
}

int run(const std::string& store, const std::string& folder, const std::string& device,
        const std::string& uuid, const std::string& package) {
    std::string bytes;
    if (!platform::FileHelper::loadFile(package, bytes)) return fail("cannot read " + package);

    // Every storage root of the machine in its own folder, none shared with the caller.
    for (const char* name : {"VELMORA_BACKUP_PATH", "VELMORA_INTERNAL_STORAGE_PATH", "VELMORA_DOCUMENTS_PATH",
                             "VELMORA_CACHES_PATH", "HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        ::setenv(name, (folder + "/" + name).c_str(), 1);
    ::setenv("VELMORA_TEMP_PATH", (folder + "/tmp").c_str(), 1);
    ::setenv(platform::CloudRecordStore::kFolderVariable, store.c_str(), 1);

    MachineFacade facade(device);
    NoEditorHost host;
    core::ProjectManager manager;
    manager.setHost(&host);
    platform::FileHelper::mkPath(manager.getProjectsPath());
    manager.init();
    manager.isReady = true; // the new-project template is the editor's; nothing here needs it
    core::ProjectManagerCloudHost cloudHost(manager);
    facade.setCloudProjectHost(&cloudHost);
    struct Unregister {
        MachineFacade& facade;
        ~Unregister() { facade.setCloudProjectHost(nullptr); }
    } unregister{facade};
    if (!settle(facade)) return fail("the account check did not end");
    if (!facade.getCloudMirror().iCloudIsEnabled()) return fail("the store " + store + " is not available");

    // This machine's copy of the project: its package replaced, or placed the first time.
    if (core::Project* mine = manager.getProjectByUUID(uuid)) {
        const std::string path = mine->getPath();
        if (!platform::FileHelper::saveFile(path, bytes)) return fail("cannot write " + path);
        if (!cloudHost.reloadMetaData(path)) return fail("the package is not a project: " + package);
    } else {
        std::string name = cloudHost.packageProjectName(package).value_or("Project");
        cloudHost.makeValidProjectName("", name);
        const std::string path = manager.packagePath("", name);
        if (!platform::FileHelper::saveFile(path, bytes)) return fail("cannot write " + path);
        if (!cloudHost.registerProject(path)) return fail("the package is not a project: " + package);
    }
    if (manager.getProjectByUUID(uuid) == nullptr) return fail("the package is not project " + uuid);

    facade.iCloudUploadProject(uuid, true);
    if (!settle(facade)) return fail("the upload did not end");
    if (!manager.cloudConflictProjects().empty()) return fail("the store's record was changed elsewhere");
    platform::CloudRecordStore reader(store, facade.getMainThreadQueue());
    const platform::CloudResult<platform::CloudRecord> record =
        reader.fetch(platform::CloudRecord::kProjectsType, uuid);
    const std::string* stored = record.ok() ? platform::CloudMirror::dataFromRecord(record.value) : nullptr;
    if (stored == nullptr || *stored != bytes) return fail("the record does not hold the package");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 6)
        return fail("usage: velmora_cloud_machine <store folder> <machine folder> <device name> <uuid> "
                    "<package>");
    return run(argv[1], argv[2], argv[3], argv[4], argv[5]);
}
