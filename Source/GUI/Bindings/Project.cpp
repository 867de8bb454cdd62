/*
 * Answers a screen's questions about one project by passing each to the shared Source, with the
 * project itself as argument so that the source knows which one is meant. No answer is kept here:
 * getters ask again and setters write through. Calls that reach the source pass onMainThread()
 * first, and a false there gives the empty answer with the source untouched. The date text is
 * worked out here with ICU, from the source's milliseconds and language.
 */
#include "GUI/Bindings/Project.h"

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <utility>

#include "Platform/Assert.h"

namespace bindings {

Project::Project(std::string uuid, std::string path, std::shared_ptr<Source> source)
    : mUuid(std::move(uuid)), mPath(std::move(path)), mSource(std::move(source)) {}

// The null test must come first, because the expected thread is read from the source itself.
bool Project::onMainThread() const {
    VMR_ASSERT(mSource != nullptr && std::this_thread::get_id() == mSource->thread(), false,
               "a project is asked on the main thread only");
    return true;
}

std::string Project::getName() const {
    return onMainThread() ? mSource->name(*this) : std::string();
}
std::string Project::getVMRARelativeSubDirectories() const {
    return onMainThread() ? mSource->relativeDirectory(*this) : std::string();
}
std::string Project::getVMRAPath() const {
    return onMainThread() ? mSource->path(*this) : std::string();
}
std::uint64_t Project::getLastModificationDate() const {
    return onMainThread() ? mSource->lastModificationDate(*this) : 0;
}
std::string Project::getFormattedLastModificationDate() const {
    if (!onMainThread()) return std::string();
    return formatModificationDate(mSource->lastModificationDate(*this), mSource->language());
}
float Project::getAreaSize() const {
    return onMainThread() ? mSource->areaSize(*this) : 0.0f;
}
std::int32_t Project::getRoomsNumber() const {
    return onMainThread() ? mSource->roomsNumber(*this) : 0;
}
bool Project::getIsTutoProject() const {
    return onMainThread() && mSource->isTutoProject(*this);
}
// Asks for the current path, not mPath, so a package moved since the listing is still found. An
// empty path ends in the blank square.
platform::Image Project::getThumbnailImage() const {
    return getThumbnailImage(getVMRAPath());
}
bool Project::saveProjectAsVMRA(bool) {
    return onMainThread() && mSource->saveProjectAsVMRA(*this);
}
bool Project::saveProjectThumbnail() {
    return onMainThread() && mSource->saveThumbnail(*this);
}

// The four identifiers share one pair of source calls, and the GalleryField picks the text. A
// getter and its setter must name the same field.
std::string Project::getGalleryId() const {
    return onMainThread() ? mSource->galleryText(*this, GalleryField::kId) : std::string();
}
void Project::setGalleryId(const std::string& id) {
    if (onMainThread()) mSource->setGalleryText(*this, GalleryField::kId, id);
}
std::string Project::getGalleryOriginalProjectId() const {
    return onMainThread() ? mSource->galleryText(*this, GalleryField::kOriginalProjectId) : std::string();
}
void Project::setGalleryOriginalProjectId(const std::string& id) {
    if (onMainThread()) mSource->setGalleryText(*this, GalleryField::kOriginalProjectId, id);
}
std::string Project::getGalleryOwnerId() const {
    return onMainThread() ? mSource->galleryText(*this, GalleryField::kOwnerId) : std::string();
}
void Project::setGalleryOwnerId(const std::string& id) {
    if (onMainThread()) mSource->setGalleryText(*this, GalleryField::kOwnerId, id);
}
std::string Project::getGalleryCreatorId() const {
    return onMainThread() ? mSource->galleryText(*this, GalleryField::kCreatorId) : std::string();
}
void Project::setGalleryCreatorId(const std::string& id) {
    if (onMainThread()) mSource->setGalleryText(*this, GalleryField::kCreatorId, id);
}

// For example, 1000999 ms divides to 1000 whole seconds and becomes 1000000.0 ms, shown as "01 Jan
// 00:16:40" in UTC. Zero is formatted like any other value, as the first moment of 1970.
std::string Project::formatModificationDate(std::uint64_t milliseconds, const std::string& language) {
    // Whole seconds: the list shows no fraction, and a date rounded up would run ahead.
    const UDate date = static_cast<UDate>(milliseconds / 1000) * 1000.0;
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat format(icu::UnicodeString("dd MMM HH:mm:ss", -1, US_INV),
                                 icu::Locale::createCanonical(language.c_str()), status);
    // On failure the format is unusable, so the text stays empty.
    if (U_FAILURE(status)) return std::string();
    // The zone of the moment (TZ, else the system's), not the one ICU read at its first use.
    format.adoptTimeZone(icu::TimeZone::detectHostTimeZone());
    icu::UnicodeString text;
    // Called through the base class to select its overload that takes a date and appends to a
    // string.
    static_cast<const icu::DateFormat&>(format).format(date, text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

} // namespace bindings
