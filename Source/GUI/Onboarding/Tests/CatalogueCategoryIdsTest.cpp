// The catalogue category lists the editor walks, the category icon names and the support
// mail's fixed texts.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "GUI/Onboarding/CatalogueCategoryIds.h"
#include "GUI/Onboarding/SupportMailTexts.h"

namespace {

using namespace onboarding;

// Pins size, both ends and uniqueness of each list, then which ids occur in more than one list. A
// deliberate change to a list has to be made in this table too.
TEST(CatalogueCategoryIds, ListsKeepTheirOrderAndShareOnlyTwoIds) {
    struct Case {
        const char* name;
        std::span<const char* const> ids;
        size_t size;
        std::string first;
        std::string last;
    };
    const std::vector<Case> cases = {
        {"joinery", joineryCategoryIds, 9, "Portes", "RecentJoineries"},
        {"rooms", roomCategoryIds, 33, "Salon", "AccessoiresJardin"},
        {"furnishings", furnishingCategoryIds, 37, "Canapes", "CuisinesMeublesHauts"},
    };
    std::map<std::string, int> listsHolding;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fatal on purpose: front() and back() on an empty span are undefined, so the test must
        // stop before them.
        ASSERT_EQ(c.ids.size(), c.size);
        EXPECT_EQ(c.ids.front(), c.first);
        EXPECT_EQ(c.ids.back(), c.last);
        std::set<std::string> seen;
        for (const char* id : c.ids) {
            // insert() reports false in second when the id was already there.
            EXPECT_TRUE(seen.insert(id).second) << id << " twice in one list";
            // Counts lists, not occurrences, as long as the uniqueness check above holds: an id in
            // rooms and furnishings ends at 2.
            ++listsHolding[id];
        }
    }
    std::set<std::string> shared;
    for (const auto& [id, lists] : listsHolding)
        if (lists > 1) shared.insert(id);
    EXPECT_EQ(shared, (std::set<std::string>{"Divers", "TapisRideaux"}));
    // Ids are compared as they stand: this one is lower case in the catalogue.
    EXPECT_EQ(std::string(roomCategoryIds[22]), "objects");
}

TEST(CatalogueCategoryIds, FixedTextsOfIconNamesAndSupportMail) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {categoryIconPrefix, "browser_black_"}, {categoryIconSuffix, "_icon"},
        {supportMailSubject, "Crash report"},   {deviceModelPrefix, "Device model: "},
        {osVersionPrefix, "iOS version: "},     {datePrefix, "Date: "},
    };
    // Converted to std::string because comparing two const char* would compare addresses, not
    // characters.
    for (const auto& [text, expected] : cases) EXPECT_EQ(std::string(text), expected);
}

} // namespace
