// The ground mesh: what cuts it open (ground-floor rooms on their own contour, sunken pool
// volumes of objects that are not holes), the plain square while the room grip is held or
// without a storey, and when it is built again.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectConstraintType.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Core/Entities/GroundEntity.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/Tests/RoomTestSupport.h"
#include "Core/Scene/ObjectBooleanManager.h"
#include "Core/Tests/Support/ShippedDataOverlay.h"
#include "Engine3D/Materials/EngineResourceLoader.h"
#include "Engine3D/Meshes/MeshRegistrar.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Tests/MeshTestSupport.h"
#include "PlanViewTestSupport.h"

namespace {

using core::GroundEntity;
using Vec3 = math::Vector3<float>;

// The whole ground square.
constexpr double kGroundArea = 1.0e6;

using room_test::unitSquare;

// The site's ground among rooms and objects whose models carry boolean volumes: the models
// are written into a resource folder of the test's own that sees the shipped data through
// links.
class GroundEntityMesh : public room_test::RoomFrame {
protected:
    void SetUp() override {
        RoomFrame::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        resources.reset();
        resources = std::make_unique<engine3D::testing::ResourceEnvironment>();
        velmora_test::overlayShippedData(resources->data, false);
        resources->locator->setResourceLoader(&loader);
        engine3D::MeshRegistrar::setInstance(&booleans);
        // A pool, a trap door and a wall opening, each a 1 × 1 volume.
        writeModel("velmora_test_pool", "b_piscine");
        writeModel("velmora_test_hatch", "b_floor");
        writeModel("velmora_test_wallcut", "b_o");
    }
    void TearDown() override {
        if (site) clearObjects();
        engine3D::MeshRegistrar::setInstance(nullptr);
        if (resources) resources->locator->setResourceLoader(nullptr);
        RoomFrame::TearDown();
    }

    void writeModel(const std::string& typeName, const std::string& volume) {
        // The visible body gives the object its extent: 1 m on each side about its origin.
        std::vector<proto::engine3D::Mesh> meshes{engine3D::testing::storedMesh(
            "body",
            {engine3D::testing::storedBox("body", "white", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f})})};
        meshes.push_back(engine3D::testing::storedMesh(
            volume, {engine3D::testing::storedTriangles(volume, unitSquare())}));
        engine3D::testing::writeModel(resources->data + "/Database/Models/" + typeName + ".mod",
                                      engine3D::testing::storedModel(meshes));
    }

    // An object of one of the models above (1 m high) whose bottom is at `bottom`, centred
    // on (x, y).
    arch::Object* place(const std::string& typeName, int constraintType, float x, float y, float bottom) {
        arch::ObjectSnapshot snapshot;
        snapshot.typeName = typeName;
        snapshot.constraintType = constraintType;
        snapshot.transform.position = {x, y, bottom + 0.5f};
        arch::Object* made = site->currentStoreyNode()->createObject(snapshot, false);
        EXPECT_NE(made, nullptr);
        return made;
    }
    void clearObjects() {
        // The objects and their entities go before the registrar that holds their meshes.
        arch::Storey* current = site->architecture()->currentStorey();
        if (current == nullptr) return;
        const std::vector<arch::Object*> objects = current->objects();
        for (arch::Object* object : objects) current->destroyObjectWithoutCommand(object, false);
    }
    // A new empty site in place of the fixture's.
    void renewSite() {
        clearObjects();
        host->setArchitecture(nullptr);
        entityScene->site.set(nullptr);
        site.reset();
        site = std::make_unique<core::ArchitectureSite>(scene->getRootNode());
        host->setArchitecture(site->architecture());
        entityScene->site.set(site.get());
        plan = std::make_unique<model_test::PlanBuilder>(storey());
    }

    GroundEntity& ground() { return *site->groundEntity(); }
    // Twice the signed area of each triangle of the ground seen from above, halved and
    // summed in double precision; the ground square of 10⁶ m² leaves floats no digits for
    // a hole of a square metre.
    double groundArea() {
        engine3D::Renderable* renderable = ground().mesh()->renderable(0);
        if (renderable == nullptr) return 0.0;
        const std::vector<Vec3> corners = plan_view_test::positionsOf(*renderable->getVertexData());
        double area = 0.0;
        for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
            const double ax = corners[i].x, ay = corners[i].y;
            const double bx = corners[i + 1].x - ax, by = corners[i + 1].y - ay;
            const double cx = corners[i + 2].x - ax, cy = corners[i + 2].y - ay;
            area += (bx * cy - by * cx) / 2.0;
        }
        return area;
    }
    std::size_t groundVertices() {
        engine3D::Renderable* renderable = ground().mesh()->renderable(0);
        return renderable != nullptr ? renderable->getVertexData()->getVertexCount() : 0;
    }
    std::uint32_t builds() const { return site->groundEntity()->groundSubEntityDirtyBinding.cachedValue(); }

    engine3D::EngineResourceLoader loader;
    core::ObjectBooleanManager booleans;
};

TEST_F(GroundEntityMesh, GroundFloorRoomsOnTheirOwnContourCutTheGround) {
    struct Room {
        float x0, y0, x1, y1, altitude;
    };
    struct Case {
        const char* name;
        std::vector<Room> rooms;
        double area;
    };
    const Case cases[] = {
        {"no room", {}, kGroundArea},
        {"a 5 × 5 room on the ground", {{0, 0, 5, 5, 0.0f}}, kGroundArea - 25.0},
        {"0.001 above the ground", {{0, 0, 5, 5, 0.001f}}, kGroundArea - 25.0},
        {"0.001 below the ground", {{0, 0, 5, 5, -0.001f}}, kGroundArea - 25.0},
        {"0.01 above the ground", {{0, 0, 5, 5, 0.01f}}, kGroundArea},
        {"on the level above", {{0, 0, 5, 5, 2.7f}}, kGroundArea},
        {"two rooms apart", {{0, 0, 5, 5, 0.0f}, {10, 0, 15, 5, 0.0f}}, kGroundArea - 50.0},
        {"two rooms sharing a wall", {{0, 0, 5, 5, 0.0f}, {5, 0, 10, 5, 0.0f}}, kGroundArea - 50.0},
        {"a room in a room", {{0, 0, 10, 10, 0.0f}, {2, 2, 4, 4, 0.0f}}, kGroundArea - 100.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        renewSite();
        std::vector<arch::Room*> made;
        for (const Room& r : c.rooms) made.push_back(room(r.x0, r.y0, r.x1, r.y1, r.altitude));
        frame(arch::eEditionMode3D);
        EXPECT_NEAR(groundArea(), c.area, 1e-6);
        EXPECT_EQ(groundVertices(), ground().meshVertexCount());
    }
    // The inner room of the last case is constrained to the outer one, which alone cuts.
    const std::vector<arch::Room*>& rooms = storey().rooms();
    ASSERT_EQ(rooms.size(), 2u);
    EXPECT_EQ(rooms[1]->contour()->constraint().nodeList, rooms[0]->contour());
}

TEST_F(GroundEntityMesh, SunkenPoolVolumesOfObjectsThatAreNotHolesCutTheGround) {
    struct Case {
        const char* name;
        const char* typeName;
        int constraintType;
        float bottom;
        double area;
    };
    const int plain = arch::eObjectConstraintTypeFloor;
    const Case cases[] = {
        {"a sunken pool", "velmora_test_pool", plain, -1.0f, kGroundArea - 1.0},
        {"a pool on the ground", "velmora_test_pool", plain, 0.0f, kGroundArea - 1.0},
        {"a pool raised above it", "velmora_test_pool", plain, 0.01f, kGroundArea},
        {"a sunken floor volume", "velmora_test_hatch", plain, -1.0f, kGroundArea - 1.0},
        {"a hole object", "velmora_test_pool", core::ObjectEntity::kTypeHole, -1.0f, kGroundArea},
        {"a wall opening volume", "velmora_test_wallcut", plain, -1.0f, kGroundArea},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        arch::Object* object = place(c.typeName, c.constraintType, 20.0f, 20.0f, c.bottom);
        ASSERT_NE(site->objectEntityOf(object), nullptr);
        ASSERT_FALSE(site->objectEntityOf(object)->modelBooleans().empty());
        frame(arch::eEditionMode3D);
        EXPECT_NEAR(groundArea(), c.area, 1e-6);
        storey().destroyObjectWithoutCommand(object, false);
    }
    // Two pools side by side, overlapping by half: one hole of their union.
    place("velmora_test_pool", plain, 20.0f, 20.0f, -1.0f);
    place("velmora_test_pool", plain, 20.5f, 20.0f, -1.0f);
    frame(arch::eEditionMode3D);
    EXPECT_NEAR(groundArea(), kGroundArea - 1.5, 1e-6);
}

// A pool raised out of the ground closes its hole at the next frame, and opens it again
// when sunk back.
TEST_F(GroundEntityMesh, RaisingAPoolClosesItsHole) {
    arch::Object* pool = place("velmora_test_pool", arch::eObjectConstraintTypeFloor, 20.0f, 20.0f, -1.0f);
    frame(arch::eEditionMode3D);
    ASSERT_NEAR(groundArea(), kGroundArea - 1.0, 1e-6);
    math::Transform3<float> placement = pool->transform();
    const math::Transform3<float> sunk = placement;
    placement.position.z = 1.5f;
    pool->forceTransform(placement);
    frame(arch::eEditionMode3D);
    ASSERT_GT(pool->bottomAltitude(), 0.0f);
    EXPECT_NEAR(groundArea(), kGroundArea, 1e-6);
    pool->forceTransform(sunk);
    frame(arch::eEditionMode3D);
    EXPECT_NEAR(groundArea(), kGroundArea - 1.0, 1e-6);
}

// While the room move grip is held the ground is the plain square; released, the holes are
// back. Any entity stands for the grip.
TEST_F(GroundEntityMesh, TheRoomGripHeldOrNoStoreyLeavesThePlainSquare) {
    arch::Room* kitchen = room(0, 0, 5, 5);
    frame(arch::eEditionMode3D);
    ASSERT_NEAR(groundArea(), kGroundArea - 25.0, 1e-6);
    core::Entity* grip = site->roomEntityOf(kitchen);
    entityScene->roomGrip.set(grip);
    tools->pressed.set(&ground());
    frame(arch::eEditionMode3D);
    EXPECT_NEAR(groundArea(), kGroundArea - 25.0, 1e-6) << "another entity pressed";
    tools->pressed.set(grip);
    frame(arch::eEditionMode3D);
    EXPECT_EQ(groundVertices(), 6u);
    EXPECT_NEAR(groundArea(), kGroundArea, 1e-6);
    tools->pressed.set(nullptr);
    frame(arch::eEditionMode3D);
    EXPECT_NEAR(groundArea(), kGroundArea - 25.0, 1e-6);

    entityScene->roomGrip.set(nullptr);
    site->architecture()->destroyStorey(&storey());
    frame(arch::eEditionMode3D);
    EXPECT_EQ(groundVertices(), 6u);
    EXPECT_NEAR(groundArea(), kGroundArea, 1e-6);
}

// Built in the frame after what cuts it changes, and not otherwise; nothing in the plan.
TEST_F(GroundEntityMesh, IsBuiltAgainOnlyWhenWhatCutsItChanges) {
    arch::Room* kitchen = room(0, 0, 5, 5);
    frame(arch::eEditionModePlan);
    EXPECT_EQ(ground().mesh()->renderable(0), nullptr);
    frame(arch::eEditionMode3D);
    const std::uint32_t first = builds();
    frame(arch::eEditionMode3D);
    frame(arch::eEditionMode3D);
    EXPECT_EQ(builds(), first) << "nothing changed";

    kitchen->contour()->firstNode()->setPositionWithoutCommand({-1.0f, 0.0f});
    frame(arch::eEditionMode3D);
    EXPECT_EQ(builds(), first + 1);
    EXPECT_NEAR(groundArea(), kGroundArea - 27.5, 1e-6) << "the moved corner widens the room";

    // Back in the plan the old mesh stays as it is, hidden.
    frame(arch::eEditionModePlan);
    kitchen->contour()->firstNode()->setPositionWithoutCommand({0.0f, 0.0f});
    frame(arch::eEditionModePlan);
    EXPECT_NEAR(groundArea(), kGroundArea - 27.5, 1e-6);
    frame(arch::eEditionMode3D);
    EXPECT_NEAR(groundArea(), kGroundArea - 25.0, 1e-6);
}

} // namespace
