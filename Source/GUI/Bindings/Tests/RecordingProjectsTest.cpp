// The doubles that the projects menu's and the trophy screens' tests drive: the calls and
// the delegate's messages in one log, scripted fake projects, and the unlock callbacks
// raised on demand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GUI/Bindings/Testing/FakeProject.h"
#include "GUI/Bindings/Testing/RecordingProjectManagerDelegate.h"
#include "GUI/Bindings/Testing/RecordingWrappers.h"

namespace {

using bindings::testing::CallLog;
using bindings::testing::FakeProject;
using bindings::testing::RecordingApplication;

// The tests call the bridge's ProjectManager and Trophies interfaces and script the doubles behind
// them through app.projectManager and app.trophies. Manager calls and delegate messages meet in
// one CallLog, while trophy callbacks fill local vectors, since an unlock writes nothing to the
// log.
TEST(RecordingProjectManager, CallsAndMessagesShareOneLog) {
    CallLog log;
    RecordingApplication app(log);
    bindings::ProjectManager& manager = app.getProjectManager();
    bindings::testing::RecordingProjectManagerDelegate menu(log, "menu");
    bindings::DelegateRegistration registration = manager.setDelegate(&menu);

    auto kitchen = FakeProject::make("k1", "Kitchen");
    app.projectManager.answers.projects = {kitchen->project()};
    app.projectManager.answers.cloudDeleted = {"gone"};
    // The empty first argument leaves two spaces in "getProjects  kit".
    EXPECT_EQ(manager.getProjects("", "kit").at(0).getName(), "Kitchen");
    // The rename is logged by project id and answered with true, but not applied: the lookup below
    // still finds "Kitchen". That lookup writes no line.
    EXPECT_TRUE(manager.renameProject(kitchen->project(), "Cuisine"));
    EXPECT_EQ(manager.getProjectByUUID("k1")->getName(), "Kitchen");
    EXPECT_FALSE(manager.getProjectByUUID("none").has_value());
    manager.shiftDeletedProjectCloudArrays();
    // The only entry, "gone", went with the first call. On the empty list the call is still logged
    // and the delegate still told.
    manager.shiftDeletedProjectCloudArrays();
    app.projectManager.raise([](bindings::ProjectManagerDelegate& d) { d.projectAdded(); });
    // Logged as createNewProject with the name "toto", an empty second argument and true; the
    // scriptless answer is 0.
    EXPECT_EQ(manager.createNewProjectAsCurrent(), 0);

    EXPECT_TRUE(manager.cloudDeletedProjects().empty());
    EXPECT_EQ(log.take(), (std::vector<std::string>{
                              "getProjects  kit",
                              "renameProject k1 Cuisine",
                              "shiftDeletedProjectCloudArrays",
                              "menu cloudDeleteProjectsUpdated",
                              "shiftDeletedProjectCloudArrays",
                              "menu cloudDeleteProjectsUpdated",
                              "menu projectAdded",
                              "createNewProject toto  true",
                          }));
}

TEST(RecordingTrophies, UnlocksReachEveryCallbackAndTheTokenStaysOutOfTheLog) {
    CallLog log;
    RecordingApplication app(log);
    bindings::Trophies& trophies = app.getTrophies();
    std::vector<bindings::Trophy2> told;
    std::vector<std::int32_t> ranks;
    // The same callback is added twice and neither replaces the other, so one unlock puts two
    // entries in told.
    for (int i = 0; i < 2; ++i)
        trophies.addTrophyUnlockedCallback([&told](const bindings::Trophy2& t) { told.push_back(t); });
    trophies.addRankUnlockedCallback([&ranks](std::int32_t rank) { ranks.push_back(rank); });
    trophies.sync("https://community.example/", 7, "secret-token");
    app.trophies.unlock("importateur", "Importer", "Import a project.", 10);
    app.trophies.rankUp(2);
    app.trophies.answers.points = 1234;

    ASSERT_EQ(told.size(), 2u);
    EXPECT_TRUE(told[1].unlocked);
    EXPECT_EQ(told[1].title, "Importer");
    // The 10 given to unlock does not end up in count.
    EXPECT_EQ(told[1].count, 0);
    EXPECT_EQ(ranks, std::vector<std::int32_t>{2});
    // rankUp told its callback 2, but getRank does not follow it and answers 3. Of the 1234
    // points, the progression is the 234 past 1000.
    EXPECT_EQ(trophies.getRank(), 3);
    EXPECT_EQ(trophies.getRankProgression(), 234);
    EXPECT_EQ(log.take(), std::vector<std::string>{"sync https://community.example/ 7"});
}

} // namespace
