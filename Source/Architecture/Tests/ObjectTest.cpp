// Objects: the plan outline that the wall tops are measured against.

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectConstraintType.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Architecture/Tests/ModelTestSupport.h"
#include "Platform/LogCapture.h"

namespace {

using model_test::Building;

TEST(Object, PlanOutlineIsTheModelFootprintPlacedAndCounterClockwise) {
    const float quarterTurn = 1.5707964f;
    struct Case {
        const char* name;
        math::Transform3<float> transform;
        math::Ring2<float> expected;
    };
    const Case cases[] = {
        {"unplaced", {}, {{-1, -0.5f}, {1, -0.5f}, {1, 0.5f}, {-1, 0.5f}}},
        {"moved and turned a quarter about z",
         {{3, 4, 7}, math::Quaternion<float>::fromAxisAngle({0, 0, 1}, quarterTurn)},
         {{3.5f, 3}, {3.5f, 5}, {2.5f, 5}, {2.5f, 3}}},
        {"tilted about x: only the yaw counts",
         {{}, math::Quaternion<float>::fromAxisAngle({1, 0, 0}, quarterTurn)},
         {{-1, -0.5f}, {1, -0.5f}, {1, 0.5f}, {-1, 0.5f}}},
        {"mirrored in x and stretched: still counter-clockwise",
         {{}, {}, {-2, 1, 1}},
         {{2, 0.5f}, {-2, 0.5f}, {-2, -0.5f}, {2, -0.5f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Building building;
        arch::ObjectSnapshot snapshot;
        snapshot.modelBox = {{-1, -0.5f, 0}, {1, 0.5f, 1}};
        snapshot.transform = c.transform;
        arch::Object* object = building.storey().createObjectWithoutCommand(snapshot);
        const math::Ring2<float> outline = object->planOutline();
        ASSERT_EQ(outline.size(), c.expected.size());
        for (std::size_t i = 0; i < outline.size(); ++i) {
            EXPECT_NEAR(outline[i].x, c.expected[i].x, 1e-5f) << "point " << i;
            EXPECT_NEAR(outline[i].y, c.expected[i].y, 1e-5f) << "point " << i;
        }
        EXPECT_GT(outline.signedArea(), 0.0f);
    }
}

// A free wall from (0, 0) to (4, 0), 2.5 m high: a roof object whose placed outline
// meets its footprint and whose box spans the wall's top raises the top (with gable) to
// the roof's top; anything else leaves it at 2.5.
TEST(Object, RoofOverAWallRaisesTheWallTopWithGable) {
    const float quarterTurn = 1.5707964f;
    struct Case {
        const char* name;
        int constraintType;
        math::Vector3<float> position;
        float yaw;
        float expectedTop;
    };
    // The model stands off its origin: unturned at (1, 0) it lies beside the wall, turned
    // a quarter clockwise it lies across it.
    const Case cases[] = {
        {"turned across the wall", arch::eObjectConstraintTypeRoof, {1, 0, 0}, -quarterTurn, 4.0f},
        {"beside the wall", arch::eObjectConstraintTypeRoof, {1, 0, 0}, 0.0f, 2.5f},
        {"across the wall but not a roof", arch::eObjectConstraintTypeFloor, {1, 0, 0}, -quarterTurn, 2.5f},
        {"across the wall, above its top", arch::eObjectConstraintTypeRoof, {1, 0, 1}, -quarterTurn, 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Building building;
        model_test::PlanBuilder plan(building.storey());
        arch::NodeList* list = plan.list();
        arch::Node* start = plan.node(list, {0, 0});
        plan.node(list, {4, 0});
        arch::ObjectSnapshot roof;
        roof.typeName = "roof";
        roof.constraintType = c.constraintType;
        roof.modelBox = {{-0.5f, 1, 2}, {0.5f, 3, 4}};
        roof.transform.position = c.position;
        roof.transform.orientation = math::Quaternion<float>::fromAxisAngle({0, 0, 1}, c.yaw);
        platform::ScopedLogCapture capture; // the off-centre model is reported
        building.storey().createObjectWithoutCommand(roof);
        EXPECT_FLOAT_EQ(start->topAltitudeWithSlabToNextNode(), 2.5f);
        EXPECT_NEAR(start->topAltitudeWithSlabAndGableToNextNode(), c.expectedTop, 1e-5f);
    }
}

// A roof whose model rises from 2 to 4 m, turned across the wall from (0, 0) to (4, 0):
// the wall's top under it is 4.
arch::ObjectSnapshot roofAcrossTheWall() {
    arch::ObjectSnapshot roof;
    roof.typeName = "roof";
    roof.constraintType = arch::eObjectConstraintTypeRoof;
    roof.modelBox = {{-0.5f, 1, 2}, {0.5f, 3, 4}};
    roof.transform.position = {1, 0, 0};
    roof.transform.orientation = math::Quaternion<float>::fromAxisAngle({0, 0, 1}, -1.5707964f);
    return roof;
}

// The 2.5 m wall under the roof turned across it (top 4) gets a wall standing on it
// after its top was read: its top is then its own again. The stacked wall comes as a
// new list, or as a list on the ground lifted onto the wall later.
TEST(Object, AWallStackedOnTheWallAfterItsTopWasReadTakesTheRoofsRaiseAway) {
    const char* const ways[] = {"a new list on top", "a list lifted onto it"};
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        const bool lifted = way == ways[1];
        Building building;
        model_test::PlanBuilder plan(building.storey());
        arch::NodeList* list = plan.list();
        arch::Node* start = plan.node(list, {0, 0});
        plan.node(list, {4, 0});
        platform::ScopedLogCapture capture; // the off-centre model is reported
        building.storey().createObjectWithoutCommand(roofAcrossTheWall());
        arch::NodeList* upper = lifted ? plan.list() : nullptr;
        // Beside the wall on the ground: nothing stands on it yet.
        arch::Node* upperStart = upper != nullptr ? plan.node(upper, {0, 6}) : nullptr;
        arch::Node* upperEnd = upper != nullptr ? plan.node(upper, {4, 6}) : nullptr;
        EXPECT_NEAR(start->topAltitudeWithSlabAndGableToNextNode(), 4.0f, 1e-5f);

        if (upper == nullptr) {
            upper = plan.list(2.5f);
            plan.node(upper, {0, 0});
            plan.node(upper, {4, 0});
        } else {
            upperStart->setPositionWithoutCommand({0, 0});
            upperEnd->setPositionWithoutCommand({4, 0});
            upper->setAltitudeWithoutCommand(2.5f);
        }
        EXPECT_NEAR(start->topAltitudeWithSlabAndGableToNextNode(), 2.5f, 1e-5f);
    }
}

// A roof turned across the line y = 0: the 2.5 m wall's top follows the wall as it is moved
// away from the roof and back under it, after each read. Without a roof the top is read
// without the wall's shape; with one it must follow every move.
TEST(Object, AWallMovedAwayFromARoofAndBackFollowsItsTop) {
    Building building;
    model_test::PlanBuilder plan(building.storey());
    arch::NodeList* list = plan.list();
    arch::Node* start = plan.node(list, {0, 0});
    arch::Node* end = plan.node(list, {4, 0});
    EXPECT_NEAR(start->topAltitudeWithSlabAndGableToNextNode(), 2.5f, 1e-5f) << "no roof yet";
    platform::ScopedLogCapture capture; // the off-centre model is reported
    building.storey().createObjectWithoutCommand(roofAcrossTheWall());
    struct Case {
        const char* name;
        float y;
        float expectedTop;
    };
    const Case cases[] = {
        {"under the roof", 0.0f, 4.0f},
        {"moved away", 6.0f, 2.5f},
        {"moved back", 0.0f, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start->setPositionWithoutCommand({0, c.y});
        end->setPositionWithoutCommand({4, c.y});
        EXPECT_NEAR(start->topAltitudeWithSlabAndGableToNextNode(), c.expectedTop, 1e-5f);
    }
}

// Two roofs turned across the same 2.5 m wall: the storey's objects are visited in order,
// and each roof whose box spans the top found so far raises it to its own top. The lower
// roof spans 2.5 and gives 4; the higher one spans 4 but not 2.5, so it counts only after.
TEST(Object, RoofsOverAWallRaiseItsTopInTheStoreysOrder) {
    struct Case {
        const char* name;
        std::vector<std::pair<float, float>> roofs; // bottom and top of each model box, in order
        float expectedTop;
    };
    const Case cases[] = {
        {"lower then higher: the later wins", {{2.0f, 4.0f}, {3.9f, 6.0f}}, 6.0f},
        {"higher then lower: the higher spans nothing yet", {{3.9f, 6.0f}, {2.0f, 4.0f}}, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Building building;
        model_test::PlanBuilder plan(building.storey());
        arch::NodeList* list = plan.list();
        arch::Node* start = plan.node(list, {0, 0});
        plan.node(list, {4, 0});
        platform::ScopedLogCapture capture; // the off-centre models are reported
        for (const auto& [bottom, top] : c.roofs) {
            arch::ObjectSnapshot roof;
            roof.typeName = "roof";
            roof.constraintType = arch::eObjectConstraintTypeRoof;
            roof.modelBox = {{-0.5f, 1, bottom}, {0.5f, 3, top}};
            roof.transform.position = {1, 0, 0};
            roof.transform.orientation = math::Quaternion<float>::fromAxisAngle({0, 0, 1}, -1.5707964f);
            building.storey().createObjectWithoutCommand(roof);
        }
        EXPECT_NEAR(start->topAltitudeWithSlabAndGableToNextNode(), c.expectedTop, 1e-5f);
    }
}

// The roof read last goes: the wall under it gets its own top back, and a roof made again
// raises it again, whatever furniture comes and goes around it.
TEST(Object, ARoofDestroyedOverAWallGivesTheWallItsOwnTopBack) {
    Building building;
    model_test::PlanBuilder plan(building.storey());
    arch::NodeList* list = plan.list();
    arch::Node* start = plan.node(list, {0, 0});
    plan.node(list, {4, 0});
    const arch::ObjectSnapshot roof = roofAcrossTheWall();
    arch::ObjectSnapshot table = roof;
    table.typeName = "table";
    table.constraintType = arch::eObjectConstraintTypeFloor;
    platform::ScopedLogCapture capture; // the off-centre models are reported
    arch::Object* made = building.storey().createObjectWithoutCommand(roof);
    arch::Object* furniture = building.storey().createObjectWithoutCommand(table);
    EXPECT_NEAR(start->topAltitudeWithSlabAndGableToNextNode(), 4.0f, 1e-5f);

    building.storey().destroyObjectWithoutCommand(furniture, false);
    EXPECT_NEAR(start->topAltitudeWithSlabAndGableToNextNode(), 4.0f, 1e-5f);
    building.storey().destroyObjectWithoutCommand(made, false);
    EXPECT_NEAR(start->topAltitudeWithSlabAndGableToNextNode(), 2.5f, 1e-5f);
    building.storey().createObjectWithoutCommand(roof);
    EXPECT_NEAR(start->topAltitudeWithSlabAndGableToNextNode(), 4.0f, 1e-5f);
}

} // namespace
