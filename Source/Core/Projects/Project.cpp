// The project record and its meta data (the package writer is in ProjectPackage.cpp).
#include "Core/Projects/Project.h"

#include <chrono>
#include <istream>
#include <ostream>
#include <sstream>

#include "Core/Projects/ModificationDate.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Services/ProjectHost.h"
#include "Core/core.pb.h"
#include "Platform/FileHelper.h"
#include "Platform/Logger.h"
#include "Utilities/UuidHelper.h"

namespace core {

namespace {

std::function<std::uint64_t()>& clockFunction() {
    static std::function<std::uint64_t()> clock;
    return clock;
}

} // namespace

void Project::setClock(std::function<std::uint64_t()> clock) {
    clockFunction() = std::move(clock);
}

std::uint64_t Project::now() {
    if (clockFunction()) return clockFunction()();
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

Project::Project() : uuid(utilities::UuidHelper::generate()) {
    lastModificationDate = now();
    workingTimeReference = lastModificationDate;
}

Project& Project::operator=(const Project& other) {
    if (this == &other) return *this;
    // A property's read is recorded, which needs it mutable; the value is not changed.
    Project& source = const_cast<Project&>(other);
    name.set(source.name.get());
    galleryId.set(source.galleryId.get());
    areaSize = other.areaSize;
    roomsNumber = other.roomsNumber;
    description = other.description;
    snapshots = other.snapshots;
    tags = other.tags;
    isPublic = other.isPublic;
    isOnCloud = other.isOnCloud;
    uuid = other.uuid;
    galleryOriginalProjectId = other.galleryOriginalProjectId;
    galleryOwnerId = other.galleryOwnerId;
    galleryCreatorId = other.galleryCreatorId;
    lastModificationDate = other.lastModificationDate;
    workingTime = other.workingTime;
    workingTimeReference = other.workingTimeReference;
    contributors = other.contributors;
    isFreeProject = other.isFreeProject;
    isDefaultProject = other.isDefaultProject;
    isTutoProject = other.isTutoProject;
    cameraMode = other.cameraMode;
    return *this;
}

std::string Project::getPath() const {
    ProjectManager* manager = ProjectManager::getInstance();
    return manager != nullptr ? manager->getProjectPath(this) : std::string();
}

std::string Project::getRelativeDirectory() const {
    ProjectManager* manager = ProjectManager::getInstance();
    return relativeDirectoryOf(getPath(), manager != nullptr ? manager->getProjectsPath() : std::string());
}

std::string Project::relativeDirectoryOf(const std::string& path, const std::string& root) {
    const size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    if (folder.size() >= root.size() && folder.compare(0, root.size(), root) == 0)
        folder.erase(0, root.size());
    const size_t first = folder.find_first_not_of('/');
    if (first == std::string::npos) return std::string();
    const size_t last = folder.find_last_not_of('/');
    return folder.substr(first, last - first + 1);
}

void Project::fillMetaData(proto::core::ProjectMetaData& message) {
    // Read through the property, so that a binding being evaluated depends on the name.
    message.set_name(name.get());
    message.set_area_size(areaSize);
    message.set_rooms_number(roomsNumber);
    message.set_description(description);
    for (const std::string& snapshot : snapshots) message.add_snapshots(snapshot);
    for (const std::string& tag : tags) message.add_tags(tag);
    message.set_is_public(isPublic);
    message.set_is_on_cloud(isOnCloud);
    message.set_gallery_id(galleryId.get());
    message.set_gallery_original_project_id(galleryOriginalProjectId);
    message.set_gallery_owner_id(galleryOwnerId);
    message.set_gallery_creator_id(galleryCreatorId);
    message.set_uuid(uuid);
    message.set_last_modification_date(lastModificationDate);
    // A project that does not count its working time keeps the field absent.
    if (workingTime != 0) message.set_working_time(workingTime);
    message.set_contributors(contributors);
    message.set_is_free_project(isFreeProject);
    message.set_is_default_project(isDefaultProject);
    message.set_is_tuto_project(isTutoProject);
    message.set_camera_mode(cameraMode);
    message.set_protoversion(kMetaProtoVersion);
}

bool Project::serializeMetaData(std::ostream& out) {
    proto::core::ProjectMetaData message;
    fillMetaData(message);
    // The library writes a message that lacks a required field in release builds: such a
    // message would not parse again, so it counts as a failure.
    if (!message.IsInitialized() || !message.SerializeToOstream(&out)) return false;
    if (ProjectManager* manager = ProjectManager::getInstance()) manager->notifyCloudDataChanged();
    return true;
}

bool Project::serializeMetaData(std::string& out) {
    std::ostringstream stream;
    if (!serializeMetaData(static_cast<std::ostream&>(stream))) return false;
    out = stream.str();
    return true;
}

bool Project::readMetaData(std::istream& in) {
    proto::core::ProjectMetaData message;
    // Fails on a message without one of its required fields: the record stays as it was.
    if (!message.ParseFromIstream(&in)) return false;

    name.set(message.name());
    areaSize = message.area_size();
    roomsNumber = message.rooms_number();
    description = message.description();
    isPublic = message.is_public();
    // Appended: a record is read once, right after its construction.
    snapshots.insert(snapshots.end(), message.snapshots().begin(), message.snapshots().end());
    tags.insert(tags.end(), message.tags().begin(), message.tags().end());
    // The UUID drawn at construction is replaced, by an empty one when none is stored.
    uuid = message.uuid();
    isOnCloud = message.is_on_cloud();
    isFreeProject = message.is_free_project();
    isDefaultProject = message.is_default_project();
    isTutoProject = message.is_tuto_project();
    galleryId.set(message.gallery_id());
    galleryOriginalProjectId = message.gallery_original_project_id();
    galleryOwnerId = message.gallery_owner_id();
    galleryCreatorId = message.gallery_creator_id();
    contributors = message.contributors();
    lastModificationDate = message.has_last_modification_date()
                               ? ModificationDate::read(message.last_modification_date(), now())
                               : 0;
    workingTime = message.has_working_time() ? message.working_time() : 0;
    cameraMode = message.has_camera_mode() ? message.camera_mode() : "3D";
    return true;
}

bool Project::loadMetaData(const std::string& packagePath) {
    // Packages come from elsewhere too (imports, downloads, cloud copies): one built to
    // inflate into gigabytes is refused before anything is read.
    const platform::FileHelper::ArchiveLimitCheck limits =
        platform::FileHelper::checkArchiveLimits(packagePath);
    if (limits.exceeded != platform::FileHelper::ArchiveLimit::kNone &&
        limits.exceeded != platform::FileHelper::ArchiveLimit::kUnreadable) {
        VMR_LOG_ERROR("Project package '%s' refused: %s", packagePath.c_str(), limits.description.c_str());
        return false;
    }
    std::string bytes;
    if (!platform::FileHelper::readFileFromArchive(packagePath, kMetaEntry, bytes, true)) return false;
    std::istringstream in(bytes);
    return readMetaData(in);
}

bool Project::savingPermitted() {
    ProjectManager* manager = ProjectManager::getInstance();
    ProjectHost* host = manager != nullptr ? manager->getHost() : nullptr;
    return host != nullptr && host->canSaveProject(this);
}

bool Project::saveMetaData(bool force) {
    if (!force && !savingPermitted()) return false;
    std::string bytes;
    if (!serializeMetaData(bytes)) return false;
    const std::string path = getPath();
    if (path.empty()) return false;
    return platform::FileHelper::writeFileInArchive(path, kMetaEntry, bytes, true, true);
}

bool Project::markAsDefaultProject(const std::string& packagePath) {
    isOnCloud = false;
    galleryId.set(std::string());
    galleryOriginalProjectId.clear();
    galleryOwnerId.clear();
    galleryCreatorId.clear();
    isDefaultProject = true;
    std::string bytes;
    if (!serializeMetaData(bytes)) return false;
    return platform::FileHelper::writeFileInArchive(packagePath, kMetaEntry, bytes, true, true);
}

bool Project::copyGalleryInfoFrom(Project& source) {
    copyGalleryInfo(source, nullptr);
    return saveMetaData(false);
}

bool Project::copyGalleryInfoFrom(Project& source, const std::string& userId) {
    copyGalleryInfo(source, &userId);
    return saveMetaData(false);
}

void Project::copyGalleryInfo(Project& source, const std::string* userId) {
    // A copy of a copy keeps pointing at the first project of the chain.
    const std::string sourceGalleryId = source.galleryId.get();
    galleryOriginalProjectId = !sourceGalleryId.empty() ? sourceGalleryId : source.galleryOriginalProjectId;
    galleryCreatorId = source.galleryCreatorId;
    // A project that its own creator downloads again keeps its community identity.
    const bool byCreator = userId != nullptr && galleryCreatorId == *userId;
    galleryId.set(byCreator ? sourceGalleryId : std::string());
    galleryOwnerId = byCreator ? source.galleryOwnerId : std::string();
}

bool Project::setNameAndSave(const std::string& newName, bool force) {
    name.set(newName);
    return saveMetaData(force);
}

bool Project::saveProjectAsVMRA() {
    VMR_LOG_INFO("Project::saveProjectAsVMRA");
    return savePackage(getPath());
}

} // namespace core
