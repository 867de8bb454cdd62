#pragma once
// The tabs of a community user's page, with the title key of each tab button. A user page
// opens on `projects`. Compared and hashed by case.

#include <string_view>

namespace community {

enum class UserDisplay { projects, favorites, trophies };

inline constexpr UserDisplay kDefaultUserDisplay = UserDisplay::projects;

// "COMMUNITY_PROJECTS_BUTTON_TITLE", "COMMUNITY_FAVORITES_BUTTON_TITLE",
// "COMMUNITY_TROPHIES_BUTTON_TITLE".
std::string_view titleKey(UserDisplay display);

} // namespace community
