#pragma once
// The world of the project tests: a scratch application-support folder served by a Linux
// facade, the project manager with a recording host and listener, a settable wall clock,
// and helpers that write and read packages directly.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Projects/ProjectManagerListener.h"
#include "Core/Services/ProjectHost.h"
#include "Core/core.pb.h"
#include "Platform/AtomicFileWriter.h"
#include "Platform/FileHelper.h"
#include "Platform/Tests/PlatformTestSupport.h"
#include "Platform/Tests/TempFolder.h"

namespace project_test {

// A facade whose application-support folder is the test's folder, and which records the
// uploads asked of the cloud and acts like the cloud's record store: one record per
// project UUID. An upload with the conflict test that meets a record newer than the local
// project reports a conflict to the project manager (dates as milliseconds) and leaves
// the record as it was; any other upload of a registered project replaces its record.
class ProjectsFacade : public velmora_test::RecordingFacade {
public:
    struct CloudRecord {
        std::uint64_t date = 0; // the uploaded project's last modification date
        std::string device;
        std::string package; // the package's bytes
    };

    explicit ProjectsFacade(const std::string& folder) { backupPath_ = folder; }
    void setResourceFolder(const std::string& folder) { resourcePath_ = folder; }
    void iCloudUploadProject(const std::string& uuid, bool testConflict) override {
        uploads.push_back({uuid, testConflict});
        core::ProjectManager* manager = core::ProjectManager::getInstance();
        core::Project* project = manager != nullptr ? manager->getProjectByUUID(uuid) : nullptr;
        if (project == nullptr) return;
        const auto stored = records.find(uuid);
        if (testConflict && stored != records.end() &&
            stored->second.date > project->getLastModificationDate()) {
            manager->addCloudConflict(uuid, stored->second.device, std::to_string(stored->second.date),
                                      std::to_string(project->getLastModificationDate()));
            return;
        }
        CloudRecord& record = records[uuid];
        record.date = project->getLastModificationDate();
        record.device = kThisDevice;
        platform::FileHelper::loadFile(project->getPath(), record.package);
    }

    static constexpr const char* kThisDevice = "this machine";
    std::vector<std::pair<std::string, bool>> uploads;
    std::map<std::string, CloudRecord> records;

    // The error pop-ups shown, and the cloud deletions asked, in order.
    struct Popup {
        std::string file;
        std::string title;
        std::string message;
    };
    void showErrorPopup(const std::string& file, int32_t, const std::string& title,
                        const std::string& message) override {
        popups.push_back({file, title, message});
    }
    // The messages of the pop-ups shown.
    std::vector<std::string> popupMessages() const {
        std::vector<std::string> messages;
        for (const Popup& popup : popups) messages.push_back(popup.message);
        return messages;
    }
    void iCloudDeleteProject(const std::string& uuid) override { cloudDeletions.push_back(uuid); }
    std::vector<Popup> popups;
    std::vector<std::string> cloudDeletions;

protected:
    void computeBackupPath() override {}
};

// The application's side: the save rule (no project, a tutorial project: no), the trophy
// values reported, and every other call as one line.
class RecordingHost : public core::ProjectHost {
public:
    bool canSaveProject(const core::Project* project) override {
        return project != nullptr && !project->getIsTutoProject();
    }
    void setTrophyValue(const std::string& id, std::int32_t value) override {
        trophies.push_back({id, value});
    }
    bool hasCommandGroup() override { return commandGroupOpen; }
    bool hasUnsavedChanges() override { return unsavedChanges; }
    void resetBrowser() override { calls.push_back("resetBrowser"); }
    bool loadProject(core::Project& project) override {
        calls.push_back("loadProject " + project.name.get());
        return loadSucceeds;
    }
    void closeProject() override { calls.push_back("closeProject"); }
    bool createEmptyProjectTemplate() override {
        calls.push_back("createEmptyProjectTemplate");
        return true;
    }
    void setProjectIndexToLoadAtStart(int index) override {
        calls.push_back("setProjectIndexToLoadAtStart " + std::to_string(index));
    }
    void saveSettings() override { calls.push_back("saveSettings"); }
    bool isFirstLaunch() override { return firstLaunch; }
    std::string productName() override { return "Velmora 3D"; }

    bool firstLaunch = false;

    bool commandGroupOpen = false;
    bool unsavedChanges = false;
    bool loadSucceeds = true;
    std::vector<std::string> calls;

    struct Trophy {
        std::string id;
        std::int32_t value;
        bool operator==(const Trophy&) const = default;
    };
    std::vector<Trophy> trophies;

    // Every increment, as (id, amount), in order.
    void incrementTrophy(const std::string& id, std::int32_t amount) override {
        trophyIncrements.push_back({id, amount});
    }
    std::vector<Trophy> trophyIncrements;
};

// Every call as one line: "projectAdded <path>", "directoryAdded <folder>", ...
class RecordingListener : public core::ProjectManagerListener {
public:
    void projectAdded(core::ProjectManager*, const std::string& path) override {
        calls.push_back("projectAdded " + path);
    }
    void directoryAdded(core::ProjectManager*, const std::string& folder) override {
        calls.push_back("directoryAdded " + folder);
    }
    void forceUpdateProjectList(core::ProjectManager*) override { calls.push_back("forceUpdateProjectList"); }
    void currentProjectHasChanged(core::ProjectManager*, int result) override {
        calls.push_back("currentProjectHasChanged " + std::to_string(result));
    }
    void dataChangedIndex(const std::string& path) override { calls.push_back("dataChangedIndex " + path); }
    void cloudDeleteProjectsUpdated(core::ProjectManager*) override {
        calls.push_back("cloudDeleteProjectsUpdated");
    }
    void cloudConflictProjectsUpdated(core::ProjectManager*) override {
        calls.push_back("cloudConflictProjectsUpdated");
    }
    void cloudConflictDeviceNamesUpdated(core::ProjectManager*) override {
        calls.push_back("cloudConflictDeviceNamesUpdated");
    }
    void cloudConflictLocalDatesUpdated(core::ProjectManager*) override {
        calls.push_back("cloudConflictLocalDatesUpdated");
    }
    void cloudConflictCloudDatesUpdated(core::ProjectManager*) override {
        calls.push_back("cloudConflictCloudDatesUpdated");
    }
    void projectRemoved(core::ProjectManager*, const std::string& path) override {
        calls.push_back("projectRemoved " + path);
    }
    void projectRenamed(core::ProjectManager*, const std::string& oldPath,
                        const std::string& newPath) override {
        calls.push_back("projectRenamed " + oldPath + " -> " + newPath);
    }
    void directoryRemoved(core::ProjectManager*, const std::string& folder) override {
        calls.push_back("directoryRemoved " + folder);
    }
    void directoryRenamed(core::ProjectManager*, const std::string& oldFolder,
                          const std::string& newFolder) override {
        calls.push_back("directoryRenamed " + oldFolder + " -> " + newFolder);
    }

    std::vector<std::string> calls;
};

// The wall clock the records read, at `ms` until the end of the test.
class WallClock {
public:
    explicit WallClock(std::uint64_t ms) : now(ms) {
        core::Project::setClock([this] { return now; });
    }
    ~WallClock() { core::Project::setClock({}); }
    WallClock(const WallClock&) = delete;
    WallClock& operator=(const WallClock&) = delete;

    std::uint64_t now;
};

// Counts the whole-file writes (archive rewrites included) made while it lives.
class WriteCounter {
public:
    WriteCounter() {
        sCount = 0;
        platform::AtomicFileWriter::setBeforeRenameHook([](const char*) { ++sCount; });
    }
    ~WriteCounter() { platform::AtomicFileWriter::setBeforeRenameHook(nullptr); }
    int count() const { return sCount; }

private:
    static inline int sCount = 0;
};

// The meta data with the three required fields only.
inline proto::core::ProjectMetaData minimalMeta(const std::string& name) {
    proto::core::ProjectMetaData meta;
    meta.set_name(name);
    meta.set_description("");
    meta.set_is_public(true);
    return meta;
}

// A package of "mimetype" and the meta data entry, written directly (its folder made).
inline bool writePackage(const std::string& path, const proto::core::ProjectMetaData& meta) {
    platform::FileHelper::mkPath(path.substr(0, path.rfind('/')));
    return platform::FileHelper::writeFileInArchive(path, core::Project::kMimetypeEntry,
                                                    std::string(core::Project::kMimetype), false, false) &&
           platform::FileHelper::writeFileInArchive(path, core::Project::kMetaEntry,
                                                    meta.SerializePartialAsString(), true, false);
}

// The package's stored meta data; the message is empty when it does not parse.
inline proto::core::ProjectMetaData storedMeta(const std::string& path) {
    std::string bytes;
    proto::core::ProjectMetaData meta;
    if (platform::FileHelper::readFileFromArchive(path, core::Project::kMetaEntry, bytes, false))
        meta.ParseFromString(bytes);
    return meta;
}

// The projects world of one test.
struct ProjectsWorld {
    ProjectsWorld() : facade(folder.path()) {
        manager.setHost(&host);
        manager.setListener(&listener);
        platform::FileHelper::mkPath(root());
    }
    ~ProjectsWorld() {
        manager.setListener(nullptr);
        manager.setHost(nullptr);
    }
    std::string root() const { return manager.getProjectsPath(); }
    std::string at(const std::string& relative) const { return root() + "/" + relative; }

    // A record read from a package written with `meta` at `relative`, registered there.
    core::Project* registerPackage(const std::string& relative, const proto::core::ProjectMetaData& meta) {
        const std::string path = at(relative);
        if (!writePackage(path, meta)) return nullptr;
        auto record = std::make_unique<core::Project>();
        if (!record->loadMetaData(path)) return nullptr;
        core::Project* held = record.get();
        manager.registerProject(path, std::move(record));
        return held;
    }

    velmora_test::TempFolder folder;
    ProjectsFacade facade;
    core::ProjectManager manager;
    RecordingHost host;
    RecordingListener listener;
};

} // namespace project_test
