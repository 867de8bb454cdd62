/*
 * Stands in for the project manager behind a screen: getters return fields of `answers`, and
 * operations pass through note() or answer(), which write one line to the shared log. Operations
 * with a bool result share the single `succeeds` flag, while the others return their own scripted
 * field or nothing. Most operations leave `answers` untouched, so a test that expects a change to
 * show must script it and then raise the matching delegate message itself. The exceptions are
 * setCurrentProject and the two shift calls, which update the script.
 */
#pragma once
// The recording double of ProjectManager for screen tests: no core behind; every
// operation written into the shared CallLog ("renameProject <uuid> Kitchen",
// "createNewDirectory Attic Houses"), every answer scripted through `answers` (projects are
// testing::FakeProject's), and the delegate's messages raised on demand with raise().
// getProjects and getFolders answer the scripted lists whatever the folder and filter.
// Open to subclassing.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Bindings/Testing/CallLog.h"

namespace bindings::testing {

class RecordingProjectManager : public ProjectManager {
public:
    // The log is kept by reference and must outlive this object.
    explicit RecordingProjectManager(CallLog& log) : mLog(log) {}

    // Public and mutable: a test may change a field between two calls, and the next getter returns
    // the new value.
    struct Answers {
        std::vector<Project> projects;
        std::vector<std::string> folders;
        // The one source of both getCurrentProject and hasCurrentProject, so the two can't
        // disagree. setCurrentProject fills it on success.
        std::optional<Project> currentProject;
        // Scripted apart from currentProject: setCurrentProject doesn't move it, so a test that
        // needs both sets both.
        std::int32_t currentProjectIndex = -1;
        // What the operations answer: a bool's, an index's (creations and copies) and a
        // folder copy's.
        bool succeeds = true;
        // Returned by createNewProject, its two AsCurrent variants and copyProject alike.
        std::int32_t newIndex = 0;
        std::int32_t folderCopy = 1;
        std::string newDirectory;
        std::string screenshot;
        std::vector<RoomQuantity> rooms;
        std::vector<MaterialQuantity> materials;
        std::vector<ImageLibraryEntry> imageLibrary;
        std::vector<std::string> cloudDeleted;
        // The four conflict lists are parallel: shiftCloudArrays drops the first entry of each, so
        // they need equal lengths for index i to keep naming one conflict.
        std::vector<std::string> conflictProjects;
        std::vector<std::string> conflictDevices;
        std::vector<std::string> conflictLocalDates;
        std::vector<std::string> conflictCloudDates;
    } answers;

    // Sends `event` to the delegate of the moment, if any.
    void raise(const std::function<void(ProjectManagerDelegate&)>& event) {
        // The delegate is asked for at each call, so one replaced between two events gets only the
        // later one. Without a delegate the event is dropped, not kept.
        if (ProjectManagerDelegate* current = delegate()) event(*current);
    }

    std::vector<Project> getProjects(const std::string& folder, const std::string& filter) override;
    std::vector<Folder> getFolders(const std::string& folder, const std::string& filter) override;
    // Like the other plain getters here, it leaves no line in the log; a test can't count such
    // reads.
    std::optional<Project> getCurrentProject() override { return answers.currentProject; }
    bool hasCurrentProject() override { return answers.currentProject.has_value(); }
    std::int32_t getCurrentProjectIndex() override { return answers.currentProjectIndex; }
    std::optional<Project> getProjectByUUID(const std::string& uuid) override;
    std::optional<Project> getProjectByPath(const std::string& path) override;
    std::vector<RoomQuantity> getCurrentProjectRoomsSurfaces() override { return answers.rooms; }
    std::vector<MaterialQuantity> getCurrentProjectMaterialsSurfaces() override { return answers.materials; }

    bool setCurrentProject(const Project& project) override;
    // Only logs: answers.currentProject keeps its value until the test resets it.
    void closeCurrentProject() override { note("closeCurrentProject"); }
    bool saveCurrentProject() override { return answer("saveCurrentProject"); }
    // The flag is left out of the log, so both values give the same line.
    bool saveCurrentProjectAsVMRA(bool) override { return answer("saveCurrentProjectAsVMRA"); }
    std::int32_t createNewProject(const std::string& name, const std::string& folder,
                                  bool displayErrors) override;
    std::int32_t createNewProjectAsCurrent(const std::string& name, const std::string& folder,
                                           bool displayErrors) override {
        // Logged as "createNewProject", so the log doesn't tell this variant from the plain one.
        // The call is virtual: a subclass that overrides createNewProject changes this variant
        // too.
        return createNewProject(name, folder, displayErrors);
    }
    std::int32_t createNewProjectAsCurrent() override {
        // Reaches the same three-argument method with the default name, an empty folder and
        // displayErrors true, so its log line ends in "true".
        return createNewProject(kDefaultNewProjectName, std::string(), true);
    }
    bool renameProject(const Project& project, const std::string& newName) override;
    bool moveProject(const Project& project, const std::string& folder) override;
    std::int32_t copyProject(const Project& project) override;
    bool deleteProject(const Project& project, bool deleteFromCloud) override;
    void share(const std::vector<Project>& projects) override;

    bool createNewDirectory(const std::string& name, const std::string& folder) override {
        // Arguments are joined by single spaces without quoting, so a name that contains spaces
        // can't be told apart from two arguments in the log.
        return answer("createNewDirectory " + name + " " + folder);
    }
    std::string addNewDirectory(const std::string& path) override {
        note("addNewDirectory " + path);
        return answers.newDirectory;
    }
    bool renameDirectory(const std::string& folder, const std::string& newName) override {
        return answer("renameDirectory " + folder + " " + newName);
    }
    bool deleteSubDirectory(const std::string& folder) override {
        return answer("deleteSubDirectory " + folder);
    }
    std::int32_t copyDirectory(const std::string& folder) override {
        note("copyDirectory " + folder);
        return answers.folderCopy;
    }

    std::string takeScreenshotForImageLibrary() override {
        note("takeScreenshotForImageLibrary");
        return answers.screenshot;
    }
    std::vector<ImageLibraryEntry> getImageLibraryPaths() override { return answers.imageLibrary; }
    bool imageLibraryDeleteImage(const Project& project, const std::string& imagePath) override {
        return answer("imageLibraryDeleteImage " + project.getProjectUUID() + " " + imagePath);
    }
    bool imageLibraryDeleteProject(const Project& project) override {
        return answer("imageLibraryDeleteProject " + project.getProjectUUID());
    }

    void saveCurrentProjectToCloud() override { note("saveCurrentProjectToCloud"); }
    void uploadProjectToCloud(const std::string& uuid) override { note("uploadProjectToCloud " + uuid); }
    void deleteProjectToCloud(const std::string& uuid) override { note("deleteProjectToCloud " + uuid); }
    void getCloudVersion(const std::string& uuid) override { note("getCloudVersion " + uuid); }
    void updateProjectsFromCloud() override { note("updateProjectsFromCloud"); }
    // Returns a default-constructed image whatever the uuid; there is no field in `answers` for
    // it.
    platform::Image getCloudThumbnailForProjectUUID(const std::string& uuid) override {
        note("getCloudThumbnailForProjectUUID " + uuid);
        return {};
    }
    std::vector<std::string> cloudDeletedProjects() override { return answers.cloudDeleted; }
    std::vector<std::string> cloudConflictProjects() override { return answers.conflictProjects; }
    std::vector<std::string> cloudConflictDeviceNames() override { return answers.conflictDevices; }
    std::vector<std::string> cloudConflictLocalDates() override { return answers.conflictLocalDates; }
    std::vector<std::string> cloudConflictCloudDates() override { return answers.conflictCloudDates; }
    // As the core does: the first entry of the lists goes, and the delegate hears of it.
    void shiftCloudArrays() override;
    void shiftDeletedProjectCloudArrays() override;

protected:
    // Every line this double logs goes through here.
    void note(const std::string& line) { mLog.add(line); }
    // Logs first, then answers, so an operation scripted to fail still leaves its line.
    bool answer(const std::string& line) {
        note(line);
        return answers.succeeds;
    }
    CallLog& mLog;
};

} // namespace bindings::testing
