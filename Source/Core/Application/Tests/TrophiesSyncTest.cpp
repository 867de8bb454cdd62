// The reconciliation with the community service, against a service on this machine that
// keeps a user's unlocked trophies and point total.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Core/Application/Tests/TrophiesTestSupport.h"
#include "Core/Application/TrophiesReplies.h"
#include "Platform/Linux/NetworkManagerCurl.h"
#include "Platform/LogCapture.h"
#include "Platform/MainThreadQueue.h"
#include "Platform/Tests/NetworkManagerTestSupport.h"

namespace {

using trophies_test::Definition;
using Request = velmora_test::LoopbackHttpServer::Request;

// The service: the user's unlocked trophies and total. A credit adds to the total, an
// unlock notice adds the trophy. Each route answers with its status; a body set for a
// route replaces the service's own answer.
class FakeService {
public:
    // Requests are answered one at a time, because the mutex is held until the reply is built. The
    // held list below is the exception, since its wait gives the mutex up.
    std::optional<std::string> answer(const Request& request) {
        std::unique_lock<std::mutex> lock(mutex);
        if (request.target.rfind("/api/trophies/list/", 0) == 0) {
            // The wait releases the mutex while it sleeps, so release() can take it and clear
            // holdList. Checking the predicate again keeps a spurious wake-up from letting the
            // list out early.
            heldList.wait(lock, [this] { return !holdList; });
            return reply(listStatus, listBody ? *listBody : listJson());
        }
        if (request.target == "/api/user/points/credit") {
            // Only a 201 moves the total. With any other status the points stay as they were, so a
            // test can tell a refused credit from an accepted one by the total alone.
            if (creditStatus == 201) {
                const std::size_t colon = request.body.find(':');
                // For the body "{\n\t\"points\":20\n}" the text after the colon is "20\n}".
                // std::stoi reads 20 and stops at the line break, so the closing brace does no
                // harm.
                points += std::stoi(request.body.substr(colon + 1));
            }
            return reply(creditStatus, "{\"ok\": true}");
        }
        if (request.target == "/api/user_trophies/unlock") {
            if (unlockStatus == 201) {
                // Skips the three characters of colon, space and quote to reach the identifier,
                // which runs to the next quote. In "idTrophy": "a" that gives a. Escapes are not
                // undone, so this works for identifiers without quotes in them.
                const std::size_t start = request.body.find(": \"") + 3;
                unlocked.insert(request.body.substr(start, request.body.find('"', start) - start));
            }
            return reply(unlockStatus, "{}");
        }
        if (request.target == "/api/me")
            return reply(meStatus, meBody ? *meBody
                                          : "{\"me\": {\"id\": 7, \"email\": \"" + std::string(kSecret) +
                                                "\", \"points\": " + std::to_string(points) + "}}");
        // An address outside the four routes gets a 404, so a request with a wrong path shows up
        // as a failure in the chain.
        return reply(404, "");
    }

    // A user with nothing, every route answering as it should.
    void reset() {
        std::lock_guard<std::mutex> lock(mutex);
        holdList = false;
        unlocked.clear();
        points = 0;
        listStatus = meStatus = 200;
        creditStatus = unlockStatus = 201;
        listBody.reset();
        meBody.reset();
    }

    void release() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            holdList = false;
        }
        // Notified after the lock is gone, so the woken thread can take the mutex straight away.
        // By then holdList is already false, so a request that arrives between the two steps does
        // not wait.
        heldList.notify_all();
    }

    // Something of the user's account that must never reach the log.
    static constexpr const char* kSecret = "user-account-detail@example.com";

    std::mutex mutex;
    std::condition_variable heldList;
    bool holdList = false;
    // A set, so announcing the same trophy twice leaves one entry, and the list comes out in the
    // order of the identifiers.
    std::set<std::string> unlocked;
    int points = 0;
    int listStatus = 200, creditStatus = 201, unlockStatus = 201, meStatus = 200;
    // Unset means the service writes the body itself. A body that is set is sent with whatever
    // status the route has, so a malformed reply can still arrive as a 200.
    std::optional<std::string> listBody, meBody;

private:
    // Reads unlocked without locking, so the caller must hold the mutex, as answer() does. For a
    // and b it gives [{"id": "a"}, {"id": "b"}], and for an empty set it gives []. The separator
    // is added once something follows the opening bracket.
    std::string listJson() const {
        std::string json = "[";
        for (const std::string& id : unlocked)
            json += (json.size() > 1 ? ", " : "") + ("{\"id\": \"" + id + "\"}");
        return json + "]";
    }
    // The reason phrase is "Failed" from status 300 up. The sync's error lines quote it, which is
    // why the failure cases further down look for "Failed: " in the log.
    static std::string reply(int status, const std::string& body) {
        return velmora_test::LoopbackHttpServer::response(status, status < 300 ? "OK" : "Failed", body);
    }
};

// The trophies' network, counting the requests whose reply has not been handled yet, so
// that a test can wait for the last of them (unlock notices outlive the chain).
class CountingNetwork : public platform::NetworkManager {
public:
    // The counter is a reference to an int owned by the fixture, because this object goes away
    // with the trophies while replies may still be on their way. That int has to outlive both.
    CountingNetwork(std::unique_ptr<platform::NetworkManager> network, int& inFlight)
        : mNetwork(std::move(network)), mInFlight(inFlight) {}
    using NetworkManager::get;
    bool get(const std::string& url, const platform::NetworkHeaders& headers,
             platform::NetworkCallback callback) override {
        // wrap() raises the count while the arguments are evaluated, before the request is handed
        // on. However early the reply is handled, its decrement therefore finds the request
        // already counted.
        return counted(mNetwork->get(url, headers, wrap(std::move(callback))));
    }
    bool post(const std::string& url, const platform::NetworkHeaders& headers, const std::string& body,
              platform::NetworkCallback callback) override {
        return counted(mNetwork->post(url, headers, body, wrap(std::move(callback))));
    }

private:
    platform::NetworkCallback wrap(platform::NetworkCallback callback) {
        ++mInFlight;
        // Captures a reference to the counter itself and not this object, so the wrapper can still
        // run and count down after the network has been destroyed.
        return [&inFlight = mInFlight, callback = std::move(callback)](
                   platform::NetworkStatusCode status, const std::string& statusText, std::int32_t httpCode,
                   const std::string& httpText, const std::string& body) {
            // The callback runs before the count goes down. When the list's reply posts the
            // credit, the count goes from 1 to 2 and back to 1, so it does not touch 0 between two
            // links of the chain and settle() cannot stop too soon.
            callback(status, statusText, httpCode, httpText, body);
            --inFlight;
        };
    }
    bool counted(bool started) {
        // A request that did not start takes back the increment made by wrap(). This relies on its
        // callback not being called, since the count would otherwise drop twice.
        if (!started) --mInFlight;
        return started;
    }

    std::unique_ptr<platform::NetworkManager> mNetwork;
    int& mInFlight;
};

// Replies are handled while the test pumps the queue, so the state of the trophies changes only at
// points the test chooses. Most tests sync once first, which switches counting on, then change a
// count and look at the requests from the second sync.
class TrophiesSync : public trophies_test::TrophiesWorld {
protected:
    void TearDown() override {
        // A list request still held must be let go first, or its handler would go on waiting while
        // the server is torn down. The server then goes before the rest, because its handler uses
        // service.
        service.release();
        server.reset();
        TrophiesWorld::TearDown();
    }

    // Trophies with the network on the test's queue, loaded with `definitions`.
    core::Trophies& connected(const std::vector<Definition>& definitions) {
        writeTable(definitions);
        platform::NetworkManagerCurlOptions options;
        options.hasNetwork = [] { return true; };
        // Replaces the trophies of an earlier call, so a test that loops over cases gets a fresh
        // object read from the table and progress file now on disk.
        trophies = std::make_unique<core::Trophies>(std::make_unique<CountingNetwork>(
            std::make_unique<platform::NetworkManagerCurl>(queue, options), inFlight));
        // Needed for the tests that read the progress file back: without a check that says the
        // application has started, save() writes nothing and still returns true.
        trophies->setStartedCheck([] { return true; });
        trophies->load("en");
        return *trophies;
    }

    std::string base() const { return server->url("/"); }

    // Starts a sync and pumps until its chain and the unlock notices have ended.
    void syncAndWait(std::int32_t user = 7, const std::string& token = "the-token") {
        trophies->sync(base(), user, token);
        ASSERT_TRUE(velmora_test::pumpUntil(queue, [this] { return !trophies->isSyncRunning(); }));
        // The end of the chain is not enough to wait for, because the reply to an unlock notice
        // may be handled after it. Reading serverUnlocked before then could give the old value.
        settle();
    }
    // Pumps until every request made has had its reply handled.
    void settle() {
        ASSERT_TRUE(velmora_test::pumpUntil(queue, [this] { return inFlight == 0; }));
    }

    // "METHOD target" of every request since `from`.
    std::vector<std::string> requestLines(std::size_t from = 0) const {
        // A test passes the value of requests().size() taken before a sync as from, so it sees
        // only what that sync sent.
        std::vector<std::string> lines;
        const std::vector<Request> all = server->requests();
        for (std::size_t i = from; i < all.size(); ++i) lines.push_back(all[i].method + " " + all[i].target);
        return lines;
    }
    // The bodies of the credits since request `from`.
    std::vector<std::string> creditBodies(std::size_t from = 0) const {
        std::vector<std::string> bodies;
        const std::vector<Request> all = server->requests();
        for (std::size_t i = from; i < all.size(); ++i)
            if (all[i].target == "/api/user/points/credit") bodies.push_back(all[i].body);
        return bodies;
    }

    // Builds the expected body with the same function the sync uses, so comparisons made with it
    // check the amount and not the layout. The layout is checked against literal text in the first
    // and the replies tests.
    static std::string credit(int points) { return core::trophies_replies::creditBody(points); }

    platform::MainThreadQueue queue;
    // Requests sent whose reply has not been handled yet.
    int inFlight = 0;
    FakeService service;
    // Declared after service, so it is destroyed before it; the handler holds a pointer to this
    // fixture and reads service through it.
    std::unique_ptr<velmora_test::LoopbackHttpServer> server =
        std::make_unique<velmora_test::LoopbackHttpServer>(
            [this](const Request& r) { return service.answer(r); });
};

TEST_F(TrophiesSync, RequestsCarryTheirAddressesHeadersAndBodies) {
    core::Trophies& t = connected({{"a", 20, 1, 1}});
    // The service has 5 points and nothing is earned here, so the first sync raises the local
    // total to 5. The 20 of trophy a then makes 25 on both sides.
    service.points = 5;
    syncAndWait();
    EXPECT_EQ(t.getPoints(), 5);
    t.setTrophyValue("a", 1);
    syncAndWait();
    EXPECT_EQ(t.getPoints(), 25);
    EXPECT_EQ(service.points, 25);

    std::vector<std::string> lines = requestLines();
    // Three requests from the first sync and four from the second, which also has a trophy to
    // announce. The check must stop the test here, as the sort below starts at the sixth element.
    ASSERT_EQ(lines.size(), 7u);
    // The unlock notice and the total are asked at once: either may come first.
    std::sort(lines.begin() + 5, lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"GET /api/trophies/list/7", "POST /api/user/points/credit",
                                               "GET /api/me", "GET /api/trophies/list/7",
                                               "POST /api/user/points/credit", "GET /api/me",
                                               "POST /api/user_trophies/unlock"}));
    for (const Request& r : server->requests()) {
        // The list is asked for without the token, as its address already names the user. The
        // other routes need the token and the content type, even the GET of the total.
        const bool list = r.target.rfind("/api/trophies/list/", 0) == 0;
        EXPECT_EQ(r.headers.count("authorization"), list ? 0u : 1u) << r.target;
        EXPECT_EQ(r.headers.count("content-type"), list ? 0u : 1u) << r.target;
        if (list) continue;
        EXPECT_EQ(r.headers.at("authorization"), "Bearer the-token") << r.target;
        EXPECT_EQ(r.headers.at("content-type"), "application/json") << r.target;
        if (r.target == "/api/user_trophies/unlock") {
            EXPECT_EQ(r.body, "{\n    \"idTrophy\": \"a\"\n}\n");
        }
    }
    // A credit is posted even when nothing is owed. The first sync sends 0, and its acceptance is
    // what lets the chain go on to the total.
    EXPECT_EQ(creditBodies(), (std::vector<std::string>{"{\n\t\"points\":0\n}", "{\n\t\"points\":20\n}"}));
}

TEST_F(TrophiesSync, ListedTrophiesUnlockWithoutCallbacksAndUnknownOnesAreLogged) {
    core::Trophies& t = connected({{"a", 10, 1, 3}, {"b", 20, 2, 4}, {"c", 40, 3, 5}});
    service.listBody = R"([{"id": "a"}, {"name": "no identifier"}, {"id": "b"}, {"id": "zz"}])";
    // 30 is the sum of the rewards of a and b, 10 and 20, so the local total and the service's
    // agree and no final credit follows.
    service.points = 30;
    std::vector<std::string> unlocks;
    t.addTrophyUnlockedCallback([&unlocks](const std::string& id, const std::string&, const std::string&,
                                           std::int32_t) { unlocks.push_back(id); });
    syncAndWait();
    t.setTrophyValue("b", 9); // above its threshold: the next list sets it down
    // Capturing starts after the first sync, so the unknown zz has to be logged by this second
    // one. The entry without an identifier is passed over.
    platform::ScopedLogCapture log;
    syncAndWait();
    EXPECT_TRUE(log.contains(platform::kLogError, "Trophy \"zz\" doesn't exists"));
    EXPECT_TRUE(unlocks.empty());
    for (const char* id : {"a", "b"}) {
        const core::TrophyRecord* record = t.findTrophy(id);
        EXPECT_TRUE(record->unlocked && record->serverUnlocked) << id;
        EXPECT_EQ(record->count, record->unlockValue) << id;
        EXPECT_EQ(record->serverRewardedPoints, record->rewardPoints) << id;
    }
    EXPECT_FALSE(unlocked("c"));
    EXPECT_EQ(t.getPoints(), 30);
    // A listed trophy counts as credited already, since its serverRewardedPoints equals its
    // reward. Both syncs therefore owe 0; sending 10 and 20 here would pay the user twice.
    EXPECT_EQ(creditBodies(), (std::vector<std::string>(2, credit(0))));
    for (const std::string& line : requestLines()) EXPECT_NE(line, "POST /api/user_trophies/unlock");
}

TEST_F(TrophiesSync, ATrophyTheServiceNoLongerListsGoesBackToZeroAndThePointsStay) {
    core::Trophies& t = connected({{"a", 10, 1, 3}, {"b", 20, 2, 4}});
    service.unlocked = {"a", "b"};
    service.points = 30;
    syncAndWait();
    ASSERT_TRUE(unlocked("a"));
    // The service had confirmed a before and now leaves it out, so its count, its flags and both
    // reward fields return to zero. A trophy unlocked here and not yet announced is also missing
    // from the list but is kept, as the next test shows.
    service.unlocked = {"b"};
    syncAndWait();
    const core::TrophyRecord* a = t.findTrophy("a");
    EXPECT_EQ(a->count, 0);
    EXPECT_FALSE(a->unlocked || a->serverUnlocked);
    EXPECT_EQ(a->rewardedPoints, 0);
    EXPECT_EQ(a->serverRewardedPoints, 0);
    EXPECT_EQ(t.getPoints(), 30);
    EXPECT_EQ(storedProgress().trophies(0).unlocked(), 0);
    EXPECT_EQ(storedProgress().points(), 30);
}

TEST_F(TrophiesSync, ATrophyUnlockedHereIsCreditedThenAnnouncedOnce) {
    core::Trophies& t = connected({{"a", 20, 1, 1}});
    syncAndWait();
    t.setTrophyValue("a", 1);
    const std::size_t from = server->requests().size();
    syncAndWait();
    EXPECT_EQ(creditBodies(from), (std::vector<std::string>{credit(20)}));
    const std::vector<std::string> lines = requestLines(from);
    const auto creditAt = std::find(lines.begin(), lines.end(), "POST /api/user/points/credit");
    const auto noticeAt = std::find(lines.begin(), lines.end(), "POST /api/user_trophies/unlock");
    ASSERT_NE(noticeAt, lines.end());
    // The credit has to come first: were the trophy announced before its points were accepted, a
    // failed credit would leave it listed as unlocked without having been paid. If no credit was
    // sent, creditAt is the end and this check fails too.
    EXPECT_LT(creditAt, noticeAt);
    EXPECT_TRUE(t.findTrophy("a")->serverUnlocked);
    EXPECT_EQ(storedProgress().trophies(0).server_unlocked(), 1);

    const std::size_t second = server->requests().size();
    syncAndWait();
    // The 20 points were recorded as credited and the trophy as announced, so a further sync owes
    // nothing and sends no notice.
    EXPECT_EQ(creditBodies(second), (std::vector<std::string>{credit(0)}));
    for (const std::string& line : requestLines(second)) EXPECT_NE(line, "POST /api/user_trophies/unlock");
    EXPECT_EQ(t.getPoints(), 20);
    EXPECT_EQ(service.points, 20);
}

TEST_F(TrophiesSync, TheChainGoesOnOnlyWhenTheCreditIsAccepted) {
    connected({{"a", 20, 1, 1}});
    // 200 is a success in HTTP terms, yet the sync accepts only 201 for a credit. Neither the
    // total nor an unlock notice is asked for after it.
    service.creditStatus = 200;
    syncAndWait();
    EXPECT_EQ(requestLines(),
              (std::vector<std::string>{"GET /api/trophies/list/7", "POST /api/user/points/credit"}));
    EXPECT_EQ(creditBodies(), (std::vector<std::string>{credit(0)}));
}

TEST_F(TrophiesSync, TheLargestOfTheTotalsWinsAndTheServiceIsCreditedWithWhatItLacks) {
    struct Case {
        int local;
        int service;
        int expected;
        std::vector<std::string> credits; // step 2's, then the final one if any
        int saves;                        // steps 2 and 3, then the final credit's
    };
    // The unlocked rewards come to 320 in every case, paid and credited already.
    const std::vector<Case> cases{
        {300, 250, 320, {credit(0), credit(70)}, 3},
        {300, 400, 400, {credit(0)}, 2},
        {320, 320, 320, {credit(0)}, 2},
        {500, 100, 500, {credit(0), credit(400)}, 3},
    };
    // The total becomes the largest of the local points, the service's points and the 320 of
    // unlocked rewards. In the first case 300, 250 and 320 give 320, so the service lacks 70. In
    // the last, 500 against 100 leaves 400 to credit.
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.local) + " here, " + std::to_string(c.service) + " there";
        writeProgress({storedTrophy("a", 1, 300, true, 300, true), storedTrophy("b", 1, 20, true, 20, true)},
                      c.local);
        service.unlocked = {"a", "b"};
        service.points = c.service;
        core::Trophies& t = connected({{"a", 300, 1, 1}, {"b", 20, 2, 1}});
        const std::size_t from = server->requests().size();
        // Created after the load, so it counts only the writes made by the sync.
        trophies_test::WriteCounter writes;
        syncAndWait();
        EXPECT_EQ(t.getPoints(), c.expected) << name;
        EXPECT_EQ(creditBodies(from), c.credits) << name;
        EXPECT_EQ(requestLines(from).back(),
                  c.credits.size() == 2 ? "POST /api/user/points/credit" : "GET /api/me")
            << name;
        EXPECT_EQ(writes.count(), c.saves) << name;
        // The first two saves come before the total is known. In the second case memory ends at
        // 400 while the file still holds 300, because there is no final credit and so no third
        // save.
        EXPECT_EQ(storedProgress().points(), c.saves == 3 ? c.expected : c.local) << name;
        EXPECT_EQ(service.points, c.expected) << name;
    }
}

TEST_F(TrophiesSync, AFailureEndsTheChainAndKeepsWhatWasSavedBeforeIt) {
    struct Case {
        std::string name;
        std::function<void(FakeService&)> breakIt;
        std::string errorStart; // of the one ERROR line
        std::size_t requests;   // made by the chain
        bool creditedHere;      // serverRewardedPoints advanced (step 3 ran)
        bool announced;         // serverUnlocked set
    };
    // The request counts show where the chain stops: 1 when the list fails, 2 when the credit
    // fails, 4 once the credit has gone through. A failed unlock notice does not stop it, since
    // the total is still asked for.
    const std::vector<Case> cases{
        {"list status", [](FakeService& s) { s.listStatus = 500; },
         "Trophies::sync trophies list error : Failed: ", 1, false, false},
        {"list json", [](FakeService& s) { s.listBody = "[{\"id\": \"a\"},"; }, "json error ", 1, false,
         false},
        {"credit status", [](FakeService& s) { s.creditStatus = 503; },
         "Trophies::requestCredits add points error : Failed: url: ", 2, false, false},
        {"unlock status", [](FakeService& s) { s.unlockStatus = 500; },
         "Trophies::requestUserTrophiesUnlock trophy a error : Failed: url: ", 4, true, false},
        {"total status", [](FakeService& s) { s.meStatus = 401; }, "Trophies::requestMe error : Failed: ", 4,
         true, true},
        {"total json",
         [](FakeService& s) {
             // The unfinished JSON carries the account detail, so an error message that quoted the
             // reply would put it in the log.
             s.meBody = "{\"me\": {\"email\": \"" + std::string(FakeService::kSecret) + "\"";
         },
         "json error ", 4, true, true},
        {"total without points",
         [](FakeService& s) {
             s.meBody = "{\"me\": {\"email\": \"" + std::string(FakeService::kSecret) + "\"}}";
         },
         "points doesn't exists", 4, true, true},
        {"total not an integer",
         [](FakeService& s) {
             s.meBody = "{\"me\": {\"points\": \"" + std::string(FakeService::kSecret) + "\"}}";
         },
         "points doesn't exists", 4, true, true},
    };
    for (const Case& c : cases) {
        // Without this the progress saved by the previous case would be loaded, with a already
        // unlocked and perhaps credited.
        std::filesystem::remove(progressPath());
        service.reset();
        c.breakIt(service);
        core::Trophies& t = connected({{"a", 20, 1, 1}, {"b", 10, 2, 1}});
        // This sync meets the broken service as well. It is here to switch counting on, and its
        // errors are not captured because the log capture starts later.
        syncAndWait();
        t.setTrophyValue("a", 1); // unlocked here, 20 points owed to the service
        const std::size_t from = server->requests().size();
        platform::ScopedLogCapture log;
        syncAndWait();
        const std::vector<platform::LogEntry> errors = log.at(platform::kLogError);
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_EQ(errors[0].text.rfind(c.errorStart, 0), 0u) << c.name << ": " << errors[0].text;
        // Looks at entries of every level, as a warning or an information line could give the
        // detail away just as an error could.
        for (const platform::LogEntry& entry : log.entries)
            EXPECT_EQ(entry.text.find(FakeService::kSecret), std::string::npos)
                << c.name << ": " << entry.text;
        EXPECT_EQ(requestLines(from).size(), c.requests) << c.name;
        EXPECT_TRUE(t.isEnabled()) << c.name;
        EXPECT_EQ(t.getPoints(), 20) << c.name;
        const core::TrophyRecord* a = t.findTrophy("a");
        // The points count as credited only after the service has accepted them. Left at 0 they
        // remain owed, and the next sync can send them again.
        EXPECT_EQ(a->serverRewardedPoints, c.creditedHere ? 20 : 0) << c.name;
        EXPECT_EQ(a->serverUnlocked, c.announced) << c.name;
        const proto::core::Trophies stored = storedProgress();
        ASSERT_EQ(stored.trophies_size(), 2) << c.name;
        EXPECT_EQ(stored.trophies(0).server_rewarded_points(), c.creditedHere ? 20 : 0) << c.name;
        EXPECT_EQ(stored.trophies(0).server_unlocked(), c.announced ? 1 : 0) << c.name;
    }
}

TEST_F(TrophiesSync, ACreditThatFailedIsSentAgainByTheNextSync) {
    core::Trophies& t = connected({{"a", 20, 1, 1}});
    syncAndWait();
    t.setTrophyValue("a", 1);
    service.creditStatus = 500;
    syncAndWait();
    service.creditStatus = 201;
    const std::size_t from = server->requests().size();
    syncAndWait();
    // One credit of 20: neither lost after the refusal nor added up to 40 from two attempts.
    EXPECT_EQ(creditBodies(from), (std::vector<std::string>{credit(20)}));
    EXPECT_EQ(service.points, 20);
    EXPECT_EQ(service.unlocked, (std::set<std::string>{"a"}));
}

TEST_F(TrophiesSync, WithoutAUserOrATokenNothingIsAskedAndCountingStopsUntilBothCome) {
    core::Trophies& t = connected({{"a", 20, 1, 5}});
    syncAndWait();
    t.setTrophyValue("a", 1);
    const std::size_t from = server->requests().size();
    // User 0 stands for nobody signed in and an empty token for no credentials. Either one alone
    // is enough to stop the sync and the counting.
    for (const auto& [user, token] : std::vector<std::pair<int, std::string>>{{0, "the-token"}, {7, ""}}) {
        t.sync(base(), user, token);
        EXPECT_FALSE(t.isSyncRunning());
        settle();
        EXPECT_EQ(server->requests().size(), from);
        t.incrementTrophy("a", 1);
        EXPECT_EQ(count("a"), 1);
    }
    syncAndWait();
    t.incrementTrophy("a", 1);
    // The count goes on from 1, so increments made while counting was off are lost and not kept
    // for later. The list also left the progress of a alone, though the service does not name it:
    // it was still locked.
    EXPECT_EQ(count("a"), 2);
}

TEST_F(TrophiesSync, ASyncWhileAChainRunsOnlySwitchesCountingAndCreditsNothingTwice) {
    core::Trophies& t = connected({{"a", 20, 1, 1}});
    syncAndWait();
    t.setTrophyValue("a", 1);
    const std::size_t from = server->requests().size();
    service.holdList = true;
    t.sync(base(), 7, "the-token");
    // Waits until the server has the list request, which it cannot answer yet. The two calls that
    // follow are thus sure to come while the chain is running.
    ASSERT_TRUE(velmora_test::pumpUntil(queue, [&] { return server->requests().size() == from + 1; }));
    t.sync(base(), 0, "");
    EXPECT_FALSE(t.isEnabled());
    t.sync(base(), 7, "the-token");
    EXPECT_TRUE(t.isEnabled());
    service.release();
    ASSERT_TRUE(velmora_test::pumpUntil(queue, [&t] { return !t.isSyncRunning(); }));
    settle();
    // A second chain started by the repeated call would also have found 20 points owed, and the
    // service would have ended at 40.
    EXPECT_EQ(creditBodies(from), (std::vector<std::string>{credit(20)}));
    EXPECT_EQ(service.points, 20);
    std::size_t lists = 0;
    for (const std::string& line : requestLines(from)) lists += line == "GET /api/trophies/list/7";
    EXPECT_EQ(lists, 1u);

    // Once it has ended, the next sync runs a chain of its own.
    syncAndWait();
    EXPECT_EQ(creditBodies(from).size(), 2u);
}

TEST_F(TrophiesSync, TheTokenGoesOnlyToHttpsOrToThisMachine) {
    const std::vector<std::pair<std::string, bool>> addresses{
        {"https://community.example.com/", true},
        {"HTTPS://community.example.com/", true},
        {"http://127.0.0.1:8080/", true},
        {"http://localhost/", true},
        {"http://[::1]:9000/", true},
        {"http://example.com/", false},
        {"http://127.0.0.1.example.com/", false},
        {"http://localhost@example.com/", false},
        {"http://example.com/?127.0.0.1", false},
        {"ftp://127.0.0.1/", false},
        {"https://", false},
        {"", false},
        {"community.example.com/", false},
    };
    for (const auto& [address, allowed] : addresses)
        EXPECT_EQ(core::Trophies::isAllowedServiceAddress(address), allowed) << address;

    core::Trophies& t = connected({{"a", 20, 1, 1}});
    platform::ScopedLogCapture log;
    t.sync("http://example.com/", 7, "the-token");
    // A refused address costs one ERROR and the sync, but counting goes on, because the user and
    // token are both there.
    EXPECT_TRUE(t.isEnabled());
    EXPECT_FALSE(t.isSyncRunning());
    EXPECT_EQ(log.at(platform::kLogError).size(), 1u);
    settle();
    EXPECT_TRUE(server->requests().empty());
}

TEST_F(TrophiesSync, RepliesReadTheListAndTheTotalAsTheServiceWritesThem) {
    using core::trophies_replies::ReplyStatus;
    struct ListCase {
        std::string body;
        ReplyStatus status;
        std::vector<std::string> ids;
    };
    // An object is read like an array, through its members' values, and an entry without an
    // identifier is skipped. The 100000 nested brackets are balanced, yet must be refused as
    // invalid and not exhaust the stack.
    const std::vector<ListCase> lists{
        {R"([{"id": "a"}, {"name": "x"}, {"id": "b"}])", ReplyStatus::kRead, {"a", "b"}},
        {"[]", ReplyStatus::kRead, {}},
        {R"({"first": {"id": "a"}, "second": {"id": "chef_dœuvre"}})",
         ReplyStatus::kRead,
         {"a", "chef_dœuvre"}},
        {"[{\"id\": \"a\"}", ReplyStatus::kInvalidJson, {}},
        {"", ReplyStatus::kInvalidJson, {}},
        {std::string(100000, '[') + std::string(100000, ']'), ReplyStatus::kInvalidJson, {}},
    };
    for (const ListCase& c : lists) {
        std::vector<std::string> ids;
        std::string error;
        EXPECT_EQ(core::trophies_replies::readTrophiesList(c.body, ids, error), c.status)
            << c.body.substr(0, 40);
        EXPECT_EQ(ids, c.ids) << c.body.substr(0, 40);
        // The error text is filled exactly when reading fails, so a caller can log it without a
        // further test.
        EXPECT_EQ(error.empty(), c.status == ReplyStatus::kRead) << c.body.substr(0, 40);
    }
    struct TotalCase {
        std::string body;
        ReplyStatus status;
        std::int32_t points;
    };
    // The total is looked for in the first member only, so a points value beside "me" does not
    // count. 12.5 is not an integer and 99999999999 is above the 32-bit limit of 2147483647, so
    // both give kNoValue. A reply without any member gives kEmpty.
    const std::vector<TotalCase> totals{
        {R"({"me": {"id": 7, "username": "x", "points": 1234}})", ReplyStatus::kRead, 1234},
        {R"([{"points": -5}])", ReplyStatus::kRead, -5},
        {R"({"me": {"points": 12.5}})", ReplyStatus::kNoValue, 0},
        {R"({"me": {"points": 99999999999}})", ReplyStatus::kNoValue, 0},
        {R"({"me": {"score": 3}, "points": 4})", ReplyStatus::kNoValue, 0},
        {"{}", ReplyStatus::kEmpty, 0},
        {"42", ReplyStatus::kEmpty, 0},
        {"{\"me\": ", ReplyStatus::kInvalidJson, 0},
    };
    for (const TotalCase& c : totals) {
        std::int32_t points = 0;
        std::string error;
        EXPECT_EQ(core::trophies_replies::readMePoints(c.body, points, error), c.status) << c.body;
        EXPECT_EQ(points, c.points) << c.body;
    }
    // Letters outside ASCII go out as they are, while a quote in the identifier is escaped so that
    // the body stays valid JSON.
    EXPECT_EQ(core::trophies_replies::unlockBody("chef_dœuvre"), "{\n    \"idTrophy\": \"chef_dœuvre\"\n}\n");
    EXPECT_EQ(core::trophies_replies::unlockBody("a\"b"), "{\n    \"idTrophy\": \"a\\\"b\"\n}\n");
    EXPECT_EQ(core::trophies_replies::creditBody(-3), "{\n\t\"points\":-3\n}");
}

TEST_F(TrophiesSync, RepliesThatComeAfterTheTrophiesHaveGoneAreDropped) {
    core::Trophies& t = connected({{"a", 20, 1, 1}});
    service.holdList = true;
    t.sync(base(), 7, "the-token");
    ASSERT_TRUE(velmora_test::pumpUntil(queue, [this] { return server->requests().size() == 1; }));
    // Destroys the trophies while the list request is still held by the service, so its reply can
    // only arrive afterwards.
    trophies.reset();
    service.release();
    // The late reply must still pass through the counting wrapper for inFlight to reach 0. A chain
    // that carried on would have posted a credit and made a second request.
    settle();
    EXPECT_EQ(server->requests().size(), 1u);
}

} // namespace
