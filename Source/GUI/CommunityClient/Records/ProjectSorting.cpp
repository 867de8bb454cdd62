/*
 * Maps each sort order to its fixed texts and holds the menu's own order of the entries.
 */
#include "GUI/CommunityClient/Records/ProjectSorting.h"

namespace community {

std::string_view queryKey(ProjectSorting sorting) {
    switch (sorting) {
    case ProjectSorting::parutionDate:
        return "order[datepublication]";
    case ProjectSorting::downloadNumber:
        return "order[downloads]";
    case ProjectSorting::favoriteNumber:
        return "order[favorited]";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return {};
}

std::string_view titleKey(ProjectSorting sorting) {
    switch (sorting) {
    case ProjectSorting::parutionDate:
        return "COMMUNITY_SORT_PARUTION_DATE";
    case ProjectSorting::downloadNumber:
        return "COMMUNITY_SORT_DOWNLOAD_VALUE";
    case ProjectSorting::favoriteNumber:
        return "COMMUNITY_SORT_FAVORITE_VALUE";
    }
    return {};
}

const std::array<ProjectSorting, 3>& projectSortingMenuOrder() {
    // Static, so the returned reference stays valid. Favourites come before downloads here, unlike
    // in the enum, so a menu index is not an enum value.
    static constexpr std::array<ProjectSorting, 3> kOrder = {
        ProjectSorting::parutionDate, ProjectSorting::favoriteNumber, ProjectSorting::downloadNumber};
    return kOrder;
}

} // namespace community
