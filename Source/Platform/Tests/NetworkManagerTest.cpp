// Network requests on libcurl against a server of our own on 127.0.0.1: answers of any
// HTTP status, transport failures and the offline case, delivery on the main-thread
// queue exactly once (even after the manager is gone), URL escaping of GET and the
// POST body.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "NetworkManagerTestSupport.h"
#include "Platform/Linux/NetworkManagerCurl.h"
#include "Platform/MainThreadQueue.h"

using platform::NetworkStatusCode;
using velmora_test::LoopbackHttpServer;

namespace {

struct Reply {
    NetworkStatusCode status;
    std::string statusText;
    int32_t httpCode;
    std::string httpText;
    std::string body;
    std::thread::id thread;
};

// A queue, a manager on it and the replies it delivered. The probe reports a network
// unless a test says otherwise, so the results do not depend on the machine's own.
class NetworkManagerCurl : public ::testing::Test {
protected:
    std::unique_ptr<platform::NetworkManagerCurl>
    makeManager(std::chrono::milliseconds total = std::chrono::seconds(20)) {
        platform::NetworkManagerCurlOptions options;
        options.connectTimeout = std::chrono::seconds(5);
        options.totalTimeout = total;
        options.hasNetwork = [this] { return online_.load(); };
        return std::make_unique<platform::NetworkManagerCurl>(queue_, options);
    }

    platform::NetworkCallback record() {
        return [this](NetworkStatusCode status, const std::string& statusText, int32_t code,
                      const std::string& httpText, const std::string& body) {
            replies_.push_back({status, statusText, code, httpText, body, std::this_thread::get_id()});
        };
    }

    // Waits for the first reply, then a little longer to see that no second one comes.
    bool waitForOneReply() {
        if (!velmora_test::pumpUntil(queue_, [&] { return !replies_.empty(); })) return false;
        velmora_test::pumpUntil(
            queue_, [] { return false; }, std::chrono::milliseconds(200));
        return replies_.size() == 1;
    }

    platform::MainThreadQueue queue_;
    std::atomic<bool> online_{true};
    std::vector<Reply> replies_;
};

} // namespace

TEST_F(NetworkManagerCurl, AnyHttpAnswerIsFinishedWithTheStandardReasonPhrase) {
    struct Case {
        int code;
        const char* serverReason; // not what the reply carries
        const char* httpText;
    };
    const Case cases[] = {
        {200, "Fine", "OK"},
        {404, "Nope", "Not Found"},
        {503, "Later", "Service Unavailable"},
        {299, "Odd", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        LoopbackHttpServer server([&](const LoopbackHttpServer::Request&) {
            return LoopbackHttpServer::response(c.code, c.serverReason, "body of " + std::to_string(c.code));
        });
        ASSERT_TRUE(server.running());
        replies_.clear();
        auto manager = makeManager();
        ASSERT_TRUE(manager->get(server.url("/page"), record()));
        ASSERT_TRUE(waitForOneReply());
        const Reply& reply = replies_[0];
        EXPECT_EQ(reply.status, NetworkStatusCode::Finished);
        EXPECT_EQ(reply.statusText, "Finished");
        EXPECT_EQ(reply.httpCode, c.code);
        EXPECT_EQ(reply.httpText, c.httpText);
        EXPECT_EQ(reply.body, "body of " + std::to_string(c.code));
    }
}

TEST_F(NetworkManagerCurl, TransportFailuresCarryNoCodeAndNoBody) {
    struct Case {
        const char* name;
        bool online;
        NetworkStatusCode status;
        const char* statusText;
    };
    const Case cases[] = {
        {"refused connection", true, NetworkStatusCode::OtherError, "OtherError"},
        {"no network at all", false, NetworkStatusCode::Timeout, "Timeout"},
    };
    velmora_test::RefusingPort port;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        online_ = c.online;
        replies_.clear();
        auto manager = makeManager();
        ASSERT_TRUE(manager->get(port.url("/"), record()));
        ASSERT_TRUE(waitForOneReply());
        EXPECT_EQ(replies_[0].status, c.status);
        EXPECT_EQ(replies_[0].statusText, c.statusText);
        EXPECT_EQ(replies_[0].httpCode, 0);
        EXPECT_EQ(replies_[0].httpText, "");
        EXPECT_EQ(replies_[0].body, "");
    }
}

TEST_F(NetworkManagerCurl, ReplyRunsOnTheQueueOnlyWhenPumped) {
    LoopbackHttpServer server([](const auto&) { return LoopbackHttpServer::response(200, "OK", "hi"); });
    auto manager = makeManager();
    ASSERT_TRUE(manager->get(server.url("/"), record()));
    // The reply waits in the queue until the main thread pumps it.
    ASSERT_TRUE(queue_.waitForWork(std::chrono::seconds(10)));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(replies_.empty());
    EXPECT_EQ(queue_.pump(), 1u);
    ASSERT_TRUE(waitForOneReply());
    EXPECT_EQ(replies_[0].thread, std::this_thread::get_id());
    EXPECT_EQ(replies_[0].body, "hi");
}

TEST_F(NetworkManagerCurl, DestroyingTheManagerStillDeliversTheReplyOnce) {
    LoopbackHttpServer server([](const auto&) { return LoopbackHttpServer::response(200, "OK", "late"); });
    auto manager = makeManager();
    ASSERT_TRUE(manager->get(server.url("/slow"), record()));
    manager.reset();
    ASSERT_TRUE(waitForOneReply());
    EXPECT_EQ(replies_[0].status, NetworkStatusCode::Finished);
    EXPECT_EQ(replies_[0].body, "late");
}

TEST_F(NetworkManagerCurl, ServerThatNeverAnswersEndsAtTheTotalTimeout) {
    LoopbackHttpServer server([](const auto&) { return std::nullopt; });
    auto manager = makeManager(std::chrono::milliseconds(500));
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(manager->get(server.url("/silent"), record()));
    ASSERT_TRUE(waitForOneReply());
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(elapsed, std::chrono::milliseconds(500));
    EXPECT_LT(elapsed, std::chrono::seconds(5));
    EXPECT_EQ(replies_[0].status, NetworkStatusCode::OtherError);
    EXPECT_EQ(replies_[0].httpCode, 0);
    EXPECT_EQ(replies_[0].body, "");
}

TEST_F(NetworkManagerCurl, GetEscapesTheUrlAndSendsTheHeaders) {
    LoopbackHttpServer server([](const auto&) { return LoopbackHttpServer::response(200, "OK", ""); });
    auto manager = makeManager();
    ASSERT_TRUE(manager->get(server.url("/a b/caf\xc3\xa9?q=x y&done=%41"), {{"X-Token", "t 1"}}, record()));
    ASSERT_TRUE(waitForOneReply());
    ASSERT_EQ(server.requests().size(), 1u);
    const LoopbackHttpServer::Request request = server.requests()[0];
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.target, "/a%20b/caf%C3%A9?q=x%20y&done=%41");
    EXPECT_EQ(request.headers.at("x-token"), "t 1");
}

TEST_F(NetworkManagerCurl, PostSendsTheBodyByteForByteToTheUrlAsGiven) {
    LoopbackHttpServer server(
        [](const auto&) { return LoopbackHttpServer::response(201, "Created", "stored"); });
    auto manager = makeManager();
    // Every byte value, NUL and CR LF included, and long enough to be sent in pieces.
    std::string body;
    for (int i = 0; i < 5000; ++i) body.push_back(static_cast<char>(i * 7 % 256));
    ASSERT_TRUE(manager->post(server.url("/upload?kind={model}"),
                              {{"Content-Type", "application/octet-stream"}}, body, record()));
    ASSERT_TRUE(waitForOneReply());
    EXPECT_EQ(replies_[0].httpCode, 201);
    EXPECT_EQ(replies_[0].body, "stored");
    ASSERT_EQ(server.requests().size(), 1u);
    const LoopbackHttpServer::Request request = server.requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/upload?kind={model}"); // not escaped
    EXPECT_EQ(request.headers.at("content-type"), "application/octet-stream");
    EXPECT_EQ(request.headers.count("expect"), 0u);
    EXPECT_TRUE(request.body == body) << "the body differs";
}

TEST_F(NetworkManagerCurl, EscapeUrlLeavesDelimitersAndEscapesAlone) {
    struct Case {
        const char* url;
        const char* escaped;
    };
    const Case cases[] = {
        {"https://host:8080/p/a?x=1&y=2#top", "https://host:8080/p/a?x=1&y=2#top"},
        {"http://h/a b", "http://h/a%20b"},
        {"http://h/\xc3\xa9", "http://h/%C3%A9"},
        {"http://h/%41%zz%4", "http://h/%41%25zz%254"},
        {"http://h/{a|b}\"<>\\^`", "http://h/%7Ba%7Cb%7D%22%3C%3E%5C%5E%60"},
        {"http://h/\t\x7f", "http://h/%09%7F"},
        {"http://[::1]:80/~user", "http://[::1]:80/~user"},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::NetworkManagerCurl::escapeUrl(c.url), c.escaped) << c.url;
}
