/*
 * Turns an activity number into a localisation key and looks the text up anew on each call,
 * keeping no copy.
 */
#include "GUI/CommunityClient/ActivityLabel.h"

#include "GUI/CommunityClient/Localization.h"

namespace community {

std::string activityLabel(int64_t activity) {
    switch (activity) {
    case 1:
        return localized("PROFILE_EDIT_ARTISAN_LABEL_TEXT");
    case 3:
        return localized("PROFILE_EDIT_ARCHITECT_LABEL_TEXT");
    case 4:
        return localized("PROFILE_EDIT_STUDENT_LABEL_TEXT");
    case 5:
        return localized("PROFILE_EDIT_ESTATE_AGENT_LABEL_TEXT");
    case 6:
        return localized("PROFILE_EDIT_INDIVIDUAL_LABEL_TEXT");
    case 7:
        return localized("PROFILE_EDIT_OTHER_LABEL_TEXT");
    case 8:
        return localized("PROFILE_EDIT_INTERIOR_DESIGNER_LABEL_TEXT");
    // No look-up happens here: 2, for example, falls through to the empty text like a negative
    // number.
    default:
        return "";
    }
}

} // namespace community
