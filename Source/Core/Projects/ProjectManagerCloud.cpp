// The cloud bookkeeping of the project manager: the projects deleted from the cloud by
// another device and the conflicts between a package and a newer cloud copy, kept for the
// user's answer, and the upload of the open project.
#include <algorithm>

#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Projects/ProjectManagerListener.h"
#include "Core/Services/ProjectHost.h"
#include "Platform/PlatformSpecifications.h"

namespace core {

namespace {

bool contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

void ProjectManager::addCloudDeletedProject(const std::string& uuid) {
    if (!contains(mCloudDeleted, uuid)) mCloudDeleted.push_back(uuid);
    if (mListener != nullptr) mListener->cloudDeleteProjectsUpdated(this);
}

void ProjectManager::shiftDeletedProjectCloudArrays(const std::vector<std::string>& uuids) {
    if (&uuids != &mCloudDeleted) mCloudDeleted = uuids;
    if (mListener != nullptr) mListener->cloudDeleteProjectsUpdated(this);
}

void ProjectManager::addCloudConflict(const std::string& uuid, const std::string& deviceName,
                                      const std::string& cloudDate, const std::string& localDate) {
    const auto listed = std::find(mConflictProjects.begin(), mConflictProjects.end(), uuid);
    if (listed == mConflictProjects.end()) {
        mConflictProjects.push_back(uuid);
        mConflictDevices.push_back(deviceName);
        mConflictCloudDates.push_back(cloudDate);
        mConflictLocalDates.push_back(localDate);
    } else {
        // Met again: the same conflict (every update finds it while it waits) changes
        // nothing; a newer cloud copy takes the entry, so that the user decides on the copy
        // that keeping the local version would replace.
        const std::size_t at = static_cast<std::size_t>(listed - mConflictProjects.begin());
        if (mConflictDevices[at] == deviceName && mConflictCloudDates[at] == cloudDate &&
            mConflictLocalDates[at] == localDate)
            return;
        mConflictDevices[at] = deviceName;
        mConflictCloudDates[at] = cloudDate;
        mConflictLocalDates[at] = localDate;
    }
    if (mListener == nullptr) return;
    mListener->cloudConflictProjectsUpdated(this);
    mListener->cloudConflictDeviceNamesUpdated(this);
    mListener->cloudConflictLocalDatesUpdated(this);
    mListener->cloudConflictCloudDatesUpdated(this);
}

void ProjectManager::shiftCloudArrays() {
    for (std::vector<std::string>* list :
         {&mConflictProjects, &mConflictDevices, &mConflictLocalDates, &mConflictCloudDates})
        if (!list->empty()) list->erase(list->begin());
    if (mListener == nullptr) return;
    mListener->cloudConflictProjectsUpdated(this);
    mListener->cloudConflictDeviceNamesUpdated(this);
    mListener->cloudConflictLocalDatesUpdated(this);
    mListener->cloudConflictCloudDatesUpdated(this);
}

void ProjectManager::saveCurrentProjectToCloud() {
    Project* project = currentProject.get();
    if (project == nullptr || mHost == nullptr || !mHost->canSaveProject(project)) return;
    if (platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance())
        facade->iCloudUploadProject(project->getUuid(), true);
}

} // namespace core
