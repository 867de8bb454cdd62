// The roof pans of an object entity: the records and their plan rings, the union seen
// from above, the world triangles grown and the smaller ones shrunk, the overhangs
// (outline edges) in model and world space, the log lines of bad pans, and the split of
// the pans by the rooms under the roof.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Architecture/Rooms/Room.h"
#include "Architecture/Tests/WallTestSupport.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Core/Entities/Tests/ObjectEntityTestSupport.h"
#include "Core/Entities/Tests/RoofTestSupport.h"
#include "Core/Scene/Boolean3D.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Math/PolygonBooleans.h"
#include "Platform/LogCapture.h"

namespace {

using core::ObjectEntity;
using object_test::flatMaterial;
using object_test::storedBox;
using object_test::storedMesh;
using roof_test::Gable;
using roof_test::Points;
using roof_test::storedPan;
using Transform = math::Transform3<float>;
using V3 = math::Vector3<float>;
using Segment = math::Segment3<float>;

float distance(const V3& a, const V3& b) {
    return (a - b).length();
}

// The area of a polygon with holes, whatever the turn of its rings.
double areaOf(const math::MultiPolygon<>& polygons) {
    double area = 0.0;
    for (const math::Polygon<>& polygon : polygons) {
        area += std::fabs(polygon.outer.signedArea());
        for (const math::Ring2<float>& hole : polygon.inners) area -= std::fabs(hole.signedArea());
    }
    return area;
}

// The summed area of a triangle list.
double areaOf(const std::vector<V3>& triangles) {
    double area = 0.0;
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3)
        area += (triangles[i + 1] - triangles[i]).cross(triangles[i + 2] - triangles[i]).length() / 2.0;
    return area;
}

bool hasSegment(const std::vector<Segment>& segments, const V3& a, const V3& b) {
    for (const Segment& s : segments)
        if ((V3::isEqual(s.start, a, 1e-5f) && V3::isEqual(s.end, b, 1e-5f)) ||
            (V3::isEqual(s.start, b, 1e-5f) && V3::isEqual(s.end, a, 1e-5f)))
            return true;
    return false;
}

class ObjectEntityRoofBooleans : public object_test::ObjectWorld {
protected:
    // A roof model: a visible slab over `box` and one pan per sub-mesh of its "b_roof" mesh.
    void writeRoof(const std::string& typeName, const std::vector<proto::engine3D::SubMesh>& pans,
                   const math::AABB3<float>& box) const {
        writeModel(
            typeName,
            {storedMesh("roof", {storedBox("tiles", "Tiles", box.min, box.max)}), storedMesh("b_roof", pans)},
            {flatMaterial("Tiles", 0.8f, 0.2f, 0.1f)});
    }
    void writeGable(const std::string& typeName, const Gable& gable) const {
        writeRoof(typeName, {storedPan("south", {gable.south()}), storedPan("north", {gable.north()})},
                  boxOf(gable));
    }
    static math::AABB3<float> boxOf(const Gable& gable) {
        return {{gable.x0, gable.y0, gable.eaves}, {gable.x1, gable.y1, gable.eaves + 1.0f}};
    }

    // An object of the model, with its model box, made through the storey node.
    ObjectEntity* placeRoof(const std::string& typeName, int constraintType,
                            const math::AABB3<float>& modelBox, const Transform& transform = {}) {
        arch::ObjectSnapshot snapshot;
        snapshot.typeName = typeName;
        snapshot.constraintType = constraintType;
        snapshot.transform = transform;
        snapshot.modelBox = modelBox;
        arch::Object* made = node->createObject(snapshot, false);
        ObjectEntity* entity = entityOf(made);
        if (entity != nullptr) entity->sceneNode.get()->setParent(scene->getRootNode());
        return entity;
    }

    // A room on a closed contour through the corners of the rectangle, 2.5 m high.
    arch::Room* roomOver(float x0, float y0, float x1, float y1) {
        model_test::PlanBuilder plan(*building->currentStorey());
        return model_test::roomOn(*building->currentStorey(), plan, 0.0f, 2.5f,
                                  {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
    }
};

TEST_F(ObjectEntityRoofBooleans, AModelWithoutPansGivesEmptyValues) {
    writeModel("test_flat", {storedMesh("roof", {storedBox("tiles", "Tiles", {0, 0, 0}, {1, 1, 0.1f})}),
                             storedMesh("b_o", {storedBox("box", "", {0, 0, 0}, {1, 1, 1})})});
    ObjectEntity* entity = placeRoof("test_flat", ObjectEntity::kTypeRoof, {{0, 0, 0}, {1, 1, 0.1f}});
    ASSERT_NE(entity, nullptr);
    platform::ScopedLogCapture log;
    EXPECT_TRUE(entity->roofBooleansBinding.get().empty());
    EXPECT_TRUE(entity->roofBooleans2DUnifiedBinding.get().empty());
    EXPECT_TRUE(entity->roofBooleans3DTrianglesWorldBinding.get().empty());
    EXPECT_TRUE(entity->roofBooleans3DTrianglesWorldSmallerBinding.get().empty());
    EXPECT_TRUE(entity->roofOverhangsLocalBinding.get().empty());
    EXPECT_TRUE(entity->roofOverhangsWorldBinding.get().empty());
    // A roof still has the plan outside its rooms, with nothing over it.
    EXPECT_EQ(entity->roofBooleansByRoomBinding.get(),
              (std::vector<ObjectEntity::RoofBooleansByRoom>{{nullptr, {}}}));
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(ObjectEntityRoofBooleans, AGableRoofGivesTwoPansTheirUnionTrianglesAndOutline) {
    const Gable gable;
    writeGable("test_gable", gable);
    const Transform placed{{10.0f, 5.0f, 0.0f}, math::Quaternion<float>::identity()};
    ObjectEntity* entity = placeRoof("test_gable", ObjectEntity::kTypeRoof, boxOf(gable), placed);
    ASSERT_NE(entity, nullptr);
    const std::vector<core::Boolean3D>& volumes = entity->modelBooleans();
    ASSERT_EQ(volumes.size(), 2u);
    platform::ScopedLogCapture log;

    // Records: in model order, the ring grown by a tenth of a millimetre in the pan's
    // plane, the plan ring its (x, y).
    const std::vector<ObjectEntity::RoofBoolean> records = entity->roofBooleansBinding.get();
    ASSERT_EQ(records.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i].boolean, &volumes[i]);
        ASSERT_EQ(records[i].ring2.size(), records[i].ring3.size());
        for (std::size_t k = 0; k < records[i].ring3.size(); ++k)
            EXPECT_EQ(records[i].ring2[k], records[i].ring3[k].xy());
        float minX = 1e9f, maxX = -1e9f;
        for (const V3& p : records[i].ring3) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
        }
        EXPECT_NEAR(minX, 9.9999f, 2e-6f);
        EXPECT_NEAR(maxX, 14.0001f, 2e-6f);
        EXPECT_GT(records[i].ring2.signedArea(), 4.0f);
    }

    // The union: one ring over the whole roof.
    const math::Ring2<float> unified = entity->roofBooleans2DUnifiedBinding.get();
    EXPECT_NEAR(unified.signedArea(), 8.0f, 0.01f);
    EXPECT_TRUE(unified.containsEvenOdd({12.0f, 6.0f}));

    // World triangles: every corner 0.1 farther from its triangle's centroid.
    const ObjectEntity::TriangleLists world = entity->roofBooleans3DTrianglesWorldBinding.get();
    ASSERT_EQ(world.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const std::vector<V3>& model = volumes[i].triangles();
        ASSERT_EQ(world[i].size(), model.size());
        for (std::size_t t = 0; t + 2 < model.size(); t += 3) {
            const V3 centroid = (placed.transformPoint(model[t]) + placed.transformPoint(model[t + 1]) +
                                 placed.transformPoint(model[t + 2])) /
                                3.0f;
            for (std::size_t k = t; k < t + 3; ++k)
                EXPECT_NEAR(distance(world[i][k], centroid),
                            distance(placed.transformPoint(model[k]), centroid) + 0.1f, 1e-5f);
        }
    }

    // Smaller triangles: each record's ring shrunk by 0.1 on every side, triangulated.
    const ObjectEntity::TriangleLists smaller = entity->roofBooleans3DTrianglesWorldSmallerBinding.get();
    ASSERT_EQ(smaller.size(), 2u);
    const double slope = std::sqrt(2.0);
    for (const std::vector<V3>& triangles : smaller)
        EXPECT_NEAR(areaOf(triangles), (4.0002 - 0.2) * (slope + 0.0002 - 0.2), 1e-4);

    // Overhangs: the six outer edges, not the shared ridge; world ones under the transform.
    const std::vector<Segment> local = entity->roofOverhangsLocalBinding.get();
    EXPECT_EQ(local.size(), 6u);
    EXPECT_FALSE(hasSegment(local, {0, 1, 3.5f}, {4, 1, 3.5f}));
    EXPECT_TRUE(hasSegment(local, {0, 0, 2.5f}, {4, 0, 2.5f}));
    const std::vector<Segment> worldOutline = entity->roofOverhangsWorldBinding.get();
    ASSERT_EQ(worldOutline.size(), local.size());
    for (std::size_t i = 0; i < local.size(); ++i) {
        EXPECT_EQ(worldOutline[i].start, placed.transformPoint(local[i].start));
        EXPECT_EQ(worldOutline[i].end, placed.transformPoint(local[i].end));
    }
    EXPECT_TRUE(log.entries.empty());

    // Moved, turned a quarter and scaled: the world values follow, the model ones stay.
    const Transform moved{{20.0f, 5.0f, 1.0f},
                          math::Quaternion<float>::fromAxisAngle({0, 0, 1}, static_cast<float>(M_PI / 2)),
                          {2.0f, 1.0f, 1.0f}};
    ASSERT_NE(entity->object(), nullptr);
    entity->object()->forceTransform(moved);
    EXPECT_EQ(entity->roofOverhangsLocalBinding.get(), local);
    const std::vector<Segment> turned = entity->roofOverhangsWorldBinding.get();
    ASSERT_EQ(turned.size(), local.size());
    for (std::size_t i = 0; i < local.size(); ++i)
        EXPECT_TRUE(V3::isEqual(turned[i].start, moved.transformPoint(local[i].start), 1e-5f)) << i;
    EXPECT_NEAR(entity->roofBooleans2DUnifiedBinding.get().signedArea(), 16.0f, 0.02f);
    EXPECT_TRUE(entity->roofBooleans2DUnifiedBinding.get().containsEvenOdd({19.0f, 9.0f}));
}

TEST_F(ObjectEntityRoofBooleans, AnEdgeMetAnEvenNumberOfTimesLeavesTheOutline) {
    const Gable gable;
    const V3 ridgeStart{0, 1, 3.5f}, ridgeEnd{4, 1, 3.5f};
    // A third pan on the ridge, rising further north.
    const Points crest{ridgeStart, ridgeEnd, {4, 1.5f, 4.5f}, {0, 1.5f, 4.5f}};
    struct Case {
        const char* name;
        std::vector<Points> pans;
        std::size_t segments;
        bool ridge;
    };
    const Case cases[] = {
        {"ridge of two pans", {gable.south(), gable.north()}, 6, false},
        {"ridge with one pan stored reversed",
         {gable.south(), roof_test::reversedPoints(gable.north())},
         6,
         false},
        {"ridge met three times", {gable.south(), gable.north(), crest}, 10, true},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string typeName = "test_outline" + std::to_string(index++);
        std::vector<proto::engine3D::SubMesh> pans;
        for (const Points& pan : c.pans)
            pans.push_back(storedPan("pan" + std::to_string(pans.size()), {pan}));
        writeRoof(typeName, pans, boxOf(gable));
        ObjectEntity* entity = placeRoof(typeName, ObjectEntity::kTypeRoof, boxOf(gable));
        ASSERT_NE(entity, nullptr);
        const std::vector<Segment> outline = entity->roofOverhangsLocalBinding.get();
        EXPECT_EQ(outline.size(), c.segments);
        EXPECT_EQ(hasSegment(outline, ridgeStart, ridgeEnd), c.ridge);
    }
}

TEST_F(ObjectEntityRoofBooleans, PansThatDoNotJoinLeaveAnEmptyUnionWithOneError) {
    const Gable gable;
    const Points apart{{10, 0, 2.5f}, {12, 0, 2.5f}, {12, 2, 2.5f}, {10, 2, 2.5f}};
    writeRoof("test_apart", {storedPan("south", {gable.south()}), storedPan("apart", {apart})}, boxOf(gable));
    ObjectEntity* entity = placeRoof("test_apart", ObjectEntity::kTypeRoof, boxOf(gable));
    ASSERT_NE(entity, nullptr);
    platform::ScopedLogCapture log;
    EXPECT_EQ(entity->roofBooleansBinding.get().size(), 2u);
    EXPECT_TRUE(entity->roofBooleans2DUnifiedBinding.get().empty());
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].level, platform::kLogError);
    EXPECT_EQ(log.entries[0].text,
              "Roof test_apart has a boolean in zero or multiple pieces (multiple rings)");
}

// A bad pan stays in the records with its two lines (the ring's dump, then the error) and
// still counts in the union and the split.
TEST_F(ObjectEntityRoofBooleans, ABadPanStaysWithItsLines) {
    struct Case {
        const char* name;
        Points pan;
        Transform transform;
        std::string label;
        std::string error;
    };
    const Case cases[] = {
        // The model's outlines turn counter-clockwise: a mirrored roof turns them round.
        {"clockwise: a mirrored roof",
         {{0, 0, 2.5f}, {4, 0, 2.5f}, {4, 2, 2.5f}, {0, 2, 2.5f}},
         {{}, math::Quaternion<float>::identity(), {-1.0f, 1.0f, 1.0f}},
         "isClockWise newRoofBoolean.ring2",
         "has a clockwise boolean"},
        {"aligned: a strip of 0.08 m²",
         {{0, 0, 2.5f}, {4, 0, 2.5f}, {4, 0.02f, 2.5f}, {0, 0.02f, 2.5f}},
         {},
         "isAligned newRoofBoolean.ring2",
         "has an aligned boolean"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string typeName = "test_bad" + std::to_string(index++);
        const math::AABB3<float> box{{0, 0, 2.5f}, {4, 2, 2.6f}};
        writeRoof(typeName, {storedPan("pan", {c.pan})}, box);
        ObjectEntity* entity = placeRoof(typeName, ObjectEntity::kTypeRoof, box, c.transform);
        ASSERT_NE(entity, nullptr);
        platform::ScopedLogCapture log;
        const std::vector<ObjectEntity::RoofBoolean> records = entity->roofBooleansBinding.get();
        ASSERT_EQ(records.size(), 1u);
        ASSERT_EQ(log.entries.size(), 2u);
        EXPECT_EQ(log.entries[0].level, platform::kLogInfo);
        EXPECT_EQ(log.entries[0].text, c.label + " " + records[0].ring2.toString() + "\n");
        EXPECT_EQ(log.entries[1].level, platform::kLogError);
        EXPECT_EQ(log.entries[1].text, "Roof " + typeName + " " + c.error);

        const double area = std::fabs(records[0].ring2.signedArea());
        EXPECT_NEAR(std::fabs(entity->roofBooleans2DUnifiedBinding.get().signedArea()), area, 1e-3);
        const std::vector<ObjectEntity::RoofBooleansByRoom> split = entity->roofBooleansByRoomBinding.get();
        ASSERT_EQ(split.size(), 1u);
        ASSERT_EQ(split[0].volumes.size(), 1u);
        EXPECT_EQ(split[0].volumes[0].boolean, records[0].boolean);
        EXPECT_NEAR(areaOf(split[0].volumes[0].multiPolygon), area, 1e-3);
    }
}

// A pan without an outline (here: a sub-mesh without a whole triangle) has nothing to give
// to the plan: it is left out of the records, the union, the smaller triangles and the
// split, without an error line of the roof's, but keeps its (empty) triangle list.
TEST_F(ObjectEntityRoofBooleans, APanWithoutAnOutlineIsLeftOutOfThePlanValues) {
    const Gable gable;
    const math::AABB3<float> box{{0, 0, 2.5f}, {4, 2, 3.5f}};
    writeRoof("test_no_outline", {storedPan("no_triangle", {}), storedPan("south", {gable.south()})}, box);
    ObjectEntity* entity = placeRoof("test_no_outline", ObjectEntity::kTypeRoof, box);
    ASSERT_NE(entity, nullptr);
    const std::vector<core::Boolean3D>& volumes = entity->modelBooleans();
    ASSERT_EQ(volumes.size(), 2u);
    ASSERT_TRUE(volumes[0].polygons3D().empty());
    platform::ScopedLogCapture log;

    const std::vector<ObjectEntity::RoofBoolean> records = entity->roofBooleansBinding.get();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].boolean, &volumes[1]);
    EXPECT_NEAR(entity->roofBooleans2DUnifiedBinding.get().signedArea(), 4.0f, 0.01f);
    EXPECT_EQ(entity->roofBooleans3DTrianglesWorldSmallerBinding.get().size(), 1u);
    const std::vector<ObjectEntity::RoofBooleansByRoom> split = entity->roofBooleansByRoomBinding.get();
    ASSERT_EQ(split.size(), 1u);
    ASSERT_EQ(split[0].volumes.size(), 1u);
    EXPECT_EQ(split[0].volumes[0].boolean, &volumes[1]);
    EXPECT_EQ(entity->roofOverhangsLocalBinding.get().size(), 4u);

    const ObjectEntity::TriangleLists world = entity->roofBooleans3DTrianglesWorldBinding.get();
    ASSERT_EQ(world.size(), 2u);
    EXPECT_TRUE(world[0].empty());
    EXPECT_EQ(world[1].size(), 6u);
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(ObjectEntityRoofBooleans, ChimneysAndDormersHavePansButNoSplit) {
    const Gable gable;
    writeGable("test_stack", gable);
    for (const int type : {ObjectEntity::kTypeChimney, ObjectEntity::kTypeDormer}) {
        SCOPED_TRACE(type);
        ObjectEntity* entity = placeRoof("test_stack", type, boxOf(gable));
        ASSERT_NE(entity, nullptr);
        EXPECT_EQ(entity->roofBooleansBinding.get().size(), 2u);
        EXPECT_FALSE(entity->roofBooleans2DUnifiedBinding.get().empty());
        EXPECT_EQ(entity->roofBooleans3DTrianglesWorldBinding.get().size(), 2u);
        EXPECT_EQ(entity->roofBooleans3DTrianglesWorldSmallerBinding.get().size(), 2u);
        EXPECT_EQ(entity->roofOverhangsWorldBinding.get().size(), 6u);
        EXPECT_TRUE(entity->roofBooleansByRoomBinding.get().empty());
    }
}

// Over two rooms (and beyond them): one entry per room in the storey's order, then the
// rest of the plan. Together the entries cover each pan once: the rooms' areas are cut out
// of the rest.
TEST_F(ObjectEntityRoofBooleans, TheSplitCutsEachPanByTheRoomsUnderTheRoofThenTheRest) {
    Gable gable;
    gable.x0 = -1.0f;
    gable.y0 = -1.0f;
    gable.x1 = 5.0f;
    gable.y1 = 3.0f;
    writeGable("test_house", gable);
    arch::Room* west = roomOver(0, 0, 2, 2);
    arch::Room* east = roomOver(2, 0, 4, 2);
    ASSERT_NE(west, nullptr);
    ASSERT_NE(east, nullptr);
    ObjectEntity* entity = placeRoof("test_house", ObjectEntity::kTypeRoof, boxOf(gable));
    ASSERT_NE(entity, nullptr);
    const std::vector<ObjectEntity::RoofBoolean> records = entity->roofBooleansBinding.get();
    ASSERT_EQ(records.size(), 2u);

    const std::vector<ObjectEntity::RoofBooleansByRoom> split = entity->roofBooleansByRoomBinding.get();
    ASSERT_EQ(split.size(), 3u);
    EXPECT_EQ(split[0].room, west);
    EXPECT_EQ(split[1].room, east);
    EXPECT_EQ(split[2].room, nullptr);
    for (const ObjectEntity::RoofBooleansByRoom& entry : split) {
        // Both pans reach over both rooms and beyond.
        ASSERT_EQ(entry.volumes.size(), 2u);
        EXPECT_EQ(entry.volumes[0].boolean, records[0].boolean);
        EXPECT_EQ(entry.volumes[1].boolean, records[1].boolean);
    }
    // The rest is each pan less what the two rooms' areas (which overlap along their
    // shared wall) cover of it.
    math::MultiPolygon<> rooms;
    for (arch::NodeList* list : building->currentStorey()->nodeLists())
        if (list->room() != nullptr) {
            math::MultiPolygon<> merged;
            math::Polygon<> area;
            area.outer = list->externalPolygon();
            ASSERT_TRUE(math::union_(rooms, area, merged));
            rooms.swap(merged);
        }
    for (std::size_t pan = 0; pan < 2; ++pan) {
        SCOPED_TRACE(pan);
        math::MultiPolygon<> underRooms;
        ASSERT_TRUE(math::intersection(rooms, records[pan].ring2, underRooms));
        EXPECT_NEAR(areaOf(split[2].volumes[pan].multiPolygon),
                    records[pan].ring2.signedArea() - areaOf(underRooms), 1e-3);
        for (const math::Polygon<>& piece : split[2].volumes[pan].multiPolygon)
            for (const math::Vector2<float>& inside : {math::Vector2<float>{1.0f, 0.5f}, {3.0f, 1.5f}})
                EXPECT_FALSE(piece.contains(inside));
    }
    const math::Vector2<float> westInside{1.0f, 0.5f};
    bool found = false;
    for (const math::Polygon<>& piece : split[0].volumes[0].multiPolygon)
        found = found || piece.contains(westInside);
    EXPECT_TRUE(found);

    // A roof over no room: the one entry of the rest, each pan whole.
    Gable alone = gable;
    alone.x0 = 20.0f;
    alone.x1 = 24.0f;
    writeGable("test_alone", alone);
    ObjectEntity* lone = placeRoof("test_alone", ObjectEntity::kTypeRoof, boxOf(alone));
    ASSERT_NE(lone, nullptr);
    const std::vector<ObjectEntity::RoofBooleansByRoom> outside = lone->roofBooleansByRoomBinding.get();
    ASSERT_EQ(outside.size(), 1u);
    EXPECT_EQ(outside[0].room, nullptr);
    ASSERT_EQ(outside[0].volumes.size(), 2u);
    EXPECT_NEAR(areaOf(outside[0].volumes[0].multiPolygon),
                lone->roofBooleansBinding.get()[0].ring2.signedArea(), 1e-3);
}

// A room counts when its box, up to its top slab, meets the roof's box, touching included;
// the split follows when the roof is raised off it.
TEST_F(ObjectEntityRoofBooleans, ARoomWhoseBoxOnlyTouchesTheRoofsCounts) {
    arch::Room* room = roomOver(0, 0, 4, 2);
    ASSERT_NE(room, nullptr);
    arch::NodeList* contour = nullptr;
    for (arch::NodeList* list : building->currentStorey()->nodeLists())
        if (list->room() == room) contour = list;
    ASSERT_NE(contour, nullptr);
    Gable gable;
    gable.eaves = contour->altitude() + room->height() + room->topSlabThickness();
    writeGable("test_touch", gable);
    ObjectEntity* entity = placeRoof("test_touch", ObjectEntity::kTypeRoof, boxOf(gable));
    ASSERT_NE(entity, nullptr);
    ASSERT_EQ(entity->object()->bottomAltitude(), gable.eaves);
    std::vector<ObjectEntity::RoofBooleansByRoom> split = entity->roofBooleansByRoomBinding.get();
    ASSERT_EQ(split.size(), 2u);
    EXPECT_EQ(split[0].room, room);

    entity->object()->forceTransform({{0.0f, 0.0f, 0.01f}, math::Quaternion<float>::identity()});
    split = entity->roofBooleansByRoomBinding.get();
    ASSERT_EQ(split.size(), 1u);
    EXPECT_EQ(split[0].room, nullptr);
}

// The split follows the plan: a room made under the roof, then one moved away from it.
TEST_F(ObjectEntityRoofBooleans, TheSplitFollowsRoomsMadeAndMoved) {
    const Gable gable;
    writeGable("test_follow", gable);
    ObjectEntity* entity = placeRoof("test_follow", ObjectEntity::kTypeRoof, boxOf(gable));
    ASSERT_NE(entity, nullptr);
    ASSERT_EQ(entity->roofBooleansByRoomBinding.get().size(), 1u);

    arch::Room* room = roomOver(1, 0, 3, 2);
    ASSERT_NE(room, nullptr);
    std::vector<ObjectEntity::RoofBooleansByRoom> split = entity->roofBooleansByRoomBinding.get();
    ASSERT_EQ(split.size(), 2u);
    EXPECT_EQ(split[0].room, room);

    // Every node of the room's contour moved 20 m east, out from under the roof.
    for (arch::NodeList* list : building->currentStorey()->nodeLists()) {
        if (list->room() != room) continue;
        arch::Node* node = list->firstNode();
        for (std::uint64_t i = 0; i < list->nodeCount() && node != nullptr; ++i, node = node->nextNode())
            node->setPositionWithoutCommand(node->position() + math::Vector2<float>{20.0f, 0.0f});
    }
    split = entity->roofBooleansByRoomBinding.get();
    ASSERT_EQ(split.size(), 1u);
    EXPECT_EQ(split[0].room, nullptr);
}

} // namespace
