/*
 * A table indexed by the case value gives each category its text and title key. The way back, from
 * text to category, walks the cases and compares each one's text, and the localized title is
 * looked up by the title key.
 */
#include "GUI/CommunityClient/Records/CommunityTagCategory.h"

#include "GUI/CommunityClient/Localization.h"

namespace community {

namespace {

// The case value is the row index, with no range check: style is 2 and picks "cat.style". A new
// case therefore needs a row at the same position, and an entry in allCases() for fromText to find
// it.
struct Row {
    std::string_view text;
    std::string_view titleKey;
};

// By case, in the order of CommunityTagCategory::Case.
constexpr Row kCategoryRows[] = {
    {"cat.type", "COMMUNITY_TAG_CATEGORY_TYPE"},
    {"cat.archi", "COMMUNITY_TAG_CATEGORY_ARCHI"},
    {"cat.style", "COMMUNITY_TAG_CATEGORY_STYLE"},
    {"cat.caract", "COMMUNITY_TAG_CATEGORY_CARACT"},
};

} // namespace

// "cat.style" matches at the third case, while "Cat.style" or "" runs through all four and gives
// none.
std::optional<CommunityTagCategory> CommunityTagCategory::fromText(std::string_view text) {
    for (const CommunityTagCategory category : allCases())
        if (category.text() == text) return category;
    return std::nullopt;
}

const std::array<CommunityTagCategory, 4>& CommunityTagCategory::allCases() {
    static constexpr std::array<CommunityTagCategory, 4> kAll = {type, archi, style, caract};
    return kAll;
}

std::string_view CommunityTagCategory::text() const {
    return kCategoryRows[case_].text;
}

std::string_view CommunityTagCategory::titleKey() const {
    return kCategoryRows[case_].titleKey;
}

std::string CommunityTagCategory::localizedTitle() const {
    return localized(std::string(titleKey()));
}

} // namespace community
