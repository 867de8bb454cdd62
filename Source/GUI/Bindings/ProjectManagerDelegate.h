#pragma once
// What the project manager tells the projects menu; every message optional, none carries
// a value (the screen reads the new state back through ProjectManager). Sent synchronously
// from inside the core operation that changed the list. Main thread.

namespace bindings {

class ProjectManagerDelegate {
public:
    virtual ~ProjectManagerDelegate() = default;
    // A project was created, copied, imported or found.
    virtual void projectAdded() {}
    // A project was deleted or moved to another folder.
    virtual void projectRemoved() {}
    virtual void projectRenamed() {}
    // A folder was created or copied, or found holding a project.
    virtual void directoryAdded() {}
    virtual void directoryRemoved() {}
    // A folder got a new name or place.
    virtual void directoryRenamed() {}
    // A project was opened or closed.
    virtual void currentProjectHasChanged() {}
    // A project's data changed when it was opened or closed.
    virtual void dataChangedIndex() {}
    // The cloud data changed: the whole list must be read again.
    virtual void forceUpdateProjectList() {}
    virtual void cloudDeleteProjectsUpdated() {}
    virtual void cloudConflictProjectsUpdated() {}
    virtual void cloudConflictDeviceNamesUpdated() {}
    virtual void cloudConflictLocalDatesUpdated() {}
    virtual void cloudConflictCloudDatesUpdated() {}
};

} // namespace bindings
