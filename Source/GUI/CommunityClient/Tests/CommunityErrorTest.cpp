// The failure record: strict reading with every key optional, writing without absent
// keys, and the error text that the alerts start from.
#include "GUI/CommunityClient/CommunityError.h"

#include <string>

#include "GUI/CommunityClient/NetworkErrorHandling.h"

namespace community {
namespace {

// An empty object is a valid record with nothing set, so a caller cannot take successful decoding
// as proof that the service reported an error.
TEST(CommunityError, ReadsEveryKeyAsOptional) {
    const auto empty = decodeJson<CommunityError>("{}");
    ASSERT_TRUE(empty);
    EXPECT_EQ(*empty, CommunityError{});

    const auto full = decodeJson<CommunityError>(
        R"({"code":401,"message":"Expired JWT Token","detail":"d","ctr":"c","debug_message":"dbg","other":[1]})");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->code, 401);
    EXPECT_EQ(full->message, "Expired JWT Token");
    EXPECT_EQ(full->detail, "d");
    EXPECT_EQ(full->ctr, "c");
    EXPECT_EQ(full->debugMessage, "dbg");

    // Null counts as absent, so this record equals the empty one.
    const auto nulls = decodeJson<CommunityError>(R"({"code":null,"message":null})");
    ASSERT_TRUE(nulls);
    EXPECT_EQ(*nulls, CommunityError{});
}

// Optional covers absence only. The code "401" in quotes is not converted, and the error names the
// key together with the expected and the found type; an array in place of the object fails too.
TEST(CommunityError, AValueOfAnotherTypeFailsTheRecord) {
    std::string error;
    EXPECT_FALSE(decodeJson<CommunityError>(R"({"code":"401"})", &error));
    EXPECT_EQ(error, "code: expected an integer, found a text");
    EXPECT_FALSE(decodeJson<CommunityError>(R"({"message":["x"]})"));
    EXPECT_FALSE(decodeJson<CommunityError>(R"({"debug_message":false})"));
    EXPECT_FALSE(decodeJson<CommunityError>("[]"));
}

TEST(CommunityError, WritesOnlyThePresentKeys) {
    EXPECT_EQ(encodeJson(CommunityError{}), "{}");
    CommunityError transport;
    transport.code = 500;
    transport.message = "Internal";
    EXPECT_EQ(encodeJson(transport), R"({"code":500,"message":"Internal"})");
    // Filled by position, so the values follow the order of the members: code, message, detail,
    // ctr, debug message. Reordering the members would break this line.
    CommunityError all{1, "m", "d", "c", "x"};
    EXPECT_EQ(encodeJson(all), R"({"code":1,"message":"m","detail":"d","ctr":"c","debug_message":"x"})");
    EXPECT_EQ(decodeJson<CommunityError>(*encodeJson(all)), all);
}

// The message wins whenever it is present, and the detail is used only without one. The ctr is
// appended after " : " to a message only: beside a detail or alone it is ignored. With neither
// message nor detail the text is empty, whatever the code says.
TEST(CommunityError, ErrorTextPrefersMessageThenDetail) {
    struct Case {
        const char* json;
        const char* text;
    };
    const Case cases[] = {
        {R"({"code":401,"message":"Expired JWT Token"})", "Expired JWT Token"},
        {R"({"message":"Provided user data already exists","ctr":"login"})",
         "Provided user data already exists : login"},
        {R"({"message":"m","detail":"d"})", "m"},
        {R"({"detail":"the detail","ctr":"unused"})", "the detail"},
        {R"({"ctr":"alone","code":500,"debug_message":"x"})", ""},
        {R"({})", ""},
        {R"({"message":""})", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeJson<CommunityError>(c.json)->errorText(), c.text) << c.json;

    // A message with a ctr equals no listed text.
    const std::string withCtr = decodeJson<CommunityError>(cases[1].json)->errorText();
    // The key is looked up by the complete text, so the appended " : login" makes it unlisted and
    // the general message and title are chosen.
    EXPECT_EQ(networkErrorMessageKey(withCtr), "ALERT_ERROR_OCCURED_DESCRITPION");
    EXPECT_EQ(networkErrorTitleKey(withCtr), "ERROR_POPUP_NO_INTERNET_TITLE");
}

} // namespace
} // namespace community
