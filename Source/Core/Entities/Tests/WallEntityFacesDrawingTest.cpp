// Wall faces as the editor draws them in 3D, on the headless context: the hole a window
// cuts shows what lies behind the wall, the faces around it the wall; the top seen from
// above; and a corner of two walls with a door and a window against a reference picture.

#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "Core/Entities/GroundEntity.h"
#include "Core/Entities/Tests/WallEntityFacesTestSupport.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Tests/ArchitectureSceneFrameTestSupport.h"

namespace {

using core::WallEntity;
using engine3D::testing::describe;
using engine3D::testing::Picture;
using engine3D::testing::Rgba;

class WallEntityFacesDrawing : public wall_faces_test::WallFacesFrame {
protected:
    // Every face of the entity in one flat colour, the top in another.
    static void paintFaces(WallEntity& entity, const math::Vector4<float>& sides,
                           const math::Vector4<float>& top) {
        for (int face = 0; face < WallEntity::kFaceCount; ++face)
            paintFlat(*entity.face(face)->material(), face == arch::kWallFaceTop ? top : sides);
    }

    static bool near(const Rgba& seen, int r, int g, int b) {
        return std::abs(seen[0] - r) <= 3 && std::abs(seen[1] - g) <= 3 && std::abs(seen[2] - b) <= 3;
    }
};

// The window: 1 m × 1.2 m centred at (2, 0, 1.2) in a 4 m wall, seen square on from 6 m.
TEST_F(WallEntityFacesDrawing, TheWindowShowsThroughTheWallAndTheTopFromAbove) {
    arch::Wall* wall = freeWall({0, 0}, {4, 0});
    ASSERT_NE(setInto(wall, "velmora_test_window", placedAt({2.0f, 0.0f, 1.2f})), nullptr);
    WallEntity* entity = wallEntityOf(wall);
    frame(arch::eEditionMode3D);
    // The ground would fill the view behind the window.
    site->groundEntity()->setVisible(false);
    paintFaces(*entity, {0.8f, 0.6f, 0.4f, 1.0f}, {0.2f, 0.4f, 0.8f, 1.0f});

    usePerspectiveCamera({2.0f, -6.0f, 1.2f}, {2.0f, 0.0f, 1.2f});
    const Picture front = draw();
    const Rgba clear = front.at(2, 2);
    const Rgba centre = front.at(kSize / 2, kSize / 2);
    EXPECT_TRUE(near(centre, clear[0], clear[1], clear[2]))
        << "the clear colour through the window: " << describe(centre) << " against " << describe(clear);
    // 1.2 m left of the window's centre, and 0.8 m below it: the wall.
    for (const auto& [x, y] : {std::pair{kSize / 2 - 45, kSize / 2}, std::pair{kSize / 2, kSize / 2 - 30}}) {
        const Rgba beside = front.at(x, y);
        EXPECT_TRUE(near(beside, 204, 153, 102)) << x << ", " << y << ": " << describe(beside);
    }

    usePerspectiveCamera({2.0f, 0.0f, 10.0f}, {2.0f, 0.01f, 0.0f});
    const Picture above = draw();
    const Rgba top = above.at(kSize / 2, kSize / 2);
    EXPECT_TRUE(near(top, 51, 102, 204)) << describe(top);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Two walls meeting at the origin, a door in one and a window in the other, in the shipped
// materials, seen from outside the corner.
TEST_F(WallEntityFacesDrawing, ACornerWithADoorAndAWindow) {
    arch::NodeList* path = plan->list(0.0f);
    plan->node(path, {4, 0});
    plan->node(path, {0, 0});
    plan->node(path, {0, 3});
    const std::vector<arch::Wall*> pieces = storey().walls();
    ASSERT_EQ(pieces.size(), 2u);
    arch::Wall* south =
        pieces[0]->segment().end.y == 0.0f && pieces[0]->segment().start.y == 0.0f ? pieces[0] : pieces[1];
    arch::Wall* west = south == pieces[0] ? pieces[1] : pieces[0];
    ASSERT_NE(setInto(south, "velmora_test_window", placedAt({2.2f, 0.0f, 1.4f})), nullptr);
    math::Transform3<float> door = placedAt({0.0f, 1.6f, 0.0f});
    door.orientation = math::Quaternion<float>::fromAxisAngle({0, 0, 1}, 1.5707963f);
    ASSERT_NE(setInto(west, "velmora_test_door", door), nullptr);
    frame(arch::eEditionMode3D);
    frame(arch::eEditionMode3D);
    // The reference shows the walls alone, without the ground.
    site->groundEntity()->setVisible(false);

    usePerspectiveCamera({-4.0f, -5.0f, 3.5f}, {1.2f, 1.0f, 1.0f});
    const Picture picture = draw();
    expectMatchesGolden(picture, "WallFacesCornerWithDoorAndWindow", 24, 1.0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
