// Objects: the surfaces an object offers, the side that touches a surface and the turn
// towards it, snapping onto walls and the ground, and re-placing when a support goes.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Architecture/Tests/FakeObjectBooleans.h"
#include "Architecture/Tests/ObjectTestSupport.h"

namespace {

using model_test::at;
using model_test::Building;
using model_test::FreeWall;
using model_test::makeObject;

const math::AABB3<float> kChairBox{{-0.5f, -0.25f, 0.0f}, {0.5f, 0.25f, 1.0f}};

std::vector<std::string> namesOf(const std::vector<arch::ConstraintSurface>& surfaces) {
    std::vector<std::string> names;
    for (const arch::ConstraintSurface& surface : surfaces) names.push_back(surface.name);
    return names;
}

TEST(Object, OffersThreeSurfacesPerFaceUnlessItSitsInAWallOrHangs) {
    Building building;
    arch::Storey& storey = building.storey();
    const math::Transform3<float> placed{{1, 2, 0.5f},
                                         math::Quaternion<float>::fromAxisAngle({0, 0, 1}, 0.4f)};
    arch::Object* cupboard = makeObject(storey, arch::eObjectConstraintTypeFloor, kChairBox, placed);
    std::vector<arch::ConstraintSurface> surfaces;
    cupboard->constraintSurfaces(surfaces);
    std::vector<std::string> expected;
    for (const char* side : {"Left", "Right", "Front", "Back", "Bottom", "Top"})
        for (const char* kind : {"_sideOut", "_sideIn", "_centerOut"})
            expected.push_back(std::string(side) + kind);
    EXPECT_EQ(namesOf(surfaces), expected);

    // The top face, looked at closely: on the box's top, facing up, inside out for "_sideIn",
    // through the origin for "_centerOut".
    const arch::ConstraintSurface& top = surfaces[15];
    EXPECT_EQ(top.element, cupboard);
    EXPECT_NEAR(top.normal.z, 1.0f, 1e-6f);
    EXPECT_NEAR(top.distance, -1.5f, 1e-5f);
    EXPECT_NEAR(top.referencePoint.x, 1.0f, 1e-5f);
    EXPECT_NEAR(top.referencePoint.z, 1.5f, 1e-5f);
    EXPECT_NEAR(surfaces[16].normal.z, -1.0f, 1e-6f);
    EXPECT_NEAR(surfaces[16].distance, 1.5f, 1e-5f);
    EXPECT_NEAR(surfaces[17].distance, -0.5f, 1e-5f);
    // Every face's rectangle lies on its plane.
    for (const arch::ConstraintSurface& surface : surfaces)
        for (const math::Vector3<float>& p : surface.storedShape()[0].outer)
            EXPECT_NEAR(surface.normal.dot(p) + surface.distance, 0.0f, 1e-5f) << surface.name;

    // A mirrored twin offers the same surfaces.
    math::Transform3<float> mirrored = placed;
    mirrored.scale.x = -1.0f;
    arch::Object* twin = makeObject(storey, arch::eObjectConstraintTypeFloor, kChairBox, mirrored);
    std::vector<arch::ConstraintSurface> twins;
    twin->constraintSurfaces(twins);
    ASSERT_EQ(twins.size(), surfaces.size());
    for (std::size_t i = 0; i < twins.size(); ++i) {
        twins[i].element = cupboard;
        EXPECT_EQ(twins[i], surfaces[i]) << surfaces[i].name;
    }

    for (int type : {arch::eObjectConstraintTypeInWall, arch::eObjectConstraintTypeCeiling,
                     arch::eObjectConstraintTypeRoomFloor, arch::eObjectConstraintTypeSingleSurface}) {
        SCOPED_TRACE(type);
        std::vector<arch::ConstraintSurface> none;
        makeObject(storey, type, kChairBox, placed)->constraintSurfaces(none);
        EXPECT_TRUE(none.empty());
    }
}

// A roof stretched to twice its height over a flat pan at 1 m (2 m once placed): its cut
// volumes become surfaces named after them, the points above the pan lifted by the
// stretch of their height above it.
TEST(Object, ARoofOffersItsCutVolumesLiftedOntoItsPans) {
    Building building;
    model_test::FakeObjectBooleans booleans;
    arch::CutVolume pan;
    pan.kind = arch::CutVolume::kRoofPan;
    pan.name = "b_roof";
    pan.polygons = {{{-2, -2, 1}, {2, -2, 1}, {2, 2, 1}, {-2, 2, 1}}};
    pan.plane = {{0, 0, 1}, -1};
    arch::CutVolume rooftop;
    rooftop.name = "b_rooftop";
    rooftop.polygons = {{{-1, -1, 1.5f}, {1, -1, 1.5f}, {1, 1, 1.5f}, {-1, 1, 1.5f}}};
    rooftop.plane = {{0, 0, 1}, -1.5f};
    booleans.models["roof"] = {pan, rooftop};
    const math::Transform3<float> stretched{{3, 4, 0}, {}, {1, 1, 2}};
    arch::Object* roof = makeObject(building.storey(), arch::eObjectConstraintTypeRoof,
                                    {{-2, -2, 0}, {2, 2, 1.5f}}, stretched, "roof");

    ASSERT_EQ(roof->roofPanPlanesLocal().size(), 1u);
    EXPECT_EQ(roof->roofPanPlanesLocal()[0], pan.plane);
    ASSERT_EQ(roof->roofPanPlanesMultiPoly2DLocalBigger().size(), 1u);
    EXPECT_NEAR(roof->roofPanPlanesMultiPoly2DLocalBigger()[0][0].outer[0].x, -2.1f, 1e-5f) << "grown by 0.1";

    std::vector<arch::ConstraintSurface> surfaces;
    roof->constraintSurfaces(surfaces);
    ASSERT_EQ(surfaces.size(), 20u) << "the 18 surfaces of its box, then its volumes";
    const arch::ConstraintSurface& onPan = surfaces[18];
    const arch::ConstraintSurface& above = surfaces[19];
    EXPECT_EQ(onPan.name, "Boolean_b_roof");
    EXPECT_EQ(above.name, "Boolean_b_rooftop");
    // On the pan: not above it, so only placed (z 1 doubled).
    EXPECT_NEAR(onPan.storedShape()[0].outer[0].z, 2.0f, 1e-5f);
    // 0.5 above the pan in the model, 1.0 once stretched: lifted by (1.0 - 0.5) / 2 to
    // 1.75, placed at 3.5.
    for (const math::Vector3<float>& p : above.storedShape()[0].outer) EXPECT_NEAR(p.z, 3.5f, 1e-5f);
    EXPECT_NEAR(above.storedShape()[0].outer[0].x, 2.0f, 1e-5f) << "moved with the roof";
    EXPECT_NEAR(above.normal.z, 1.0f, 1e-6f);
    EXPECT_NEAR(above.distance, -3.5f, 1e-5f);
    EXPECT_NEAR(above.referencePoint.x, 3.0f, 1e-5f);
    EXPECT_NEAR(above.referencePoint.y, 4.0f, 1e-5f);
    EXPECT_NEAR(above.referencePoint.z, 3.5f, 1e-5f);
}

TEST(Object, TouchingSideIsTheFaceTurnedTowardsTheSurface) {
    const math::Quaternion<float> quarter = math::Quaternion<float>::fromAxisAngle({0, 0, 1}, 1.5707964f);
    struct Case {
        const char* name;
        math::Vector3<float> direction; // the surface's normal negated
        math::Quaternion<float> orientation;
        int type;
        int side;
    };
    const Case cases[] = {
        {"down onto a floor", {0, 0, -1}, {}, arch::eObjectConstraintTypeFloor, arch::eObjectSideBottom},
        {"towards +x", {1, 0, 0}, {}, arch::eObjectConstraintTypeFloor, arch::eObjectSideRight},
        {"towards +x, turned a quarter",
         {1, 0, 0},
         quarter,
         arch::eObjectConstraintTypeFloor,
         arch::eObjectSideFront},
        {"diagonal: the first of two equal faces",
         {1, 1, 0},
         {},
         arch::eObjectConstraintTypeFloor,
         arch::eObjectSideRight},
        {"an opening backs onto walls",
         {1, 0, 0},
         {},
         arch::eObjectConstraintTypeInWall,
         arch::eObjectSideBack},
        {"an opening on a floor",
         {0, 0, -1},
         {},
         arch::eObjectConstraintTypeInWallOrTopSlab,
         arch::eObjectSideBottom},
        {"hung objects touch with their bottom",
         {0, 0, 1},
         {},
         arch::eObjectConstraintTypeCeiling,
         arch::eObjectSideBottom},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(arch::Object::touchingSide(c.direction, c.orientation, c.type), c.side);
    }
}

TEST(Object, OrientationFacingTurnsTheSideTowardsTheDirection) {
    const math::Quaternion<float> tilted = math::Quaternion<float>::fromAxisAngle({1, 0, 0}, 0.3f) *
                                           math::Quaternion<float>::fromAxisAngle({0, 0, 1}, 0.5f);
    // The back turns to face +x: a quarter turn clockwise.
    math::Quaternion<float> q = arch::Object::orientationFacing({1, 0, 0}, {}, arch::eObjectSideBack,
                                                                arch::eObjectConstraintTypeInWall);
    const math::Vector3<float> back = q.rotate({0, 1, 0});
    EXPECT_NEAR(back.x, 1.0f, 1e-5f);
    EXPECT_NEAR(back.y, 0.0f, 1e-5f);
    // The left side onto a sloping direction: turned about z, then tilted.
    const math::Vector3<float> slope = math::Vector3<float>{0, 1, -1}.normalized();
    q = arch::Object::orientationFacing(slope, {}, arch::eObjectSideLeft, arch::eObjectConstraintTypeFloor);
    const math::Vector3<float> left = q.rotate({-1, 0, 0});
    EXPECT_NEAR(left.x, slope.x, 1e-5f);
    EXPECT_NEAR(left.y, slope.y, 1e-5f);
    EXPECT_NEAR(left.z, slope.z, 1e-5f);
    // Resting on its bottom an object keeps its orientation; one resting on a single
    // surface keeps only its turn about z.
    EXPECT_EQ(arch::Object::orientationFacing({0, 0, -1}, tilted, arch::eObjectSideBottom,
                                              arch::eObjectConstraintTypeFloor),
              tilted);
    q = arch::Object::orientationFacing({0, 0, -1}, tilted, arch::eObjectSideBottom,
                                        arch::eObjectConstraintTypeSingleSurface);
    EXPECT_NEAR(q.x, 0.0f, 1e-6f);
    EXPECT_NEAR(q.y, 0.0f, 1e-6f);
    EXPECT_NEAR(q.rotate({1, 0, 0}).z, 0.0f, 1e-6f);
}

// Walls along both axes meeting at the origin: (0, 4) - (0, 0) - (4, 0), 0.1 m on each
// side of their axes, so that the inner faces lie at x = 0.1 and y = 0.1.
struct Corner {
    Corner() : sketch(building) {
        path = sketch.path({{0, 4}, {0, 0}, {4, 0}});
        sketch.build();
    }

    Building building;
    model_test::Sketch sketch;
    arch::NodeList* path = nullptr;
};

TEST(Object, SnapsIntoACornerOntoTheGroundAndBothWalls) {
    Corner corner;
    const math::Transform3<float> wanted = at(0.7f, 0.45f, 0.2f);
    arch::Object* cupboard =
        makeObject(corner.building.storey(), arch::eObjectConstraintTypeFloor, kChairBox, wanted);
    arch::Object::SnapOptions options;
    options.distance = 1.0f;
    options.overlap = true;
    options.anchorToBottom = true;
    std::vector<arch::ConstraintSurface> surfaces;
    std::vector<arch::ObjectConstraint2> constraints;
    const math::Transform3<float> snapped =
        cupboard->snap(wanted, wanted, {}, {}, options, surfaces, constraints);
    EXPECT_NEAR(snapped.position.x, 0.1f + 0.5f, 1e-5f);
    EXPECT_NEAR(snapped.position.y, 0.1f + 0.25f, 1e-5f);
    EXPECT_NEAR(snapped.position.z, 0.0f, 1e-6f);
    // The ground first, the walls last.
    EXPECT_EQ(namesOf(surfaces),
              (std::vector<std::string>{"Ground", "eNodeAnchorSideLeft_side", "eNodeAnchorSideLeft_side"}));
    ASSERT_EQ(constraints.size(), 3u);
    EXPECT_EQ(constraints[0].element, nullptr);
    EXPECT_NE(constraints[1].element, constraints[2].element);

    // Set as its constraints, they place the cupboard where the snap did.
    cupboard->setConstraints2Value(constraints);
    const math::Transform3<float> placed = cupboard->transform();
    EXPECT_NEAR(placed.position.x, snapped.position.x, 1e-4f);
    EXPECT_NEAR(placed.position.y, snapped.position.y, 1e-4f);
    EXPECT_NEAR(placed.position.z, snapped.position.z, 1e-4f);
}

// Stick makes the first surface strict, first mode the following ones: a strict surface
// is one the box was pushed into from in front, never one still ahead of it.
TEST(Object, SnapStickAndFirstModeMakeTheFirstAndTheNextSurfacesStrict) {
    struct Case {
        const char* name;
        float y; // the wall's left face is at y = 0.1; the chair's front 0.25 before y
        bool stick;
        bool firstMode;
        math::Vector3<float> expected;
        std::size_t surfaces;
    };
    const Case cases[] = {
        {"pushed into the wall, stick: the wall, then the ground loosely",
         0.3f,
         true,
         false,
         {2, 0.35f, 0},
         2},
        {"pushed into the wall, stick and first mode: the wall only", 0.3f, true, true, {2, 0.35f, 0.2f}, 1},
        {"short of the wall, stick: nothing is strictly reached", 0.4f, true, false, {2, 0.4f, 0.2f}, 0},
        {"short of the wall, no stick: the wall and the ground", 0.4f, false, false, {2, 0.35f, 0}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreeWall plan;
        arch::Object* chair =
            makeObject(plan.storey(), arch::eObjectConstraintTypeFloor, kChairBox, at(2, 0.5f, 0.2f));
        arch::Object::SnapOptions options;
        options.distance = 1.0f;
        options.stick = c.stick;
        options.firstMode = c.firstMode;
        options.overlap = true;
        options.anchorToBottom = true;
        std::vector<arch::ConstraintSurface> surfaces;
        std::vector<arch::ObjectConstraint2> constraints;
        const math::Transform3<float> snapped =
            chair->snap(at(2, 0.5f, 0.2f), at(2, c.y, 0.2f), {}, {}, options, surfaces, constraints);
        EXPECT_NEAR(snapped.position.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(snapped.position.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(snapped.position.z, c.expected.z, 1e-5f);
        EXPECT_EQ(surfaces.size(), c.surfaces);
        EXPECT_EQ(constraints.size(), c.surfaces);
    }
}

TEST(Object, ReleasingASupportDropsItsEntriesAndRestsOnWhatRemains) {
    FreeWall plan;
    arch::Object* shelf =
        makeObject(plan.storey(), arch::eObjectConstraintTypeFloor, kChairBox, at(2, 0.35f, 0));
    std::vector<arch::ObjectConstraint2> both{{nullptr, "Ground", {}},
                                              {plan.start, "eNodeAnchorSideLeft_side", {}}};
    for (arch::ObjectConstraint2& constraint : both)
        shelf->localTransform(constraint, shelf->modelBox(), at(2, 0.35f, 0));
    shelf->setConstraints2Value(both);
    plan.building.openGroup();

    shelf->releaseAndResnap(plan.start);
    ASSERT_EQ(shelf->constraints2().size(), 1u);
    EXPECT_EQ(shelf->constraints2()[0].surfaceId, "Ground");
    EXPECT_TRUE(plan.start->objects().empty());
    EXPECT_NEAR(shelf->transform().position.y, 0.35f, 1e-4f) << "left where it stood";

    plan.building.history.undo();
    EXPECT_EQ(shelf->constraints2(), both);
    EXPECT_EQ(plan.start->objects(), std::vector<arch::Object*>{shelf});

    // Without surface constraints there is nothing to release.
    arch::Object* loose = makeObject(plan.storey(), arch::eObjectConstraintTypeFloor, kChairBox, at(2, 3, 0));
    EXPECT_TRUE(loose->constraintWithout(plan.start).name.empty());
}

// ---- The storey's solver, on surfaces made for the purpose ----

// A square of side 10 around the origin at height z, facing up.
arch::ConstraintSurface floorAt(float z, const char* name = "floor") {
    arch::ConstraintSurface::Shape shape(1);
    shape[0].outer = {{-5, -5, z}, {5, -5, z}, {5, 5, z}, {-5, 5, z}};
    return {nullptr, name, {0, 0, 1}, -z, shape, {0, 0, z}};
}

// A ceiling: the same square facing down.
arch::ConstraintSurface ceilingAt(float z) {
    arch::ConstraintSurface::Shape shape(1);
    shape[0].outer = {{-5, 5, z}, {5, 5, z}, {5, -5, z}, {-5, -5, z}};
    return {nullptr, "ceiling", {0, 0, -1}, z, shape, {0, 0, z}};
}

// A wall face in the plane x = at, facing -x, from the ground to 3 m.
arch::ConstraintSurface wallAt(float x) {
    arch::ConstraintSurface::Shape shape(1);
    shape[0].outer = {{x, -5, 0}, {x, 5, 0}, {x, 5, 3}, {x, -5, 3}};
    return {nullptr, "wall", {-1, 0, 0}, x, shape, {x, 0, 0}};
}

TEST(Storey, SnapToSurfacesMovesTheBoxOntoTheCandidates) {
    // A 1 m cube standing 0.2 above the floor and 0.1 into the wall at x = 0.8, which it
    // did not reach before the move. A surface in front of the box lies at a negative
    // distance along its normal, one the box went into at a positive one; strict rules
    // take only the latter.
    const math::AABB3<float> cube{{-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 1.0f}};
    const math::Transform3<float> start = at(0.4f, 0, 0.2f);
    struct Case {
        const char* name;
        std::vector<arch::ConstraintSurface> candidates;
        float reach;
        bool strictFirst;
        bool strictNext;
        int type;
        std::vector<std::string> snapped;
        math::Vector3<float> position;
    };
    const Case cases[] = {
        {"no candidate", {}, 1.0f, false, false, 0, {}, {0.4f, 0, 0.2f}},
        {"down onto the floor", {floorAt(0)}, 1.0f, false, false, 0, {"floor"}, {0.4f, 0, 0}},
        {"the floor lies behind: strict rules refuse it",
         {floorAt(0)},
         1.0f,
         true,
         true,
         0,
         {},
         {0.4f, 0, 0.2f}},
        {"the floor lies beyond half the reach", {floorAt(0)}, 0.3f, false, false, 0, {}, {0.4f, 0, 0.2f}},
        {"strict for the first: the wall gone into, then the floor",
         {floorAt(0), wallAt(0.8f)},
         1.0f,
         true,
         false,
         0,
         {"floor", "wall"},
         {0.3f, 0, 0}},
        {"strict for both: the wall only",
         {floorAt(0), wallAt(0.8f)},
         1.0f,
         true,
         true,
         0,
         {"wall"},
         {0.3f, 0, 0.2f}},
        {"one surface only for type 7",
         {floorAt(0), wallAt(0.8f)},
         1.0f,
         false,
         false,
         7,
         {"wall"},
         {0.3f, 0, 0.2f}},
        {"two floors as near: the later one",
         {floorAt(0.1f, "first"), floorAt(0.3f, "second")},
         1.0f,
         false,
         false,
         0,
         {"second"},
         {0.4f, 0, 0.3f}},
        {"one normal once, its opposite never",
         {floorAt(0), floorAt(0.1f), ceilingAt(1.5f)},
         1.0f,
         false,
         false,
         0,
         {"floor"},
         {0.4f, 0, 0.1f}},
        {"a floor beats a slab top",
         {floorAt(0), floorAt(0, "topSlabTop")},
         1.0f,
         false,
         false,
         0,
         {"floor"},
         {0.4f, 0, 0}},
        {"a roof prefers the slab top",
         {floorAt(0, "topSlabTop"), floorAt(0)},
         1.0f,
         false,
         false,
         5,
         {"topSlabTop"},
         {0.4f, 0, 0}},
    };
    Building building;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        arch::Storey::SurfaceSnap snap;
        snap.firstSurfaceBox = snap.nextSurfaceBox = [&cube](const arch::ConstraintSurface&,
                                                             const math::Transform3<float>&) { return cube; };
        snap.previousTransform = at(0, 0, 0.2f);
        snap.maxDistance = c.reach;
        snap.strictFirst = c.strictFirst;
        snap.strictNext = c.strictNext;
        snap.requireOverlap = true;
        snap.constraintType = c.type;
        std::vector<arch::ConstraintSurface> snapped{floorAt(9)};
        const math::Transform3<float> result =
            building.storey().snapToSurfaces(snap, start, c.candidates, snapped);
        std::vector<std::string> names = namesOf(snapped);
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.snapped);
        EXPECT_NEAR(result.position.x, c.position.x, 1e-6f);
        EXPECT_NEAR(result.position.y, c.position.y, 1e-6f);
        EXPECT_NEAR(result.position.z, c.position.z, 1e-6f);
    }
}

TEST(Storey, SnapToSurfacesMovesByExactlyTheDistance) {
    // The 0.001 that the search adds to try a candidate is not in the result.
    Building building;
    arch::Storey::SurfaceSnap snap;
    snap.firstSurfaceBox =
        snap.nextSurfaceBox = [](const arch::ConstraintSurface&, const math::Transform3<float>&) {
            return math::AABB3<float>{{-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 1.0f}};
        };
    snap.maxDistance = 1.0f;
    snap.requireOverlap = true;
    std::vector<arch::ConstraintSurface> snapped;
    const math::Transform3<float> result =
        building.storey().snapToSurfaces(snap, at(0, 0, 0.2f), {floorAt(0)}, snapped);
    EXPECT_EQ(result.position.z, 0.0f);
}

} // namespace
