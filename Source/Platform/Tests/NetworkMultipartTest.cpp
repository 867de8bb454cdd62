// The multipart/form-data POST: the body byte for byte, the headers handed to post(), the
// refusal of fields that would change the form, and one real request to a server of our
// own on 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "NetworkManagerTestSupport.h"
#include "Platform/Linux/NetworkManagerCurl.h"
#include "Platform/LogCapture.h"
#include "Platform/MainThreadQueue.h"
#include "Platform/NetworkManager.h"
#include "Platform/Tests/RequestsInFlight.h"

using platform::NetworkHeaders;
using platform::NetworkStatusCode;
using FormPart = platform::NetworkManager::FormPart;
using namespace std::string_literals;

namespace {

// Written out here rather than taken from the code under test, so the expected bodies below fail
// if postMultipart() ever changes its boundary.
const std::string kMultipartBoundary = "733AAD2A-11D5-4C42-B96C-90F9B8ED8F71";
const std::string kContentType = "multipart/form-data; boundary=" + kMultipartBoundary;

// Keeps what reaches post() and answers with `accept`.
class RecordingManager : public platform::NetworkManager {
public:
    // Holds copies, because the arguments of post() are references that may be gone by the time a
    // test compares them.
    struct Post {
        std::string url;
        NetworkHeaders headers;
        std::string body;
    };

    using NetworkManager::get;
    // Reaching this override means the form went out with the wrong verb, so it fails the running
    // test and refuses the request.
    bool get(const std::string&, const NetworkHeaders&, platform::NetworkCallback) override {
        ADD_FAILURE() << "a form is posted";
        return false;
    }
    // Records before returning, so a call answered with false still counts in `posts`. The
    // callback is dropped without being run, so no reply ever comes from this class.
    bool post(const std::string& url, const NetworkHeaders& headers, const std::string& body,
              platform::NetworkCallback) override {
        posts.push_back({url, headers, body});
        return accept;
    }

    bool accept = true;
    std::vector<Post> posts;
};

// Fails the test only if the callback is run. With RecordingManager, which never runs it, that can
// only come from postMultipart() itself.
platform::NetworkCallback unexpectedReply() {
    return [](NetworkStatusCode, const std::string&, int32_t, const std::string&, const std::string&) {
        ADD_FAILURE() << "no reply expected";
    };
}

// The body of the given parts as it reaches post().
std::string bodyOf(const std::vector<FormPart>& parts) {
    // A fresh manager for each call, so the form asked for is always `posts[0]`.
    RecordingManager manager;
    EXPECT_TRUE(manager.postMultipart("http://h/form", {}, parts, unexpectedReply()));
    return manager.posts.empty() ? std::string("(no post)") : manager.posts[0].body;
}

} // namespace

TEST(NetworkManagerPostMultipart, BuildsTheFormByteForByte) {
    // Archive bytes with NUL, CR LF and the boundary's dashes: copied whole, nothing cut.
    const std::string archive = "PK\x03\x04\0\0\r\n\r\n--x\0"s;
    // The attributes are given with filename first, yet Content-Type comes first in the expected
    // line, since 'C' sorts before 'f' in byte order.
    const std::vector<FormPart> parts = {
        {"private", {}, "0"},
        {"modelFile", {{"filename", "house.zip"}, {"Content-Type", "application/octet-stream"}}, archive},
    };
    // The first delimiter also starts with CR LF. The line break before each later delimiter
    // belongs to the delimiter, not to the data, so "0" is followed directly by "\r\n--". Only the
    // last delimiter has two more dashes after the boundary.
    const std::string expected = "\r\n--" + kMultipartBoundary +
                                 "\r\n"
                                 "Content-Disposition: form-data; name=\"private\";\r\n"
                                 "\r\n"
                                 "0\r\n--" +
                                 kMultipartBoundary +
                                 "\r\n"
                                 "Content-Disposition: form-data; name=\"modelFile\"; "
                                 "Content-Type=application/octet-stream; filename=house.zip;\r\n"
                                 "\r\n" +
                                 archive + "\r\n--" + kMultipartBoundary + "--\r\n";
    const std::string body = bodyOf(parts);
    // Compared apart from the content, so that a cut at a NUL shows as two plain numbers beside
    // the dump of binary bytes.
    EXPECT_EQ(body.size(), expected.size());
    EXPECT_EQ(body, expected);
}

TEST(NetworkManagerPostMultipart, DispositionLineOfEachPart) {
    struct Case {
        const char* what;
        std::vector<FormPart> parts;
        std::string body;
    };
    const std::string open = "\r\n--" + kMultipartBoundary + "\r\n";
    const std::string close = "\r\n--" + kMultipartBoundary + "--\r\n";
    // A form without parts has no closing delimiter either. In the last case 'Z' (0x5A) sorts
    // before 'a' (0x61) and 'b' (0x62), the empty value still leaves "Z=", and a semicolon or
    // quotes within a value are neither quoted nor escaped.
    const Case cases[] = {
        {"no parts", {}, ""},
        {"no attributes, no data",
         {{"a", {}, ""}},
         open + "Content-Disposition: form-data; name=\"a\";\r\n\r\n" + close},
        {"keys in byte order, values as given",
         {{"f", {{"b", "2"}, {"a", "x y;\"z\""}, {"Z", ""}}, "d"}},
         open + "Content-Disposition: form-data; name=\"f\"; Z=; a=x y;\"z\"; b=2;\r\n\r\nd" + close},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(bodyOf(c.parts), c.body);
    }
}

TEST(NetworkManagerPostMultipart, HandsTheCallersHeadersWithTheMultipartTypeToPost) {
    RecordingManager manager;
    // Both spellings of the content type must give way to a single multipart entry: four headers
    // go in and three come out. The header with an empty value stays.
    const NetworkHeaders headers = {
        {"Authorization", "Token 0123"},
        {"Content-Type", "application/json"},
        {"content-type", "text/plain"}, // the same header to a server
        {"X-Empty", ""},
    };
    ASSERT_TRUE(
        manager.postMultipart("http://h/v3/models?a=b c", headers, {{"p", {}, "1"}}, unexpectedReply()));
    // The second call shows that postMultipart() returns what post() returns. The form is still
    // recorded, which is why two posts are expected below.
    manager.accept = false;
    EXPECT_FALSE(manager.postMultipart("http://h/again", headers, {{"p", {}, "2"}}, unexpectedReply()));

    ASSERT_EQ(manager.posts.size(), 2u);
    EXPECT_EQ(manager.posts[0].url, "http://h/v3/models?a=b c");
    const NetworkHeaders sent = {
        {"Authorization", "Token 0123"}, {"Content-Type", kContentType}, {"X-Empty", ""}};
    EXPECT_EQ(manager.posts[0].headers, sent);
    // Every request uses the same boundary.
    EXPECT_EQ(manager.posts[1].headers, sent);
    // The 4 counts the CR LF and two dashes before the boundary, so the first 40 characters of the
    // body are compared.
    EXPECT_EQ(manager.posts[1].body.substr(0, 4 + kMultipartBoundary.size()), "\r\n--" + kMultipartBoundary);
}

TEST(NetworkManagerPostMultipart, RefusesFieldsThatWouldAddLinesOrFields) {
    struct Case {
        const char* what;
        FormPart part;
    };
    // The quote is refused in a name, which is written between quotes, while the test above
    // accepts quotes in an attribute's value. The last case shows that the boundary is refused in
    // data even without a line break or dashes before it.
    const Case cases[] = {
        {"CR LF in the name", {"a\r\nX-Injected: 1", {}, ""}},
        {"LF in the name", {"a\nb", {}, ""}},
        {"quote in the name", {"a\"; filename=\"x", {}, ""}},
        {"CR in a key", {"a", {{"k\r", "v"}}, ""}},
        {"LF in a value", {"a", {{"filename", "x\n\r\nmore"}}, ""}},
        // A project name carried in the data, ending the part and adding a field.
        {"the boundary in the data",
         {"name",
          {},
          "House\r\n--" + kMultipartBoundary +
              "\r\nContent-Disposition: form-data; name=\"private\";\r\n\r\n1"}},
        {"the boundary after a bare LF", {"name", {}, "House\n--" + kMultipartBoundary + "--"}},
        {"the boundary alone", {"modelFile", {{"filename", "a.zip"}}, kMultipartBoundary}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new manager and log capture for each case, so that the counts below start from zero
        // and exactly one error belongs to this refusal.
        RecordingManager manager;
        platform::ScopedLogCapture log;
        // The unsafe part comes second: nothing of the first is sent either.
        EXPECT_FALSE(
            manager.postMultipart("http://h/form", {}, {{"ok", {}, "1"}, c.part}, unexpectedReply()));
        EXPECT_TRUE(manager.posts.empty());
        EXPECT_EQ(log.at(platform::kLogError).size(), 1u);
    }
    // Near misses: the boundary cut short, or its dashes and digits apart, are plain data.
    for (const std::string& data : {kMultipartBoundary.substr(0, kMultipartBoundary.size() - 1),
                                    "--" + kMultipartBoundary.substr(1), "\r\n--733AAD2A\r\n"s}) {
        // The first sample has 35 of the boundary's 36 characters and the second lacks its first
        // digit, so neither contains it whole and the form must go out.
        RecordingManager manager;
        EXPECT_TRUE(manager.postMultipart("http://h/form", {}, {{"name", {}, data}}, unexpectedReply()));
        ASSERT_EQ(manager.posts.size(), 1u);
        EXPECT_NE(manager.posts[0].body.find(data), std::string::npos);
    }
}

TEST(NetworkManagerPostMultipart, LoopbackServerReceivesTheBuiltForm) {
    using velmora_test::LoopbackHttpServer;
    // The handler runs on a connection thread of the server, so it captures nothing and needs no
    // lock.
    LoopbackHttpServer server([](const LoopbackHttpServer::Request&) {
        return std::optional<std::string>(LoopbackHttpServer::response(201, "Created", "{\"uid\":\"u\"}"));
    });
    ASSERT_TRUE(server.running());
    platform::MainThreadQueue queue;
    platform::NetworkManagerCurlOptions options;
    options.hasNetwork = [] { return true; };
    platform::NetworkManagerCurl manager(queue, options);

    const std::vector<FormPart> parts = {
        {"private", {}, "0"},
        {"modelFile",
         {{"Content-Type", "application/octet-stream"}, {"filename", "house.zip"}},
         "PK\0\r\n\xff"s},
    };
    // A count rather than a flag, so that a second reply would show in the check at the end of the
    // test.
    int replies = 0;
    std::string answer;
    ASSERT_TRUE(manager.postMultipart(server.url("/v3/models"), {{"Authorization", "Token t"}}, parts,
                                      [&](NetworkStatusCode status, const std::string&, int32_t code,
                                          const std::string&, const std::string& body) {
                                          ++replies;
                                          EXPECT_EQ(status, NetworkStatusCode::Finished);
                                          EXPECT_EQ(code, 201);
                                          answer = body;
                                      }));
    // The wait gives up after pumpUntil()'s default limit of 10 seconds, so a lost reply fails the
    // test instead of hanging it.
    ASSERT_TRUE(velmora_test::pumpUntil(queue, [&] { return replies > 0; }));

    ASSERT_EQ(server.requests().size(), 1u);
    // The server records a request before it answers, so the entry is there once the reply has
    // come. The copy is not const because the header lookups use operator[], with names in lower
    // case as the server stores them.
    LoopbackHttpServer::Request request = server.requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/v3/models");
    EXPECT_EQ(request.headers["content-type"], kContentType);
    EXPECT_EQ(request.headers["authorization"], "Token t");
    // The same parts give the same bytes through RecordingManager, as the boundary is fixed. The
    // NUL and 0xFF in the data show that the transfer goes by length and not up to a terminator.
    EXPECT_EQ(request.body, bodyOf(parts));
    EXPECT_EQ(answer, "{\"uid\":\"u\"}");

    // A refused form reaches neither the server nor the callback.
    platform::ScopedLogCapture log;
    velmora_test::RequestsInFlight requests;
    EXPECT_FALSE(manager.postMultipart(server.url("/v3/models"), {}, {{"a\r\nb", {}, "x"}},
                                       requests.counted(unexpectedReply())));
    EXPECT_TRUE(velmora_test::pumpUntilIdle(queue, requests));
    // Still the one request from before: the refused form added nothing.
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(replies, 1);
}
