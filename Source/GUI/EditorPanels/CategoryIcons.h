#pragma once
// The image a category of the catalogue's home levels shows in its browser cell: a few
// categories share an icon or have one of another name (compared on the whole
// identifier), every other one has "browser_black_<identifier in lower case>_icon".
// Plain text in, plain text out: the shipped-data check under Tools/ uses it too.
// Any thread.

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>
#include <utility>

#include "GUI/Onboarding/CatalogueCategoryIds.h"

namespace editorpanels {

// The symbol a cell shows when the skin has no image of that name.
inline constexpr const char* kMissingCategoryIconSymbol = "snowflake";

namespace categoryicons_detail {

// Categories whose icon does not follow from their own identifier.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 20> kSharedIcons = {{
    {"Decoration", "browser_black_decorations_icon"},
    {"MobilierDeBureau", "browser_black_bureau_icon"},
    {"AbrisGarages", "browser_black_garageetatelier_icon"},
    {"RecentJoineries", "browser_black_history_icon"},
    {"RecentObjectsRooms", "browser_black_history_icon"},
    {"RecentObjectsFurnishings", "browser_black_history_icon"},
    {"RecentMaterials", "browser_black_history_icon"},
    {"FavoritesObjectsRooms", "browser_black_favorites_icon"},
    {"FavoritesObjectsFurnishings", "browser_black_favorites_icon"},
    {"FavoritesMaterials", "browser_black_favorites_icon"},
    {"Animaux", "browser_black_personnagesanimaux_icon"},
    {"GeometriesFormes", "browser_black_geometries_icon"},
    {"LampesLumieres", "browser_black_luminaires_icon"},
    {"EclairagesJardin", "browser_black_luminaires_icon"},
    {"Rideaux", "browser_black_tapisrideaux_icon"},
    {"SalonsDeJardin", "browser_black_jardinsterrasses_icon"},
    {"TablesDeJardin", "browser_black_tabouretsbancs_icon"},
    {"AssisesJardin", "browser_black_chaises_icon"},
    {"PlantesArbresFleurs", "browser_black_jardin_icon"},
    {"AccessoiresJardin", "browser_black_terrassesexterieurs_icon"},
}};

} // namespace categoryicons_detail

inline std::string categoryIconName(const std::string& categoryId) {
    for (const auto& [id, icon] : categoryicons_detail::kSharedIcons)
        if (categoryId == id) return std::string(icon);
    std::string lower = categoryId;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::string(onboarding::categoryIconPrefix) + lower + onboarding::categoryIconSuffix;
}

} // namespace editorpanels
