// The roof clip volumes between roofs: which entities have volumes, the volumes another
// roof's pans give where both roofs overlap over a room or touch, the slivers that give
// nothing, the outline of the other roof passing through, the own rooms' ceiling height,
// and the edge planes of the overlap triangles facing out.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Core/Entities/Tests/ObjectEntityRoofClipVolumesTestSupport.h"
#include "Core/Scene/Boolean3D.h"

namespace {

using core::ObjectEntity;
using roof_clip_test::flatRing;
using roof_clip_test::inside;
using roof_clip_test::insideAny;
using roof_clip_test::of;
using roof_clip_test::Transform;
using roof_clip_test::V3;
using roof_clip_test::Volumes;
using roof_test::Gable;
using roof_test::Points;

using V2 = math::Vector2<float>;

Transform at(float x, float y = 0.0f, float z = 0.0f) {
    return {{x, y, z}, math::Quaternion<float>::identity()};
}

bool hasVolumeOf(const Volumes& volumes, const arch::Object* object) {
    for (const ObjectEntity::RoofClipVolume& volume : volumes)
        if (volume.object == object) return true;
    return false;
}

class ObjectEntityRoofClipVolumes : public roof_clip_test::RoofClipWorld {
protected:
    ObjectEntity* placeGable(const std::string& typeName, const Transform& transform = {},
                             int constraintType = ObjectEntity::kTypeRoof) {
        const Gable gable;
        return placePans(typeName, {gable.south(), gable.north()}, transform, constraintType);
    }
};

// Only roofs, chimneys and dormers are cut; a roof window's entity has no volumes of its
// own (its opening is in the roof's list), nor has any other object.
TEST_F(ObjectEntityRoofClipVolumes, OnlyRoofsChimneysAndDormersHaveVolumes) {
    ASSERT_NE(roomOver(-1, -1, 5, 3), nullptr);
    ObjectEntity* covering = placeGable("test_cover");
    ASSERT_NE(covering, nullptr);
    struct Case {
        int type;
        bool cut;
    };
    const Case cases[] = {{0, false},
                          {ObjectEntity::kTypeWall, false},
                          {ObjectEntity::kTypeHole, false},
                          {ObjectEntity::kTypeRoof, true},
                          {ObjectEntity::kTypeChimney, true},
                          {ObjectEntity::kTypeDormer, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ObjectEntity* entity = placeGable("test_cover", at(2.0f), c.type);
        ASSERT_NE(entity, nullptr);
        EXPECT_EQ(!entity->roofClipVolumesBinding.get().empty(), c.cut);
        const Volumes volumes = of(entity->roofClipVolumesBinding.get(), covering->object());
        EXPECT_EQ(!volumes.empty(), c.cut);
        // Under the covering roof's pans where both overlap: x from 2 to 4.
        EXPECT_EQ(insideAny(volumes, {3.0f, 0.5f, 2.6f}), c.cut);
        EXPECT_FALSE(insideAny(volumes, {5.0f, 0.5f, 2.6f}));
        EXPECT_FALSE(insideAny(volumes, {3.0f, 0.5f, 3.2f}));
    }
}

// An object whose entity does not exist (yet) gives nothing; once it has one, it does.
TEST_F(ObjectEntityRoofClipVolumes, AnObjectWithoutEntityIsPassedOver) {
    ASSERT_NE(roomOver(-1, -1, 5, 3), nullptr);
    ObjectEntity* covering = placeGable("test_unseen");
    ASSERT_NE(covering, nullptr);
    arch::Object* unseen = covering->object();
    unseen->setUserData(nullptr);
    ObjectEntity* roof = placeGable("test_unseen", at(2.0f));
    ASSERT_NE(roof, nullptr);
    EXPECT_TRUE(roof->roofClipVolumesBinding.get().empty());

    unseen->setUserData(static_cast<core::ElementEntity*>(covering));
    ObjectEntity* twin = placeGable("test_unseen", at(2.0f));
    ASSERT_NE(twin, nullptr);
    EXPECT_TRUE(hasVolumeOf(twin->roofClipVolumesBinding.get(), unseen));
}

// The roof slides east until both overlap by a strip: a strip of about 0.005 m² per pan
// is a sliver and gives nothing, one of 0.02 m² gives volumes.
TEST_F(ObjectEntityRoofClipVolumes, AnOverlapOfAtMostAHundredthOfASquareMetreGivesNothing) {
    ASSERT_NE(roomOver(-1, -1, 9, 3), nullptr);
    ObjectEntity* covering = placeGable("test_strip");
    ObjectEntity* roof = placeGable("test_strip", at(3.995f));
    ASSERT_NE(covering, nullptr);
    ASSERT_NE(roof, nullptr);
    struct Case {
        float x;
        bool cut;
    };
    for (const Case& c : {Case{3.995f, false}, Case{3.98f, true}, Case{3.995f, false}}) {
        SCOPED_TRACE(c.x);
        roof->object()->forceTransform(at(c.x));
        const Volumes volumes = roof->roofClipVolumesBinding.get();
        EXPECT_EQ(hasVolumeOf(volumes, covering->object()), c.cut);
        EXPECT_EQ(insideAny(volumes, {3.99f, 0.5f, 2.6f}), c.cut);
    }
}

// A roof over its own rooms is cut under their ceiling height, for the rooms with a
// visible ceiling whose floor lies at its bottom (1 mm under it still counts) or above.
TEST_F(ObjectEntityRoofClipVolumes, OwnRoomsCutTheRoofUnderTheirCeilingHeight) {
    struct Case {
        const char* name;
        bool room;
        float floor;
        bool ceilingVisible;
        bool cut;
    };
    const Case cases[] = {
        {"a roof alone", false, 0.0f, true, false},
        {"a room under the roof's bottom", true, 0.0f, true, false},
        {"a floor at the roof's bottom", true, 2.5f, true, true},
        {"a floor half a millimetre under it", true, 2.4995f, true, true},
        {"a floor 2 mm under it", true, 2.498f, true, false},
        {"a hidden ceiling", true, 2.5f, false, false},
    };
    // Side by side, 15 m apart, inside the site.
    float x = -55.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        x += 15.0f;
        arch::Room* room = c.room ? roomOver(x - 1.0f, -1.0f, x + 5.0f, 3.0f, c.floor) : nullptr;
        if (room != nullptr) room->setCeilingVisibleWithoutCommand(c.ceilingVisible);
        ObjectEntity* roof = placeGable("test_own", at(x));
        ASSERT_NE(roof, nullptr);
        ASSERT_FLOAT_EQ(roof->object()->bottomAltitude(), 2.5f);
        const Volumes volumes = roof->roofClipVolumesBinding.get();
        EXPECT_EQ(!volumes.empty(), c.cut);
        if (!c.cut) continue;
        const float ceiling = room->contour()->altitude() + room->height();
        for (const ObjectEntity::RoofClipVolume& volume : volumes) {
            EXPECT_EQ(volume.object, roof->object());
            ASSERT_EQ(volume.planes.size(), 4u);
            EXPECT_EQ(volume.planes[0], (math::Plane<float>{{0.0f, 0.0f, 1.0f}, -ceiling}));
        }
        EXPECT_TRUE(insideAny(volumes, {x + 2.0f, 0.5f, 3.0f}));
        EXPECT_FALSE(insideAny(volumes, {x + 2.0f, 0.5f, ceiling + 0.1f}));
        EXPECT_FALSE(insideAny(volumes, {x + 7.0f, 0.5f, 3.0f}));
    }
}

// Outside every room the other roof's pans cut only where the roofs touch: side by side
// they do, one lifted far above the other they do not.
TEST_F(ObjectEntityRoofClipVolumes, OutsideTheRoomsOnlyRoofsThatTouchCutEachOther) {
    ObjectEntity* covering = placeGable("test_touch");
    ObjectEntity* roof = placeGable("test_touch", at(2.0f));
    ASSERT_NE(covering, nullptr);
    ASSERT_NE(roof, nullptr);
    struct Case {
        float lift;
        bool cut;
    };
    for (const Case& c : {Case{0.0f, true}, Case{10.0f, false}}) {
        SCOPED_TRACE(c.lift);
        roof->object()->forceTransform(at(2.0f, 0.0f, c.lift));
        const Volumes volumes = roof->roofClipVolumesBinding.get();
        EXPECT_EQ(hasVolumeOf(volumes, covering->object()), c.cut);
        // The covering roof is not lifted: it is cut where the other one touches it.
        EXPECT_EQ(hasVolumeOf(covering->roofClipVolumesBinding.get(), roof->object()), c.cut);
    }
}

// A single pan rising north over a room passes through a flat roof: its west edge meets
// the flat pans at (0, 2, 3). That drops its volumes, unless the crossing lies within 5 cm
// of the flat roof's own outline (here the edge of a second, smaller flat pan).
TEST_F(ObjectEntityRoofClipVolumes, AnOutlinePassingThroughDropsTheVolumesAwayFromTheOwnOutline) {
    ASSERT_NE(roomOver(0, 0, 4, 4), nullptr);
    ObjectEntity* rising = placePans("test_rising", {{{0, 0, 2}, {4, 0, 2}, {4, 4, 4}, {0, 4, 4}}});
    ASSERT_NE(rising, nullptr);
    struct Case {
        float edge;
        bool cut;
    };
    int index = 0;
    for (const Case& c : {Case{0.03f, true}, Case{0.1f, false}}) {
        SCOPED_TRACE(c.edge);
        ObjectEntity* flat =
            placePans("test_flat" + std::to_string(index++),
                      {flatRing(-1.0f, -1.0f, 3.5f, 5.0f, 3.0f), flatRing(c.edge, 1.0f, 1.0f, 3.0f, 3.0f)});
        ASSERT_NE(flat, nullptr);
        const Volumes volumes = flat->roofClipVolumesBinding.get();
        EXPECT_EQ(hasVolumeOf(volumes, rising->object()), c.cut);
        // Under the rising pan, over the room.
        EXPECT_EQ(insideAny(volumes, {2.0f, 3.5f, 3.2f}), c.cut);
    }
}

// The three vertical planes of each overlap triangle face out of it, whichever way the
// pans turn (a mirrored roof's run clockwise): the triangle's centroid lies on their
// negative side.
TEST_F(ObjectEntityRoofClipVolumes, TheEdgePlanesOfEachTriangleFaceOut) {
    ASSERT_NE(roomOver(-5, -1, 9, 3), nullptr);
    struct Case {
        const char* name;
        Transform covering;
    };
    const Case cases[] = {
        {"as modelled", at(0.0f)},
        {"mirrored", {{4.0f, 0.0f, 0.0f}, math::Quaternion<float>::identity(), {-1.0f, 1.0f, 1.0f}}},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string suffix = std::to_string(index++);
        ObjectEntity* covering = placeGable("test_cover" + suffix, c.covering);
        ObjectEntity* roof = placeGable("test_roof" + suffix, at(2.0f));
        ASSERT_NE(covering, nullptr);
        ASSERT_NE(roof, nullptr);
        const Volumes volumes = of(roof->roofClipVolumesBinding.get(), covering->object());
        int checked = 0;
        for (const ObjectEntity::RoofClipVolume& volume : volumes) {
            ASSERT_EQ(volume.planes.size(), 4u);
            // The corners where the edge planes meet in the plan.
            V2 corners[3];
            for (int k = 0; k < 3; ++k) {
                const math::Plane<float>& p = volume.planes[1 + k];
                const math::Plane<float>& q = volume.planes[1 + (k + 1) % 3];
                const float det = p.normal.x * q.normal.y - p.normal.y * q.normal.x;
                ASSERT_GT(std::fabs(det), 1e-6f);
                corners[k] = {(-p.distance * q.normal.y + q.distance * p.normal.y) / det,
                              (-q.distance * p.normal.x + p.distance * q.normal.x) / det};
            }
            const V2 centroid = (corners[0] + corners[1] + corners[2]) / 3.0f;
            for (int k = 1; k < 4; ++k) {
                EXPECT_FLOAT_EQ(volume.planes[k].normal.z, 0.0f);
                EXPECT_LT(volume.planes[k].signedDistance({centroid.x, centroid.y, 0.0f}), 0.0f) << k;
            }
            ++checked;
        }
        EXPECT_GT(checked, 0);
        // The covering roof's pans bound the volumes from above.
        EXPECT_TRUE(insideAny(volumes, {3.0f, 0.5f, 2.6f}));
        EXPECT_FALSE(insideAny(volumes, {3.0f, 0.5f, 3.2f}));
    }
}

} // namespace
