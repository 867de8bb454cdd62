// Which projects may be saved, and the save of the current project's package.
#include "Core/Application/Application.h"
#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"

namespace core {

bool Application::canSaveProject(const Project* project) {
    return project != nullptr && !project->getIsTutoProject();
}

bool Application::canSaveCurrentProject() {
    ProjectManager* projects = getProjectManager();
    return canSaveProject(projects != nullptr ? projects->getCurrentProject() : nullptr);
}

bool Application::hasUnsavedChanges() {
    return toBeSaved || hasCommandGroup();
}

void Application::saveCurrentProject(bool flag) {
    if (canSaveCurrentProject()) saveProject(false, flag);
}

void Application::saveProject(bool skipRule, bool /*flag*/) {
    if (isLoadingProject) return;
    if (!skipRule && !canSaveCurrentProject()) return;
    ProjectManager* projects = getProjectManager();
    const bool written = projects != nullptr && projects->saveCurrentProjectAsVMRA();
    // A failed write keeps the mark (the project manager logged why): the edit is not
    // forgotten, and the update tries again once the retry delay has passed.
    if (written) {
        toBeSaved = false;
        mSaveFailedAt.reset();
    } else {
        mSaveFailedAt = mClock->now();
    }
}

bool Application::saveRetryDue() const {
    return !mSaveFailedAt || mClock->now() - *mSaveFailedAt >= kSaveRetryDelay;
}

} // namespace core
