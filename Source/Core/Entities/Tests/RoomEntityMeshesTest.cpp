// The room entity's 3D parts: renderables made when a part shows and destroyed when it
// hides, and the slab faces of rooms stacked on one another.

#include <gtest/gtest.h>

#include <vector>

#include "Architecture/Walls/NodeList.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/Tests/RoomTestSupport.h"
#include "Engine3D/Geometry/DynamicStorage.h"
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
};

TEST_F(RoomEntityMeshes, PartsGetARenderableWhileShownAndOnlyTheCeilingCastsBothFaces) {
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
    for (const char* part : lazy) EXPECT_TRUE(entity->subEntity(part)->renderables().empty()) << part;
    frame(arch::eEditionMode3D);
    EXPECT_NEAR(upwardArea(entity, RoomEntity::kCeiling), -16.0, 1e-4) << "made again and filled";
}

TEST_F(RoomEntityMeshes, ARoomThatStopsShowingLeavesTheSelection) {
    arch::Room* kitchen = room(0, 0, 4, 4);
    arch::Room* hall = room(5, 0, 8, 4);
    tools->select(kitchen);
    tools->select(hall);
    frame(arch::eEditionModePlan);
    ASSERT_EQ(tools->selection.get().size(), 2u);
    // Raised above the level the plan shows, the kitchen is hidden.
    kitchen->contour()->setAltitudeWithoutCommand(0.5f);
    frame(arch::eEditionModePlan);
    ASSERT_FALSE(entityOf(kitchen)->isVisible());
    EXPECT_EQ(tools->selection.get(), std::vector<arch::Element*>{hall});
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

} // namespace
