/*
 * Two fixed lookups over the action enum: one gives the cases in a set order for callers to walk,
 * the other maps a case to the key of its title.
 */
#include "GUI/CommunityClient/Records/ActionType.h"

namespace community {

const std::array<ActionType, 4>& allActionTypes() {
    // Static storage keeps the returned reference valid after the call.
    static constexpr std::array<ActionType, 4> kAll = {ActionType::like, ActionType::favorite,
                                                       ActionType::share, ActionType::download};
    return kAll;
}

std::string_view titleKey(ActionType action) {
    switch (action) {
    case ActionType::like:
        return "COMMUNITY_LIKE_BUTTON_TITLE";
    case ActionType::favorite:
        return "COMMUNITY_FAVORITE_BUTTON_TITLE";
    case ActionType::share:
        return "COMMUNITY_SHARE_BUTTON_TITLE";
    case ActionType::download:
        return "COMMUNITY_DOWNLOAD_BUTTON_TITLE";
    }
    // Reached only by a value outside the four cases, such as a cast integer, which gets an empty
    // view.
    return {};
}

} // namespace community
