// The room entity's 3D parts: renderables made when a part first shows and kept, out of
// the scene, with their meshes while it hides, the meshes following what changed meanwhile,
// the blending the second 3D view switches off, and the slab faces of rooms stacked
// on one another, with the floors trusted to close a slab.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Architecture/Walls/NodeList.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/Tests/RoomTestSupport.h"
#include "Engine3D/Geometry/DynamicStorage.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/VertexData.h"
#include "Math/PolygonMeasures.h"

namespace {

using core::RoomEntity;
using Vec3 = math::Vector3<float>;

class RoomEntityMeshes : public room_test::RoomFrame {
protected:
    // The area a part's triangles cover, seen from above (negative when facing down).
    static double upwardArea(RoomEntity* entity, const char* part) {
        core::SubEntity* sub = entity->subEntity(part);
        if (sub->renderables().empty() || sub->renderables()[0] == nullptr) return 0.0;
        engine3D::DynamicStorage storage;
        const engine3D::VertexData* data = sub->renderables()[0]->getVertexData();
        if (data == nullptr || !storage.copyFromVertexData(*data)) return 0.0;
        double total = 0.0;
        for (std::size_t i = 0; i + 2 < storage.vertexCount(); i += 3) {
            const Vec3 a = storage.getPosition(i), b = storage.getPosition(i + 1),
                       c = storage.getPosition(i + 2);
            total += (b - a).cross(c - a).z / 2.0;
        }
        return total;
    }
    // The height of a part's first vertex; NaN without one.
    static float heightOf(RoomEntity* entity, const char* part) {
        core::SubEntity* sub = entity->subEntity(part);
        engine3D::DynamicStorage storage;
        if (sub->renderables().empty() || sub->renderables()[0] == nullptr) return NAN;
        const engine3D::VertexData* data = sub->renderables()[0]->getVertexData();
        if (data == nullptr || !storage.copyFromVertexData(*data) || storage.vertexCount() == 0) return NAN;
        return storage.getPosition(0).z;
    }
};

TEST_F(RoomEntityMeshes, PartsGetARenderableWhenShownKeepItWhileHiddenAndOnlyTheCeilingCastsBothFaces) {
    RoomEntity* entity = entityOf(room(0, 0, 4, 4));
    const char* lazy[] = {RoomEntity::kTopSlabTop, RoomEntity::kTopSlabOpenings, RoomEntity::kCeiling,
                          RoomEntity::kBottomSlabOpenings, RoomEntity::kBottomSlabBottom};
    frame(arch::eEditionModePlan);
    for (const char* part : lazy) EXPECT_TRUE(entity->subEntity(part)->renderables().empty()) << part;

    editorCamera->perspectiveCameraState.set(2);
    frame(arch::eEditionMode3D);
    for (const char* part : lazy) {
        SCOPED_TRACE(part);
        core::SubEntity* sub = entity->subEntity(part);
        ASSERT_EQ(sub->renderables().size(), 1u);
        EXPECT_NE(sub->renderables()[0]->getScene(), nullptr);
        EXPECT_EQ(sub->renderables()[0]->shadowCullFaceEnabled, std::string(part) != RoomEntity::kCeiling);
    }
    EXPECT_TRUE(entity->subEntity(RoomEntity::kFloor)->renderables()[0]->shadowCullFaceEnabled);

    frame(arch::eEditionModePlan);
    for (const char* part : lazy) {
        SCOPED_TRACE(part);
        core::SubEntity* sub = entity->subEntity(part);
        ASSERT_EQ(sub->renderables().size(), 1u) << "kept while the plan hides it";
        EXPECT_EQ(sub->renderables()[0]->getScene(), nullptr);
        EXPECT_FALSE(sub->renderables()[0]->isEnabled());
    }
    frame(arch::eEditionMode3D);
    EXPECT_NEAR(upwardArea(entity, RoomEntity::kCeiling), -16.0, 1e-4) << "shown again, filled";
    EXPECT_NE(entity->subEntity(RoomEntity::kCeiling)->renderables()[0]->getScene(), nullptr);

    // A part first shown by a change inside 3D, not by entering it, gets its renderable then.
    arch::Room* closet = room(10, 0, 12, 2);
    closet->setCeilingVisibleWithoutCommand(false);
    RoomEntity* closetEntity = entityOf(closet);
    frame(arch::eEditionMode3D);
    ASSERT_TRUE(closetEntity->subEntity(RoomEntity::kCeiling)->renderables().empty());
    closet->setCeilingVisibleWithoutCommand(true);
    frame(arch::eEditionMode3D);
    EXPECT_NEAR(upwardArea(closetEntity, RoomEntity::kCeiling), -4.0, 1e-4);
}

// A mesh kept while its part is hidden (by the plan, or in 3D) is built again when the
// part shows, if what it is made of changed meanwhile.
TEST_F(RoomEntityMeshes, AMeshKeptWhileHiddenFollowsWhatChangedMeanwhile) {
    arch::Room* kitchen = room(0, 0, 4, 4);
    RoomEntity* entity = entityOf(kitchen);
    editorCamera->perspectiveCameraState.set(2);
    frame(arch::eEditionMode3D);
    ASSERT_EQ(heightOf(entity, RoomEntity::kFloor), 0.0f);
    ASSERT_EQ(heightOf(entity, RoomEntity::kCeiling), 2.5f);

    // Raised, then grown, while the plan shows.
    frame(arch::eEditionModePlan);
    kitchen->contour()->setAltitudeWithoutCommand(1.0f);
    frame(arch::eEditionModePlan);
    kitchen->contour()->firstNode()->setPositionWithoutCommand({-2.0f, 0.0f});
    frame(arch::eEditionModePlan);
    frame(arch::eEditionMode3D);
    const double area = math::areaOf(kitchen->geometry());
    ASSERT_GT(area, 17.0);
    EXPECT_NEAR(upwardArea(entity, RoomEntity::kFloor), area, 1e-3);
    EXPECT_NEAR(upwardArea(entity, RoomEntity::kCeiling), -math::areaOf(kitchen->ceilingGeometry()), 1e-3);
    EXPECT_FLOAT_EQ(heightOf(entity, RoomEntity::kFloor), 1.0f);
    EXPECT_FLOAT_EQ(heightOf(entity, RoomEntity::kCeiling), 3.5f);

    // Lowered while 3D hides the ceiling: the floor follows at once, the ceiling once shown.
    kitchen->setCeilingVisibleWithoutCommand(false);
    frame(arch::eEditionMode3D);
    ASSERT_FALSE(entity->subEntity(RoomEntity::kCeiling)->isVisible());
    kitchen->contour()->setAltitudeWithoutCommand(0.5f);
    frame(arch::eEditionMode3D);
    EXPECT_FLOAT_EQ(heightOf(entity, RoomEntity::kFloor), 0.5f);
    kitchen->setCeilingVisibleWithoutCommand(true);
    frame(arch::eEditionMode3D);
    ASSERT_TRUE(entity->subEntity(RoomEntity::kCeiling)->isVisible());
    EXPECT_FLOAT_EQ(heightOf(entity, RoomEntity::kCeiling), 3.0f);
}

// The second 3D view draws the fill lit and, like the floor, opaque; the other views draw
// it flat and let the fill and the floor blend, never the strokes.
TEST_F(RoomEntityMeshes, TheSecond3DViewDrawsTheFillAndTheFloorOpaque) {
    arch::Room* kitchen = room(0, 0, 4, 4);
    RoomEntity* entity = entityOf(kitchen);
    engine3D::Material& fill = *entity->subEntity(RoomEntity::kFill)->material();
    engine3D::Material& strokes = *entity->subEntity(RoomEntity::kFillOpeningsStrokes)->material();
    engine3D::Material& floor = *entity->subEntity(RoomEntity::kFloor)->material();
    struct Case {
        core::EEditionModeState mode;
        bool lit;
        int32_t fillAndFloorBlend;
    };
    const Case cases[] = {{arch::eEditionModePlan, false, 1},
                          {arch::eEditionModeSecond3D, true, 0},
                          {arch::eEditionMode3D, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        frame(c.mode);
        for (engine3D::Material* m : {&fill, &strokes})
            EXPECT_EQ(m->getShaderProgramAutoSelectionMask(), c.lit ? engine3D::Material::kAuto3DMask : 0);
        EXPECT_EQ(fill.getAllowTransparency(), c.fillAndFloorBlend);
        EXPECT_EQ(floor.getAllowTransparency(), c.fillAndFloorBlend);
        EXPECT_EQ(strokes.getAllowTransparency(), 0);
    }

    // A floor material loaded in the second 3D view (a file's material blends) keeps the
    // view's opaque floor.
    frame(arch::eEditionModeSecond3D);
    kitchen->setFloorMaterialWithoutCommand("bambou_001");
    frame(arch::eEditionModeSecond3D);
    ASSERT_EQ(entity->floorMaterial.get(), "bambou_001");
    EXPECT_EQ(floor.getAllowTransparency(), 0);
}

// In 3D the floor hides after the other parts, in the same frame: the room leaves the
// selection by the next one.
TEST_F(RoomEntityMeshes, ARoomThatStopsShowingLeavesTheSelection) {
    float x = 0.0f;
    for (const core::EEditionModeState mode : {arch::eEditionModePlan, arch::eEditionMode3D}) {
        SCOPED_TRACE(mode);
        arch::Room* kitchen = room(x, 0, x + 4, 4);
        arch::Room* hall = room(x + 5, 0, x + 8, 4);
        x += 20.0f;
        tools->select(kitchen);
        tools->select(hall);
        frame(mode);
        frame(mode);
        ASSERT_EQ(tools->selection.get().size(), 2u);
        // Raised above the level the user works on, the kitchen is hidden in both views.
        kitchen->contour()->setAltitudeWithoutCommand(0.5f);
        frame(mode);
        frame(mode);
        ASSERT_FALSE(entityOf(kitchen)->isVisible());
        EXPECT_EQ(tools->selection.get(), std::vector<arch::Element*>{hall});
        EXPECT_TRUE(entityOf(hall)->isVisible());
        tools->clearSelection();
    }

    // Hidden by the switch to the second 3D view alone: without its ceiling the room shows
    // nothing there once its floor goes, which the frame hides after the other parts.
    arch::Room* porch = room(x, 0, x + 4, 4);
    porch->setCeilingVisibleWithoutCommand(false);
    tools->select(porch);
    frame(arch::eEditionMode3D);
    frame(arch::eEditionMode3D);
    ASSERT_EQ(tools->selection.get(), std::vector<arch::Element*>{porch});
    frame(arch::eEditionModeSecond3D);
    frame(arch::eEditionModeSecond3D);
    ASSERT_FALSE(entityOf(porch)->isVisible());
    EXPECT_TRUE(tools->selection.get().empty());
}

// Two rooms of the same plan, the upper one's floor on the lower one's top slab top.
TEST_F(RoomEntityMeshes, StackedRoomsHideTheSlabFacesBetweenThem) {
    arch::Room* lower = room(0, 0, 4, 4, 0.0f);
    arch::Room* upper = room(0, 0, 4, 4, 2.7f);
    lower->setBottomSlabThicknessWithoutCommand(0.2f);
    upper->setBottomSlabThicknessWithoutCommand(0.2f);
    editorCamera->perspectiveCameraState.set(2);
    frame(arch::eEditionMode3D);
    const double slabTop = math::areaOf(RoomEntity::MultiPolygon2D{lower->topSlabGeometry()});
    const double upperFloor = math::areaOf(upper->geometry());
    ASSERT_GT(upperFloor, 15.0);
    EXPECT_NEAR(upwardArea(entityOf(lower), RoomEntity::kTopSlabTop), slabTop - upperFloor, 1e-3)
        << "the lower slab's top shows only around the upper floor";

    // The upper room's underside lies on the lower room's ceiling: none over the room below.
    const double underside = math::areaOf(RoomEntity::MultiPolygon2D{upper->bottomSlabGeometry()});
    EXPECT_GT(upwardArea(entityOf(upper), RoomEntity::kBottomSlabBottom), -(underside - 15.0));

    // Apart, each shows its whole faces.
    upper->contour()->setAltitudeWithoutCommand(5.0f);
    frame(arch::eEditionMode3D);
    EXPECT_NEAR(upwardArea(entityOf(lower), RoomEntity::kTopSlabTop), slabTop, 1e-3);
    EXPECT_NEAR(upwardArea(entityOf(upper), RoomEntity::kBottomSlabBottom), -underside, 1e-3);
}

// A floor on a slab closes its top only when its outlines can be trusted.
TEST(RoomEntity, OnlyASoundFloorClosesTheSlabItStandsOn) {
    using Ring = math::Ring2<float>;
    const Ring square{{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    const Ring bowTie{{0, 0}, {4, 4}, {4, 0}, {0, 4}};
    const Ring sliver{{0, 0}, {0.0005f, 0}, {0.0005f, 0.0005f}, {0, 0.0005f}};
    const Ring clockwise{{0, 0}, {0, 4}, {4, 4}, {4, 0}};
    struct Case {
        const char* name;
        RoomEntity::MultiPolygon2D floor;
        bool sound;
    };
    const Case cases[] = {
        {"a square", {{square, {}}}, true},
        {"no polygon", {}, true},
        {"an outline crossing itself", {{bowTie, {}}}, false},
        {"an empty outline (what a crossing contour leaves)", {{Ring{}, {}}}, false},
        {"a sliver", {{sliver, {}}}, false},
        {"a square beside a sliver", {{square, {}}, {sliver, {}}}, false},
        {"an outline turning clockwise", {{clockwise, {}}}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(RoomEntity::isSoundFloor(c.floor), c.sound) << c.name;
}

} // namespace
