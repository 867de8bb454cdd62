// A room's measures: its areas with and without the objects' cut-outs, the outdoor area
// and ceiling with rooms inside, the centre points and the thickness of its walls.

#include <gtest/gtest.h>

#include <vector>

#include "Architecture/Objects/ObjectSnapshot.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Tests/FakeObjectBooleans.h"
#include "Architecture/Tests/WallTestSupport.h"
#include "Architecture/Walls/NodeAnchorSide.h"
#include "Math/PolygonMeasures.h"
#include "Platform/LogCapture.h"

namespace {

using arch::NodeList;
using arch::Room;
using model_test::Building;
using model_test::FakeObjectBooleans;
using model_test::Sketch;

math::MultiPolygon<> square(float half) {
    math::MultiPolygon<> polygons(1);
    polygons[0].outer = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
    return polygons;
}

// A 6 x 4 m room at altitude 0, 2.7 m high, walls 0.2 m thick: 5.8 x 3.8 between them.
struct AreaScene {
    AreaScene() : sketch(building) {
        room = sketch.room({{0, 0}, {6, 0}, {6, 4}, {0, 4}}, 0.0f, 2.7f);
        sketch.build();
    }

    // An object standing in the room at (x, y), listed among the contour's objects.
    arch::Object* object(float x, float y) {
        arch::ObjectSnapshot snapshot;
        snapshot.element.id = building.architecture.newId();
        snapshot.typeName = "pool";
        snapshot.modelBox = {{-1, -1, 0}, {1, 1, 1}};
        snapshot.transform.position = {x, y, 0};
        arch::Object* made = building.storey().createObjectWithoutCommand(snapshot);
        room->contour()->addObject(made);
        return made;
    }

    Building building;
    Sketch sketch;
    Room* room = nullptr;
};

constexpr float kFloor = 5.8f * 3.8f;

TEST(Room, APillarCutsTheRoomsIndoorAreaByItsAxisRingButNotTheStoreys) {
    AreaScene scene;
    EXPECT_NEAR(scene.room->indoorAreaSize(), kFloor, 1e-4f);
    EXPECT_NEAR(scene.building.storey().indoorAreaSize(), kFloor, 1e-4f);

    NodeList* pillar = scene.sketch.path({{2, 1}, {3, 1}, {3, 2}, {2, 2}});
    pillar->closeWithoutCommand();
    scene.sketch.build();
    const Room::MultiPolygon2D& fill = scene.room->fillGeometry();
    ASSERT_EQ(fill.size(), 1u);
    EXPECT_EQ(fill[0].inners.size(), 1u) << "a hole in the floor";
    EXPECT_NEAR(scene.room->indoorAreaSize(), kFloor - 1.0f, 1e-4f)
        << "the pillar's axis ring (1 m²), not its 1.2 x 1.2 m footprint";
    EXPECT_NEAR(scene.building.storey().indoorAreaSize(), kFloor, 1e-4f)
        << "the storey sums the rooms' floor outlines";
}

TEST(Room, CutOutsLeaveTheAreasExcludingBooleans) {
    AreaScene scene;
    FakeObjectBooleans booleans;
    Room& room = *scene.room;
    const float indoor = room.indoorAreaSize();
    EXPECT_EQ(room.indoorAreaExcludingBooleansSize(), indoor) << "no cut-out";
    EXPECT_EQ(room.indoorCeilingAreaExcludingBooleansSize(), indoor);

    // Two 2 x 2 m floor cut-outs placed by their objects at x 2 and x 3: they overlap by
    // 1 x 2 m, so together they cover 6 m², not 8.
    arch::Object* first = scene.object(2, 2);
    arch::Object* second = scene.object(3, 2);
    booleans.cutOutList.push_back({first, arch::eObjectBooleanFloor, square(1)});
    booleans.cutOutList.push_back({second, arch::eObjectBooleanFloor, square(1)});
    // A 1 m² ceiling opening inside the floor, and a floor cut-out off the floor.
    arch::Object* skylight = scene.object(4.5f, 1.5f);
    booleans.cutOutList.push_back({skylight, arch::eObjectBooleanCeiling, square(0.5f)});
    arch::Object* outside = scene.object(20, 20);
    booleans.cutOutList.push_back({outside, arch::eObjectBooleanFloor, square(1)});
    booleans.changed();

    EXPECT_NEAR(room.indoorAreaExcludingBooleansSize(), indoor - 6.0f, 1e-4f);
    EXPECT_NEAR(room.indoorCeilingAreaExcludingBooleansSize(), indoor - 1.0f, 1e-4f);
    EXPECT_EQ(room.indoorAreaSize(), indoor) << "the cut-outs do not change the floor area";

    // Counted against the floor surface, whatever the ceiling's own outline.
    room.setCeilingVisibleWithoutCommand(false);
    EXPECT_NEAR(room.indoorCeilingAreaExcludingBooleansSize(), indoor - 1.0f, 1e-4f);

    // A cut-out gone from the scene gives its area back.
    booleans.cutOutList.erase(booleans.cutOutList.begin());
    booleans.changed();
    EXPECT_NEAR(room.indoorAreaExcludingBooleansSize(), indoor - 4.0f, 1e-4f);
}

TEST(Room, ACutOutTheBooleansCannotTakeLeavesTheWholeFloor) {
    AreaScene scene;
    FakeObjectBooleans booleans;
    // A corner near the float range's end: the boolean cannot take it and fails.
    math::MultiPolygon<> broken = square(1);
    broken[0].outer[1].x = 3e38f;
    booleans.cutOutList.push_back({scene.object(2, 2), arch::eObjectBooleanFloor, broken});
    booleans.changed();
    platform::ScopedLogCapture capture;
    EXPECT_NEAR(scene.room->indoorAreaExcludingBooleansSize(), kFloor, 1e-4f) << "not an empty floor";
    EXPECT_FALSE(capture.at(platform::kLogWarning).empty()) << "the failed cut is logged";
}

TEST(Room, InnerRoomLeavesTheOutdoorAreaAndTheCeilingItReaches) {
    // The outer room's slab-top and ceiling at 2.7; inner rooms whose slab top (altitude +
    // height + 0.25) reaches the ceiling take their outline out of it.
    struct Case {
        const char* name;
        float innerHeight;
        bool reachesCeiling;
    };
    const Case cases[] = {
        {"slab top below the ceiling", 2.3f, false},
        {"slab top exactly at the ceiling", 2.45f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AreaScene scene;
        Room& outer = *scene.room;
        const float ceiling = math::areaOf(outer.ceilingGeometry());
        Room* inner = scene.sketch.room({{1, 1}, {3, 1}, {3, 3}, {1, 3}}, 0.0f, c.innerHeight);
        scene.sketch.build();
        ASSERT_EQ(inner->contour()->constraint().nodeList, outer.contour());

        EXPECT_NEAR(outer.outdoorAreaSize(), 6.2f * 4.2f - 1.8f * 1.8f, 1e-4f)
            << "the outer outline less the inner room's floor";
        EXPECT_NEAR(math::areaOf(outer.ceilingGeometry()), c.reachesCeiling ? ceiling - 2.2f * 2.2f : ceiling,
                    1e-4f)
            << "less the inner room's outer outline where it reaches";
    }
}

TEST(Room, CentroidsAndWallThickness) {
    Building building;
    Sketch sketch(building);
    Room* room = sketch.room({{0, 0}, {4, 0}, {4, 2}, {0, 2}});
    sketch.build();
    EXPECT_EQ(room->contourCentroid(), (math::Vector2<float>{2, 1}));
    EXPECT_EQ(room->geometryCentroid(), (math::Vector2<float>{2, 1}));
    EXPECT_FLOAT_EQ(room->wallThickness(), 0.2f) << "both sides 0.1";

    // A pillar in the east half pulls the area centroid west; the contour's stays.
    NodeList* pillar = sketch.path({{2.5f, 0.5f}, {3.5f, 0.5f}, {3.5f, 1.5f}, {2.5f, 1.5f}});
    pillar->closeWithoutCommand();
    sketch.build();
    EXPECT_EQ(room->contourCentroid(), (math::Vector2<float>{2, 1}));
    EXPECT_NEAR(room->geometryCentroid().x, (8.0f * 2 - 1.0f * 3) / 7, 1e-5f);
    EXPECT_NEAR(room->geometryCentroid().y, 1.0f, 1e-5f);
}

TEST(Room, SetWallThicknessChangesOnlyTheContoursAnchorsAndUndoes) {
    Building building;
    Sketch sketch(building);
    Room* room = sketch.room({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    // A free wall leaving the room's corner shares its control point.
    NodeList* path = sketch.path({{4, 4}, {8, 4}});
    sketch.build();
    auto sideThicknesses = [](NodeList* list) {
        std::vector<float> values;
        arch::Node* node = list->firstNode();
        for (std::uint64_t i = 0; i < list->nodeCount(); ++i, node = node->nextNode())
            for (arch::ENodeAnchor anchor : {arch::eNodeAnchorPrevious, arch::eNodeAnchorNext})
                for (arch::ENodeAnchorSide side : {arch::eNodeAnchorSideLeft, arch::eNodeAnchorSideRight})
                    values.push_back(node->anchorSide(anchor, side)->thickness());
        return values;
    };
    const std::vector<float> pathBefore = sideThicknesses(path);
    const std::vector<float> contourBefore = sideThicknesses(room->contour());

    building.openGroup();
    room->setWallThickness(0.4f);
    EXPECT_FLOAT_EQ(room->wallThickness(), 0.4f);
    EXPECT_EQ(sideThicknesses(room->contour()), std::vector<float>(16, 0.2f)) << "half on each side";
    EXPECT_EQ(sideThicknesses(path), pathBefore) << "the other path at the corner keeps its walls";

    building.history.undo();
    EXPECT_EQ(sideThicknesses(room->contour()), contourBefore);
    building.history.redo();
    EXPECT_FLOAT_EQ(room->wallThickness(), 0.4f);
}

} // namespace
