// A room's plan and slab geometry: which lists drawn inside it are cut out, the clipped
// top of its top slab under roof objects, its snap surfaces, its box and its point test.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Architecture/Objects/ObjectSnapshot.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Tests/FakeObjectBooleans.h"
#include "Architecture/Tests/WallTestSupport.h"
#include "Math/PolygonMeasures.h"
#include "Math/TriangleSets.h"
#include "Math/Triangulation.h"
#include "Platform/LogCapture.h"

namespace {

using arch::NodeList;
using arch::Room;
using model_test::Building;
using model_test::FakeObjectBooleans;
using model_test::Sketch;

// A closed list through the points without a room (a pillar, say).
NodeList* closedList(Sketch& sketch, const std::vector<math::Vector2<float>>& through, float altitude) {
    NodeList* list = sketch.path(through, altitude);
    list->closeWithoutCommand();
    return list;
}

// The area of a slab-top shape, one triangle per polygon.
float trianglesArea(const arch::ConstraintSurface::Shape& shape) {
    double sum = 0.0;
    for (const auto& polygon : shape) {
        const math::Vector3<float>& a = polygon.outer[0];
        const math::Vector3<float>& b = polygon.outer[1];
        const math::Vector3<float>& c = polygon.outer[2];
        sum += 0.5 * std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
    }
    return static_cast<float>(sum);
}

// A 6 x 4 m room at altitude 0, 2.7 m high, walls 0.2 m thick (0.1 on each side).
struct RoomScene {
    RoomScene() : sketch(building) {
        sketch.plan.height = 2.7f;
        room = sketch.room({{0, 0}, {6, 0}, {6, 4}, {0, 4}}, 0.0f, 2.7f);
    }

    Building building;
    Sketch sketch;
    Room* room = nullptr;
};

TEST(Room, ClosedListsAtTheFloorAreCutFromGeometryAndFill) {
    RoomScene scene;
    Sketch& sketch = scene.sketch;
    Room& room = *scene.room;
    EXPECT_FLOAT_EQ(math::areaOf(room.geometry()), 24.0f) << "the axis ring";
    EXPECT_NEAR(math::areaOf(room.fillGeometry()), 5.8f * 3.8f, 1e-4f) << "between the walls";

    // Cut: a pillar at the floor, a closed list within the level tolerance, and a low
    // room (its top slab at 1.25). Not cut: an open path, and a list standing on the low
    // room's slab that reaches beyond it.
    NodeList* pillar = closedList(sketch, {{1, 1}, {2, 1}, {2, 2}, {1, 2}}, 0.0f);
    NodeList* nearFloor = closedList(sketch, {{3, 1}, {4, 1}, {4, 2}, {3, 2}}, 0.0005f);
    NodeList* path = sketch.path({{4.5f, 0.5f}, {5.5f, 0.5f}, {5.5f, 1.5f}});
    Room* low = sketch.room({{0.5f, 2.5f}, {2, 2.5f}, {2, 3.5f}, {0.5f, 3.5f}}, 0.0f, 1.0f);
    NodeList* raised = closedList(sketch, {{1.5f, 2.75f}, {3, 2.75f}, {3, 3.25f}, {1.5f, 3.25f}}, 1.25f);
    sketch.build();
    const std::vector<NodeList*>& inside = room.contour()->constrainedNodeLists();
    for (NodeList* list : {pillar, nearFloor, path, low->contour(), raised})
        EXPECT_NE(std::find(inside.begin(), inside.end(), list), inside.end())
            << "every list stands in the room; only the room's own rules keep some";

    EXPECT_NEAR(math::areaOf(room.geometry()), 24.0f - 1.0f - 1.0f - 1.5f, 1e-4f);
    EXPECT_NEAR(math::areaOf(room.fillGeometry()), 5.8f * 3.8f - 3.5f, 1e-4f)
        << "the floor loses the inner lists' axis rings too";

    // The pillar is a hole: no point in it belongs to the room.
    EXPECT_TRUE(room.containsPoint({5.0f, 3.0f}));
    EXPECT_FALSE(room.containsPoint({1.5f, 1.5f})) << "inside a hole";
    EXPECT_TRUE(room.containsPoint({2.5f, 3.0f})) << "under the raised list";
    EXPECT_TRUE(room.containsPoint({5.0f, 0.5f})) << "beside the open path";
    EXPECT_FALSE(room.containsPoint({7.0f, 1.0f}));

    // Raising the pillar out of the level lets it go; the geometry follows.
    pillar->setAltitudeWithoutCommand(0.3f);
    EXPECT_NEAR(math::areaOf(room.geometry()), 24.0f - 1.0f - 1.5f, 1e-4f);
    EXPECT_TRUE(room.containsPoint({1.5f, 1.5f}));
}

TEST(Room, InnerListOfAlmostNoAreaIsNotCut) {
    RoomScene scene;
    // A 3 cm pillar: 0.0009 m². Its list gives it no outline (rings within 0.001 m² are
    // dropped there already), so it neither stands in the room nor cuts it; the room's
    // own guard against such slivers never needs to fire.
    NodeList* sliver = closedList(scene.sketch, {{1, 1}, {1.03f, 1}, {1.03f, 1.03f}, {1, 1.03f}}, 0.0f);
    scene.sketch.build();
    platform::ScopedLogCapture capture;
    EXPECT_TRUE(sliver->polygon().empty());
    EXPECT_TRUE(scene.room->contour()->constrainedNodeLists().empty());
    EXPECT_FLOAT_EQ(math::areaOf(scene.room->geometry()), 24.0f);
    EXPECT_FLOAT_EQ(math::areaOf(scene.room->fillGeometry()), 5.8f * 3.8f);
    EXPECT_TRUE(scene.room->containsPoint({1.015f, 1.015f}));
    EXPECT_TRUE(capture.at(platform::kLogWarning).empty());
}

// The triangles of the room's geometry, last first and wound the other way, at z.
arch::ConstraintSurface::Shape reversedTriangles(Room& room, float z) {
    std::vector<math::Triangle2<float>> triangles;
    math::triangulateMultiPolygon(room.geometry(), triangles);
    arch::ConstraintSurface::Shape shape;
    for (auto t = triangles.rbegin(); t != triangles.rend(); ++t) {
        shape.emplace_back();
        shape.back().outer = {{t->c.x, t->c.y, z}, {t->b.x, t->b.y, z}, {t->a.x, t->a.y, z}};
    }
    return shape;
}

// A roof object 1 m above the floor, its box over the whole room (or beside it).
arch::Object* roofObject(arch::Storey& storey, math::Vector3<float> at) {
    arch::ObjectSnapshot snapshot;
    snapshot.element.id = storey.architecture()->newId();
    snapshot.constraintType = 5;
    snapshot.typeName = "roof";
    snapshot.modelBox = {{-3, -2, 0}, {3, 2, 1.5f}};
    snapshot.transform.position = at;
    return storey.createObjectWithoutCommand(snapshot);
}

TEST(Room, RoofVolumesClipTheSlabTop) {
    // The planes x = 3 and x = 1, their outside towards +x: volumes holding x <= 3 and x <= 1.
    const math::ConvexVolume westHalf{{{1, 0, 0}, -3}};
    const math::ConvexVolume westStrip{{{1, 0, 0}, -1}};
    struct Case {
        const char* name;
        math::Vector3<float> objectAt;
        std::vector<math::ConvexVolume> cutting;
        std::vector<math::ConvexVolume> protecting;
        float area;
    };
    const Case cases[] = {
        {"a cut over half of the room", {3, 2, 1}, {westHalf}, {}, 12.0f},
        {"a protected strip inside the cut", {3, 2, 1}, {westHalf}, {westStrip}, 16.0f},
        {"the roof object beside the room", {20, 2, 1}, {westHalf}, {}, 24.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoomScene scene;
        FakeObjectBooleans booleans;
        scene.sketch.build();
        arch::Object* roof = roofObject(scene.building.storey(), c.objectAt);
        booleans.roofs.push_back({roof, c.cutting, c.protecting});
        Room& room = *scene.room;

        const arch::ConstraintSurface::Shape& top = room.clippedTopSlabTop();
        EXPECT_NEAR(trianglesArea(top), c.area, 1e-3f);
        for (const auto& polygon : top) {
            ASSERT_EQ(polygon.outer.size(), 3u);
            EXPECT_TRUE(polygon.inners.empty());
            for (const math::Vector3<float>& p : polygon.outer) EXPECT_FLOAT_EQ(p.z, 2.95f);
        }
        const bool over = c.area < 24.0f;
        EXPECT_EQ(room.collidingObjects(),
                  over ? std::vector<arch::Object*>{roof} : std::vector<arch::Object*>{});
        EXPECT_EQ(booleans.askedObjects, room.collidingObjects())
            << "the room asks about its colliding objects";
        EXPECT_EQ(booleans.askedBox, room.aabb()) << "within its own box";
    }
}

TEST(Room, SlabTopWithoutAnyPlaneIsTheReversedTriangulation) {
    RoomScene scene;
    scene.sketch.build();
    Room& room = *scene.room;
    {
        SCOPED_TRACE("no scene");
        EXPECT_EQ(room.clippedTopSlabTop(), reversedTriangles(room, 2.95f));
    }
    FakeObjectBooleans booleans;
    arch::Object* roof = roofObject(scene.building.storey(), {3, 2, 1});
    booleans.roofs.push_back({roof, {}, {}});
    booleans.changed();
    {
        SCOPED_TRACE("a roof object without volumes");
        EXPECT_EQ(room.collidingObjects(), std::vector<arch::Object*>{roof});
        EXPECT_EQ(room.clippedTopSlabTop(), reversedTriangles(room, 2.95f));
    }
    // The slab top follows the room's height and slab.
    room.setTopSlabThicknessWithoutCommand(0.3f);
    EXPECT_EQ(room.clippedTopSlabTop(), reversedTriangles(room, 3.0f));
}

TEST(Room, SurfacesAtTheFloorCeilingAndSlabTopShapedLikeTheGeometry) {
    RoomScene scene;
    scene.sketch.build();
    Room& room = *scene.room;
    std::vector<arch::ConstraintSurface> surfaces;
    room.constraintSurfaces(surfaces);
    ASSERT_EQ(surfaces.size(), 3u);
    arch::ConstraintSurface::Shape lifted;
    const char* names[] = {"floor", "ceiling", "topSlabTop"};
    const float altitudes[] = {0.0f, 2.7f, 2.95f};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        const arch::ConstraintSurface& s = surfaces[i];
        EXPECT_EQ(s.element, &room);
        EXPECT_EQ(s.name, names[i]);
        EXPECT_EQ(s.normal, (math::Vector3<float>{0, 0, 1}));
        EXPECT_FLOAT_EQ(s.distance, -altitudes[i]);
        EXPECT_EQ(s.referencePoint, (math::Vector3<float>{3, 2, altitudes[i]}));
        math::toMultiPolygon3(room.geometry(), lifted, altitudes[i]);
        EXPECT_EQ(s.storedShape(), lifted) << "the ceiling and slab top too are shaped like the geometry";
    }
    EXPECT_EQ(surfaces[0], room.floorSurface());
    EXPECT_EQ(surfaces[1], room.ceilingSurface());
    EXPECT_EQ(surfaces[2], room.topSlabTopSurface());
    EXPECT_EQ(&surfaces[2].shape(), &room.clippedTopSlabTop()) << "the slab top is read live";
}

TEST(Room, BoxSpansItsWallsFromTheFloorToTheSlabTop) {
    RoomScene scene;
    scene.sketch.build();
    const math::AABB3<float> box = scene.room->aabb();
    EXPECT_FLOAT_EQ(box.min.x, -0.1f);
    EXPECT_FLOAT_EQ(box.min.y, -0.1f);
    EXPECT_FLOAT_EQ(box.max.x, 6.1f);
    EXPECT_FLOAT_EQ(box.max.y, 4.1f);
    EXPECT_FLOAT_EQ(box.min.z, 0.0f);
    EXPECT_FLOAT_EQ(box.max.z, 2.95f) << "the top slab's piece is included";
}

} // namespace
