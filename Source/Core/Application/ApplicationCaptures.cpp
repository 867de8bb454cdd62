// The application's captures: the current project's thumbnail, screenshots of the current
// view, and the capturing mode the entities read (all through the thumbnail manager).
#include "Core/Application/Application.h"
#include "Core/Application/ThumbnailManager.h"
#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"

namespace core {

ThumbnailManager* Application::getThumbnailManager() const {
    return ThumbnailManager::getInstance();
}

ECapturingMode Application::capturingMode() {
    ThumbnailManager* thumbnails = getThumbnailManager();
    return thumbnails != nullptr ? thumbnails->getCapturingMode() : eCapturingNone;
}

bool Application::saveCurrentProjectThumbnail(bool force) {
    ProjectManager* projects = ProjectManager::getInstance();
    Project* project = projects != nullptr ? projects->currentProject.get() : nullptr;
    if (project == nullptr || (!force && !canSaveProject(project))) return false;
    return project->saveThumbnail();
}

bool Application::takeScreenshot(const std::string& path) {
    ThumbnailManager* thumbnails = getThumbnailManager();
    return thumbnails != nullptr && thumbnails->takeScreenshot(path);
}

void Application::dateTimerFired() {
    saveCurrentProjectThumbnail(true);
}

} // namespace core
