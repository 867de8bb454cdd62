// The launch screen's trophy and rank events: each unlocked trophy logged, its reward
// added to the stored user's points when the user has a points value, and a banner
// operation made by the registered factory and queued one at a time; a new rank logged
// with its title and stored; no factory, no banner.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/AppShell/LaunchViewController.h"
#include "GUI/AppShell/TrophyBanners.h"
#include "GUI/AppShell/TrophyOperation.h"
#include "GUI/AppShell/UserSettings.h"
#include "GUI/CommunityClient/CommunityUser.h"
#include "GUI/CommunityClient/Tests/Support/TestSession.h"
#include "GUI/Toolkit/OperationQueue.h"
#include "LaunchFixture.h"
#include "Platform/LogCapture.h"

namespace {

using shell::AppGlobals;
using shell::LaunchViewController;
using shell::UserSettings;

// An operation that only notes what it was made for; it never finishes by itself.
struct NotedOperation : shell::TrophyOperation {
    // Because it never finishes, the first operation keeps its place in the queue, and the counts
    // of running and waiting banners stay put for the checks.
    void start() override {}
};

// What the factory was called with. The screen is kept for comparing addresses and is not owned.
struct Made {
    toolkit::ViewController* screen;
    std::string trophyId;
};

class LaunchTrophiesTest : public shell::testing::LaunchTest {
protected:
    void SetUp() override {
        LaunchTest::SetUp();
        // The factory writes into this fixture's list, so TearDown() unregisters it before the
        // base class takes the screens and the core away.
        shell::TrophyBannerHooks::setOperationFactory(
            [this](toolkit::ViewController& screen,
                   const bindings::Trophy2& trophy) -> std::shared_ptr<shell::TrophyOperation> {
                made.push_back({&screen, trophy.id});
                return std::make_shared<NotedOperation>();
            });
    }
    void TearDown() override {
        shell::TrophyBannerHooks::setOperationFactory(nullptr);
        LaunchTest::TearDown();
    }

    // factory.app is null until the launch screen has had the application made, so launch() has to
    // come before this.
    bindings::testing::RecordingTrophies& trophies() { return factory.app->trophies; }
    void unlockFirstRoom() { trophies().unlock("premiere_piece", "First Room", "Draw a room", 25); }
    // Takes info-level lines that begin with the prefix, in the order logged; a line logged at
    // another level would not be found.
    static std::vector<std::string> infoLines(const platform::ScopedLogCapture& capture,
                                              const std::string& prefix) {
        std::vector<std::string> lines;
        for (const platform::LogEntry& entry : capture.at(platform::kLogInfo))
            if (entry.text.rfind(prefix, 0) == 0) lines.push_back(entry.text);
        return lines;
    }

    // Holds the stored session that UserSettings reads and writes in these tests.
    community::testing::TestSession session_;
    std::vector<Made> made;
};

TEST_F(LaunchTrophiesTest, EachUnlockIsLoggedAndQueuedAsOneBannerAtATimeFromTheLaunchScreen) {
    LaunchViewController& screen = launch();
    toolkit::OperationQueue* queue = AppGlobals::shared().trophyBannerQueue;
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(queue->maxConcurrent(), 1);

    platform::ScopedLogCapture capture;
    // Three in one update of the core.
    unlockFirstRoom();
    trophies().unlock("decorateur", "Decorator", "Paint a wall", 50);
    trophies().unlock("architecte", "", "", 0);
    // Id, title, description and points are logged with nothing between them, so empty texts leave
    // just the id and the number: "architecte" with 0 gives "architecte0".
    EXPECT_EQ(infoLines(capture, "Trophy unlocked "),
              (std::vector<std::string>{"Trophy unlocked premiere_pieceFirst RoomDraw a room25",
                                        "Trophy unlocked decorateurDecoratorPaint a wall50",
                                        "Trophy unlocked architecte0"}));
    // The factory is called at each unlock and not when a banner's turn comes. Three operations
    // therefore exist at once, though with a limit of one the first runs and two wait.
    ASSERT_EQ(made.size(), 3u);
    for (const Made& m : made) EXPECT_EQ(m.screen, &screen);
    EXPECT_EQ(made[1].trophyId, "decorateur");
    EXPECT_EQ(queue->runningCount(), 1);
    EXPECT_EQ(queue->waitingCount(), 2);
}

TEST_F(LaunchTrophiesTest, TheRewardIsAddedToTheStoredPointsOnlyWhenTheUserHasThem) {
    struct Case {
        const char* name;
        std::optional<int64_t> points;
        std::optional<int64_t> stored;
    };
    // The unlock is worth 25, so 100 becomes 125. Zero is a value like any other and becomes 25,
    // while a user without a points value stays without one instead of starting at 25.
    for (const Case& c : {Case{"points present", 100, 125}, Case{"points at zero", 0, 25},
                          Case{"no points value", std::nullopt, std::nullopt}}) {
        SCOPED_TRACE(c.name);
        community::CommunityUser user;
        user.id = 7;
        user.login = "ana";
        user.token = "tok-7";
        user.points = c.points;
        ASSERT_TRUE(UserSettings::setCurrentUser(user));
        // Launches in the first row alone; later rows go on with the same screen and application,
        // whose trophies send the events.
        if (!AppGlobals::shared().app()) launch();
        made.clear();

        unlockFirstRoom();
        // Compares the whole user, so a reward that disturbed the token or login would show as
        // well.
        community::CommunityUser expected = user;
        expected.points = c.stored;
        EXPECT_EQ(UserSettings::currentUser(), expected);
        EXPECT_EQ(made.size(), 1u) << "the banner comes either way";
    }
}

TEST_F(LaunchTrophiesTest, WithNobodyStoredNoUserIsMadeForTheReward) {
    launch();
    unlockFirstRoom();
    // Looks for the key itself, since reading the user back could not tell a missing entry from an
    // empty one written for the reward.
    EXPECT_FALSE(session_.defaults().contains(UserSettings::kCurrentUser));
    EXPECT_EQ(made.size(), 1u);
}

TEST_F(LaunchTrophiesTest, ANewRankIsLoggedWithItsTitleAndStoredWithTheUser) {
    community::CommunityUser user;
    user.id = 7;
    user.points = 480;
    user.rank = 1;
    ASSERT_TRUE(UserSettings::setCurrentUser(user));
    launch();
    platform::ScopedLogCapture capture;
    trophies().rankUp(2);
    const std::string title = community::CommunityUser::rankTitle(2);
    // These two checks give the log comparison its meaning: with an empty title, or the same one
    // for both ranks, a wrong title could pass unnoticed.
    EXPECT_FALSE(title.empty());
    EXPECT_NE(title, community::CommunityUser::rankTitle(1));
    EXPECT_EQ(infoLines(capture, "Rank unlocked: "), std::vector<std::string>{"Rank unlocked: 2, " + title});
    // Only the rank moves, from 1 to 2; the 480 points stay, since a rank brings no reward of its
    // own.
    community::CommunityUser expected = user;
    expected.rank = 2;
    EXPECT_EQ(UserSettings::currentUser(), expected);
    EXPECT_TRUE(made.empty()) << "no banner for a rank";
}

TEST_F(LaunchTrophiesTest, WithoutARegisteredOperationTheUnlockIsOnlyLogged) {
    // Takes back the factory that SetUp() registered. The queue still exists afterwards but gets
    // nothing to run.
    shell::TrophyBannerHooks::setOperationFactory(nullptr);
    launch();
    platform::ScopedLogCapture capture;
    unlockFirstRoom();
    EXPECT_EQ(infoLines(capture, "Trophy unlocked ").size(), 1u);
    EXPECT_EQ(AppGlobals::shared().trophyBannerQueue->runningCount(), 0);
}

TEST_F(LaunchTrophiesTest, EventsAfterTheLaunchScreenIsGoneReachNobody) {
    launch();
    // The queue's parent is the launch screen, so deleting the screen deletes the queue with it
    // and the pointer in the globals becomes null. The application belongs to the globals and
    // lives on, which is why trophies() can still send events below; a listener left connected
    // would then be called on a deleted screen.
    auto* screen = AppGlobals::shared().trophyBannerQueue->parent();
    delete screen;
    EXPECT_TRUE(AppGlobals::shared().trophyBannerQueue.isNull());
    platform::ScopedLogCapture capture;
    unlockFirstRoom();
    trophies().rankUp(3);
    EXPECT_TRUE(infoLines(capture, "Trophy unlocked ").empty());
    EXPECT_TRUE(infoLines(capture, "Rank unlocked: ").empty());
    EXPECT_TRUE(made.empty());
}

} // namespace
