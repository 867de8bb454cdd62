// Request bodies read from a file: the bytes and their Content-Length at the server, the
// file free to go once send() returned, the body sent again after a redirect that keeps
// the method, and the refusals of a file that is missing or not of its announced size.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "NetworkManagerTestSupport.h"
#include "Platform/Linux/NetworkManagerCurl.h"
#include "Platform/LogCapture.h"
#include "Platform/MainThreadQueue.h"
#include "Platform/Tests/RequestsInFlight.h"
#include "Platform/Tests/TempFolder.h"

using platform::NetworkReply;
using platform::NetworkRequest;
using velmora_test::LoopbackHttpServer;

namespace {

// Shared set-up for sending a body from a file. Replies arrive through `queue_`, so a test sees
// them only while it pumps, and `requests_` wraps the callbacks so that a test can wait until
// nothing is outstanding.
class NetworkBodyFile : public ::testing::Test {
protected:
    platform::NetworkManagerCurl manager() {
        platform::NetworkManagerCurlOptions options;
        options.connectTimeout = std::chrono::seconds(5);
        options.totalTimeout = std::chrono::seconds(20);
        // Fixed to true so that the result does not depend on the network state of the machine
        // running the test.
        options.hasNetwork = [] { return true; };
        return platform::NetworkManagerCurl(queue_, options);
    }

    // A file of `bytes`; its path.
    std::string file(const std::string& bytes) {
        const std::string path = folder_.path() + "/body-" + std::to_string(files_++);
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before its path is returned. The counter in the name keeps files of one test apart.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // The size is passed apart from the file so that a test can announce a wrong one.
    static NetworkRequest request(std::string method, std::string url, std::string path, uint64_t size) {
        NetworkRequest r;
        r.method = std::move(method);
        r.url = std::move(url);
        r.bodyFile = platform::NetworkBodyFile{std::move(path), size};
        return r;
    }

    // Sends, removes the body file at once, and waits for the one reply, then until nothing
    // more can come.
    std::optional<NetworkReply> exchange(platform::NetworkManager& through, NetworkRequest r) {
        std::vector<NetworkReply> replies;
        // Copied now because `r` is moved into send below.
        const std::string path = r.bodyFile ? r.bodyFile->path : std::string();
        const bool started =
            through.send(std::move(r), requests_.counted<platform::NetworkReplyCallback>(
                                           [&](NetworkReply reply) { replies.push_back(reply); }));
        // Removed before the queue is pumped, so whatever is sent later, such as a repeat after a
        // redirect, cannot depend on the path still existing.
        std::remove(path.c_str());
        if (!started) return std::nullopt;
        velmora_test::pumpUntil(queue_, [&] { return !replies.empty(); });
        // Pumping on after the first reply would reveal a second one. It also matters for
        // lifetime: the callback refers to the local `replies`, so it must not run after this
        // method returns.
        EXPECT_TRUE(velmora_test::pumpUntilIdle(queue_, requests_)) << "still busy";
        EXPECT_EQ(replies.size(), 1u);
        return replies.empty() ? std::nullopt : std::optional<NetworkReply>(replies.front());
    }

    static std::string bytes(size_t size) {
        std::string out(size, '\0');
        // i / 251 shifts the pattern as it goes, so neighbouring blocks of 256 differ: byte 0 is
        // 0, but byte 256 is (1792 + 1) & 0xff = 1. Bytes that arrive moved or out of order
        // therefore show up in the comparison.
        for (size_t i = 0; i < size; ++i) out[i] = static_cast<char>((i * 7 + i / 251) & 0xff);
        return out;
    }

    // Managers are locals of the tests, so they are destroyed before this queue, which they were
    // built with.
    platform::MainThreadQueue queue_;
    velmora_test::RequestsInFlight requests_;
    velmora_test::TempFolder folder_;
    int files_ = 0;
};

TEST_F(NetworkBodyFile, TheFilesBytesArriveWithTheirLengthThoughTheFileIsGone) {
    // Answers with the request's method, so the reply's body shows which method reached the
    // server.
    LoopbackHttpServer server([](const LoopbackHttpServer::Request& r) {
        return LoopbackHttpServer::response(200, "OK", r.method);
    });
    struct Case {
        const char* method;
        size_t size;
    };
    // The first size is far larger than the other two, and PATCH and DELETE show that a file body
    // is not tied to POST.
    for (const Case c : {Case{"POST", 3'000'000}, Case{"PATCH", 17}, Case{"DELETE", 5}}) {
        SCOPED_TRACE(c.method);
        const std::string body = bytes(c.size);
        platform::NetworkManagerCurl curl = manager();
        const std::optional<NetworkReply> reply =
            exchange(curl, request(c.method, server.url("/in"), file(body), body.size()));
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->httpCode, 200);
        EXPECT_EQ(reply->body, c.method);
        const LoopbackHttpServer::Request seen = server.requests().back();
        EXPECT_EQ(seen.headers.at("content-length"), std::to_string(c.size));
        // Compared inside EXPECT_TRUE so that a failure does not print megabytes of binary data.
        EXPECT_TRUE(seen.body == body);
    }
}

TEST_F(NetworkBodyFile, ARedirectThatKeepsTheMethodSendsTheFileAgain) {
    // The handler may refer to `server` inside its own initialiser because it runs only when a
    // request arrives, after construction. Status 307 tells the client to repeat the same method
    // and body at the new address.
    LoopbackHttpServer server([&server](const LoopbackHttpServer::Request& r) -> std::optional<std::string> {
        if (r.target == "/first")
            return "HTTP/1.1 307 Temporary Redirect\r\nLocation: " + server.url("/second") +
                   "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        return LoopbackHttpServer::response(200, "OK", "");
    });
    const std::string body = bytes(200'000);
    platform::NetworkManagerCurl curl = manager();
    const std::optional<NetworkReply> reply =
        exchange(curl, request("POST", server.url("/first"), file(body), body.size()));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->httpCode, 200);
    const std::vector<LoopbackHttpServer::Request> seen = server.requests();
    // Must be an assertion, since seen[1] is read next.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].target, "/second");
    EXPECT_TRUE(seen[1].body == body);
}

TEST_F(NetworkBodyFile, AFileMissingOrOfAnotherSizeIsRefused) {
    LoopbackHttpServer server(
        [](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::response(200, "OK", ""); });
    platform::ScopedLogCapture log;
    platform::NetworkManagerCurl curl = manager();
    // The file holds five bytes; the cases below announce nine and two for it.
    const std::string path = file("12345");
    struct Case {
        const char* what;
        std::string path;
        uint64_t size;
    };
    // The missing file and the folder announce 0 bytes, so each is refused for what it is and not
    // for a plain mismatch with a known length.
    for (const Case& c :
         {Case{"missing", folder_.path() + "/none", 0}, Case{"shorter than announced", path, 9},
          Case{"longer than announced", path, 2}, Case{"a folder", folder_.path(), 0}}) {
        SCOPED_TRACE(c.what);
        bool called = false;
        // A refusal is reported by the return value alone. The pump below gives a late callback
        // the chance to run, so `called` staying false means that none was queued.
        EXPECT_FALSE(curl.send(
            request("POST", server.url("/in"), c.path, c.size),
            requests_.counted<platform::NetworkReplyCallback>([&](NetworkReply) { called = true; })));
        EXPECT_TRUE(velmora_test::pumpUntilIdle(queue_, requests_));
        EXPECT_FALSE(called);
    }
    // Checked once after the loop: no case may reach the server, and the refusals together must
    // have logged something.
    EXPECT_TRUE(server.requests().empty());
    EXPECT_FALSE(log.entries.empty());
}

// A manager that only posts bytes reads the file whole before it sends.
TEST_F(NetworkBodyFile, AManagerWithoutStreamingPostsTheFilesBytes) {
    // Overrides get and post but not send, so the calls below go through the send inherited from
    // NetworkManager, which has to end up in this post.
    class Posting : public platform::NetworkManager {
    public:
        using platform::NetworkManager::get;
        bool get(const std::string&, const platform::NetworkHeaders&, platform::NetworkCallback) override {
            return false;
        }
        bool post(const std::string&, const platform::NetworkHeaders&, const std::string& body,
                  platform::NetworkCallback callback) override {
            posted = body;
            // Calls back before post returns, so this test needs neither a queue nor a server.
            callback(platform::NetworkStatusCode::Finished, "Finished", 200, "OK", "");
            return true;
        }
        std::string posted;
    } posting;
    const std::string body = bytes(1000);
    std::optional<NetworkReply> reply;
    EXPECT_TRUE(posting.send(request("POST", "http://x/", file(body), body.size()),
                             [&](NetworkReply r) { reply = r; }));
    EXPECT_TRUE(posting.posted == body);
    platform::ScopedLogCapture log;
    // The file has 1000 bytes but 3 are announced, so the inherited send must refuse it as well.
    EXPECT_FALSE(posting.send(request("POST", "http://x/", file(body), 3), [](NetworkReply) {}));
}

} // namespace
