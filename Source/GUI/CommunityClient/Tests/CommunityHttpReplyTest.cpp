// How replies reach the handler: answers of any status as answers; transport failures
// with the texts that the failure handling recognises, in the device's language; missing
// settings and unusable addresses after the call has returned; a body past the limit
// refused without holding it; an untrusted server refused; every handler called once, on
// the main thread, in the order the answers came.
#include "CommunityHttpFixture.h"
#include "GUI/CommunityClient/ClientServices.h"
#include "GUI/CommunityClient/NetworkErrorHandling.h"
#include "GUI/CommunityClient/TransportFailureTexts.h"
#include "Platform/Tests/RefusingNetworkManager.h"

namespace community::testing {
namespace {

using platform::NetworkFailure;

// The sanitizer's shadow memory and quarantine make a process's peak no measure of what
// the client holds.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMeasuresMemory = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang announces the sanitizer through __has_feature. The query sits in its own nested condition
// because a compiler without that macro could not parse it in the outer one.
constexpr bool kMeasuresMemory = false;
#else
constexpr bool kMeasuresMemory = true;
#endif
#else
constexpr bool kMeasuresMemory = true;
#endif

// Adds the two things nearly every test here needs: the address of one route and the headers of an
// unauthorised JSON request.
class CommunityHttpReplies : public CommunityHttpFixture {
protected:
    // Asks the installed services at each call, so after another install() the address follows the
    // new base.
    std::string me() const { return installedClientServices()->routes->address(Route::me); }
    static platform::NetworkHeaders json() { return requestHeaders(Authorization::none(), kJsonContent); }
};

// An HTTP error status is no transport failure: the reply has a status and a body and no failure,
// and it is the caller who judges the status. The body repeats the status, so an answer left over
// from another round would be noticed.
TEST_F(CommunityHttpReplies, ErrorStatusesArriveAsAnswersWithTheirBodies) {
    for (const int status : {200, 401, 500}) {
        SCOPED_TRACE(status);
        const std::string body = R"({"code":)" + std::to_string(status) + "}";
        server_.script("GET", "/api/me", FakeCommunityServer::Answer::json(status, body));
        const Reply reply = get(me(), json());
        EXPECT_FALSE(reply.failure);
        EXPECT_EQ(reply.status, status);
        EXPECT_EQ(reply.body, body);
        // The reply also carries the request it answers, which lets a handler tell what was asked.
        ASSERT_TRUE(reply.request);
        EXPECT_EQ(reply.request->method, "GET");
        EXPECT_EQ(reply.request->address, me());
    }
}

TEST_F(CommunityHttpReplies, TransportFailuresAreWordedInTheDeviceLanguage) {
    RefusingAddress refusing;
    TestServices test;
    test.baseAddress = refusing.baseAddress();
    for (const char* language : {"en", "fr"}) {
        SCOPED_TRACE(language);
        test.deviceLanguage = language;
        // install() takes its argument by value, so the same choices can be changed and installed
        // again for the next language.
        install(test);
        const Reply reply = get(refusing.baseAddress() + "api/me", json());
        ASSERT_TRUE(reply.failure);
        EXPECT_EQ(reply.failure->kind, NetworkFailure::cannotConnect);
        EXPECT_EQ(reply.failure->description,
                  std::string(kTransportFailurePrefix) +
                      std::string(transportFailureTextsFor(language).cannotConnect));
        // The wording differs by language but must lead to the same key. If a translated text were
        // not recognised, users of that language would get the general message instead.
        EXPECT_EQ(networkErrorMessageKey(reply.failure->description), "GALLERY_CONNECT_TIMEOUT");
        // No answer arrived, so status and body must be absent, not zero or empty.
        EXPECT_FALSE(reply.status);
        EXPECT_FALSE(reply.body);
    }
    EXPECT_EQ(transportFailureTextsFor("fr").cannotConnect, "Connexion au serveur impossible.");
}

TEST_F(CommunityHttpReplies, ATimeOutAndNoNetworkGiveTheirOwnTexts) {
    server_.script("GET", "/api/me",
                   FakeCommunityServer::Answer::json(200, "{}").after(std::chrono::seconds(3)));
    TestServices slow;
    // Any time-out far below the answer's delay ends the transfer the same way.
    slow.totalTimeout = std::chrono::milliseconds(100);
    // The answer is held for three seconds and the transfer may take 100 milliseconds, so the
    // time-out comes first by a wide margin.
    install(slow);
    const Reply late = get(me(), json());
    ASSERT_TRUE(late.failure);
    EXPECT_EQ(late.failure->kind, NetworkFailure::timedOut);
    EXPECT_EQ(late.failure->description, std::string(kTransportFailurePrefix) + "The request timed out.");
    EXPECT_EQ(networkErrorMessageKey(late.failure->description), "GALLERY_CONNECT_TIMEOUT");

    TestServices offline;
    offline.hasNetwork = [] { return false; };
    install(offline);
    const Reply none = get(me(), json());
    ASSERT_TRUE(none.failure);
    EXPECT_EQ(none.failure->kind, NetworkFailure::offline);
    EXPECT_EQ(none.failure->description,
              std::string(kTransportFailurePrefix) + "The Internet connection appears to be offline.");
    EXPECT_EQ(networkErrorMessageKey(none.failure->description), "ERROR_POPUP_NO_INTERNET_DESCRIPTION");
}

TEST_F(CommunityHttpReplies, AnAnswerPastTheLimitIsRefusedWithoutBeingHeld) {
    constexpr uint64_t cap = CommunityHttp::kMaxJsonReplyBytes;
    // Five times the limit, so that a client reading everything before refusing would stand well
    // above the memory bound checked at the end.
    server_.script("GET", "/api/me", FakeCommunityServer::Answer::oversized(5 * cap));
    // The peak only ever grows unless it is reset, so an earlier test could hide this one's use.
    // Where the reset does not succeed, the memory check is skipped.
    const bool measured = velmora_test::resetPeakResidentBytes();
    const uint64_t before = velmora_test::peakResidentBytes();
    const Reply reply = get(me(), json());
    const uint64_t peak = velmora_test::peakResidentBytes();
    ASSERT_TRUE(reply.failure);
    EXPECT_EQ(reply.failure->kind, NetworkFailure::tooLarge);
    // Not a text the failure handling lists: its fallback message.
    EXPECT_EQ(networkErrorMessageKey(reply.failure->description), "ALERT_ERROR_OCCURED_DESCRITPION");
    if (kMeasuresMemory && measured && before > 0) {
        // The bound leaves room for one full limit of buffered data and as much again for other
        // allocations, yet lies far below the five limits sent.
        EXPECT_LT(peak - before, 2 * cap);
    }
}

TEST_F(CommunityHttpReplies, AServerOfAnUnknownAuthorityIsRefused) {
    TestServices test;
    velmora_test::TempFolder other;
    // Runs from a folder of its own, apart from the first server's, so the installed authority
    // file does not vouch for it.
    FakeCommunityServer stranger(other.path());
    // Trusts the first server's authority only.
    test.authorityFile = server_.authorityFile();
    test.baseAddress = stranger.baseAddress();
    install(test);
    const Reply reply = get(stranger.baseAddress() + "api/me", json());
    ASSERT_TRUE(reply.failure);
    EXPECT_EQ(reply.failure->kind, NetworkFailure::tls);
    // The connection ends during the TLS handshake, so no request, and none of its headers, has
    // reached the server.
    EXPECT_TRUE(stranger.requests().empty());
}

TEST_F(CommunityHttpReplies, MissingSettingsAndUnusableAddressesFailAfterTheCallReturned) {
    // Sets the flag that keeps install() from filling in the fake server's address, which leaves
    // the base address empty.
    installNotConfigured();
    const Reply unconfigured = get("https://anything.example/api/me", json());
    ASSERT_TRUE(unconfigured.failure);
    // Searching backwards from position 0 can match only at the start, so this checks the
    // beginning of the text and leaves the rest open.
    EXPECT_EQ(
        unconfigured.failure->description.rfind("URL is not valid: community service not configured", 0), 0u);

    // The flag outlives the call that set it; without this line the next install() would again
    // leave the service unconfigured.
    notConfigured_ = false;
    install({});
    // One address without TLS, one relative and one with a blank. All three are refused with the
    // same wording, which quotes the address as given. That the failure comes after the call has
    // returned is checked inside call().
    for (const std::string& address :
         {std::string("http://127.0.0.1/api/me"), std::string("api/me"), std::string("https://h/a b")}) {
        SCOPED_TRACE(address);
        const Reply reply = get(address, json());
        ASSERT_TRUE(reply.failure);
        EXPECT_EQ(reply.failure->description, "URL is not valid: " + address);
    }
    // Unusable addresses are turned away before any transfer starts.
    EXPECT_TRUE(server_.requests().empty());
}

TEST_F(CommunityHttpReplies, BrokenAnswersEndInOneFailure) {
    // The first answer announces 500 bytes but brings the eight of its body, the second ends the
    // connection, and the third has no status line.
    const std::pair<const char*, FakeCommunityServer::Answer> answers[] = {
        {"cut short", FakeCommunityServer::Answer::lyingContentLength(R"({"id":1})", 500)},
        {"closed without answer", FakeCommunityServer::Answer::closeWithoutAnswer()},
        {"no HTTP at all", FakeCommunityServer::Answer::raw("hello\r\n\r\n")},
    };
    for (const auto& [name, answer] : answers) {
        SCOPED_TRACE(name);
        server_.script("GET", "/api/me", answer);
        const Reply reply = get(me(), json());
        ASSERT_TRUE(reply.failure);
        // Holds for the cut-short answer too: a status that arrived before the break is not passed
        // on, so a caller cannot mistake half an answer for a whole one.
        EXPECT_FALSE(reply.status);
    }
    // Malformed JSON is an answer: the handler judges the body.
    server_.script("GET", "/api/me", FakeCommunityServer::Answer::malformedJson());
    const Reply malformed = get(me(), json());
    // The transport does not look into the body, so broken JSON with status 200 counts as a
    // success here and fails only when it is decoded.
    EXPECT_FALSE(malformed.failure);
    EXPECT_EQ(malformed.status, 200);
}

// Replies follow the order in which answers arrive, not the order of the calls, so callers must
// not rely on the latter.
TEST_F(CommunityHttpReplies, CallsCompleteOnceEachInTheOrderTheirAnswersCame) {
    // The first call's answer is held until the second call has completed.
    FakeCommunityServer::Gate second;
    server_.script("GET", "/api/slider", FakeCommunityServer::Answer::json(200, "1").heldBy(second));
    server_.script("GET", "/api/activities", FakeCommunityServer::Answer::json(200, "2"));
    const Routes& routes = *installedClientServices()->routes;
    Delivered delivered;
    CommunityHttp::request(routes.address(Route::slider), HttpMethod::get, {}, json(), recorder(delivered));
    CommunityHttp::request(routes.address(Route::activities), HttpMethod::get, {}, json(),
                           recorder(delivered));
    // The gate may open only after the first reply is in; opened earlier, both answers could race
    // and the order would prove nothing.
    ASSERT_TRUE(velmora_test::pumpUntil(queue_, [&] { return !delivered.replies.empty(); }));
    second.open();
    // The count covers both replies, the one already received included; the call then goes on
    // pumping to catch a third.
    await(delivered, 2);
    ASSERT_EQ(delivered.replies.size(), 2u);
    EXPECT_EQ(delivered.replies[0].body, "2");
    EXPECT_EQ(delivered.replies[1].body, "1");
}

// A manager that refuses every request, as a transport does when it cannot make one.
using RefusingManager = velmora_test::RefusingNetworkManager;

TEST_F(CommunityHttpReplies, ARequestNoManagerTakesStillCompletesOnce) {
    // Two ways of having no transport: a manager that takes no request, and no manager at all. The
    // null pointer must be handled like a refusal.
    const std::function<std::unique_ptr<platform::NetworkManager>()> makers[] = {
        [] { return std::make_unique<RefusingManager>(); },
        [] { return std::unique_ptr<platform::NetworkManager>(); },
    };
    for (const auto& maker : makers) {
        TestServices test;
        test.makeNetworkManager = maker;
        install(test);
        // The call helper fails if the handler runs inside the call or more than once, so even a
        // request that never started has to report through the queue.
        const Reply reply = get(me(), json());
        ASSERT_TRUE(reply.failure);
        EXPECT_EQ(reply.failure->kind, NetworkFailure::other);
        EXPECT_EQ(networkErrorMessageKey(reply.failure->description), "ALERT_ERROR_OCCURED_DESCRITPION");
    }
}

} // namespace
} // namespace community::testing
