#pragma once
// What the cloud mirror (CloudMirror) needs of the projects that the application core
// owns: the registered projects, their look-up, the project manager's cloud lists and
// notifications, and the few changes a cloud copy makes to a project (placing, renaming,
// moving, its cloud bookkeeping in the metadata). Platform sits below the core, so the
// core implements this interface and registers it with the mirror at start-up; tests
// use a fake that keeps projects as package files in a temporary folder.
//
// A project is named by its package path, which is its key in the project manager: an
// operation that moves the package answers the new path. Every call comes from the main
// thread.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A registered project as the mirror sees it.
struct CloudProject {
    std::string uuid;                  // "" for a project that is never mirrored
    std::string name;                  // the project's name
    std::string path;                  // the package path, the key in the project manager
    std::string relativeFolder;        // the package's folder below the projects root, "" at the root
    uint64_t lastModificationDate = 0; // milliseconds since 1970; every local save sets it
    bool onCloud = false;              // uploaded or downloaded at least once
};

// What an update asks of every project: its UUID and whether it was mirrored.
struct CloudProjectBrief {
    std::string uuid;     // "" for a project that is never mirrored
    bool onCloud = false; // uploaded or downloaded at least once
};

// The cloud bookkeeping of a project's metadata; each field that is set is changed.
struct CloudMetaDataChange {
    std::optional<bool> onCloud;
    std::optional<std::string> uuid;
    std::optional<uint64_t> lastModificationDate; // milliseconds since 1970
};

class CloudProjectHost {
public:
    virtual ~CloudProjectHost() = default;

    // ---- The registered projects ----
    // Every project, in the order of their package paths.
    virtual std::vector<CloudProject> projects() const = 0;
    virtual std::size_t projectCount() const = 0;
    // The UUID and cloud mark of every project, in the same order: what an update asks of
    // every project, without describing each one.
    virtual std::vector<CloudProjectBrief> projectBriefs() const {
        std::vector<CloudProjectBrief> briefs;
        for (CloudProject& project : projects()) briefs.push_back({std::move(project.uuid), project.onCloud});
        return briefs;
    }
    // The project whose metadata holds that UUID, or none.
    virtual std::optional<CloudProject> projectByUUID(const std::string& uuid) const = 0;
    // True once the new-project template has been written; no update starts before.
    virtual bool isTemplateReady() const = 0;
    // The folder that holds the projects tree.
    virtual std::string projectsRoot() const = 0;

    // ---- The project manager's cloud lists and listeners ----
    // The dates are texts already formatted for the user.
    virtual void addCloudConflict(const std::string& uuid, const std::string& deviceName,
                                  const std::string& cloudDate, const std::string& localDate) = 0;
    virtual void addCloudDeletedProject(const std::string& uuid) = 0;
    virtual void notifyCloudDataChanged() = 0;

    // ---- Packages and placing ----
    // The project name in the metadata of the package at `packagePath` (which may come
    // from another machine); none when the metadata cannot be read.
    virtual std::optional<std::string> packageProjectName(const std::string& packagePath) = 0;
    // Repairs `name` as a project name and answers a package path for it in
    // `relativeFolder` that no file takes yet; `name` becomes the name of that path.
    virtual std::string makeValidProjectName(const std::string& relativeFolder, std::string& name) = 0;
    // Registers the package at `packagePath` (reading its metadata) as a project; none
    // when it cannot be read.
    virtual std::optional<CloudProject> registerProject(const std::string& packagePath) = 0;
    // Renames the project and its package. The name comes from another machine: the
    // host repairs it as makeValidProjectName does. The new path, or none on failure.
    virtual std::optional<std::string> renameProject(const std::string& path, const std::string& name) = 0;
    // Moves the project's package into `relativeFolder` (a folder already checked to lie
    // inside the projects tree). The new path (the same when it is there already), or
    // none on failure.
    virtual std::optional<std::string> moveProject(const std::string& path,
                                                   const std::string& relativeFolder) = 0;
    // Applies the change to the project and saves its metadata into its package.
    virtual bool saveCloudMetaData(const std::string& path, const CloudMetaDataChange& change) = 0;
    // Reads the project's metadata again from its package.
    virtual bool reloadMetaData(const std::string& path) = 0;
    // True when the project is the one open in the editor and the editor holds an edit
    // that its package does not yet (a save not made yet or waiting for its retry, a
    // gesture under way): a cloud copy placed and loaded over it would drop that edit.
    virtual bool hasUnsavedChanges(const std::string& path) const = 0;
    // When the project is the one open in the editor, loads it again.
    virtual void reloadIfCurrent(const std::string& path) = 0;
};

} // namespace platform
