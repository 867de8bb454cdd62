// Requests of any method through send(): the verb, headers and body that reach a server
// of our own, and the kind of failure a reply names when no answer came (no network,
// refused port, time-out, a body past the limit, an untrusted certificate). Also the
// base class's send() over get() and post(), which the recording doubles of other tests
// rely on.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackTlsServer.h"
#include "NetworkManagerTestSupport.h"
#include "Platform/Linux/NetworkManagerCurl.h"
#include "Platform/LogCapture.h"
#include "Platform/MainThreadQueue.h"
#include "Platform/Tests/RequestsInFlight.h"
#include "Platform/Tests/TempFolder.h"

using platform::NetworkFailure;
using platform::NetworkReply;
using platform::NetworkRequest;
using velmora_test::LoopbackHttpServer;

namespace {

// Drives NetworkManagerCurl::send() against loopback servers and checks both ends: what the server
// recorded and what the reply says. A test takes a manager from the fixture, builds a request and
// passes both to exchange(), which sends it and pumps queue_ on the test's thread until the reply
// has run and its callback is released. The network probe of each such manager reads online_, so a
// test can go offline without touching the machine. The last part needs neither server nor queue:
// a small double shows how the base class turns send() into get() and post().
class NetworkManagerSend : public ::testing::Test {
protected:
    // The probe captures this fixture, so a manager must not outlive it; the tests keep theirs as
    // locals. An empty authorityFile leaves the manager without an authority of the test's own.
    platform::NetworkManagerCurl manager(std::chrono::milliseconds total = std::chrono::seconds(20),
                                         std::string authorityFile = {}) {
        platform::NetworkManagerCurlOptions options;
        options.connectTimeout = std::chrono::seconds(5);
        options.totalTimeout = total;
        options.hasNetwork = [this] { return online_.load(); };
        options.certificateAuthorityFile = std::move(authorityFile);
        return platform::NetworkManagerCurl(queue_, options);
    }

    static NetworkRequest request(std::string method, std::string url, std::string body = {}) {
        NetworkRequest r;
        r.method = std::move(method);
        r.url = std::move(url);
        r.body = std::move(body);
        return r;
    }

    // Sends and waits for the reply, then until nothing more can come, to see that no
    // second one did.
    std::optional<NetworkReply> exchange(platform::NetworkManager& through, NetworkRequest r) {
        // The callback writes to this local by reference. That holds because the function pumps
        // until the request is idle before it returns.
        std::vector<NetworkReply> replies;
        // counted() ties the callback to requests_, which is what lets pumpUntilIdle tell that the
        // manager has let go of it. A refused send gives nullopt at once, without waiting.
        if (!through.send(std::move(r),
                          requests_.counted<platform::NetworkReplyCallback>(
                              [&](NetworkReply reply) { replies.push_back(std::move(reply)); })))
            return std::nullopt;
        // The result is not checked here: if the wait runs out, replies is still empty, the size
        // check below reports it and the caller gets nullopt.
        velmora_test::pumpUntil(queue_, [&] { return !replies.empty(); });
        EXPECT_TRUE(velmora_test::pumpUntilIdle(queue_, requests_)) << "still busy";
        EXPECT_EQ(replies.size(), 1u);
        if (replies.empty()) return std::nullopt;
        return replies.front();
    }

    platform::MainThreadQueue queue_;
    velmora_test::RequestsInFlight requests_;
    // Atomic, so that the probe may read it on another thread than the one on which the test sets
    // it.
    std::atomic<bool> online_{true};
};

} // namespace

TEST_F(NetworkManagerSend, EachMethodReachesTheServerWithItsVerbHeadersAndBody) {
    // The answer echoes verb and body, so the reply alone shows what arrived. The code 201 tells
    // it from a default success.
    LoopbackHttpServer server([](const LoopbackHttpServer::Request& r) {
        return LoopbackHttpServer::response(201, "Created", r.method + ":" + r.body);
    });
    struct Case {
        const char* method;
        const char* body;
        const char* contentLength; // "" when the request carries none
    };
    // The lengths are byte counts: {"a":1} is 7, {"name":"x"} is 12 and [1] is 3. DELETE stands
    // here twice because its body is optional: without one, no Content-Length may be sent at all,
    // not even a zero.
    const Case cases[] = {
        {"GET", "", ""},    {"POST", "{\"a\":1}", "7"}, {"PATCH", "{\"name\":\"x\"}", "12"},
        {"DELETE", "", ""}, {"DELETE", "[1]", "3"},
    };
    // One manager serves all the cases in turn, so a verb or body left over from the request
    // before would show up in the next one.
    auto through = manager();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.body);
        NetworkRequest r = request(c.method, server.url("/item/7?x=1"), c.body);
        r.headers = {{"Content-Type", "application/merge-patch+json"}, {"Authorization", "Bearer "}};
        const auto reply = exchange(through, r);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->failure, NetworkFailure::none);
        EXPECT_EQ(reply->httpCode, 201);
        EXPECT_EQ(reply->body, std::string(c.method) + ":" + c.body);

        // The server outlives the loop and collects the requests of all cases; the last one
        // belongs to this case, since exchange() has waited for its reply.
        const LoopbackHttpServer::Request seen = server.requests().back();
        EXPECT_EQ(seen.method, c.method);
        EXPECT_EQ(seen.target, "/item/7?x=1");
        EXPECT_EQ(seen.headers.at("content-type"), "application/merge-patch+json");
        // A value's trailing blank is sent as it is.
        EXPECT_EQ(seen.headers.at("authorization"), "Bearer ");
        // A missing header is read as "", the table's mark for none.
        const auto length = seen.headers.find("content-length");
        EXPECT_EQ(length == seen.headers.end() ? "" : length->second, c.contentLength);
    }
}

TEST_F(NetworkManagerSend, AnUnknownMethodIsRefusedBeforeAnythingIsSent) {
    LoopbackHttpServer server(
        [](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::response(200, "OK", ""); });
    auto through = manager();
    // The match is exact: lower-case "get" is refused like the empty method, and PUT is refused
    // although HTTP knows it. The last entry would add a header line of its own if the method were
    // written to the request as it is.
    for (const char* method : {"PUT", "get", "", "GET\r\nX: 1"}) {
        SCOPED_TRACE(method);
        platform::ScopedLogCapture log;
        // A refusal is told by the return value and one logged error. The callback must not run as
        // well, or the caller would handle the same failure twice.
        EXPECT_FALSE(through.send(
            request(method, server.url("/")),
            requests_.counted<platform::NetworkReplyCallback>([](NetworkReply) { ADD_FAILURE(); })));
        EXPECT_EQ(log.at(platform::kLogError).size(), 1u);
    }
    // Going idle shows that the refused sends released their callbacks too; after that, an empty
    // request list means that nothing reached the server.
    EXPECT_TRUE(velmora_test::pumpUntilIdle(queue_, requests_));
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(NetworkManagerSend, AFailedRequestNamesWhyNoAnswerCame) {
    velmora_test::RefusingPort refusing;
    // Returning nullopt leaves the request without an answer, so that the client's own time-out
    // has to end it.
    LoopbackHttpServer silent([](const LoopbackHttpServer::Request&) { return std::nullopt; });
    // The 4096 bytes are four times the limit of 1024 set below.
    LoopbackHttpServer large([](const LoopbackHttpServer::Request&) {
        return LoopbackHttpServer::response(200, "OK", std::string(4096, 'x'));
    });
    struct Case {
        const char* name;
        std::string url;
        bool online;
        NetworkFailure failure;
    };
    // The offline case aims at a server that does answer, so its failure can come from the probe
    // alone and not from the address.
    const Case cases[] = {
        {"refused port", refusing.url("/"), true, NetworkFailure::cannotConnect},
        {"no answer in time", silent.url("/"), true, NetworkFailure::timedOut},
        {"body past the limit", large.url("/"), true, NetworkFailure::tooLarge},
        {"no network at all", large.url("/"), false, NetworkFailure::offline},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the request is sent, as the probe reads this value when the manager asks it.
        online_ = c.online;
        // Only the silent server needs a short time-out: the others end their own way long
        // before the usual one, however loaded the machine.
        auto through = manager(c.failure == NetworkFailure::timedOut ? std::chrono::milliseconds(100)
                                                                     : std::chrono::seconds(20));
        through.setMaxBodyBytes(1024);
        const auto reply = exchange(through, request("GET", c.url));
        ASSERT_TRUE(reply);
        // Comparing the names makes a mismatch print words instead of enum numbers; the
        // std::string makes it a comparison of text.
        EXPECT_EQ(platform::NetworkManager::failureName(reply->failure),
                  std::string(platform::NetworkManager::failureName(c.failure)));
        // Even the server that did answer 200 leaves no trace in the reply: a body past the limit
        // gives code 0 and no partial body.
        EXPECT_EQ(reply->httpCode, 0);
        EXPECT_EQ(reply->body, "");
    }
}

TEST_F(NetworkManagerSend, ATlsServerIsAnsweredOnlyWhenItsAuthorityIsTrusted) {
    velmora_test::TempFolder folder;
    // The identity is given the folder's path, so the folder is declared first and goes last.
    velmora_test::TlsTestIdentity identity(folder.path());
    ASSERT_TRUE(identity.ok());
    LoopbackHttpServer server(
        [](const LoopbackHttpServer::Request& r) {
            return LoopbackHttpServer::response(200, "OK", r.method);
        },
        velmora_test::tlsChannels(identity.server()));
    // rfind with position 0 tests for a prefix. Without this check, a server that spoke plain HTTP
    // would make the trusting half pass for the wrong reason.
    ASSERT_EQ(server.url("/").rfind("https://", 0), 0u);

    auto untrusting = manager();
    const auto refused = exchange(untrusting, request("PATCH", server.url("/"), "{}"));
    ASSERT_TRUE(refused);
    // An untrusted certificate has a kind of its own, distinct from cannotConnect, although no
    // answer came in either case.
    EXPECT_EQ(refused->failure, NetworkFailure::tls);

    // The authority file is an option given at construction, hence a second manager. Server and
    // request stay the same, so trust is the one difference between the two halves.
    auto trusting = manager(std::chrono::seconds(20), identity.authorityFile());
    const auto answered = exchange(trusting, request("PATCH", server.url("/"), "{}"));
    ASSERT_TRUE(answered);
    EXPECT_EQ(answered->failure, NetworkFailure::none);
    EXPECT_EQ(answered->body, "PATCH");
}

TEST_F(NetworkManagerSend, AHeldAnswerBlocksNoOtherConnection) {
    // Set by the reply callback on the pumping thread and polled by the server's handler, hence
    // atomic. It is declared before the server, whose handler refers to it.
    std::atomic<bool> release{false};
    LoopbackHttpServer server([&](const LoopbackHttpServer::Request& r) -> std::optional<std::string> {
        if (r.target == "/held")
            while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return LoopbackHttpServer::response(200, "OK", r.target);
    });
    auto through = manager();
    std::vector<std::string> order;
    ASSERT_TRUE(
        through.send(request("GET", server.url("/held")), [&](NetworkReply r) { order.push_back(r.body); }));
    // This callback is what lets "/held" go on. If the held request blocked the second one,
    // release would stay false and neither reply would come.
    ASSERT_TRUE(through.send(request("GET", server.url("/free")), [&](NetworkReply r) {
        order.push_back(r.body);
        release = true;
    }));
    ASSERT_TRUE(velmora_test::pumpUntil(queue_, [&] { return order.size() == 2; }));
    // The order is forced rather than a matter of timing: "/held" cannot be answered before the
    // reply to "/free" has run.
    EXPECT_EQ(order, (std::vector<std::string>{"/free", "/held"}));
}

namespace {

// A double that only knows get() and post(), as the older recording doubles do.
class TwoVerbManager : public platform::NetworkManager {
public:
    using NetworkManager::get;
    // The callback runs inside the call, without a queue, so a reply is there as soon as send()
    // returns.
    bool get(const std::string& url, const platform::NetworkHeaders&,
             platform::NetworkCallback callback) override {
        callback(status, "", 200, "", "GET " + url);
        return true;
    }
    bool post(const std::string& url, const platform::NetworkHeaders&, const std::string& body,
              platform::NetworkCallback callback) override {
        callback(status, "", 0, "", "POST " + url + " " + body);
        return true;
    }
    // Handed on by both verbs; the test changes it between two sends to see how the base class
    // translates it.
    platform::NetworkStatusCode status = platform::NetworkStatusCode::Finished;
};

} // namespace

TEST(NetworkManagerBaseSend, GetAndPostGoThroughTheOlderCallsAndOtherVerbsAreRefused) {
    TwoVerbManager manager;
    std::vector<NetworkReply> replies;
    auto keep = [&](NetworkReply r) { replies.push_back(std::move(r)); };
    // The method is left unset, and the reply "GET u" below shows that GET is the default.
    NetworkRequest get;
    get.url = "u";
    ASSERT_TRUE(manager.send(get, keep));
    NetworkRequest post = get;
    post.method = "POST";
    post.body = "b";
    // The older callback has no NetworkFailure, so the base class derives one from the status:
    // Finished becomes none and Timeout becomes offline. That fits NetworkManagerCurl, which
    // reports Timeout when there is no network.
    manager.status = platform::NetworkStatusCode::Timeout;
    ASSERT_TRUE(manager.send(post, keep));
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0].body, "GET u");
    EXPECT_EQ(replies[0].failure, NetworkFailure::none);
    EXPECT_EQ(replies[1].body, "POST u b");
    EXPECT_EQ(replies[1].failure, NetworkFailure::offline);

    platform::ScopedLogCapture log;
    NetworkRequest patch = get;
    patch.method = "PATCH";
    // The double has no call that PATCH could be mapped to, so send() returns false and the count
    // of replies stays at two.
    EXPECT_FALSE(manager.send(patch, keep));
    EXPECT_EQ(replies.size(), 2u);
}
