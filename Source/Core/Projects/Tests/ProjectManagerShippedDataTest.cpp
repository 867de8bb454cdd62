// The default projects the build ships, as the first launch meets them: copied from the
// resource folder, marked and registered, and each scene loads into the editor's scene
// manager and draws; only the tutorial's opens on an empty plan.
#include <filesystem>

#include "Architecture/Architecture.h"
#include "Architecture/Storey.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Projects/Tests/ProjectPackageTestSupport.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Platform/ResourceLocator.h"

namespace {

using core::Project;
namespace fs = std::filesystem;

class ProjectManagerShippedData : public project_test::PackageWorld {};

TEST_F(ProjectManagerShippedData, TheFirstLaunchRegistersTheShippedProjectsWhoseScenesLoad) {
    const std::string shipped = std::string(VELMORA_DATA_DIR) + "/Projects/Tervane";
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(shipped))
        if (entry.path().extension() == ".vmra") names.push_back(entry.path().filename().string());
    ASSERT_FALSE(names.empty());

    world->facade.setResourceFolder(VELMORA_DATA_DIR);
    platform::ResourceLocator locator;
    fs::remove_all(world->root());
    world->host.firstLaunch = true;
    world->manager.init();
    ASSERT_EQ(world->manager.getProjects().size(), names.size());

    int tutorials = 0;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        Project* project = world->manager.getProjectByPath(world->at(name));
        ASSERT_NE(project, nullptr);
        EXPECT_TRUE(project->getIsDefaultProject());
        EXPECT_FALSE(project->getIsOnCloud());
        EXPECT_EQ(project->name.get() + ".vmra", name);
        tutorials += project->getIsTutoProject() ? 1 : 0;

        std::string bytes;
        ASSERT_TRUE(
            platform::FileHelper::readFileFromArchive(world->at(name), Project::kSceneEntry, bytes, true));
        proto::core::SceneManager message;
        ASSERT_TRUE(message.ParseFromString(bytes));
        // The host follows the building the scene holds: none while the scene is cleared and
        // loaded, then the loaded one.
        host->setArchitecture(nullptr);
        scene().clear();
        ASSERT_TRUE(scene().load(message));
        host->setArchitecture(site().architecture());
        frame();
        arch::Storey* storey = site().architecture()->currentStorey();
        ASSERT_NE(storey, nullptr);
        EXPECT_EQ(static_cast<std::int32_t>(storey->rooms().size()), project->getRoomsNumber());
        if (project->getIsTutoProject()) {
            EXPECT_EQ(project->getCameraMode(), "3D");
            EXPECT_TRUE(storey->walls().empty());
        } else {
            EXPECT_FALSE(storey->walls().empty());
            EXPECT_FALSE(storey->objects().empty());
            EXPECT_NEAR(project->getAreaSize(), site().architecture()->indoorAreaSize(), 0.01f);
        }
    }
    EXPECT_EQ(tutorials, 1);
}

} // namespace
