/*
 * Answers queries about one catalogue object, partly from its own fields and partly by passing its
 * id to the services that hold its size and its new mark.
 */
#include "Core/Catalogue/ObjectInformation.h"

#include <algorithm>

#include "Core/Catalogue/CatalogueModelDimensions.h"
#include "Core/Catalogue/CatalogueSettings.h"
#include "Core/Catalogue/DatabaseManager.h"
#include "Core/Catalogue/DatabaseManagerTable.h"
#include "Platform/FileHelper.h"
#include "Platform/ResourceLocator.h"

namespace core {

namespace {

std::string iconPath(const std::string& name) {
    const platform::ResourceLocator* locator = platform::ResourceLocator::getInstance();
    const std::string relative = "/Database/Icon@2x/" + name + "@2x.webp";
    // Without a locator the relative path itself is returned, so callers still get a name.
    return locator ? locator->getPath(relative, true) : relative;
}

} // namespace

const std::string& ObjectInformation::getTitle() const {
    // The index is not checked here, so the current language must have a position in `titles`.
    return titles[static_cast<size_t>(DatabaseManager::currentLanguageIndex())];
}

std::string ObjectInformation::getThumbnailPath() const {
    // The double "_preview" image is the newer, larger rendering; not every object has one.
    std::string path = iconPath(id + "_preview_preview");
    if (platform::FileHelper::exists(path)) return path;
    return iconPath(id + "_preview");
}

std::string ObjectInformation::getTagId() const {
    return DatabaseManagerTable::joinTagWords(tags);
}

bool ObjectInformation::hasTag(const std::string& tag) const {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

std::string ObjectInformation::getLocatedDimensions() const {
    CatalogueModelDimensions* dimensions = CatalogueModelDimensions::getInstance();
    return dimensions ? dimensions->modelDimensionsText(id) : std::string();
}

bool ObjectInformation::isNew() const {
    return CatalogueSettings::isNew(CatalogueSettings::NewStatusMap::kObjects, id);
}

void ObjectInformation::setIsOld() const {
    // Changes the settings and not this record, which lets the method be const and work through
    // the const pointers others keep.
    CatalogueSettings::setIsOld(CatalogueSettings::NewStatusMap::kObjects, id);
}

} // namespace core
