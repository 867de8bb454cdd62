// The deletion of the selection through the selection tool: each element kind's clean-up,
// the rooms joined when the wall between them goes, the objects kept or destroyed with a
// deleted wall, and what cannot be deleted.
#include "Core/Tools/Tests/SelectionToolGesturesTestSupport.h"

namespace selection_tool_gestures {

// The sofa still goes, as one undo step. The missing category only costs the event: an info line
// is logged in its place and the facade receives nothing.
TEST_F(SelectionToolGestures, DeletingAnObjectUnknownToTheCatalogueLogsItAndSendsNothing) {
    arch::Object* sofa = sofaAt(1.0f, 1.0f);
    model().setSelections({elementRecord(sofa)});
    frame();
    // Read after the sofa is placed and selected, so `steps + 1` below counts the deletion alone.
    // Reading it earlier would count setup steps as well.
    const int steps = host->history.index();
    platform::ScopedLogCapture log;
    tool().destroySelection();
    EXPECT_TRUE(storey().objects().empty());
    EXPECT_TRUE(log.contains(platform::kLogInfo, "Error - Cant find category for object 'canape_001'"));
    EXPECT_TRUE(facade->events.empty());
    EXPECT_TRUE(model().getSelections().empty());
    EXPECT_EQ(host->history.index(), steps + 1);
    host->history.undo();
    EXPECT_EQ(storey().objects().size(), 1u) << "one undo brings it back";
}

// Both cases delete the same shared wall. The surviving room keeps a material only where both
// rooms agree: parquet and parquet stay parquet, while white and grey give an empty ceiling name.
// With a terrain on one side neither room remains, so the material checks are skipped.
TEST_F(SelectionToolGestures, DeletingTheWallBetweenTwoRoomsMakesOneRoomOfTheirCommonMaterials) {
    struct Case {
        const char* name;
        bool rightIsTerrain;
        std::size_t roomsAfter;
    };
    const Case cases[] = {{"two rooms", false, 1u}, {"a room and a terrain", true, 0u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto [left, right, wall] = twoRooms();
        ASSERT_NE(wall, nullptr);
        // This group is closed before `steps` is read, so the single undo further down takes back
        // the deletion and leaves the materials and the terrain flag alone.
        host->beginCommandGroup("SelectionToolGestures::materials", false);
        left->setFloorMaterial("parquet");
        right->setFloorMaterial("parquet");
        left->setCeilingMaterial("white");
        right->setCeilingMaterial("grey");
        if (c.rightIsTerrain) right->setTerrain(true);
        host->endCommandGroup();
        frame();
        // A room on each side is what makes this a join. With one side empty, the deletion would
        // be the free wall case tested further down.
        ASSERT_EQ(wall->roomOnSideWithoutContaining(arch::eWallSideLeft) != nullptr, true);
        ASSERT_EQ(wall->roomOnSideWithoutContaining(arch::eWallSideRight) != nullptr, true);
        const int steps = host->history.index();
        tapAt(3.0f, 1.5f);
        ASSERT_EQ(model().getElementEntitySelections().size(), 1u) << "the wall, tapped";
        tool().destroySelection();
        frame();
        ASSERT_EQ(storey().rooms().size(), c.roomsAfter);
        if (c.roomsAfter == 1u) {
            EXPECT_EQ(storey().rooms().front()->floorMaterial(), "parquet");
            EXPECT_EQ(storey().rooms().front()->ceilingMaterial(), "") << "no common ceiling material";
        }
        // Counts one event name instead of comparing the whole list, so other events sent along
        // the way do not matter here.
        EXPECT_EQ(std::count(facade->events.begin(), facade->events.end(), "Free_wall_Delete"), 1);
        EXPECT_EQ(host->history.index(), steps + 1);
        host->history.undo();
        frame();
        EXPECT_EQ(storey().rooms().size(), 2u) << "one undo restores both rooms";
        // Both cases run in one fixture. Without emptying the events the second case would count
        // two "Free_wall_Delete", and rooms left over from the first would upset the expected 0.
        facade->events.clear();
        host->beginCommandGroup("SelectionToolGestures::clear", false);
        storey().destroyAllElements();
        host->endCommandGroup();
        frame();
    }
}

// The room covers 0 to 3 on both axes, so the sofa at (1.5, 1.5) stands in it and the one at x =
// 10 does not. Only the first may go with the room.
TEST_F(SelectionToolGestures, DeletingARoomDeletesTheObjectsStandingInIt) {
    arch::Room* made = square(0.0f, 0.0f);
    arch::Object* sofa = sofaAt(1.5f, 1.5f);
    arch::Object* outside = sofaAt(10.0f, 1.5f);
    model().setSelections({elementRecord(sofa), elementRecord(outside)});
    frame();
    settleSelection({0.9f, 1.6f});
    // The sofas must be out of the selection before the room is deleted. Otherwise they would go
    // because they were selected, and the test would say nothing about objects standing in a room.
    tool().clearSelection();
    model().setSelections({elementRecord(made)});
    frame();
    ASSERT_EQ(model().getElementEntitySelections().size(), 1u);
    const int steps = host->history.index();
    tool().destroySelection();
    EXPECT_TRUE(storey().rooms().empty());
    EXPECT_EQ(storey().objects(), (std::vector<arch::Object*>{outside}));
    // Comparing the whole list also shows that the sofa deleted along with its room sends no event
    // of its own.
    EXPECT_EQ(facade->events, (std::vector<std::string>{"Room_Delete"}));
    EXPECT_EQ(host->history.index(), steps + 1);
    host->history.undo();
    EXPECT_EQ(storey().rooms().size(), 1u);
    EXPECT_EQ(storey().objects().size(), 2u) << "one undo restores the room and its sofa";
}

// The wall runs along y = 0 from x = 0 to 4 with the window at x = 3, while the sofa stands 3 m
// away from it. Only the window is attached to the wall, so only it goes too.
TEST_F(SelectionToolGestures, DeletingAFreeWallDeletesTheWindowInItAndMakesNoRoom) {
    std::vector<arch::Node*> nodes = path({{0.0f, 0.0f}, {4.0f, 0.0f}});
    arch::Object* sofa = sofaAt(1.0f, 3.0f);
    arch::ObjectSnapshot snapshot;
    snapshot.typeName = "fenetre_001";
    snapshot.constraintType = arch::eObjectConstraintTypeInWall;
    snapshot.transform.position = {3.0f, 0.0f, 0.9f};
    arch::Object* window = site().currentStoreyNode()->createObject(snapshot, false);
    // The entry ties the window to the wall's first node. Its last member starts empty, and
    // localTransform works on the entry from the window's box and transform, so that call comes
    // before setConstraints2Value receives it.
    arch::ObjectConstraint2 entry{nodes.front(), "eNodeAnchorSideLeft_center", {}};
    window->localTransform(entry, window->modelBox(), window->transform());
    window->setConstraints2Value({entry});
    frame();
    // Tapped at x = 1, well away from the window at x = 3, so that the wall is selected and not
    // the window.
    tapAt(1.0f, 0.0f);
    ASSERT_EQ(model().getElementEntitySelections().size(), 1u) << "the wall, tapped";
    const int steps = host->history.index();

    tool().destroySelection();
    frame();
    EXPECT_TRUE(storey().walls().empty());
    EXPECT_EQ(storey().objects(), (std::vector<arch::Object*>{sofa}));
    EXPECT_TRUE(storey().rooms().empty()) << "no side had a room";
    EXPECT_EQ(facade->events, (std::vector<std::string>{"Free_wall_Delete"}));
    EXPECT_EQ(host->history.index(), steps + 1);
    host->history.undo();
    frame();
    EXPECT_EQ(storey().objects().size(), 2u) << "one undo brings the window back with its wall";
    EXPECT_FALSE(storey().walls().empty());
}

TEST_F(SelectionToolGestures, ASelectedKindThatCannotBeDeletedIsLoggedOnceAndTheRestGoes) {
    std::vector<arch::Node*> nodes = path({{0.0f, 4.0f}, {4.0f, 4.0f}});
    arch::NodeList* list = nodes.front()->nodeList();
    // An entity that shows a whole wall path, which no deletion handles.
    core::ElementEntity shown(list, site().currentStoreyNode());
    arch::Object* sofa = sofaAt(1.0f, 1.0f);
    model().setSelections({elementRecord(list), elementRecord(sofa)});
    frame();
    ASSERT_EQ(model().getElementEntitySelections().size(), 2u);
    platform::ScopedLogCapture log;
    tool().destroySelection();
    EXPECT_TRUE(storey().objects().empty());
    const std::vector<platform::LogEntry> errors = log.at(platform::kLogError);
    // One unsupported element gives exactly one error, and the sofa next to it in the same
    // selection is still deleted.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors.front().text, "Can't destroy Entity of type 1");
    EXPECT_EQ(storey().nodeLists().size(), 1u) << "left in place";
    // The selection is emptied even though the wall path stays, so its record is dropped as well.
    EXPECT_TRUE(model().getSelections().empty());
    // The refused element must not leave a command group open, or later commands would land in the
    // same undo step.
    EXPECT_TRUE(host->openGroups().empty());
}

// Objects against a wall that is deleted: an opening in it goes with it, whatever else
// stood against it or hung on it stays, no longer fastened to the wall's nodes.
TEST_F(SelectionToolGestures, DeletingAWallKeepsTheObjectsAgainstItAndDestroysItsOpenings) {
    std::vector<arch::Node*> nodes = path({{0.0f, 0.0f}, {4.0f, 0.0f}});
    frame();
    struct Placed {
        const char* name;
        arch::ObjectConstraintType type;
        math::Vector3<float> at;
        const char* surface;
        // Whether the object outlives the wall. Only the opening, fastened to the centre surface,
        // is expected to go.
        bool kept;
    };
    const Placed placed[] = {
        {"a sofa against its side",
         arch::eObjectConstraintTypeFloor,
         {1.0f, 0.6f, 0.0f},
         "eNodeAnchorSideLeft_side",
         true},
        {"a picture hung on it",
         arch::eObjectConstraintTypeOnWall,
         {2.0f, 0.1f, 1.5f},
         "eNodeAnchorSideLeft_side",
         true},
        {"a floor opening in it",
         arch::eObjectConstraintTypeInWallOrTopSlab,
         {3.0f, 0.0f, 0.9f},
         "eNodeAnchorSideLeft_center",
         false},
    };
    std::vector<arch::Object*> objects;
    for (const Placed& p : placed) {
        arch::ObjectSnapshot snapshot;
        // All three share one type name, so the different outcomes come from how each is attached
        // and placed, not from the kind of furniture.
        snapshot.typeName = "canape_001";
        snapshot.constraintType = p.type;
        snapshot.transform.position = p.at;
        arch::Object* made = site().currentStoreyNode()->createObject(snapshot, false);
        arch::ObjectConstraint2 entry{nodes.front(), p.surface, {}};
        made->localTransform(entry, made->modelBox(), made->transform());
        made->setConstraints2Value({entry});
        objects.push_back(made);
    }
    frame();
    std::vector<math::Vector3<float>> before;
    for (arch::Object* object : objects) before.push_back(object->transform().position);
    // The id is kept because the node itself goes with the wall, and after the undo the node can
    // only be recognised by its id.
    const arch::Id fastenedTo = nodes.front()->id();
    tapAt(1.0f, 0.0f);
    ASSERT_EQ(model().getElementEntitySelections().size(), 1u) << "the wall, tapped";
    const int steps = host->history.index();

    tool().destroySelection();
    frame();
    EXPECT_TRUE(storey().walls().empty());
    for (std::size_t i = 0; i < objects.size(); ++i) {
        SCOPED_TRACE(placed[i].name);
        const std::vector<arch::Object*>& left = storey().objects();
        // The pointer of a destroyed object may be compared but not followed, so this search comes
        // before any read through `objects[i]`, and the loop moves on when the object is gone.
        const bool kept = std::find(left.begin(), left.end(), objects[i]) != left.end();
        EXPECT_EQ(kept, placed[i].kept);
        if (!kept) continue;
        const math::Vector3<float> now = objects[i]->transform().position;
        EXPECT_NEAR(now.x, before[i].x, 1e-3f) << "where it was";
        EXPECT_NEAR(now.y, before[i].y, 1e-3f);
        EXPECT_NEAR(now.z, before[i].z, 1e-3f);
        // Compares addresses only, as the old nodes no longer exist. An object left with no
        // entries passes too.
        for (const arch::ObjectConstraint2& entry : objects[i]->constraints2())
            EXPECT_TRUE(std::find(nodes.begin(), nodes.end(), entry.element) == nodes.end())
                << "not fastened to a deleted node";
    }
    EXPECT_EQ(host->history.index(), steps + 1);
    host->history.undo();
    frame();
    EXPECT_EQ(storey().objects().size(), 3u) << "one undo brings everything back";
    EXPECT_FALSE(storey().walls().empty());
    // Walks the storey's own list after the undo, since `objects` still holds the pointer of the
    // opening that was destroyed.
    for (arch::Object* object : storey().objects()) {
        ASSERT_EQ(object->constraints2().size(), 1u);
        ASSERT_NE(object->constraints2().front().element, nullptr);
        EXPECT_EQ(object->constraints2().front().element->id(), fastenedTo) << "fastened to the wall again";
    }
}

// A cabinet standing against another one and touching the wall only by its second side:
// deleting the wall lets go of that second attachment (no pointer to the wall's gone node
// is left behind), keeps the cabinet and its main attachment, and one undo brings the
// wall back with the second attachment as it was.
TEST_F(SelectionToolGestures, DeletingAWallLetsGoOfTheSecondAttachmentOfAnObjectHeldByAnother) {
    std::vector<arch::Node*> nodes = path({{0.0f, 0.0f}, {4.0f, 0.0f}});
    arch::Object* neighbour = sofaAt(1.0f, 1.0f);
    arch::Object* cabinet = sofaAt(3.0f, 1.0f);
    arch::ObjectConstraint2 entry{nodes.front(), "eNodeAnchorSideLeft_center", {}};
    cabinet->localTransform(entry, cabinet->modelBox(), cabinet->transform());
    cabinet->setConstraints2Value({entry});
    // The main attachment is to the neighbour, side against side. The wall is named only by the
    // secondary members, through both its node list and its first node, so the deletion has two
    // pointers to clear.
    arch::ObjectConstraint held;
    held.object = neighbour;
    held.objectSide = arch::eObjectSideLeft;
    held.thisSide = arch::eObjectSideRight;
    held.secondaryNodeList = nodes.front()->nodeList();
    held.secondaryPrevNode = nodes.front();
    held.secondaryThisSide = arch::eObjectSideBack;
    host->beginCommandGroup("SelectionToolGestures::held", false);
    cabinet->setConstraint(held);
    host->endCommandGroup();
    frame();
    ASSERT_EQ(cabinet->constraint().prevNode, nullptr) << "its main attachment is the neighbour";
    const arch::Id node = nodes.front()->id();
    const arch::Id list = nodes.front()->nodeList()->id();
    // x = 2 lies between the neighbour at x = 1 and the cabinet at x = 3, and both stand at y = 1,
    // clear of the tapped wall.
    tapAt(2.0f, 0.0f);
    ASSERT_EQ(model().getElementEntitySelections().size(), 1u) << "the wall, tapped";
    const int steps = host->history.index();

    tool().destroySelection();
    frame();
    EXPECT_TRUE(storey().walls().empty());
    EXPECT_EQ(storey().objects().size(), 2u) << "nothing but openings goes with a wall";
    const arch::ObjectConstraint after = cabinet->constraint();
    EXPECT_EQ(after.secondaryPrevNode, nullptr);
    EXPECT_EQ(after.secondaryNodeList, nullptr);
    // Letting go of the wall must leave the main attachment as it was. Resetting the whole
    // constraint would clear the secondary pointers but fail here.
    EXPECT_EQ(after.object, neighbour);
    EXPECT_EQ(host->history.index(), steps + 1);

    host->history.undo();
    frame();
    EXPECT_FALSE(storey().walls().empty());
    // The wall's nodes come back as new nodes with their ids.
    const arch::ObjectConstraint restored = cabinet->constraint();
    ASSERT_NE(restored.secondaryPrevNode, nullptr);
    ASSERT_NE(restored.secondaryNodeList, nullptr);
    // Compared by id, because the nodes and list from before the deletion cannot be matched by
    // address.
    EXPECT_EQ(restored.secondaryPrevNode->id(), node);
    EXPECT_EQ(restored.secondaryNodeList->id(), list);
    EXPECT_EQ(restored.object, neighbour);
}

} // namespace selection_tool_gestures
