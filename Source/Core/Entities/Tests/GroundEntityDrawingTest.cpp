// The ground as the editor draws it on the headless context: seen from above in 3D, the
// ground around a house and the room's own floor through the ground's hole; in the plan,
// the red frame at ±50 m and no ground.
#include <gtest/gtest.h>

#include <vector>

#include "Architecture/Walls/Wall.h"
#include "Core/Entities/GroundEntity.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/Tests/RoomTestSupport.h"
#include "Core/Entities/WallEntity.h"
#include "Engine3D/Tests/ArchitectureSceneFrameTestSupport.h"

namespace {

using engine3D::testing::Picture;
using engine3D::testing::Rgba;

class GroundEntityDrawing : public room_test::RoomFrame {
protected:
    core::GroundEntity& ground() { return *site->groundEntity(); }
};

TEST_F(GroundEntityDrawing, FromAboveTheGroundSurroundsTheRoomsFloor) {
    arch::Room* kitchen = room(0, 0, 4, 4);
    std::vector<arch::Wall*> walls;
    kitchen->walls(walls, true);
    for (arch::Wall* wall : walls)
        if (core::WallEntity* wallEntity = site->wallEntityOf(wall)) wallEntity->setVisible(false);
    frame(arch::eEditionMode3D);
    paintFlat(*ground().mesh()->material(), {0.0f, 1.0f, 0.0f, 1.0f});
    paintFlat(*site->roomEntityOf(kitchen)->subEntity(core::RoomEntity::kFloor)->material(),
              {1.0f, 0.0f, 0.0f, 1.0f});

    // 8 m above the room's centre: about 28 pixels per metre on the ground, the room 112
    // pixels wide in the middle of the picture.
    usePerspectiveCamera({2.0f, 1.99f, 8.0f}, {2.0f, 2.0f, 0.0f});
    frame(arch::eEditionMode3D);
    const Picture above = draw();
    const Rgba inside = above.at(kSize / 2, kSize / 2);
    EXPECT_GT(inside[0], 200) << "the room's floor";
    EXPECT_LT(inside[1], 50);
    for (const Rgba& outside :
         {above.at(4, 4), above.at(kSize - 5, kSize / 2), above.at(kSize / 2, kSize - 5)}) {
        EXPECT_GT(outside[1], 200) << "the ground";
        EXPECT_LT(outside[0], 50);
    }
}

// The plan is the engine's top view: the frame's half-metre bands at x = ±50 are red at
// half opacity over the white clear colour, the ground itself is not drawn.
TEST_F(GroundEntityDrawing, InThePlanTheRedFrameLiesAtFiftyMetres) {
    room(0, 0, 4, 4);
    frame(arch::eEditionModePlan);
    for (const float side : {50.0f, -50.0f}) {
        SCOPED_TRACE(side);
        // 10 pixels per metre around the band's inner edge, at x = side.
        usePlanCamera(10.0f, side, 0.0f);
        frame(arch::eEditionModePlan);
        const Picture plan = draw();
        const int band = side > 0.0f ? kSize / 2 + 2 : kSize / 2 - 3;
        const Rgba red = plan.at(band, kSize / 2);
        EXPECT_GT(red[0], 240);
        EXPECT_NEAR(red[1], 128, 8);
        EXPECT_NEAR(red[2], 128, 8);
        const int inner = side > 0.0f ? kSize / 2 - 20 : kSize / 2 + 20;
        const int outer = side > 0.0f ? kSize / 2 + 20 : kSize / 2 - 20;
        EXPECT_EQ(plan.at(inner, kSize / 2), plan.at(2, 2)) << "inside the frame: no ground";
        EXPECT_EQ(plan.at(outer, kSize / 2), plan.at(2, 2)) << "outside the frame";
    }
}

} // namespace
