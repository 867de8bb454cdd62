// Objects: the effective placement derived from the surfaces they rest on, the setters
// of the placement and of the surface constraints, visibility, and saving and loading.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Architecture/Objects/ObjectListener.h"
#include "Architecture/Tests/ObjectTestSupport.h"
#include "Architecture/architecture.pb.h"
#include "Math/MathProto.h"

namespace {

using model_test::at;
using model_test::Building;
using model_test::FreeWall;
using model_test::makeObject;

// The origin sits at the middle of the bottom face, and the depth is 0.25 on either side. At y =
// 0.35 the back therefore lies at 0.35 - 0.25 = 0.1, flush with the left face of the free wall,
// which is why that value recurs in the tests below.
const math::AABB3<float> kChairBox{{-0.5f, -0.25f, 0.0f}, {0.5f, 0.25f, 1.0f}};
// 0.8 wide, 0.1 thick and 2.1 high, centred on the wall's axis when placed at y = 0. The height is
// what the wall height test works against.
const math::AABB3<float> kDoorBox{{-0.4f, -0.05f, 0.0f}, {0.4f, 0.05f, 2.1f}};

// A surface constraint whose local placement puts the object at `world`.
arch::ObjectConstraint2 restingOn(arch::Object* object, arch::Element* element, const std::string& surface,
                                  const math::Transform3<float>& world) {
    // The local placement starts empty and is filled in by localTransform from the surface as it
    // is now. The surface must therefore be in place before this is called, and a later move of
    // the surface shows up as a move of the object.
    arch::ObjectConstraint2 constraint{element, surface, {}};
    object->localTransform(constraint, object->modelBox(), world);
    return constraint;
}

// Compares the position alone; orientation and scale are left unchecked, so tests that care about
// them compare the whole transform.
void expectPosition(const math::Transform3<float>& t, const math::Vector3<float>& p,
                    float tolerance = 1e-4f) {
    EXPECT_NEAR(t.position.x, p.x, tolerance);
    EXPECT_NEAR(t.position.y, p.y, tolerance);
    EXPECT_NEAR(t.position.z, p.z, tolerance);
}

// Makes a new object from the saved message as the storey's loader does (catalogue
// values from the message, under the stored id) and runs both loading passes.
arch::Object* reload(arch::Storey& storey, const proto::arch::Object& message,
                     const math::AABB3<float>& box) {
    // The model's box is supplied by the caller, since it is not taken from the message here. The
    // id goes in at creation, so the object is known under its stored id from the start.
    arch::ObjectSnapshot snapshot;
    snapshot.element.id = arch::Id(message.super().super().id());
    snapshot.typeName = message.type_name();
    snapshot.constraintType = static_cast<int>(message.constraint_type_deprecated());
    snapshot.modelBox = box;
    snapshot.transform = math::fromProto(message.transform());
    arch::Object* object = storey.createObjectWithoutCommand(snapshot);
    // The values come first and the surfaces second. The stored constraints name their elements by
    // id, so the elements an object rests on have to be in the storey before the second pass runs.
    object->load(message);
    object->loadConstraints(message);
    return object;
}

// Keeps a copy of each placement it is told of, so a test can check both that nothing was heard
// and what was heard last. It is registered by plain pointer and lives on the test's stack, so the
// tests remove it before it goes out of scope.
class ListenerLog : public arch::ObjectListener {
public:
    void transformChanged(arch::Object*, const math::Transform3<float>& transform) override {
        heard.push_back(transform);
    }
    std::vector<math::Transform3<float>> heard;
};

TEST(Object, SavedAndLoadedKeepsIdPlacementTypeMaterialsAndSurfaces) {
    FreeWall plan;
    arch::Storey& storey = plan.storey();
    arch::Object* chair =
        makeObject(storey, arch::eObjectConstraintTypeFloorItem, kChairBox, at(2, 0.35f, 0), "chair");
    // Two surfaces of different kinds: one belongs to the wall's start node, the other is the
    // ground, which has no element. Both are given the same world placement, so the derived
    // placement must equal the one the chair was made with.
    chair->setConstraints2Value({restingOn(chair, plan.start, "eNodeAnchorSideLeft_side", at(2, 0.35f, 0)),
                                 restingOn(chair, nullptr, "Ground", at(2, 0.35f, 0))});
    chair->setMaterialsWithoutCommand({{"seat", "oak"}, {"", "steel"}});
    const math::Transform3<float> placed = chair->transform();
    expectPosition(placed, {2, 0.35f, 0});
    const arch::Id id = chair->id();
    const std::vector<arch::ShallowObjectConstraint2> constraints = chair->shallowConstraints2();

    proto::arch::Object message;
    chair->save(&message);
    // The type is saved as a bare number, which reload casts back, so the number written for a
    // floor item must stay 1 for saved files to keep their meaning.
    EXPECT_EQ(message.constraint_type_deprecated(), 1u);
    EXPECT_EQ(message.constraints2_size(), 2);
    EXPECT_EQ(message.constraints2(1).element_id().value(), arch::Id::kNone) << "the ground has no element";
    // A key that repeats the suffix is read under the part name alone.
    proto::arch::MetaDataKeyValue* doubled = message.mutable_meta_data()->add_custom_data();
    doubled->set_key("legs.material.material");
    doubled->set_value_string("chrome");
    // The first chair has to go before the second is made: both carry the same id, and the check
    // at the end expects the wall's node to list the reloaded chair alone.
    storey.destroyObjectWithoutCommand(chair, false);

    arch::Object* back = reload(storey, message, kChairBox);
    EXPECT_EQ(back->id(), id);
    EXPECT_EQ(back->typeName(), "chair");
    EXPECT_EQ(back->constraintType(), arch::eObjectConstraintTypeFloorItem);
    EXPECT_EQ(back->materials(),
              (std::map<std::string, std::string>{{"", "steel"}, {"legs", "chrome"}, {"seat", "oak"}}));
    EXPECT_EQ(back->shallowConstraints2(), constraints);
    // The shallow lists compare ids; this checks that the id was also resolved to the live node,
    // without which the chair would not follow the wall.
    EXPECT_EQ(back->constraints2()[0].element, plan.start);
    EXPECT_EQ(back->transform(), placed);
    EXPECT_EQ(plan.start->objects(), std::vector<arch::Object*>{back}) << "listed on its wall's node again";
}

// Objects on the ground are stored under the invalid id, which the wall pieces also
// carry. Resolving that id by a lookup would find a wall piece, which offers no
// "Ground", and the object would stay frozen where it was loaded.
TEST(Object, OnTheGroundReloadsWithoutElementAndStillMoves) {
    FreeWall plan;
    arch::Storey& storey = plan.storey();
    ASSERT_NE(plan.wall(), nullptr);
    // Guards the test's premise: without a wall piece under the invalid id, a wrong lookup would
    // find nothing and the checks below would pass for the wrong reason.
    ASSERT_NE(storey.findElement(arch::Id()), nullptr) << "a wall piece is listed under the invalid id";
    arch::Object* lamp = makeObject(storey, arch::eObjectConstraintTypeFloor, kChairBox, at(1, 2, 0));
    lamp->setConstraints2Value({restingOn(lamp, nullptr, "Ground", at(1, 2, 0))});
    proto::arch::Object message;
    lamp->save(&message);
    storey.destroyObjectWithoutCommand(lamp, false);

    arch::Object* back = reload(storey, message, kChairBox);
    ASSERT_EQ(back->constraints2().size(), 1u);
    EXPECT_EQ(back->constraints2()[0].element, nullptr);
    EXPECT_EQ(back->constraints2()[0].surfaceId, "Ground");
    // A null element alone does not prove the surface works. An object whose surface cannot be
    // found keeps its placement, so it would still be at (1, 2, 0) after this move.
    back->moveConstrained(at(3, 3, 0));
    expectPosition(back->transform(), {3, 3, 0});
}

TEST(Object, LoadingClampsThePlacementIntoTheSite) {
    struct Case {
        const char* name;
        math::Vector3<float> stored;
        math::Vector3<float> loaded;
    };
    // Loading limits x and y to -50..50 and z to 0..50, each axis by itself: (-80, 60, 70) becomes
    // (-50, 50, 50). Values just inside, such as 49.9, come through unchanged.
    const Case cases[] = {
        {"inside", {10, -20, 1}, {10, -20, 1}},
        {"just inside every bound", {49.9f, -49.9f, 49.9f}, {49.9f, -49.9f, 49.9f}},
        {"x beyond 50", {75, 0, 0}, {50, 0, 0}},
        {"under the ground", {0, 0, -1}, {0, 0, 0}},
        {"far out and high up", {-80, 60, 70}, {-50, 50, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Building building;
        arch::Object* object = makeObject(building.storey(), arch::eObjectConstraintTypeFloor, kChairBox);
        ListenerLog log;
        object->addListener(&log);
        proto::arch::Object message;
        // Saving the fresh object first gives a complete message, of which only the placement is
        // then replaced, so the clamping is the one thing that differs between the cases.
        object->save(&message);
        math::toProto(at(c.stored.x, c.stored.y, c.stored.z), message.mutable_transform());
        object->load(message);
        EXPECT_EQ(object->transform().position, c.loaded);
        ASSERT_FALSE(log.heard.empty());
        EXPECT_EQ(log.heard.back().position, c.loaded) << "the listeners hear the loaded placement";
        object->removeListener(&log);
    }
}

// Covers objects with no surface constraints, whose forced placement is corrected directly. The
// limits are wider than the 50 used on loading, and they apply to the origin: x and y stop at the
// same distance although the box is wider than it is deep.
TEST(Object, ThePlacementStaysInsideTheSiteAndAboveTheGround) {
    struct Case {
        const char* name;
        int type;
        math::AABB3<float> box;
        math::Vector3<float> forced;
        math::Vector3<float> expected;
    };
    // The box's top is at its origin, so the height of the top equals the z that is forced. That
    // lets the cases below probe the ground limit with z directly.
    const math::AABB3<float> sunken{{-0.5f, -0.5f, -1.0f}, {0.5f, 0.5f, 0.0f}};
    // The results are compared exactly. 60.000004 is the next float above 60, so rounding the
    // expected value to 60 would fail. Height is treated differently from x and y: z = 61 drops
    // the object to the ground instead of stopping at the limit. A top at -0.0005 is lifted to 0
    // while one at 0.0015 is kept, and an object of the single surface type is not lifted at all.
    const Case cases[] = {
        {"pushed out of the site",
         arch::eObjectConstraintTypeFloor,
         kChairBox,
         {61, -70, 3},
         {60.000004f, -60.000004f, 3}},
        {"just inside the site's corner",
         arch::eObjectConstraintTypeFloor,
         kChairBox,
         {59.9f, -59.9f, 3},
         {59.9f, -59.9f, 3}},
        {"above the site", arch::eObjectConstraintTypeFloor, kChairBox, {1, 1, 61}, {1, 1, 0}},
        {"just under the site's top",
         arch::eObjectConstraintTypeFloor,
         kChairBox,
         {1, 1, 59.9f},
         {1, 1, 59.9f}},
        {"top just under the ground", arch::eObjectConstraintTypeFloor, sunken, {1, 1, -0.0005f}, {1, 1, 0}},
        {"top just above the ground's millimetre",
         arch::eObjectConstraintTypeFloor,
         sunken,
         {1, 1, 0.0015f},
         {1, 1, 0.0015f}},
        {"the same, resting on one surface",
         arch::eObjectConstraintTypeSingleSurface,
         sunken,
         {1, 1, -0.0005f},
         {1, 1, -0.0005f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Building building;
        arch::Object* object = makeObject(building.storey(), c.type, c.box);
        object->forceTransform(at(c.forced.x, c.forced.y, c.forced.z));
        EXPECT_EQ(object->transform().position, c.expected);
    }
}

TEST(Object, ARoofWithoutSurfacesKeepsTheForcedPlacement) {
    Building building;
    arch::Object* roof = makeObject(building.storey(), arch::eObjectConstraintTypeRoof, kChairBox);
    // Tilted about a horizontal axis and scaled unevenly, so that a correction which straightened
    // the object or evened out its scale would show in the exact comparison.
    const math::Transform3<float> forced{
        {3, 4, 5}, math::Quaternion<float>::fromAxisAngle({1, 1, 0}, 0.3f), {2, 1, 3}};
    roof->forceTransform(forced);
    EXPECT_EQ(roof->transform(), forced);
}

TEST(Object, AnOpeningStaysWithinTheHeightOfItsWall) {
    struct Case {
        float wallHeight;
        float z; // the door is 2.1 high and starts 1 mm above its box's bottom
    };
    // The door keeps z = 0.3 while its top at 2.4 fits under 2.5. At 2.2 it slides down to 2.2 -
    // 2.1 = 0.1. A wall of 1.0 is lower than the door, so the door goes down to the wall's foot,
    // where the 1 mm offset of its lower edge gives -0.001.
    const Case cases[] = {{2.5f, 0.3f}, {2.2f, 0.1f}, {1.0f, -0.001f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wallHeight);
        FreeWall plan;
        arch::Object* door =
            makeObject(plan.storey(), arch::eObjectConstraintTypeInWall, kDoorBox, at(2, 0, 0.3f));
        door->setConstraints2Value(
            {restingOn(door, plan.start, "eNodeAnchorSideLeft_center", at(2, 0, 0.3f))});
        EXPECT_NEAR(door->transform().position.z, 0.3f, 1e-4f);
        // Two nodes, two anchors and two sides make eight heights. Setting them all lowers the
        // wall evenly along both faces, so the limit does not depend on which end or side is
        // consulted.
        for (arch::Node* node : {plan.path->firstNode(), plan.path->lastNode()})
            for (arch::ENodeAnchor anchor : {arch::eNodeAnchorPrevious, arch::eNodeAnchorNext})
                for (arch::ENodeAnchorSide side : {arch::eNodeAnchorSideLeft, arch::eNodeAnchorSideRight})
                    node->anchorSide(anchor, side)->setHeightWithoutCommand(c.wallHeight);
        const math::Transform3<float> placed = door->transform();
        EXPECT_NEAR(placed.position.z, c.z, 1e-4f);
        EXPECT_NEAR(placed.position.x, 2.0f, 1e-4f);
        EXPECT_NEAR(placed.position.y, 0.0f, 0.002f) << "in the wall's plane";
    }
}

TEST(Object, FollowsTheSurfaceItRestsOnAndStaysWhenTheSurfaceGoes) {
    FreeWall plan;
    arch::Object* shelf =
        makeObject(plan.storey(), arch::eObjectConstraintTypeFloor, kChairBox, at(2, 0.35f, 0));
    shelf->setConstraints2Value({restingOn(shelf, plan.start, "eNodeAnchorSideLeft_side", at(2, 0.35f, 0))});
    expectPosition(shelf->transform(), {2, 0.35f, 0});

    // The wall moves a metre north: the shelf goes with its face.
    plan.path->firstNode()->setPositionWithoutCommand({0, 1});
    plan.path->lastNode()->setPositionWithoutCommand({4, 1});
    // The face moves from y = 0.1 to 1.1, and the shelf's half depth of 0.25 puts its origin at
    // 1.35. Nothing was called on the shelf itself: its placement is derived again when read.
    expectPosition(shelf->transform(), {2, 1.35f, 0});

    // The segment goes: its node offers no surface, and the shelf stays where it was.
    plan.path->removeNodeWithoutCommand(plan.path->lastNode());
    // The constraint still names the start node, which remains in the path. What is missing is the
    // face, so the last derived placement is kept, not the one the shelf was made with.
    expectPosition(shelf->transform(), {2, 1.35f, 0});
    // Kept as forced, not even clamped into the site.
    shelf->forceTransform(at(70, 0, 0));
    expectPosition(shelf->transform(), {70, 0, 0});
}

TEST(Object, SurfacesAfterTheFirstAreFoundOrTheObjectStaysPut) {
    FreeWall plan;
    arch::Object* box =
        makeObject(plan.storey(), arch::eObjectConstraintTypeFloor, kChairBox, at(2, 0.35f, 0));
    box->setConstraints2Value({restingOn(box, nullptr, "Ground", at(2, 0.35f, 0)),
                               restingOn(box, plan.start, "no such face", at(2, 0.35f, 0))});
    // The ground alone could be resolved, yet it is not used by itself: one surface that cannot be
    // found stops the whole derivation. The forced z = 1, clear of the ground, therefore stays.
    box->forceTransform(at(1, 1, 1));
    expectPosition(box->transform(), {1, 1, 1});
}

TEST(Object, ForcingAndSettingThePlacement) {
    Building building;
    arch::Object* object =
        makeObject(building.storey(), arch::eObjectConstraintTypeRoof, kChairBox, at(1, 2, 0));
    ListenerLog log;
    object->addListener(&log);
    // Reading the placement first gives the value that forceTransform compares with. Passing it
    // back must be silent, or listeners that respond by forcing the placement again would keep
    // triggering one another.
    const math::Transform3<float> evaluated = object->transform();
    object->forceTransform(evaluated);
    EXPECT_TRUE(log.heard.empty()) << "the evaluated placement again: nothing changes, nobody hears";

    object->setTransform(at(4, 5, 0));
    EXPECT_EQ(object->transform().position, (math::Vector3<float>{4, 5, 0}));
    ASSERT_FALSE(log.heard.empty());
    EXPECT_EQ(log.heard.back().position, (math::Vector3<float>{4, 5, 0}));
    building.history.undo();
    EXPECT_EQ(object->transform().position, (math::Vector3<float>{1, 2, 0}));
    building.history.redo();
    EXPECT_EQ(object->transform().position, (math::Vector3<float>{4, 5, 0}));
    object->removeListener(&log);
}

TEST(Object, SurfaceConstraintsAreUndoableAndListTheObjectOnTheirElements) {
    FreeWall plan;
    arch::Storey& storey = plan.storey();
    arch::Object* table = makeObject(storey, arch::eObjectConstraintTypeFloor, kChairBox, at(1, 1, 0));
    arch::Object* vase = makeObject(storey, arch::eObjectConstraintTypeFloorItem, kChairBox, at(1, 1, 1));
    const std::vector<arch::ObjectConstraint2> onTable{restingOn(vase, table, "Top_sideOut", at(1, 1, 1))};
    // Counted beforehand because the group may already hold commands; the check below looks at the
    // growth. Two calls with an equal list must add exactly one command, from the first call.
    const std::size_t pushed = plan.building.architecture.commandGroup()->children().size();
    vase->setConstraints2(onTable);
    EXPECT_EQ(table->objects(), std::vector<arch::Object*>{vase});
    EXPECT_EQ(vase->supportingObject(), table);
    vase->setConstraints2(onTable);
    EXPECT_EQ(plan.building.architecture.commandGroup()->children().size(), pushed + 1)
        << "an equal list pushes nothing";

    const std::vector<arch::ObjectConstraint2> onWall{
        restingOn(vase, plan.start, "eNodeAnchorSideLeft_side", at(1, 0.35f, 1))};
    // Starts a new group, so the undo below takes back the move to the wall and leaves the earlier
    // placing on the table in force.
    plan.building.openGroup();
    vase->setConstraints2(onWall);
    EXPECT_TRUE(table->objects().empty());
    EXPECT_EQ(plan.start->objects(), std::vector<arch::Object*>{vase});
    plan.building.history.undo();
    // Undo has to restore both directions of the link: the vase's own list of surfaces and the
    // lists kept by the table and the wall's node. If they disagreed, an element would list an
    // object that no longer rests on it.
    EXPECT_EQ(vase->constraints2(), onTable);
    EXPECT_EQ(table->objects(), std::vector<arch::Object*>{vase});
    EXPECT_TRUE(plan.start->objects().empty());
}

TEST(Object, AFloorStandingObjectFollowsItsFloor) {
    Building building;
    model_test::Sketch sketch(building);
    arch::Room* room = sketch.room({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    sketch.build();
    arch::Object* table =
        makeObject(building.storey(), arch::eObjectConstraintTypeFloor, kChairBox, at(2, 1, 0));
    table->setConstraints2Value({restingOn(table, room, "floor", at(2, 1, 0))});
    expectPosition(table->transform(), {2, 1, 0});
    // The table is held by the room's floor, so raising the contour carries it from z = 0 to 1.2
    // while x and y stay as they were.
    room->contour()->setAltitudeWithoutCommand(1.2f);
    expectPosition(table->transform(), {2, 1, 1.2f});
}

TEST(Object, ARestingObjectFollowsWhatCarriesIt) {
    Building building;
    arch::Storey& storey = building.storey();
    arch::Object* table = makeObject(storey, arch::eObjectConstraintTypeFloor, kChairBox, at(1, 1, 0));
    // Resting the table on the ground gives moveConstrained a surface to move it along. The vase
    // is tied to the table's top at height 1 and is not moved itself, so it ends at (3, 2, 1).
    table->setConstraints2Value({restingOn(table, nullptr, "Ground", at(1, 1, 0))});
    arch::Object* vase = makeObject(storey, arch::eObjectConstraintTypeFloorItem, kChairBox, at(1, 1, 1));
    vase->setConstraints2Value({restingOn(vase, table, "Top_sideOut", at(1, 1, 1))});
    table->moveConstrained(at(3, 2, 0));
    expectPosition(vase->transform(), {3, 2, 1});
}

TEST(Object, AnOpeningShowsWhileItsWallShows) {
    FreeWall plan;
    arch::Object* door = makeObject(plan.storey(), arch::eObjectConstraintTypeInWall, kDoorBox, at(2, 0, 0));
    arch::Object* lamp =
        makeObject(plan.storey(), arch::eObjectConstraintTypeFloor, kChairBox, at(2, 0.35f, 0));
    // The in-wall type alone does not hide an opening; with no holding wall there is nothing to
    // take its visibility from.
    EXPECT_TRUE(door->isVisible()) << "no wall holds it";
    door->setConstraints2Value({restingOn(door, plan.start, "eNodeAnchorSideLeft_center", at(2, 0, 0))});
    lamp->setConstraints2Value({restingOn(lamp, plan.start, "eNodeAnchorSideLeft_side", at(2, 0.35f, 0))});
    EXPECT_EQ(door->holdingWall(), plan.wall());
    EXPECT_TRUE(door->isVisible());
    model_test::hide(plan.path);
    EXPECT_FALSE(door->isVisible());
    EXPECT_TRUE(lamp->isVisible()) << "furniture does not hide with its wall";
}

// The holding wall is kept between reads: it and its readers must still follow a change of
// the surfaces the object rests on.
TEST(Object, TheHoldingWallFollowsTheSurfacesItRestsOn) {
    FreeWall plan;
    arch::Object* door = makeObject(plan.storey(), arch::eObjectConstraintTypeInWall, kDoorBox, at(2, 0, 0));
    // Hidden before the door is attached, so visibility alone tells whether the door is held:
    // hidden with the wall, shown without it. The reads after each change fill the kept value, and
    // the next change must then make it stale.
    model_test::hide(plan.path);
    const std::vector<arch::ObjectConstraint2> held = {
        restingOn(door, plan.start, "eNodeAnchorSideLeft_center", at(2, 0, 0))};
    door->setConstraints2Value(held);
    EXPECT_EQ(door->holdingWall(), plan.wall());
    EXPECT_FALSE(door->isVisible());
    door->setConstraints2Value({});
    EXPECT_EQ(door->holdingWall(), nullptr);
    EXPECT_TRUE(door->isVisible()) << "no wall holds it any more";
    door->setConstraints2Value(held);
    EXPECT_EQ(door->holdingWall(), plan.wall());
    EXPECT_FALSE(door->isVisible());
}

TEST(Object, AHungObjectShowsWhileItsRoomsCeilingShows) {
    Building building;
    model_test::Sketch sketch(building);
    arch::Room* room = sketch.room({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    sketch.build();
    arch::Object* lamp =
        makeObject(building.storey(), arch::eObjectConstraintTypeCeiling, kChairBox, at(2, 2, 2));
    // The local placement is left at its default because only the link to the room matters here;
    // where the lamp ends up is not checked.
    lamp->setConstraints2Value({{room, "ceiling", {}}});
    EXPECT_EQ(lamp->firstConstrainingRoom(), room);
    EXPECT_TRUE(lamp->isVisible());
    room->setCeilingVisibleWithoutCommand(false);
    EXPECT_FALSE(lamp->isVisible());
}

TEST(Object, PlacementBoxIsThePartOfTheModelThatMeetsASurface) {
    const math::AABB3<float> model{{-0.5f, -0.25f, -0.2f}, {0.5f, 0.25f, 1.0f}};
    // The plane z = y, rising 45 degrees along y. Across the box's depth of 0.5 it therefore
    // changes height by 0.5, the value the roof window case expects as its lower edge.
    const math::Plane<float> slope{math::Vector3<float>{0, -1, 1}.normalized(), 0.0f};
    struct Case {
        const char* name;
        int type;
        bool anchorToBottom, ceiling, wall;
        math::Vector3<float> scale;
        // Null for the cases that have no sloping surface.
        const math::Plane<float>* plane;
        math::AABB3<float> expected;
    };
    // The roof's 10 cm are world units and are divided by the scale: 0.1 / 2 = 0.05 takes x from
    // 0.5 to 0.45, and 0.1 / 0.5 = 0.2 takes y from 0.25 to 0.05. The point case passes the slope
    // as well, yet its tiny box depends neither on the slope nor on the model's size.
    const Case cases[] = {
        {"furniture: below the origin is cut off",
         arch::eObjectConstraintTypeFloor,
         false,
         false,
         false,
         {1, 1, 1},
         nullptr,
         {{-0.5f, -0.25f, 0}, {0.5f, 0.25f, 1}}},
        {"an opening: a thin slab in the wall's plane",
         arch::eObjectConstraintTypeInWall,
         false,
         false,
         false,
         {1, 1, 1},
         nullptr,
         {{-0.5f, -0.001f, 0}, {0.5f, 0.001f, 1}}},
        {"hung from a ceiling: 10 cm from the top of its origin",
         arch::eObjectConstraintTypeCeiling,
         false,
         true,
         false,
         {1, 1, 1},
         nullptr,
         {{-0.5f, -0.25f, 0}, {0.5f, 0.25f, 0.1f}}},
        {"a roof on a wall keeps 10 cm inside, in world units",
         arch::eObjectConstraintTypeRoof,
         false,
         false,
         true,
         {2, 0.5f, 1},
         nullptr,
         {{-0.45f, -0.05f, 0}, {0.45f, 0.05f, 1}}},
        {"a roof window rises by the pan's drop across it",
         arch::eObjectConstraintTypeRoofPan,
         true,
         false,
         false,
         {1, 1, 1},
         &slope,
         {{-0.5f, -0.25f, 0.5f}, {0.5f, 0.25f, 1}}},
        {"a point",
         arch::eObjectConstraintTypePoint,
         true,
         false,
         false,
         {1, 1, 1},
         &slope,
         {{-0.001f, -0.001f, 0.002f}, {0.001f, 0.001f, 0.003f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Building building;
        arch::Object* object = makeObject(building.storey(), c.type, model);
        math::Transform3<float> t;
        t.scale = c.scale;
        const math::AABB3<float> box = object->placementBox(c.anchorToBottom, c.ceiling, c.wall, t, c.plane);
        for (int axis = 0; axis < 3; ++axis) {
            // Indexing from the address of x relies on the vector holding x, y and z one after
            // another as floats.
            const float* got[2] = {&box.min.x, &box.max.x};
            const float* want[2] = {&c.expected.min.x, &c.expected.max.x};
            EXPECT_NEAR(got[0][axis], want[0][axis], 1e-5f) << "minimum, axis " << axis;
            EXPECT_NEAR(got[1][axis], want[1][axis], 1e-5f) << "maximum, axis " << axis;
        }
    }
}

TEST(Object, MaterialsResetOnceAndOnlyWhenSomethingIsChosen) {
    Building building;
    arch::Object* sofa = makeObject(building.storey(), arch::eObjectConstraintTypeFloor, kChairBox);
    // A reference to the live list, so its size follows each push without being fetched again.
    const auto& group = building.architecture.commandGroup()->children();
    sofa->setMaterials({{"seat", "velvet"}, {"legs", ""}});
    sofa->resetMaterials();
    // Resetting keeps the part names and empties their values; the parts are not dropped from the
    // map.
    EXPECT_EQ(sofa->materials(), (std::map<std::string, std::string>{{"legs", ""}, {"seat", ""}}));
    EXPECT_EQ(group.size(), 2u);
    sofa->resetMaterials();
    EXPECT_EQ(group.size(), 2u) << "every part already has the model's own material";
    sofa->setMaterials(sofa->materials(), false);
    EXPECT_EQ(group.size(), 3u) << "pushed even unchanged when asked";
    // All three commands are in one group, so a single undo goes back past the first choice to the
    // empty map the sofa was made with.
    building.history.undo();
    EXPECT_TRUE(sofa->materials().empty());
}

} // namespace
