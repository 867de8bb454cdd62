#pragma once
// What answers for the Projects of the real bridge: the core project manager, asked again
// on every call. A project is found by the path it was listed under when the record held
// there still has its UUID (a map look-up), else by its UUID (a rename or a move changed
// the path); one the core no longer has answers "", 0 or false, and its UUID is logged at
// WARNING once. One per ProjectManager wrapper, shared by every Project it made (a Project
// may outlive the wrapper: it then finds nothing). Main thread.

#include <memory>
#include <set>
#include <string>

#include "GUI/Bindings/Project.h"

namespace core {
class Project;
class ProjectManager;
} // namespace core
namespace platform {
class PlatformSpecifications;
}

namespace bindings {

class CoreProjects final : public Project::Source, public std::enable_shared_from_this<CoreProjects> {
public:
    CoreProjects(core::ProjectManager& manager, platform::PlatformSpecifications& facade);

    // A record found again, with the path the manager holds it under.
    struct Found {
        core::Project* record = nullptr;
        std::string path;
    };
    Found find(const std::string& uuid, const std::string& listedPath);
    Found find(const Project& project) { return find(project.getProjectUUID(), project.listedPath()); }
    // A Project of the record held under `path`.
    Project wrap(const core::Project& record, std::string path);
    // The wrapper ends: its projects find nothing from now on.
    void detach() { mManager = nullptr; }

    std::string name(const Project& project) override;
    std::string relativeDirectory(const Project& project) override;
    std::string path(const Project& project) override;
    std::uint64_t lastModificationDate(const Project& project) override;
    float areaSize(const Project& project) override;
    std::int32_t roomsNumber(const Project& project) override;
    bool isTutoProject(const Project& project) override;
    bool saveProjectAsVMRA(const Project& project) override;
    bool saveThumbnail(const Project& project) override;
    std::string galleryText(const Project& project, Project::GalleryField field) override;
    bool setGalleryText(const Project& project, Project::GalleryField field,
                        const std::string& text) override;
    std::string language() override;

private:
    core::Project* record(const Project& project) { return find(project).record; }

    core::ProjectManager* mManager;
    platform::PlatformSpecifications* mFacade;
    // The UUIDs of vanished projects already logged.
    std::set<std::string> mWarned;
};

} // namespace bindings
