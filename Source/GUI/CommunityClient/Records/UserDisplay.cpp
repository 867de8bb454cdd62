/*
 * Maps each user page tab to its button's title key; a value outside the three enumerators gives
 * an empty view.
 */
#include "GUI/CommunityClient/Records/UserDisplay.h"

namespace community {

std::string_view titleKey(UserDisplay display) {
    switch (display) {
    case UserDisplay::projects:
        return "COMMUNITY_PROJECTS_BUTTON_TITLE";
    case UserDisplay::favorites:
        return "COMMUNITY_FAVORITES_BUTTON_TITLE";
    case UserDisplay::trophies:
        return "COMMUNITY_TROPHIES_BUTTON_TITLE";
    }
    return {};
}

} // namespace community
