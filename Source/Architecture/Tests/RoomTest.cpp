// Rooms: their stored values, the undoable setters and their commands, the links to
// further node lists, the saved form with its meta-data entries, and the values a room
// derives while it has no geometry.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Architecture/Rooms/Room.h"
#include "Architecture/Tests/ObjectTestSupport.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeAnchorSide.h"
#include "Architecture/architecture.pb.h"
#include "Platform/LogCapture.h"

namespace {

using model_test::Building;
using model_test::PlanBuilder;

// A building with one closed contour and a room on it, registered in the storey.
struct RoomFixture {
    // The body may call storey() and architecture() because `building` is initialised before it
    // runs. The contour is left without nodes, so a test that needs corners or a usable height
    // adds them itself; until then the derived values are those of an empty room.
    explicit RoomFixture(std::int32_t version = arch::Architecture::kCurrentProtoVersion)
        : building(version) {
        PlanBuilder plan(storey());
        contour = plan.list(0.0f, true);
        room = new arch::Room(contour, &storey(), architecture().newId());
        // The room is handed to the storey as a raw pointer, and the fixture never deletes it.
        storey().registerElement(room);
    }

    arch::Storey& storey() { return building.storey(); }
    arch::Architecture& architecture() { return building.architecture; }
    // Counts the direct children of the current command group. A test therefore either opens a
    // group first and expects an absolute number, or takes a count beforehand and compares with
    // it.
    std::size_t pushed() { return architecture().commandGroup()->children().size(); }

    Building building;
    arch::NodeList* contour;
    arch::Room* room;
};

// Keys come back in stored order with duplicates kept, so comparing the result checks the order
// and number of entries as well as their names.
std::vector<std::string> keysOf(const proto::arch::Room& message) {
    std::vector<std::string> keys;
    for (const auto& entry : message.meta_data().custom_data()) keys.push_back(entry.key());
    return keys;
}

// The default flag of -1 selects a text value. A flag of 0 or more is stored as an integer
// instead, and `text` is then ignored. The entry is appended without looking for an equal key,
// which lets a test build messages with duplicates.
void addEntry(proto::arch::Room& message, const std::string& key, const std::string& text, int flag = -1) {
    auto* entry = message.mutable_meta_data()->add_custom_data();
    entry->set_key(key);
    if (flag >= 0)
        entry->set_value_int(flag);
    else
        entry->set_value_string(text);
}

TEST(Room, NewRoomDefaultsAndContourLink) {
    RoomFixture f;
    arch::Room& room = *f.room;
    // No setRoom call was made: creating and registering the room is enough for the contour to
    // point back at it.
    EXPECT_EQ(f.contour->room(), &room);
    EXPECT_EQ(room.typeMask(), 21u);
    // The list holds the addresses of what the accessors return, so it compiles only while they
    // return references to strings rather than copies.
    for (const std::string* text :
         {&room.floorMaterial(), &room.ceilingMaterial(), &room.sideMaterial(), &room.topSlabTopMaterial(),
          &room.bottomSlabBottomMaterial(), &room.topSlabOpeningsMaterial(),
          &room.bottomSlabOpeningsMaterial(), &room.name()}) {
        EXPECT_TRUE(text->empty());
    }
    EXPECT_TRUE(room.isCeilingVisible());
    EXPECT_FALSE(room.isTerrain());
    EXPECT_EQ(room.floorThickness(), 0.0f);
    EXPECT_EQ(room.topSlabThickness(), 0.25f);
    EXPECT_EQ(room.bottomSlabThickness(), 0.25f);

    arch::NodeList* further = PlanBuilder(f.storey()).list(0.0f, true);
    // Attaching gives the list a room() but no contourRoom(), so code that must know whether a
    // list outlines the room has to ask for the latter.
    room.attachNodeList(further);
    EXPECT_EQ(further->room(), &room);
    EXPECT_EQ(further->contourRoom(), nullptr) << "a further list is not the contour";
    room.detachNodeList(further);
    EXPECT_EQ(further->room(), nullptr);
}

// The contour lists every object whose attachment names it; the room's own are those
// attached to the room itself, not to one of its walls nor by a second side.
TEST(Room, ConstrainedObjectsAreThoseAttachedToTheRoomItself) {
    RoomFixture f;
    PlanBuilder plan(f.storey());
    arch::Node* corner = plan.node(f.contour, {0, 0});
    plan.node(f.contour, {4, 0});
    plan.node(f.contour, {4, 4});
    arch::NodeList* elsewhere = plan.list();
    // Makes a floor object and then gives it an attachment record. Setting that record is what
    // enters the object in the lists it names, whether as main or as secondary list.
    const auto attached = [&](arch::NodeList* list, arch::Node* prev, arch::NodeList* secondary) {
        arch::Object* object = model_test::makeObject(f.storey(), arch::eObjectConstraintTypeFloor,
                                                      {{-0.5f, -0.5f, 0}, {0.5f, 0.5f, 1}});
        arch::ObjectConstraint record;
        record.nodeList = list;
        record.prevNode = prev;
        record.secondaryNodeList = secondary;
        object->setConstraintValue(arch::ShallowObjectConstraint(record));
        return object;
    };
    // The two matching objects are made first and last, with the two that must be skipped between
    // them: one tied to a wall by its previous node, one naming the contour only as secondary
    // list. The result thus shows both the filter and the order.
    arch::Object* first = attached(f.contour, nullptr, nullptr);
    attached(f.contour, corner, nullptr);
    attached(elsewhere, nullptr, f.contour);
    arch::Object* second = attached(f.contour, nullptr, nullptr);
    // All four are listed by the contour, so the two missing from the result below were filtered
    // out by the room and not simply absent.
    ASSERT_EQ(f.contour->objects().size(), 4u);

    // The leading null stands for something the caller already holds; it must still be there, in
    // front, after the call.
    std::vector<arch::Object*> out{nullptr};
    f.room->appendConstrainedObjects(out);
    EXPECT_EQ(out, (std::vector<arch::Object*>{nullptr, first, second}))
        << "appended, in the contour's order";
}

TEST(Room, SaveWritesTenEntriesInOrderAndLoadGivesThemBack) {
    RoomFixture f;
    arch::Room& room = *f.room;
    // Each text is different, so two materials swapped in saving or loading would show up. The
    // flag and the thicknesses below also differ from a new room's defaults, so a value that was
    // not read back cannot pass by luck.
    room.setFloorMaterialWithoutCommand("oak");
    room.setCeilingMaterialWithoutCommand("plaster");
    room.setTopSlabTopMaterialWithoutCommand("tile");
    room.setBottomSlabBottomMaterialWithoutCommand("concrete");
    room.setTopSlabOpeningsMaterialWithoutCommand("steel");
    room.setBottomSlabOpeningsMaterialWithoutCommand("stone");
    room.setSideMaterialWithoutCommand("brick");
    room.setNameWithoutCommand("Kitchen");
    room.setCeilingVisibleWithoutCommand(false);
    room.setFloorThicknessWithoutCommand(0.05f);
    room.setTopSlabThicknessWithoutCommand(0.3f);
    room.setBottomSlabThicknessWithoutCommand(0.4f);

    proto::arch::Room message;
    room.save(&message);
    EXPECT_EQ(keysOf(message),
              (std::vector<std::string>{"floor.material", "ceiling.material", "topslabtop.material",
                                        "bottomslabbottom.material", "topslabopenings.material",
                                        "bottomslabopenings.material", "side.material", "ceiling.visible",
                                        "isTerrain", "name"}));
    // Index 7 is "ceiling.visible" in the list above. A hidden ceiling is written as an explicit
    // integer 0 rather than left out, and not as text.
    EXPECT_EQ(message.meta_data().custom_data(7).value_int(), 0);
    EXPECT_FALSE(message.meta_data().custom_data(7).has_value_string());
    // Only the newer contour id is written; the older field is still read, as the load rules test
    // shows.
    EXPECT_EQ(arch::Id(message.contour_id()), f.contour->id());
    EXPECT_FALSE(message.has_deprecated_contour_id());
    EXPECT_FALSE(message.has_ceiling_thickness());

    // Loading finds the contour by its id in the same storey, so both rooms refer to one list and
    // the list's back link has to be restored at the end.
    arch::Room loaded(&f.storey());
    ASSERT_TRUE(loaded.load(message));
    EXPECT_EQ(loaded.id(), room.id());
    EXPECT_EQ(loaded.contour(), f.contour);
    EXPECT_EQ(loaded.floorMaterial(), "oak");
    EXPECT_EQ(loaded.ceilingMaterial(), "plaster");
    EXPECT_EQ(loaded.topSlabTopMaterial(), "tile");
    EXPECT_EQ(loaded.bottomSlabBottomMaterial(), "concrete");
    EXPECT_EQ(loaded.topSlabOpeningsMaterial(), "steel");
    EXPECT_EQ(loaded.bottomSlabOpeningsMaterial(), "stone");
    EXPECT_EQ(loaded.sideMaterial(), "brick");
    EXPECT_EQ(loaded.name(), "Kitchen");
    EXPECT_FALSE(loaded.isCeilingVisible());
    EXPECT_FALSE(loaded.isTerrain());
    // The thicknesses are compared exactly: they must pass through the message without any
    // rounding.
    EXPECT_EQ(loaded.floorThickness(), 0.05f);
    EXPECT_EQ(loaded.topSlabThickness(), 0.3f);
    EXPECT_EQ(loaded.bottomSlabThickness(), 0.4f);
    // `loaded` is not registered; the contour goes back to the saved room.
    f.contour->setRoom(&room);
}

TEST(Room, LoadRules) {
    struct Case {
        const char* what;
        std::int32_t version;
        // Whether the message carries a top slab thickness at all. Absent, the default 0.25 stays;
        // present, even a stored 0 is taken as it is, which the version 5 case checks.
        bool withTopSlab;
        float topSlab;
        // Places "isTerrain" before or after "ceiling.visible", to show that the outcome does not
        // depend on the order of the entries.
        bool terrainFlagFirst;
        float floorThickness;
        float expectedFloor;
        float expectedTopSlab;
    };
    const Case cases[] = {
        {"version 4 ignores the floor thickness", 4, false, 0.0f, false, 0.2f, 0.0f, 0.25f},
        {"version 5 reads the floor thickness", 5, true, 0.0f, false, 0.2f, 0.2f, 0.0f},
        {"terrain stored after a visible ceiling", 9, true, 0.1f, false, 0.0f, 0.0f, 0.1f},
        {"terrain stored before a visible ceiling", 9, false, 0.0f, true, 0.0f, 0.0f, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The version belongs to the architecture, not to the room's message, so each case needs
        // its own building.
        Building building(c.version);
        arch::NodeList* contour = PlanBuilder(building.storey()).list(0.0f, true);
        arch::NodeList* other = PlanBuilder(building.storey()).list(0.0f, true);
        proto::arch::Room message;
        // The id sits three `super` levels down in the message. It is a fixed number so that the
        // check below can tell a loaded id from a newly given one.
        arch::Id(77).save(message.mutable_super()->mutable_super()->mutable_super()->mutable_id());
        message.set_floor_thickness(c.floorThickness);
        if (c.withTopSlab) message.set_top_slab_thickness(c.topSlab);
        // Both contour ids: the older one wins.
        message.set_deprecated_contour_id(contour->id().value());
        // The newer field names a different list from the older one, so the contour the room ends
        // up with tells which field was used.
        other->id().save(message.mutable_contour_id());
        // The case's text decides whether the terrain flag is written and what is expected.
        // Rewording a case so that it gains or loses the word "terrain" changes what it tests.
        const bool terrain = std::string(c.what).find("terrain") != std::string::npos;
        if (terrain && c.terrainFlagFirst) addEntry(message, "isTerrain", "", 1);
        addEntry(message, "ceiling.visible", "", 1);
        if (terrain && !c.terrainFlagFirst) addEntry(message, "isTerrain", "", 1);
        // Three entries test two rules at once: keys are case-sensitive, so "Name" is not taken
        // for "name", and of two equal keys the later one wins. The expected name is therefore
        // "last".
        addEntry(message, "name", "first");
        addEntry(message, "Name", "other case");
        addEntry(message, "name", "last");

        auto* room = new arch::Room(&building.storey());
        ASSERT_TRUE(room->load(message));
        // Registered only after loading, when the room already has the id from the message.
        building.storey().registerElement(room);
        EXPECT_EQ(room->id(), arch::Id(77));
        EXPECT_EQ(room->contour(), contour);
        EXPECT_EQ(contour->room(), room);
        // The list named by the losing id must not be left with a link to the room.
        EXPECT_EQ(other->room(), nullptr);
        EXPECT_EQ(room->name(), "last");
        EXPECT_EQ(room->isTerrain(), terrain);
        EXPECT_EQ(room->isCeilingVisible(), !terrain) << "a terrain never loads with its ceiling shown";
        EXPECT_EQ(room->floorThickness(), c.expectedFloor);
        EXPECT_EQ(room->topSlabThickness(), c.expectedTopSlab);
        // The message never holds a bottom slab thickness, so the default stays in every case.
        EXPECT_EQ(room->bottomSlabThickness(), 0.25f);
    }
}

TEST(Room, LoadWithUnknownContourFailsAndSaysSo) {
    Building building;
    proto::arch::Room message;
    arch::Id(4242).save(message.mutable_contour_id());
    // The capture has to exist before load() runs, or the error would go unrecorded. The message
    // has no id of its own, which is why the expected text speaks of room 0.
    platform::ScopedLogCapture capture;
    arch::Room room(&building.storey());
    EXPECT_FALSE(room.load(message));
    EXPECT_EQ(room.contour(), nullptr);
    EXPECT_TRUE(
        capture.contains(platform::kLogError, "Room::load: room 0 names no node list 4242 as its contour"));
}

TEST(Room, SettersPushOnlyWhenAskedOrChanged) {
    RoomFixture f;
    arch::Room& room = *f.room;
    room.setNameWithoutCommand("Hall");
    // No group is opened here, so commands are counted relative to what the current group already
    // holds.
    const std::size_t before = f.pushed();
    room.setName("Hall", true);
    EXPECT_EQ(f.pushed(), before) << "unchanged value with onlyIfChanged";
    room.setName("Hall", false);
    // An assertion that stops the test, because the undo below would otherwise act on something
    // other than this command.
    ASSERT_EQ(f.pushed(), before + 1) << "a command is pushed for an unchanged value when asked";
    f.building.history.undo();
    // The command's old and new values are both "Hall", so undo and redo run without a visible
    // change.
    EXPECT_EQ(room.name(), "Hall");
    f.building.history.redo();
    EXPECT_EQ(room.name(), "Hall");

    // A new group makes the two setters below one undo step: a single undo must clear both
    // materials.
    f.building.openGroup();
    room.setSideMaterial("brick");
    room.setBottomSlabOpeningsMaterial("stone");
    EXPECT_EQ(room.sideMaterial(), "brick");
    f.building.history.undo();
    EXPECT_EQ(room.sideMaterial(), "");
    EXPECT_EQ(room.bottomSlabOpeningsMaterial(), "");
    f.building.history.redo();
    EXPECT_EQ(room.bottomSlabOpeningsMaterial(), "stone");
}

TEST(Room, SetHeightRaisesEverySideAndUndoesSideBySide) {
    RoomFixture f;
    PlanBuilder plan(f.storey());
    std::vector<arch::Node*> nodes;
    for (math::Vector2<float> at : {math::Vector2<float>{0, 0}, {4, 0}, {4, 4}, {0, 4}})
        nodes.push_back(plan.node(f.contour, at));
    // The north-east corner is 2.7 high on its incoming side, 2.5 everywhere else.
    nodes[2]->anchorSide(arch::eNodeAnchorPrevious, arch::eNodeAnchorSideLeft)->setHeightWithoutCommand(2.7f);
    nodes[2]
        ->anchorSide(arch::eNodeAnchorPrevious, arch::eNodeAnchorSideRight)
        ->setHeightWithoutCommand(2.7f);
    // Two of the sixteen sides are at 2.7, but the room's height is the lowest of them, so it
    // still reads 2.5.
    EXPECT_FLOAT_EQ(f.room->height(), 2.5f);

    f.building.openGroup();
    f.room->setHeight(3.0f);
    EXPECT_FLOAT_EQ(f.room->height(), 3.0f);
    for (arch::Node* node : nodes)
        for (arch::ENodeAnchor anchor : {arch::eNodeAnchorPrevious, arch::eNodeAnchorNext})
            for (arch::ENodeAnchorSide side : {arch::eNodeAnchorSideLeft, arch::eNodeAnchorSideRight})
                EXPECT_FLOAT_EQ(node->anchorSide(anchor, side)->height(), 3.0f);

    // One undo must give each side its own former height. Restoring a single height for the whole
    // room would turn the corner's 2.7 into 2.5.
    f.building.history.undo();
    EXPECT_FLOAT_EQ(f.room->height(), 2.5f);
    for (arch::Node* node : nodes)
        for (arch::ENodeAnchor anchor : {arch::eNodeAnchorPrevious, arch::eNodeAnchorNext})
            for (arch::ENodeAnchorSide side : {arch::eNodeAnchorSideLeft, arch::eNodeAnchorSideRight}) {
                // Only the incoming anchor of the third corner had been set to 2.7, on its left
                // and right side alike; its outgoing anchor was at 2.5 like the rest.
                const bool raised = node == nodes[2] && anchor == arch::eNodeAnchorPrevious;
                EXPECT_FLOAT_EQ(node->anchorSide(anchor, side)->height(), raised ? 2.7f : 2.5f);
            }
    f.building.history.redo();
    EXPECT_FLOAT_EQ(f.room->height(), 3.0f);

    // Sides already at the height push nothing.
    f.building.openGroup();
    f.room->setHeight(3.0f);
    EXPECT_EQ(f.pushed(), 0u);
}

TEST(Room, ShowingTheCeilingOfATerrainMakesItARoomInOneUndoStep) {
    RoomFixture f;
    arch::Room& room = *f.room;
    // The starting state is set without commands, so the undo further down cannot reach past it.
    room.setTerrainWithoutCommand(true);
    room.setCeilingVisibleWithoutCommand(false);
    f.building.openGroup();
    room.setCeilingVisible(false, false);
    EXPECT_TRUE(room.isTerrain()) << "hiding the ceiling leaves the terrain flag";
    // The ceiling was already hidden, yet one command is pushed because the second argument does
    // not ask to skip unchanged values.
    EXPECT_EQ(f.pushed(), 1u);

    f.building.openGroup();
    room.setCeilingVisible(true, true);
    EXPECT_EQ(f.pushed(), 2u) << "ceiling shown, then terrain cleared";
    EXPECT_TRUE(room.isCeilingVisible());
    EXPECT_FALSE(room.isTerrain());
    // Undoes only the second group. Both of its commands must be reverted together, as a terrain
    // with its ceiling shown is the combination the setter avoids.
    f.building.history.undo();
    EXPECT_FALSE(room.isCeilingVisible());
    EXPECT_TRUE(room.isTerrain());

    // On a plain room the second command is not needed.
    room.setTerrainWithoutCommand(false);
    f.building.openGroup();
    room.setCeilingVisible(true, false);
    // After the undo the ceiling is hidden again and the terrain flag has just been cleared by
    // hand, so showing the ceiling is the only change left to record.
    EXPECT_EQ(f.pushed(), 1u);
}

TEST(Room, UndoingResetMetaDataBringsTheSixValuesBack) {
    RoomFixture f;
    arch::Room& room = *f.room;
    room.setFloorMaterialWithoutCommand("oak");
    room.setCeilingMaterialWithoutCommand("plaster");
    room.setSideMaterialWithoutCommand("brick");
    room.setNameWithoutCommand("Garden");
    // Terrain and ceiling visibility affect each other when set through commands, so this pair
    // tests whether undoing the reset restores both rather than letting one overwrite the other.
    room.setTerrainWithoutCommand(true);
    room.setCeilingVisibleWithoutCommand(false);
    // A value outside the reset, to show that it is left alone.
    room.setTopSlabTopMaterialWithoutCommand("tile");
    f.building.openGroup();
    room.resetMetaData();
    EXPECT_EQ(f.pushed(), 6u) << "every command is pushed, changed or not";
    EXPECT_EQ(room.name(), "");
    EXPECT_FALSE(room.isTerrain());
    EXPECT_EQ(room.topSlabTopMaterial(), "tile") << "slab materials are not reset";
    f.building.history.undo();
    EXPECT_EQ(room.floorMaterial(), "oak");
    EXPECT_EQ(room.ceilingMaterial(), "plaster");
    EXPECT_EQ(room.sideMaterial(), "brick");
    EXPECT_EQ(room.name(), "Garden");
    EXPECT_TRUE(room.isTerrain());
    EXPECT_FALSE(room.isCeilingVisible()) << "the hidden ceiling of the terrain comes back hidden";
}

TEST(Room, HeightIsTheLowestAnchorSideAlongTheContour) {
    RoomFixture f;
    arch::Room& room = *f.room;
    // This is the largest finite float: with no sides to compare, the minimum has nothing to lower
    // it. Callers have to expect it for a contour without nodes.
    EXPECT_EQ(room.height(), 3.4028235e38f) << "a contour without nodes";

    PlanBuilder plan(f.storey());
    // Set before the nodes are made, since it is the height their sides start with.
    plan.height = 2.7f;
    std::vector<arch::Node*> corners;
    for (math::Vector2<float> p : {math::Vector2<float>{0, 0}, {4, 0}, {4, 3}})
        corners.push_back(plan.node(f.contour, p));
    f.contour->setAltitudeWithoutCommand(1.0f);
    // The height is measured from the contour, so raising the contour to altitude 1 leaves it at
    // 2.7.
    EXPECT_EQ(room.height(), 2.7f);
    // Any of the four sides of any node counts, linked or not.
    struct Case {
        arch::ENodeAnchor anchor;
        arch::ENodeAnchorSide side;
    };
    for (const Case& c : {Case{arch::eNodeAnchorNext, arch::eNodeAnchorSideRight},
                          Case{arch::eNodeAnchorPrevious, arch::eNodeAnchorSideLeft}}) {
        // Each side is lowered and then put back, so the height must follow in both directions and
        // the next case starts from equal sides.
        arch::NodeAnchorSide* lowered = corners[1]->anchorSide(c.anchor, c.side);
        lowered->setHeightWithoutCommand(2.5f);
        EXPECT_EQ(room.height(), 2.5f);
        lowered->setHeightWithoutCommand(2.7f);
        EXPECT_EQ(room.height(), 2.7f);
    }

    // A contour node under a visible ceiling tops at the room's top slab.
    corners[2]->anchorSide(arch::eNodeAnchorNext, arch::eNodeAnchorSideRight)->setHeightWithoutCommand(2.5f);
    room.setTopSlabThicknessWithoutCommand(0.3f);
    // The first corner's own sides are 2.7 high, but the room's height counts here, and the
    // lowered third corner brings that to 2.5. The top is thus 1.0 + 2.5 + 0.3 = 3.8.
    EXPECT_FLOAT_EQ(corners[0]->topAltitudeWithSlabToNextNode(), 1.0f + 2.5f + 0.3f);
    room.setCeilingVisibleWithoutCommand(false);
    EXPECT_FLOAT_EQ(corners[0]->topAltitudeWithSlabToNextNode(), 1.0f + 2.7f) << "without it, its own side";
}

TEST(Room, DerivedValuesOfARoomWithoutGeometryAndUnchangedSavedForm) {
    RoomFixture f;
    arch::Room& room = *f.room;
    room.setNameWithoutCommand("Study");
    room.setTopSlabThicknessWithoutCommand(0.3f);

    // The height follows a contour's anchor sides through the computed property, also
    // after its first read has been cached (on a second room, whose contour has nodes).
    {
        PlanBuilder plan(f.storey());
        plan.height = 2.7f;
        arch::NodeList* walled = plan.list(0.0f, true);
        auto* other = new arch::Room(walled, &f.storey(), f.architecture().newId());
        f.storey().registerElement(other);
        std::vector<arch::Node*> corners;
        for (math::Vector2<float> p : {math::Vector2<float>{0, 0}, {4, 0}, {4, 3}})
            corners.push_back(plan.node(walled, p));
        // This first read fills the cache; without it the check after the change would not show
        // that a cached height is renewed.
        EXPECT_EQ(other->height(), 2.7f);
        for (arch::Node* corner : corners)
            for (arch::ENodeAnchor anchor : {arch::eNodeAnchorPrevious, arch::eNodeAnchorNext})
                for (arch::ENodeAnchorSide side : {arch::eNodeAnchorSideLeft, arch::eNodeAnchorSideRight})
                    corner->anchorSide(anchor, side)->setHeightWithoutCommand(3.0f);
        EXPECT_EQ(other->height(), 3.0f) << "a cached height must follow a change of its input";
    }

    // What a room whose contour has no node derives.
    platform::ScopedLogCapture capture;
    // Run on a constructed and on a loaded room, so both ways of making one must give the same
    // results for an empty contour.
    auto checkLeastValues = [](arch::Room& r) {
        for (const arch::Room::MultiPolygon2D* shape :
             {&r.geometry(), &r.fillGeometry(), &r.outdoorGeometry(), &r.ceilingGeometry()}) {
            EXPECT_TRUE(shape->empty());
        }
        for (const arch::Room::Polygon2D* slab : {&r.topSlabGeometry(), &r.bottomSlabGeometry()}) {
            EXPECT_TRUE(slab->outer.empty());
            EXPECT_TRUE(slab->inners.empty());
        }
        EXPECT_TRUE(r.clippedTopSlabTop().empty());
        EXPECT_EQ(r.indoorAreaSize(), 0.0f);
        EXPECT_EQ(r.indoorAreaExcludingBooleansSize(), 0.0f);
        EXPECT_EQ(r.indoorCeilingAreaExcludingBooleansSize(), 0.0f);
        EXPECT_EQ(r.outdoorAreaSize(), 0.0f);
        EXPECT_EQ(r.height(), 3.4028235e38f);
        // With no sides to measure, the thickness is a plain zero.
        EXPECT_EQ(r.wallThickness(), 0.0f);
        EXPECT_TRUE(r.aabb().isEmpty());
        EXPECT_TRUE(r.collidingObjects().empty());
        EXPECT_FALSE(r.containsPoint({0.0f, 0.0f}));

        // The appending accessors keep what the caller already holds.
        std::vector<arch::Wall*> walls{nullptr};
        r.walls(walls, true);
        EXPECT_EQ(walls.size(), 1u);
        std::vector<arch::Object*> objects{nullptr};
        r.appendConstrainedObjects(objects);
        EXPECT_EQ(objects.size(), 1u);
        // Three surfaces, each with an empty shape, named and placed at the contour's
        // altitude, its height and its slab top, referred to the empty polygon's (0, 0).
        std::vector<arch::ConstraintSurface> surfaces(1);
        r.constraintSurfaces(surfaces);
        // The one surface already in the vector plus the three appended; the loop below therefore
        // starts at index 1.
        ASSERT_EQ(surfaces.size(), 4u);
        const char* names[] = {"floor", "ceiling", "topSlabTop"};
        // Adding 0.3 to the largest float rounds back to the same number and does not become
        // infinite, so the ceiling and the slab top are expected at the same altitude.
        const float altitudes[] = {0.0f, 3.4028235e38f, 3.4028235e38f + 0.3f};
        for (int i = 0; i < 3; ++i) {
            const arch::ConstraintSurface& s = surfaces[1 + i];
            EXPECT_EQ(s.name, names[i]);
            EXPECT_EQ(s.element, &r);
            EXPECT_TRUE(s.storedShape().empty());
            EXPECT_EQ(s.referencePoint, (math::Vector3<float>{0.0f, 0.0f, altitudes[i]}));
        }
        // The polygon copy replaces what the ring held.
        math::Ring2<float> ring{{1.0f, 2.0f}};
        // Unlike the appending calls above, this one overwrites its argument: the point put in
        // beforehand must be gone.
        r.contourPolygon(ring);
        EXPECT_TRUE(ring.empty());
        // Both centre points fall back to the origin, although an empty outline has no area to
        // divide by.
        EXPECT_EQ(r.contourCentroid(), (math::Vector2<float>{0.0f, 0.0f}));
        EXPECT_EQ(r.geometryCentroid(), (math::Vector2<float>{0.0f, 0.0f}));
    };
    {
        SCOPED_TRACE("constructed room");
        checkLeastValues(room);
        EXPECT_EQ(room.collidingObjectsQuery().architecture, &f.architecture());
    }

    proto::arch::Room message;
    // Saved after all derived values have been read, so the round trip also covers a room whose
    // computed values were already requested.
    room.save(&message);
    arch::Room loaded(&f.storey());
    ASSERT_TRUE(loaded.load(message));
    {
        SCOPED_TRACE("loaded room");
        checkLeastValues(loaded);
    }
    EXPECT_EQ(loaded.name(), "Study");
    EXPECT_EQ(loaded.topSlabThickness(), 0.3f);
    proto::arch::Room again;
    loaded.save(&again);
    // Comparing the serialized bytes covers every field and the order of the meta-data entries,
    // not just the values checked one by one above.
    EXPECT_EQ(again.SerializeAsString(), message.SerializeAsString()) << "the saved form is unchanged";
    // The capture was opened before the first check, so it covers the reads on both rooms as well
    // as the saving and loading between them.
    EXPECT_TRUE(capture.at(platform::kLogError).empty()) << "reading the derived values reports nothing";
    // `loaded` is not registered; the contour goes back to the saved room.
    f.contour->setRoom(&room);
}

} // namespace
