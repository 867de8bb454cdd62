// What reaches the debug log of a reply (secrets masked at any depth, text cut, bytes that
// are not UTF-8 left out, INFO only) and the reply handlers' elements: the status line,
// the failure record and the decoding of a body.
#include "GUI/CommunityClient/CommunityLog.h"
#include "GUI/CommunityClient/ReplyHandling.h"
#include "Platform/LogCapture.h"

namespace community {
namespace {

TEST(CommunityLog, SecretValuesAreMaskedAtAnyDepth) {
    // The key decides, not the type of the value: an object and a number are replaced by the text
    // "<masked>" just like a string. Keys are compared whole, so "tokens" is kept although it
    // contains "token".
    const std::pair<const char*, const char*> cases[] = {
        {R"({"token":"abc"})", R"({"token":"<masked>"})"},
        {R"({"me":{"token":"abc"}})", R"({"me":{"token":"<masked>"}})"},
        {R"([{"access_token":"abc"}])", R"([{"access_token":"<masked>"}])"},
        {R"({"pass":"abc","passcrypte":{"x":"abc"},"login":"ann"})",
         R"({"pass":"<masked>","passcrypte":"<masked>","login":"ann"})"},
        {R"({"list":[[{"token":123}]],"tokens":"kept"})",
         R"({"list":[[{"token":"<masked>"}]],"tokens":"kept"})"},
    };
    for (const auto& [body, logged] : cases) {
        SCOPED_TRACE(body);
        // A new capture for each case, so the count below is of this case's lines alone.
        platform::ScopedLogCapture log;
        Reply reply;
        reply.body = body;
        logBody("Success Résultats getUserData(): ", reply);
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(log.entries[0].level, platform::kLogInfo);
        EXPECT_EQ(log.entries[0].text, std::string("Success Résultats getUserData(): ") + logged);
        // Does not rely on the table: the secrets in the cases are abc or 123, so a mistake in an
        // expected text could not hide a leak.
        EXPECT_EQ(log.entries[0].text.find("abc"), std::string::npos);
        EXPECT_EQ(log.entries[0].text.find("123"), std::string::npos);
    }
}

// The identifier is taken from its own key and then also replaced inside other strings of the
// record. With 001234.abcd as the subject, the login keeps its "apple-" and the email its domain,
// and only the part in between is masked.
TEST(CommunityLog, AnOutsideSignInIdentifierIsMaskedWhereverTheRecordShowsIt) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"login":"apple-001234.abcd","email":"001234.abcd@relay.example","appleSigninSubject":"001234.abcd"})",
         R"({"login":"apple-<masked>","email":"<masked>@relay.example","appleSigninSubject":"<masked>"})"},
        {R"({"user":{"facebookId":"98765432","login":"fb98765432","nom":"Doe"}})",
         R"({"user":{"facebookId":"<masked>","login":"fb<masked>","nom":"Doe"}})"},
        // Empty or absent identifiers mask nothing else; a short one masks only its own key.
        {R"({"appleSigninSubject":"","login":"ann"})", R"({"appleSigninSubject":"<masked>","login":"ann"})"},
        {R"({"facebookId":"7","login":"ann7"})", R"({"facebookId":"<masked>","login":"ann7"})"},
        {R"({"facebookId":null,"login":"ann"})", R"({"facebookId":null,"login":"ann"})"},
    };
    for (const auto& [body, logged] : cases) {
        SCOPED_TRACE(body);
        EXPECT_EQ(textForLog(body), logged);
    }
}

TEST(CommunityLog, TextThatIsNotJsonIsCutAndBytesThatAreNotUtf8AreLeftOut) {
    EXPECT_EQ(textForLog("<html>Bad gateway</html>"), "<html>Bad gateway</html>");
    // The cut leaves exactly kLogTextLimit characters and adds no mark to show that something is
    // missing.
    EXPECT_EQ(textForLog(std::string(3000, 'x')), std::string(kLogTextLimit, 'x'));
    // A character across the limit is left out whole.
    EXPECT_EQ(textForLog(std::string(kLogTextLimit - 1, 'x') + "é" + "tail"),
              std::string(kLogTextLimit - 1, 'x'));
    // One invalid byte is enough to drop the whole text, even where readable characters follow.
    EXPECT_EQ(textForLog("\xff\xfe{}"), "nil");
    // Here the bad bytes sit inside a string value: \xc3 opens a two-byte character that \x28 does
    // not continue. The result is nil again, so nothing of the token gets through unmasked.
    EXPECT_EQ(textForLog("{\"token\":\"\xc3\x28\"}"), "nil");
    // Too deep to be masked: not logged at all.
    EXPECT_EQ(textForLog(std::string(100, '[') + "{\"token\":\"abc\"}" + std::string(100, ']')), "nil");
    // An empty body gives an empty text; the absent body of the Reply{} below is what gets logged
    // as nil.
    EXPECT_EQ(textForLog(""), "");

    platform::ScopedLogCapture log;
    logBody("prefix ", Reply{});
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].text, "prefix nil");
}

// A small record for decodeReply to fill; read() names each key with the type it must have, which
// is why the text "3" for id is refused below.
struct Named {
    int64_t id = 0;
    std::string name;
    void read(JsonObjectReader& reader) {
        reader.integer("id", id);
        reader.text("name", name);
    }
};

TEST(CommunityReplyHandling, StatusLineFailureRecordAndDecoding) {
    Reply answered;
    answered.status = 404;
    answered.body = R"({"id":3,"name":"n"})";
    EXPECT_EQ(statusLine(answered), "statusCode: 404");
    EXPECT_EQ(statusLine(Reply{}), "statusCode: nil");

    // The code comes from the reply's HTTP status and the message from the argument; the remaining
    // fields stay empty. A reply without a status gives a record without a code.
    const CommunityError withCode = failureErrorRecord(answered, "m");
    EXPECT_EQ(withCode.code, 404);
    EXPECT_EQ(withCode.message, "m");
    EXPECT_FALSE(withCode.detail || withCode.ctr || withCode.debugMessage);
    EXPECT_FALSE(failureErrorRecord(Reply{}, "m").code);

    std::string description;
    // decodeReply looks at the body and not at the status: this reply is a 404 and still decodes.
    // Judging the status is left to the caller.
    const std::optional<Named> named = decodeReply<Named>(answered, &description);
    ASSERT_TRUE(named);
    EXPECT_EQ(named->id, 3);
    EXPECT_EQ(description, "");

    // Five different failures that must look the same to the caller: no body, an empty one, an id
    // of the wrong type, text that is not JSON, and an array where an object is needed.
    const std::optional<std::string> unreadable[] = {std::nullopt, std::string(),
                                                     std::string("{\"id\":\"3\",\"name\":\"n\"}"),
                                                     std::string("not json"), std::string("[]")};
    for (const std::optional<std::string>& body : unreadable) {
        SCOPED_TRACE(body.value_or("(absent)"));
        Reply reply;
        reply.status = 200;
        reply.body = body;
        // Emptied in each round; otherwise the text left by the round before would satisfy the
        // check below.
        description.clear();
        platform::ScopedLogCapture log;
        EXPECT_FALSE(decodeReply<Named>(reply, &description));
        EXPECT_EQ(description, kDecodingDescription);
        // A body that cannot be read is noted at INFO level and raises no warning.
        EXPECT_FALSE(log.at(platform::kLogInfo).empty());
        EXPECT_TRUE(log.at(platform::kLogWarning).empty());
    }
}

} // namespace
} // namespace community
