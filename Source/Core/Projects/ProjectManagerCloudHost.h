#pragma once
// The project manager as the cloud mirror sees it: the registered projects with their
// cloud bookkeeping, the manager's cloud lists and notifications, and the changes that a
// cloud copy makes to a project (registering it, renaming and moving it, rewriting its
// metadata, and reloading it in the editor when it is the open project), and whether the
// open project holds an edit its package does not yet.
//
// Made by the application once the project manager exists and registered with the
// platform facade (setCloudProjectHost); unregistered before the manager goes. Neither
// the manager nor its host is owned. Main thread only, like the mirror's calls.

#include <string>
#include <unordered_map>

#include "Platform/CloudProjectHost.h"

namespace core {

class Project;
class ProjectManager;

class ProjectManagerCloudHost : public platform::CloudProjectHost {
public:
    explicit ProjectManagerCloudHost(ProjectManager& manager);

    std::vector<platform::CloudProject> projects() const override;
    std::vector<platform::CloudProjectBrief> projectBriefs() const override;
    std::size_t projectCount() const override;
    std::optional<platform::CloudProject> projectByUUID(const std::string& uuid) const override;
    bool isTemplateReady() const override;
    std::string projectsRoot() const override;

    void addCloudConflict(const std::string& uuid, const std::string& deviceName,
                          const std::string& cloudDate, const std::string& localDate) override;
    void addCloudDeletedProject(const std::string& uuid) override;
    void notifyCloudDataChanged() override;

    std::optional<std::string> packageProjectName(const std::string& packagePath) override;
    std::string makeValidProjectName(const std::string& relativeFolder, std::string& name) override;
    std::optional<platform::CloudProject> registerProject(const std::string& packagePath) override;
    std::optional<std::string> renameProject(const std::string& path, const std::string& name) override;
    std::optional<std::string> moveProject(const std::string& path,
                                           const std::string& relativeFolder) override;
    bool saveCloudMetaData(const std::string& path, const platform::CloudMetaDataChange& change) override;
    bool reloadMetaData(const std::string& path) override;
    // The open project only, as the manager's host (the application) answers.
    bool hasUnsavedChanges(const std::string& path) const override;
    // Loads the project again through the manager's host (the application), whose
    // loading replaces the scene and empties the history.
    void reloadIfCurrent(const std::string& path) override;

private:
    // The mirror's view of a record held by the manager under `path`.
    platform::CloudProject describe(Project& project, const std::string& path, const std::string& root) const;

    ProjectManager& manager_;
    // Where each UUID's record was last seen. An update looks every record up by UUID, and
    // the manager's own look-up walks all records: the index keeps an update linear. An
    // entry is checked against the record at its path before use and the index is built
    // again when it is stale.
    mutable std::unordered_map<std::string, std::string> pathByUUID_;
};

} // namespace core
