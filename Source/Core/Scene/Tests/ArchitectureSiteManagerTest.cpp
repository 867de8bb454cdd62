// The site manager: one current site at a time under its root node, closing twice is
// harmless, a saved scene holds exactly the current site, a stored scene with several sites
// leaves only the last, and a previous-generation file reaches the importer only when it
// holds a readable message.
#include "Core/Scene/ArchitectureSiteManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "Architecture/Architecture.h"
#include "Architecture/Services/ModelServices.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Core/Tests/Support/FakeEditorProjects.h"
#include "Core/Tests/Support/FakeEntityScene.h"
#include "Core/Tests/Support/FakeEntityTools.h"
#include "Core/core.pb.h"
#include "Core/projectV2.pb.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Platform/LogCapture.h"

namespace {

// The manager registers itself as the global current instance, so each test builds its own and
// gives it up at the end. The scene fake holds the recent names that a site saves, which is how
// the tests tell one stored site from another.
class ArchitectureSiteManagerTest : public ::testing::Test {
protected:
    ArchitectureSiteManagerTest() : manager(std::make_unique<core::ArchitectureSiteManager>(&root)) {}
    // The manager goes first, while the root node and the fakes it works with are still alive.
    ~ArchitectureSiteManagerTest() override { manager.reset(); }

    // A site in the saved form, with `material` as its one recent material.
    proto::core::ArchitectureSite storedSite(const std::string& material) {
        // Replaces whatever site is open and leaves the manager without one, so call it before the
        // load under test, not after.
        manager->createSite();
        scene.setRecentNames(core::eRecentMaterials, {material});
        proto::core::ArchitectureSiteManager message;
        manager->save(message);
        manager->closeSite();
        // Returned by value: the message that holds the site ends with this function.
        return message.architecture_sites(0);
    }

    // Declared before the manager, which receives its address in the constructor.
    engine3D::SceneNode root{"Root"};
    velmora_test::FakeEditorHost host;
    velmora_test::FakeEntityScene scene;
    velmora_test::FakeEntityTools tools;
    std::unique_ptr<core::ArchitectureSiteManager> manager;
};

TEST_F(ArchitectureSiteManagerTest, HangsItsRootNodeUnderTheSceneAndLeavesWithIt) {
    EXPECT_EQ(core::ArchitectureSiteManager::instance(), manager.get());
    EXPECT_EQ(arch::ModelServices::currentSite(), manager.get());
    // An assertion rather than an expectation, as the next line indexes the list.
    ASSERT_EQ(root.children.get().size(), 1u);
    EXPECT_EQ(root.children.get()[0], manager->rootNode());
    EXPECT_EQ(manager->rootNode()->getName(), std::optional<std::string>("ArchitectureRootNode"));
    EXPECT_EQ(manager->site.get(), nullptr);

    // The manager is destroyed with a site still open, so its destructor has to clear the site as
    // well as both global pointers.
    manager->createSite();
    manager.reset();
    EXPECT_TRUE(root.children.get().empty());
    EXPECT_EQ(core::ArchitectureSiteManager::instance(), nullptr);
    EXPECT_EQ(arch::ModelServices::currentSite(), nullptr);
}

TEST_F(ArchitectureSiteManagerTest, ASiteIsCurrentUntilClosedAndClosingTwiceDoesNothing) {
    core::ArchitectureSite* site = manager->createSite();
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(manager->site.get(), site);
    EXPECT_EQ(site->sceneNode()->parent.get(), manager->rootNode());
    site->selectStorey(0);
    EXPECT_FLOAT_EQ(manager->currentStoreyAltitude(), 0.0f);

    // A second site replaces the first rather than leaving it open without an owner.
    core::ArchitectureSite* second = manager->createSite();
    // From here on the first pointer is not used again, since its site has been replaced; the
    // child count shows that its node left the tree too.
    EXPECT_EQ(manager->site.get(), second);
    EXPECT_EQ(manager->rootNode()->children.get().size(), 1u);

    manager->closeSite();
    EXPECT_EQ(manager->site.get(), nullptr);
    EXPECT_TRUE(manager->rootNode()->children.get().empty());
    // With no site open, closing, updating and asking for the altitude must all be harmless; the
    // altitude is then 0.
    manager->closeSite();
    EXPECT_EQ(manager->site.get(), nullptr);
    manager->update(0.1f);
    EXPECT_FLOAT_EQ(manager->currentStoreyAltitude(), 0.0f);
}

TEST_F(ArchitectureSiteManagerTest, SavesExactlyTheCurrentSiteAndNoIndex) {
    manager->createSite();
    // The names are set on the scene fake and must come back from the saved site in the same
    // order.
    scene.setRecentNames(core::eRecentObjects, {"chair", "table"});
    proto::core::ArchitectureSiteManager message;
    manager->save(message);
    ASSERT_EQ(message.architecture_sites_size(), 1);
    EXPECT_FALSE(message.has_active_architecture_site_index());
    const auto& objects = message.architecture_sites(0).objecthistory();
    EXPECT_EQ(std::vector<std::string>(objects.begin(), objects.end()),
              (std::vector<std::string>{"chair", "table"}));
}

TEST_F(ArchitectureSiteManagerTest, LoadingLeavesOnlyTheLastStoredSite) {
    // A message without sites loads to no current site at all.
    proto::core::ArchitectureSiteManager none;
    manager->load(none, 9);
    EXPECT_EQ(manager->site.get(), nullptr);

    proto::core::ArchitectureSiteManager two;
    *two.add_architecture_sites() = storedSite("first");
    *two.add_architecture_sites() = storedSite("second");
    manager->load(two, 9);
    ASSERT_NE(manager->site.get(), nullptr);
    // Only one site hangs under the root: the earlier one was closed.
    EXPECT_EQ(manager->rootNode()->children.get().size(), 1u);
    EXPECT_EQ(scene.recentNames(core::eRecentMaterials), (std::vector<std::string>{"second"}));
}

// Previous-generation files.

std::string framed(const std::string& message, std::uint32_t length) {
    // The length is a separate argument, so a case can announce a size that differs from the real
    // one.
    std::string bytes(4, '\0');
    // Writes the lowest byte first: a length of 300, or 0x12C, becomes the bytes 2C 01 00 00.
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(length >> (8 * i));
    return bytes + message;
}

archi_pb::Project minimalProject() {
    archi_pb::Project project;
    archi_pb::Camera2d* camera = project.mutable_camera_2d();
    camera->mutable_position()->set_x(0);
    camera->mutable_position()->set_y(0);
    camera->set_zoom(12.5f);
    // Calling the mutable accessor marks the 3D camera as present although no field in it is set.
    project.mutable_camera_3d();
    project.set_name("Maison");
    return project;
}

TEST(ArchitectureSiteManager, ReadsAPreviousGenerationFileOnlyWhenItHoldsAMessage) {
    velmora_test::FakeEditorProjects projects;
    // The process id in the name keeps test runs at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("velmora_old_project_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string message = minimalProject().SerializeAsString();
    const auto size = static_cast<std::uint32_t>(message.size());
    // An empty error marks the case that must succeed; otherwise it is the end of the expected log
    // line. The garbage has a correct length, so only parsing can fail. 0x80000000 is reported as
    // -2147483648 because the length is printed as a signed 32-bit number. In the valid case the
    // bytes after the announced length are ignored.
    const struct {
        const char* name;
        bool write;
        std::string bytes;
        std::string error;
    } cases[] = {
        {"missing file", false, "", "open error."},
        {"three bytes", true, "abc", "read error."},
        {"length 0", true, framed(message, 0), "ParseFromString error."},
        {"length past the end", true, framed(message, size + 1),
         "read(" + std::to_string(size + 1) + ") error."},
        {"garbage", true, framed(std::string(size, '\xff'), size), "ParseFromString error."},
        {"top bit set", true, framed(message, 0x80000000u), "read(-2147483648) error."},
        {"valid", true, framed(message, size) + "tail", ""},
    };
    // Only an address to recognise: the test compares it with the target the fake recorded and
    // never uses it as a project.
    auto* target = reinterpret_cast<core::Project*>(&projects);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (folder / "old.vmr").string();
        // All cases share one path, so the file of the previous case must go, or "missing file"
        // could find one.
        std::filesystem::remove(path);
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // the read.
        if (c.write) std::ofstream(path, std::ios::binary) << c.bytes;
        // The fake collects imports across calls; clearing them makes the counts below belong to
        // this case alone.
        projects.imports.clear();
        platform::ScopedLogCapture capture;
        const bool read = core::ArchitectureSiteManager::readOldProject(path, target);
        if (c.error.empty()) {
            EXPECT_TRUE(read);
            EXPECT_TRUE(capture.entries.empty());
            ASSERT_EQ(projects.imports.size(), 1u);
            EXPECT_EQ(projects.imports[0].message.name(), "Maison");
            EXPECT_EQ(projects.imports[0].target, target);
        } else {
            EXPECT_FALSE(read);
            EXPECT_TRUE(
                capture.contains(platform::kLogError, "Can't parse project \"" + path + "\", " + c.error));
            // A file that fails to read or parse must not reach the importer.
            EXPECT_TRUE(projects.imports.empty());
        }
    }
    std::filesystem::remove_all(folder);
}

TEST(ArchitectureSiteManager, AReadFileIsAnImportOnlyWhenTheConversionIsComplete) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("velmora_old_project_result_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "old.vmr").string();
    const std::string message = minimalProject().SerializeAsString();
    std::ofstream(path, std::ios::binary) << framed(message, static_cast<std::uint32_t>(message.size()));
    // Without a registered importer nothing is converted.
    EXPECT_FALSE(core::ArchitectureSiteManager::readOldProject(path, nullptr));
    // Created only after the call above, because its existence is what registers an importer.
    velmora_test::FakeEditorProjects projects;
    for (const bool complete : {true, false}) {
        SCOPED_TRACE(complete ? "complete" : "incomplete");
        // The file is the same valid one both times, so the importer's answer alone decides the
        // result.
        projects.importResult = complete;
        EXPECT_EQ(core::ArchitectureSiteManager::readOldProject(path, nullptr), complete);
    }
    // Both conversions ran, the incomplete one included; the call made before the fake existed is
    // not counted.
    EXPECT_EQ(projects.imports.size(), 2u);
    std::filesystem::remove_all(folder);
}

} // namespace
