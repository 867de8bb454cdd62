// The withdrawal of the social network's permissions, against the HTTPS stand-in playing
// the graph service: which id and token are sent and how they are encoded, the log line
// for each outcome (and nothing of the token or the address in the log), and `ready`
// called once, only after the profile when the id has to be loaded.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CommunityHttpFixture.h"
#include "GUI/CommunityClient/SignOut.h"
#include "GUI/CommunityClient/Tests/Support/RecordingSocialLoginSdk.h"
#include "GUI/CommunityClient/Tests/Support/ScopedClientHooks.h"
#include "GUI/CommunityClient/Tests/Support/TestSession.h"
#include "Platform/LogCapture.h"

namespace community::testing {
namespace {

// These are the exact log lines, accents included. The success line is compared whole, while the
// failure line is only a beginning that a description follows.
constexpr const char* kSuccess = "Révocation Facebook réussie";
constexpr const char* kFailure = "Échec de la révocation Facebook : ";

// Joins the scripted server and queue of the base fixture with a session, a recorded login kit and
// a captured log. A test fills the session and the kit, calls start, and then judges the outcome
// by the log line, the server's requests and the count in ready_.
class PermissionRevocation : public CommunityHttpFixture {
protected:
    void SetUp() override {
        CommunityHttpFixture::SetUp();
        // Comes after the base set-up because the hooks take the server's base address.
        hook();
    }
    void TearDown() override { hooks_.reset(); }

    void hook(bool withKit = true) {
        // The old hooks must be gone before new ones are made. Assigning alone would construct the
        // new object first and destroy the old one afterwards.
        hooks_.reset();
        hooks_ = std::make_unique<ScopedClientHooks>(
            ClientHooks{nullptr, withKit ? sdk_ : nullptr, server_.baseAddress(), {}});
    }
    // Changes the services with no hooks in place, then hooks up again with the server's address
    // as it is at that point.
    void reinstall(TestServices test) {
        hooks_.reset();
        install(std::move(test));
        hook();
    }

    // Starts the revocation; `ready_` counts its calls.
    void start() {
        // The callback refers to the fixture, so it must not be called after the test has ended.
        revokeSocialNetworkPermissions([this] { ++ready_; });
    }
    // The outcome's line, once it came (pumping the queue meanwhile); "" when none came.
    std::string outcomeLine() {
        std::string line;
        // The outcome is logged later, from work on the queue, so the queue has to run while
        // waiting. Each pass looks through the whole log and keeps the last match, which is why
        // tests that start several times clear the entries first.
        velmora_test::pumpUntil(queue_, [&] {
            for (const platform::LogEntry& entry : log_.entries)
                if (entry.text == kSuccess || entry.text.rfind(kFailure, 0) == 0) line = entry.text;
            return !line.empty();
        });
        return line;
    }
    FakeCommunityServer::Request onlyRequest() {
        const std::vector<FakeCommunityServer::Request> seen = server_.requests();
        EXPECT_EQ(seen.size(), 1u);
        // The count check does not end the function, and taking the front of an empty vector would
        // be undefined behaviour, so an empty request is returned instead.
        return seen.empty() ? FakeCommunityServer::Request{} : seen.front();
    }
    // No line holds any of `secrets`.
    void expectLogHoldsNone(const std::vector<std::string>& secrets) {
        for (const platform::LogEntry& entry : log_.entries)
            for (const std::string& secret : secrets)
                EXPECT_EQ(entry.text.find(secret), std::string::npos) << entry.text;
    }

    // Declared before the session and the hooks, and so destroyed after them: lines written while
    // those are taken down are still captured.
    platform::ScopedLogCapture log_;
    TestSession session_;
    std::shared_ptr<RecordingSocialLoginSdk> sdk_ = std::make_shared<RecordingSocialLoginSdk>();
    std::unique_ptr<ScopedClientHooks> hooks_;
    int ready_ = 0;
};

// With the id stored, the request can go out at once. The kit's token is preferred as long as it
// has not expired; otherwise the session's stored token is sent.
TEST_F(PermissionRevocation, StoredIdNeedsNoProfileAndAnUnexpiredKitTokenWins) {
    struct Case {
        const char* name;
        std::optional<SocialAccessToken> kitToken;
        const char* sent;
    };
    const Case cases[] = {
        {"no kit token", std::nullopt, "stored-token"},
        {"unexpired kit token", SocialAccessToken{"kit-token", false}, "kit-token"},
        {"expired kit token", SocialAccessToken{"kit-token", true}, "stored-token"},
    };
    server_.script("DELETE", "/42/permissions", FakeCommunityServer::Answer::json(204, ""));
    ASSERT_TRUE(session_.session().setFbUserId("42") && session_.session().setFbToken("stored-token"));
    // The server's list of requests is not cleared between rows, so the expected count grows from
    // 1 to 3 and the last entry is the current one.
    size_t requests = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sdk_->calls.clear();
        sdk_->token = c.kitToken;
        log_.entries.clear();
        ready_ = 0;

        start();
        // Checked before the queue is pumped: with a stored id, ready is called within the call
        // itself and does not wait for the server.
        EXPECT_EQ(ready_, 1) << "ready before the answer";
        EXPECT_EQ(outcomeLine(), kSuccess);
        EXPECT_EQ(ready_, 1);
        EXPECT_EQ(std::count(sdk_->calls.begin(), sdk_->calls.end(), "profile"), 0);

        const std::vector<FakeCommunityServer::Request> seen = server_.requests();
        ASSERT_EQ(seen.size(), ++requests);
        const FakeCommunityServer::Request& request = seen.back();
        EXPECT_EQ(request.method, "DELETE");
        EXPECT_EQ(request.path, "/42/permissions");
        // The token travels in the query. The checks below make sure that no authorization header,
        // body or content type is sent along with it.
        EXPECT_EQ(request.query, (QueryPairs{{"access_token", c.sent}}));
        EXPECT_TRUE(request.body.empty());
        EXPECT_EQ(request.headers.count("authorization"), 0u);
        EXPECT_EQ(request.headers.count("content-type"), 0u);
        expectLogHoldsNone({"stored-token", "kit-token", "permissions", "127.0.0.1"});
    }
}

// Success is decided by the status alone, as every row has the same body. A redirect such as 302
// is a failure and is reported by its number, like 400 and 500.
TEST_F(PermissionRevocation, OnlyASuccessfulStatusCountsAsDone) {
    struct Case {
        int status;
        std::string line;
    };
    const Case cases[] = {
        {204, kSuccess},
        {200, kSuccess},
        {302, std::string(kFailure) + "HTTP 302"},
        {400, std::string(kFailure) + "HTTP 400"},
        {500, std::string(kFailure) + "HTTP 500"},
    };
    ASSERT_TRUE(session_.session().setFbUserId("42") && session_.session().setFbToken("stored-token"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        server_.script("DELETE", "/42/permissions", FakeCommunityServer::Answer::json(c.status, "{}"));
        log_.entries.clear();
        start();
        EXPECT_EQ(outcomeLine(), c.line);
    }
    // One call for each of the five rows: ready comes whether the server accepts or refuses.
    EXPECT_EQ(ready_, 5);
    expectLogHoldsNone({"stored-token", "127.0.0.1"});
}

TEST_F(PermissionRevocation, TransportFailureGivesItsDescription) {
    TestServices offline;
    // Reports the network as absent, so the failure arises on the client's side and has no status
    // to log, only the transport's description.
    offline.hasNetwork = [] { return false; };
    reinstall(offline);
    ASSERT_TRUE(session_.session().setFbUserId("42") && session_.session().setFbToken("stored-token"));
    start();
    EXPECT_EQ(outcomeLine(), kFailure + transportFailureDescription(platform::NetworkFailure::offline, "en"));
    EXPECT_EQ(ready_, 1);
    expectLogHoldsNone({"stored-token", "127.0.0.1"});
}

// A slash in the id would otherwise start a new path segment, and & or = in the token would split
// the query. The encoded "4%2F2%20x" keeps the id in one segment, and the decoded query gives the
// token back unchanged.
TEST_F(PermissionRevocation, IdAndTokenArePercentEncoded) {
    ASSERT_TRUE(session_.session().setFbUserId("4/2 x") && session_.session().setFbToken("a&b=c d"));
    start();
    // Called only to wait for the end of the request; which outcome it has does not matter here.
    outcomeLine();
    const FakeCommunityServer::Request request = onlyRequest();
    EXPECT_EQ(request.target, "/4%2F2%20x/permissions?access_token=a%26b%3Dc%20d");
    EXPECT_EQ(request.query, (QueryPairs{{"access_token", "a&b=c d"}}));

    // Dots are normally left as they are by percent-encoding, but a segment of two dots means the
    // parent directory and could be removed from the path. They are therefore encoded too, and the
    // eight characters compared below are the whole first segment with both its slashes.
    ASSERT_TRUE(session_.session().setFbUserId(".."));
    log_.entries.clear();
    start();
    outcomeLine();
    const std::vector<FakeCommunityServer::Request> seen = server_.requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen.back().target.substr(0, 8), "/%2E%2E/");
}

// Only the token is stored, so the id has to come from the kit's profile. Its answer is held back
// until the test releases it, which makes the order of the steps visible.
TEST_F(PermissionRevocation, WithoutAStoredIdTheRequestWaitsForTheProfile) {
    ASSERT_TRUE(session_.session().setFbToken("stored-token"));
    server_.script("DELETE", "/77/permissions", FakeCommunityServer::Answer::json(204, ""));
    sdk_->profileAnswer.profile = SocialProfile{"77", {}, {}, {}, {}, {}, {}};
    start();
    // Still 0, because the profile is outstanding. Calling ready now would let the sign-out go on
    // before the id is known.
    EXPECT_EQ(ready_, 0);
    // A sign-out in between would log the kit out; the id still comes from the answer.
    EXPECT_EQ(sdk_->answerPending(), 1u);
    // Ready follows directly on the profile's answer and does not wait for the server's.
    EXPECT_EQ(ready_, 1);
    EXPECT_EQ(outcomeLine(), kSuccess);
    EXPECT_EQ(onlyRequest().path, "/77/permissions");
    EXPECT_EQ(ready_, 1);
}

// A failed profile leaves no id to build the path from. The reason is logged, the outcome is a
// failure, and ready is still called so that whoever waits for it can go on.
TEST_F(PermissionRevocation, ProfileErrorIsLoggedAndNothingIsSent) {
    ASSERT_TRUE(session_.session().setFbToken("stored-token"));
    sdk_->profileAnswer.errorDescription = "The session has expired.";
    start();
    sdk_->answerPending();
    EXPECT_EQ(ready_, 1);
    EXPECT_TRUE(
        log_.contains(platform::kLogInfo, "Cannot find a Facebook user profile: The session has expired."));
    EXPECT_EQ(outcomeLine().rfind(kFailure, 0), 0u);
    // Lets remaining work finish first, because a request that was merely late would otherwise go
    // unnoticed by the next check.
    settle();
    EXPECT_TRUE(server_.requests().empty());
    expectLogHoldsNone({"stored-token"});
}

// With no kit at all, the profile step fails by itself with a fixed description. Nothing is
// pending that the test would have to answer, and ready must still come exactly once.
TEST_F(PermissionRevocation, WithoutAKitTheProfileFailsAndReadyStillComes) {
    hook(false);
    start();
    EXPECT_EQ(outcomeLine().rfind(kFailure, 0), 0u);
    EXPECT_TRUE(log_.contains(platform::kLogInfo, std::string("Cannot find a Facebook user profile: ") +
                                                      kSocialLoginUnavailable));
    EXPECT_EQ(ready_, 1);
    EXPECT_TRUE(server_.requests().empty());
}

} // namespace
} // namespace community::testing
