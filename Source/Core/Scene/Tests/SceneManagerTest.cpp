// The scene manager's life: what it builds and registers, and what it takes away again;
// the scene state it writes and the version rules it reads by; the recent lists; the
// constraint surfaces; the plan's pixels per unit and the low-memory rule.
#include "Core/Scene/SceneManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectConstraintType.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Architecture/Storey.h"
#include "Core/Catalogue/CatalogueRecentItems.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/Background.h"
#include "Core/Entities/Grid.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Scene/ArchitectureSiteManager.h"
#include "Core/Scene/DayTimeManager.h"
#include "Core/Scene/Tests/SceneManagerTestSupport.h"
#include "Core/core.pb.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Platform/LogCapture.h"

namespace {

using Names = std::vector<std::string>;
using scene_test::SceneWorld;

class SceneManagerTest : public SceneWorld {};

TEST_F(SceneManagerTest, BuildsItsSceneRegisteredFromTheStartAndTakesItAllAway) {
    // This reference hides the fixture's member of the same name, which is why the reset below is
    // written with this->. After that reset the reference dangles and must not be used.
    core::SceneManager& manager = scene();
    EXPECT_EQ(core::SceneManager::instance(), &manager);
    // The fixture notes the instance at the moment the camera is made, so the manager has to
    // register itself before it asks for its camera.
    EXPECT_EQ(instanceWhenCameraMade, &manager);
    EXPECT_EQ(core::EntityScene::getInstance(), &manager);
    EXPECT_EQ(core::CatalogueRecentItems::getInstance(), &manager);
    engine3D::ArchitectureScene* built = manager.architectureScene();
    ASSERT_NE(built, nullptr);
    // The whole list is compared: the scene is set first and added second, and the host has
    // received no other scene call so far.
    EXPECT_EQ(host->sceneCalls,
              (std::vector<velmora_test::FakeEditorHost::SceneCall>{{"set", built}, {"add", built}}));
    EXPECT_EQ(manager.rootNode(), built->getRootNode());
    EXPECT_EQ(manager.sunLight(), built->getSunLight());
    EXPECT_EQ(built->getCamera(), camera.get());
    ASSERT_NE(cameraFake, nullptr);
    EXPECT_EQ(cameraFake->orthoZooms, std::vector<float>{20.0f});

    // The site's root and the camera hang under the scene's root, in this order.
    const std::vector<engine3D::SceneNode*>& children = built->getRootNode()->children.get();
    const auto siteRoot =
        std::find(children.begin(), children.end(), manager.architectureSiteManager()->rootNode());
    const auto cameraAt = std::find(children.begin(), children.end(), cameraNode.get());
    // Both nodes must be found before their order means anything, as a missing one would compare
    // as the end of the list.
    ASSERT_NE(siteRoot, children.end());
    ASSERT_NE(cameraAt, children.end());
    EXPECT_LT(siteRoot, cameraAt);
    EXPECT_EQ(manager.background()->sceneNode.get()->parent.get(), built->getRootNode());
    EXPECT_EQ(manager.grid()->sceneNode.get()->parent.get(), built->getRootNode());
    EXPECT_EQ(manager.architectureSiteManager()->site.get(), nullptr);

    // Opens a site first, so that the teardown runs with a building in the scene.
    manager.architectureSiteManager()->createSite();
    this->manager.reset();
    EXPECT_EQ(core::SceneManager::instance(), nullptr);
    EXPECT_EQ(core::EntityScene::getInstance(), nullptr);
    EXPECT_EQ(core::CatalogueRecentItems::getInstance(), nullptr);
    EXPECT_EQ(host->sceneCalls.back().what, "remove");
    // The camera node belongs to the fixture and outlives the manager. It has to be detached, or
    // its parent would still point at a root that is gone.
    EXPECT_EQ(cameraNode->parent.get(), nullptr);
}

TEST_F(SceneManagerTest, SavesItsOwnVersionAsTheCreatingOneRightAfterConstruction) {
    core::SceneManager& manager = scene();
    // A new manager has no site; this one is what the save is expected to write.
    manager.architectureSiteManager()->createSite();
    proto::core::SceneManager message;
    manager.save(message);
    const std::string running = facade->getVersionCode();
    EXPECT_EQ(message.protoversion(), 9u);
    // Nothing has been loaded, so the creating version is the running one: 9 and the facade's
    // version code, the same pair as the current version.
    EXPECT_EQ(message.creationprotoversion(), 9u);
    EXPECT_EQ(message.versioncode(), running);
    EXPECT_EQ(message.creationversioncode(), running);
    EXPECT_EQ(message.architecture_site_manager().architecture_sites_size(), 1);
    EXPECT_TRUE(message.has_day_time_manager());
    EXPECT_FLOAT_EQ(message.camera_manager().ortho_zoom(), 20.0f);
}

TEST_F(SceneManagerTest, RefusesASceneOfANewerVersionWithOnePopupAndKeepsItsVersions) {
    core::SceneManager& manager = scene();
    host->productName = "Velmora Home";
    proto::core::SceneManager message;
    // Fills in camera state, so that a load that got as far as the camera would have something to
    // read; the fake's count of loads has to stay 0.
    message.mutable_camera_manager()->set_perspective_camera_state(1);
    message.mutable_camera_manager()->set_ortho_zoom(7.0f);
    // One above the current version 9, the smallest number that has to be refused.
    message.set_protoversion(10);
    message.set_versioncode("999");

    platform::ScopedLogCapture capture;
    EXPECT_FALSE(manager.load(message));
    ASSERT_EQ(facade->popups.size(), 1u);
    EXPECT_EQ(facade->popups[0].title, localization->localize("PROJECT_NOT_READABLE_TITLE_WARNING"));
    EXPECT_NE(facade->popups[0].message.find("Velmora Home"), std::string::npos);
    // The raw text carries a placeholder for the product; it must be gone once the host's name is
    // in the message.
    EXPECT_EQ(facade->popups[0].message.find("%PRODUCT%"), std::string::npos);
    EXPECT_TRUE(capture.contains(platform::kLogError, "Can't parse project created with a newer version."));
    // These are the values from before the load. The version check has to come before the versions
    // are taken over, or 10 and "999" would show here and be written by a later save.
    EXPECT_EQ(manager.protoVersion, 0u);
    EXPECT_EQ(manager.versionCode, "0");
    EXPECT_EQ(manager.creationProtoVersion, 9u);
    EXPECT_EQ(manager.creationVersionCode, facade->getVersionCode());
    EXPECT_EQ(cameraFake->loads, 0);
    EXPECT_EQ(manager.architectureSiteManager()->site.get(), nullptr);
}

// A building the model refuses (a node needs a new id and none is left) refuses the scene:
// no pop-up here (the application shows its own), no site left open to be saved over the
// package, the versions as they were and the day time unread.
TEST_F(SceneManagerTest, RefusesASceneWhoseBuildingIsRefusedLeavingNoSiteAndItsVersions) {
    core::SceneManager& manager = scene();
    manager.architectureSiteManager()->createSite();
    proto::core::SceneManager message;
    // Starts from a message the manager wrote itself, so the nodes added below are what makes the
    // building unacceptable.
    manager.save(message);
    message.set_protoversion(9);
    // This code and the simulation speed of 7 are markers: either one turning up in the manager
    // after the load would show that a refused scene had been partly taken over.
    message.set_versioncode("42");
    message.mutable_day_time_manager()->set_time_simulation_speed(7);
    proto::arch::Storey* storey = message.mutable_architecture_site_manager()
                                      ->mutable_architecture_sites(0)
                                      ->mutable_architecture()
                                      ->mutable_storeys(0);
    // The second 5 is a duplicate and needs a new id. The first id lies just below the top of the
    // 32-bit range, which is how the ids run out.
    for (const std::uint32_t id : {0xFFFFFFFEu, 5u, 5u})
        storey->add_nodes()->mutable_super()->mutable_super()->mutable_id()->set_value(id);
    const std::uint32_t protoVersion = manager.protoVersion;
    const std::string versionCode = manager.versionCode;
    // Differs from the 7 in the message, so finding 3 afterwards proves that the day time was not
    // read.
    manager.dayTimeManager()->setTimeSimulationSpeed(3);

    platform::ScopedLogCapture capture;
    const core::SceneManager::LoadResult result = manager.load(message);

    // The result converts to false on a refusal, and its refusal field tells which kind it was.
    EXPECT_FALSE(result);
    EXPECT_EQ(result.refusal, core::SceneManager::LoadResult::Refusal::kBuilding);
    EXPECT_TRUE(facade->popups.empty());
    // The site opened at the start of the test is gone as well: a refused load does not bring the
    // earlier building back.
    EXPECT_EQ(manager.architectureSiteManager()->site.get(), nullptr);
    EXPECT_EQ(manager.protoVersion, protoVersion);
    EXPECT_EQ(manager.versionCode, versionCode);
    EXPECT_EQ(manager.dayTimeManager()->getTimeSimulationSpeed(), 3);
    // Exactly one error is logged, so the refusal is not reported again on its way up.
    EXPECT_EQ(capture.at(platform::kLogError).size(), 1u);
}

TEST_F(SceneManagerTest, AbsentVersionsLoadAsZeroAndTheDayTimeStaysWithoutItsMessage) {
    core::SceneManager& manager = scene();
    manager.architectureSiteManager()->createSite();
    proto::core::SceneManager saved;
    manager.save(saved);
    // Closes the site that was saved, so the one found after the load must come from the message.
    manager.clear();
    EXPECT_EQ(manager.architectureSiteManager()->site.get(), nullptr);

    // Takes over the camera and the site alone; the four version fields and the day time stay
    // unset.
    proto::core::SceneManager message;
    *message.mutable_camera_manager() = saved.camera_manager();
    *message.mutable_architecture_site_manager() = saved.architecture_site_manager();
    manager.dayTimeManager()->setTimeSimulationSpeed(3);
    platform::ScopedLogCapture capture;
    EXPECT_TRUE(manager.load(message));
    EXPECT_EQ(manager.dayTimeManager()->getTimeSimulationSpeed(), 3);
    EXPECT_EQ(manager.protoVersion, 0u);
    EXPECT_EQ(manager.versionCode, "0");
    // The creating version becomes 0 too and does not keep the running 9 it had after
    // construction: an accepted scene replaces both pairs of versions.
    EXPECT_EQ(manager.creationProtoVersion, 0u);
    EXPECT_EQ(manager.creationVersionCode, "0");
    EXPECT_EQ(cameraFake->loads, 1);
    EXPECT_NE(manager.architectureSiteManager()->site.get(), nullptr);
    EXPECT_TRUE(capture.contains(platform::kLogInfo, "Loading project with protoVersion 0, versionCode 0, "
                                                     "creationProtoVersion 0, creationVersionCode 0"));
    EXPECT_TRUE(capture.contains(platform::kLogInfo,
                                 "Current protoVersion 9 versionCode " + facade->getVersionCode()));
    EXPECT_TRUE(facade->popups.empty());
}

// Objects 2 and 3 cm above the floor, loaded as a converted project (version 2) or as a
// later one (version 3). Both rest on the floor they were created on.
TEST_F(SceneManagerTest, ConvertedProjectsPutObjectsJustAboveTheFloorDownOnIt) {
    core::SceneManager& manager = scene();
    core::ArchitectureSite* site = manager.architectureSiteManager()->createSite();
    // x is 100 times the height, so the objects stand at x = 2 and x = 3 and can be told apart
    // after a load that changes their heights.
    for (const float z : {0.02f, 0.03f}) {
        arch::ObjectSnapshot snapshot;
        snapshot.typeName = "canape_001";
        snapshot.constraintType = arch::eObjectConstraintTypeFloor;
        snapshot.transform.position = {z * 100.0f, 0.0f, z};
        site->currentStoreyNode()->createObject(snapshot, false);
    }
    proto::core::SceneManager saved;
    manager.save(saved);

    // "low" is the height expected for the object saved at 0.02. Version 2 lowers it to 0 and
    // version 3 keeps it. The object at 0.03 stays put in both, so the limit for lowering lies
    // between the two heights.
    const struct {
        std::uint32_t version;
        float low;
    } cases[] = {{2, 0.0f}, {3, 0.02f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        manager.clear();
        // The same saved scene is loaded in both rounds with just its version number changed, so a
        // difference in height can come from nothing else.
        saved.set_protoversion(c.version);
        ASSERT_TRUE(manager.load(saved));
        const std::vector<arch::Object*>& objects =
            manager.architectureSiteManager()->site.get()->architecture()->currentStorey()->objects();
        ASSERT_EQ(objects.size(), 2u);
        for (arch::Object* object : objects) {
            const float z = object->transform().position.z;
            // Tells the objects apart by x, with 2.5 between their 2 and 3, and so does not rely
            // on the order they were loaded in.
            if (object->transform().position.x < 2.5f)
                EXPECT_NEAR(z, c.low, 1e-6f);
            else
                EXPECT_NEAR(z, 0.03f, 1e-6f);
        }
    }
}

TEST_F(SceneManagerTest, RecentListsPutANameFirstOnceAndKeepTheFortyNewest) {
    core::SceneManager& manager = scene();
    manager.addRecentObject("chair");
    manager.addRecentObject("table");
    // Adding a name again moves it to the front and leaves no second entry, so the list is chair,
    // table and not chair, table, chair.
    manager.addRecentObject("chair");
    EXPECT_EQ(manager.getRecentObjects(), (Names{"chair", "table"}));
    manager.addRecentJoinery("door");
    EXPECT_EQ(manager.getRecentJoineries(), Names{"door"});

    // One more than the list holds: material0 to material40 are 41 names, and the oldest,
    // material0, drops out.
    for (int i = 0; i < 41; ++i) manager.addRecentMaterial("material" + std::to_string(i));
    const Names& materials = manager.recentNames(core::eRecentMaterials);
    ASSERT_EQ(materials.size(), 40u);
    EXPECT_EQ(materials.front(), "material40");
    EXPECT_EQ(materials.back(), "material1");

    // The site keeps them: saved and loaded back in the same order.
    manager.architectureSiteManager()->createSite();
    proto::core::SceneManager message;
    manager.save(message);
    manager.clear();
    // Empties the lists by hand, so the names found after the load can come from the message
    // alone.
    manager.setRecentNames(core::eRecentObjects, {});
    manager.setRecentNames(core::eRecentMaterials, {});
    ASSERT_TRUE(manager.load(message));
    EXPECT_EQ(manager.getRecentObjects(), (Names{"chair", "table"}));
    EXPECT_EQ(manager.recentNames(core::eRecentMaterials), materials);
}

TEST_F(SceneManagerTest, ConstraintSurfacesTellTheirReadersOnlyOfAChange) {
    core::SceneManager& manager = scene();
    core::ArchitectureSite* site = manager.architectureSiteManager()->createSite();
    arch::ObjectSnapshot snapshot;
    snapshot.typeName = "canape_001";
    arch::Object* sofa = site->currentStoreyNode()->createObject(snapshot, false);
    // The plane is z = 0.5: with normal (0, 0, 1) and offset -0.5, the point (0, 0, 0.5) gives 0.5
    // - 0.5 = 0. The surface belongs to the sofa, which is the element the reader asks about.
    const arch::ConstraintSurface surface(sofa, "top", {0.0f, 0.0f, 1.0f}, -0.5f, {}, {0.0f, 0.0f, 0.5f});

    // Stands for a reader of the constraint surfaces: a property whose binding asks the manager
    // and counts its own runs. The value is kept until something the binding read reports a
    // change, so the counter shows whether setting the surfaces told the reader anything.
    struct Reader : utilities::PropertyOwner {
        explicit Reader(core::SceneManager& scene) : scene(scene) {}
        bool binding() {
            ++runs;
            return scene.hasConstraintSurfaceOfElement(element);
        }
        core::SceneManager& scene;
        // A plain pointer, which the property cannot watch. It has to be set before the first
        // get(), since a later change would not run the binding again.
        const arch::Element* element = nullptr;
        int runs = 0;
        utilities::Property<bool, Reader, &Reader::binding, &Reader::emptySlot> has{this};
    } reader(manager);
    reader.element = sofa;

    EXPECT_FALSE(reader.has.get());
    manager.setConstraintSurfaces({surface});
    EXPECT_TRUE(reader.has.get());
    // One run for the answer without surfaces and one after the sofa's surface was set.
    EXPECT_EQ(reader.runs, 2);
    // A new list with an equal surface. It has to be recognised as equal to the stored one, so the
    // reader keeps its value and the count stays at 2.
    manager.setConstraintSurfaces({surface});
    EXPECT_TRUE(reader.has.get());
    EXPECT_EQ(reader.runs, 2);
    // Going from one surface to none is a change, which costs the third run and turns the answer
    // to false.
    manager.setConstraintSurfaces({});
    EXPECT_FALSE(reader.has.get());
    EXPECT_EQ(reader.runs, 3);
}

TEST(SceneManager, PixelsPerUnitFollowTheTargetZoomDensityAndUnits) {
    // The target's 1000 pixels over a zoom of 20 m are 50 pixels to the metre; a pixel ratio of 2
    // halves that to 25. With metric off the unit is the foot: 25 × 0.3048 = 7.62.
    const struct {
        bool metric;
        double pixelRatio;
        float expected;
    } cases[] = {{true, 2.0, 25.0f}, {false, 2.0, 7.62f}, {true, 1.0, 50.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(core::SceneManager::pixelsPerUnit(1000, 20.0f, c.metric, c.pixelRatio, 1.0), c.expected,
                    1e-4f);
}

TEST(SceneManager, ADeviceIsShortOfMemoryBelowOneGigabyte) {
    // The argument counts megabytes and the comparison is strict: 1023 is short of memory, while a
    // full 1024 is not.
    EXPECT_TRUE(core::SceneManager::isLowMemory(1023));
    EXPECT_FALSE(core::SceneManager::isLowMemory(1024));
}

} // namespace
