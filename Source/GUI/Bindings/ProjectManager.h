#pragma once
// The projects menu's view of the core project manager: the project and folder lists,
// the project and folder operations, the image library and the cloud lists.
//
// Application owns the one wrapper (getProjectManager) and its relay, which it installs
// once as the core manager's single listener and takes out when it ends; the relay sends
// the fourteen ProjectManagerDelegate messages to the delegate of the moment. Projects
// come back as Project values that find their core record again on every call. Folder
// arguments are paths relative to the projects root, which the core refuses outside the
// root; the bridge adds no path logic of its own. Every operation is virtual so that screen
// tests use the recording double of bindings_testing. Main thread only (asserted).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "GUI/Bindings/DelegateRegistration.h"
#include "GUI/Bindings/Folder.h"
#include "GUI/Bindings/MaterialQuantity.h"
#include "GUI/Bindings/Project.h"
#include "GUI/Bindings/ProjectManagerDelegate.h"
#include "GUI/Bindings/RoomQuantity.h"

namespace core {
class EditorContext;
class Project;
class ProjectManager;
} // namespace core
namespace platform {
class PlatformSpecifications;
}

namespace bindings {

class CoreProjects;
class ProjectManagerRelay;

// The screenshots of one project, in the core's order.
struct ImageLibraryEntry {
    Project project;
    std::vector<std::string> paths;
};

class ProjectManager {
public:
    // The name of the project createNewProjectAsCurrent() makes.
    static constexpr const char* kDefaultNewProjectName = "toto";

    // Installs the relay as the manager's listener (replacing any other). The facade serves
    // the cloud operations, the share sheet and the dates' language; the editor's context
    // the current project's quantity reports (none: the reports are empty). None is owned.
    ProjectManager(core::ProjectManager& manager, platform::PlatformSpecifications& facade,
                   const core::EditorContext* context = nullptr);
    // Takes the relay out of the manager, when it is still the manager's listener.
    virtual ~ProjectManager();
    ProjectManager(const ProjectManager&) = delete;
    ProjectManager& operator=(const ProjectManager&) = delete;

    virtual DelegateRegistration setDelegate(ProjectManagerDelegate* delegate);
    ProjectManagerDelegate* delegate() const { return mDelegate.get(); }

    // ---- Lists and queries ----
    // The projects whose folder is `folder` byte for byte ("" the root; not those of
    // sub-folders), in the core's order; with a filter, only those whose name contains it,
    // both lower-cased by Unicode's full rules.
    virtual std::vector<Project> getProjects(const std::string& folder, const std::string& filter);
    // The names of the folders directly inside `folder` ("" the root), each once, with a
    // filter only those containing it (lower-cased as above), sorted by title without
    // regard to case.
    virtual std::vector<Folder> getFolders(const std::string& folder, const std::string& filter);
    virtual std::optional<Project> getCurrentProject();
    virtual bool hasCurrentProject();
    virtual std::int32_t getCurrentProjectIndex();
    virtual std::optional<Project> getProjectByUUID(const std::string& uuid);
    // By the package file's path.
    virtual std::optional<Project> getProjectByPath(const std::string& path);
    virtual std::vector<RoomQuantity> getCurrentProjectRoomsSurfaces();
    virtual std::vector<MaterialQuantity> getCurrentProjectMaterialsSurfaces();

    // ---- Project operations ----
    // Opens the project; false when refused (a command group is open), when it cannot be
    // loaded, or when the core no longer has it.
    virtual bool setCurrentProject(const Project& project);
    virtual void closeCurrentProject();
    virtual bool saveCurrentProject();
    // The flag is accepted and not used.
    virtual bool saveCurrentProjectAsVMRA(bool flag);
    // A new project, made the current one: its index, or -1 (forbidden name), -2 (taken),
    // -3 (the template could not be copied), -4 (name too long).
    virtual std::int32_t createNewProject(const std::string& name, const std::string& folder,
                                          bool displayErrors);
    virtual std::int32_t createNewProjectAsCurrent(const std::string& name, const std::string& folder,
                                                   bool displayErrors);
    // The same with the name kDefaultNewProjectName at the root, failures shown.
    virtual std::int32_t createNewProjectAsCurrent();
    // Then uploaded to the cloud with the conflict test.
    virtual bool renameProject(const Project& project, const std::string& newName);
    virtual bool moveProject(const Project& project, const std::string& folder);
    // The copy's index; -1 when the core no longer has the project.
    virtual std::int32_t copyProject(const Project& project);
    virtual bool deleteProject(const Project& project, bool deleteFromCloud);
    // The packages, in order, to the share sheet (kind 1), when there is at least one.
    virtual void share(const std::vector<Project>& projects);

    // ---- Folders ----
    virtual bool createNewDirectory(const std::string& name, const std::string& folder);
    // A folder with the localised default name inside `path` (a full path): its full path,
    // "" on failure.
    virtual std::string addNewDirectory(const std::string& path);
    // A new name in the same parent.
    virtual bool renameDirectory(const std::string& folder, const std::string& newName);
    virtual bool deleteSubDirectory(const std::string& folder);
    // 1 copied, 0 the copy failed, -1 refused.
    virtual std::int32_t copyDirectory(const std::string& folder);

    // ---- The image library ----
    // The new screenshot's path, "" without an open project.
    virtual std::string takeScreenshotForImageLibrary();
    // One entry per project with screenshots, in the core's order.
    virtual std::vector<ImageLibraryEntry> getImageLibraryPaths();
    virtual bool imageLibraryDeleteImage(const Project& project, const std::string& imagePath);
    virtual bool imageLibraryDeleteProject(const Project& project);

    // ---- Cloud ----
    virtual void saveCurrentProjectToCloud();
    // Without the conflict test.
    virtual void uploadProjectToCloud(const std::string& uuid);
    virtual void deleteProjectToCloud(const std::string& uuid);
    // Keeps the cloud copy of a project in conflict.
    virtual void getCloudVersion(const std::string& uuid);
    virtual void updateProjectsFromCloud();
    // The cloud copy's thumbnail of a conflict; a null image when there is none.
    virtual platform::Image getCloudThumbnailForProjectUUID(const std::string& uuid);
    // The five lists are index-aligned, oldest first; the screens settle from the front.
    virtual std::vector<std::string> cloudDeletedProjects();
    virtual std::vector<std::string> cloudConflictProjects();
    virtual std::vector<std::string> cloudConflictDeviceNames();
    virtual std::vector<std::string> cloudConflictLocalDates();
    virtual std::vector<std::string> cloudConflictCloudDates();
    // Drops the first conflict of the four lists; the four conflict messages follow.
    virtual void shiftCloudArrays();
    // Drops the first cloud-deleted project (an empty list stays empty);
    // cloudDeleteProjectsUpdated follows either way.
    virtual void shiftDeletedProjectCloudArrays();

protected:
    // For test doubles: no core behind; what a double does not answer gets the empty
    // answer (nothing listed, nothing done, -1 or false).
    ProjectManager();
    // On the main thread (asserted) with a core behind.
    bool onMainThread() const;

private:
    friend struct CoreAccess;

    std::optional<Project> wrap(core::Project* project) const;
    // The core record of a project, or null (logged) when the core no longer has it.
    core::Project* find(const Project& project) const;

    core::ProjectManager* mManager = nullptr;
    platform::PlatformSpecifications* mFacade = nullptr;
    const core::EditorContext* mContext = nullptr;
    std::shared_ptr<CoreProjects> mProjects;
    DelegateSlot<ProjectManagerDelegate> mDelegate;
    std::unique_ptr<ProjectManagerRelay> mRelay;
    std::thread::id mThread = std::this_thread::get_id();
};

} // namespace bindings
