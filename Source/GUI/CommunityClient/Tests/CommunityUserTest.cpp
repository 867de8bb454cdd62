// The community user record: strict reading, the two date forms, equality over every
// field, the two fixed users, and the rank titles and badges.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "GUI/CommunityClient/CommunityUser.h"
#include "Platform/BuildTree.h"
#include "ScopedTexts.h"

namespace community {
namespace {

// 2024-03-01T10:00:00Z: 1709287200 s after 1970, 730980000 s after 2001.
constexpr const char* kInternetDate = "2024-03-01T10:00:00Z";
// The stored form counts from the start of 2001 in UTC, 978307200 s after 1970: 1709287200 -
// 978307200 = 730980000.
constexpr int64_t kStoredSeconds = 730980000;

// Gives a value to each field that the equality test below changes, so that both a different value
// and a reset are real changes. The numbers all differ, which makes a mix-up of two fields
// visible.
CommunityUser fullUser() {
    CommunityUser user;
    user.id = 42;
    user.login = "mira";
    user.email = "mira@example.org";
    user.firstName = "Mira";
    user.lastName = "Lenoir";
    user.gender = "f";
    user.country = "France";
    user.activity = 3;
    user.birthDate = "1990-05-04";
    user.inscriptionDate = CommunityDate::fromInternetText(kInternetDate);
    user.appLanguage = "fr";
    user.avatar = "robot_Blue_03";
    user.points = 1200;
    user.rank = 4;
    user.totalProjectsNumber = 9;
    user.publicProjectsNumber = 7;
    user.vrProjectsNumber = 2;
    user.favoritesProjectsNumber = 11;
    user.isActive = 1;
    user.facebookID = "fb-1";
    user.appleSignInSubject = "apple-1";
    user.token = "jwt.a.b";
    user.thirdPartyAnonymous = true;
    return user;
}

TEST(CommunityUser, ReadsStrictly) {
    struct Case {
        const char* json;
        bool reads;
    };
    // Only the id is required, and it must be a whole number. Other fields may be missing or null,
    // and unknown keys are ignored, but one optional field of the wrong type refuses the whole
    // record. A date without a time is refused as well.
    const Case cases[] = {
        {R"({"id":42})", true},
        {R"({"id":42,"rank":null,"foo":1})", true},
        {R"({"id":"42"})", false},
        {R"({"id":null})", false},
        {R"({})", false},
        {R"({"id":4.5})", false},
        {R"({"id":42,"points":"10"})", false},
        {R"({"id":42,"login":7})", false},
        {R"({"id":42,"thirdPartyAnonymous":1})", false},
        {R"({"id":42,"thirdPartyAnonymous":false})", true},
        {R"({"id":42,"dateinscription":"2024-03-01"})", false},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that no message is left over from an earlier case; the text
        // must be filled exactly when reading fails.
        std::string error;
        const std::optional<CommunityUser> user = decodeJson<CommunityUser>(c.json, &error);
        EXPECT_EQ(user.has_value(), c.reads) << c.json;
        EXPECT_EQ(error.empty(), c.reads) << c.json;
    }
}

TEST(CommunityUser, IdAloneLeavesEveryOtherFieldAbsentAndWritesBackAlone) {
    const std::optional<CommunityUser> user = decodeJson<CommunityUser>(R"({"id":42,"rank":null,"foo":1})");
    ASSERT_TRUE(user);
    CommunityUser expected;
    expected.id = 42;
    EXPECT_EQ(*user, expected);
    EXPECT_FALSE(user->rank);
    // An absent field is written as no key at all, so neither the null rank nor the unknown "foo"
    // comes back.
    EXPECT_EQ(encodeJson(*user), R"({"id":42})");
}

// Writes and reads the full record once with the date as text and once as a number, then swaps the
// readers. The form is not recorded as such in the JSON, so the caller must read with the form
// used for writing.
TEST(CommunityUser, RoundTripsInBothDateForms) {
    const CommunityUser user = fullUser();
    const std::optional<std::string> internet = encodeJson(user);
    ASSERT_TRUE(internet);
    EXPECT_NE(internet->find(R"("dateinscription":")" + std::string(kInternetDate) + "\""),
              std::string::npos);
    // An empty optional never equals a user, so this also fails when reading fails.
    EXPECT_EQ(decodeJson<CommunityUser>(*internet), user);

    const std::optional<std::string> stored = encodeJson(user, DateForm::stored);
    ASSERT_TRUE(stored);
    // The comma right after the digits shows that the number is written whole, without a fraction,
    // and the missing quotes that it is not a text.
    EXPECT_NE(stored->find(R"("dateinscription":)" + std::to_string(kStoredSeconds) + ","), std::string::npos)
        << *stored;
    const std::optional<CommunityUser> back = decodeJson<CommunityUser>(*stored, nullptr, DateForm::stored);
    ASSERT_TRUE(back);
    // Reading adds the offset back: 730980000 + 978307200 = 1709287200.
    EXPECT_EQ(back->inscriptionDate->unixSeconds(), 1709287200);
    EXPECT_EQ(*back, user);

    // Each form is read only by its own reader.
    EXPECT_FALSE(decodeJson<CommunityUser>(*stored));
    // The stored reader expects a number and finds a text here; the line above is the opposite
    // case.
    EXPECT_FALSE(decodeJson<CommunityUser>(*internet, nullptr, DateForm::stored));
}

TEST(CommunityUser, EqualityBreaksOnAnyOneField) {
    using Change = std::function<void(CommunityUser&)>;
    // Each entry touches one field, so a field left out of the comparison makes its own entry
    // fail. Some set another value, some reset to absent, and some set zero or an empty text.
    const Change changes[] = {
        [](CommunityUser& u) { u.id = 43; },
        [](CommunityUser& u) { u.login = "other"; },
        [](CommunityUser& u) { u.email.reset(); },
        [](CommunityUser& u) { u.firstName = ""; },
        [](CommunityUser& u) { u.lastName = "x"; },
        [](CommunityUser& u) { u.gender = "m"; },
        [](CommunityUser& u) { u.country.reset(); },
        [](CommunityUser& u) { u.activity = 0; },
        [](CommunityUser& u) { u.birthDate = "1990-05-05"; },
        [](CommunityUser& u) { u.inscriptionDate = CommunityDate::fromUnixSeconds(1709287201); },
        [](CommunityUser& u) { u.appLanguage = "en"; },
        [](CommunityUser& u) { u.avatar.reset(); },
        [](CommunityUser& u) { u.points = 1201; },
        [](CommunityUser& u) { u.rank = 5; },
        [](CommunityUser& u) { u.totalProjectsNumber.reset(); },
        [](CommunityUser& u) { u.publicProjectsNumber = 8; },
        [](CommunityUser& u) { u.vrProjectsNumber = 0; },
        [](CommunityUser& u) { u.favoritesProjectsNumber = 12; },
        [](CommunityUser& u) { u.isActive = 0; },
        [](CommunityUser& u) { u.facebookID = "fb-2"; },
        [](CommunityUser& u) { u.appleSignInSubject.reset(); },
        [](CommunityUser& u) { u.token = "jwt.a.c"; },
        [](CommunityUser& u) { u.thirdPartyAnonymous = false; },
    };
    const CommunityUser user = fullUser();
    // Two records built separately must be equal first; otherwise the inequalities in the loop
    // would prove nothing.
    EXPECT_EQ(user, fullUser());
    int index = 0;
    for (const Change& change : changes) {
        // Built anew for each change, so that changes do not add up and hide a field that is not
        // compared.
        CommunityUser changed = fullUser();
        change(changed);
        // The changes have no names, so the message gives the position in the list from 0: "field
        // 10" is appLanguage.
        EXPECT_NE(changed, user) << "field " << index;
        ++index;
    }
    // The same instant from another zone is the same date.
    CommunityUser sameInstant = fullUser();
    // 12:00 at two hours ahead of UTC is 10:00 UTC, so equality goes by the instant and not by the
    // text it was read from.
    sameInstant.inscriptionDate = CommunityDate::fromInternetText("2024-03-01T12:00:00+02:00");
    EXPECT_EQ(sameInstant, user);
}

TEST(CommunityUser, EmptyAndSignedOutUsersDifferOnlyInTheAvatar) {
    const CommunityUser empty = CommunityUser::emptyUser();
    // The empty user has its fields present with zero, false or an empty text. The inscription
    // date is the exception: it is absent, so its key is not written. The whole text is compared,
    // which fixes the order of the keys too.
    EXPECT_EQ(encodeJson(empty),
              R"({"id":0,"login":"","email":"","prenom":"","nom":"","gender":"","country":"","activity":0,)"
              R"("ddn":"","appLang":"","avatar":"","points":0,"rank":0,"nbrprojectsIncPrivate":0,)"
              R"("nbrprojects":0,"nbrVRprojects":0,"nbrfavorites":0,"actif":0,"facebookId":"",)"
              R"("appleSigninSubject":"","token":"","thirdPartyAnonymous":false})");
    CommunityUser signedOut = CommunityUser::signedOutUser();
    // An absent avatar and an empty one are different values to the comparison.
    EXPECT_FALSE(signedOut.avatar);
    EXPECT_NE(signedOut, empty);
    // Filling in this one field makes the two users equal, which proves that nothing else differs.
    signedOut.avatar = "";
    EXPECT_EQ(signedOut, empty);
}

TEST(CommunityUser, RankTitlesAndBadgesTakeTheFirstRowOutsideTwoToFive) {
    // Only the first and fifth titles get a text. For the other keys the lookup gives back a
    // question mark and the key, which shows exactly which key each rank asks for.
    testing::ScopedTexts texts{{"FIRST_RANK_APPRENTI_TITLE", "Apprentice"},
                               {"FIFTH_RANK_ARCHITECT_TITLE", "Architect"}};
    struct Case {
        int64_t rank;
        const char* title; // "?KEY": the key of a row the table above leaves out
        const char* badge;
    };
    // Ranks 0, 6 and the negative ones fall back to the first row instead of the nearest one. The
    // lowest 64-bit value guards the order of the steps: subtracting 1 to get an index before
    // checking the range would overflow.
    const Case cases[] = {
        {0, "Apprentice", "badge_01_apprenti"},
        {1, "Apprentice", "badge_01_apprenti"},
        {2, "?SECOND_RANK_ARTISAN_TITLE", "badge_02_artisan"},
        {3, "?THIRD_RANK_CONTREMAITRE_TITLE", "badge_03_contremaitre"},
        {4, "?FOURTH_RANK_CHEF_TITLE", "badge_04_chefdechantier"},
        {5, "Architect", "badge_05_architecte"},
        {6, "Apprentice", "badge_01_apprenti"},
        {-3, "Apprentice", "badge_01_apprenti"},
        {INT64_MIN, "Apprentice", "badge_01_apprenti"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CommunityUser::rankTitle(c.rank), c.title) << c.rank;
        EXPECT_EQ(CommunityUser::rankBadgeImageName(c.rank), c.badge) << c.rank;
    }
}

// Ranks 1 to 5 reach every badge, since any other rank repeats the first. A renamed or missing
// image therefore fails here.
TEST(CommunityUser, EveryBadgeIsAnImageOfTheApplication) {
    for (int64_t rank = 1; rank <= 5; ++rank) {
        const std::string name = CommunityUser::rankBadgeImageName(rank);
        const std::filesystem::path file =
            std::filesystem::path(VELMORA_DATA_DIR) / "GUI/Common" / (name + ".svg");
        std::ifstream in(file);
        // The extra parentheses around the first argument keep this from being parsed as a
        // function declaration. A file that cannot be opened gives an empty text, so the checks
        // below also catch a missing image.
        const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(content.find("<svg"), std::string::npos) << file;
        // The closing tag is looked for as well, so a file cut short is noticed.
        EXPECT_NE(content.find("</svg>"), std::string::npos) << file;
    }
}

} // namespace
} // namespace community
