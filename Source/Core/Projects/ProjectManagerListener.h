#pragma once
// What the project manager tells its one listener (the bridge, for the projects menu):
// notify, then pull; the listener reads the new state back from the manager. Every
// operation does nothing by default. The manager does not own its listener. Main thread.

#include <string>

namespace core {

class ProjectManager;

class ProjectManagerListener {
public:
    // A project has been registered under `path`.
    virtual void projectAdded(ProjectManager*, const std::string& /*path*/) {}
    // A project has been deleted or moved away.
    virtual void projectRemoved(ProjectManager*, const std::string& /*path*/) {}
    virtual void projectRenamed(ProjectManager*, const std::string& /*oldPath*/,
                                const std::string& /*newPath*/) {}
    // A folder (relative to the projects root) has been added to the folders.
    virtual void directoryAdded(ProjectManager*, const std::string& /*folder*/) {}
    virtual void directoryRemoved(ProjectManager*, const std::string& /*folder*/) {}
    // Both folders as absolute paths.
    virtual void directoryRenamed(ProjectManager*, const std::string& /*oldFolder*/,
                                  const std::string& /*newFolder*/) {}
    // An opening has ended: -1 when it failed, else the index (opened by index) or 0.
    virtual void currentProjectHasChanged(ProjectManager*, int /*result*/) {}
    // The project at `path` has been opened (told before currentProjectHasChanged).
    virtual void dataChangedIndex(const std::string& /*path*/) {}
    // The list must be rebuilt; told twice in a row.
    virtual void forceUpdateProjectList(ProjectManager*) {}
    virtual void cloudDeleteProjectsUpdated(ProjectManager*) {}
    virtual void cloudConflictProjectsUpdated(ProjectManager*) {}
    virtual void cloudConflictDeviceNamesUpdated(ProjectManager*) {}
    virtual void cloudConflictLocalDatesUpdated(ProjectManager*) {}
    virtual void cloudConflictCloudDatesUpdated(ProjectManager*) {}

protected:
    // Not deleted through this interface: the bridge owns its listener.
    ~ProjectManagerListener() = default;
};

} // namespace core
