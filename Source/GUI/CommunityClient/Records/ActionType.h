#pragma once
// The actions offered on a shared project, in the order of their buttons on the project's
// page, with the title key of each button. Compared and hashed by case.

#include <array>
#include <string_view>

namespace community {

enum class ActionType { like, favorite, share, download };

// like, favorite, share, download.
const std::array<ActionType, 4>& allActionTypes();
// "COMMUNITY_LIKE_BUTTON_TITLE" and so on.
std::string_view titleKey(ActionType action);

} // namespace community
