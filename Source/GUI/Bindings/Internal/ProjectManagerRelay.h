#pragma once
// The core project manager's one listener: each of its fourteen operations becomes the
// message of the same slot to the ProjectManager wrapper's delegate of the moment, without
// the paths or the index the core passes (the delegate reads the list again). Owned by the
// ProjectManager wrapper, which installs it once and takes it out of the core manager
// before it ends. Main thread.

#include <string>

#include "Core/Projects/ProjectManagerListener.h"
#include "GUI/Bindings/DelegateRegistration.h"
#include "GUI/Bindings/ProjectManagerDelegate.h"

namespace bindings {

class ProjectManagerRelay final : public core::ProjectManagerListener {
public:
    explicit ProjectManagerRelay(const DelegateSlot<ProjectManagerDelegate>& delegate)
        : mDelegate(delegate) {}
    ~ProjectManagerRelay() = default;
    ProjectManagerRelay(const ProjectManagerRelay&) = delete;
    ProjectManagerRelay& operator=(const ProjectManagerRelay&) = delete;

    void projectAdded(core::ProjectManager*, const std::string&) override {
        send(&ProjectManagerDelegate::projectAdded);
    }
    void projectRemoved(core::ProjectManager*, const std::string&) override {
        send(&ProjectManagerDelegate::projectRemoved);
    }
    void projectRenamed(core::ProjectManager*, const std::string&, const std::string&) override {
        send(&ProjectManagerDelegate::projectRenamed);
    }
    void directoryAdded(core::ProjectManager*, const std::string&) override {
        send(&ProjectManagerDelegate::directoryAdded);
    }
    void directoryRemoved(core::ProjectManager*, const std::string&) override {
        send(&ProjectManagerDelegate::directoryRemoved);
    }
    void directoryRenamed(core::ProjectManager*, const std::string&, const std::string&) override {
        send(&ProjectManagerDelegate::directoryRenamed);
    }
    void currentProjectHasChanged(core::ProjectManager*, int) override {
        send(&ProjectManagerDelegate::currentProjectHasChanged);
    }
    void dataChangedIndex(const std::string&) override { send(&ProjectManagerDelegate::dataChangedIndex); }
    void forceUpdateProjectList(core::ProjectManager*) override {
        send(&ProjectManagerDelegate::forceUpdateProjectList);
    }
    void cloudDeleteProjectsUpdated(core::ProjectManager*) override {
        send(&ProjectManagerDelegate::cloudDeleteProjectsUpdated);
    }
    void cloudConflictProjectsUpdated(core::ProjectManager*) override {
        send(&ProjectManagerDelegate::cloudConflictProjectsUpdated);
    }
    void cloudConflictDeviceNamesUpdated(core::ProjectManager*) override {
        send(&ProjectManagerDelegate::cloudConflictDeviceNamesUpdated);
    }
    void cloudConflictLocalDatesUpdated(core::ProjectManager*) override {
        send(&ProjectManagerDelegate::cloudConflictLocalDatesUpdated);
    }
    void cloudConflictCloudDatesUpdated(core::ProjectManager*) override {
        send(&ProjectManagerDelegate::cloudConflictCloudDatesUpdated);
    }

private:
    void send(void (ProjectManagerDelegate::*message)()) {
        if (ProjectManagerDelegate* delegate = mDelegate.get()) (delegate->*message)();
    }

    const DelegateSlot<ProjectManagerDelegate>& mDelegate;
};

} // namespace bindings
