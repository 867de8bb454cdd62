// The grid's outline of an upper level in 3D: when it shows, the level's floors merged
// without the selection, a rebuild against a fresh merge, the generated house, floors that
// meet at corners or lie inside one another, a straight side drawn as one segment, and its
// wait for an open command group.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "GridTestSupport.h"

namespace {

using namespace grid_test;

// The lines show in the settled plan view outside captures; the outline in the settled
// 3D view, outside any capture, visitor mode and the visit camera, on a level above the
// ground.
TEST_F(GridFrame, ShowsTheLinesInThePlanAndTheOutlineAboveTheGroundIn3D) {
    buildTwoRooms();
    struct Case {
        const char* name;
        core::EEditionModeState mode;
        core::ECapturingMode capturing;
        bool visitor;
        std::int32_t perspective;
        int level;
        bool lines;
        bool outline;
    };
    const Case cases[] = {
        {"plan", arch::eEditionModePlan, core::eCapturingNone, false, 1, 1, true, false},
        {"plan, 3D capture", arch::eEditionModePlan, core::eCapturing3D, false, 1, 1, false, false},
        {"plan, plan capture", arch::eEditionModePlan, core::eCapturingPlan, false, 1, 1, false, false},
        {"3D upper level", arch::eEditionMode3D, core::eCapturingNone, false, 1, 1, false, true},
        {"3D, 3D capture", arch::eEditionMode3D, core::eCapturing3D, false, 1, 1, false, false},
        {"3D, plan capture", arch::eEditionMode3D, core::eCapturingPlan, false, 1, 1, false, false},
        {"3D, visitor", arch::eEditionMode3D, core::eCapturingNone, true, 1, 1, false, false},
        {"3D, visit camera", arch::eEditionMode3D, core::eCapturingNone, false, 2, 1, false, false},
        {"3D, ground level", arch::eEditionMode3D, core::eCapturingNone, false, 1, 0, false, false},
        {"switching to 3D", arch::eEditionModeSwitchingTo3D, core::eCapturingNone, false, 1, 1, false, false},
        {"3D upper level again", arch::eEditionMode3D, core::eCapturingNone, false, 1, 1, false, true},
    };
    for (const Case& c : cases) {
        host->mode.set(c.mode);
        host->capturing.set(c.capturing);
        host->visitorMode.set(c.visitor);
        editorCamera->perspectiveCameraState.set(c.perspective);
        site->selectStorey(c.level);
        update();
        for (int level = 0; level < Grid::kLevelCount; ++level)
            EXPECT_EQ(grid->lineLevel(level)->isVisible(), c.lines) << c.name << " level " << level;
        EXPECT_EQ(grid->contour()->isVisible(), c.outline) << c.name;
    }
}

// The outline of two rooms side by side is their merged outer boundary at the level's
// altitude: one loop around both, nothing along the shared wall. It shows from its first
// build.
TEST_F(GridFrame, OutlinesTheMergedFloorOfTheLevel) {
    buildTwoRooms();
    update();
    ASSERT_NE(outline(), nullptr);
    EXPECT_EQ(outline()->getName(), std::optional<std::string>(Grid::kContourName));
    EXPECT_EQ(outline()->getRenderLayers(), 64);
    EXPECT_TRUE(outline()->isEnabled());
    EXPECT_EQ(grid->floorWithoutSelectionMultiPolygonsBinding.get().size(), 2u);

    const std::vector<Vec3> points = outlinePositions();
    ASSERT_GE(points.size(), 8u);
    ASSERT_EQ(points.size() % 2, 0u);
    for (const Vec3& p : points) ASSERT_EQ(p.z, upper);
    const Bounds b = boundsOf(points);
    EXPECT_LE(b.left, 0.0f);
    EXPECT_GE(b.right, 6.0f);
    // Segments chain into one closed loop: each ends where the next starts.
    for (std::size_t i = 0; i + 2 < points.size(); i += 2) EXPECT_EQ(points[i + 1], points[i + 2]) << i;
    EXPECT_EQ(points.back(), points.front());
    // Nothing inside the floors.
    for (std::size_t i = 0; i < points.size(); i += 2) {
        const Vec3 middle = (points[i] + points[i + 1]) * 0.5f;
        EXPECT_FALSE(middle.x > 0.3f && middle.x < 5.7f && middle.y > 0.3f && middle.y < 2.7f)
            << middle.x << ", " << middle.y;
    }
}

// A selected room's floor leaves the outline until it is deselected.
TEST_F(GridFrame, ASelectedRoomLeavesTheOutlineUntilDeselected) {
    buildTwoRooms();
    update();
    tools->select(left);
    update();
    EXPECT_EQ(grid->floorWithoutSelectionMultiPolygonsBinding.get().size(), 1u);
    EXPECT_GE(boundsOf(outlinePositions()).left, 2.8f);
    tools->unselect(left);
    update();
    EXPECT_LE(boundsOf(outlinePositions()).left, 0.0f);
}

// A rebuild redoes only the unions above the floors that changed, and draws what a grid
// merging every floor afresh draws: after a room leaves the outline (leaving two pieces)
// and comes back, and after the level gains a room.
TEST_F(GridFrame, ARebuildDrawsWhatAFreshMergeDraws) {
    const std::vector<arch::Room*> rooms = buildRoomsInARow(3);
    goUp();
    update();
    EXPECT_EQ(outlinePositions(), freshOutline());
    tools->select(rooms[1]);
    update();
    const std::vector<Vec3> apart = outlinePositions();
    EXPECT_EQ(apart, freshOutline());
    // Two loops, one around each end room.
    const Bounds b = boundsOf(apart);
    EXPECT_LE(b.left, 0.0f);
    EXPECT_GE(b.right, 9.0f);
    for (const Vec3& p : apart) EXPECT_FALSE(p.x > 3.2f && p.x < 5.8f) << p.x;
    tools->unselect(rooms[1]);
    update();
    EXPECT_EQ(outlinePositions(), freshOutline());
    buildRoomsInARow(1, 9.0f);
    update();
    EXPECT_GE(boundsOf(outlinePositions()).right, 12.0f);
    EXPECT_EQ(outlinePositions(), freshOutline());
}

// Floors in a row have their outer sides on one line each: the outline draws each side as
// one segment, not one per floor, and no corner of a floor inside the row.
TEST_F(GridFrame, DrawsAStraightSideOfARowOfFloorsAsOneSegment) {
    buildRoomsInARow(4);
    goUp();
    update();
    const std::vector<Vec3> points = outlinePositions();
    ASSERT_EQ(points.size(), 8u) << "four segments around the row";
    const Bounds b = boundsOf(points);
    EXPECT_LE(b.left, 0.0f);
    EXPECT_GE(b.right, 12.0f);
    // Every point is a corner of the row's box (to a tenth of a millimetre).
    for (const Vec3& p : points) {
        EXPECT_LT(std::min(std::abs(p.x - b.left), std::abs(p.x - b.right)), 1e-4f) << p.x;
        EXPECT_LT(std::min(std::abs(p.y - b.bottom), std::abs(p.y - b.top)), 1e-4f) << p.y;
    }
}

// On the generated houses, with rooms selected in the corner, inside (leaving a hole, which
// is not drawn), in a row across the house (leaving two pieces) or scattered, the outline
// is the boundary of the union of the floors merged one after the other: however the merge
// orders the floors, it loses none and draws the same corners.
TEST_F(GridFrame, OutlinesAHouseAsTheFloorsMergedOneByOne) {
    struct Case {
        const char* name;
        int side;
        std::vector<std::size_t> selected;
    };
    const std::vector<Case> cases{
        {"small house", velmora_test::GeneratedHouse::kAbout100Walls, {}},
        {"small house, corner room", velmora_test::GeneratedHouse::kAbout100Walls, {0}},
        {"small house, inner room", velmora_test::GeneratedHouse::kAbout100Walls, {5}},
        {"small house, a row across", velmora_test::GeneratedHouse::kAbout100Walls, {4, 5, 6, 7}},
        {"large house", velmora_test::GeneratedHouse::kAbout1000Walls, {}},
        {"large house, scattered rooms", velmora_test::GeneratedHouse::kAbout1000Walls, {0, 13, 50, 77, 143}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<arch::Room*> rooms = loadHouse(c.side);
        goUp();
        for (std::size_t i : c.selected) {
            ASSERT_LT(i, rooms.size());
            tools->select(rooms[i]);
        }
        update();
        const Grid::FloorPolygons& floors = grid->floorWithoutSelectionMultiPolygonsBinding.get();
        EXPECT_EQ(floors.size(), rooms.size() - c.selected.size());
        EXPECT_TRUE(sameBoundary(loopsOf(outlinePositions()), unionOneByOne(floors)));
        // Deselected, every floor is back.
        for (std::size_t i : c.selected) tools->unselect(rooms[i]);
        update();
        EXPECT_TRUE(sameBoundary(loopsOf(outlinePositions()),
                                 unionOneByOne(grid->floorWithoutSelectionMultiPolygonsBinding.get())));
        EXPECT_EQ(outlinePositions(), freshOutline());
    }
}

// Rooms with walls of their own, placed so that their floors meet otherwise than along a
// shared wall: a room's corner on the middle of another's wall, corners touching, a room
// standing inside another (the floors overlap). However the floors meet, the outline is the
// boundary of their union merged one after the other.
TEST_F(GridFrame, OutlinesFloorsMeetingAtCornersAndInsideOneAnother) {
    struct Case {
        const char* name;
        std::vector<std::array<float, 4>> rooms; // x0, y0, x1, y1
    };
    const std::vector<Case> cases{
        {"a corner on the middle of a wall", {{0, 0, 6, 3}, {1.5f, 3, 4.5f, 6}}},
        {"corners touching", {{0, 0, 3, 3}, {3, 3, 6, 6}}},
        {"a room inside another", {{0, 0, 6, 6}, {2, 2, 4, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptySite();
        model_test::PlanBuilder plan(storey());
        for (const auto& [x0, y0, x1, y1] : c.rooms)
            model_test::roomOn(storey(), plan, 0.0f, 2.5f, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
        goUp();
        update();
        const Grid::FloorPolygons& floors = grid->floorWithoutSelectionMultiPolygonsBinding.get();
        EXPECT_EQ(floors.size(), c.rooms.size());
        EXPECT_TRUE(sameBoundary(loopsOf(outlinePositions()), unionOneByOne(floors)));
        EXPECT_EQ(outlinePositions(), freshOutline());
    }
}

// While a command group is open the outline is not rebuilt; it catches up once the
// group ends.
TEST_F(GridFrame, TheOutlineWaitsForAnOpenCommandGroup) {
    buildTwoRooms();
    update();
    const std::vector<Vec3> before = outlinePositions();
    host->beginCommandGroup("gesture", false);
    tools->select(right);
    update();
    update();
    EXPECT_EQ(outlinePositions(), before);
    host->endCommandGroup();
    update();
    EXPECT_LE(boundsOf(outlinePositions()).right, 3.2f);
}

} // namespace
