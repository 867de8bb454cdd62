// The storey's gathering of the surfaces objects rest on: walls through their nodes,
// other objects, the environment and rooms, as the switches select them.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Architecture/Environment.h"
#include "Architecture/Tests/FakeObjectBooleans.h"
#include "Architecture/Tests/ObjectTestSupport.h"

namespace {

using model_test::at;
using model_test::Building;
using model_test::FreeWall;
using model_test::makeObject;
using Selection = arch::Storey::SurfaceSelection;

// The box is centred on the origin in plan and stands on z = 0, so a chair placed at (2, 2, 0)
// spans x 1.5 to 2.5, y 1.75 to 2.25 and z 0 to 1. The expected counts and near boxes below rely
// on this.
const math::AABB3<float> kChairBox{{-0.5f, -0.25f, 0.0f}, {0.5f, 0.25f, 1.0f}};

// Keeps the gathering's order and any repeats, so comparing the result with an expected list
// checks sequence and number as well as the names.
std::vector<std::string> namesOf(const std::vector<arch::ConstraintSurface>& surfaces) {
    std::vector<std::string> names;
    for (const arch::ConstraintSurface& surface : surfaces) names.push_back(surface.name);
    return names;
}

// Each case builds a fresh wall and gathers with one selection. The ground is expected in every
// case, last in the list, so an empty result would be a failure even with the wall filtered out.
TEST(Storey, WallSurfacesFollowTheSwitches) {
    struct Case {
        const char* name;
        Selection select;
        bool hideWall;
        std::vector<std::string> expected;
    };
    // Starts from a default Selection, so a case states just the switches it turns on and
    // everything else stays at its default.
    const auto make = [](auto&& set) {
        Selection s;
        set(s);
        return s;
    };
    const Case cases[] = {
        {"every switch off", {}, false, {"Ground"}},
        {"sides",
         make([](Selection& s) { s.wallSides = true; }),
         false,
         {"eNodeAnchorSideLeft_side", "eNodeAnchorSideRight_side", "Ground"}},
        {"centres",
         make([](Selection& s) { s.wallCenters = true; }),
         false,
         {"eNodeAnchorSideLeft_center", "eNodeAnchorSideRight_center", "Ground"}},
        {"roof edges",
         make([](Selection& s) { s.roofEdges = true; }),
         false,
         {"eNodeAnchorSideLeft_roof_edge", "eNodeAnchorSideRight_roof_edge", "Ground"}},
        {"sides facing a point north of the wall",
         make([](Selection& s) {
             // The viewpoint lies at y = 3, on the left side's side of the wall. The right side
             // looks the other way and is dropped, though wallSides alone would give both.
             s.wallSides = true;
             s.facingOnly = true;
             s.viewpoint = {2, 3, 1};
         }),
         false,
         {"eNodeAnchorSideLeft_side", "Ground"}},
        {"a point on the face's foot faces nothing",
         make([](Selection& s) {
             // This viewpoint lies in the plane of the left face, so its distance to that face is
             // zero, and zero does not count as facing. The right face is turned away, which
             // leaves the ground alone.
             s.wallSides = true;
             s.facingOnly = true;
             s.viewpoint = {0, 0.1f, 0};
         }),
         false,
         {"Ground"}},
        {"shown walls only, the wall hidden",
         make([](Selection& s) {
             // Hiding the wall matters because visibleOnly is set as well. The ground remains,
             // since the environment's surface does not depend on the wall being shown.
             s.wallSides = true;
             s.visibleOnly = true;
         }),
         true,
         {"Ground"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreeWall plan;
        // The scene is not passed to the storey, so it has to be in scope before the surfaces are
        // gathered and stay there until they have been.
        model_test::FakeVisibility scene;
        if (c.hideWall) scene.hidden.insert(plan.wall());
        std::vector<arch::ConstraintSurface> surfaces;
        plan.storey().constraintSurfaces(c.select, surfaces);
        EXPECT_EQ(namesOf(surfaces), c.expected);
        // A wall's surfaces name the start node as their element, not the wall itself, while the
        // environment's surface has no element. Code that maps a surface back to its source has to
        // handle both.
        for (const arch::ConstraintSurface& surface : surfaces)
            EXPECT_EQ(surface.element, surface.name == "Ground" ? nullptr : plan.start) << surface.name;
    }
}

// Two paths on the same two control points, the second inside the first's height: the
// control points cut the wall into a stack of pieces, and the first path's node dresses
// more than one of them. Its surfaces are gathered once.
TEST(Storey, ANodeDressingSeveralPiecesGivesItsSurfacesOnce) {
    Building building;
    model_test::Sketch sketch(building);
    arch::NodeList* tall = sketch.path({{0, 0}, {4, 0}});
    // The height is changed between the two path calls so that the second path is lower than the
    // first. Setting it before both would leave no stack of pieces to test.
    sketch.plan.height = 0.5f;
    sketch.path({{0, 0}, {4, 0}}, 1.0f);
    sketch.build();
    arch::Node* node = tall->firstNode();
    // Counts the non-slab pieces whose left side at the first end is anchored to the tall path's
    // node. Pieces dressed by the other path's node do not count.
    int dressed = 0;
    for (arch::Wall* piece : model_test::piecesBetween(sketch.at({0, 0}), sketch.at({4, 0}))) {
        arch::NodeAnchorSide* side = piece->nodeAnchorSide(0, arch::eWallSideLeft);
        if (!piece->isSlab() && side != nullptr && side->anchor()->node() == node) ++dressed;
    }
    // The test needs a node that dresses at least two pieces. With one piece the node would be
    // visited once and a duplicate could not arise, so the checks below would prove nothing.
    ASSERT_GE(dressed, 2);

    std::vector<arch::ConstraintSurface> offered;
    node->constraintSurfaces(offered);
    // A surface the caller holds already is not added again either.
    std::vector<arch::ConstraintSurface> surfaces{offered[2]};
    // The surface put in beforehand must be a left side, because wallSides gathers that kind
    // again. With another kind the gathering would not meet the one already held.
    ASSERT_EQ(offered[2].name, "eNodeAnchorSideLeft_side");
    Selection select;
    select.wallSides = true;
    building.storey().constraintSurfaces(select, surfaces);
    // Compares every pair once by full equality, including the surface the caller brought along.
    for (std::size_t i = 0; i < surfaces.size(); ++i)
        for (std::size_t j = i + 1; j < surfaces.size(); ++j)
            EXPECT_FALSE(surfaces[i] == surfaces[j]) << i << " " << j;
    // Each left side the node offers must occur exactly once: a count of 0 means it was lost, a
    // count of 2 that it was gathered twice.
    std::size_t sides = 0;
    for (const arch::ConstraintSurface& surface : offered) {
        if (surface.name != "eNodeAnchorSideLeft_side") continue;
        ++sides;
        EXPECT_EQ(std::count(surfaces.begin(), surfaces.end(), surface), 1);
    }
    // At least two different surfaces share this name, so duplicates have to be told apart by the
    // whole surface. Dropping repeats by name would lose one piece's side and fail the count
    // above.
    EXPECT_GE(sides, 2u) << "one per piece of the stack";
}

// The virtual plane replaces the ground when three things hold together: plan mode, visibleOnly
// and a level clearly off the ground. The last two cases each take one of them away and get the
// ground back.
TEST(Storey, TheEnvironmentSurfaceFollowsTheView) {
    struct Case {
        const char* name;
        arch::EditionMode mode;
        bool visibleOnly;
        // The site's altitude. At 0.0005 it is half a millimetre, which counts as ground level, so
        // the surface must lie at exactly 0 and not at 0.0005.
        float level;
        const char* surface;
        float z;
    };
    const Case cases[] = {
        {"plan view of an upper level", arch::eEditionModePlan, true, 3.0f, "Virtual2D", 3.0f},
        {"plan view of a level within a millimetre of the ground", arch::eEditionModePlan, true, 0.0005f,
         "Ground", 0.0f},
        {"3D view", arch::eEditionMode3D, true, 3.0f, "Ground", 0.0f},
        {"every element, shown or not", arch::eEditionModePlan, false, 3.0f, "Ground", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Building building;
        // Neither fake is handed to the storey, so both must exist, with mode and altitude set,
        // before the gathering asks for them.
        model_test::FakeApplication application;
        model_test::FakeSite site;
        application.mode.set(c.mode);
        site.altitude.set(c.level);
        Selection select;
        select.visibleOnly = c.visibleOnly;
        std::vector<arch::ConstraintSurface> surfaces;
        building.storey().constraintSurfaces(select, surfaces);
        // Stops the case here unless there is exactly one surface, since the lines below index the
        // first. It also shows that the ground and the virtual plane are not offered together.
        ASSERT_EQ(surfaces.size(), 1u);
        EXPECT_EQ(surfaces[0].name, c.surface);
        EXPECT_EQ(surfaces[0].element, nullptr);
        EXPECT_EQ(surfaces[0].referencePoint.z, c.z);
    }
}

TEST(Storey, ObjectSurfacesFollowTheSwitches) {
    struct Case {
        const char* name;
        Selection select;
        bool excludeChair;
        bool hideChair;
        // Surfaces gathered from each object.
        std::size_t fromChair;
        std::size_t fromRoof;
    };
    const auto make = [](auto&& set) {
        Selection s;
        set(s);
        return s;
    };
    const Case cases[] = {
        {"outer sides of other objects", make([](Selection& s) {
             // One switch chooses which faces to take and the other which objects to take them
             // from; both are needed. The box gives 6 outer sides, and the next case, with no kind
             // of object admitted, gives 0.
             s.objectSidesOut = true;
             s.otherObjects = true;
         }),
         false, false, 6, 0},
        {"outer sides, but no kind of object admitted", make([](Selection& s) { s.objectSidesOut = true; }),
         false, false, 0, 0},
        {"outer sides of roofs", make([](Selection& s) {
             // Roofs are admitted by their own switches, not by otherObjects: rooftopBooleans lets
             // the roof in here, while the chair gives nothing. The next case admits it through
             // roofBooleans instead.
             s.objectSidesOut = true;
             s.rooftopBooleans = true;
         }),
         false, false, 0, 6},
        {"centre planes and inner sides of everything", make([](Selection& s) {
             // The two face switches add up: together they give 12 surfaces per object, twice the
             // 6 that the outer sides give alone.
             s.objectCentersOut = true;
             s.objectSidesIn = true;
             s.otherObjects = true;
             s.roofBooleans = true;
         }),
         false, false, 12, 12},
        {"the object being placed is left out", make([](Selection& s) {
             s.objectSidesOut = true;
             s.otherObjects = true;
         }),
         true, false, 0, 0},
        {"shown objects only", make([](Selection& s) {
             // The roof's 0 comes from no roof switch being on, while the chair's comes from being
             // hidden. Without the hiding the chair would give 6, as in the first case.
             s.objectSidesOut = true;
             s.otherObjects = true;
             s.visibleOnly = true;
         }),
         false, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Building building;
        arch::Storey& storey = building.storey();
        model_test::FakeVisibility scene;
        arch::Object* chair = makeObject(storey, arch::eObjectConstraintTypeFloor, kChairBox, at(0, 0, 0));
        arch::Object* roof = makeObject(storey, arch::eObjectConstraintTypeRoof, kChairBox, at(5, 5, 0));
        // The case's selection is copied because the chair to exclude does not exist until this
        // iteration has created it.
        Selection select = c.select;
        if (c.excludeChair) select.excluded = chair;
        if (c.hideChair) scene.hidden.insert(chair);
        std::vector<arch::ConstraintSurface> surfaces;
        storey.constraintSurfaces(select, surfaces);
        // Surfaces are tallied by element, with the ground under the null key. Reading an object
        // that gave no surface creates a count of 0, which is what the empty cases expect.
        std::map<arch::Element*, std::size_t> counts;
        for (const arch::ConstraintSurface& surface : surfaces) ++counts[surface.element];
        EXPECT_EQ(counts[chair], c.fromChair);
        EXPECT_EQ(counts[roof], c.fromRoof);
        EXPECT_EQ(surfaces.back().name, "Ground") << "objects before the environment";
    }
}

// Two rooms side by side, 2.5 m high with their default 0.25 m slabs.
struct TwoRooms {
    TwoRooms() : sketch(building) {
        // The room pointers are taken before build runs and are later compared with the elements
        // the surfaces report, so build has to keep these same rooms.
        first = sketch.room({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
        second = sketch.room({{5, 0}, {8, 0}, {8, 3}, {5, 3}});
        sketch.build();
    }

    // The building must stay declared before the sketch: members are initialised in declaration
    // order, and the sketch is constructed on the building.
    Building building;
    model_test::Sketch sketch;
    arch::Room* first = nullptr;
    arch::Room* second = nullptr;
};

// Slab tops need no switch: they come with a default selection, after the ground and in the order
// the rooms were sketched. The first lies at 2.5 + 0.25 = 2.75 m.
TEST(Storey, EverySwitchOffGivesTheGroundThenEachRoomsSlabTop) {
    TwoRooms plan;
    std::vector<arch::ConstraintSurface> surfaces;
    plan.building.storey().constraintSurfaces({}, surfaces);
    EXPECT_EQ(namesOf(surfaces), (std::vector<std::string>{"Ground", "topSlabTop", "topSlabTop"}));
    ASSERT_EQ(surfaces.size(), 3u);
    EXPECT_EQ(surfaces[1].element, plan.first);
    EXPECT_EQ(surfaces[2].element, plan.second);
    EXPECT_FLOAT_EQ(surfaces[1].referencePoint.z, 2.75f);
}

TEST(Storey, RoomSurfacesFollowTheSwitchesAndTheScene) {
    struct Case {
        const char* name;
        // The first two flags switch kinds of surface on, visibleOnly decides whether the scene is
        // asked at all, and the hide flags say what the scene conceals. There is none for the slab
        // top among the switches, as it is offered by default.
        bool floors;
        bool ceilings;
        bool visibleOnly;
        bool hideRoom, hideCeiling, hideSlabTop;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"floor, slab top and ceiling",
         true,
         true,
         false,
         false,
         false,
         false,
         {"Ground", "floor", "topSlabTop", "ceiling"}},
        {"the scene hides the ceiling",
         true,
         true,
         true,
         false,
         true,
         false,
         {"Ground", "floor", "topSlabTop"}},
        {"the scene hides the slab top", true, false, true, false, false, true, {"Ground", "floor"}},
        {"the scene hides the room", true, true, true, true, false, false, {"Ground"}},
        {"hidden in the scene but every element counts",
         false,
         true,
         false,
         false,
         true,
         true,
         {"Ground", "topSlabTop", "ceiling"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Building building;
        model_test::Sketch sketch(building);
        arch::Room* room = sketch.room({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
        sketch.build();
        model_test::FakeVisibility scene;
        // Hiding the room takes away its floor, slab top and ceiling together, while the other two
        // sets each remove a single surface. With visibleOnly off, as in the last case, none of
        // them has an effect.
        if (c.hideRoom) scene.hidden.insert(room);
        if (c.hideCeiling) scene.hiddenCeilings.insert(room);
        if (c.hideSlabTop) scene.hiddenSlabTops.insert(room);
        Selection select;
        select.floors = c.floors;
        select.ceilings = c.ceilings;
        select.visibleOnly = c.visibleOnly;
        std::vector<arch::ConstraintSurface> surfaces;
        building.storey().constraintSurfaces(select, surfaces);
        EXPECT_EQ(namesOf(surfaces), c.expected);
        // A surface with a name missing from this map makes at() throw, so an unexpected kind
        // fails the test instead of going unchecked.
        const std::map<std::string, float> heights{{"floor", 0.0f}, {"ceiling", 2.5f}, {"topSlabTop", 2.75f}};
        for (const arch::ConstraintSurface& surface : surfaces) {
            if (surface.name == "Ground") continue;
            EXPECT_FLOAT_EQ(surface.referencePoint.z, heights.at(surface.name)) << surface.name;
        }
    }
}

// A roof's model with a flat roof pan at 1 m, a rooftop volume above it and an upright
// window volume facing +x.
std::vector<arch::CutVolume> roofModel() {
    // Each plane holds a normal and an offset whose sum n·p + d is zero on the polygon: for the
    // pan 1 · 1 - 1 = 0, for the window at x = 1 likewise. Only the pan's kind is set, so kind
    // alone does not tell the rooftop from the window.
    arch::CutVolume pan;
    pan.kind = arch::CutVolume::kRoofPan;
    pan.name = "b_roof";
    pan.polygons = {{{-2, -2, 1}, {2, -2, 1}, {2, 2, 1}, {-2, 2, 1}}};
    pan.plane = {{0, 0, 1}, -1};
    arch::CutVolume rooftop;
    rooftop.name = "b_rooftop";
    rooftop.polygons = {{{-1, -1, 1.5f}, {1, -1, 1.5f}, {1, 1, 1.5f}, {-1, 1, 1.5f}}};
    rooftop.plane = {{0, 0, 1}, -1.5f};
    arch::CutVolume window;
    window.name = "b_window";
    window.polygons = {{{1, -0.5f, 1.1f}, {1, 0.5f, 1.1f}, {1, 0.5f, 1.3f}, {1, -0.5f, 1.3f}}};
    window.plane = {{1, 0, 0}, -1};
    return {pan, rooftop, window};
}

// The window is tested against the viewpoint although facingOnly is off: x = 5 gives 5 - 1 = 4, in
// front, and x = -5 gives -6, behind. The pan and rooftop stay even though a viewpoint at z = 0
// lies below both planes.
TEST(Storey, RoofVolumeSurfacesFollowTheSwitchesAndTheViewpoint) {
    struct Case {
        const char* name;
        bool rooftop;
        bool roof;
        math::Vector3<float> viewpoint;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"every kind, seen from the window's side",
         true,
         true,
         {5, 0, 0},
         {"Boolean_b_roof", "Boolean_b_rooftop", "Boolean_b_window"}},
        {"rooftops left out", false, true, {5, 0, 0}, {"Boolean_b_roof", "Boolean_b_window"}},
        {"roof pans left out", true, false, {5, 0, 0}, {"Boolean_b_rooftop", "Boolean_b_window"}},
        {"the window turns its back on the viewpoint",
         true,
         true,
         {-5, 0, 0},
         {"Boolean_b_roof", "Boolean_b_rooftop"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Building building;
        model_test::FakeObjectBooleans booleans;
        // The model is looked up by name, so this key has to match the name given to makeObject
        // below.
        booleans.models["roof"] = roofModel();
        makeObject(building.storey(), arch::eObjectConstraintTypeRoof, {{-2, -2, 0}, {2, 2, 1.5f}}, {},
                   "roof");
        Selection select;
        select.objectBooleans = true;
        select.rooftopBooleans = c.rooftop;
        select.roofBooleans = c.roof;
        select.viewpoint = c.viewpoint;
        std::vector<arch::ConstraintSurface> surfaces;
        building.storey().constraintSurfaces(select, surfaces);
        // Dropping the last entry works because this building has no rooms; their slab tops would
        // come after the ground.
        surfaces.pop_back(); // the ground
        EXPECT_EQ(namesOf(surfaces), c.expected);
    }
}

// A snap that needs the object's footprint on a surface gathers only near it: the near box
// keeps exactly the surfaces of the whole gathering whose polygons meet it, in the same
// order, and the environment's surface always. Three rooms apart, chairs in them (one
// turned, one mirrored) and every switch on.
TEST(Storey, ANearBoxKeepsTheSurfacesMeetingItInTheirOrder) {
    Building building;
    model_test::Sketch sketch(building);
    sketch.room({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    sketch.room({{6, 0}, {10, 0}, {10, 4}, {6, 4}});
    sketch.room({{0, 6}, {4, 6}, {4, 10}, {0, 10}});
    sketch.build();
    arch::Storey& storey = building.storey();
    makeObject(storey, arch::eObjectConstraintTypeFloor, kChairBox, at(2, 2, 0));
    makeObject(storey, arch::eObjectConstraintTypeFloor, kChairBox, at(8, 1, 0, 0.7f));
    math::Transform3<float> mirrored = at(2, 8, 0.3f);
    // The chair's box is symmetric in x, so mirroring leaves its extent as it was and reverses its
    // handedness. Raised by 0.3, it spans z 0.3 to 1.3.
    mirrored.scale.x = -1.0f;
    makeObject(storey, arch::eObjectConstraintTypeFloor, kChairBox, mirrored);

    Selection all;
    all.wallSides = all.wallCenters = all.roofEdges = all.gables = true;
    all.objectSidesOut = all.objectCentersOut = all.objectSidesIn = all.otherObjects = true;
    all.floors = all.ceilings = true;
    // The reference is gathered with no near box set, which leaves the gathering unrestricted.
    std::vector<arch::ConstraintSurface> everything;
    storey.constraintSurfaces(all, everything);

    struct Case {
        const char* name;
        // The boxes are picked against the plan: the one above the slab tops starts at z = 2.8,
        // just over 2.75, and the one outside the house should leave the environment's surface
        // alone.
        math::AABB3<float> near;
        bool fewer;
    };
    const Case cases[] = {
        {"the first room's middle", {{1.6f, 1.6f, 0.2f}, {2.4f, 2.4f, 0.8f}}, true},
        {"across the second room's west wall", {{5.5f, 1.0f, 0.5f}, {6.5f, 1.2f, 0.6f}}, true},
        {"the turned chair's corner only", {{8.4f, 1.3f, 0.9f}, {8.5f, 1.4f, 1.0f}}, true},
        {"the mirrored chair's side", {{1.4f, 7.9f, 0.5f}, {1.5f, 8.1f, 0.6f}}, true},
        {"above the slab tops", {{0.0f, 0.0f, 2.8f}, {10.0f, 10.0f, 3.0f}}, true},
        {"outside the house", {{20.0f, 20.0f, 0.0f}, {21.0f, 21.0f, 1.0f}}, true},
        {"the whole house", {{-1.0f, -1.0f, -1.0f}, {11.0f, 11.0f, 4.0f}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Selection select = all;
        select.near = c.near;
        std::vector<arch::ConstraintSurface> near;
        storey.constraintSurfaces(select, near);
        std::vector<arch::ConstraintSurface> expected;
        // Meeting is judged on each surface's axis-aligned box, so a turned side counts as soon as
        // its box overlaps, even where the polygon passes beside the near box. A null element
        // marks the environment's surface, which is kept wherever the box lies.
        for (const arch::ConstraintSurface& surface : everything)
            if (surface.element == nullptr || surface.aabb().intersects(c.near)) expected.push_back(surface);
        // The names are compared first because they make a readable failure message; the full
        // comparison after it also covers geometry and element.
        EXPECT_EQ(namesOf(near), namesOf(expected));
        EXPECT_TRUE(near == expected);
        // Guards against a near box that is ignored: the small boxes must drop something, and the
        // box around the whole house must drop nothing.
        EXPECT_EQ(near.size() < everything.size(), c.fewer);
    }
}

} // namespace
