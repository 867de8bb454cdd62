// The trophy record: its 39 keys read and written in order with the texts that stay
// texts, the display texts never on the wire, the language chosen by exact code with
// English for any other and no second fallback, and the display initialiser.
#include <gtest/gtest.h>

#include <string>

#include "GUI/CommunityClient/Records/DecodeList.h"
#include "GUI/CommunityClient/Records/Trophy.h"
#include "ScopedTexts.h"

namespace community {
namespace {

using testing::ScopedTexts;

// Feeds small JSON objects to the decoder, checks the fields they fill, and compares encoded
// records with exact text, so key names and key order are both pinned. The language tests decode a
// record first, then set the lang_id text through ScopedTexts and ask the record for its title and
// description. The last test walks the record's own language table, so a new row there is covered
// without a new case here.
TEST(TrophyRecord, ReadsTheServiceFieldsAndIgnoresTheDisplayTexts) {
    const std::optional<Trophy> trophy = decodeJson<Trophy>(
        R"({"id":"7","rewardPoints":"25","order":3,"type":"build","idUser":42,"dateCreated":"yesterday",)"
        R"("unlocked":false,"en":"First wall","zh_Hans":"第一","fr_desc":"Un mur","title":"x","description":"y"})");
    ASSERT_TRUE(trophy);
    EXPECT_EQ(trophy->trophyId, "7");
    EXPECT_EQ(trophy->rewardPoints, "25");
    EXPECT_EQ(trophy->order, 3);
    EXPECT_EQ(trophy->type, "build");
    EXPECT_EQ(trophy->userId, 42);
    EXPECT_EQ(trophy->date, "yesterday") << "kept unparsed";
    // Equality with false, not EXPECT_FALSE: an absent value would pass the latter, while this
    // shows that the false was read.
    EXPECT_EQ(trophy->unlocked, false);
    EXPECT_EQ(trophy->enTitle, "First wall");
    EXPECT_EQ(trophy->zhhansTitle, "第一");
    EXPECT_EQ(trophy->frDescription, "Un mur");
    // The input does carry "title" and "description", so their absence here shows that the decoder
    // passes over them.
    EXPECT_FALSE(trophy->title);
    EXPECT_FALSE(trophy->description);
}

TEST(TrophyRecord, EmptyObjectAndNullsReadWithEveryFieldAbsent) {
    for (const char* text : {"{}", R"({"id":null,"unlocked":null,"en":null})"}) {
        SCOPED_TRACE(text);
        const std::optional<Trophy> trophy = decodeJson<Trophy>(text);
        ASSERT_TRUE(trophy);
        EXPECT_EQ(*trophy, Trophy{});
        // An absent field is left out of the output, not written as null, so both inputs come back
        // as an empty object.
        EXPECT_EQ(encodeJson(*trophy), "{}");
    }
}

TEST(TrophyRecord, AValueOfAnotherTypeFailsTheWholeList) {
    // Nothing is coerced: a number is no text, a quoted "3" no integer and 1 no boolean.
    for (const char* element : {R"({"id":7})", R"({"rewardPoints":25})", R"({"order":"3"})",
                                R"({"unlocked":1})", R"({"fr":true})"}) {
        SCOPED_TRACE(element);
        // The bad element follows a valid one, so a decoder that kept the good records and dropped
        // the rest would fail here.
        EXPECT_FALSE(decodeList<Trophy>(std::string(R"([{"id":"1"},)") + element + "]"));
    }
}

TEST(TrophyRecord, WritesTheKeysInDeclaredOrderWithoutDisplayTexts) {
    Trophy trophy;
    // Assigned out of order on purpose: zh_Hant_desc is set first and still comes out last, so the
    // order is the record's own.
    trophy.zhhantDescription = "d";
    trophy.enTitle = "t";
    trophy.unlocked = true;
    trophy.trophyId = "9";
    trophy.title = "shown";
    trophy.description = "shown too";
    trophy.fiTitle = "f";
    EXPECT_EQ(encodeJson(trophy), R"({"id":"9","unlocked":true,"en":"t","fi":"f","zh_Hant_desc":"d"})");
}

TEST(TrophyRecord, DisplayInitialiserWritesOnlyItsWireFields) {
    // The user id is the first argument but the fourth key written. The two texts fill the display
    // fields, not the English ones, and so stay out of the JSON.
    const Trophy trophy(42, "7", "First wall", "Build a wall", "25", 3, true);
    EXPECT_EQ(trophy.title, "First wall");
    EXPECT_EQ(trophy.description, "Build a wall");
    EXPECT_FALSE(trophy.type);
    EXPECT_FALSE(trophy.date);
    EXPECT_FALSE(trophy.enTitle);
    EXPECT_EQ(encodeJson(trophy), R"({"id":"7","rewardPoints":"25","order":3,"idUser":42,"unlocked":true})");
}

TEST(TrophyRecord, PicksTheInterfaceLanguageByExactCode) {
    const std::optional<Trophy> trophy = decodeJson<Trophy>(
        R"({"en":"Wall","en_desc":"Build","de":"Mauer","de_desc":"Bauen","zh_Hans":"墙","zh_Hans_desc":"建",)"
        R"("zh_Hant":"牆","zh_Hant_desc":"建造","tr":"Duvar"})");
    ASSERT_TRUE(trophy);
    struct Case {
        const char* code;
        const char* title;
        const char* description;
    };
    for (const Case& c : {
             Case{"de", "Mauer", "Bauen"},
             Case{"zh-Hans", "墙", "建"},
             Case{"zh-Hant", "牆", "建造"},
             Case{"tr", "Duvar", ""},          // a title without its description
             Case{"fr", "", ""},               // French absent: no second fallback to English
             Case{"EN", "Wall", "Build"},      // another case matches nothing: English
             Case{"zh_Hans", "Wall", "Build"}, // the key's spelling is no interface code
             Case{"en-GB", "Wall", "Build"},   // nor a code with a region
             Case{"", "Wall", "Build"},
         }) {
        SCOPED_TRACE(c.code);
        // One record, decoded before any of these codes is set, serves all the cases: the language
        // is looked up at each call, not fixed at decoding.
        ScopedTexts texts{{"lang_id", c.code}};
        EXPECT_EQ(trophy->localizedTitle(), c.title);
        EXPECT_EQ(trophy->localizedDescription(), c.description);
    }
}

TEST(TrophyRecord, EnglishAbsentUnderAnotherLanguageGivesTheEmptyText) {
    const std::optional<Trophy> trophy = decodeJson<Trophy>(R"({"fr":"Mur"})");
    ASSERT_TRUE(trophy);
    // The record holds neither Portuguese nor English; the French title it does hold is not
    // offered instead.
    ScopedTexts texts{{"lang_id", "pt"}};
    EXPECT_EQ(trophy->localizedTitle(), "");
}

TEST(TrophyRecord, EveryLanguageReadsItsOwnKeys) {
    // Each language's title and description keys land in that language's fields only.
    for (const Trophy::Language& language : Trophy::languages()) {
        SCOPED_TRACE(language.code);
        // For French this builds {"fr":"T","fr_desc":"D"}.
        const std::string text =
            std::string(R"({")") + language.titleKey + R"(":"T",")" + language.descriptionKey + R"(":"D"})";
        const std::optional<Trophy> trophy = decodeJson<Trophy>(text);
        ASSERT_TRUE(trophy);
        ScopedTexts texts{{"lang_id", language.code}};
        EXPECT_EQ(trophy->localizedTitle(), "T");
        EXPECT_EQ(trophy->localizedDescription(), "D");
        // Holds only if the title key is written before the description key and nothing else is
        // added.
        EXPECT_EQ(encodeJson(*trophy), text);
        int present = 0;
        for (const Trophy::Language& other : Trophy::languages())
            present +=
                ((*trophy).*(other.titleField) ? 1 : 0) + ((*trophy).*(other.descriptionField) ? 1 : 0);
        // Counted over the whole table: a value landing in a second language's field, or one field
        // shared by two rows, would give more than 2.
        EXPECT_EQ(present, 2);
    }
}

} // namespace
} // namespace community
