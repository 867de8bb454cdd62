// The application answers the trophy reports of the layers below it (the package writer's
// working time, the scene's counts, project creation) with the process's trophies.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Core/Application/Application.h"
#include "Core/Application/Tests/ApplicationTestSupport.h"
#include "Core/Application/Trophies.h"
#include "Core/Projects/Project.h"
#include "Core/Services/DayTimeHost.h"
#include "Core/Services/ProjectHost.h"

namespace {

// The project clock is static and its callback captures the test, so it is removed before the
// fixture is taken down.
class ApplicationTrophies : public application_test::ApplicationFixture {
protected:
    void TearDown() override {
        core::Project::setClock({});
        ApplicationFixture::TearDown();
    }
    // Counts milliseconds, so 60'000 is a minute. Only the differences matter.
    std::uint64_t now = 1'700'000'000'000ull;
};

TEST_F(ApplicationTrophies, TheWorkingTimeOfASavedProjectReachesTheShippedTrophyOnceCounting) {
    // Set before the project is constructed, so its whole working time is measured on the test's
    // clock.
    core::Project::setClock([this] { return now; });
    core::Trophies trophies(nullptr);
    trophies.load("en");
    core::Project timed;
    const std::string path = projects->getProjectsPath() + "/Timed.vmra";
    now += 12 * 60'000;
    ASSERT_TRUE(timed.savePackage(path));
    // The twelve minutes are reported by the save but not counted, as the trophies don't count
    // before sync.
    EXPECT_EQ(trophies.getTrophyCount("bourreau_du_travail"), 0);

    trophies.sync("https://community.invalid/", 3, "token");
    now += 3 * 60'000;
    ASSERT_TRUE(timed.savePackage(path));
    // 12 + 3 minutes: the save reports the project's whole working time, not just the 3 minutes
    // since the last save, so the time from before sync isn't lost.
    EXPECT_EQ(trophies.getTrophyCount("bourreau_du_travail"), 15);
}

TEST_F(ApplicationTrophies, TheScenesAndTheProjectsCountsGoToTheTrophies) {
    core::Trophies trophies(nullptr);
    trophies.load("en");
    // The calls go through the interfaces that the scene and the projects see, not through the
    // application's own type.
    core::DayTimeHost& scene = *app;
    core::ProjectHost& projectsHost = *app;
    scene.incrementTrophy("touriste", 4);
    EXPECT_EQ(scene.trophyValue("touriste"), 0); // not counting yet

    trophies.sync("https://community.invalid/", 3, "token");
    scene.incrementTrophy("touriste", 4);
    scene.incrementTrophyIfEnabled("quatre_saisons");
    projectsHost.incrementTrophy("laventure_commence", 1);
    // 4 and not 8: an increment made before counting began is dropped, not kept for later.
    EXPECT_EQ(scene.trophyValue("touriste"), 4);
    EXPECT_EQ(trophies.getTrophyCount("quatre_saisons"), 1);
    EXPECT_EQ(trophies.getTrophyCount("laventure_commence"), 1);
    EXPECT_TRUE(trophies.findTrophy("laventure_commence")->unlocked);
}

TEST_F(ApplicationTrophies, WithoutTrophiesTheReportsGoNowhere) {
    // The other tests hold their trophies as locals, so no instance may be left over from them.
    ASSERT_EQ(core::Trophies::getInstance(), nullptr);
    core::DayTimeHost& scene = *app;
    scene.incrementTrophy("touriste", 4);
    app->setTrophyValue("touriste", 4);
    // With no instance both the increment and the set value are dropped, and reading answers 0.
    EXPECT_EQ(scene.trophyValue("touriste"), 0);
}

} // namespace
