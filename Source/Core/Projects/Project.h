#pragma once
// The in-memory record of one project package (".vmra"): the descriptive meta data the
// projects menu shows (name, area, rooms, dates, community identifiers, flags), and the
// writes into the package: its meta data entry, and the whole package with the scene
// state of the loaded scene (the package writer, ProjectPackage.cpp).
//
// The record does not hold its path: the project manager owns every record in its map
// from package path to record, and getPath() asks it. A record that is not registered has
// an empty path, and writes into "its" package fail.
//
// Times are milliseconds since 1970-01-01 UTC from the wall clock, which tests replace
// (setClock). Main thread only; nothing throws.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "Utilities/BasicProperty.h"
#include "Utilities/IProperty.h"

namespace proto::core {
class ProjectMetaData;
}

namespace core {

class Project : public utilities::PropertyOwner {
public:
    // The package's fixed entries.
    static constexpr const char* kMimetypeEntry = "mimetype";
    static constexpr const char* kMimetype = "application/vmra";
    static constexpr const char* kMetaEntry = "project.meta";
    static constexpr const char* kSceneEntry = "project.proto";
    // The meta data format this version writes.
    static constexpr std::uint32_t kMetaProtoVersion = 9;
    // The trophy that counts the minutes spent on a project.
    static constexpr const char* kWorkingTimeTrophy = "bourreau_du_travail";

    // A fresh record: a new random UUID, dated now, working time counted from now.
    Project();
    Project(const Project&) = delete;
    // Copies every member of `other` (its name, UUID and flags among them) into this
    // record, which keeps its own place in the project manager: a copy starts as this.
    Project& operator=(const Project& other);

    // The path under which the project manager holds this record; "" when none does.
    std::string getPath() const;
    // The package's folder relative to the projects root, without leading or trailing '/'.
    std::string getRelativeDirectory() const;
    // The folder of the package at `path` below the projects root `root`, without leading or
    // trailing '/': "" for a package at the root.
    static std::string relativeDirectoryOf(const std::string& path, const std::string& root);

    // ---- Meta data ----
    // Writes the meta data message; true on success, after which the project list is
    // told to refresh.
    bool serializeMetaData(std::ostream& out);
    // Reads a meta data message into the record; false, and the record unchanged, when it
    // does not parse (a required field missing among others).
    bool readMetaData(std::istream& in);
    // Reads the package's meta data entry; false when the package is over an archive
    // limit, or the archive or entry cannot be read, or the message does not parse.
    bool loadMetaData(const std::string& packagePath);
    // Writes the meta data entry into the project's package. Unless `force`, nothing is
    // written where saving is not permitted. True when the entry was written.
    bool saveMetaData(bool force);
    // Makes the record a default project (off the cloud, no community identity) and
    // writes its meta data into the package at `packagePath`, without asking permission.
    bool markAsDefaultProject(const std::string& packagePath);
    // Takes over the community identity of `source` for a copy or an import, then saves
    // the meta data without forcing. With a user identifier, a project downloaded again by
    // its creator keeps its gallery and owner identifiers.
    bool copyGalleryInfoFrom(Project& source);
    bool copyGalleryInfoFrom(Project& source, const std::string& userId);
    bool setNameAndSave(const std::string& newName, bool force);

    // ---- Package ----
    // Logs and runs the package writer on the project's path.
    bool saveProjectAsVMRA();
    // The package writer: true when the package at `packagePath` holds the new meta data
    // and the loaded scene's state. The file at the path is a whole package throughout.
    bool savePackage(const std::string& packagePath);

    // ---- Members ----
    float getAreaSize() const { return areaSize; }
    std::int32_t getRoomsNumber() const { return roomsNumber; }
    const std::string& getDescription() const { return description; }
    const std::vector<std::string>& getSnapshots() const { return snapshots; }
    const std::vector<std::string>& getTags() const { return tags; }
    bool getIsPublic() const { return isPublic; }
    bool getIsOnCloud() const { return isOnCloud; }
    const std::string& getUuid() const { return uuid; }
    const std::string& getGalleryOriginalProjectId() const { return galleryOriginalProjectId; }
    const std::string& getGalleryOwnerId() const { return galleryOwnerId; }
    const std::string& getGalleryCreatorId() const { return galleryCreatorId; }
    std::uint64_t getLastModificationDate() const { return lastModificationDate; }
    std::uint64_t getWorkingTime() const { return workingTime; }
    std::uint64_t getWorkingTimeReference() const { return workingTimeReference; }
    const std::string& getContributors() const { return contributors; }
    bool getIsFreeProject() const { return isFreeProject; }
    bool getIsDefaultProject() const { return isDefaultProject; }
    bool getIsTutoProject() const { return isTutoProject; }
    const std::string& getCameraMode() const { return cameraMode; }

    void setAreaSize(float value) { areaSize = value; }
    void setRoomsNumber(std::int32_t value) { roomsNumber = value; }
    void setDescription(const std::string& value) { description = value; }
    void setIsPublic(bool value) { isPublic = value; }
    void setIsOnCloud(bool value) { isOnCloud = value; }
    void setUuid(const std::string& value) { uuid = value; }
    void setGalleryOriginalProjectId(const std::string& value) { galleryOriginalProjectId = value; }
    void setGalleryOwnerId(const std::string& value) { galleryOwnerId = value; }
    void setGalleryCreatorId(const std::string& value) { galleryCreatorId = value; }
    void setLastModificationDate(std::uint64_t value) { lastModificationDate = value; }
    void setContributors(const std::string& value) { contributors = value; }
    void setIsFreeProject(bool value) { isFreeProject = value; }
    void setIsDefaultProject(bool value) { isDefaultProject = value; }
    void setIsTutoProject(bool value) { isTutoProject = value; }
    void setCameraMode(const std::string& value) { cameraMode = value; }

    // ---- Clock ----
    // The wall clock, in milliseconds since 1970; an empty function restores the system's.
    static void setClock(std::function<std::uint64_t()> clock);
    static std::uint64_t now();

    // ---- Fault injection, for tests ----
    // The writer's steps that can fail.
    enum class PackageStep { kCreate, kCopy, kMetaEntry, kSceneEntry, kBackup, kFlush, kRename };
    // Called before each step; a true answer makes the step fail as if the file system had
    // refused it. An empty function (the default) fails nothing.
    static void setPackageFault(std::function<bool(PackageStep)> fault);

private:
    void fillMetaData(proto::core::ProjectMetaData& message);
    bool serializeMetaData(std::string& out);
    bool savingPermitted();
    void copyGalleryInfo(Project& source, const std::string* userId);

public:
    utilities::BasicProperty<std::string, Project, &Project::emptySlot> name{this};
    utilities::BasicProperty<std::string, Project, &Project::emptySlot> galleryId{this};

private:
    float areaSize = 0.0f; // square metres
    std::int32_t roomsNumber = 0;
    std::string description;
    std::vector<std::string> snapshots;
    std::vector<std::string> tags;
    bool isPublic = true;
    bool isOnCloud = false;
    std::string uuid;
    std::string galleryOriginalProjectId;
    std::string galleryOwnerId;
    std::string galleryCreatorId;
    std::uint64_t lastModificationDate = 0;
    // 0: not counted (stored meta data without it); a new project starts at 1.
    std::uint64_t workingTime = 1;
    // From when the next save counts working time: construction, then the last save.
    std::uint64_t workingTimeReference = 0;
    std::string contributors;
    bool isFreeProject = false;
    bool isDefaultProject = false;
    bool isTutoProject = false;
    std::string cameraMode = "3D"; // "2D" or "3D": the view last shown

public:
    // ---- Thumbnail (ProjectThumbnail.cpp) ----
    // The package entry of the thumbnail: a PNG image, whatever the name says.
    static constexpr const char* kThumbnailEntry = "project.proto.bmp";
    // The stored thumbnail's height; its width is the skin's "thumbnailRatio" times this.
    static constexpr int kThumbnailHeight = 355;
    // The largest whole k >= 1 with k × width <= targetWidth and k × height <= targetHeight
    // (1 also when even 1 does not fit).
    static int thumbnailScale(int width, int height, int targetWidth, int targetHeight);
    // The thumbnail rendered at k times its stored size (k for the application's render
    // target), scaled down and written into the package as kThumbnailEntry (deflated).
    // False when nothing was rendered or the entry could not be written.
    bool saveThumbnail();
};

} // namespace core
