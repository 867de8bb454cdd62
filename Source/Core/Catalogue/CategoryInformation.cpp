/*
 * Derives a category's image name from its id and keeps its new status in the settings, not the
 * record.
 */
#include "Core/Catalogue/CategoryInformation.h"

#include "Core/Catalogue/CatalogueSettings.h"
#include "Utilities/StringHelper.h"

namespace core {

std::string CategoryInformation::getThumbnailPath() const {
    // "RecentMaterials" gives "browser_recentMaterialsButton.svg".
    return "browser_" + utilities::StringHelper::lowerFirst(id) + "Button.svg";
}

bool CategoryInformation::isNew() const {
    return CatalogueSettings::isNew(CatalogueSettings::NewStatusMap::kCategories, id);
}

// Const because only the settings' map changes; without registered settings the category stays
// new.
void CategoryInformation::setIsOld() const {
    CatalogueSettings::setIsOld(CatalogueSettings::NewStatusMap::kCategories, id);
}

} // namespace core
