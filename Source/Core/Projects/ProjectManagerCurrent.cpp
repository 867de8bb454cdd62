// The current project of the project manager: opening, closing and saving it.
#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Projects/ProjectManagerListener.h"
#include "Core/Services/ProjectHost.h"
#include "Engine3D/Materials/MaterialManager.h"
#include "Platform/Logger.h"

namespace core {

bool ProjectManager::setCurrentProject(Project* project) {
    if (project == nullptr) {
        VMR_LOG_ERROR("Set project as current failed");
        return false;
    }
    // A project opened in the middle of a gesture would take the gesture's edits.
    if (mHost == nullptr || mHost->hasCommandGroup()) return false;
    mHost->resetBrowser();
    // Choosing the open project again succeeds without reloading it, so its unsaved edits stay;
    // only the browser is reset.
    if (currentProject.get() == project) return true;
    return open(project, 0);
}

bool ProjectManager::setCurrentProjectByIndex(int index) {
    if (index < 0 || mHost == nullptr || mHost->hasCommandGroup()) return false;
    mHost->resetBrowser();
    if (index == getCurrentProjectIndex()) return true;
    // Looked up before open() closes anything: a wrong index leaves the present project open.
    Project* project = getProjectByIndex(index);
    if (project == nullptr) {
        VMR_LOG_ERROR("There is no project at index %d", index);
        return false;
    }
    return open(project, index);
}

// Both callers have checked that `project` and mHost are not null. The old project is closed
// first, so a failed load leaves none open. `told` is the index the listener hears on success.
bool ProjectManager::open(Project* project, int told) {
    closeCurrentProject();
    VMR_LOG_INFO("Opening project \"%s\"", project->name.get().c_str());
    // Set before the load, so that code running during it already finds the new project as the
    // current one; a failure takes it back.
    currentProject.set(project);
    mHost->setProjectIndexToLoadAtStart(getProjectIndex(project));
    mHost->saveSettings();
    if (!mHost->loadProject(*project)) {
        currentProject.set(nullptr);
        if (mListener != nullptr) mListener->currentProjectHasChanged(this, -1);
        return false;
    }
    if (mListener != nullptr) {
        mListener->dataChangedIndex(getProjectPath(project));
        mListener->currentProjectHasChanged(this, told);
    }
    return true;
}

void ProjectManager::closeCurrentProject() {
    Project* project = currentProject.get();
    if (project == nullptr) return;
    // The host closes while currentProject is still set; it is cleared last. Without a host, the
    // materials and the pointer are still let go.
    if (mHost != nullptr) mHost->closeProject();
    // The materials read from the closed package must not stand in for another's.
    engine3D::MaterialManager::instance().forgetPackage(getProjectPath(project));
    currentProject.set(nullptr);
}

bool ProjectManager::saveCurrentProject() {
    Project* project = currentProject.get();
    // Not forced, unlike saveCloudMetaData(): the project's save permission applies.
    return project != nullptr && project->saveMetaData(false);
}

bool ProjectManager::saveCurrentProjectAsVMRA() {
    Project* project = currentProject.get();
    return project != nullptr && project->saveProjectAsVMRA();
}

bool ProjectManager::createEmptyProjectTemplate() {
    const bool written = mHost != nullptr && mHost->createEmptyProjectTemplate();
    // Set whether or not the template was written: it says that the attempt is over, and the
    // return value says how it went.
    isReady = true;
    return written;
}

} // namespace core
