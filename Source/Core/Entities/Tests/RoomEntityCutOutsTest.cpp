// What objects cut out of a room's slabs: which objects count against the slab's levels,
// which of their volumes, where the candidates come from while the room is dragged, and
// how the cut-outs show in the 3D meshes and in the plan's fill and outlines.

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectConstraintType.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/GroundEntity.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/Tests/RoomTestSupport.h"
#include "Core/Entities/TextEntity.h"
#include "Core/Entities/WallEntity.h"
#include "Core/Scene/ObjectBooleanManager.h"
#include "Core/Tests/Support/ShippedDataOverlay.h"
#include "Engine3D/Geometry/DynamicStorage.h"
#include "Engine3D/Materials/EngineResourceLoader.h"
#include "Engine3D/Meshes/MeshRegistrar.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/Tests/MeshTestSupport.h"
#include "Math/PolygonMeasures.h"

namespace {

using core::RoomEntity;
using Vec3 = math::Vector3<float>;

using room_test::unitSquare;

// Rooms around objects whose models carry boolean volumes: the models are written into a
// resource folder of the test's own that sees the shipped data through links.
class RoomEntityCutOuts : public room_test::RoomFrame {
protected:
    void SetUp() override {
        RoomFrame::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        resources.reset();
        resources = std::make_unique<engine3D::testing::ResourceEnvironment>();
        // The textures are copied, not linked: a material read here is cached for the whole
        // process, and one read without its texture would lack it in every later test.
        velmora_test::overlayShippedData(resources->data, true);
        resources->locator->setResourceLoader(&loader);
        engine3D::MeshRegistrar::setInstance(&booleans);
        // A trap door: a floor volume and a ceiling volume, both the unit square, and a
        // volume of another kind that never cuts a slab.
        writeModel("velmora_test_hatch", {{"b_floor", unitSquare()}, {"b_ceiling", unitSquare()}});
        writeModel("velmora_test_wallcut", {{"b_o", unitSquare()}});
    }
    void TearDown() override {
        if (site) {
            // The objects and their entities go before the registrar that holds their meshes.
            const std::vector<arch::Object*> objects = storey().objects();
            for (arch::Object* object : objects) storey().destroyObjectWithoutCommand(object, false);
        }
        engine3D::MeshRegistrar::setInstance(nullptr);
        if (resources) resources->locator->setResourceLoader(nullptr);
        RoomFrame::TearDown();
    }

    void writeModel(const std::string& typeName,
                    const std::vector<std::pair<std::string, std::vector<Vec3>>>& volumes) {
        // The visible body gives the object its extent: 1 m on each side about its origin.
        std::vector<proto::engine3D::Mesh> meshes{engine3D::testing::storedMesh(
            "body",
            {engine3D::testing::storedBox("body", "white", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f})})};
        for (const auto& [name, triangles] : volumes)
            meshes.push_back(
                engine3D::testing::storedMesh(name, {engine3D::testing::storedTriangles(name, triangles)}));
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

    static double area(const RoomEntity::MultiPolygon2D& polygons) { return math::areaOf(polygons); }

    // The triangles of a part's first renderable, three positions each; none without one.
    static std::vector<Vec3> trianglesOf(RoomEntity* entity, const char* part) {
        core::SubEntity* sub = entity->subEntity(part);
        if (sub == nullptr || sub->renderables().empty() || sub->renderables()[0] == nullptr) return {};
        engine3D::DynamicStorage storage;
        const engine3D::VertexData* data = sub->renderables()[0]->getVertexData();
        if (data == nullptr || !storage.copyFromVertexData(*data)) return {};
        std::vector<Vec3> positions;
        for (std::size_t i = 0; i < storage.vertexCount(); ++i) positions.push_back(storage.getPosition(i));
        return positions;
    }
    // Twice the signed area of each triangle seen from above, summed, and the z extent.
    static double upwardArea(const std::vector<Vec3>& triangles) {
        double total = 0.0;
        for (std::size_t i = 0; i + 2 < triangles.size(); i += 3)
            total += (triangles[i + 1] - triangles[i]).cross(triangles[i + 2] - triangles[i]).z / 2.0;
        return total;
    }

    engine3D::EngineResourceLoader loader;
    core::ObjectBooleanManager booleans;
};

// The room: a = 0, h = 2.5, top slab 0.2, bottom slab 0.2; so the floor slab runs from
// -0.2 to 0 and the top slab from 2.5 to 2.7.
TEST_F(RoomEntityCutOuts, ObjectsCountByTheirExtentAgainstTheSlab) {
    struct Case {
        const char* name;
        const char* typeName;
        int constraintType;
        float bottom;
        double floorArea;
        double ceilingArea;
    };
    const int plain = arch::eObjectConstraintTypeFloor;
    const Case cases[] = {
        {"straddles the floor slab", "velmora_test_hatch", plain, -0.5f, 1.0, 0.0},
        {"bottom just inside the slab's bottom tolerance", "velmora_test_hatch", plain, -0.2f + 0.0005f, 0.0,
         0.0},
        {"bottom 0.002 under the slab's bottom", "velmora_test_hatch", plain, -0.202f, 1.0, 0.0},
        {"top 0.0005 over the ceiling", "velmora_test_hatch", plain, 1.5005f, 0.0, 0.0},
        {"top 0.002 over the ceiling", "velmora_test_hatch", plain, 1.502f, 0.0, 1.0},
        {"straddles the top slab", "velmora_test_hatch", plain, 2.0f, 0.0, 1.0},
        {"hole on the floor", "velmora_test_hatch", core::ObjectEntity::kTypeHole, 0.0005f, 1.0, 0.0},
        {"hole 0.002 above the floor", "velmora_test_hatch", core::ObjectEntity::kTypeHole, 0.002f, 0.0, 0.0},
        {"hole straddling the floor slab", "velmora_test_hatch", core::ObjectEntity::kTypeHole, -0.5f, 0.0,
         0.0},
        {"dormer straddling the floor slab", "velmora_test_hatch", core::ObjectEntity::kTypeDormer, -0.5f,
         0.0, 0.0},
        {"a wall opening volume", "velmora_test_wallcut", plain, -0.5f, 0.0, 0.0},
    };
    arch::Room* kitchen = room(0, 0, 4, 4);
    kitchen->setBottomSlabThicknessWithoutCommand(0.2f);
    RoomEntity* entity = entityOf(kitchen);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        arch::Object* object = place(c.typeName, c.constraintType, 2, 2, c.bottom);
        ASSERT_NE(site->objectEntityOf(object), nullptr);
        ASSERT_FALSE(site->objectEntityOf(object)->modelBooleans().empty());
        EXPECT_NEAR(area(entity->floorObjectsBooleans.get()), c.floorArea, 1e-5);
        EXPECT_NEAR(area(entity->ceilingObjectsBooleans.get()), c.ceilingArea, 1e-5);
        storey().destroyObjectWithoutCommand(object, false);
    }
}

TEST_F(RoomEntityCutOuts, OverlappingCutOutsAreUnitedAndPlacedByTheirObject) {
    arch::Room* kitchen = room(0, 0, 4, 4);
    kitchen->setBottomSlabThicknessWithoutCommand(0.2f);
    RoomEntity* entity = entityOf(kitchen);
    place("velmora_test_hatch", arch::eObjectConstraintTypeFloor, 1.0f, 1.0f, -0.5f);
    place("velmora_test_hatch", arch::eObjectConstraintTypeFloor, 1.5f, 1.0f, -0.5f);
    place("velmora_test_hatch", arch::eObjectConstraintTypeFloor, 3.0f, 3.0f, -0.5f);
    const RoomEntity::MultiPolygon2D& cut = entity->floorObjectsBooleans.get();
    ASSERT_EQ(cut.size(), 2u) << "the first two overlap";
    EXPECT_NEAR(area(cut), 1.5 + 1.0, 1e-5);
    math::AABB2<float> box;
    for (const math::Polygon<>& polygon : cut)
        for (const math::Vector2<float>& p : polygon.outer) box.extend(p);
    EXPECT_NEAR(box.min.x, 0.5f, 1e-5f);
    EXPECT_NEAR(box.max.y, 3.5f, 1e-5f);
}

// While the room's grip is pressed the room's own objects are the candidates: an object
// that merely stands in the room is left out, and comes back when the grip is let go.
TEST_F(RoomEntityCutOuts, WhileTheRoomIsDraggedOnlyItsOwnObjectsCount) {
    arch::Room* kitchen = room(0, 0, 4, 4);
    kitchen->setBottomSlabThicknessWithoutCommand(0.2f);
    RoomEntity* entity = entityOf(kitchen);
    place("velmora_test_hatch", arch::eObjectConstraintTypeFloor, 2.0f, 2.0f, -0.5f);
    ASSERT_NEAR(area(entity->floorObjectsBooleans.get()), 1.0, 1e-5);
    ASSERT_TRUE(kitchen->objects().empty());

    // Any entity stands for the grip.
    core::Entity* grip = entity->label();
    entityScene->roomGrip.set(grip);
    tools->pressed.set(entity);
    EXPECT_NEAR(area(entity->floorObjectsBooleans.get()), 1.0, 1e-5) << "another entity pressed";
    tools->pressed.set(grip);
    EXPECT_TRUE(entity->floorObjectsBooleans.get().empty());
    tools->pressed.set(nullptr);
    EXPECT_NEAR(area(entity->floorObjectsBooleans.get()), 1.0, 1e-5);
}

// A 4 × 4 room with a 1 × 1 floor volume straddling its floor slab.
TEST_F(RoomEntityCutOuts, MeshesLeaveTheCutOutOpenAndLineItsSides) {
    arch::Room* kitchen = room(0, 0, 4, 4);
    kitchen->setBottomSlabThicknessWithoutCommand(0.2f);
    RoomEntity* entity = entityOf(kitchen);
    place("velmora_test_hatch", arch::eObjectConstraintTypeFloor, 2.0f, 2.0f, -0.5f);
    frame(arch::eEditionMode3D);

    const std::vector<Vec3> floor = trianglesOf(entity, RoomEntity::kFloor);
    EXPECT_NEAR(upwardArea(floor), 16.0 - 1.0, 1e-4) << "facing up, less the cut-out";
    for (const Vec3& p : floor) EXPECT_FLOAT_EQ(p.z, 0.0f);

    const std::vector<Vec3> ceiling = trianglesOf(entity, RoomEntity::kCeiling);
    EXPECT_NEAR(upwardArea(ceiling), -16.0, 1e-4) << "facing down, whole";
    for (const Vec3& p : ceiling) EXPECT_FLOAT_EQ(p.z, 2.5f);

    const std::vector<Vec3> underside = trianglesOf(entity, RoomEntity::kBottomSlabBottom);
    // The slab runs under the walls too.
    const double slabArea = math::areaOf(RoomEntity::MultiPolygon2D{kitchen->bottomSlabGeometry()});
    ASSERT_GT(slabArea, 16.0);
    EXPECT_NEAR(upwardArea(underside), -(slabArea - 1.0), 1e-4) << "facing down, less the cut-out";
    for (const Vec3& p : underside) EXPECT_FLOAT_EQ(p.z, -0.2f);

    // The cut-out's four sides, each a quad from the floor down to the slab's underside.
    const std::vector<Vec3> sides = trianglesOf(entity, RoomEntity::kBottomSlabOpenings);
    ASSERT_EQ(sides.size(), 4u * 6u);
    for (const Vec3& p : sides) EXPECT_TRUE(p.z == 0.0f || std::fabs(p.z + 0.2f) < 1e-6f) << p.z;
    EXPECT_TRUE(trianglesOf(entity, RoomEntity::kTopSlabOpenings).empty());
}

// Dragged by its grip, the floor floats above its neighbours'; a floor entirely covered by
// cut-outs draws nothing rather than its old shape.
TEST_F(RoomEntityCutOuts, DraggedFloorRisesAndACoveredFloorIsEmpty) {
    arch::Room* closet = room(0, 0, 1, 1);
    closet->setBottomSlabThicknessWithoutCommand(0.2f);
    RoomEntity* entity = entityOf(closet);
    frame(arch::eEditionMode3D);
    ASSERT_NEAR(upwardArea(trianglesOf(entity, RoomEntity::kFloor)), 1.0, 1e-5);

    core::Entity* grip = entity->label();
    entityScene->roomGrip.set(grip);
    tools->pressed.set(grip);
    frame(arch::eEditionMode3D);
    for (const Vec3& p : trianglesOf(entity, RoomEntity::kFloor)) EXPECT_FLOAT_EQ(p.z, 0.01f);
    tools->pressed.set(nullptr);

    place("velmora_test_hatch", arch::eObjectConstraintTypeFloor, 0.5f, 0.5f, -0.5f);
    frame(arch::eEditionMode3D);
    EXPECT_TRUE(trianglesOf(entity, RoomEntity::kFloor).empty());
}

// Seen from above the floor shows its material, and the object's opening shows through to
// the clear colour; from inside, looking up, the ceiling shows its material.
TEST_F(RoomEntityCutOuts, RendersTheFloorAroundTheOpeningAndTheCeilingFromInside) {
    arch::Room* kitchen = room(0, 0, 4, 4);
    kitchen->setBottomSlabThicknessWithoutCommand(0.2f);
    RoomEntity* entity = entityOf(kitchen);
    hideWallsOf(kitchen);
    place("velmora_test_hatch", arch::eObjectConstraintTypeFloor, 2.0f, 2.0f, -0.5f);
    for (arch::Object* object : storey().objects()) site->objectEntityOf(object)->setVisible(false);
    frame(arch::eEditionMode3D);
    paintFlat(*entity->subEntity(RoomEntity::kFloor)->material(), {1, 0, 0, 1});
    paintFlat(*entity->subEntity(RoomEntity::kCeiling)->material(), {0, 1, 0, 1});
    paintFlat(*entity->subEntity(RoomEntity::kBottomSlabBottom)->material(), {0, 0, 1, 1});

    // 8 m above the opening's centre: about 28 pixels per metre at the floor.
    usePerspectiveCamera({2.0f, 1.99f, 8.0f}, {2.0f, 2.0f, 0.0f});
    frame(arch::eEditionMode3D);
    // The ground around the room would fill the corner: it is left out of the picture.
    site->groundEntity()->mesh()->setVisible(false);
    // So would the object's body, lit by the sun: its entity shows what its bindings decide,
    // so its solids are hidden here, after the last frame.
    for (arch::Object* object : storey().objects()) site->objectEntityOf(object)->setSolidsVisible(false);
    const engine3D::testing::Picture above = draw();
    // The picture's corner looks past the room, onto the clear colour.
    const engine3D::testing::Rgba clear = above.at(2, 2);
    EXPECT_EQ(above.at(kSize / 2, kSize / 2), clear) << "through the opening";
    const engine3D::testing::Rgba floorSeen = above.at(kSize / 2 + 40, kSize / 2);
    EXPECT_GT(floorSeen[0], 200);
    EXPECT_LT(floorSeen[1], 50);

    usePerspectiveCamera({1.0f, 1.0f, 1.2f}, {1.5f, 1.5f, 2.5f});
    frame(arch::eEditionMode3D);
    const engine3D::testing::Rgba ceilingSeen = draw().at(kSize / 2, kSize / 2);
    EXPECT_GT(ceilingSeen[1], 200);
    EXPECT_LT(ceilingSeen[0], 50);
}

// In the plan the fill is the floor less the cut-out, at the floor's height, and the
// cut-out's outline is drawn over it as a closed loop. Outside the plan both stay as they
// were.
TEST_F(RoomEntityCutOuts, PlanFillLeavesTheCutOutAndOutlinesItAsAClosedLoop) {
    arch::Room* kitchen = room(0, 0, 4, 4, 0.5f);
    kitchen->contour()->setAltitudeWithoutCommand(0.0f);
    RoomEntity* entity = entityOf(kitchen);
    place("velmora_test_hatch", arch::eObjectConstraintTypeFloor, 2.0f, 2.0f, -0.5f);
    frame(arch::eEditionModePlan);

    const double fillArea = area(kitchen->fillGeometry());
    const std::vector<Vec3> fill = trianglesOf(entity, RoomEntity::kFill);
    EXPECT_NEAR(upwardArea(fill), fillArea - 1.0, 1e-4);
    for (const Vec3& p : fill) EXPECT_FLOAT_EQ(p.z, 0.0f);

    core::SubEntity* strokes = entity->subEntity(RoomEntity::kFillOpeningsStrokes);
    ASSERT_EQ(strokes->renderables().size(), 1u);
    engine3D::Renderable* lines = strokes->renderables()[0];
    EXPECT_EQ(lines->getRenderLayers(), 8u);
    EXPECT_EQ(lines->sortOrder, 5u);
    EXPECT_TRUE(lines->isEnabled());
    EXPECT_FALSE(lines->isPickable());
    EXPECT_EQ(lines->getVertexData()->getPrimitiveMode(), static_cast<GLenum>(GL_LINES));
    const std::vector<Vec3> ends = trianglesOf(entity, RoomEntity::kFillOpeningsStrokes);
    const math::Ring2<float>& outline = entity->floorObjectsBooleans.get().at(0).outer;
    ASSERT_EQ(ends.size(), 2 * outline.size());
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const math::Vector2<float>& from = outline[i];
        const math::Vector2<float>& to = outline[(i + 1) % outline.size()];
        EXPECT_EQ(ends[2 * i], (Vec3{from.x, from.y, 0.0f})) << i;
        EXPECT_EQ(ends[2 * i + 1], (Vec3{to.x, to.y, 0.0f}))
            << i << (i + 1 == outline.size() ? ": closing" : "");
    }

    // A second cut-out made while in 3D reaches the plan drawing only back in the plan.
    frame(arch::eEditionMode3D);
    place("velmora_test_hatch", arch::eObjectConstraintTypeFloor, 0.8f, 0.8f, -0.5f);
    frame(arch::eEditionMode3D);
    EXPECT_NEAR(upwardArea(trianglesOf(entity, RoomEntity::kFill)), fillArea - 1.0, 1e-4);
    EXPECT_EQ(trianglesOf(entity, RoomEntity::kFillOpeningsStrokes).size(), ends.size());
    frame(arch::eEditionModePlan);
    EXPECT_NEAR(upwardArea(trianglesOf(entity, RoomEntity::kFill)), fillArea - 2.0, 1e-4);
    EXPECT_EQ(trianglesOf(entity, RoomEntity::kFillOpeningsStrokes).size(), 2 * ends.size());
}

// Seen in the plan, the cut-out's edge is stroked over the fill.
TEST_F(RoomEntityCutOuts, RendersTheCutOutsOutlineOverTheFill) {
    arch::Room* kitchen = room(0, 0, 4, 4);
    RoomEntity* entity = entityOf(kitchen);
    hideWallsOf(kitchen);
    place("velmora_test_hatch", arch::eObjectConstraintTypeFloor, 2.0f, 2.0f, -0.5f);
    for (arch::Object* object : storey().objects()) site->objectEntityOf(object)->setVisible(false);
    entity->label()->setVisible(false);
    usePlanCamera(50.0f, 2.0f, 2.0f);
    frame(arch::eEditionModePlan);
    paintFlat(*entity->subEntity(RoomEntity::kFill)->material(), {0, 0, 1, 1});
    paintFlat(*entity->subEntity(RoomEntity::kFillOpeningsStrokes)->material(), {1, 0, 0, 1});
    const engine3D::testing::Picture plan = draw();
    // The cut-out runs from 1.5 to 2.5 m: 25 pixels either side of the centre.
    const int c = kSize / 2;
    const auto red = [&plan](int x, int y) {
        const engine3D::testing::Rgba p = plan.at(x, y);
        return p[0] > 200 && p[2] < 50;
    };
    const auto nearRed = [&red](int x, int y) {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (red(x + dx, y + dy)) return true;
        return false;
    };
    for (int along : {-15, 0, 15}) {
        EXPECT_TRUE(nearRed(c - 25, c + along)) << "left edge " << along;
        EXPECT_TRUE(nearRed(c + 25, c + along)) << "right edge " << along;
        EXPECT_TRUE(nearRed(c + along, c - 25)) << "bottom edge " << along;
        EXPECT_TRUE(nearRed(c + along, c + 25)) << "top edge " << along;
    }
    EXPECT_FALSE(red(c, c)) << "the opening itself";
    EXPECT_GT(plan.at(c + 50, c)[2], 200) << "the fill around it";
}

} // namespace
