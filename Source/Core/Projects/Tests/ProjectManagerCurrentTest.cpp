// Opening, closing and saving the current project: what the application is asked, what
// the listener hears, and the openings that are refused.
#include "Core/Projects/Tests/ProjectTestSupport.h"
#include "Platform/LogCapture.h"

namespace {

using core::Project;
using project_test::minimalMeta;
using project_test::ProjectsWorld;

// Starts each test with two registered packages and no current project. A has index 0 and B index
// 1, which the expected host and listener calls rely on.
class ProjectManagerCurrent : public ::testing::Test {
protected:
    void SetUp() override {
        a = world.registerPackage("A.vmra", minimalMeta("A"));
        b = world.registerPackage("B.vmra", minimalMeta("B"));
        ASSERT_TRUE(a && b);
        // Registration also reaches the listener; clearing here leaves only what the test itself
        // causes.
        world.listener.calls.clear();
    }
    // The listener's calls other than the list refreshes that meta data writes cause.
    std::vector<std::string> told() const {
        // Keeps the remaining calls in their order, so tests can compare whole sequences without
        // depending on how many refreshes happened.
        std::vector<std::string> calls;
        for (const std::string& call : world.listener.calls)
            if (call != "forceUpdateProjectList") calls.push_back(call);
        return calls;
    }

    ProjectsWorld world;
    Project* a = nullptr;
    Project* b = nullptr;
};

// Opens A by pointer, then B by index, and both must take the same path. For B the sequence is
// resetBrowser, closeProject, the start index set and saved, then the load. The listener hears no
// -1 between the two projects, only the new index once the load is done.
TEST_F(ProjectManagerCurrent, OpeningClosesThePreviousProjectLoadsAndTellsTheListener) {
    ASSERT_TRUE(world.manager.setCurrentProject(a));
    ASSERT_TRUE(world.manager.setCurrentProjectByIndex(1));
    EXPECT_EQ(world.manager.getCurrentProject(), b);
    EXPECT_EQ(world.host.calls,
              (std::vector<std::string>{"resetBrowser", "setProjectIndexToLoadAtStart 0", "saveSettings",
                                        "loadProject A", "resetBrowser", "closeProject",
                                        "setProjectIndexToLoadAtStart 1", "saveSettings", "loadProject B"}));
    EXPECT_EQ(told(), (std::vector<std::string>{
                          "dataChangedIndex " + world.at("A.vmra"), "currentProjectHasChanged 0",
                          "dataChangedIndex " + world.at("B.vmra"), "currentProjectHasChanged 1"}));
}

// Choosing the open project again counts as success. The browser is still reset on each call, but
// nothing is closed, loaded or saved, and the listener stays silent.
TEST_F(ProjectManagerCurrent, TheCurrentProjectAgainIsNotReloaded) {
    ASSERT_TRUE(world.manager.setCurrentProject(a));
    world.host.calls.clear();
    world.listener.calls.clear();
    EXPECT_TRUE(world.manager.setCurrentProject(a));
    EXPECT_TRUE(world.manager.setCurrentProjectByIndex(0));
    EXPECT_EQ(world.host.calls, (std::vector<std::string>{"resetBrowser", "resetBrowser"}));
    EXPECT_TRUE(told().empty());
}

TEST_F(ProjectManagerCurrent, RefusedOpeningsChangeNothing) {
    ASSERT_TRUE(world.manager.setCurrentProject(a));
    world.host.calls.clear();
    world.listener.calls.clear();
    {
        platform::ScopedLogCapture log;
        EXPECT_FALSE(world.manager.setCurrentProject(nullptr));
        EXPECT_TRUE(log.contains(platform::kLogError, "Set project as current failed"));
        // Two projects are registered, so 2 is the first index past the end.
        EXPECT_FALSE(world.manager.setCurrentProjectByIndex(2));
        EXPECT_TRUE(log.contains(platform::kLogError, "There is no project at index 2"));
    }
    EXPECT_FALSE(world.manager.setCurrentProjectByIndex(-1));
    // While a command group is open, both ways of opening must refuse before they reach the host.
    world.host.commandGroupOpen = true;
    EXPECT_FALSE(world.manager.setCurrentProject(b));
    EXPECT_FALSE(world.manager.setCurrentProjectByIndex(1));
    EXPECT_EQ(world.manager.getCurrentProject(), a);
    EXPECT_EQ(world.host.calls, std::vector<std::string>{"resetBrowser"}); // the index past the end
    EXPECT_TRUE(told().empty());
}

// The previous project is closed before the new one is loaded, so a failed load cannot fall back
// to A: no project is current and the listener gets -1.
TEST_F(ProjectManagerCurrent, AFailedLoadLeavesNoProjectCurrentAndTellsMinusOne) {
    ASSERT_TRUE(world.manager.setCurrentProject(a));
    world.host.loadSucceeds = false;
    world.listener.calls.clear();
    EXPECT_FALSE(world.manager.setCurrentProjectByIndex(1));
    EXPECT_FALSE(world.manager.hasCurrentProject());
    // The load is the last request, so nothing is reopened or closed after it fails.
    EXPECT_EQ(world.host.calls.back(), "loadProject B");
    EXPECT_NE(std::find(world.host.calls.begin(), world.host.calls.end(), "closeProject"),
              world.host.calls.end());
    EXPECT_EQ(told(), std::vector<std::string>{"currentProjectHasChanged -1"});
}

// Without an open project, closing does nothing and both saves return false, all without asking
// the host.
TEST_F(ProjectManagerCurrent, ClosingAndSavingNeedAnOpenProject) {
    world.manager.closeCurrentProject();
    EXPECT_FALSE(world.manager.saveCurrentProject());
    EXPECT_FALSE(world.manager.saveCurrentProjectAsVMRA());
    EXPECT_TRUE(world.host.calls.empty());

    ASSERT_TRUE(world.manager.setCurrentProject(a));
    // Changes only the record in this test's hands; the archive is read back after the save to
    // show that the text reached the disk.
    a->setDescription("saved");
    EXPECT_TRUE(world.manager.saveCurrentProject());
    EXPECT_EQ(project_test::storedMeta(world.at("A.vmra")).description(), "saved");
    world.manager.closeCurrentProject();
    EXPECT_EQ(world.host.calls.back(), "closeProject");
    EXPECT_FALSE(world.manager.hasCurrentProject());
    // Both calls come from the opening. Closing on request adds no currentProjectHasChanged -1,
    // unlike a failed load.
    EXPECT_TRUE(told() == (std::vector<std::string>{"dataChangedIndex " + world.at("A.vmra"),
                                                    "currentProjectHasChanged 0"}));
}

// The manager becomes ready only through this call, and the host is asked for the template exactly
// once.
TEST_F(ProjectManagerCurrent, TheTemplateIsWrittenOnceThenTheManagerIsReady) {
    EXPECT_FALSE(world.manager.isReady);
    EXPECT_TRUE(world.manager.createEmptyProjectTemplate());
    EXPECT_TRUE(world.manager.isReady);
    EXPECT_EQ(world.host.calls, std::vector<std::string>{"createEmptyProjectTemplate"});
}

} // namespace
