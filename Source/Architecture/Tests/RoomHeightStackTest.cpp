// What rests on a room's top slab, and changing a room's height with what rests there:
// free walls and the rooms of the floor above, with their own load.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Architecture/Rooms/Room.h"
#include "Architecture/Tests/WallTestSupport.h"
#include "Architecture/Walls/NodeList.h"

namespace {

using arch::NodeList;
using arch::Room;
using math::Vector2;
using model_test::Building;
using model_test::PlanBuilder;

std::vector<Vector2<float>> rectangle(float x0, float y0, float x1, float y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

NodeList* path(PlanBuilder& plan, float altitude, const std::vector<Vector2<float>>& through) {
    NodeList* list = plan.list(altitude);
    for (const Vector2<float>& p : through) plan.node(list, p);
    return list;
}

// Every room here is 2.5 high with the default 0.25 top slab: its slab top is 2.75 above
// its floor.
Room* room(Building& building, PlanBuilder& plan, float altitude, const std::vector<Vector2<float>>& at) {
    return model_test::roomOn(building.storey(), plan, altitude, 2.5f, at);
}

TEST(Room, SetHeightMovingStackCarriesAFreeWallOnItsSlab) {
    struct Case {
        const char* name;
        float wallAltitude;
        float newHeight;
        // A second room east of the first, of the same height, under the wall's far end.
        bool neighbour;
        float expected;
    };
    const Case cases[] = {
        {"resting on the slab, raised with it", 2.75f, 3.0f, false, 3.25f},
        {"above the new slab top: left alone", 4.0f, 3.0f, false, 4.0f},
        {"reached by the raise: lifted onto the slab", 4.0f, 4.0f, false, 4.25f},
        {"resting on the slab, lowered with it", 2.75f, 2.0f, false, 2.25f},
        {"lowered, but still held up by the neighbour", 2.75f, 2.0f, true, 2.75f},
        {"raised, leaving the neighbour", 2.75f, 3.0f, true, 3.25f},
        {"the height unchanged", 2.75f, 2.5f, false, 2.75f},
        {"standing on the ground beside the slab", 0.0f, 3.0f, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Building building;
        PlanBuilder plan(building.storey());
        Room* lower = room(building, plan, 0.0f, rectangle(0, 0, 4, 4));
        if (c.neighbour) room(building, plan, 0.0f, rectangle(4, 0, 8, 4));
        NodeList* wall = path(plan, c.wallAltitude, {{2, 2}, {6, 2}});

        lower->setHeightMovingStack(c.newHeight);
        EXPECT_FLOAT_EQ(lower->height(), c.newHeight);
        EXPECT_FLOAT_EQ(wall->altitude(), c.expected);
    }
}

TEST(Room, SetHeightMovingStackCarriesTheFloorAboveWithItsLoadInOneUndoStep) {
    Building building;
    PlanBuilder plan(building.storey());
    Room* lower = room(building, plan, 0.0f, rectangle(0, 0, 4, 4));
    // On the lower slab: a room of the floor above and a free wall beside it.
    Room* upper = room(building, plan, 2.75f, rectangle(1, 1, 3, 3));
    NodeList* beside = path(plan, 2.75f, {{0.5f, 0.5f}, {3.5f, 0.5f}});
    // On the upper room's slab, 2.75 + 2.75.
    NodeList* onUpper = path(plan, 5.5f, {{1.5f, 2}, {2.5f, 2}});
    // Further up, out of reach of a half-metre raise.
    NodeList* roof = path(plan, 9.0f, {{1.5f, 2}, {2.5f, 2}});

    lower->setHeightMovingStack(3.0f);
    EXPECT_FLOAT_EQ(lower->height(), 3.0f);
    EXPECT_FLOAT_EQ(upper->contour()->altitude(), 3.25f);
    EXPECT_FLOAT_EQ(upper->height(), 2.5f) << "the room above keeps its height";
    EXPECT_FLOAT_EQ(beside->altitude(), 3.25f);
    EXPECT_FLOAT_EQ(onUpper->altitude(), 6.0f) << "carried by the room above";
    EXPECT_FLOAT_EQ(roof->altitude(), 9.0f);

    building.history.undo();
    EXPECT_FLOAT_EQ(lower->height(), 2.5f);
    EXPECT_FLOAT_EQ(upper->contour()->altitude(), 2.75f);
    EXPECT_FLOAT_EQ(beside->altitude(), 2.75f);
    EXPECT_FLOAT_EQ(onUpper->altitude(), 5.5f);
}

TEST(Room, ListsOnTheTopSlabDirectlyAndThroughTheRoomsAbove) {
    Building building;
    PlanBuilder plan(building.storey());
    Room* lower = room(building, plan, 0.0f, rectangle(0, 0, 4, 4));
    Room* upper = room(building, plan, 2.75f, rectangle(1, 1, 3, 3));
    NodeList* beside = path(plan, 2.75f, {{0.5f, 0.5f}, {3.5f, 0.5f}});
    NodeList* onUpper = path(plan, 5.5f, {{1.5f, 2}, {2.5f, 2}});
    path(plan, 2.75f, {{5, 5}, {6, 5}}); // off the slab
    path(plan, 2.0f, {{1, 2}, {3, 2}});  // under it

    std::vector<NodeList*> found;
    lower->appendNodeListsOnTopSlab(found, 0.0f);
    std::sort(found.begin(), found.end());
    std::vector<NodeList*> expected{upper->contour(), beside};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);

    std::vector<NodeList*> all{nullptr};
    lower->appendAllNodeListsOnTopSlab(all, 0.0f);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[2], onUpper) << "those found through the room above come after the slab's own";
    EXPECT_EQ(all[3], nullptr) << "what `out` held stays behind";

    // With a margin reaching the upper slab, the wall up there rests on both slabs; it
    // is left to the room above to carry.
    found.clear();
    lower->appendNodeListsOnTopSlab(found, 3.0f);
    ASSERT_TRUE(std::count(found.begin(), found.end(), onUpper));
    std::vector<NodeList*> direct{nullptr};
    lower->directNodeListsOnTopSlab(direct, 3.0f);
    std::sort(direct.begin(), direct.end());
    EXPECT_EQ(direct, expected);
}

TEST(Room, AStackOfRoomsWithoutHeightEndsItsSearch) {
    // Two rooms on one square, no height and no slab: each rests on the other's slab top.
    Building building;
    PlanBuilder plan(building.storey());
    Room* first = model_test::roomOn(building.storey(), plan, 0.0f, 0.0f, rectangle(0, 0, 4, 4));
    Room* second = model_test::roomOn(building.storey(), plan, 0.0f, 0.0f, rectangle(0, 0, 4, 4));
    first->setTopSlabThicknessWithoutCommand(0.0f);
    second->setTopSlabThicknessWithoutCommand(0.0f);

    std::vector<NodeList*> all;
    first->appendAllNodeListsOnTopSlab(all, 0.0f);
    EXPECT_EQ(all, (std::vector<NodeList*>{second->contour(), first->contour()}));

    first->setHeightMovingStack(1.0f);
    EXPECT_FLOAT_EQ(first->height(), 1.0f);
    EXPECT_FLOAT_EQ(first->contour()->altitude(), 0.0f);
    EXPECT_FLOAT_EQ(second->contour()->altitude(), 1.0f);
}

} // namespace
