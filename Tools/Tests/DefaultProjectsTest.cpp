// The default projects the build ships: every package is a whole archive whose meta data
// and scene state parse and load, each stays small, and only the tutorial's is marked as
// such: an empty plan shown in 3D.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Architecture/Architecture.h"
#include "Architecture/Storey.h"
#include "Core/Projects/Project.h"
#include "Core/Scene/SceneManager.h"
#include "Core/core.pb.h"
#include "DefaultProjects/DefaultProjects.h"
#include "Platform/FileHelper.h"
#include "Platform/Tests/TempFolder.h"

namespace {

using platform::FileHelper;

struct Package {
    std::vector<std::string> entries;
    proto::core::ProjectMetaData meta;
    proto::core::SceneManager scene;
    bool metaParses = false;
    bool sceneParses = false;
};

Package readPackage(const std::string& path) {
    Package package;
    FileHelper::listFilesInArchive(path, package.entries);
    std::string bytes;
    package.metaParses = FileHelper::readFileFromArchive(path, core::Project::kMetaEntry, bytes, true) &&
                         package.meta.ParseFromString(bytes);
    bytes.clear();
    package.sceneParses = FileHelper::readFileFromArchive(path, core::Project::kSceneEntry, bytes, true) &&
                          package.scene.ParseFromString(bytes);
    return package;
}

// Checks one folder of default projects, as the build writes it or as the tool writes it
// again.
void checkFolder(const std::string& folder) {
    for (const tools::DefaultProject& shipped : tools::defaultProjects()) {
        SCOPED_TRACE(shipped.name);
        const std::string path = folder + "/" + shipped.name + ".vmra";
        ASSERT_TRUE(FileHelper::exists(path)) << path;
        EXPECT_LT(std::filesystem::file_size(path), 200u * 1024u);

        const Package package = readPackage(path);
        ASSERT_FALSE(package.entries.empty());
        EXPECT_EQ(package.entries.front(), core::Project::kMimetypeEntry);
        ASSERT_TRUE(package.metaParses);
        ASSERT_TRUE(package.sceneParses);

        // The record the projects menu reads.
        core::Project record;
        ASSERT_TRUE(record.loadMetaData(path));
        EXPECT_EQ(record.name.get(), shipped.name);
        EXPECT_EQ(record.getUuid(), shipped.uuid);
        EXPECT_EQ(record.getIsTutoProject(), shipped.tutorial);
        EXPECT_EQ(record.getCameraMode(), "3D");
        EXPECT_FALSE(record.getIsOnCloud());

        // The scene is one site whose building loads in this version.
        EXPECT_EQ(package.scene.protoversion(), core::SceneManager::kProtoVersion);
        ASSERT_EQ(package.scene.architecture_site_manager().architecture_sites_size(), 1);
        arch::Architecture building(arch::Architecture::kCurrentProtoVersion);
        ASSERT_TRUE(static_cast<bool>(
            building.load(package.scene.architecture_site_manager().architecture_sites(0).architecture(),
                          static_cast<std::int32_t>(package.scene.protoversion()))));
        arch::Storey* storey = building.currentStorey();
        ASSERT_NE(storey, nullptr);
        EXPECT_EQ(static_cast<std::int32_t>(storey->rooms().size()), record.getRoomsNumber());
        if (shipped.tutorial) {
            // The tutorial has the user trace the rooms: nothing stands yet.
            EXPECT_TRUE(storey->walls().empty());
            EXPECT_TRUE(storey->objects().empty());
            EXPECT_EQ(record.getAreaSize(), 0.0f);
        } else {
            EXPECT_FALSE(storey->walls().empty());
            EXPECT_FALSE(storey->objects().empty());
            EXPECT_GT(record.getAreaSize(), 0.0f);
        }
    }
}

TEST(DefaultProjects, TheShippedPackagesParseStaySmallAndOnlyTheTutorialIsMarked) {
    checkFolder(std::string(VELMORA_DATA_DIR) + "/Projects/Tervane");
    int tutorials = 0;
    for (const tools::DefaultProject& shipped : tools::defaultProjects())
        tutorials += shipped.tutorial ? 1 : 0;
    EXPECT_EQ(tutorials, 1);
}

TEST(DefaultProjects, WritingAgainReplacesThePackagesAndLeavesNoPartialFile) {
    velmora_test::TempFolder folder;
    const std::string target = folder / "Tervane";
    ASSERT_TRUE(tools::writeDefaultProjects(target));
    // A stale package from an earlier format is replaced whole.
    const std::string first = target + "/" + tools::defaultProjects().front().name + ".vmra";
    ASSERT_TRUE(FileHelper::writeFileInArchive(first, "stale", std::string("x"), false, false));
    ASSERT_TRUE(tools::writeDefaultProjects(target));
    EXPECT_FALSE(FileHelper::fileExistInArchive(first, "stale"));
    checkFolder(target);
    for (const std::string& name : FileHelper::entryList(target, FileHelper::kEntryFiles))
        EXPECT_EQ(name.substr(name.size() - 5), ".vmra") << name;
}

} // namespace
