/*
 * Answers what a project asks of its source from one fixed row held in memory. Reads give back the
 * row's fields whichever project is passed, and the writing calls do nothing and report false.
 */
#include "GUI/Projects/SampleProjectSource.h"

#include <utility>

namespace projects {

SampleProjectSource::SampleProjectSource(SampleProjectRow row) : row_(std::move(row)) {}

std::string SampleProjectSource::name(const bindings::Project&) {
    return row_.name;
}

std::string SampleProjectSource::relativeDirectory(const bindings::Project&) {
    return row_.folder;
}

std::string SampleProjectSource::path(const bindings::Project&) {
    // A given package is returned as it stands. Otherwise folder "A" and name "B" give
    // "/samples/A/B.vmra", while an empty folder drops its slash too and gives "/samples/B.vmra".
    if (!row_.package.empty()) return row_.package;
    return "/samples/" + (row_.folder.empty() ? std::string() : row_.folder + "/") + row_.name + ".vmra";
}

std::uint64_t SampleProjectSource::lastModificationDate(const bindings::Project&) {
    return row_.date;
}

float SampleProjectSource::areaSize(const bindings::Project&) {
    return row_.area;
}

std::int32_t SampleProjectSource::roomsNumber(const bindings::Project&) {
    return row_.rooms;
}

bool SampleProjectSource::isTutoProject(const bindings::Project&) {
    return row_.tutorial;
}

bool SampleProjectSource::saveProjectAsVMRA(const bindings::Project&) {
    return false;
}

bool SampleProjectSource::saveThumbnail(const bindings::Project&) {
    return false;
}

// Empty for every field, in keeping with setGalleryText, which stores nothing.
std::string SampleProjectSource::galleryText(const bindings::Project&, bindings::Project::GalleryField) {
    return {};
}

bool SampleProjectSource::setGalleryText(const bindings::Project&, bindings::Project::GalleryField,
                                         const std::string&) {
    return false;
}

std::string SampleProjectSource::language() {
    return "en";
}

} // namespace projects
