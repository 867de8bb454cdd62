/*
 * Answers the questions of a Project by finding its core record again on each call, so no record
 * pointer is kept here between calls. The accessors go through find, mostly by way of record, and
 * turn a failed look-up into an empty value; language alone asks the facade instead. A false from
 * a save or a setter can mean either a vanished project or a core call that returned false.
 */
#include "GUI/Bindings/Internal/CoreProjects.h"

#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "Platform/Logger.h"
#include "Platform/PlatformSpecifications.h"

namespace bindings {

// Both objects are borrowed, not owned. detach clears only the manager, so language goes on using
// the facade afterwards and needs it alive.
CoreProjects::CoreProjects(core::ProjectManager& manager, platform::PlatformSpecifications& facade)
    : mManager(&manager), mFacade(&facade) {}

// The record at the listed path counts only if its UUID matches, since another project may lie
// there now. If "a/x" was listed for u1 but now holds u2, the UUID look-up finds u1 and returns
// the path it has now, say "b/x".
CoreProjects::Found CoreProjects::find(const std::string& uuid, const std::string& listedPath) {
    if (mManager != nullptr) {
        if (core::Project* held = listedPath.empty() ? nullptr : mManager->getProjectByPath(listedPath);
            held != nullptr && held->getUuid() == uuid)
            return {held, listedPath};
        // An empty UUID would find the first record without one: some other project.
        if (core::Project* moved = uuid.empty() ? nullptr : mManager->getProjectByUUID(uuid))
            return {moved, mManager->getProjectPath(moved)};
    }
    // insert reports true only the first time a UUID goes in, and nothing removes it later, so a
    // project that came back and vanished again would not be logged twice.
    if (mWarned.insert(uuid).second)
        VMR_LOG_WARNING("Project \"%s\" (listed at \"%s\") is no longer in the project manager", uuid.c_str(),
                        listedPath.c_str());
    return {};
}

Project CoreProjects::wrap(const core::Project& record, std::string path) {
    // shared_from_this needs this object to be held by a shared_ptr already; otherwise it throws
    // std::bad_weak_ptr.
    return Project(record.getUuid(), std::move(path), shared_from_this());
}

std::string CoreProjects::name(const Project& project) {
    core::Project* found = record(project);
    return found != nullptr ? found->name.get() : std::string();
}

std::string CoreProjects::relativeDirectory(const Project& project) {
    // find rather than record, because the current path is needed too. A non-null record proves
    // that mManager is non-null, so it is used below without its own check.
    const Found found = find(project);
    return found.record != nullptr
               ? core::Project::relativeDirectoryOf(found.path, mManager->getProjectsPath())
               : std::string();
}

std::string CoreProjects::path(const Project& project) {
    return find(project).path;
}

std::uint64_t CoreProjects::lastModificationDate(const Project& project) {
    core::Project* found = record(project);
    return found != nullptr ? found->getLastModificationDate() : 0;
}

float CoreProjects::areaSize(const Project& project) {
    core::Project* found = record(project);
    return found != nullptr ? found->getAreaSize() : 0.0f;
}

std::int32_t CoreProjects::roomsNumber(const Project& project) {
    core::Project* found = record(project);
    return found != nullptr ? found->getRoomsNumber() : 0;
}

bool CoreProjects::isTutoProject(const Project& project) {
    core::Project* found = record(project);
    return found != nullptr && found->getIsTutoProject();
}

bool CoreProjects::saveProjectAsVMRA(const Project& project) {
    core::Project* found = record(project);
    return found != nullptr && found->saveProjectAsVMRA();
}

bool CoreProjects::saveThumbnail(const Project& project) {
    core::Project* found = record(project);
    return found != nullptr && found->saveThumbnail();
}

std::string CoreProjects::galleryText(const Project& project, Project::GalleryField field) {
    core::Project* found = record(project);
    if (found == nullptr) return std::string();
    switch (field) {
    case Project::GalleryField::kId:
        return found->galleryId.get();
    case Project::GalleryField::kOriginalProjectId:
        return found->getGalleryOriginalProjectId();
    case Project::GalleryField::kOwnerId:
        return found->getGalleryOwnerId();
    case Project::GalleryField::kCreatorId:
        return found->getGalleryCreatorId();
    }
    return std::string();
}

bool CoreProjects::setGalleryText(const Project& project, Project::GalleryField field,
                                  const std::string& text) {
    // The text is set on the record before the save and is not rolled back here if saveMetaData
    // returns false.
    core::Project* found = record(project);
    if (found == nullptr) return false;
    switch (field) {
    case Project::GalleryField::kId:
        found->galleryId.set(text);
        break;
    case Project::GalleryField::kOriginalProjectId:
        found->setGalleryOriginalProjectId(text);
        break;
    case Project::GalleryField::kOwnerId:
        found->setGalleryOwnerId(text);
        break;
    case Project::GalleryField::kCreatorId:
        found->setGalleryCreatorId(text);
        break;
    }
    // At once: the identifiers link the package to the community, and a later save may
    // never come for a project that is not opened.
    return found->saveMetaData(false);
}

std::string CoreProjects::language() {
    return mFacade != nullptr ? mFacade->getLanguage() : std::string("en");
}

} // namespace bindings
