/*
 * Holds a private heap copy of a core material record and answers the screens from it. The
 * thumbnail takes the longest path: the image's location is chosen by whether the material was
 * imported, the file is loaded, and a white square replaces a failed load. A move leaves mRecord
 * null, and the getters dereference it unchecked.
 */
#include "GUI/Bindings/MaterialInformation.h"

#include <cstring>

#include "Core/Catalogue/CatalogueImportedTextures.h"
#include "Core/Catalogue/MaterialInformation.h"
#include "Platform/ImageFile.h"

namespace bindings {

namespace {

// The image starts with undefined pixels, so each byte is set to 0xFF, which is white in RGB; an
// image that came out null has no bytes to fill.
platform::Image whiteSquare(int side) {
    platform::Image image(side, side, platform::ImageLayout::kRGB, platform::Image::kUninitialised);
    if (!image.isNull()) std::memset(image.data(), 0xFF, image.byteSize());
    return image;
}

// Where an imported material's image is: its path as the record keeps it, or, for one kept
// by its file name (a favourite read back from the application's data file), that name in
// the imported-textures folder.
std::string importedImagePath(const std::string& path) {
    // "/a/oak.png" is returned as it is and "oak.png" becomes the folder, "/" and "oak.png". An
    // empty path stays empty instead of turning into the folder itself.
    if (path.empty() || path.front() == '/') return path;
    core::CatalogueImportedTextures* imported = core::CatalogueImportedTextures::getInstance();
    return imported != nullptr ? imported->getImportedTexturesPath() + "/" + path : path;
}

} // namespace

MaterialInformation::MaterialInformation(const core::MaterialInformation& record)
    : mRecord(std::make_unique<core::MaterialInformation>(record)) {}

// Defined here because unique_ptr needs the complete core type to delete it, and the header only
// declares that type.
MaterialInformation::~MaterialInformation() = default;

MaterialInformation::MaterialInformation(const MaterialInformation& other)
    : mRecord(std::make_unique<core::MaterialInformation>(*other.mRecord)) {}

MaterialInformation& MaterialInformation::operator=(const MaterialInformation& other) {
    if (this == &other) return *this;
    // A moved-from target has no record to assign into, so it gets a new one; the source must
    // still hold its own.
    if (mRecord)
        *mRecord = *other.mRecord;
    else
        mRecord = std::make_unique<core::MaterialInformation>(*other.mRecord);
    return *this;
}

MaterialInformation::MaterialInformation(MaterialInformation&& other) noexcept = default;
MaterialInformation& MaterialInformation::operator=(MaterialInformation&& other) noexcept = default;

std::string MaterialInformation::getId() const {
    return mRecord->getId(true);
}

platform::Image MaterialInformation::getMaterialThumbnail() const {
    const std::string path =
        mRecord->imported ? importedImagePath(mRecord->filePath) : mRecord->getThumbnailPath(true);
    platform::Image image = platform::ImageFile::loadPlatformImage(path);
    // Without std::move the conditional would copy the loaded image, since its other branch is a
    // temporary.
    return image.isNull() ? whiteSquare(kBlankThumbnailSide) : std::move(image);
}

std::string MaterialInformation::getTagId() const {
    return mRecord->getTagId();
}

std::string MaterialInformation::getCategoryId() const {
    return mRecord->getCategoryId();
}

bool MaterialInformation::hasVRMapping() const {
    return mRecord->hasVRMapping;
}

bool MaterialInformation::getColored() const {
    return mRecord->isColored();
}

Rgb MaterialInformation::getOverlayColor() const {
    // A component of 51 gives 0.2, and 255 gives 1.
    return {mRecord->overlayColor.x / 255.0f, mRecord->overlayColor.y / 255.0f,
            mRecord->overlayColor.z / 255.0f};
}

} // namespace bindings
