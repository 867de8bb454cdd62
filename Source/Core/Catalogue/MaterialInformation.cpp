/*
 * Derives a material's names and file paths from its id, with the overlay suffix cut or kept as
 * each use needs.
 */
#include "Core/Catalogue/MaterialInformation.h"

#include "Core/Catalogue/DatabaseManagerTable.h"
#include "Platform/ResourceLocator.h"

namespace core {

std::string_view MaterialInformation::withoutOverlaySuffix(std::string_view id) {
    // Without a suffix find gives npos and substr keeps everything. The view points into the
    // caller's characters, which must outlive it.
    return id.substr(0, id.find(kOverlaySuffix));
}

std::string MaterialInformation::getId(bool withoutOverlay) const {
    return withoutOverlay ? std::string(withoutOverlaySuffix(id)) : id;
}

std::string MaterialInformation::getThumbnailPath(bool withoutOverlay) const {
    // An imported image serves as its own thumbnail, whatever `withoutOverlay` says.
    if (imported) return filePath;
    const std::string relative = "/Database/TexturesThumbnails/" + getId(withoutOverlay) + ".webp";
    const platform::ResourceLocator* locator = platform::ResourceLocator::getInstance();
    return locator ? locator->getPath(relative, true) : relative;
}

std::string MaterialInformation::getMaterialFileName() const {
    return id + ".mat";
}

std::string MaterialInformation::getTagId() const {
    return DatabaseManagerTable::joinTagWords(tags);
}

} // namespace core
