/*
 * Answers a screen's project list, lookup and edit calls from the scripted `answers`, and logs
 * each operation before answering it. Lookups by uuid or path only read the script. A successful
 * setCurrentProject and the two shift calls also change it, so getters called later see the new
 * state. The shift calls raise the delegate's messages last, once the lists have changed.
 */
#include "GUI/Bindings/Testing/RecordingProjectManager.h"

namespace bindings::testing {

namespace {

// An empty list is left as it is, because erasing begin() of an empty vector is undefined
// behaviour.
void dropFirst(std::vector<std::string>& list) {
    if (!list.empty()) list.erase(list.begin());
}

} // namespace

std::vector<Project> RecordingProjectManager::getProjects(const std::string& folder,
                                                          const std::string& filter) {
    note("getProjects " + folder + " " + filter);
    return answers.projects;
}

std::vector<Folder> RecordingProjectManager::getFolders(const std::string& folder,
                                                        const std::string& filter) {
    note("getFolders " + folder + " " + filter);
    std::vector<Folder> folders;
    for (const std::string& title : answers.folders) folders.emplace_back(title);
    return folders;
}

// The first match wins and comes back as a copy, so changing the result leaves the script alone.
// Nothing is logged.
std::optional<Project> RecordingProjectManager::getProjectByUUID(const std::string& uuid) {
    for (const Project& project : answers.projects)
        if (project.getProjectUUID() == uuid) return project;
    return std::nullopt;
}

std::optional<Project> RecordingProjectManager::getProjectByPath(const std::string& path) {
    for (const Project& project : answers.projects)
        if (project.listedPath() == path) return project;
    return std::nullopt;
}

bool RecordingProjectManager::setCurrentProject(const Project& project) {
    // The line is logged even when `succeeds` is false, but the current project then stays as it
    // was.
    if (!answer("setCurrentProject " + project.getProjectUUID())) return false;
    answers.currentProject = project;
    return true;
}

std::int32_t RecordingProjectManager::createNewProject(const std::string& name, const std::string& folder,
                                                       bool displayErrors) {
    note("createNewProject " + name + " " + folder + (displayErrors ? " true" : " false"));
    // Nothing is added to answers.projects; a test that wants the new project listed puts it there
    // itself.
    return answers.newIndex;
}

bool RecordingProjectManager::renameProject(const Project& project, const std::string& newName) {
    return answer("renameProject " + project.getProjectUUID() + " " + newName);
}

bool RecordingProjectManager::moveProject(const Project& project, const std::string& folder) {
    return answer("moveProject " + project.getProjectUUID() + " " + folder);
}

std::int32_t RecordingProjectManager::copyProject(const Project& project) {
    note("copyProject " + project.getProjectUUID());
    return answers.newIndex;
}

bool RecordingProjectManager::deleteProject(const Project& project, bool deleteFromCloud) {
    return answer("deleteProject " + project.getProjectUUID() + (deleteFromCloud ? " true" : " false"));
}

void RecordingProjectManager::share(const std::vector<Project>& projects) {
    std::string line = "share";
    // Uuids follow in the order given, "share u1 u2" for two projects; an empty vector logs
    // "share" alone.
    for (const Project& project : projects) line += " " + project.getProjectUUID();
    note(line);
}

void RecordingProjectManager::shiftCloudArrays() {
    note("shiftCloudArrays");
    // The pointers make the loop shorten the scripted lists themselves, not copies. Projects {A,
    // B} and devices {x, y} become {B} and {y}.
    for (std::vector<std::string>* list : {&answers.conflictProjects, &answers.conflictDevices,
                                           &answers.conflictLocalDates, &answers.conflictCloudDates})
        dropFirst(*list);
    // All four lists are shortened before the first message, so a handler that reads any of them
    // already finds matching entries. The messages go out even if the lists were empty.
    raise([](ProjectManagerDelegate& d) { d.cloudConflictProjectsUpdated(); });
    raise([](ProjectManagerDelegate& d) { d.cloudConflictDeviceNamesUpdated(); });
    raise([](ProjectManagerDelegate& d) { d.cloudConflictLocalDatesUpdated(); });
    raise([](ProjectManagerDelegate& d) { d.cloudConflictCloudDatesUpdated(); });
}

void RecordingProjectManager::shiftDeletedProjectCloudArrays() {
    note("shiftDeletedProjectCloudArrays");
    dropFirst(answers.cloudDeleted);
    raise([](ProjectManagerDelegate& d) { d.cloudDeleteProjectsUpdated(); });
}

} // namespace bindings::testing
