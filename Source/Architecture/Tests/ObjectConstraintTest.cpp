// Objects: the wall, room or object attachment (detection, application, the undoable
// setter) and the second loading pass that turns stored attachments of older projects
// into surface constraints.

#include <gtest/gtest.h>

#include <cmath>

#include "Architecture/Tests/ObjectTestSupport.h"
#include "Architecture/architecture.pb.h"
#include "Math/MathProto.h"

namespace {

using model_test::at;
using model_test::Building;
using model_test::FreeWall;
using model_test::makeObject;

// One metre wide, half a metre deep, with the origin in the middle of the base. The expected
// positions below use its half width 0.5 and half depth 0.25.
const math::AABB3<float> kChairBox{{-0.5f, -0.25f, 0.0f}, {0.5f, 0.25f, 1.0f}};
// 0.8 wide, so an opening with this box has to keep its centre 0.4 away from the ends of a wall.
const math::AABB3<float> kDoorBox{{-0.4f, -0.05f, 0.0f}, {0.4f, 0.05f, 2.1f}};

// The wall runs along x from 0 to 4. Each y is built as wall face + gap + half the chair's depth:
// 0.1 + 0.005 + 0.25 = 0.355 leaves 5 mm between the chair and the north face, and the mirrored
// value does the same in the south.
TEST(Object, DetectsTheWallFaceItStandsAgainst) {
    struct Case {
        const char* name;
        bool allowWall;
        float y; // the chair is 0.5 deep; the wall's faces are at y = ±0.1
        bool attached;
        // Compared only when attached is true; the 0 in the other rows is a filler and not an
        // expected left side.
        std::int32_t anchorSide;
    };
    const Case cases[] = {
        {"5 mm north of the wall", true, 0.1f + 0.005f + 0.25f, true, arch::eNodeAnchorSideLeft},
        {"5 mm south of the wall", true, -(0.1f + 0.005f + 0.25f), true, arch::eNodeAnchorSideRight},
        {"9 mm north: within the footprint's 1 cm margin", true, 0.1f + 0.009f + 0.25f, true,
         arch::eNodeAnchorSideLeft},
        {"11 mm north: just beyond the margin", true, 0.1f + 0.011f + 0.25f, false, 0},
        {"20 mm away: beyond the footprint's margin", true, 0.1f + 0.02f + 0.25f, false, 0},
        {"walls not allowed", false, 0.1f + 0.005f + 0.25f, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreeWall plan;
        arch::Object* chair =
            makeObject(plan.storey(), arch::eObjectConstraintTypeFloor, kChairBox, at(3, c.y, 0));
        // The transform is passed in separately from the object, so a placement can be tried
        // without moving the object there. Here it is the chair's own.
        const arch::ObjectConstraint found =
            chair->detectBestConstraint(c.allowWall, false, chair->transform());
        if (!c.attached) {
            EXPECT_EQ(found.prevNode, nullptr);
            EXPECT_EQ(found.nodeList, nullptr) << "no room either: the record of the ground";
            // Without a wall, the x in the record is the chair's own position, 3, and not a
            // distance from the middle of a segment.
            EXPECT_NEAR(found.positionFromCenter.x, 3.0f, 1e-6f);
            continue;
        }
        // A segment is identified by the node it starts from together with the list that node is
        // in.
        EXPECT_EQ(found.prevNode, plan.start);
        EXPECT_EQ(found.nodeList, plan.path);
        EXPECT_EQ(found.nodeAnchorSide, c.anchorSide);
        // The chair stands at x = 3 and the middle of the segment is at 2, which gives 3 - 2 = 1.
        EXPECT_NEAR(found.positionFromCenter.x, 1.0f, 1e-5f) << "a metre past the middle of the 4 m wall";
        EXPECT_NEAR(found.altitude, 0.0f, 1e-6f);
        EXPECT_TRUE(found.isValid);
    }
}

TEST(Object, DetectsTheFaceOfANeighbourItStandsAgainst) {
    Building building;
    arch::Storey& storey = building.storey();
    arch::Object* cupboard = makeObject(storey, arch::eObjectConstraintTypeFloor, kChairBox, at(0, 0, 0));
    // The cupboard's right face is at x = 0.5 and the chair's left face at 1.005 - 0.5 = 0.505, so
    // they are 5 mm apart. Both have y = 0, hence no offset from the middle of that face.
    arch::Object* chair = makeObject(storey, arch::eObjectConstraintTypeFloor, kChairBox, at(1.005f, 0, 0));
    const arch::ObjectConstraint found = chair->detectBestConstraint(true, false, chair->transform());
    EXPECT_EQ(found.object, cupboard);
    EXPECT_EQ(found.objectSide, arch::eObjectSideRight);
    EXPECT_NEAR(found.positionFromCenter.x, 0.0f, 1e-5f);
    EXPECT_EQ(found.prevNode, nullptr);

    // A rug attaches to rooms only.
    arch::Object* rug = makeObject(storey, arch::eObjectConstraintTypeRoomFloor, kChairBox, at(1.005f, 0, 0));
    // The rug has the chair's box and position, so the cupboard is just as near; only the
    // constraint type makes the result differ.
    EXPECT_EQ(rug->detectBestConstraint(true, false, rug->transform()).object, nullptr);
}

TEST(Object, AppliesItsWallAttachmentAlongTheSegment) {
    struct Case {
        const char* name;
        int type;
        math::AABB3<float> box;
        math::Vector2<float> expected;
    };
    // Stored records name the back as the face against the wall. Three metres from the
    // middle of the 4 m wall lies past its end.
    const Case cases[] = {
        {"an opening stays inside the wall, less half its width",
         arch::eObjectConstraintTypeInWall,
         kDoorBox,
         {2 + 1.6f, 0}},
        {"furniture is not held along the wall; it stands off the face",
         arch::eObjectConstraintTypeFloor,
         kChairBox,
         {2 + 3, 0.1f + 0.25f}},
    };
    // The middle of the wall is at x = 2. The door's offset of 3 is cut to 2 - 0.4 = 1.6, giving x
    // = 3.6 on the centre line. The chair keeps its 3, giving x = 5, and stands off the axis by
    // 0.1 for the wall and 0.25 for its own half depth.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreeWall plan;
        arch::Object* object = makeObject(plan.storey(), c.type, c.box, at(1, 1, 0.5f));
        arch::ObjectConstraint record;
        record.nodeList = plan.path;
        record.prevNode = plan.start;
        record.nodeAnchorSide = arch::eNodeAnchorSideLeft;
        record.thisSide = arch::eObjectSideBack;
        record.positionFromCenter = {3, 0};
        record.altitude = 0.5f;
        // Starts away from both expected positions and turned by 0.3, so x and y have to come from
        // the record.
        math::Transform3<float> t = at(1, 1, 0.5f, 0.3f);
        object->applyConstraint(record, t);
        EXPECT_NEAR(t.position.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(t.position.y, c.expected.y, 1e-5f);
    }

    // A segment that lost its end holds nothing: the transform is left as it was.
    FreeWall plan;
    arch::Object* chair = makeObject(plan.storey(), arch::eObjectConstraintTypeFloor, kChairBox);
    arch::ObjectConstraint record;
    record.nodeList = plan.path;
    // The last node has no next node, so the record names a list but no segment to stand against.
    record.prevNode = plan.path->lastNode();
    math::Transform3<float> t = at(7, 8, 9, 0.3f);
    chair->applyConstraint(record, t);
    // Compares the whole transform, so the rotation must be untouched as well.
    EXPECT_EQ(t, at(7, 8, 9, 0.3f));
}

// Setting a constraint also keeps the reverse lists up to date: the wall's node list and the
// second object each list the chair while its constraint names them, and undo has to restore those
// lists together with the constraint.
TEST(Object, SetConstraintPushesOnlyForAChangeAndListsTheSupports) {
    FreeWall plan;
    arch::Storey& storey = plan.storey();
    arch::Object* cupboard = makeObject(storey, arch::eObjectConstraintTypeFloor, kChairBox, at(0, 2, 0));
    arch::Object* chair = makeObject(storey, arch::eObjectConstraintTypeFloor, kChairBox, at(1, 2, 0));
    // Refers to the group's own list, so the sizes checked below follow the commands as they are
    // pushed. Making the wall and the objects pushes none, so counting starts at zero.
    const auto& group = plan.building.architecture.commandGroup()->children();

    arch::ObjectConstraint against;
    against.nodeList = plan.path;
    against.prevNode = plan.start;
    against.secondaryObject = cupboard;
    against.altitude = 0.3f;
    chair->setConstraint(against);
    ASSERT_EQ(group.size(), 1u);
    EXPECT_EQ(plan.path->objects(), std::vector<arch::Object*>{chair});
    EXPECT_EQ(cupboard->constrainedObjects(), std::vector<arch::Object*>{chair});

    arch::ObjectConstraint nudged = against;
    // A change of 0.0005 in altitude counts as equal, so the setter pushes nothing and the stored
    // value stays at 0.3.
    nudged.altitude += 0.0005f;
    chair->setConstraint(nudged);
    chair->setConstraint(arch::ShallowObjectConstraint(against));
    EXPECT_EQ(group.size(), 1u) << "within the tolerance, and the same record by id";

    // The cupboard goes: the chair lets go of it and keeps its wall.
    chair->objectAboutToBeRemoved(cupboard);
    // Letting go of the cupboard is a command of its own, since undo must be able to bring the
    // link back.
    EXPECT_EQ(group.size(), 2u);
    EXPECT_EQ(chair->constraint().secondaryObject, nullptr);
    EXPECT_EQ(chair->constraint().prevNode, plan.start);
    EXPECT_TRUE(cupboard->constrainedObjects().empty());

    // Both commands sit in the same open group, so one step of the history takes them back and the
    // chair ends with the default record, not with the one set first.
    plan.building.history.undo();
    EXPECT_EQ(chair->constraint(), arch::ObjectConstraint()) << "both changes undone";
    EXPECT_TRUE(plan.path->objects().empty());
    EXPECT_TRUE(cupboard->constrainedObjects().empty());
}

// ---- Loading older projects ----

// A room from (0, 0) to (4, 4), 2.5 m high, with its default 0.25 m top slab.
struct OldProject {
    // The version is handed to the building because loading reads it from there and not from the
    // object's message. The corner is looked up on the room's contour, so that step comes after
    // the build.
    explicit OldProject(std::int32_t version) : building(version), sketch(building) {
        room = sketch.room({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
        sketch.build();
        corner = room->contour()->findNodeAt({0, 0}, 1e-4f);
    }

    arch::Storey& storey() { return building.storey(); }

    // Must stay declared before the sketch: members are initialised in this order, and the sketch
    // is constructed from the building.
    Building building;
    model_test::Sketch sketch;
    arch::Room* room = nullptr;
    arch::Node* corner = nullptr;
};

// Each case saves a fresh object, replaces the attachment in the message with an old-style record,
// loads it and checks the resulting surfaces. The cases share one project, so the room, the corner
// and the cupboard are the same throughout.
TEST(Object, ConvertsTheStoredAttachmentOfAVersion7Project) {
    OldProject project(7);
    arch::Storey& storey = project.storey();
    arch::Object* cupboard = makeObject(storey, arch::eObjectConstraintTypeFloor, kChairBox, at(1, 1, 0));
    const arch::Id corner = project.corner->id();
    const arch::Id contour = project.room->contour()->id();

    struct Case {
        const char* name;
        int type;
        // The stored record.
        arch::Id prevNode, nodeList, object, secondaryObject;
        // 0 becomes a surface of the left side and 1 one of the right side.
        std::uint32_t anchorSide;
        bool hasAltitude;
        float altitude;
        bool overTopSlab;
        // What it becomes.
        arch::Element* element;
        const char* surface;
        bool wallHeight; // the local z is the stored altitude, as converted
        float localZ;
        // Two when a second object is stored and still exists, otherwise one, since even a record
        // that names nothing turns into the ground.
        std::size_t count;
    };
    // A previous node leads to a surface of that wall segment: "center" for something in the wall,
    // "side" for the rest. A list without a node means its room, where the type and the slab flag
    // choose between floor, ceiling and slab top. The altitude 0.0205 becomes 0 for furniture on
    // the floor but stays 0.0205 for the door.
    const Case cases[] = {
        {"against a wall",
         arch::eObjectConstraintTypeOnWall,
         corner,
         contour,
         {},
         {},
         0,
         true,
         1.2f,
         false,
         project.corner,
         "eNodeAnchorSideLeft_side",
         true,
         1.2f,
         1},
        {"a door in a wall, its right face",
         arch::eObjectConstraintTypeInWall,
         corner,
         contour,
         {},
         {},
         1,
         true,
         0.0205f,
         false,
         project.corner,
         "eNodeAnchorSideRight_center",
         true,
         0.0205f,
         1},
        {"furniture lifted 2 cm by the old format stands on the floor",
         arch::eObjectConstraintTypeFloor,
         corner,
         contour,
         {},
         {},
         0,
         true,
         0.0205f,
         false,
         project.corner,
         "eNodeAnchorSideLeft_side",
         true,
         0.0f,
         1},
        {"without altitude, at its current height",
         arch::eObjectConstraintTypeOnWall,
         corner,
         contour,
         {},
         {},
         0,
         false,
         0.0f,
         false,
         project.corner,
         "eNodeAnchorSideLeft_side",
         true,
         0.7f,
         1},
        {"in the room",
         arch::eObjectConstraintTypeFloor,
         {},
         contour,
         {},
         {},
         0,
         true,
         0.0f,
         false,
         project.room,
         "floor",
         false,
         0.0f,
         1},
        {"on the room's slab",
         arch::eObjectConstraintTypeFloor,
         {},
         contour,
         {},
         {},
         0,
         true,
         0.0f,
         true,
         project.room,
         "topSlabTop",
         false,
         0.0f,
         1},
        {"under the ceiling",
         arch::eObjectConstraintTypeCeiling,
         {},
         contour,
         {},
         {},
         0,
         true,
         0.0f,
         false,
         project.room,
         "ceiling",
         false,
         0.0f,
         1},
        {"on another object",
         arch::eObjectConstraintTypeFloorItem,
         {},
         {},
         cupboard->id(),
         {},
         0,
         true,
         0.0f,
         false,
         cupboard,
         "Top",
         false,
         0.0f,
         1},
        {"nothing: the ground",
         arch::eObjectConstraintTypeFloor,
         {},
         {},
         {},
         {},
         0,
         true,
         0.0f,
         false,
         nullptr,
         "Ground",
         false,
         0.0f,
         1},
        {"against a wall and beside the cupboard",
         arch::eObjectConstraintTypeFloor,
         corner,
         contour,
         {},
         cupboard->id(),
         0,
         true,
         0.0f,
         false,
         project.corner,
         "eNodeAnchorSideLeft_side",
         true,
         0.0f,
         2},
        {"a second object that is gone is left out",
         arch::eObjectConstraintTypeFloor,
         corner,
         contour,
         {},
         arch::Id(4000),
         0,
         true,
         0.0f,
         false,
         project.corner,
         "eNodeAnchorSideLeft_side",
         true,
         0.0f,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The height 0.7 is what the row without a stored altitude expects back as its local z.
        arch::Object* object = makeObject(storey, c.type, kChairBox, at(2, 0.5f, 0.7f));
        proto::arch::Object message;
        object->save(&message);
        proto::arch::ObjectConstraint* stored = message.mutable_constraint();
        // Asking for the mutable field is enough to make it present in the message, with a zero
        // offset.
        stored->mutable_position_from_center();
        stored->set_node_anchor_side(c.anchorSide);
        // The old format keeps the previous node as a plain number, while the other ids are
        // written as messages.
        if (c.prevNode.isValid()) stored->set_deprecated_prev_node_id(c.prevNode.value());
        if (c.nodeList.isValid()) c.nodeList.save(stored->mutable_nodelist_id());
        if (c.object.isValid()) {
            c.object.save(stored->mutable_object_id());
            stored->set_object_side(arch::eObjectSideTop);
        }
        // Id 4000 is valid as a number, so it is stored like the others. It is the loader that
        // finds no such object and leaves its surface out, so that row expects one constraint and
        // not two.
        if (c.secondaryObject.isValid()) {
            c.secondaryObject.save(stored->mutable_secondary_object_id());
            stored->set_secondary_object_side(arch::eObjectSideLeft);
        }
        // Leaving the field unset differs from storing 0: unset takes the object's current height,
        // 0 means the floor.
        if (c.hasAltitude) stored->set_altitude(c.altitude);
        if (c.overTopSlab) stored->set_is_over_top_slab(true);
        // Leaves the old record as the only attachment in the message, so the result has to come
        // from the conversion.
        message.clear_constraints2();

        object->loadConstraints(message);
        const std::vector<arch::ObjectConstraint2>& converted = object->constraints2();
        ASSERT_EQ(converted.size(), c.count);
        EXPECT_EQ(converted[0].element, c.element);
        EXPECT_EQ(converted[0].surfaceId, c.surface);
        // The other rows do not compare the local z, so their localZ has no effect.
        if (c.wallHeight) {
            EXPECT_NEAR(converted[0].transform.position.z, c.localZ, 1e-6f);
        }
        if (c.count == 2) {
            EXPECT_EQ(converted[1].element, cupboard);
            EXPECT_EQ(converted[1].surfaceId, "Left");
        }
        // The ground has no element, so there is no list in which the object could be found.
        if (c.element != nullptr) {
            const std::vector<arch::Object*>& listed = c.element->objects();
            EXPECT_NE(std::find(listed.begin(), listed.end(), object), listed.end())
                << "listed on what it rests on";
        }
        // Removes the object before the next case puts another one in the same place.
        storey.destroyObjectWithoutCommand(object, false);
    }
}

// The shift needs both a project of version 8 and a gable surface: 3.0 - (2.5 + 0.25) = 0.25. The
// other two rows each miss one condition and keep 3.0.
TEST(Object, ReadsStoredSurfacesAndLowersVersion8Gables) {
    struct Case {
        std::int32_t version;
        const char* surface;
        float loadedZ;
    };
    // The gable's local height was measured from the room's floor up to version 8; it
    // now starts at the top of the room's slab (2.5 + 0.25 above the floor).
    const Case cases[] = {{8, "eNodeAnchorSideLeft_side_gable", 0.25f},
                          {9, "eNodeAnchorSideLeft_side_gable", 3.0f},
                          {8, "eNodeAnchorSideLeft_side", 3.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        SCOPED_TRACE(c.surface);
        // Built anew for each case, since the version is fixed when the building is constructed.
        OldProject project(c.version);
        arch::Object* vent = makeObject(project.storey(), arch::eObjectConstraintTypeOnWall, kChairBox);
        proto::arch::Object message;
        vent->save(&message);
        proto::arch::ObjectConstraint2* entry = message.add_constraints2();
        project.corner->id().save(entry->mutable_element_id());
        entry->set_surface_id(c.surface);
        math::toProto(at(1, 0, 3.0f), entry->mutable_transform());
        vent->loadConstraints(message);
        ASSERT_EQ(vent->constraints2().size(), 1u);
        EXPECT_EQ(vent->constraints2()[0].element, project.corner);
        EXPECT_NEAR(vent->constraints2()[0].transform.position.z, c.loadedZ, 1e-5f);
    }
}

// The tray rests on the table already. Taking the stored surface on the tray as well would make
// the two rest on each other in a ring, so that entry is dropped and the rest of the list is still
// loaded.
TEST(Object, LoadingDropsASurfaceOnAnObjectThatRestsOnItAlready) {
    Building building;
    arch::Storey& storey = building.storey();
    arch::Object* table = makeObject(storey, arch::eObjectConstraintTypeFloor, kChairBox, at(1, 1, 0));
    arch::Object* tray = makeObject(storey, arch::eObjectConstraintTypeFloorItem, kChairBox, at(1, 1, 1));
    tray->setConstraints2Value({{table, "Top_sideOut", {}}});
    proto::arch::Object message;
    table->save(&message);
    // The null pointer stands for the ground, stored with an invalid id. The cast gives both list
    // entries one type, without which the loop's list could not be deduced.
    for (arch::Object* support : {tray, static_cast<arch::Object*>(nullptr)}) {
        proto::arch::ObjectConstraint2* entry = message.add_constraints2();
        (support != nullptr ? support->id() : arch::Id()).save(entry->mutable_element_id());
        entry->set_surface_id(support != nullptr ? "Bottom_sideOut" : "Ground");
        math::toProto(math::Transform3<float>(), entry->mutable_transform());
    }
    table->loadConstraints(message);
    // The ground entry comes second in the message, so finding it here shows that the dropped
    // entry did not end the loading.
    ASSERT_EQ(table->constraints2().size(), 1u);
    EXPECT_EQ(table->constraints2()[0].surfaceId, "Ground");
}

} // namespace
