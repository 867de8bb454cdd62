// The roof clip volumes of what stands in a roof: the opening of a roof window in the pan
// it lies on, what lies under a dormer's faces, the inside of a roof around a chimney or
// a dormer, the edge planes of their rings facing out whatever the rings' turn, and a
// re-evaluation that finds the same volumes telling nobody.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Core/Entities/Tests/ObjectEntityRoofClipVolumesTestSupport.h"
#include "Core/Scene/Boolean3D.h"
#include "Utilities/IProperty.h"
#include "Utilities/Property.h"

namespace {

using core::ObjectEntity;
using roof_clip_test::flatRing;
using roof_clip_test::inside;
using roof_clip_test::of;
using roof_clip_test::Transform;
using roof_clip_test::turnedAboutX;
using roof_clip_test::V3;
using roof_clip_test::Volumes;
using roof_test::Gable;
using roof_test::Points;
using Plane = math::Plane<float>;

bool samePlane(const Plane& a, const Plane& b) {
    return V3::isEqual(a.normal, b.normal, 1e-5f) && std::fabs(a.distance - b.distance) <= 1e-5f;
}

// The same planes, in any order.
bool samePlanes(const std::vector<Plane>& a, const std::vector<Plane>& b) {
    if (a.size() != b.size()) return false;
    for (const Plane& plane : a) {
        bool found = false;
        for (const Plane& other : b) found = found || samePlane(plane, other);
        if (!found) return false;
    }
    return true;
}

V3 centroidOf(const Points& ring) {
    V3 sum{0.0f, 0.0f, 0.0f};
    for (const V3& p : ring) sum += p;
    return sum / static_cast<float>(ring.size());
}

// Checks that the planes from `first` on are vertical, unit, and leave the ring's
// centroid on their negative side and its corners on it or within `growth` outside of it.
void expectVerticalEdgePlanesAround(const std::vector<Plane>& planes, std::size_t first, const Points& ring,
                                    float growth) {
    ASSERT_EQ(planes.size(), first + ring.size());
    const V3 centroid = centroidOf(ring);
    for (std::size_t k = first; k < planes.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(planes[k].normal.z, 0.0f, 1e-6f);
        EXPECT_NEAR(planes[k].normal.length(), 1.0f, 1e-5f);
        EXPECT_LT(planes[k].signedDistance(centroid), -0.1f);
        for (const V3& corner : ring) {
            EXPECT_LE(planes[k].signedDistance(corner), 1e-5f);
        }
        // Each plane runs along an edge, moved out by the growth.
        float nearest = 1e9f;
        for (const V3& corner : ring)
            nearest = std::min(nearest, std::fabs(planes[k].signedDistance(corner)));
        EXPECT_NEAR(nearest, growth, 2e-4f);
    }
}

class ObjectEntityRoofClipVolumeFeatures : public roof_clip_test::RoofClipWorld {
protected:
    // A flat roof over [0, 4] × [0, 4] at z = 3.
    ObjectEntity* placeFlatRoof() { return placePans("test_flat", {flatRing(0, 0, 4, 4, 3)}); }
    // A roof window: a half-metre square face around its origin, its normal up.
    ObjectEntity* placeHole(const Transform& transform, const std::string& typeName = "test_hole",
                            const Points& face = flatRing(-0.25f, -0.25f, 0.25f, 0.25f, 0.0f)) {
        writeFace(typeName, face, "b_ceiling");
        return placeModel(typeName, ObjectEntity::kTypeHole, {{-0.25f, -0.25f, 0.0f}, {0.25f, 0.25f, 0.05f}},
                          transform);
    }
};

// The opening of a window in a flat roof: from 1 cm under the pan to the plane at 0.1 along
// the face's normal, around the face grown by 1 mm.
TEST_F(ObjectEntityRoofClipVolumeFeatures, AHoleOpensThePanItLiesIn) {
    ObjectEntity* roof = placeFlatRoof();
    ObjectEntity* hole = placeHole(turnedAboutX({2.0f, 2.0f, 3.0f}, 0.0f));
    ASSERT_NE(roof, nullptr);
    ASSERT_NE(hole, nullptr);
    EXPECT_TRUE(hole->roofClipVolumesBinding.get().empty());
    const Volumes volumes = roof->roofClipVolumesBinding.get();
    ASSERT_EQ(volumes.size(), 1u);
    EXPECT_EQ(volumes[0].object, hole->object());
    const std::vector<Plane>& planes = volumes[0].planes;
    ASSERT_EQ(planes.size(), 6u);
    EXPECT_TRUE(samePlane(planes[0], Plane{{0.0f, 0.0f, -1.0f}, 2.99f}));
    EXPECT_TRUE(samePlane(planes[1], Plane{{0.0f, 0.0f, 1.0f}, -3.1f}));
    expectVerticalEdgePlanesAround(planes, 2, flatRing(1.75f, 1.75f, 2.25f, 2.25f, 3.0f), 0.001f);
    EXPECT_TRUE(inside(volumes[0], {2.2f, 2.2f, 3.0f}));
    EXPECT_FALSE(inside(volumes[0], {2.3f, 2.2f, 3.0f}));
    EXPECT_FALSE(inside(volumes[0], {2.0f, 2.0f, 2.98f}));
    EXPECT_FALSE(inside(volumes[0], {2.0f, 2.0f, 3.11f}));

    // A chimney's or a dormer's list never holds a window's opening.
    ObjectEntity* chimney = placePans("test_flat", {flatRing(0, 0, 4, 4, 3)}, {}, ObjectEntity::kTypeChimney);
    ASSERT_NE(chimney, nullptr);
    EXPECT_TRUE(of(chimney->roofClipVolumesBinding.get(), hole->object()).empty());
}

// A window's face must run with a pan, the normals less than 10 degrees apart.
TEST_F(ObjectEntityRoofClipVolumeFeatures, AHoleFacingAwayFromEveryPanGivesNothing) {
    ObjectEntity* roof = placeFlatRoof();
    ObjectEntity* hole = placeHole(turnedAboutX({2.0f, 2.0f, 3.0f}, 0.0f));
    ASSERT_NE(roof, nullptr);
    ASSERT_NE(hole, nullptr);
    struct Case {
        float degrees;
        bool cut;
    };
    for (const Case& c : {Case{9.8f, true}, Case{10.2f, false}, Case{180.0f, false}, Case{-9.8f, true}}) {
        SCOPED_TRACE(c.degrees);
        hole->object()->forceTransform(turnedAboutX({2.0f, 2.0f, 3.0f}, c.degrees));
        const Volumes volumes = roof->roofClipVolumesBinding.get();
        EXPECT_EQ(volumes.size(), c.cut ? 1u : 0u);
        if (c.cut) {
            EXPECT_TRUE(inside(volumes[0], {2.0f, 2.0f, 3.0f}));
        }
    }
}

// A window whose face is too small to keep an outline once grown (its corners within
// 2 mm of one another merge) opens nothing, rather than a slab through the whole roof.
TEST_F(ObjectEntityRoofClipVolumeFeatures, AHoleTooSmallForAnOutlineOpensNothing) {
    ObjectEntity* roof = placeFlatRoof();
    ObjectEntity* hole = placeHole(turnedAboutX({2.0f, 2.0f, 3.0f}, 0.0f), "test_tiny",
                                   flatRing(0.0f, 0.0f, 0.0015f, 0.0015f, 0.0f));
    ASSERT_NE(roof, nullptr);
    ASSERT_NE(hole, nullptr);
    ASSERT_EQ(hole->modelBooleans().size(), 1u);
    const Volumes volumes = roof->roofClipVolumesBinding.get();
    EXPECT_TRUE(volumes.empty());
    EXPECT_FALSE(roof_clip_test::insideAny(volumes, {0.5f, 0.5f, 3.0f}));
}

// A mirrored window turns its face round; it opens the same volume as its twin drawn the
// other way in its model.
TEST_F(ObjectEntityRoofClipVolumeFeatures, AMirroredHoleOpensItsTwinsVolume) {
    Gable gable;
    ObjectEntity* roof = placePans("test_gable", {gable.south(), gable.north()});
    ASSERT_NE(roof, nullptr);
    // On the south pan, which rises 45 degrees northwards, 60 cm east of the middle.
    const V3 onPan{2.6f, 0.5f, 3.0f};
    const Points face{{0.0f, -0.2f, 0.0f}, {0.5f, -0.2f, 0.0f}, {0.5f, 0.3f, 0.0f}, {0.0f, 0.3f, 0.0f}};
    // The same face drawn west of the origin, still counter-clockwise in its model: the
    // mirror brings it east, turning clockwise.
    const Points mirroredFace{
        {-0.5f, -0.2f, 0.0f}, {0.0f, -0.2f, 0.0f}, {0.0f, 0.3f, 0.0f}, {-0.5f, 0.3f, 0.0f}};
    ObjectEntity* twin = placeHole(turnedAboutX(onPan, 45.0f), "test_twin", face);
    ObjectEntity* mirrored =
        placeHole(turnedAboutX(onPan, 45.0f, {-1.0f, 1.0f, 1.0f}), "test_mirrored", mirroredFace);
    ASSERT_NE(twin, nullptr);
    ASSERT_NE(mirrored, nullptr);
    const Volumes volumes = roof->roofClipVolumesBinding.get();
    const Volumes twins = of(volumes, twin->object());
    const Volumes mirroreds = of(volumes, mirrored->object());
    ASSERT_EQ(twins.size(), 1u);
    ASSERT_EQ(mirroreds.size(), 1u);
    EXPECT_TRUE(samePlanes(twins[0].planes, mirroreds[0].planes));
    // The face's normal is the south pan's: the volume starts 1 cm behind the pan.
    const V3 normal = V3{0.0f, -1.0f, 1.0f}.normalized();
    EXPECT_TRUE(samePlane(twins[0].planes[0], Plane{-normal, normal.dot(onPan - normal * 0.01f)}));
    for (const ObjectEntity::RoofClipVolume& volume : {twins[0], mirroreds[0]}) {
        EXPECT_TRUE(inside(volume, {2.8f, 0.5f, 3.0f}));
        EXPECT_FALSE(inside(volume, {2.4f, 0.5f, 3.0f}));
    }
}

// A dormer's faces cut the roof under them: the face's plane, then vertical planes
// through the face's edges, not grown, facing out whichever way the face turns.
TEST_F(ObjectEntityRoofClipVolumeFeatures, ADormerCutsTheRoofUnderItsFaces) {
    ObjectEntity* roof = placeFlatRoof();
    ASSERT_NE(roof, nullptr);
    const Points rising{{0, 0, 0}, {1, 0, 0}, {1, 1, 0.5f}, {0, 1, 0.5f}};
    struct Case {
        const char* name;
        Points face;
        V3 scale;
    };
    const Case cases[] = {
        {"face up", rising, {1, 1, 1}},
        {"face stored the other way round: its normal points down",
         roof_test::reversedPoints(rising),
         {1, 1, 1}},
        {"mirrored", rising, {-1, 1, 1}},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string typeName = "test_dormer" + std::to_string(index);
        writeFace(typeName, c.face, "b_dormer");
        const Transform placed{
            {1.0f + static_cast<float>(index), 1.0f, 3.0f}, math::Quaternion<float>::identity(), c.scale};
        ++index;
        ObjectEntity* dormer =
            placeModel(typeName, ObjectEntity::kTypeDormer, roof_clip_test::boxOf({c.face}), placed);
        ASSERT_NE(dormer, nullptr);
        ASSERT_EQ(dormer->modelBooleans().size(), 1u);
        const Volumes volumes = of(roof->roofClipVolumesBinding.get(), dormer->object());
        ASSERT_EQ(volumes.size(), 1u);
        EXPECT_EQ(volumes[0].planes[0], dormer->modelBooleans()[0].transformedPlane(placed));
        Points world;
        for (const V3& p : c.face) world.push_back(placed.transformPoint(p));
        expectVerticalEdgePlanesAround(volumes[0].planes, 1, world, 0.0f);
    }
}

// Around a chimney or a dormer, each pan of the roof it stands in cuts it between the pan
// and the roof's bottom, within the pan's outline grown by 1 mm.
TEST_F(ObjectEntityRoofClipVolumeFeatures, ARoofCutsTheChimneyOrDormerStandingInIt) {
    const Gable gable;
    writeModel("test_stack",
               {object_test::storedMesh(
                   "stack", {object_test::storedBox("stack", "", {0, 0, 0}, {0.5f, 0.5f, 2.0f})})});
    struct Case {
        const char* name;
        int type;
        Transform roof;
    };
    const Case cases[] = {
        {"chimney", ObjectEntity::kTypeChimney, {}},
        {"dormer", ObjectEntity::kTypeDormer, {}},
        {"chimney in a mirrored roof",
         ObjectEntity::kTypeChimney,
         {{4.0f, 0.0f, 0.0f}, math::Quaternion<float>::identity(), {-1.0f, 1.0f, 1.0f}}},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform roofPlaced = c.roof;
        roofPlaced.position.x += x;
        ObjectEntity* roof = placePans("test_gable", {gable.south(), gable.north()}, roofPlaced);
        ObjectEntity* stack = placeModel("test_stack", c.type, {{0, 0, 0}, {0.5f, 0.5f, 2.0f}},
                                         {{x + 1.0f, 0.2f, 2.0f}, math::Quaternion<float>::identity()});
        x += 10.0f;
        ASSERT_NE(roof, nullptr);
        ASSERT_NE(stack, nullptr);
        // Every roof of the building gives its pans: those of this case's roof.
        const Volumes volumes = of(stack->roofClipVolumesBinding.get(), roof->object());
        ASSERT_EQ(volumes.size(), 2u);
        for (std::size_t pan = 0; pan < 2; ++pan) {
            SCOPED_TRACE(pan);
            const core::Boolean3D& boolean = roof->modelBooleans()[pan];
            const std::vector<Plane>& planes = volumes[pan].planes;
            ASSERT_GE(planes.size(), 2u);
            EXPECT_EQ(planes[0], boolean.transformedPlane(roofPlaced));
            EXPECT_EQ(planes[1], (Plane{{0.0f, 0.0f, -1.0f}, 2.5f}));
            const Points modelPan = pan == 0 ? gable.south() : gable.north();
            Points world;
            for (const V3& p : modelPan) world.push_back(roofPlaced.transformPoint(p));
            // Grown by 1 mm in the pan's plane, which rises 45 degrees: 0.7 mm in the plan
            // across the eaves and the ridge, 1 mm across the gable ends.
            const V3 centroid = centroidOf(world);
            for (std::size_t k = 2; k < planes.size(); ++k) {
                EXPECT_NEAR(planes[k].normal.z, 0.0f, 1e-6f);
                EXPECT_LT(planes[k].signedDistance(centroid), -0.4f);
                for (const V3& corner : world) EXPECT_LT(planes[k].signedDistance(corner), -0.0006f);
            }
        }
        // Inside the roof between its bottom and its pans; not above the pans, nor under
        // the bottom.
        const float mx = x - 10.0f + 1.2f;
        EXPECT_TRUE(inside(volumes[0], {mx, 0.5f, 2.8f}));
        EXPECT_FALSE(inside(volumes[0], {mx, 0.5f, 3.1f}));
        EXPECT_FALSE(inside(volumes[0], {mx, 0.5f, 2.4f}));
    }
}

// Something that reads the volumes and counts its own evaluations.
class VolumeWatcher : public utilities::PropertyOwner {
public:
    explicit VolumeWatcher(ObjectEntity& entity) : mEntity(entity) {}
    std::uint32_t evaluations = 0;

private:
    std::uint32_t seenBinding() {
        mEntity.roofClipVolumesBinding.get();
        return ++evaluations;
    }
    ObjectEntity& mEntity;

public:
    utilities::Property<std::uint32_t, VolumeWatcher, &VolumeWatcher::seenBinding, &VolumeWatcher::emptySlot>
        seen{this};
};

// Moving a window that opens nothing makes the roof look again, finding the same volumes:
// whoever reads them is not told. Moving the one that opens the roof is told.
TEST_F(ObjectEntityRoofClipVolumeFeatures, ARecomputationWithTheSameVolumesTellsNobody) {
    ObjectEntity* roof = placeFlatRoof();
    ObjectEntity* opening = placeHole(turnedAboutX({2.0f, 2.0f, 3.0f}, 0.0f));
    ObjectEntity* aside = placeHole(turnedAboutX({1.0f, 1.0f, 3.0f}, 30.0f), "test_aside");
    ASSERT_NE(roof, nullptr);
    ASSERT_NE(opening, nullptr);
    ASSERT_NE(aside, nullptr);
    VolumeWatcher watcher(*roof);
    EXPECT_EQ(watcher.seen.get(), 1u);
    const Volumes before = roof->roofClipVolumesBinding.cachedValue();
    ASSERT_EQ(before.size(), 1u);

    aside->object()->forceTransform(turnedAboutX({1.0f, 1.0f, 3.0f}, 40.0f));
    EXPECT_NE(roof->roofClipVolumesBinding.state(), utilities::IProperty::State::Clean);
    EXPECT_EQ(watcher.seen.get(), 1u);
    EXPECT_EQ(roof->roofClipVolumesBinding.state(), utilities::IProperty::State::Clean);
    EXPECT_EQ(roof->roofClipVolumesBinding.cachedValue(), before);

    opening->object()->forceTransform(turnedAboutX({2.5f, 2.0f, 3.0f}, 0.0f));
    EXPECT_EQ(watcher.seen.get(), 2u);
    EXPECT_NE(roof->roofClipVolumesBinding.cachedValue(), before);
}

} // namespace
