// The tag records, the four tag categories and the fixed vocabulary of the community
// listings: strict reading, the exact taxonomy match, the order of the cases and the
// keys that the screens look up.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "GUI/CommunityClient/Localization.h"
#include "GUI/CommunityClient/Records/ActionType.h"
#include "GUI/CommunityClient/Records/CommunityTag.h"
#include "GUI/CommunityClient/Records/CommunityTagCategory.h"
#include "GUI/CommunityClient/Records/CommunityTagLocalized.h"
#include "GUI/CommunityClient/Records/DecodeList.h"
#include "GUI/CommunityClient/Records/ProjectSorting.h"
#include "GUI/CommunityClient/Records/UserDisplay.h"
#include "Platform/BuildTree.h"
#include "Utilities/CSV.h"

namespace community {
namespace {

using Category = CommunityTagCategory;

// An unknown member such as "extra" is ignored and an unknown taxonomy is kept, but one entry with
// a missing or mistyped field fails the whole list.
TEST(CommunityTagLocalizedRecord, ReadsAnEntryOfTheTagList) {
    const std::optional<std::vector<CommunityTagLocalized>> list = decodeList<CommunityTagLocalized>(
        R"([{"tag_slug":"wood","tag_taxonomy":"cat.style","content":"Wood","extra":[1]},)"
        R"({"tag_slug":"loft","tag_taxonomy":"cat.other","content":"Loft"}])");
    // The list must exist before it is dereferenced, so a failed decode ends the test here.
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0], (CommunityTagLocalized{"wood", "cat.style", "Wood"}));
    EXPECT_EQ((*list)[0].category(), Category::style);
    EXPECT_EQ((*list)[1].category(), std::nullopt) << "stays in the list, under no category";

    // The good entry comes first, so the faulty one is at index 1 and the error text has to
    // contain "[1]". An error that named the wrong entry, or none, would fail the check.
    const std::string good = R"({"tag_slug":"wood","tag_taxonomy":"cat.style","content":"Wood"})";
    for (const char* bad : {
             R"({"tag_slug":"brick","tag_taxonomy":"cat.style"})",
             R"({"tag_slug":"brick","tag_taxonomy":"cat.style","content":null})",
             R"({"tag_slug":"brick","tag_taxonomy":"cat.style","content":3})",
             R"({"tag_taxonomy":"cat.style","content":"Brick"})",
             R"({"tag_slug":"brick","content":"Brick"})",
         }) {
        std::string error;
        EXPECT_FALSE(decodeList<CommunityTagLocalized>("[" + good + "," + bad + "]", &error)) << bad;
        EXPECT_NE(error.find("[1]"), std::string::npos) << error;
    }
}

TEST(CommunityTagRecord, ReadsStrictlyAndComparesEveryField) {
    // Only "id" and "taxonomy" are required. A null name reads the same as an absent one.
    const std::optional<CommunityTag> bare =
        decodeJson<CommunityTag>(R"({"id":"t1","name":null,"taxonomy":"cat.type"})");
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->name);
    EXPECT_FALSE(bare->date);
    EXPECT_FALSE(bare->isValid);
    EXPECT_EQ(bare->category(), Category::type);

    const std::optional<CommunityTag> valid =
        decodeJson<CommunityTag>(R"({"id":"t1","taxonomy":"cat.type","valid":1})");
    ASSERT_TRUE(valid);
    EXPECT_EQ(valid->isValid, 1);

    // The same instant in UTC and two hours ahead.
    const auto utc = decodeJson<CommunityTag>(R"({"id":"t","taxonomy":"x","date":"2021-05-04T10:00:00Z"})");
    // 12:00 at +02:00 is 10:00 UTC, so the two records are equal only if the date is compared as
    // an instant and not as its text.
    const auto ahead =
        decodeJson<CommunityTag>(R"({"id":"t","taxonomy":"x","date":"2021-05-04T12:00:00+02:00"})");
    ASSERT_TRUE(utc && ahead);
    EXPECT_EQ(*utc, *ahead);

    // One bad member fails the record, even an optional one: "valid" must be a whole number and
    // not text, and a date needs a time and a zone but no fraction of a second.
    for (const char* failing : {
             R"({"id":"t1","taxonomy":"cat.type","valid":"1"})",
             R"({"id":"t1","taxonomy":"cat.type","valid":1.5})",
             R"({"id":"t1"})",
             R"({"id":1,"taxonomy":"cat.type"})",
             R"({"taxonomy":"cat.type"})",
             R"({"id":"t","taxonomy":"x","date":"2021-05-04T10:00:00.500Z"})",
             R"({"id":"t","taxonomy":"x","date":"2021-05-04"})",
             R"({"id":"t","taxonomy":"x","date":"2021-05-04T10:00:00"})",
         })
        EXPECT_FALSE(decodeJson<CommunityTag>(failing)) << failing;

    // 1620122400 seconds is 2021-05-04T10:00:00Z, the date expected in the encoded text below.
    CommunityTag full{"t1", "Wood", "cat.style", CommunityDate::fromUnixSeconds(1620122400), 1};
    const CommunityTag same = full;
    EXPECT_EQ(full, same);
    // Each check starts again from the full record and changes a single field, so a failure points
    // at the comparison of that field.
    CommunityTag other = full;
    other.name.reset();
    EXPECT_NE(full, other) << "an absent name equals only an absent one";
    other = full;
    other.isValid = 0;
    EXPECT_NE(full, other);
    other = full;
    other.date = CommunityDate::fromUnixSeconds(1620122401);
    EXPECT_NE(full, other);
    // The member isValid is written under the key "valid", and the order of the keys is part of
    // the expected text.
    EXPECT_EQ(encodeJson(full),
              R"({"id":"t1","name":"Wood","taxonomy":"cat.style","date":"2021-05-04T10:00:00Z",)"
              R"("valid":1})");
}

// The misses differ from a real taxonomy by one detail each, such as a capital, a lost letter, a
// space at either end or the missing prefix, so trimming, case folding or prefix matching would
// show up.
TEST(CommunityTagCategoryTest, MatchesTheTaxonomyExactly) {
    struct Case {
        std::string_view text;
        std::optional<Category> category;
    };
    // The last case gives its length of 10 explicitly: nine letters and signs of "cat.style" plus
    // a zero byte. A comparison that stopped at the zero byte would wrongly accept it.
    const Case cases[] = {
        {"cat.type", Category::type},
        {"cat.archi", Category::archi},
        {"cat.style", Category::style},
        {"cat.caract", Category::caract},
        {"cat.Style", std::nullopt},
        {"cat.styl", std::nullopt},
        {"cat.style ", std::nullopt},
        {" cat.style", std::nullopt},
        {"style", std::nullopt},
        {"", std::nullopt},
        {std::string_view("cat.style\0", 10), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Category::fromText(c.text), c.category) << "'" << c.text << "'";

    // The size is asserted first because the indexes 0 to 3 below would otherwise read past the
    // end of a shorter list.
    ASSERT_EQ(Category::allCases().size(), 4u);
    EXPECT_EQ(Category::allCases()[0], Category::type);
    EXPECT_EQ(Category::allCases()[1], Category::archi);
    EXPECT_EQ(Category::allCases()[2], Category::style);
    EXPECT_EQ(Category::allCases()[3], Category::caract);
    // Each category must come back from its own text, which ties text() and fromText() together.
    for (const Category category : Category::allCases()) {
        EXPECT_EQ(Category::fromText(category.text()), category);
    }
    EXPECT_EQ(Category(Category::caract).titleKey(), "COMMUNITY_TAG_CATEGORY_CARACT");

    // A category keys a map of the tag groups.
    std::unordered_map<Category, std::vector<std::string>> groups;
    // Two tags under one category share a map entry, so three insertions give two groups. This
    // needs equal categories to have equal hashes.
    groups[Category::style].push_back("wood");
    groups[Category::style].push_back("brick");
    groups[Category::archi].push_back("loft");
    EXPECT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[Category::style].size(), 2u);
}

TEST(CommunityTagCategoryTest, LocalizedTitleFallsBackToTheKey) {
    // Installs a look-up for the test's span and puts the previous one back.
    struct ScopedLookup {
        // Installing returns the look-up that was there before, which the destructor puts back, so
        // later tests in the same process are not affected.
        explicit ScopedLookup(LocalizedTextLookup lookup)
            : previous(installLocalizedTextLookup(std::move(lookup))) {}
        ~ScopedLookup() { installLocalizedTextLookup(std::move(previous)); }
        LocalizedTextLookup previous;
    };
    {
        // As the core's localiser does: the text when the table has one, else the key.
        ScopedLookup lookup([](const std::string& key) -> std::string {
            return key == "COMMUNITY_TAG_CATEGORY_STYLE" ? "Style" : key;
        });
        EXPECT_EQ(Category(Category::style).localizedTitle(), "Style");
        // The look-up returns the key itself for a text it lacks, and the title passes that on.
        EXPECT_EQ(Category(Category::archi).localizedTitle(), "COMMUNITY_TAG_CATEGORY_ARCHI");
    }
    // An empty look-up stands for an application that installed none; the title must then be the
    // key, without calling the empty function.
    ScopedLookup none{LocalizedTextLookup()};
    EXPECT_EQ(Category(Category::type).localizedTitle(), "COMMUNITY_TAG_CATEGORY_TYPE");
}

TEST(ListingChoices, CarryTheirQueryAndTitleKeys) {
    EXPECT_EQ(kDefaultProjectSorting, ProjectSorting::parutionDate);
    EXPECT_EQ(queryKey(ProjectSorting::parutionDate), "order[datepublication]");
    EXPECT_EQ(queryKey(ProjectSorting::downloadNumber), "order[downloads]");
    EXPECT_EQ(queryKey(ProjectSorting::favoriteNumber), "order[favorited]");
    EXPECT_EQ(titleKey(ProjectSorting::downloadNumber), "COMMUNITY_SORT_DOWNLOAD_VALUE");
    // The menu puts favorites before downloads, and the array comparison fixes that order as well
    // as the members.
    EXPECT_EQ(projectSortingMenuOrder(),
              (std::array<ProjectSorting, 3>{ProjectSorting::parutionDate, ProjectSorting::favoriteNumber,
                                             ProjectSorting::downloadNumber}));

    EXPECT_EQ(kDefaultUserDisplay, UserDisplay::projects);
    EXPECT_EQ(titleKey(UserDisplay::trophies), "COMMUNITY_TROPHIES_BUTTON_TITLE");

    EXPECT_EQ(allActionTypes(), (std::array<ActionType, 4>{ActionType::like, ActionType::favorite,
                                                           ActionType::share, ActionType::download}));
    EXPECT_EQ(titleKey(ActionType::share), "COMMUNITY_SHARE_BUTTON_TITLE");
}

// Collects the title keys of all four kinds of choice, then requires each to be distinct and to
// have a complete row in the localization table.
TEST(ListingChoices, EveryTitleKeyHasShippedTexts) {
    std::vector<std::string_view> keys;
    for (const Category category : Category::allCases()) keys.push_back(category.titleKey());
    for (const ProjectSorting sorting : projectSortingMenuOrder()) keys.push_back(titleKey(sorting));
    for (const UserDisplay display : {UserDisplay::projects, UserDisplay::favorites, UserDisplay::trophies})
        keys.push_back(titleKey(display));
    for (const ActionType action : allActionTypes()) keys.push_back(titleKey(action));
    // A set drops repeated keys, so its size equals the list's only when no key occurs twice.
    EXPECT_EQ(std::set<std::string_view>(keys.begin(), keys.end()).size(), keys.size()) << "a key used twice";

    utilities::CSVTable rows;
    // An unreadable table ends the test here; otherwise every key would be reported as lacking its
    // texts.
    ASSERT_TRUE(
        utilities::readCSV(std::string(platform::BuildTree::dataFolder()) + "/localization.csv", rows));
    std::set<std::string> shipped;
    // A key counts as shipped only when its row has exactly three columns and both texts are
    // filled. A row with one empty text is left out, so its key fails below.
    for (const utilities::CSVRow& row : rows)
        if (row.size() == 3 && !row[1].empty() && !row[2].empty()) shipped.insert(row[0]);
    // The check does not stop at the first failure, so one run names each key that lacks texts.
    for (const std::string_view key : keys) EXPECT_TRUE(shipped.count(std::string(key))) << key;
}

} // namespace
} // namespace community
