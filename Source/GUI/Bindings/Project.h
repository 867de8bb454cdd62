#pragma once
// One project as the screens see it: a value holding the project's UUID, the path of its
// package when it was listed, and a shared pointer to what answers for it (its Source).
// Over the real core the Source is the ProjectManager wrapper's look-up, which finds the
// core record again on every call (by that path when the record there still has the
// UUID, else by the UUID), so a Project never points at a record the core has deleted: a
// project the core no longer has answers "", 0 or false and logs once at WARNING. In
// tests the Source is a testing::FakeProject with plain fields.
//
// Made fresh by every query of ProjectManager; copying one is cheap. Main thread only
// (asserted), except the static getThumbnailImage(path), which any thread may call.

#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "Platform/Image.h"

namespace bindings {

class Project {
public:
    // The community identifiers a project keeps in its meta data.
    enum class GalleryField { kId, kOriginalProjectId, kOwnerId, kCreatorId };

    // What answers for a project: the core's record, or a test's fake. Each operation is
    // given the project it is asked about.
    class Source {
    public:
        virtual ~Source() = default;
        virtual std::string name(const Project& project) = 0;
        // The package's folder relative to the projects root ("" for the root).
        virtual std::string relativeDirectory(const Project& project) = 0;
        // The package file's full path.
        virtual std::string path(const Project& project) = 0;
        // Milliseconds since 1970.
        virtual std::uint64_t lastModificationDate(const Project& project) = 0;
        // Square metres, as stored in the meta data.
        virtual float areaSize(const Project& project) = 0;
        virtual std::int32_t roomsNumber(const Project& project) = 0;
        virtual bool isTutoProject(const Project& project) = 0;
        virtual bool saveProjectAsVMRA(const Project& project) = 0;
        virtual bool saveThumbnail(const Project& project) = 0;
        virtual std::string galleryText(const Project& project, GalleryField field) = 0;
        // Stores the text, then writes the package's meta data at once; false when the
        // write failed or the project is gone.
        virtual bool setGalleryText(const Project& project, GalleryField field, const std::string& text) = 0;
        // The language dates are written in ("en", "fr").
        virtual std::string language() = 0;

        // The thread the source was made on, the only one its projects answer on.
        std::thread::id thread() const { return mThread; }

    private:
        std::thread::id mThread = std::this_thread::get_id();
    };

    // The thumbnail's side when the package has none.
    static constexpr int kBlankThumbnailSide = 355;

    Project(std::string uuid, std::string path, std::shared_ptr<Source> source);

    const std::string& getProjectUUID() const { return mUuid; }
    // The package's path when the project was listed; getVMRAPath is the current one.
    const std::string& listedPath() const { return mPath; }
    const std::shared_ptr<Source>& source() const { return mSource; }

    std::string getName() const;
    std::string getVMRARelativeSubDirectories() const;
    std::string getVMRAPath() const;
    std::uint64_t getLastModificationDate() const;
    // The date in whole seconds as "dd MMM HH:mm:ss" ("01 Jan 00:16:40") in the facade's
    // language and the local time zone.
    std::string getFormattedLastModificationDate() const;
    float getAreaSize() const;
    std::int32_t getRoomsNumber() const;
    bool getIsTutoProject() const;
    // getThumbnailImage(path) on the package's current path.
    platform::Image getThumbnailImage() const;
    // The PNG picture of the package's "project.proto.bmp" entry; a white square of
    // kBlankThumbnailSide when the file is no package, has no such entry or the entry does
    // not decode. Reads through an archive reader of its own: safe on any thread.
    static platform::Image getThumbnailImage(const std::string& path);
    // Writes the package; the flag is accepted and not used.
    bool saveProjectAsVMRA(bool flag);
    // Renders the thumbnail and stores it in the package.
    bool saveProjectThumbnail();

    // The community identifiers; each setter writes the package's meta data at once.
    std::string getGalleryId() const;
    void setGalleryId(const std::string& id);
    std::string getGalleryOriginalProjectId() const;
    void setGalleryOriginalProjectId(const std::string& id);
    std::string getGalleryOwnerId() const;
    void setGalleryOwnerId(const std::string& id);
    std::string getGalleryCreatorId() const;
    void setGalleryCreatorId(const std::string& id);

    // The date formatting of getFormattedLastModificationDate, for one language.
    static std::string formatModificationDate(std::uint64_t milliseconds, const std::string& language);

private:
    bool onMainThread() const;

    std::string mUuid;
    std::string mPath;
    std::shared_ptr<Source> mSource;
};

} // namespace bindings
