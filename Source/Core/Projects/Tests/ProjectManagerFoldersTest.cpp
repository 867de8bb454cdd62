// Deleting a folder of projects: its projects (and those of its sub-folders) deleted one by
// one, the open one first, then the folder; folders outside the projects root refused.
#include <set>

#include "Core/Projects/Tests/ProjectOperationsTestSupport.h"
#include "Platform/LogCapture.h"

namespace {

using core::Project;
using platform::FileHelper;
using project_test::OperationsWorld;

class ProjectManagerFolders : public OperationsWorld {
protected:
    void SetUp() override {
        OperationsWorld::SetUp();
        for (const char* relative :
             {"Kitchen/A.vmra", "Kitchen/B.vmra", "Kitchen/Sub/C.vmra", "Kitchen2/E.vmra", "D.vmra"})
            ASSERT_NE(add(relative), nullptr) << relative;
        ASSERT_EQ(world.manager.getFolders(), (std::set<std::string>{"Kitchen", "Kitchen/Sub", "Kitchen2"}));
        // Drops what the additions above recorded, so the exact lists compared with told() hold
        // only what a test itself causes.
        forget();
    }
    Project* at(const std::string& relative) { return world.manager.getProjectByPath(world.at(relative)); }
};

TEST_F(ProjectManagerFolders, DeletesTheOpenProjectFirstThenEveryProjectThenTheFolder) {
    Project* b = at("Kitchen/B.vmra");
    // B is opened rather than A so that the order shows: the open project has to come before A,
    // which is otherwise listed ahead of it.
    ASSERT_TRUE(world.manager.setCurrentProject(b));
    // Marks A so that it is still removed and announced but stays out of the cloud deletions
    // compared below.
    at("Kitchen/A.vmra")->setIsTutoProject(true);
    // Read before the deletion, while the projects can still be looked up. B then C is also the
    // order in which they are deleted, which the vector comparison demands.
    std::vector<std::string> uuids;
    for (const char* relative : {"Kitchen/B.vmra", "Kitchen/Sub/C.vmra"})
        uuids.push_back(at(relative)->getUuid());
    forget();

    ASSERT_TRUE(world.manager.deleteSubDirectory("Kitchen"));
    EXPECT_EQ(world.manager.getCurrentProject(), nullptr);
    EXPECT_EQ(world.host.calls, (std::vector<std::string>{"closeProject"}));
    EXPECT_EQ(told(), (std::vector<std::string>{
                          "projectRemoved " + world.at("Kitchen/B.vmra"),
                          "projectRemoved " + world.at("Kitchen/A.vmra"),
                          "projectRemoved " + world.at("Kitchen/Sub/C.vmra"),
                          "directoryRemoved Kitchen",
                      }));
    // The tutorial project has no cloud copy to delete.
    EXPECT_EQ(world.facade.cloudDeletions, uuids);
    EXPECT_FALSE(FileHelper::exists(world.at("Kitchen")));
    // Five projects less A, B and C leaves the two checked next.
    EXPECT_EQ(world.manager.getProjects().size(), 2u);
    EXPECT_NE(at("Kitchen2/E.vmra"), nullptr);
    EXPECT_NE(at("D.vmra"), nullptr);
    EXPECT_EQ(world.manager.getFolders(), (std::set<std::string>{"Kitchen2"}));
}

TEST_F(ProjectManagerFolders, SlashesAroundTheFolderAreIgnored) {
    ASSERT_TRUE(world.manager.deleteSubDirectory("/Kitchen/Sub/"));
    // The folder is announced without the slashes it was passed with.
    EXPECT_EQ(told(), (std::vector<std::string>{"projectRemoved " + world.at("Kitchen/Sub/C.vmra"),
                                                "directoryRemoved Kitchen/Sub"}));
    EXPECT_TRUE(FileHelper::exists(world.at("Kitchen/A.vmra")));
    EXPECT_EQ(world.manager.getFolders(), (std::set<std::string>{"Kitchen", "Kitchen2"}));
}

TEST_F(ProjectManagerFolders, RefusesFoldersThatAreNotStrictlyInsideTheRoot) {
    // Something of the user's beside the projects.
    const std::string beside = world.folder.path() + "/settings.proto";
    velmora_test::writeFile(beside, "settings");
    // Kept out of the loop below, which demands exactly one error line for each folder; here only
    // the refusal is checked.
    EXPECT_FALSE(world.manager.deleteSubDirectory(""));
    // Resolved against the root, "." and "Kitchen/.." are the root itself, ".." and
    // "Kitchen/../.." its parent, and "../x" a neighbour of the root. Two of them start with a
    // folder that exists, so looking at the first part alone is not enough.
    for (const char* folder : {"..", "../x", "Kitchen/../..", "/", ".", "Kitchen/.."}) {
        SCOPED_TRACE(folder);
        // Opened anew in each round, so the single error counted belongs to this folder.
        platform::ScopedLogCapture log;
        forget();
        EXPECT_FALSE(world.manager.deleteSubDirectory(folder));
        EXPECT_EQ(log.at(platform::kLogError).size(), 1u);
        EXPECT_TRUE(told().empty());
        EXPECT_EQ(world.manager.getProjects().size(), 5u);
        EXPECT_TRUE(FileHelper::exists(world.at("Kitchen/A.vmra")));
        EXPECT_TRUE(FileHelper::exists(beside));
        EXPECT_TRUE(world.facade.cloudDeletions.empty());
    }
}

TEST_F(ProjectManagerFolders, AFolderWithoutProjectsIsRemovedAndTold) {
    // Made directly on disk, with no project in it, so the deletion cannot depend on finding
    // projects. The sub-folder goes too, yet only "Empty" is announced.
    FileHelper::mkPath(world.at("Empty/Deeper"));
    ASSERT_TRUE(world.manager.deleteSubDirectory("Empty"));
    EXPECT_FALSE(FileHelper::exists(world.at("Empty")));
    EXPECT_EQ(told(), (std::vector<std::string>{"directoryRemoved Empty"}));
    EXPECT_EQ(world.manager.getProjects().size(), 5u);
}

} // namespace
