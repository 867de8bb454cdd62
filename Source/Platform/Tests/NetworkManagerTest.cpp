// Network requests on libcurl against a server of our own on 127.0.0.1: answers of any
// HTTP status, transport failures and the offline case, delivery on the main-thread
// queue exactly once (even after the manager is gone), URL escaping of GET and the
// POST body, bounded answer bodies, refused header texts, and redirects.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "NetworkManagerTestSupport.h"
#include "Platform/Linux/NetworkManagerCurl.h"
#include "Platform/Linux/NetworkManagerCurlRedirect.h"
#include "Platform/LogCapture.h"
#include "Platform/MainThreadQueue.h"
#include "Platform/Tests/RequestsInFlight.h"

using platform::NetworkStatusCode;
using velmora_test::LoopbackHttpServer;

namespace {

// Runs get() and post() of the libcurl manager against small servers in the same process and
// compares what each side saw. A test makes a manager with makeManager(), passes record() as the
// callback and calls waitForOneReply(), which pumps queue_ so that the callback can append to
// replies_. Since that wait insists on exactly one entry, a test that loops over cases clears
// replies_ before each request. Log captures check the errors behind refused requests and answers.
// The URL escaping and the judging of redirects are also tested directly, with no server involved.
struct Reply {
    NetworkStatusCode status;
    std::string statusText;
    int32_t httpCode;
    std::string httpText;
    std::string body;
    std::thread::id thread;
};

// A queue, a manager on it and the replies it delivered, each request counted until the
// manager lets go of its callback. The probe reports a network unless a test says
// otherwise, so the results do not depend on the machine's own.
class NetworkManagerCurl : public ::testing::Test {
protected:
    // Tests that need another total time pass it here; connecting keeps its own limit of 5
    // seconds. The probe captures this fixture, so the manager must be gone before the fixture is;
    // the tests hold it in a local.
    std::unique_ptr<platform::NetworkManagerCurl>
    makeManager(std::chrono::milliseconds total = std::chrono::seconds(20)) {
        platform::NetworkManagerCurlOptions options;
        options.connectTimeout = std::chrono::seconds(5);
        options.totalTimeout = total;
        options.hasNetwork = [this] { return online_.load(); };
        return std::make_unique<platform::NetworkManagerCurl>(queue_, options);
    }

    // Each call makes a new callback counted in requests_, so one is needed per request. It also
    // notes the thread it runs on, which shows whether delivery took place on the pumping thread.
    platform::NetworkCallback record() {
        return requests_.counted<platform::NetworkCallback>(
            [this](NetworkStatusCode status, const std::string& statusText, int32_t code,
                   const std::string& httpText, const std::string& body) {
                replies_.push_back({status, statusText, code, httpText, body, std::this_thread::get_id()});
            });
    }

    // Waits for the first reply, then until nothing more can come, to see that no second
    // one did.
    bool waitForOneReply() {
        // False means that no reply came in time, or, at the end, that more than one did. A
        // request that stays busy is reported as a failure of its own but does not end the wait
        // early.
        if (!velmora_test::pumpUntil(queue_, [&] { return !replies_.empty(); })) return false;
        EXPECT_TRUE(velmora_test::pumpUntilIdle(queue_, requests_)) << "still busy";
        return replies_.size() == 1;
    }

    platform::MainThreadQueue queue_;
    velmora_test::RequestsInFlight requests_;
    // Atomic, because the manager may ask its probe on another thread than the test's.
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
    // The phrase in the reply comes from the code and not from the server: 200 "Fine" gives "OK".
    // 299 has no standard phrase, so the text is empty rather than the server's "Odd".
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
        // Without this, the reply of the case before would satisfy the wait at once and be checked
        // in place of the new one.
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
    // Having no network is reported as Timeout, although nothing was waited for; a refused
    // connection is OtherError.
    const Case cases[] = {
        {"refused connection", true, NetworkStatusCode::OtherError, "OtherError"},
        {"no network at all", false, NetworkStatusCode::Timeout, "Timeout"},
    };
    // Both cases aim at the same refusing port. The offline one still gives Timeout and not
    // OtherError, so the probe's answer takes precedence over the connection's.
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
    // The pause leaves time for a callback run wrongly on another thread to show itself before the
    // check below.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(replies_.empty());
    // pump() returns how many entries it ran: the single reply.
    EXPECT_EQ(queue_.pump(), 1u);
    // The reply is already there, so this returns after the idle check, which would catch a second
    // one.
    ASSERT_TRUE(waitForOneReply());
    EXPECT_EQ(replies_[0].thread, std::this_thread::get_id());
    EXPECT_EQ(replies_[0].body, "hi");
}

TEST_F(NetworkManagerCurl, DestroyingTheManagerStillDeliversTheReplyOnce) {
    LoopbackHttpServer server([](const auto&) { return LoopbackHttpServer::response(200, "OK", "late"); });
    auto manager = makeManager();
    ASSERT_TRUE(manager->get(server.url("/slow"), record()));
    // The request may still be under way here. Its callback is owned by the request and not by the
    // manager, and queue_ lives on in the fixture, so the reply still has a place to go.
    manager.reset();
    ASSERT_TRUE(waitForOneReply());
    // Destroying the manager does not cancel anything: the full answer is delivered, not a
    // failure.
    EXPECT_EQ(replies_[0].status, NetworkStatusCode::Finished);
    EXPECT_EQ(replies_[0].body, "late");
}

// The process's worker outlives every queue: a reply that comes after its queue went is
// dropped on the worker, which releases the callback, instead of landing in freed memory.
TEST_F(NetworkManagerCurl, AReplyWhoseQueueIsGoneIsDroppedAndReleased) {
    // Holds the server's answer back until the queue is gone. The handler refers to it, so it is
    // declared before the server.
    std::atomic<bool> answer{false};
    LoopbackHttpServer server([&](const auto&) {
        while (!answer.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return LoopbackHttpServer::response(200, "OK", "too late");
    });
    // A queue of the test's own, since the fixture's cannot be destroyed in the middle of a test.
    auto queue = std::make_unique<platform::MainThreadQueue>();
    // The callback captures a copy, so use_count() is above 1 while the callback exists anywhere
    // and falls back to 1 once the last copy of it is destroyed.
    auto held = std::make_shared<int>(0);
    {
        // The scope ends the manager before its queue, to which it was given a reference.
        platform::NetworkManagerCurl manager(*queue);
        ASSERT_TRUE(
            manager.get(server.url("/late"), [held](auto&&...) { ADD_FAILURE() << "reply delivered"; }));
    }
    // The order matters: the answer is let go after the queue is destroyed. The other way round,
    // the reply could still be queued in time and the case would not be tested.
    queue.reset();
    answer = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The release happens on the worker, and there is no queue left to pump, so the count is
    // polled, for ten seconds at most.
    while (held.use_count() > 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(held.use_count(), 1) << "the reply's callback was never released";

    // The worker goes on serving the queues that live.
    LoopbackHttpServer next([](const auto&) { return LoopbackHttpServer::response(200, "OK", "hi"); });
    // This manager uses the fixture's queue. A reply here shows that dropping the late one left
    // the worker running.
    auto manager = makeManager();
    ASSERT_TRUE(manager->get(next.url("/"), record()));
    ASSERT_TRUE(waitForOneReply());
    EXPECT_EQ(replies_[0].body, "hi");
}

TEST_F(NetworkManagerCurl, ServerThatNeverAnswersEndsAtTheTotalTimeout) {
    LoopbackHttpServer server([](const auto&) { return std::nullopt; });
    // The handler returns nullopt and so sends no answer; these 500 milliseconds are what ends the
    // request.
    auto manager = makeManager(std::chrono::milliseconds(500));
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(manager->get(server.url("/silent"), record()));
    // Waits for the reply alone, so that the time measured does not include the idle wait in
    // waitForOneReply().
    ASSERT_TRUE(velmora_test::pumpUntil(queue_, [&] { return !replies_.empty(); }));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(waitForOneReply());
    // libcurl reads its clock a moment stale, so its time-out may end a fraction of a
    // millisecond before the full time.
    EXPECT_GE(elapsed, std::chrono::milliseconds(490));
    // Well below the usual 20 seconds, so the shorter time given to makeManager() must have been
    // the one applied.
    EXPECT_LT(elapsed, std::chrono::seconds(5));
    // A request that ran out of time is OtherError; the status named Timeout is the one given when
    // there is no network.
    EXPECT_EQ(replies_[0].status, NetworkStatusCode::OtherError);
    EXPECT_EQ(replies_[0].httpCode, 0);
    EXPECT_EQ(replies_[0].body, "");
}

TEST_F(NetworkManagerCurl, GetEscapesTheUrlAndSendsTheHeaders) {
    LoopbackHttpServer server([](const auto&) { return LoopbackHttpServer::response(200, "OK", ""); });
    auto manager = makeManager();
    // The two bytes of the accented letter become %C3%A9 and each blank %20, in the path and in
    // the query alike. The %41 is already an escape and stays as it is; escaping it again would
    // give %2541.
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
    // 7 and 256 share no factor, so the first 256 steps hit every byte value once and the pattern
    // then repeats. For example, i = 37 gives 259 % 256 = 3.
    for (int i = 0; i < 5000; ++i) body.push_back(static_cast<char>(i * 7 % 256));
    // The braces test that post() leaves the URL alone: get() would send them as %7B and %7D.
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
    // libcurl can add "Expect: 100-continue" to a large POST and then hold the body back for the
    // server's go-ahead. The header must be absent here, so that the body is sent without that
    // wait.
    EXPECT_EQ(request.headers.count("expect"), 0u);
    // EXPECT_TRUE instead of EXPECT_EQ, so that a failure does not print 5000 bytes of binary
    // data.
    EXPECT_TRUE(request.body == body) << "the body differs";
}

TEST_F(NetworkManagerCurl, EscapeUrlLeavesDelimitersAndEscapesAlone) {
    struct Case {
        const char* url;
        const char* escaped;
    };
    // A percent sign is kept when two hex digits follow it and is otherwise escaped itself: in
    // "%41%zz%4" the first stays, while the other two become %25zz and %254. The square brackets
    // of an IPv6 host and the tilde stay as they are, but braces, quotes and control characters
    // are escaped.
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

// ---- Bounded answers ----

namespace {

// A server answering every request with `mebibytes` MiB of zeros, gzip-encoded and sent
// piece by piece.
std::unique_ptr<LoopbackHttpServer> zeroGzipServer(uint64_t mebibytes) {
    // The handler owns the compressed data through its capture, so the data lives as long as the
    // server does.
    return std::make_unique<LoopbackHttpServer>(
        LoopbackHttpServer::Streaming{},
        [gzip = velmora_test::ZeroGzip(mebibytes)](const auto&, const LoopbackHttpServer::Sender& send) {
            // The body is sent only if the head went out. In the tests of the limit, the client
            // may hang up long before the end.
            if (send(velmora_test::ZeroGzip::head())) gzip.send(send);
        });
}

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer adds its shadow memory and padding to the process's resident size, which would
// make a bound on the peak meaningless.
#define NETWORK_TEST_MEASURES_MEMORY 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The check for __has_feature is nested rather than joined with &&, because a preprocessor that
// does not know it could not parse its call on the same line.
#define NETWORK_TEST_MEASURES_MEMORY 0
#endif
#endif
#ifndef NETWORK_TEST_MEASURES_MEMORY
// Defined as 0 or 1 and not merely defined or absent, so that an ordinary if can use it and the
// code for measuring is compiled either way.
#define NETWORK_TEST_MEASURES_MEMORY 1
#endif

} // namespace

TEST_F(NetworkManagerCurl, ABodyIsBoundedAfterDecoding) {
    constexpr uint64_t kMiB = velmora_test::ZeroGzip::kMiB;
    struct Case {
        const char* name;
        uint64_t answerMiB;
        uint64_t limit;
        bool accepted;
    };
    // The limit is inclusive and counts decoded bytes: 4 MiB is 4194304 bytes, accepted with that
    // limit and refused with 4194303. In the last case, 64 MiB of zeros shrink to well under the
    // limit of 1 MiB on the wire, so a count of the downloaded bytes would let them pass.
    const Case cases[] = {
        {"well under the limit", 2, 16 * kMiB, true},
        {"exactly the limit", 4, 4 * kMiB, true},
        {"one byte over", 4, 4 * kMiB - 1, false},
        {"a small download that inflates far past", 64, 1 * kMiB, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto server = zeroGzipServer(c.answerMiB);
        ASSERT_TRUE(server->running());
        replies_.clear();
        auto manager = makeManager();
        // Set before the request is made, so that it applies to this answer.
        manager->setMaxBodyBytes(c.limit);
        platform::ScopedLogCapture log;
        ASSERT_TRUE(manager->get(server->url("/zeros"), record()));
        ASSERT_TRUE(waitForOneReply());
        const Reply& reply = replies_[0];
        if (c.accepted) {
            EXPECT_EQ(reply.status, NetworkStatusCode::Finished);
            EXPECT_EQ(reply.httpCode, 200);
            EXPECT_EQ(reply.body.size(), c.answerMiB * kMiB);
            // No byte other than zero: the caller gets the decoded body and not the gzip data.
            EXPECT_EQ(reply.body.find_first_not_of('\0'), std::string::npos);
            EXPECT_TRUE(log.entries.empty());
        } else {
            // The server did answer 200, but a refused body turns the whole reply into a transport
            // failure, so code and body are blank.
            EXPECT_EQ(reply.status, NetworkStatusCode::OtherError);
            EXPECT_EQ(reply.httpCode, 0);
            EXPECT_EQ(reply.body, "");
            EXPECT_TRUE(log.contains(platform::kLogError,
                                     "HTTP answer refused: its body is larger than the limit of " +
                                         std::to_string(c.limit) + " bytes"))
                << (log.entries.empty() ? "nothing logged" : log.entries[0].text);
        }
    }
}

TEST_F(NetworkManagerCurl, AGzipBombStopsAtTheDefaultLimitWithBoundedMemory) {
    // 2 GiB of zeros in about 2 MB of gzip.
    const auto server = zeroGzipServer(2048);
    // Longer than the usual 20 seconds, so that a slow machine ends at the body limit and not at
    // the time-out.
    auto manager = makeManager(std::chrono::seconds(60));
    // The limit is left untouched here, since the default is what is being tested.
    ASSERT_EQ(manager->maxBodyBytes(), platform::NetworkManager::kDefaultMaxBodyBytes);
    // Resets the peak after the server has built its data, so that the building does not count. If
    // the reset fails, the peak may stem from earlier tests and is not checked.
    const bool measured = velmora_test::resetPeakResidentBytes();
    const auto start = std::chrono::steady_clock::now();
    platform::ScopedLogCapture log;
    ASSERT_TRUE(manager->get(server->url("/bomb"), record()));
    // Pumps with a limit of its own that matches the manager's 60 seconds, instead of going
    // through waitForOneReply().
    ASSERT_TRUE(velmora_test::pumpUntil(
        queue_, [&] { return !replies_.empty(); }, std::chrono::seconds(60)));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const uint64_t peak = velmora_test::peakResidentBytes();

    EXPECT_EQ(replies_[0].status, NetworkStatusCode::OtherError);
    EXPECT_EQ(replies_[0].body, "");
    EXPECT_EQ(log.at(platform::kLogError).size(), 1u);
    if (NETWORK_TEST_MEASURES_MEMORY && measured) {
        // The server runs in the same process, so its memory counts too. The bound leaves room for
        // that but lies far below the 2048 MiB that the whole decoded body would take.
        EXPECT_LT(peak, 300u * 1024 * 1024) << "peak " << peak / (1024 * 1024) << " MiB";
    }
    // Recorded even where the bound is not checked; shifting by 20 bits turns bytes into MiB.
    RecordProperty("peakMiB", std::to_string(peak >> 20));
    RecordProperty("milliseconds",
                   std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()));
}

// ---- Headers and redirects ----

TEST_F(NetworkManagerCurl, HeadersWithLineBreaksOrNulAreNotSent) {
    LoopbackHttpServer server([](const auto&) { return LoopbackHttpServer::response(200, "OK", ""); });
    struct Case {
        const char* name;
        std::string header;
        std::string value;
    };
    // Written out as it is, the first value would end its own line and add X-Injected as a second
    // header. The value with the NUL is given its length of 3, because a string made from the bare
    // literal would stop after the "t".
    const Case cases[] = {
        {"CR LF in a value", "X-Token", "t\r\nX-Injected: 1"},
        {"LF alone in a value", "X-Token", "t\nX-Injected: 1"},
        {"CR alone in a value", "X-Token", "t\r"},
        {"NUL in a value", "X-Token", std::string("t\0u", 3)},
        {"LF in a name", "X-Injected: 1\nX-Token", "t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        replies_.clear();
        auto manager = makeManager();
        platform::ScopedLogCapture log;
        // One bad header refuses the whole request, even next to a good one: it is not dropped
        // with the rest sent on.
        EXPECT_FALSE(manager->get(server.url("/"), {{"Accept", "*/*"}, {c.header, c.value}}, record()));
        EXPECT_FALSE(manager->post(server.url("/"), {{c.header, c.value}}, "body", record()));
        // One error for each of the two refused calls, get() and post().
        ASSERT_EQ(log.at(platform::kLogError).size(), 2u);
        EXPECT_NE(log.entries[0].text.find("HTTP request not sent: header \""), std::string::npos)
            << log.entries[0].text;
        // The message names the header, and in the last case that name has a line break in it. It
        // must not reach the log as it is, or one entry would span two lines.
        EXPECT_EQ(log.entries[0].text.find('\n'), std::string::npos);
    }
    // Also shows that the refused calls released their callbacks.
    EXPECT_TRUE(velmora_test::pumpUntilIdle(queue_, requests_));
    EXPECT_TRUE(replies_.empty());
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(NetworkManagerCurl, RedirectsKeepTheCallersHeadersOnTheirOriginOnly) {
    struct Case {
        const char* name;
        int code;
        bool post;
        const char* host; // of the second hop; "" for the same server
        bool headerKept;
        const char* method; // of the second hop
    };
    const Case cases[] = {
        {"302 on the same origin", 302, false, "", true, "GET"},
        {"302 to another host name", 302, false, "localhost", false, "GET"},
        {"302 to another port", 302, false, "127.0.0.1", false, "GET"},
        {"303 turns a POST into a GET", 303, true, "", true, "GET"},
        {"301 turns a POST into a GET", 301, true, "", true, "GET"},
        {"307 keeps the POST and its body", 307, true, "", true, "POST"},
        {"308 keeps the POST to another host, without the headers", 308, true, "localhost", false, "POST"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackHttpServer other(
            [](const auto&) { return LoopbackHttpServer::response(200, "OK", "other"); });
        // Filled in further down, before the request is made; the handler holds a reference and
        // reads it when "/start" is asked for.
        std::string location;
        LoopbackHttpServer first(
            [&](const LoopbackHttpServer::Request& request) -> std::optional<std::string> {
                if (request.target != "/start") return LoopbackHttpServer::response(200, "OK", "same");
                return "HTTP/1.1 " + std::to_string(c.code) + " Moved\r\nLocation: " + location +
                       "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            });
        // The same-server cases use a relative location, so they also test that it is resolved
        // against the URL of the first hop.
        location = *c.host ? other.url("/next", c.host) : "/next";
        replies_.clear();
        auto manager = makeManager();
        const platform::NetworkHeaders headers = {{"X-Token", "secret"}};
        ASSERT_TRUE(c.post ? manager->post(first.url("/start"), headers, "payload", record())
                           : manager->get(first.url("/start"), headers, record()));
        ASSERT_TRUE(waitForOneReply());
        EXPECT_EQ(replies_[0].status, NetworkStatusCode::Finished);
        EXPECT_EQ(replies_[0].httpCode, 200);
        EXPECT_EQ(replies_[0].body, *c.host ? "other" : "same");

        // The second hop is recorded by whichever server took it. On the same server the list
        // holds "/start" and then "/next", so the last entry is the right one in both cases.
        const auto hops = *c.host ? other.requests() : first.requests();
        ASSERT_EQ(hops.empty(), false);
        const LoopbackHttpServer::Request& second = hops.back();
        EXPECT_EQ(second.target, "/next");
        EXPECT_EQ(second.method, c.method);
        EXPECT_EQ(second.body, std::string(c.method) == "POST" ? "payload" : "");
        EXPECT_EQ(second.headers.count("x-token"), c.headerKept ? 1u : 0u);
        // The first hop goes to the origin the caller named, so it carries the header in every
        // case.
        EXPECT_EQ(first.requests()[0].headers.at("x-token"), "secret");
    }
}

TEST_F(NetworkManagerCurl, RedirectsThatCannotBeFollowedEndTheRequest) {
    struct Case {
        const char* name;
        std::string location;
        std::string error;
    };
    // The loop redirects "/start" to itself, so without the cap the request would go on until its
    // total time-out.
    const Case cases[] = {
        {"another scheme", "ftp://127.0.0.1/file",
         "HTTP redirect refused: only http and https locations are followed"},
        {"a loop", "/start", "HTTP request stopped after 10 redirects"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackHttpServer server([&](const auto&) -> std::optional<std::string> {
            return "HTTP/1.1 302 Found\r\nLocation: " + c.location +
                   "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        });
        replies_.clear();
        auto manager = makeManager();
        platform::ScopedLogCapture log;
        ASSERT_TRUE(manager->get(server.url("/start"), record()));
        ASSERT_TRUE(waitForOneReply());
        // Although the server answered with 302, the reply carries no HTTP code: a redirect that
        // is not followed counts as a failure and is not handed on as an answer.
        EXPECT_EQ(replies_[0].status, NetworkStatusCode::OtherError);
        EXPECT_EQ(replies_[0].httpCode, 0);
        EXPECT_TRUE(log.contains(platform::kLogError, c.error))
            << (log.entries.empty() ? "nothing logged" : log.entries[0].text);
    }
}

// The loop above trips the redirect cap far beyond it; here it is met exactly: ten
// redirects are followed to the answer, the eleventh is refused.
TEST_F(NetworkManagerCurl, TenRedirectsAreFollowedAndAnEleventhIsNot) {
    struct Case {
        int redirects;
        bool answered;
    };
    const Case cases[] = {{10, true}, {11, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.redirects);
        LoopbackHttpServer server(
            [&](const LoopbackHttpServer::Request& request) -> std::optional<std::string> {
                // The target carries the count: "/hop/3" gives 3, and the redirect then points to
                // "/hop/4".
                const int hop = std::stoi(request.target.substr(std::string("/hop/").size()));
                // With 10 redirects, hops 0 to 9 redirect and hop 10 answers. With 11, hop 10
                // redirects as well.
                if (hop >= c.redirects) return LoopbackHttpServer::response(200, "OK", "arrived");
                return "HTTP/1.1 302 Found\r\nLocation: /hop/" + std::to_string(hop + 1) +
                       "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            });
        replies_.clear();
        auto manager = makeManager();
        platform::ScopedLogCapture log;
        ASSERT_TRUE(manager->get(server.url("/hop/0"), record()));
        ASSERT_TRUE(waitForOneReply());
        // The same in both cases: the first request and ten followed redirects. In the refused
        // case, "/hop/10" is still asked and points to "/hop/11", which is not requested.
        EXPECT_EQ(server.requests().size(), 11u);
        if (c.answered) {
            EXPECT_EQ(replies_[0].status, NetworkStatusCode::Finished);
            EXPECT_EQ(replies_[0].body, "arrived");
            EXPECT_TRUE(log.at(platform::kLogError).empty());
        } else {
            EXPECT_EQ(replies_[0].status, NetworkStatusCode::OtherError);
            EXPECT_TRUE(log.contains(platform::kLogError, "HTTP request stopped after 10 redirects"));
        }
    }
}

// Calls the decision on its own, which allows https origins and host names that no loopback server
// here could stand for.
TEST(NetworkRedirect, JudgesEachHopBeforeItIsMade) {
    using Verdict = platform::NetworkRedirect::Verdict;
    struct Case {
        const char* from;
        const char* to;
        bool startedOnHttps;
        Verdict verdict;
    };
    // The third row shows why startedOnHttps is passed: a hop from http to http is refused if the
    // chain began on https. Scheme and host are compared without regard to case, and a default
    // port equals none, so "API.Example:443" is the same origin. Going from http up to https is
    // followed, but it changes the origin and so loses the custom headers. Text that is not a URL
    // is refused like a foreign scheme.
    const Case cases[] = {
        {"https://api.example/a", "http://api.example/b", true, Verdict::kRefuseDowngrade},
        {"https://api.example/a", "HTTP://api.example/b", true, Verdict::kRefuseDowngrade},
        {"http://api.example/a", "http://api.example/b", true, Verdict::kRefuseDowngrade},
        {"https://api.example/a", "https://api.example/b?x=1", true, Verdict::kFollow},
        {"https://api.example/a", "https://API.Example:443/b", true, Verdict::kFollow},
        {"https://api.example/a", "https://cdn.example/b", true, Verdict::kFollowWithoutCustomHeaders},
        {"https://api.example/a", "https://api.example:8443/b", true, Verdict::kFollowWithoutCustomHeaders},
        {"http://api.example/a", "https://api.example/b", false, Verdict::kFollowWithoutCustomHeaders},
        {"http://api.example/a", "http://api.example:80/b", false, Verdict::kFollow},
        {"http://api.example/a", "file:///etc/passwd", false, Verdict::kRefuseScheme},
        {"http://api.example/a", "ftp://api.example/b", false, Verdict::kRefuseScheme},
        {"http://api.example/a", "not a url", false, Verdict::kRefuseScheme},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::NetworkRedirect::judge(c.from, c.to, c.startedOnHttps), c.verdict)
            << c.from << " -> " << c.to;
}
