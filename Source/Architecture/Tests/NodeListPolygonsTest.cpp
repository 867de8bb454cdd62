// The outlines of a node list: the contour made counter-clockwise, the smaller copy, an
// open path's line, and the floor, ceiling, outside and slab outlines that walls and the
// room shape, with their clean-up and the guard against degenerate contours.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "Architecture/Rooms/Room.h"
#include "Architecture/Tests/WallTestSupport.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeAnchorSide.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/Wall.h"
#include "Math/PolygonBooleans.h"
#include "Math/PolygonMeasures.h"

namespace {

using arch::NodeList;
using math::Ring2;
using math::Vector2;
using model_test::Building;
using model_test::PlanBuilder;
using model_test::Sketch;

NodeList* contour(Building& building, const std::vector<Vector2<float>>& points, bool close = true) {
    PlanBuilder plan(building.storey());
    NodeList* list = plan.list();
    for (const Vector2<float>& p : points) plan.node(list, p);
    if (close) list->closeWithoutCommand();
    return list;
}

// Whether the rings hold the same points in the same cyclic order.
bool sameRing(const Ring2<float>& a, const Ring2<float>& b) {
    if (a.size() != b.size()) return false;
    if (a.empty()) return true;
    for (std::size_t shift = 0; shift < a.size(); ++shift) {
        bool all = true;
        for (std::size_t i = 0; i < a.size() && all; ++i)
            all = Vector2<float>::isEqual(a[(i + shift) % a.size()], b[i], 1e-5f);
        if (all) return true;
    }
    return false;
}

TEST(NodeList, ContourOutlinesTable) {
    const std::vector<Vector2<float>> square{{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    const std::vector<Vector2<float>> clockwise{{0, 0}, {0, 4}, {4, 4}, {4, 0}};
    struct Case {
        const char* name;
        std::vector<Vector2<float>> points;
        bool closed;
        Ring2<float> unordered;
        Ring2<float> polygon;
        std::size_t lineString;
    };
    const Case cases[] = {
        {"counter-clockwise contour", square, true, Ring2<float>(square.begin(), square.end()),
         Ring2<float>(square.begin(), square.end()), 0},
        {"clockwise contour turns counter-clockwise", clockwise, true,
         Ring2<float>(clockwise.begin(), clockwise.end()), Ring2<float>(clockwise.rbegin(), clockwise.rend()),
         0},
        {"collinear points have no area", {{0, 0}, {1, 0}, {2, 0}}, true, {}, {}, 0},
        {"an open path has only its line", square, false, {}, {}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Building building;
        NodeList* list = contour(building, c.points, c.closed);
        EXPECT_EQ(list->unorderedPolygon(), c.unordered);
        EXPECT_EQ(list->polygon(), c.polygon);
        EXPECT_EQ(list->lineString().size(), c.lineString);
        if (c.polygon.empty()) {
            EXPECT_TRUE(list->polygonSmaller().empty());
            EXPECT_TRUE(list->floorPolygon().empty());
            EXPECT_TRUE(list->externalPolygon().empty());
            EXPECT_EQ(list->externalPolygonAABB(), math::AABB2<float>::empty());
        } else {
            // 0.001 inwards on every side.
            EXPECT_NEAR(list->polygonSmaller().signedArea(), 3.998f * 3.998f, 1e-3f);
        }
        // Without a room there is no ceiling and no slab.
        EXPECT_TRUE(list->ceilingPolygon().empty());
        EXPECT_TRUE(list->topSlabPolygon().empty());
        EXPECT_TRUE(list->bottomSlabPolygon().empty());
    }
}

TEST(NodeList, FinishedOutlinesDropSpikesAndRefuseCrossedContours) {
    // A, B, C, B, D: the excursion to C and back is a spike. With the walls hidden
    // the floor is the contour, cleaned.
    {
        Building building;
        NodeList* list = contour(building, {{0, 0}, {4, 0}, {6, 0}, {4, 0}, {4, 4}, {0, 4}});
        model_test::hide(list);
        EXPECT_TRUE(sameRing(list->floorPolygon(), {{0, 0}, {4, 0}, {4, 4}, {0, 4}}));
    }
    // A figure eight crosses itself: no outline with walls, and the empty box.
    {
        Building building;
        NodeList* list = contour(building, {{0, 0}, {4, 4}, {4, 0}, {0, 4}});
        EXPECT_TRUE(list->externalPolygon().empty());
        EXPECT_EQ(list->externalPolygonAABB(), math::AABB2<float>::empty());
    }
}

TEST(NodeList, RoomOutlinesFollowTheWalls) {
    // A 4 x 4 room with 0.2 m walls centred on the contour, 2.5 high.
    Building building;
    PlanBuilder plan(building.storey());
    arch::Room* room =
        model_test::roomOn(building.storey(), plan, 0.0f, 2.5f, {{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    NodeList* list = room->contour();
    building.storey().walls();
    EXPECT_NEAR(list->floorPolygon().signedArea(), 3.8f * 3.8f, 1e-3f);
    EXPECT_NEAR(list->ceilingPolygon().signedArea(), 16.0f, 1e-3f) << "no wall starts at the ceiling";
    EXPECT_NEAR(list->externalPolygon().signedArea(), 4.2f * 4.2f, 1e-3f);
    const math::AABB2<float> box = list->externalPolygonAABB();
    EXPECT_NEAR(box.min.x, -0.1f, 1e-5f);
    EXPECT_NEAR(box.max.y, 4.1f, 1e-5f);

    // The slabs reach under the walls' outer faces.
    EXPECT_NEAR(list->topSlabPolygon().signedArea(), 4.2f * 4.2f, 1e-3f);
    EXPECT_NEAR(list->bottomSlabPolygon().signedArea(), 4.2f * 4.2f, 1e-3f);
    // Hidden walls cut nothing out of the floor.
    model_test::hide(list);
    EXPECT_TRUE(sameRing(list->floorPolygon(), list->polygon()));
    // Hidden anchors: the top slab is the contour, the bottom slab runs along the
    // control points.
    EXPECT_TRUE(sameRing(list->topSlabPolygon(), list->polygon()));
    EXPECT_TRUE(sameRing(list->bottomSlabPolygon(), list->polygon()));
}

// The floor is cut again from the walls as they are at every read: a wall that only
// changes thickness (same contour, same walls) must show, also when it comes back to a
// thickness the floor had before, and an identical room in another building gets its own
// floor.
TEST(NodeList, FloorFollowsEveryChangeOfTheWallsAroundIt) {
    const std::vector<Vector2<float>> square{{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    Building building;
    PlanBuilder plan(building.storey());
    arch::Room* room = model_test::roomOn(building.storey(), plan, 0.0f, 2.5f, square);
    NodeList* list = room->contour();
    std::vector<arch::Node*> nodes;
    list->appendNodes(nodes);
    // The inner sides of the wall along y = 0, at both of its ends.
    std::vector<arch::NodeAnchorSide*> inner;
    for (arch::Node* node : nodes) {
        const Vector2<float> at = node->position();
        if (at.y != 0.0f) continue;
        inner.push_back(node->anchorSide(at.x == 0.0f ? arch::eNodeAnchorNext : arch::eNodeAnchorPrevious,
                                         arch::eNodeAnchorSideLeft));
    }
    ASSERT_EQ(inner.size(), 2u);

    struct Step {
        const char* name;
        float thickness;
        float area;
    };
    const Step steps[] = {
        {"0.1 on both sides", 0.1f, 3.8f * 3.8f}, {"0.3 inside", 0.3f, 3.8f * 3.6f},
        {"back to 0.1", 0.1f, 3.8f * 3.8f},       {"0.3 again", 0.3f, 3.8f * 3.6f},
        {"0.5 inside", 0.5f, 3.8f * 3.4f},        {"0.1 once more", 0.1f, 3.8f * 3.8f},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        for (arch::NodeAnchorSide* side : inner) side->setThicknessWithoutCommand(step.thickness);
        building.storey().walls();
        EXPECT_NEAR(list->floorPolygon().signedArea(), step.area, 1e-3f);
        // A second read of unchanged walls gives the same floor.
        building.storey().walls();
        EXPECT_NEAR(list->floorPolygon().signedArea(), step.area, 1e-3f);
    }

    for (arch::NodeAnchorSide* side : inner) side->setThicknessWithoutCommand(0.5f);
    building.storey().walls();
    EXPECT_NEAR(list->floorPolygon().signedArea(), 3.8f * 3.4f, 1e-3f);
    Building other;
    PlanBuilder otherPlan(other.storey());
    arch::Room* twin = model_test::roomOn(other.storey(), otherPlan, 0.0f, 2.5f, square);
    other.storey().walls();
    EXPECT_NEAR(twin->contour()->floorPolygon().signedArea(), 3.8f * 3.8f, 1e-3f);
}

// The floor is the contour less the whole footprint of every visible wall standing at its
// level along it, however the contour turns: also where the far side of a wall (the side away
// from the room) reaches into the room, across a notch narrower than the wall whose other side
// has no wall. Compared with the same cut made here from the walls' footprints, as surfaces.
TEST(NodeList, FloorIsTheContourLessTheWholeFootprintsOfItsWalls) {
    struct Case {
        const char* name;
        std::vector<Vector2<float>> contour;
        // The segments (from the point of that index to the next) whose walls are hidden.
        std::vector<std::size_t> hidden;
    };
    const Case cases[] = {
        {"a square", {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {}},
        {"a square, clockwise", {{0, 0}, {0, 4}, {4, 4}, {4, 0}}, {}},
        {"a square turned", {{2, 0}, {4.5f, 1.3f}, {3.2f, 3.8f}, {0.7f, 2.5f}}, {}},
        {"an L", {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}}, {}},
        {"a U whose notch is narrower than the wall beside it",
         {{0, 0}, {4, 0}, {4, 3}, {2.05f, 3}, {2.05f, 1}, {2, 1}, {2, 3}, {0, 3}},
         {5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Building building;
        PlanBuilder plan(building.storey());
        arch::Room* room = model_test::roomOn(building.storey(), plan, 0.0f, 2.5f, c.contour);
        NodeList* list = room->contour();
        std::vector<arch::Node*> nodes;
        list->appendNodes(nodes);
        for (std::size_t segment : c.hidden) {
            for (arch::ENodeAnchorSide side : {arch::eNodeAnchorSideLeft, arch::eNodeAnchorSideRight}) {
                nodes[segment]->anchorSide(arch::eNodeAnchorNext, side)->setVisibleWithoutCommand(false);
                nodes[(segment + 1) % nodes.size()]
                    ->anchorSide(arch::eNodeAnchorPrevious, side)
                    ->setVisibleWithoutCommand(false);
            }
        }
        building.storey().walls();

        math::MultiPolygon<> expected{math::Polygon<>{list->polygon(), {}}};
        int cut = 0;
        for (arch::Node* node : nodes) {
            for (arch::Wall* wall : node->wallsToNextNode(false)) {
                if (!wall->isVisible() || std::abs(wall->altitude()) > 1e-4f) continue;
                math::MultiPolygon<> next;
                ASSERT_TRUE(math::difference(expected, wall->geometry(), next));
                expected.swap(next);
                ++cut;
            }
        }
        EXPECT_EQ(cut, static_cast<int>(nodes.size() - c.hidden.size()));
        const math::MultiPolygon<> floor{math::Polygon<>{list->floorPolygon(), {}}};
        math::MultiPolygon<> missing;
        math::MultiPolygon<> extra;
        ASSERT_TRUE(math::difference(expected, floor, missing));
        ASSERT_TRUE(math::difference(floor, expected, extra));
        EXPECT_NEAR(math::areaOf(floor), math::areaOf(expected), 1e-4f);
        EXPECT_LT(math::areaOf(missing) + math::areaOf(extra), 1e-4f);
    }
}

// A room's floor is cut again when a wall around it changes on the room's side, not when only
// the far side of one changes, as it does when a wall beyond the room turns: a room's corner
// dragged moves the far faces of the walls it shares with every room around it. Two rooms side
// by side, the corner of one moved; the other's floor read afresh still gives the same surface.
TEST(NodeList, OnlyAWallChangingOnTheRoomsSideCutsItsFloorAgain) {
    struct Case {
        const char* name;
        Vector2<float> from;
        Vector2<float> to;
        bool cutAgain;
    };
    const Case cases[] = {
        {"the next room's far corner", {8, 4}, {8, 4.6f}, false},
        {"the next room's far corner, inwards", {8, 0}, {7.4f, 0.5f}, false},
        {"a corner the rooms share", {4, 4}, {4.3f, 4.6f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Building building;
        Sketch sketch(building);
        arch::Room* left = sketch.room({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
        sketch.room({{4, 0}, {8, 0}, {8, 4}, {4, 4}});
        sketch.build();
        NodeList* list = left->contour();
        const Ring2<float> before = list->floorPolygon();
        EXPECT_NEAR(before.signedArea(), 3.8f * 3.8f, 1e-3f);
        // The wall between the rooms (found by the points it was made on).
        arch::Wall* shared = sketch.wall({4, 0}, {4, 4});
        ASSERT_NE(shared, nullptr);
        const Ring2<float> sharedBefore = shared->geometry().outer;

        arch::ControlPoint* corner = sketch.at(c.from);
        const std::vector<arch::Node*> moved = corner->nodes();
        for (arch::Node* node : moved) node->setPositionWithoutCommand(c.to);
        building.storey().walls();
        shared = sketch.wall({4, 0}, {4, 4});
        ASSERT_NE(shared, nullptr);
        EXPECT_NE(shared->geometry().outer, sharedBefore) << "the wall between the rooms changed";
        const std::uint64_t cuts = NodeList::lessWallsCuts();
        const Ring2<float> after = list->floorPolygon();
        EXPECT_EQ(NodeList::lessWallsCuts() - cuts, c.cutAgain ? 1u : 0u);
        if (c.cutAgain)
            EXPECT_GT(after.signedArea(), before.signedArea() + 0.1f);
        else
            EXPECT_EQ(after, before);
    }
}

} // namespace
