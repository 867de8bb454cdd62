// What reaches the community service: the headers of each kind of call, the body records
// with their content type, query pairs, ids in routes, and multipart forms, as recorded by
// the HTTPS stand-in of the service.
#include "CommunityHttpFixture.h"
#include "GUI/CommunityClient/ClientServices.h"
#include "ScopedTexts.h"

namespace community::testing {
namespace {

// Tests here judge a call by the request server_ recorded, not by what was passed in, so a header
// or an escape lost on the way out is noticed.
class CommunityHttpRequests : public CommunityHttpFixture {
protected:
    // Looks the routes up anew at each use, so the addresses are those of the services installed
    // at that moment; the header cases install other services in each round.
    const Routes& routes() const { return *installedClientServices()->routes; }

    // The newest recorded request. An empty record fails the test but does not end it, so a
    // default Request is returned instead of calling back() on an empty vector.
    FakeCommunityServer::Request lastRequest() {
        const std::vector<FakeCommunityServer::Request> seen = server_.requests();
        EXPECT_FALSE(seen.empty());
        return seen.empty() ? FakeCommunityServer::Request{} : seen.back();
    }
};

// Each case installs its own stored token, sends one GET and compares the headers in both
// directions: the listed ones must have their value, the unlisted ones must be missing.
TEST_F(CommunityHttpRequests, HeadersAreExactlyThoseTheCallAsksFor) {
    struct Case {
        const char* name;
        std::optional<std::string> storedToken;
        // A function and not a value, because the table is built before any case's services are
        // installed; the Authorization has to be made after install(test) to go with that case's
        // token.
        std::function<Authorization()> authorization;
        unsigned headers;
        std::map<std::string, std::string> expected;
    };
    // Two cases decide between tokens. With no stored token the header is still sent, as "Bearer "
    // with nothing after the space; with both, the caller's c.2 goes out and the stored s-1 does
    // not.
    const Case cases[] = {
        {"GET with JSON only",
         "t",
         [] { return Authorization::none(); },
         kJsonContent,
         {{"content-type", "application/json"}}},
        {"stored token absent",
         std::nullopt,
         [] { return Authorization::stored(); },
         kJsonContent,
         {{"content-type", "application/json"}, {"authorization", "Bearer "}}},
        {"stored token present",
         "s-1",
         [] { return Authorization::stored(); },
         kJsonContent,
         {{"content-type", "application/json"}, {"authorization", "Bearer s-1"}}},
        {"caller token with Accept",
         "s-1",
         [] { return Authorization::caller("c.2"); },
         kAcceptJson | kJsonContent,
         {{"content-type", "application/json"},
          {"authorization", "Bearer c.2"},
          {"accept", "application/json"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestServices test;
        test.storedToken = c.storedToken;
        install(test);
        const Reply reply = get(routes().address(Route::me), requestHeaders(c.authorization(), c.headers));
        EXPECT_EQ(reply.status, 404);
        const FakeCommunityServer::Request seen = lastRequest();
        EXPECT_EQ(seen.method, "GET");
        EXPECT_EQ(seen.path, "/api/me");
        for (const auto& [name, value] : c.expected)
            EXPECT_EQ(seen.headers.count(name) ? seen.headers.at(name) : "-", value) << name;
        // Unlisted headers must be absent, not merely empty. content-type is not in this list
        // because each case expects it.
        for (const char* name : {"authorization", "accept", "accept-language"})
            if (!c.expected.count(name)) {
                EXPECT_EQ(seen.headers.count(name), 0u) << name;
            }
    }
}

// The services stay as they are between rounds and only lang_id changes, so a language remembered
// from the first call would fail in the second round.
TEST_F(CommunityHttpRequests, AcceptLanguageIsTheInterfaceLanguageReadAtEachCall) {
    for (const char* language : {"en", "fr", "zh-Hans"}) {
        SCOPED_TRACE(language);
        ScopedTexts texts{{"lang_id", language}};
        get(routes().address(Route::tags),
            requestHeaders(Authorization::none(), kJsonContent | kAcceptLanguage));
        EXPECT_EQ(lastRequest().headers.at("accept-language"), language);
    }
}

// A body record with an optional text, an optional integer and a plain number. An optional without
// a value leaves its key out of the body instead of writing null, while ratio has no absent state
// and is written even at its default.
struct Patch {
    std::optional<std::string> name;
    std::optional<int64_t> rank;
    double ratio = 0;
    void write(JsonObjectWriter& writer) const {
        writer.text("name", name);
        writer.integer("rank", rank);
        writer.number("ratio", ratio);
    }
};

TEST_F(CommunityHttpRequests, BodyRecordsKeepTheCallsContentTypeAndAreWrittenAfresh) {
    server_.script("PATCH", "/api/users/12", FakeCommunityServer::Answer::json(200, R"({"ok":true})"));
    const Reply patched = call([&](ReplyHandler handler) {
        // The content type asked for here has to survive: requestWithBody supplies
        // application/json only when the headers name no type, as in the second call below.
        CommunityHttp::requestWithBody(routes().address(Route::user, 12), HttpMethod::patch,
                                       Patch{std::string("Ann"), std::nullopt, 0.5},
                                       requestHeaders(Authorization::stored(), kMergePatchContent),
                                       std::move(handler));
    });
    EXPECT_EQ(patched.status, 200);
    EXPECT_EQ(patched.body, R"({"ok":true})");
    FakeCommunityServer::Request seen = lastRequest();
    EXPECT_EQ(seen.method, "PATCH");
    EXPECT_EQ(seen.headers.at("content-type"), "application/merge-patch+json");
    EXPECT_EQ(seen.body, R"({"name":"Ann","ratio":0.5})");

    // Without a type of the call's own, the body is sent as JSON; nothing of the previous
    // body is carried over.
    call([&](ReplyHandler handler) {
        // The 0 asks for no header, so the application/json seen below comes from requestWithBody
        // itself. The absent name leaves only rank and ratio, and the double 1 is written as 1,
        // without a decimal point.
        CommunityHttp::requestWithBody(routes().address(Route::newsletter), HttpMethod::post,
                                       Patch{std::nullopt, 3, 1}, requestHeaders(Authorization::none(), 0),
                                       std::move(handler));
    });
    seen = lastRequest();
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.headers.at("content-type"), "application/json");
    EXPECT_EQ(seen.body, R"({"rank":3,"ratio":1})");
}

// JSON has no form for infinity, so the record cannot be written. The handler is still called,
// with a failure and without a status, and the server's empty record shows that no partial body
// went out.
TEST_F(CommunityHttpRequests, ABodyJsonCannotCarryIsAFailureAndNothingIsSent) {
    const Reply reply = call([&](ReplyHandler handler) {
        CommunityHttp::requestWithBody(
            routes().address(Route::newsletter), HttpMethod::post,
            Patch{std::nullopt, std::nullopt, std::numeric_limits<double>::infinity()},
            requestHeaders(Authorization::none(), kJsonContent), std::move(handler));
    });
    ASSERT_TRUE(reply.failure);
    EXPECT_FALSE(reply.status);
    EXPECT_TRUE(server_.requests().empty());
}

TEST_F(CommunityHttpRequests, QueryPairsArriveEscapedAndDecodeToWhatWasGiven) {
    // Each pair tests an escape: the space becomes %20, the & becomes %26 so that it starts no new
    // pair, the brackets in the key become %5B%5D, é goes out as its two UTF-8 bytes %C3%A9, and +
    // becomes %2B, which form decoding would otherwise read as a space.
    const QueryPairs query = {{"term", "a b&c"}, {"page", "1"}, {"tags[]", "é/+"}};
    get(routes().address(Route::projectsSearch), requestHeaders(Authorization::none(), kJsonContent), query);
    const FakeCommunityServer::Request seen = lastRequest();
    EXPECT_EQ(seen.target, "/api/projects/search?term=a%20b%26c&page=1&tags%5B%5D=%C3%A9%2F%2B");
    EXPECT_EQ(seen.query, query);

    get(routes().address(Route::slider), requestHeaders(Authorization::none(), kJsonContent));
    // Without pairs no question mark is left at the end of the address.
    EXPECT_EQ(lastRequest().target, "/api/slider");
}

TEST_F(CommunityHttpRequests, IdsInRoutesStayInTheirPlace) {
    get(routes().address(Route::download, 42), requestHeaders(Authorization::caller("t"), kJsonContent));
    EXPECT_EQ(lastRequest().target, "/api/projects/42/download/vmra");

    get(routes().address(Route::deleteImage, std::string_view("1/../x")),
        requestHeaders(Authorization::caller("t"), kJsonContent));
    FakeCommunityServer::Request seen = lastRequest();
    // The slash inside the id goes out as %2F, so the id remains one segment of the route; the
    // decoded path on the next line shows that its text arrived unchanged.
    EXPECT_EQ(seen.target, "/api/images/del/1%2F..%2Fx");
    EXPECT_EQ(seen.path, "/api/images/del/1/../x");

    get(routes().address(Route::deleteImage, std::string_view("..")),
        requestHeaders(Authorization::none(), 0));
    // A segment of nothing but two dots would, sent raw, be folded away together with the segment
    // before it under the usual URL rules, so here the dots themselves are escaped.
    EXPECT_EQ(lastRequest().target, "/api/images/del/%2E%2E");
}

TEST_F(CommunityHttpRequests, AnUploadSendsItsFormAsMultipartParts) {
    server_.script("POST", "/api/user/project/5/upload", FakeCommunityServer::Answer::json(201, "{}"));
    // The length is passed because the data starts with a zero byte; built from the literal alone,
    // the string would end there and be empty.
    const std::string package("\0\x01zip", 5);
    MultipartForm form;
    form.addFile("file", "p.vmra", std::nullopt, package);
    form.addText("vr", "1");
    const Reply reply = call([&](ReplyHandler handler) {
        CommunityHttp::upload(routes().address(Route::sharedProjectUpload, 5), form,
                              requestHeaders(Authorization::caller("t"), kAcceptJson | kMultipartContent),
                              std::move(handler));
    });
    EXPECT_EQ(reply.status, 201);
    const FakeCommunityServer::Request seen = lastRequest();
    // rfind with position 0 can match only at the start, which makes this a prefix check; the
    // boundary that follows is left open.
    EXPECT_EQ(seen.headers.at("content-type").rfind("multipart/form-data; boundary=", 0), 0u);
    EXPECT_EQ(seen.headers.at("accept"), "application/json");
    // An ASSERT, because the lines below index into parts. The parts must come in the order in
    // which they were added to the form.
    ASSERT_EQ(seen.parts.size(), 2u);
    EXPECT_EQ(seen.parts[0].name, "file");
    EXPECT_EQ(seen.parts[0].attributes.at("filename"), "p.vmra");
    EXPECT_EQ(seen.parts[0].data, std::string("\0\x01zip", 5));
    EXPECT_EQ(seen.parts[1].name, "vr");
    EXPECT_EQ(seen.parts[1].data, "1");
}

} // namespace
} // namespace community::testing
