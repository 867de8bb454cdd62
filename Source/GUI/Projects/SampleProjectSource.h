#pragma once
// A project of the projects screens' harness samples: the fields a row shows, nothing on
// disk (or the package a sample wrote, when it gives one), nothing ever written.

#include <cstdint>
#include <string>

#include "GUI/Bindings/Project.h"

namespace projects {

struct SampleProjectRow {
    std::string name;
    std::string folder;
    std::uint64_t date = 0;
    float area = 0;
    std::int32_t rooms = 0;
    bool tutorial = false;
    // Empty: "/samples/<folder>/<name>.vmra" (no such file).
    std::string package;
};

class SampleProjectSource : public bindings::Project::Source {
public:
    explicit SampleProjectSource(SampleProjectRow row);

    std::string name(const bindings::Project&) override;
    std::string relativeDirectory(const bindings::Project&) override;
    std::string path(const bindings::Project&) override;
    std::uint64_t lastModificationDate(const bindings::Project&) override;
    float areaSize(const bindings::Project&) override;
    std::int32_t roomsNumber(const bindings::Project&) override;
    bool isTutoProject(const bindings::Project&) override;
    bool saveProjectAsVMRA(const bindings::Project&) override;
    bool saveThumbnail(const bindings::Project&) override;
    std::string galleryText(const bindings::Project&, bindings::Project::GalleryField) override;
    bool setGalleryText(const bindings::Project&, bindings::Project::GalleryField,
                        const std::string&) override;
    std::string language() override;

private:
    SampleProjectRow row_;
};

} // namespace projects
