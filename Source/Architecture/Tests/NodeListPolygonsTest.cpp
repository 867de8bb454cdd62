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

namespace {

using arch::NodeList;
using math::Ring2;
using math::Vector2;
using model_test::Building;
using model_test::PlanBuilder;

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

} // namespace
