#pragma once
// The sort orders of the community project list, with the query key that the project
// query sends for each and the title key of its entry in the home screen's sort menu. No
// sort order (an empty optional) sends no order key. Compared and hashed by case.

#include <array>
#include <string_view>

namespace community {

enum class ProjectSorting { parutionDate, downloadNumber, favoriteNumber };

inline constexpr ProjectSorting kDefaultProjectSorting = ProjectSorting::parutionDate;

// "order[datepublication]", "order[downloads]", "order[favorited]".
std::string_view queryKey(ProjectSorting sorting);
// "COMMUNITY_SORT_PARUTION_DATE", "COMMUNITY_SORT_DOWNLOAD_VALUE", "COMMUNITY_SORT_FAVORITE_VALUE".
std::string_view titleKey(ProjectSorting sorting);
// The entries of the sort menu, top to bottom: publication date, favourites, downloads.
const std::array<ProjectSorting, 3>& projectSortingMenuOrder();

} // namespace community
