// The trophies through the bridge over the real core: the rank rules, nothing counted
// before a signed-in synchronisation, the unlock as the callbacks see it, fresh lists, the
// reset, and a token that no log line carries.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "Core/Application/Application.h"
#include "Core/Application/Trophies.h"
#include "GUI/Bindings/Internal/CoreAccess.h"
#include "GUI/Bindings/Testing/RealCore.h"
#include "GUI/Bindings/Trophies.h"
#include "Platform/LogCapture.h"
#include "Platform/MainThreadQueue.h"
#include "Platform/PlatformSpecifications.h"

namespace {

using bindings::Trophies;
using bindings::Trophy2;

// The rank grows by one every 500 points from 1 and stops at 5, while the progression keeps
// wrapping past the top rank: 2499 gives 499 and 100000 gives 0. Negative points count as none.
// INT32_MAX is 4294967 × 500 + 147, hence the 147.
TEST(TrophiesRanks, RanksAndProgressionsOfPoints) {
    struct Case {
        std::int32_t points;
        std::int32_t rank;
        std::int32_t progression;
    };
    for (const Case& c : {Case{0, 1, 0}, Case{499, 1, 499}, Case{-5, 1, 0}, Case{-30, 1, 0}, Case{500, 2, 0},
                          Case{1234, 3, 234}, Case{2000, 5, 0}, Case{2499, 5, 499}, Case{100000, 5, 0},
                          Case{INT32_MIN, 1, 0}, Case{INT32_MAX, 5, 147}}) {
        EXPECT_EQ(Trophies::getRank(c.points), c.rank) << c.points;
        EXPECT_EQ(Trophies::getRankProgression(c.points), c.progression) << c.points;
    }
}

class TrophiesBridge : public bindings::testing::RealCoreTest {
protected:
    // Searched for in every captured log line, so it has to be a text that nothing else would log.
    static constexpr const char* kToken = "tok-9f3a7c-secret";
    // A local address with nothing listening: the synchronisation fails at once.
    static constexpr const char* kService = "http://127.0.0.1:9/";

    void SetUp() override {
        RealCoreTest::SetUp();
        // A fatal failure in the base set-up only returns from that function, so it is tested here
        // before app is used.
        if (IsSkipped() || HasFatalFailure()) return;
        trophies = &app->getTrophies();
        // The core object behind the bridge is needed because the bridge has no way to ask whether
        // a synchronisation is still running.
        core = bindings::CoreAccess::getCppObject(*trophies);
    }
    // Signs a user in, and waits for the synchronisation's failure to come back.
    void signIn() {
        // A user id of at least 1 with a token turns counting on. The failed request that follows
        // does not turn it off again, which the tests below rely on.
        trophies->sync(kService, 1, kToken);
        platform::MainThreadQueue& queue =
            platform::PlatformSpecifications::getInstance()->getMainThreadQueue();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Each pass waits up to 50 ms for queued work and then runs it on this thread. The
        // ten-second limit turns a synchronisation that never ends into a test failure instead of
        // a hang.
        while (core->isSyncRunning() && std::chrono::steady_clock::now() < end) {
            queue.waitForWork(std::chrono::milliseconds(50));
            queue.pump();
        }
        ASSERT_FALSE(core->isSyncRunning());
    }
    // Returns a copy, since the list is a temporary. An unknown id gives a default Trophy2: empty
    // id, count 0, locked.
    Trophy2 find(const std::string& id) {
        for (const Trophy2& trophy : trophies->getTrophies())
            if (trophy.id == id) return trophy;
        return Trophy2();
    }

    Trophies* trophies = nullptr;
    core::Trophies* core = nullptr;
};

TEST_F(TrophiesBridge, NothingCountsBeforeTheSyncAndTheTokenReachesNoLogLine) {
    EXPECT_EQ(&app->getTrophies(), trophies);
    // Capturing starts before signIn, so whatever the synchronisation logs is covered too.
    platform::ScopedLogCapture capture;
    trophies->incrementTrophy("laventure_commence");
    EXPECT_EQ(find("laventure_commence").count, 0);

    signIn();
    trophies->incrementTrophy("laventure_commence");
    EXPECT_EQ(find("laventure_commence").count, 1);
    EXPECT_TRUE(find("laventure_commence").unlocked);
    // Without at least one captured line, the loop below would pass without checking anything.
    EXPECT_FALSE(capture.entries.empty());
    for (const platform::LogEntry& entry : capture.entries)
        EXPECT_EQ(entry.text.find(kToken), std::string::npos) << entry.text;
}

TEST_F(TrophiesBridge, AnUnlockReachesEveryRegisteredCallbackOnce) {
    std::vector<Trophy2> told;
    std::vector<std::int32_t> ranks;
    auto remember = [&told](const Trophy2& trophy) { told.push_back(trophy); };
    trophies->addTrophyUnlockedCallback(remember);
    // The same function is registered twice on purpose: registrations are not merged, so one
    // unlock adds two entries to told.
    trophies->addTrophyUnlockedCallback(remember);
    trophies->addRankUnlockedCallback([&ranks](std::int32_t rank) { ranks.push_back(rank); });
    signIn();

    trophies->incrementTrophy("laventure_commence");
    ASSERT_EQ(told.size(), 2u);
    const Trophy2 listed = find("laventure_commence");
    for (const Trophy2& trophy : told) {
        EXPECT_EQ(trophy.id, "laventure_commence");
        EXPECT_TRUE(trophy.unlocked);
        // The callback's Trophy2 leaves count and unlockValue at their defaults, although the
        // listed trophy already has a count of 1.
        EXPECT_EQ(trophy.count, 0);
        EXPECT_EQ(trophy.unlockValue, 0);
        EXPECT_EQ(trophy.rewardPoints, listed.rewardPoints);
        EXPECT_EQ(trophy.title, "The Adventure Begins");
        EXPECT_EQ(trophy.description, listed.description);
    }
    // Once unlocked, more counting tells nobody.
    trophies->incrementTrophy("laventure_commence");
    EXPECT_EQ(told.size(), 2u);
    // This trophy's reward alone does not reach the next rank, so no rank has been told yet.
    EXPECT_TRUE(ranks.empty());

    // Every trophy at once: the total passes a rank.
    trophies->unlockAllTrophies();
    EXPECT_GT(trophies->getPoints(), 0);
    EXPECT_EQ(trophies->getUnlockedTrophiesPoints(), trophies->getPoints());
    // The total includes the two entries from the first unlock. The trophy already unlocked is not
    // told again, so each trophy accounts for exactly two entries.
    EXPECT_EQ(told.size(), 2 * trophies->getTrophies().size());
    // The total depends on the trophies' rewards. Below 500 points the rank stays at 1 and there
    // is nothing to expect.
    if (trophies->getPoints() >= Trophies::kRankMaxPoints) {
        ASSERT_FALSE(ranks.empty());
        // Only the last rank told is compared, because several may be passed on the way up.
        EXPECT_EQ(ranks.back(), trophies->getRank());
    }
}

TEST_F(TrophiesBridge, EachListIsNewAndChangingItChangesNothing) {
    std::vector<Trophy2> first = trophies->getTrophies();
    const std::vector<Trophy2> second = trophies->getTrophies();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    // Both vectors are alive and not empty, so different addresses prove separate storage.
    EXPECT_NE(first.data(), second.data());
    first[0].count = 99;
    first[0].title = "changed";
    // A third list is compared with the untouched second one, which shows that the edits to first
    // did not reach the core.
    EXPECT_EQ(trophies->getTrophies(), second);
    EXPECT_EQ(trophies->getRankMaxPoints(), 500);
}

TEST_F(TrophiesBridge, AfterTheResetNoPointsAndEveryTrophyLocked) {
    signIn();
    trophies->unlockAllTrophies();
    // Makes sure the reset has something to clear; otherwise the checks after it would prove
    // nothing.
    ASSERT_GT(trophies->getPoints(), 0);
    trophies->resetTrophies();
    EXPECT_EQ(trophies->getPoints(), 0);
    EXPECT_EQ(trophies->getRank(), 1);
    EXPECT_EQ(trophies->getRankProgression(), 0);
    for (const Trophy2& trophy : trophies->getTrophies()) {
        EXPECT_FALSE(trophy.unlocked) << trophy.id;
        EXPECT_EQ(trophy.count, 0) << trophy.id;
    }
}

} // namespace
