// The storey's box and totals (indoor and outdoor areas, wire length), and the building's,
// which follow its current storey.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

#include "Architecture/Annotations/Wire.h"
#include "Architecture/Annotations/WireSnapshot.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Tests/WallTestSupport.h"
#include "Math/PolygonMeasures.h"
#include "Utilities/UndoCommandGroup.h"

namespace {

using arch::Room;
using model_test::Building;
using model_test::FakeElement;
using model_test::Sketch;

// Only the outer ring is filled in, so a room lying inside this one is not cut out of the area.
// The polygon comes from the room's contour, so the tests call this after the sketch is built.
float floorArea(Room* room) {
    math::MultiPolygon<> polygons(1);
    polygons[0].outer = room->contour()->floorPolygon();
    return math::areaOf(polygons);
}

// Measures the contour's external polygon, which runs outside the walls and is larger than the
// drawn points: a 6 by 4 room gives 6.2 by 4.2.
float outlineArea(Room* room) {
    math::MultiPolygon<> polygons(1);
    polygons[0].outer = room->contour()->externalPolygon();
    return math::areaOf(polygons);
}

arch::Wire* wire(arch::Storey& storey, math::Vector3<float> from, math::Vector3<float> to) {
    arch::WireSnapshot snapshot;
    snapshot.startPoint = from;
    snapshot.endPoint = to;
    return storey.createWireWithoutCommand(snapshot);
}

TEST(Storey, EmptyStoreyHasTheEmptyBoxAndNoTotals) {
    Building building;
    arch::Storey& storey = building.storey();
    // The empty box is inverted, min above max on each axis, so a union with it leaves the other
    // box as it was: min(FLT_MAX, 0) is 0 and max(-FLT_MAX, 1) is 1.
    const math::AABB3<float> box = storey.aabb();
    EXPECT_EQ(box.min, (math::Vector3<float>{FLT_MAX, FLT_MAX, FLT_MAX}));
    EXPECT_EQ(box.max, (math::Vector3<float>{-FLT_MAX, -FLT_MAX, -FLT_MAX}));
    EXPECT_EQ(storey.indoorAreaSize(), 0.0f);
    EXPECT_EQ(storey.outdoorAreaSize(), 0.0f);
    EXPECT_EQ(storey.wiresLength(), 0.0f);
}

TEST(Storey, BoxIsTheUnionOfTheElementBoxes) {
    Building building;
    arch::Storey& storey = building.storey();
    auto* a = new FakeElement(&storey, building.architecture.newId());
    auto* b = new FakeElement(&storey, building.architecture.newId());
    auto* empty = new FakeElement(&storey, building.architecture.newId());
    // The third element is registered but never given a box, so the union has to pass over it.
    for (FakeElement* element : {a, b, empty}) storey.registerElement(element);
    a->setBox({{0, 0, 0}, {1, 2, 3}});
    b->setBox({{-1, 1, 2}, {0.5f, 4, 2.5f}});
    // Each bound may come from a different element: min x is -1 and max y is 4 from b, while max z
    // is 3 from a, as b only reaches 2.5.
    EXPECT_EQ(storey.aabb(), (math::AABB3<float>{{-1, 0, 0}, {1, 4, 3}})) << "an empty box changes nothing";
    // Moving b away must also shrink the union: min x returns from -1 to 0, which a box that was
    // only ever extended would miss.
    b->setBox({{5, 5, 5}, {6, 6, 6}});
    EXPECT_EQ(storey.aabb(), (math::AABB3<float>{{0, 0, 0}, {6, 6, 6}})) << "a moved element is followed";
}

TEST(Storey, IndoorAreaCountsEachCoveredFloorOnce) {
    Building building;
    Sketch sketch(building);
    Room* outer = sketch.room({{0, 0}, {6, 0}, {6, 4}, {0, 4}});
    Room* inner = sketch.room({{1, 1}, {3, 1}, {3, 3}, {1, 3}});
    Room* beside = sketch.room({{10, 0}, {12, 0}, {12, 2}, {10, 2}});
    sketch.build();
    // The covering rule is tested only if the inner room really is constrained by the outer one,
    // so the test stops here otherwise.
    ASSERT_EQ(inner->contour()->constraint().nodeList, outer->contour());
    arch::Storey& storey = building.storey();
    EXPECT_NEAR(storey.indoorAreaSize(), floorArea(outer) + floorArea(beside), 1e-4f)
        << "the inner room lies under the outer room's ceiling";

    outer->setCeilingVisibleWithoutCommand(false);
    EXPECT_NEAR(storey.indoorAreaSize(), floorArea(inner) + floorArea(beside), 1e-4f)
        << "a room without ceiling counts nothing and covers nothing";
    // With both nested rooms lacking a ceiling, the separate room alone is left in the total.
    inner->setCeilingVisibleWithoutCommand(false);
    EXPECT_NEAR(storey.indoorAreaSize(), floorArea(beside), 1e-4f);
}

TEST(Storey, OutdoorAreaCountsUnconstrainedRoomsOnTheGround) {
    struct Case {
        const char* name;
        float altitude;
        bool counts;
    };
    // Altitudes on both sides of zero show that the tolerance is a band around the ground: 0.0005
    // still counts, while 0.01 and -0.01 do not.
    const Case cases[] = {
        {"on the ground", 0.0f, true},
        {"within the ground tolerance", 0.0005f, true},
        {"above it", 0.01f, false},
        {"below it", -0.01f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Building building;
        Sketch sketch(building);
        Room* room = sketch.room({{0, 0}, {4, 0}, {4, 3}, {0, 3}}, c.altitude);
        sketch.build();
        const float expected = c.counts ? outlineArea(room) : 0.0f;
        EXPECT_NEAR(building.storey().outdoorAreaSize(), expected, 1e-4f);
        // Unlike the indoor area, the outdoor area must not react to the ceiling, so the same
        // expected value is used again.
        room->setCeilingVisibleWithoutCommand(false);
        EXPECT_NEAR(building.storey().outdoorAreaSize(), expected, 1e-4f) << "whatever its ceiling";
    }

    // A room inside another is counted by the outer one's outline.
    Building building;
    Sketch sketch(building);
    Room* outer = sketch.room({{0, 0}, {6, 0}, {6, 4}, {0, 4}});
    sketch.room({{1, 1}, {3, 1}, {3, 3}, {1, 3}});
    sketch.build();
    EXPECT_NEAR(building.storey().outdoorAreaSize(), outlineArea(outer), 1e-4f);
    // Pins the outline to plain numbers, since the check above takes its expected value from the
    // contour itself: 0.1 is added on each side, so 6 by 4 becomes 6.2 by 4.2, or 26.04.
    EXPECT_NEAR(outlineArea(outer), 6.2f * 4.2f, 1e-4f);
}

TEST(Storey, WiresLengthIsTheSumOfTheirSpans) {
    Building building;
    arch::Storey& storey = building.storey();
    arch::Wire* first = wire(storey, {0, 0, 0}, {3, 4, 0});
    EXPECT_FLOAT_EQ(storey.wiresLength(), 5.0f);
    // A vertical wire adds its height difference of 2 to the 5 of the 3-4-5 wire.
    wire(storey, {1, 1, 1}, {1, 1, 3});
    EXPECT_FLOAT_EQ(storey.wiresLength(), 7.0f);
    // The first wire shrinks from 5 to 1 while the second keeps its 2, so the sum falls to 3.
    first->setEndPointWithoutCommand({0, 0, 1});
    EXPECT_FLOAT_EQ(storey.wiresLength(), 3.0f) << "a moved end is followed";
}

TEST(Architecture, TotalsAndBoxAreThoseOfTheCurrentStorey) {
    Building building;
    arch::Architecture& architecture = building.architecture;
    // Reading the total before anything is built means that the later reads must replace an
    // earlier zero.
    EXPECT_EQ(architecture.indoorAreaSize(), 0.0f);
    EXPECT_TRUE(architecture.currentStoreyAABB().isEmpty());

    Sketch sketch(building);
    sketch.room({{0, 0}, {4, 0}, {4, 3}, {0, 3}});
    sketch.build();
    wire(building.storey(), {0, 0, 0}, {3, 4, 0});
    arch::Storey& storey = building.storey();
    // Ensures that the comparison of indoor areas below is not merely zero against zero.
    EXPECT_GT(storey.indoorAreaSize(), 0.0f);
    EXPECT_EQ(architecture.indoorAreaSize(), storey.indoorAreaSize());
    EXPECT_EQ(architecture.outdoorAreaSize(), storey.outdoorAreaSize());
    EXPECT_EQ(architecture.wiresLength(), 5.0f);
    EXPECT_EQ(architecture.currentStoreyAABB(), storey.aabb());
    EXPECT_FALSE(architecture.currentStoreyAABB().isEmpty());

    // A change of the storey's total reaches the building's cached one.
    wire(storey, {0, 0, 0}, {0, 0, 2});
    EXPECT_EQ(architecture.wiresLength(), 7.0f);

    // So does a change of the current storey.
    architecture.destroyStorey(&storey);
    EXPECT_EQ(architecture.indoorAreaSize(), 0.0f);
    EXPECT_EQ(architecture.wiresLength(), 0.0f);
    EXPECT_TRUE(architecture.currentStoreyAABB().isEmpty());
    architecture.createStorey();
    // The wire goes through currentStorey() because the local reference still names the destroyed
    // storey. A length of 1 shows that none of the earlier 7 is carried over.
    wire(*architecture.currentStorey(), {0, 0, 0}, {0, 1, 0});
    EXPECT_EQ(architecture.wiresLength(), 1.0f);
}

} // namespace
