#pragma once
// The single owner of the project records: the map from package path to record (its
// byte order of paths is the order of every index, list and search of the projects), the
// known sub-folders of the projects root, the open project, and the one listener (the
// bridge) told of every change.
//
// Created once by the application; the constructor makes it the process-wide instance
// (getInstance) and the destructor clears it. The application sets itself as the host
// (ProjectHost: the save permission, trophies). Main thread only.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Utilities/BasicProperty.h"
#include "Utilities/IProperty.h"

namespace core {

class Project;
class ProjectHost;
class ProjectManagerListener;

class ProjectManager : public utilities::PropertyOwner {
public:
    ProjectManager();
    ~ProjectManager();
    ProjectManager(const ProjectManager&) = delete;
    ProjectManager& operator=(const ProjectManager&) = delete;

    // The instance; null before construction and after destruction.
    static ProjectManager* getInstance() { return sInstance; }

    // Null clears. Neither is owned.
    void setListener(ProjectManagerListener* listener) { mListener = listener; }
    ProjectManagerListener* getListener() const { return mListener; }
    void setHost(ProjectHost* host) { mHost = host; }
    ProjectHost* getHost() const { return mHost; }

    // The application-support folder + "/projects", and beside it the imported textures
    // and their materials.
    std::string getProjectsPath() const;
    std::string getImportedTexturesPath() const;
    std::string getImportedMaterialsPath() const;

    // ---- Look-ups, all in path order ----
    std::vector<Project*> getProjects() const;
    const std::set<std::string>& getFolders() const { return mFolders; }
    // Null past the end (or below 0).
    Project* getProjectByIndex(int index) const;
    // The first record whose UUID is `uuid` ("" finds the first without one), or null.
    Project* getProjectByUUID(const std::string& uuid) const;
    Project* getProjectByPath(const std::string& path) const;
    // The path under which the record is held, or "".
    std::string getProjectPath(const Project* project) const;
    // The record's index, compared by identity; -1 when it is not held.
    int getProjectIndex(const Project* project) const;
    // Read through the property: bindings depend on the open project.
    Project* getCurrentProject();
    bool hasCurrentProject();
    int getCurrentProjectIndex();

    // ---- Registration ----
    // Takes the record, places it under `path` (addProjectEntry), adds its folder to the
    // folders (telling directoryAdded) and tells projectAdded.
    void registerProject(const std::string& path, std::unique_ptr<Project> project);
    // Places the record under `path`, replacing whatever was held there, and makes its
    // name follow the file name (a changed name is saved with force). Tells no listener.
    void addProjectEntry(const std::string& path, std::unique_ptr<Project> project);

    // Tells the listener forceUpdateProjectList, twice.
    void notifyCloudDataChanged();

private:
    static inline ProjectManager* sInstance = nullptr;

    std::map<std::string, std::unique_ptr<Project>> mProjects;
    std::set<std::string> mFolders;
    // Records displaced by a later registration under their path: kept alive, since
    // callers (and the open project) may still hold them.
    std::vector<std::unique_ptr<Project>> mDisplaced;
    ProjectManagerListener* mListener = nullptr;
    ProjectHost* mHost = nullptr;

public:
    // The open project, or null.
    utilities::BasicProperty<Project*, ProjectManager, &ProjectManager::emptySlot> currentProject{this,
                                                                                                  nullptr};
    // Set once the new-project template has been written at start-up.
    bool isReady = false;
};

} // namespace core
