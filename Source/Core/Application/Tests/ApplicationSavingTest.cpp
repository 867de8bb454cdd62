// When the application writes the current project: the next frame after a finished
// top-level group, never for a tutorial project, and a failed write kept for a later try.
#include <chrono>
#include <string>

#include "Core/Application/Tests/ApplicationTestSupport.h"
#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "Platform/FileHelper.h"

namespace application_test {
namespace {

// Drives the application frame by frame and counts, in writes, how often the project goes to disk.
// buildWall finishes a top-level group, which sets toBeSaved. A later update does the write and
// clears the mark only if the write succeeds. Loading, a suspended device and a recent failure
// hold the write back but leave the mark set, so no change is lost.
class ApplicationSaving : public ApplicationFixture {};

TEST_F(ApplicationSaving, NextFrameAfterAFinishedGroupSavesOnce) {
    app->update(0.5f);
    EXPECT_EQ(writes, 0);
    buildWall({{0.0f, 0.0f}, {4.0f, 0.0f}});
    EXPECT_TRUE(app->toBeSaved);
    EXPECT_EQ(writes, 0);
    app->update(0.5f);
    EXPECT_EQ(writes, 1);
    EXPECT_FALSE(app->toBeSaved);
    EXPECT_TRUE(platform::FileHelper::exists(project->getPath()));
    // With the mark cleared, a further frame must not write again.
    app->update(0.5f);
    EXPECT_EQ(writes, 1);
}

TEST_F(ApplicationSaving, OnlyTheTutorialProjectIsNeverSaved) {
    struct Case {
        const char* name;
        bool tutorial;
        bool free;
        bool isDefault;
        int writes;
    };
    const Case cases[] = {
        {"ordinary", false, false, false, 1},
        {"free", false, true, false, 1},
        {"default", false, false, true, 1},
        {"tutorial", true, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        project->setIsTutoProject(c.tutorial);
        project->setIsFreeProject(c.free);
        project->setIsDefaultProject(c.isDefault);
        EXPECT_EQ(app->canSaveProject(project), !c.tutorial);
        writes = 0;
        buildWall({{0.0f, 0.0f}, {4.0f, 0.0f}});
        app->update(0.5f);
        // Asked directly, the tutorial project is refused too; with the rule skipped it is
        // written.
        app->saveCurrentProject(false);
        // One write comes from the pending save in update and one from the direct call: 2 for the
        // ordinary project, 0 for the tutorial.
        EXPECT_EQ(writes, 2 * c.writes);
        app->saveProject(true, false);
        EXPECT_EQ(writes, 2 * c.writes + 1);
    }
    EXPECT_FALSE(app->canSaveProject(nullptr));
}

TEST_F(ApplicationSaving, NothingIsWrittenWhileAProjectLoads) {
    buildWall({{0.0f, 0.0f}, {4.0f, 0.0f}});
    app->isLoadingProject = true;
    app->update(0.5f);
    // Even the call that writes a tutorial project gives way to loading.
    app->saveProject(true, false);
    EXPECT_EQ(writes, 0);
    EXPECT_TRUE(app->toBeSaved);
    app->isLoadingProject = false;
    app->update(0.5f);
    EXPECT_EQ(writes, 1);
}

TEST_F(ApplicationSaving, PendingSaveWaitsWhileTheDeviceIsSuspended) {
    buildWall({{0.0f, 0.0f}, {4.0f, 0.0f}});
    app->applicationDeviceState = 0;
    app->update(0.5f);
    EXPECT_EQ(writes, 0);
    EXPECT_TRUE(app->toBeSaved);
    app->applicationDeviceState = 3;
    app->update(0.5f);
    EXPECT_EQ(writes, 1);
}

TEST_F(ApplicationSaving, FailedWriteKeepsTheMarkAndIsRetriedOneSecondLater) {
    buildWall({{0.0f, 0.0f}, {4.0f, 0.0f}});
    failWrites = true;
    app->update(0.5f);
    EXPECT_EQ(writes, 1);
    EXPECT_TRUE(app->toBeSaved);

    // Not on every frame.
    app->update(0.5f);
    // The wait runs on the clock, not on the frame time: the two updates after the failure add up
    // to 1.0 s, yet no retry happens.
    clock.advance(std::chrono::milliseconds(999));
    app->update(0.5f);
    EXPECT_EQ(writes, 1);

    // 999 + 1 ms makes exactly one second, and the limit is inclusive.
    clock.advance(std::chrono::milliseconds(1));
    app->update(0.5f);
    EXPECT_EQ(writes, 2);
    EXPECT_TRUE(app->toBeSaved);

    failWrites = false;
    // The second failure began a wait of its own, so another full second is needed.
    clock.advance(std::chrono::seconds(1));
    app->update(0.5f);
    EXPECT_EQ(writes, 3);
    EXPECT_FALSE(app->toBeSaved);
    EXPECT_TRUE(platform::FileHelper::exists(project->getPath()));
    app->update(0.5f);
    EXPECT_EQ(writes, 3);
}

} // namespace
} // namespace application_test
