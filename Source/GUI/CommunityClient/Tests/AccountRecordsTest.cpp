// The account bodies: one-field changes carry exactly their field, the full record never
// the avatar, the password only as its salted digest; the newsletter switch; the
// activity list that fails whole.
#include <cctype>
#include <string>
#include <vector>

#include "GUI/CommunityClient/CommunityActivity.h"
#include "GUI/CommunityClient/Md5.h"
#include "GUI/CommunityClient/Newsletter.h"
#include "GUI/CommunityClient/ProfileUser.h"

namespace community {
namespace {

// A salt of the settings' length, for the tests only.
constexpr const char* kSalt = "test-salt-0123456789";

// Pins the hash itself against published answers, so that a wrong password digest in the tests
// below can be traced either to md5Hex or to the way salt and password are joined.
TEST(Md5Hex, GivesThirtyTwoLowerCaseDigits) {
    // Known answers of RFC 1321.
    EXPECT_EQ(md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // The lone 0xff byte is no valid UTF-8, so the digest has to work on raw bytes and not on
    // decoded letters. The last text has 58 bytes: with the padding byte and the eight length
    // bytes it needs 67, which makes MD5 run a second 64-byte block.
    for (const std::string text :
         {"", "a", "é", "\xff", "some longer text over a block of sixty-four bytes or so..."}) {
        const std::string digest = md5Hex(text);
        // The length is settled first, since the character loop would pass without a single check
        // on an empty digest.
        ASSERT_EQ(digest.size(), 32u);
        for (const char c : digest) EXPECT_TRUE(std::isdigit(c) || (c >= 'a' && c <= 'f')) << digest;
    }
}

// The order matters: salt first, then the password's bytes, with no separator between them.
// Another order or another text encoding gives a different digest for the same password.
TEST(ProfileUser, DigestsTheSaltFollowedByThePasswordBytes) {
    // Computed outside the code: printf 'test-salt-0123456789é' | md5sum (UTF-8 "é").
    EXPECT_EQ(ProfileUser::passwordDigest("é", kSalt), "cf14066013679c1238b31fba9eb43d74");
    // The empty password digests the salt alone: printf 'test-salt-0123456789' | md5sum.
    EXPECT_EQ(ProfileUser::passwordDigest("", kSalt), "53ad768af87c1a6ef6cb587ea7f115d3");
    // The change record must hold the same digest as the helper gives, and never the password as
    // typed.
    EXPECT_EQ(ProfileUser::withPassword("é", kSalt).passcrypte, "cf14066013679c1238b31fba9eb43d74");
}

// Each case runs both ways: the record built by one factory must encode to exactly the listed
// text, and that text must decode to an equal record. A stray second key fails the first check,
// and a key read into the wrong member fails the second.
TEST(ProfileUser, OneFieldChangesWriteExactlyTheirField) {
    // Computed once through the helper, because the expected texts of two cases embed it; its
    // value is pinned by the digest test above.
    const std::string digest = ProfileUser::passwordDigest("secret", kSalt);
    struct Case {
        ProfileUser user;
        std::string json;
    };
    // withActivity(0) shows that a zero counts as a value and is written. Only a member that was
    // never set is left out, so a change to activity 0 still reaches the service.
    const Case cases[] = {
        {ProfileUser::withAvatar("x"), R"({"avatar":"x"})"},
        {ProfileUser::withActivity(0), R"({"activity":0})"},
        {ProfileUser::withLogin("me"), R"({"login":"me"})"},
        {ProfileUser::withEmail("a@b.org"), R"({"email":"a@b.org"})"},
        {ProfileUser::withPassword("secret", kSalt), R"({"passcrypte":")" + digest + "\"}"},
        {ProfileUser::withNom("N"), R"({"nom":"N"})"},
        {ProfileUser::withPrenom("P"), R"({"prenom":"P"})"},
        {ProfileUser::withGender("f"), R"({"gender":"f"})"},
        {ProfileUser::withDdn("2000-01-01"), R"({"ddn":"2000-01-01"})"},
        {ProfileUser::withCountry("FR"), R"({"country":"FR"})"},
        {ProfileUser::withLoginAndPassword("me", "secret", kSalt),
         R"({"login":"me","passcrypte":")" + digest + "\"}"},
    };
    for (const Case& c : cases) {
        // The encoder's result is optional, so a failed encoding equals no expected text and fails
        // here as well.
        EXPECT_EQ(encodeJson(c.user), c.json);
        EXPECT_EQ(decodeJson<ProfileUser>(c.json), c.user) << c.json;
    }
}

TEST(ProfileUser, FullRecordWritesItsFieldsInOrderAndNeverTheAvatar) {
    // With no fields given, the digest is still written: account() always sets passcrypte, whereas
    // the other members appear only when filled.
    const ProfileUser bare = ProfileUser::account({}, "", kSalt);
    EXPECT_EQ(encodeJson(bare), R"({"passcrypte":"539e462aa6a5ab680f683820d06acc7f"})");

    ProfileUser::AccountFields fields;
    fields.login = "l";
    fields.email = "e";
    fields.nom = "n";
    fields.prenom = "p";
    fields.gender = "m";
    fields.ddn = "d";
    fields.country = "c";
    // Zero in activity and points has to survive into the text, as in the one-field changes.
    fields.activity = 0;
    fields.appLang = "fr";
    fields.points = 0;
    fields.pass = "";
    fields.actif = 1;
    fields.facebookId = "fb";
    fields.appleSigninSubject = "as";
    // The text is taken out of the optional here because the search for the avatar key below needs
    // a plain string.
    const std::string json = *encodeJson(ProfileUser::account(fields, "", kSalt));
    // The whole text is compared, so the order of the keys is part of what is checked: passcrypte
    // stands between email and nom although it comes from the password argument and not from the
    // fields.
    EXPECT_EQ(json,
              R"({"login":"l","email":"e","passcrypte":"539e462aa6a5ab680f683820d06acc7f","nom":"n",)"
              R"("prenom":"p","gender":"m","ddn":"d","country":"c","activity":0,"appLang":"fr","points":0,)"
              R"("pass":"","actif":1,"facebookId":"fb","appleSigninSubject":"as"})");
    EXPECT_EQ(json.find("avatar"), std::string::npos);
}

// A null reads like an absent key and an unknown key is skipped, but a known key with a value of
// the wrong type fails the whole record. Nothing is converted: the text "3" is no activity, and
// 1.5 is not rounded to a number of points.
TEST(ProfileUser, ReadsBackStrictly) {
    EXPECT_EQ(decodeJson<ProfileUser>(R"({"avatar":null,"unknown":1})"), ProfileUser{});
    EXPECT_FALSE(decodeJson<ProfileUser>(R"({"activity":"3"})"));
    EXPECT_FALSE(decodeJson<ProfileUser>(R"({"points":1.5})"));
    EXPECT_FALSE(decodeJson<ProfileUser>(R"({"login":7})"));
}

// Switching the newsletter off sends 0, so zero must stay distinct from "not set", which gives an
// empty object. A JSON true is refused too, as the switch is an integer on the wire.
TEST(Newsletter, WritesZeroAndLeavesAnAbsentValueOut) {
    EXPECT_EQ(encodeJson(Newsletter{0}), R"({"actif":0})");
    EXPECT_EQ(encodeJson(Newsletter{1}), R"({"actif":1})");
    EXPECT_EQ(encodeJson(Newsletter{}), "{}");
    EXPECT_EQ(decodeJson<Newsletter>(R"({"actif":null})"), Newsletter{});
    EXPECT_FALSE(decodeJson<Newsletter>(R"({"actif":true})"));
}

TEST(CommunityActivity, ListFailsWholeOnOneBadEntry) {
    // The first entry carries an extra key x, which reading ignores and which is therefore gone
    // when the entry is written again below.
    const std::string good =
        R"([{"membre_activite_id":"1","membre_activite_name":"artisan","membre_activite_valid":"1","content":"Artisan","x":0},)"
        R"({"membre_activite_id":"3","membre_activite_name":"architect","membre_activite_valid":"2","content":"Architecte"}])";
    const auto list = decodeJsonArray<CommunityActivity>(good);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[1], (CommunityActivity{"3", "architect", "2", "Architecte"}));
    EXPECT_EQ(
        encodeJson((*list)[0]),
        R"({"membre_activite_id":"1","membre_activite_name":"artisan","membre_activite_valid":"1","content":"Artisan"})");

    std::string error;
    std::string numericId = good;
    // The 24 characters replaced are the key, the colon and the quoted 3, so only the quotes
    // around the id disappear. The first entry stays valid, and the error names index 1, counted
    // from zero.
    numericId.replace(numericId.find(R"("membre_activite_id":"3")"), 24, R"("membre_activite_id":3)");
    EXPECT_FALSE(decodeJsonArray<CommunityActivity>(numericId, &error));
    EXPECT_EQ(error, "[1].membre_activite_id: expected a text, found a number");

    std::string noContent = good;
    // Removes 23 characters, including the comma before the key, so the text stays valid JSON and
    // the failure comes from the missing key and not from the syntax.
    noContent.replace(noContent.find(R"(,"content":"Architecte")"), 23, "");
    EXPECT_FALSE(decodeJsonArray<CommunityActivity>(noContent, &error));
    EXPECT_EQ(error, "[1].content: missing");
}

} // namespace
} // namespace community
