// The wall entity's face meshes: the holes the doors and windows set into the wall cut,
// the reveals around them, and the cut and cap a roof over the wall makes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Core/Entities/Tests/WallEntityFacesTestSupport.h"
#include "Math/Quaternion.h"

namespace {

using core::WallEntity;
using Vec3 = math::Vector3<float>;

constexpr int kLeft = arch::eWallSideLeft;
constexpr int kRight = arch::eWallSideRight;
constexpr int kFrontLeft = arch::eWallSideFrontLeft;
constexpr int kFrontRight = arch::eWallSideFrontRight;
constexpr int kTop = arch::kWallFaceTop;

class WallEntityFaceMeshes : public wall_faces_test::WallFacesFrame {
protected:
    static float lowest(const std::vector<Vec3>& points, float Vec3::*axis) {
        float value = 1e9f;
        for (const Vec3& p : points) value = std::min(value, p.*axis);
        return value;
    }
    static float highest(const std::vector<Vec3>& points, float Vec3::*axis) {
        float value = -1e9f;
        for (const Vec3& p : points) value = std::max(value, p.*axis);
        return value;
    }
};

// The wall: 4 m along x from the origin, 2.5 m high, its left face at y = 0.1 and its right
// face at y = -0.1. The window: 1 m wide and 1.2 m high, centred at x = 2, z = 1.2. Each long
// face loses the window (1.2 m²) and gains half the reveal: the opening's perimeter (4.4 m)
// by half the thickness (0.1 m).
TEST_F(WallEntityFaceMeshes, AWindowCutsBothLongFacesAndEachGetsHalfTheReveal) {
    struct Case {
        const char* name;
        Vec3 scale;
        float turn;
    };
    const Case cases[] = {
        {"plain", {1, 1, 1}, 0.0f},
        {"mirrored", {-1, 1, 1}, 0.0f},
        {"turned round", {1, 1, 1}, 3.14159265f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        arch::Wall* wall = freeWall({0, 0}, {4, 0});
        math::Transform3<float> placement = placedAt({2.0f, 0.0f, 1.2f}, c.scale);
        placement.orientation = math::Quaternion<float>::fromAxisAngle({0, 0, 1}, c.turn);
        ASSERT_NE(setInto(wall, "velmora_test_window", placement), nullptr);
        WallEntity* entity = wallEntityOf(wall);
        frame(arch::eEditionMode3D);

        EXPECT_NEAR(entity->faceArea(kLeft), 10.0f - 1.2f + 0.44f, 0.02f);
        EXPECT_NEAR(entity->faceArea(kRight), 10.0f - 1.2f + 0.44f, 0.02f);
        // Each reveal runs from its face to the mid-plane, and no further.
        const std::vector<Vec3> left = trianglesOf(*entity, kLeft);
        const std::vector<Vec3> right = trianglesOf(*entity, kRight);
        EXPECT_NEAR(lowest(left, &Vec3::y), 0.0f, 1e-4f);
        EXPECT_NEAR(highest(left, &Vec3::y), 0.1f, 1e-4f);
        EXPECT_NEAR(highest(right, &Vec3::y), 0.0f, 1e-4f);
        EXPECT_NEAR(lowest(right, &Vec3::y), -0.1f, 1e-4f);
        // The end faces are not touched.
        EXPECT_NEAR(entity->faceArea(kFrontLeft), 0.25f, 1e-4f);
        EXPECT_NEAR(entity->faceArea(kFrontRight), 0.25f, 1e-4f);

        for (arch::Object* object : std::vector<arch::Object*>(storey().objects()))
            storey().destroyObjectWithoutCommand(object, false);
        frame(arch::eEditionMode3D);
        EXPECT_NEAR(entity->faceArea(kLeft), 10.0f, 1e-3f) << "the hole closes with the window gone";
    }
}

// Moved to overlap the start of the wall by 0.3 m, the window takes 0.1 × 1.2 out of each
// half of the end and adds nothing there: reveals belong to the long faces only.
TEST_F(WallEntityFaceMeshes, AnOpeningThroughTheEndCutsTheEndFacesWithoutReveals) {
    arch::Wall* wall = freeWall({0, 0}, {4, 0});
    ASSERT_NE(setInto(wall, "velmora_test_window", placedAt({0.2f, 0.0f, 1.2f})), nullptr);
    WallEntity* entity = wallEntityOf(wall);
    frame(arch::eEditionMode3D);
    EXPECT_NEAR(entity->faceArea(kFrontLeft), 0.25f - 0.12f, 0.005f);
    EXPECT_NEAR(entity->faceArea(kFrontRight), 0.25f - 0.12f, 0.005f);
    for (int face : {kFrontLeft, kFrontRight})
        for (const Vec3& p : trianglesOf(*entity, face)) ASSERT_NEAR(p.x, 0.0f, 1e-5f) << face;
    // The long faces lose 0.7 × 1.2 and gain the three sides of the opening inside the wall.
    EXPECT_NEAR(entity->faceArea(kLeft), 10.0f - 0.84f + (0.7f + 1.2f + 0.7f) * 0.1f, 0.02f);
}

// A roof sloping up along the wall cuts everything above z = 1.5 + 0.2 x: the long faces
// lose the band above it, the top face goes and a cap closes the wall along the slope.
TEST_F(WallEntityFaceMeshes, ARoofClipsTheWallAndCapsItsTop) {
    arch::Wall* wall = freeWall({0, 0}, {4, 0});
    WallEntity* entity = wallEntityOf(wall);
    frame(arch::eEditionMode3D);
    EXPECT_NEAR(entity->faceArea(kTop), 0.8f, 1e-4f);

    math::Plane<float> slope{{0.2f, 0.0f, -1.0f}, 1.5f};
    slope.normalize();
    entityScene->booleans.set({{math::ConvexVolume{slope}}, {}});
    frame(arch::eEditionMode3D);
    EXPECT_NEAR(entity->faceArea(kLeft), 10.0f - 2.4f, 1e-3f);
    EXPECT_NEAR(entity->faceArea(kRight), 10.0f - 2.4f, 1e-3f);
    const float capArea = std::sqrt(16.0f + 0.64f) * 0.2f;
    EXPECT_NEAR(entity->faceArea(kTop), capArea, 1e-3f);
    const std::vector<Vec3> top = trianglesOf(*entity, kTop);
    ASSERT_FALSE(top.empty());
    for (std::size_t i = 0; i + 2 < top.size(); i += 3) {
        for (std::size_t k = i; k < i + 3; ++k) ASSERT_NEAR(slope.signedDistance(top[k]), 0.0f, 1e-4f);
        // Facing up, out of the wall (some triangles of the cap are flat slivers).
        EXPECT_GE((top[i + 1] - top[i]).cross(top[i + 2] - top[i]).z, 0.0f);
    }
}

// Pressing the room grip (a room being moved) builds the faces again, from the plain
// outline edges; another pressed entity builds them as before; the grip alone, unpressed,
// asks for nothing.
TEST_F(WallEntityFaceMeshes, TheRoomGripPressedRebuildsTheFaces) {
    WallEntity* entity = wallEntityOf(freeWall({0, 0}, {4, 0}));
    WallEntity* grip = wallEntityOf(freeWall({0, 3}, {4, 3}));
    frame(arch::eEditionMode3D);
    const std::uint32_t built = entity->wallFacesDirty.get();
    entityScene->roomGrip.set(grip);
    frame(arch::eEditionMode3D);
    EXPECT_EQ(entity->wallFacesDirty.get(), built);
    tools->pressed.set(grip);
    frame(arch::eEditionMode3D);
    EXPECT_EQ(entity->wallFacesDirty.get(), built + 1);
    EXPECT_NEAR(entity->faceArea(kLeft), 10.0f, 1e-4f);
    EXPECT_NEAR(entity->faceArea(kTop), 0.8f, 1e-4f);
    tools->pressed.set(entity);
    frame(arch::eEditionMode3D);
    EXPECT_EQ(entity->wallFacesDirty.get(), built + 2);
    EXPECT_NEAR(entity->faceArea(kLeft), 10.0f, 1e-4f);
    tools->pressed.set(nullptr);
    entityScene->roomGrip.set(nullptr);
}

} // namespace
