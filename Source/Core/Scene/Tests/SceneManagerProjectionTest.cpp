// The surfaces a screen point is projected on, and the point of the floor under a screen
// point: the ground at the current level in the plan and at 0 in 3D, the room floors and
// slab tops of the levels up to the current one (the highest level first), the wall sides
// (the long faces, or all six, in 3D only those facing the camera), and the nearest of them
// under the finger, lowered to its base.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Rooms/RoomSnapshot.h"
#include "Architecture/Storey.h"
#include "Architecture/Tests/WallTestSupport.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Tests/Support/EditingHarness.h"
#include "Core/Tests/Support/FakeEditorHost.h"

namespace {

using Vec2 = math::Vector2<float>;
using Vec3 = math::Vector3<float>;
using Plane = core::SceneManager::ProjectionPlane;

class SceneManagerProjection : public velmora_test::EditingHarness {
protected:
    // Rooms and walls as the model tests draw them: 2.5 m high, 0.1 m thick sides, the
    // walls built at once.
    arch::Room* roomAt(const std::vector<Vec2>& contour, float altitude = 0.0f) {
        model_test::PlanBuilder plan(storey());
        arch::Room* room = model_test::roomOn(storey(), plan, altitude, 2.5f, contour);
        storey().walls();
        frame();
        return room;
    }
    arch::NodeList* pathAt(const std::vector<Vec2>& points, float altitude = 0.0f, bool closed = false) {
        model_test::PlanBuilder plan(storey());
        arch::NodeList* list = plan.list(altitude, closed);
        for (const Vec2& point : points) plan.node(list, point);
        storey().walls();
        frame();
        return list;
    }
    static std::vector<Vec2> square(float x0, float y0, float x1, float y1) {
        return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    }
    static float topOf(arch::Room& room) {
        return room.contour()->altitude() + room.height() + room.topSlabThickness();
    }
    // Selects the level at `altitude`.
    void selectLevel(float altitude) {
        const std::vector<arch::StoreyDesc*>& levels = site().architecture()->storeyDescs();
        for (std::size_t i = 0; i < levels.size(); ++i)
            if (std::fabs(levels[i]->altitude - altitude) < 1e-3f) site().selectStorey(static_cast<int>(i));
        frame();
        ASSERT_NEAR(site().currentStoreyAltitude(), altitude, 1e-3f);
    }
    std::vector<Plane> planes(bool includeWalls, bool allWallSides, bool withShapes) {
        std::vector<Plane> out;
        scene().projectionPlanes(out, includeWalls, allWallSides, withShapes);
        EXPECT_GE(out.capacity(), 1000u);
        return out;
    }
    // What a record is, in a line: "ground@A", "top R@A", "floor R@A" or "wall k".
    std::string describe(const Plane& p, arch::Room* lower, arch::Room* upper) {
        char altitude[32];
        std::snprintf(altitude, sizeof altitude, "@%.2f", p.altitude);
        if (p.unbounded) return std::string("ground") + altitude;
        if (p.room != nullptr)
            return std::string(p.isTop ? "top " : "floor ") +
                   (p.room == lower   ? "lower"
                    : p.room == upper ? "upper"
                                      : "?") +
                   altitude;
        return "wall";
    }
};

TEST_F(SceneManagerProjection, GroundThenRoomsOfTheLevelsUpToTheCurrentOneHighestFirst) {
    arch::Room* lower = roomAt(square(0.0f, 0.0f, 4.0f, 4.0f));
    const float top = topOf(*lower);
    arch::Room* upper = roomAt(square(0.0f, 0.0f, 4.0f, 4.0f), top);
    char topText[32];
    std::snprintf(topText, sizeof topText, "@%.2f", top);
    const std::string t = topText;

    struct Case {
        const char* name;
        arch::EditionMode mode;
        float level;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        // The lower room shows its slab top from the upper level, so its floor is covered.
        {"the plan on the upper level",
         arch::eEditionModePlan,
         top,
         {"ground" + t, "top lower" + t, "floor upper" + t}},
        {"the plan on the ground level", arch::eEditionModePlan, 0.0f, {"ground@0.00", "floor lower@0.00"}},
        {"3D on the upper level: the ground stays at 0",
         arch::eEditionMode3D,
         top,
         {"ground@0.00", "top lower" + t, "floor upper" + t}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.mode != arch::eEditionModePlan) lookAt({2.0f, -10.0f, 12.0f}, {2.0f, 2.0f, 0.0f});
        setMode(c.mode);
        selectLevel(c.level);
        std::vector<std::string> described;
        for (const Plane& p : planes(false, true, false)) {
            described.push_back(describe(p, lower, upper));
            EXPECT_TRUE(p.shape.empty()) << "no shapes unless asked for";
            if (p.room != nullptr || p.unbounded) {
                EXPECT_EQ(p.plane.normal, (Vec3{0.0f, 0.0f, 1.0f}));
                EXPECT_FLOAT_EQ(p.plane.distance, -p.altitude);
                EXPECT_EQ(p.height, 0.0f);
            }
        }
        EXPECT_EQ(described, c.expected);
    }

    setMode(arch::eEditionModePlan);
    selectLevel(top);
    const std::vector<Plane> shaped = planes(false, false, true);
    ASSERT_EQ(shaped.size(), 3u);
    ASSERT_EQ(shaped[0].shape.size(), 1u);
    EXPECT_EQ(shaped[0].shape[0].outer, (math::Ring2<float>{{-50, -50}, {50, -50}, {50, 50}, {-50, 50}}));
    EXPECT_EQ(shaped[1].shape, lower->geometry());
    EXPECT_EQ(shaped[2].shape, upper->geometry());
}

TEST_F(SceneManagerProjection, WallSidesAreTheLongFacesOrAllSixAndIn3DOnlyThoseFacingTheCamera) {
    pathAt({{-2.0f, 5.0f}, {2.0f, 5.0f}});
    ASSERT_EQ(storey().walls().size(), 1u);
    arch::Wall* wall = storey().walls().front();
    const math::Ring2<float> outline = wall->geometry().outer;
    ASSERT_EQ(outline.size(), 6u);

    const auto wallSides = [&](bool allWallSides) {
        std::vector<Plane> sides;
        for (const Plane& p : planes(true, allWallSides, true))
            if (p.wall != nullptr) sides.push_back(p);
        return sides;
    };
    setMode(arch::eEditionModePlan);
    EXPECT_EQ(planes(false, true, true).size(), 1u) << "walls only when asked for";
    std::vector<Plane> sides = wallSides(true);
    ASSERT_EQ(sides.size(), 6u);
    for (std::size_t k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        const Plane& side = sides[k];
        EXPECT_EQ(side.wall, wall);
        EXPECT_EQ(side.segmentStart, outline[k]);
        EXPECT_EQ(side.segmentEnd, outline[(k + 1) % 6]);
        EXPECT_EQ(side.plane.normal.z, 0.0f);
        EXPECT_NEAR(side.plane.normal.length(), 1.0f, 1e-5f);
        for (const Vec2& end : {side.segmentStart, side.segmentEnd})
            EXPECT_NEAR(side.plane.signedDistance({end.x, end.y, 0.7f}), 0.0f, 1e-5f);
        // The normal leaves the wall.
        const Vec2 middle = (side.segmentStart + side.segmentEnd) * 0.5f;
        const Vec2 out{middle.x + 0.01f * side.plane.normal.x, middle.y + 0.01f * side.plane.normal.y};
        EXPECT_FALSE(wall->geometry().contains(out));
        EXPECT_EQ(side.altitude, wall->altitude());
        EXPECT_EQ(side.height, wall->height());
        ASSERT_EQ(side.shape.size(), 1u);
        EXPECT_EQ(side.shape[0], wall->geometry());
    }
    sides = wallSides(false);
    ASSERT_EQ(sides.size(), 2u) << "the two long faces";
    EXPECT_EQ(sides[0].segmentStart, outline[1]);
    EXPECT_EQ(sides[1].segmentStart, outline[4]);

    // From the front, to the right: the front face and the right end's two half sides.
    lookAt({6.0f, -10.0f, 10.0f}, {0.0f, 5.0f, 0.0f});
    setMode(arch::eEditionMode3D);
    sides = wallSides(true);
    ASSERT_EQ(sides.size(), 3u);
    int front = 0;
    int rightEnd = 0;
    for (const Plane& side : sides) {
        const Vec2 middle = (side.segmentStart + side.segmentEnd) * 0.5f;
        if (middle.y < 5.0f - 1e-3f && std::fabs(middle.x) < 1e-3f) ++front;
        if (std::fabs(middle.x - 2.0f) < 0.2f) ++rightEnd;
    }
    EXPECT_EQ(front, 1);
    EXPECT_EQ(rightEnd, 2);
    sides = wallSides(false);
    ASSERT_EQ(sides.size(), 1u);
    EXPECT_LT(sides[0].segmentStart.y, 5.0f);
}

TEST_F(SceneManagerProjection, ThePlanViewFindsTheCurrentLevelUnderTheFinger) {
    arch::Room* lower = roomAt(square(0.0f, 0.0f, 4.0f, 4.0f));
    const float top = topOf(*lower);
    roomAt(square(0.0f, 0.0f, 4.0f, 4.0f), top);
    // A wall under the finger counts for nothing in the plan.
    pathAt({{1.0f, 2.0f}, {3.0f, 2.0f}}, top);
    setMode(arch::eEditionModePlan);
    selectLevel(top);
    for (const Vec2& at : {Vec2{2.0f, 1.0f}, Vec2{2.0f, 2.0f}, Vec2{-3.0f, -3.0f}}) {
        SCOPED_TRACE(at.x + at.y);
        const Vec3 point = scene().screenPointOnFloor(toScreen({at.x, at.y, 0.0f}));
        EXPECT_NEAR(point.x, at.x, 1e-3f);
        EXPECT_NEAR(point.y, at.y, 1e-3f);
        EXPECT_FLOAT_EQ(point.z, top);
    }
}

TEST_F(SceneManagerProjection, A3DTouchOnAWallFaceGivesTheFootprintBelowIt) {
    pathAt({{-2.0f, 5.0f}, {2.0f, 5.0f}});
    ASSERT_EQ(storey().walls().size(), 1u);
    arch::Wall* wall = storey().walls().front();
    float front = 5.0f;
    for (const Vec2& p : wall->geometry().outer) front = std::min(front, p.y);
    ASSERT_LT(front, 5.0f);
    lookAt({0.5f, -10.0f, 1.0f}, {0.5f, 5.0f, 1.0f});
    setMode(arch::eEditionMode3D);
    const Vec3 point = scene().screenPointOnFloor({500.0f, 500.0f});
    EXPECT_NEAR(point.x, 0.5f, 1e-3f);
    EXPECT_NEAR(point.y, front, 1e-3f);
    EXPECT_EQ(point.z, wall->altitude());

    // Beside the wall the level ray meets no surface: the ground takes the point at the
    // default depth along the view, lowered to 0.
    const Vec3 beside = scene().screenPointOnFloor(toScreen({4.0f, 5.0f, 1.0f}));
    EXPECT_EQ(beside.z, 0.0f);
    EXPECT_GT(beside.y, 50.0f);
}

TEST_F(SceneManagerProjection, APointOverAPillarsHoleFallsToThePlaneBelow) {
    // A raised room with a pillar through its middle; nothing under it but the ground.
    arch::Room* room = roomAt(square(-3.0f, -3.0f, 3.0f, 3.0f), 1.0f);
    pathAt(square(-0.5f, -0.5f, 0.5f, 0.5f), 1.0f, true);
    ASSERT_EQ(room->geometry().size(), 1u);
    ASSERT_EQ(room->geometry()[0].inners.size(), 1u) << "the pillar is a hole of the room";
    lookAt({0.0f, -2.0f, 20.0f}, {0.0f, 0.0f, 0.0f});
    setMode(arch::eEditionMode3D);
    selectLevel(1.0f);

    const Vec3 onFloor = scene().screenPointOnFloor(toScreen({2.0f, 1.0f, 1.0f}));
    EXPECT_NEAR(onFloor.x, 2.0f, 1e-3f);
    EXPECT_NEAR(onFloor.y, 1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(onFloor.z, 1.0f);
    const Vec3 inHole = scene().screenPointOnFloor(toScreen({0.0f, 0.0f, 0.0f}));
    EXPECT_NEAR(inHole.x, 0.0f, 1e-3f);
    EXPECT_NEAR(inHole.y, 0.0f, 1e-3f);
    EXPECT_EQ(inHole.z, 0.0f);
}

} // namespace
