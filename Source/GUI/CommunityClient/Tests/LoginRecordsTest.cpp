// The sign-in exchange's records and the password encoding, with known answers computed
// outside the code (openssl enc -aes-256-cbc -K <key hex> -iv <vector hex> -base64 -A).
#include <string>

#include "GUI/CommunityClient/ActivityLabel.h"
#include "GUI/CommunityClient/AuthenticationToken.h"
#include "GUI/CommunityClient/CommunityToken.h"
#include "GUI/CommunityClient/Encryption.h"
#include "GUI/CommunityClient/Tests/ScopedTexts.h"
#include "Platform/LogCapture.h"

namespace community {
namespace {

// A key and vector for the tests only; a deployment's come from its settings file.
constexpr const char* kKey = "k3y-for-tests-only-0123456789abc";
// AES-256 in CBC mode needs a key of exactly 32 bytes and a vector of 16, which is the length of
// these two. Edited values must keep those lengths, and the encoded texts below would have to be
// computed again.
constexpr const char* kVector = "iv-tests-0123456";

// The padding always adds between 1 and 16 bytes. Passwords of 0 and 15 bytes therefore fill one
// block, or 24 Base64 characters, while 16 bytes need two blocks and 44 characters.
TEST(Encryption, EncodesPasswordsAsTheServiceExpects) {
    struct Case {
        std::string password;
        const char* encoded;
    };
    const Case cases[] = {
        {"", "8rNquAZ0N271fM2wkJZkGA=="},                                     // one block of padding
        {"abcdefghijklmno", "UWKj7jiwxWNes7rNZD/HQA=="},                      // 15 bytes
        {"abcdefghijklmnop", "E3lUXeQXmUjolSwd81OELOGfkDjTKh7Gj/GzfcMO6ko="}, // 16 bytes: a full block more
        {"The quick brown fox jumps over the lazy dog 123",                   // 47 bytes
         "oKYZMRMG6mDMjFsQAB22hnkwFkIHf6XLLXBuJB8cCmPVDFJHuKBY1B/p7Hb381OW"},
        {"é", "Z+tQSEEbMUoNU/gpOxWmOg=="}, // its two UTF-8 bytes
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Encryption::encryptPassword(c.password, kKey, kVector), c.encoded) << c.password;
        // The same input must give the same text each time, so nothing random may enter the
        // encoding.
        EXPECT_EQ(Encryption::encryptPassword(c.password, kKey, kVector),
                  Encryption::encryptPassword(c.password, kKey, kVector));
    }
    // 48 bytes already fill three blocks, so the padding adds a fourth: 64 bytes, which Base64
    // writes as 22 groups of 4 characters.
    EXPECT_EQ(Encryption::encryptPassword(std::string(48, 'x'), kKey, kVector)->size(), 88u);
}

TEST(Encryption, KeyOrVectorOfAnotherLengthGivesNoTextAndOneErrorLine) {
    const std::string key = kKey, vector = kVector;
    struct Case {
        std::string key, vector;
    };
    // The keys are one byte too short and one too long, the vectors one byte too short and empty.
    // A wrong length is refused, never padded or cut to fit.
    const Case cases[] = {{key.substr(1), vector}, {key + "z", vector}, {key, vector.substr(1)}, {key, ""}};
    for (const Case& c : cases) {
        // A new capture for each row starts with no entries, so the count of one below belongs to
        // this call alone.
        platform::ScopedLogCapture log;
        EXPECT_FALSE(Encryption::encryptPassword("hunter2-secret", c.key, c.vector));
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(log.entries[0].level, platform::kLogError);
        // Skipping the first three characters leaves a part that every row's key contains,
        // including the one that lost its first character. A search for the full key would miss
        // that row.
        EXPECT_EQ(log.entries[0].text.find(kKey + 3), std::string::npos) << log.entries[0].text;
        // This piece occurs in the vector but not in the key, and the shortened vector still
        // contains it.
        EXPECT_EQ(log.entries[0].text.find("tests-0123"), std::string::npos) << log.entries[0].text;
        EXPECT_EQ(log.entries[0].text.find("hunter2"), std::string::npos) << log.entries[0].text;
    }
}

// An absent and a null token both decode to the empty record, and an unknown key is ignored. A
// token of the wrong type is different: it gives no record at all.
TEST(CommunityToken, ReadsAnAbsentOrNullTokenAsNone) {
    EXPECT_EQ(decodeJson<CommunityToken>("{}"), CommunityToken{});
    EXPECT_EQ(decodeJson<CommunityToken>(R"({"token":null})"), CommunityToken{});
    EXPECT_EQ(decodeJson<CommunityToken>(R"({"token":"a.b.c","refresh":1})")->token, "a.b.c");
    EXPECT_FALSE(decodeJson<CommunityToken>(R"({"token":1})"));
    EXPECT_EQ(encodeJson(CommunityToken{}), "{}");
}

TEST(AuthenticationToken, WritesExactlyLoginAndPass) {
    // The encoded text is the known answer for "é" from the encryption table above.
    const AuthenticationToken body{"me", *Encryption::encryptPassword("é", kKey, kVector)};
    EXPECT_EQ(encodeJson(body), R"({"login":"me","pass":"Z+tQSEEbMUoNU/gpOxWmOg=="})");
    // Fields that were never set are left out, not written as null or as empty texts.
    EXPECT_EQ(encodeJson(AuthenticationToken{}), "{}");
    EXPECT_EQ(decodeJson<AuthenticationToken>(*encodeJson(body)), body);
}

// The numbering has gaps: 0, 2 and whatever lies outside 1 to 8 give an empty label, not a
// placeholder or a text key.
TEST(ActivityLabel, LabelsOneAndThreeToEight) {
    // The labels are looked up by key, so the texts have to stay installed until the loop is done.
    testing::ScopedTexts texts({{"PROFILE_EDIT_ARTISAN_LABEL_TEXT", "Artisan"},
                                {"PROFILE_EDIT_ARCHITECT_LABEL_TEXT", "Architect"},
                                {"PROFILE_EDIT_STUDENT_LABEL_TEXT", "Student"},
                                {"PROFILE_EDIT_ESTATE_AGENT_LABEL_TEXT", "Estate agent"},
                                {"PROFILE_EDIT_INDIVIDUAL_LABEL_TEXT", "Individual"},
                                {"PROFILE_EDIT_OTHER_LABEL_TEXT", "Other"},
                                {"PROFILE_EDIT_INTERIOR_DESIGNER_LABEL_TEXT", "Interior designer"}});
    struct Case {
        int64_t activity;
        const char* label;
    };
    const Case cases[] = {{0, ""},           {1, "Artisan"}, {2, ""},
                          {3, "Architect"},  {4, "Student"}, {5, "Estate agent"},
                          {6, "Individual"}, {7, "Other"},   {8, "Interior designer"},
                          {9, ""},           {-1, ""},       {INT64_MAX, ""},
                          {INT64_MIN, ""}};
    for (const Case& c : cases) EXPECT_EQ(activityLabel(c.activity), c.label) << c.activity;
}

} // namespace
} // namespace community
