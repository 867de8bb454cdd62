#pragma once
// A project with plain fields in place of a core record, for screen tests and the tests of
// the bridge's own rules: what the Project made from it answers is what the test set, and
// what it was asked to write is counted. Main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "GUI/Bindings/Project.h"

namespace bindings::testing {

class FakeProject : public Project::Source, public std::enable_shared_from_this<FakeProject> {
public:
    // A fake of that UUID and name, held at the root under "/projects/<name>.vmra".
    static std::shared_ptr<FakeProject> make(const std::string& uuid, const std::string& name);
    // The Project it answers for.
    Project project() { return Project(uuid, packagePath, shared_from_this()); }

    std::string uuid;
    std::string projectName;
    std::string folder;
    std::string packagePath;
    std::uint64_t modificationDate = 0;
    float area = 0.0f;
    std::int32_t rooms = 0;
    bool tutorial = false;
    std::string galleryId;
    std::string galleryOriginalProjectId;
    std::string galleryOwnerId;
    std::string galleryCreatorId;
    std::string dateLanguage = "en";
    // What the writes answer.
    bool writesSucceed = true;
    // How often each write was asked.
    int packageWrites = 0;
    int thumbnailWrites = 0;
    int metaDataWrites = 0;

    std::string name(const Project&) override { return projectName; }
    std::string relativeDirectory(const Project&) override { return folder; }
    std::string path(const Project&) override { return packagePath; }
    std::uint64_t lastModificationDate(const Project&) override { return modificationDate; }
    float areaSize(const Project&) override { return area; }
    std::int32_t roomsNumber(const Project&) override { return rooms; }
    bool isTutoProject(const Project&) override { return tutorial; }
    bool saveProjectAsVMRA(const Project&) override {
        ++packageWrites;
        return writesSucceed;
    }
    bool saveThumbnail(const Project&) override {
        ++thumbnailWrites;
        return writesSucceed;
    }
    std::string galleryText(const Project&, Project::GalleryField field) override { return gallery(field); }
    bool setGalleryText(const Project&, Project::GalleryField field, const std::string& text) override {
        gallery(field) = text;
        ++metaDataWrites;
        return writesSucceed;
    }
    std::string language() override { return dateLanguage; }

private:
    std::string& gallery(Project::GalleryField field);
};

} // namespace bindings::testing
