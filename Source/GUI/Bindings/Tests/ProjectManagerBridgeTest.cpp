// The project manager through the bridge over the real core, started as the launch screen
// starts it: the one relay, the projects and folders made, renamed, moved, copied and
// deleted with the delegate's messages in order, the opening, a room's quantities, the
// community identifiers written at once, and folder paths that leave the projects root.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Architecture/Rooms/RoomSnapshot.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/NodeList.h"
#include "Core/Application/Application.h"
#include "Core/Entities/EditorContext.h"
#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "GUI/Bindings/Internal/CoreAccess.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Bindings/Testing/RealCore.h"
#include "GUI/Bindings/Testing/RecordingProjectManagerDelegate.h"
#include "Math/Vector2.h"

namespace {

using bindings::CoreAccess;
using bindings::Project;

class ProjectsBridge : public bindings::testing::RealCoreTest {
protected:
    void SetUp() override {
        RealCoreTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        core = CoreAccess::getCppObject(*app)->getProjectManager();
        ASSERT_NE(core, nullptr);
        manager = &app->getProjectManager();
        registration = manager->setDelegate(&menu);
    }
    void TearDown() override {
        registration.reset();
        RealCoreTest::TearDown();
    }
    std::filesystem::path root() const { return core->getProjectsPath(); }
    // The menu's messages so far, without the cloud mirror's refreshes (an upload after a
    // change tells forceUpdateProjectList twice), and an empty log after.
    std::vector<std::string> told() {
        std::vector<std::string> lines;
        for (std::string& line : log.take())
            if (line != "menu forceUpdateProjectList") lines.push_back(std::move(line));
        return lines;
    }

    core::ProjectManager* core = nullptr;
    bindings::ProjectManager* manager = nullptr;
    bindings::testing::CallLog log;
    bindings::testing::RecordingProjectManagerDelegate menu{log, "menu"};
    bindings::DelegateRegistration registration;
};

TEST_F(ProjectsBridge, OneWrapperAndOneRelayWhoeverAsks) {
    core::ProjectManagerListener* relay = core->getListener();
    ASSERT_NE(relay, nullptr);
    EXPECT_EQ(&app->getProjectManager(), manager);
    EXPECT_EQ(core->getListener(), relay);
    // The relay leaves the core manager with the Application: nothing is left to call.
    app.reset();
    EXPECT_EQ(core::ProjectManager::getInstance(), nullptr);
}

TEST_F(ProjectsBridge, AProjectMadeRenamedMovedCopiedAndDeletedTellsTheMenuInOrder) {
    ASSERT_GE(manager->createNewProject("Bridge house", "", false), 0);
    const std::optional<Project> current = manager->getCurrentProject();
    ASSERT_TRUE(current.has_value());
    const Project house = *current;
    EXPECT_EQ(house.getName(), "Bridge house");
    // The new project is opened, then listed.
    EXPECT_EQ(told(), (std::vector<std::string>{"menu dataChangedIndex", "menu currentProjectHasChanged",
                                                "menu projectAdded"}));

    ASSERT_TRUE(manager->renameProject(house, "Bridge home"));
    EXPECT_EQ(told(), std::vector<std::string>{"menu projectRenamed"});
    // The same value finds its record under the new path.
    EXPECT_EQ(house.getName(), "Bridge home");

    ASSERT_TRUE(manager->createNewDirectory("Houses", ""));
    ASSERT_TRUE(manager->moveProject(house, "Houses"));
    // A move reads as the project leaving the list shown.
    EXPECT_EQ(told(), (std::vector<std::string>{"menu directoryAdded", "menu projectRemoved"}));
    EXPECT_EQ(house.getVMRARelativeSubDirectories(), "Houses");
    EXPECT_EQ(manager->getProjects("Houses", "").size(), 1u);

    const std::int32_t copyIndex = manager->copyProject(house);
    ASSERT_GE(copyIndex, 0);
    EXPECT_EQ(told(), std::vector<std::string>{"menu projectAdded"});
    const std::vector<Project> inHouses = manager->getProjects("Houses", "");
    ASSERT_EQ(inHouses.size(), 2u);
    Project copy = inHouses[0].getProjectUUID() == house.getProjectUUID() ? inHouses[1] : inHouses[0];
    EXPECT_NE(copy.getProjectUUID(), house.getProjectUUID());

    ASSERT_TRUE(manager->deleteProject(copy, false));
    EXPECT_EQ(told(), std::vector<std::string>{"menu projectRemoved"});
    EXPECT_FALSE(std::filesystem::exists(root() / "Houses" /
                                         (copy.listedPath().substr(copy.listedPath().rfind('/') + 1))));
    // The deleted copy answers nothing (and does not reach freed memory).
    EXPECT_EQ(copy.getName(), "");
    EXPECT_EQ(copy.getVMRAPath(), "");
    EXPECT_FALSE(copy.saveProjectThumbnail());
    EXPECT_EQ(house.getName(), "Bridge home");
}

TEST_F(ProjectsBridge, AFolderMadeRenamedCopiedAndDeleted) {
    auto titles = [this]() {
        std::vector<std::string> list;
        for (const bindings::Folder& folder : manager->getFolders("", "")) list.push_back(folder.title());
        return list;
    };
    ASSERT_TRUE(manager->createNewDirectory("Flats", ""));
    ASSERT_GE(manager->createNewProject("Loft", "Flats", false), 0);
    log.clear();
    ASSERT_TRUE(manager->renameDirectory("Flats", "Lofts"));
    EXPECT_EQ(told(), std::vector<std::string>{"menu directoryRenamed"});
    EXPECT_EQ(manager->getProjects("Lofts", "").size(), 1u);

    EXPECT_EQ(manager->copyDirectory("Lofts"), 1);
    const std::vector<std::string> folders = titles();
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders[0], "Lofts");
    EXPECT_EQ(manager->getProjects(folders[1], "").size(), 1u);

    log.clear();
    ASSERT_TRUE(manager->deleteSubDirectory("Lofts"));
    EXPECT_EQ(log.lines().back(), "menu directoryRemoved");
    EXPECT_EQ(titles(), std::vector<std::string>{folders[1]});
    EXPECT_FALSE(std::filesystem::exists(root() / "Lofts"));
}

// A folder argument becomes a path in the core, which refuses one outside the projects
// root: a folder beside the root, with a file in it, is neither renamed, copied, deleted
// nor given a sub-folder.
TEST_F(ProjectsBridge, FolderPathsOutsideTheProjectsRootAreRefused) {
    const std::filesystem::path beside = root().parent_path() / "x";
    std::filesystem::create_directories(beside);
    std::ofstream(beside / "keep.txt") << "the user's";

    EXPECT_FALSE(manager->createNewDirectory("y", "../x"));
    EXPECT_FALSE(manager->renameDirectory("../x", "y"));
    EXPECT_EQ(manager->copyDirectory("../x"), -1);
    EXPECT_FALSE(manager->deleteSubDirectory("../x"));
    EXPECT_TRUE(manager->addNewDirectory(beside.string()).empty());

    EXPECT_TRUE(std::filesystem::exists(beside / "keep.txt"));
    EXPECT_FALSE(std::filesystem::exists(beside / "y"));
    std::vector<std::string> siblings;
    for (const auto& entry : std::filesystem::directory_iterator(root().parent_path()))
        siblings.push_back(entry.path().filename().string());
    EXPECT_EQ(std::count(siblings.begin(), siblings.end(), "y"), 0);
    EXPECT_EQ(std::count_if(siblings.begin(), siblings.end(),
                            [](const std::string& name) { return name.rfind("x", 0) == 0; }),
              1);
    // Near miss: the same name inside the root is a folder like any other.
    EXPECT_TRUE(manager->createNewDirectory("x", ""));
    EXPECT_TRUE(std::filesystem::exists(root() / "x"));
}

TEST_F(ProjectsBridge, SettingTheCurrentProjectOpensIt) {
    ASSERT_GE(manager->createNewProject("First", "", false), 0);
    ASSERT_GE(manager->createNewProject("Second", "", false), 0);
    const Project first = manager->getProjects("", "First").at(0);
    manager->closeCurrentProject();
    EXPECT_FALSE(manager->hasCurrentProject());
    log.clear();
    ASSERT_TRUE(manager->setCurrentProject(first));
    EXPECT_TRUE(manager->hasCurrentProject());
    EXPECT_EQ(manager->getCurrentProject()->getProjectUUID(), first.getProjectUUID());
    EXPECT_EQ(manager->getCurrentProjectIndex(),
              core->getProjectIndex(core->getProjectByUUID(first.getProjectUUID())));
    EXPECT_EQ(log.lines().back(), "menu currentProjectHasChanged");
    EXPECT_TRUE(manager->saveCurrentProjectAsVMRA(false));
}

TEST_F(ProjectsBridge, AOneRoomProjectsQuantities) {
    ASSERT_GE(manager->createNewProject("Room", "", false), 0);
    core::Application* application = CoreAccess::getCppObject(*app);
    arch::Storey* storey = application->editorContext().storey();
    ASSERT_NE(storey, nullptr);
    application->beginCommandGroup("room", false);
    arch::NodeList* contour = storey->createNodeList();
    for (const math::Vector2<float>& point : {math::Vector2<float>{0, 0}, math::Vector2<float>{4, 0},
                                              math::Vector2<float>{4, 3}, math::Vector2<float>{0, 3}})
        contour->addNode(storey->createNode(point, 0));
    contour->close();
    arch::RoomSnapshot snapshot;
    snapshot.contourId = contour->id();
    ASSERT_NE(storey->createRoom(snapshot), nullptr);
    application->endCommandGroup();
    runFrames(2);

    const std::vector<bindings::RoomQuantity> rooms = manager->getCurrentProjectRoomsSurfaces();
    ASSERT_FALSE(rooms.empty());
    EXPECT_NEAR(rooms[0].surface, 12.0f, 0.2f);
    EXPECT_GT(rooms[0].wallSurface, 0.0f);
    EXPECT_FALSE(rooms[0].materials.empty());
    const std::vector<bindings::MaterialQuantity> materials = manager->getCurrentProjectMaterialsSurfaces();
    ASSERT_FALSE(materials.empty());
    float floor = 0.0f;
    for (const bindings::MaterialQuantity& material : materials)
        if (!material.rolls) floor += material.surface;
    EXPECT_GT(floor, 0.0f);
}

// The community identifiers link a package to the community: each setter writes them into
// the package at once, where a fresh read finds them.
TEST_F(ProjectsBridge, TheCommunityIdentifiersAreInThePackageAtOnce) {
    ASSERT_GE(manager->createNewProject("Shared", "", false), 0);
    manager->closeCurrentProject();
    Project shared = manager->getProjects("", "Shared").at(0);
    shared.setGalleryId("gallery-1");
    shared.setGalleryOwnerId("owner-2");
    core::Project read;
    ASSERT_TRUE(read.loadMetaData(shared.getVMRAPath()));
    EXPECT_EQ(read.galleryId.get(), "gallery-1");
    EXPECT_EQ(read.getGalleryOwnerId(), "owner-2");
    EXPECT_EQ(shared.getGalleryOwnerId(), "owner-2");
}

} // namespace
