// The contextual menu's one-shot actions on the editing harness, with the shipped catalogue
// and the analytics sink: what each one changes, the undo step it leaves, what it tells and
// sends, and what it refuses. The slider edits are in ContextualMenuInterfaceSlidersTest.cpp.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "Architecture/Annotations/Comment.h"
#include "Architecture/Annotations/Plan.h"
#include "Architecture/Annotations/PlanSnapshot.h"
#include "Architecture/Objects/ConstraintSurface.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/NodeAnchor.h"
#include "Architecture/Walls/NodeAnchorSide.h"
#include "Core/Catalogue/DatabaseManager.h"
#include "Core/Entities/PlanEntity.h"
#include "Core/Tests/Support/FakeEditorProjects.h"
#include "Core/Tools/SelectionTool.h"
#include "Core/Tools/Tests/ContextualMenuTestSupport.h"
#include "Math/Quaternion.h"
#include "Platform/LogCapture.h"
#include "Utilities/UndoCommandGroup.h"

namespace velmora_test {
namespace {

// ---- One-shot actions ----

TEST_F(ContextualMenuInterface, MirroringTwiceRestoresTheScaleAndTellsOncePerObject) {
    // Three kinds of object in one selection: one mirrored as an ordinary object, one as joinery,
    // and one whose model the catalogue lacks. The last must still be mirrored and told about,
    // though no event can be chosen for it.
    arch::Object* sofa = objectOf("canape_001", 1.5f, 1.5f);
    arch::Object* door = objectOf("porte_001", -4.0f, 4.0f);
    arch::Object* unknown = objectOf("no_such_model", 4.0f, -4.0f);
    frame();
    selectEntities({entityOf(sofa), entityOf(door), entityOf(unknown)});
    settle();
    const math::Vector3<float> sofaScale = sofa->transform().scale;
    const int before = historyIndex();
    // The capture has to exist before the mirroring, or the message about the unknown model would
    // be logged unheard.
    platform::ScopedLogCapture capture;

    ASSERT_TRUE(menu->switchMirror());
    // Mirroring negates the x scale and keeps its size, which is why the second switch can be
    // checked for exact equality with the first scale.
    EXPECT_EQ(sofa->transform().scale.x, -sofaScale.x);
    EXPECT_LT(door->transform().scale.x, 0.0f);
    // One notification for each of the three selected objects, the unknown one included, although
    // only two events are sent.
    EXPECT_EQ(count(log, "isMirroredChanged"), 3);
    EXPECT_EQ(historyIndex(), before + 1) << "one undo step";
    EXPECT_TRUE(host->openGroups().empty());
    // A joinery, another object, and nothing for the object the catalogue does not know.
    EXPECT_EQ(events(), (Events{"Object_Mirrored", "Architecture_Mirorred"}));
    EXPECT_TRUE(capture.contains(platform::kLogInfo, "NO object information for object 'no_such_model'"));

    ASSERT_TRUE(menu->switchMirror());
    EXPECT_EQ(sofa->transform().scale, sofaScale);
    EXPECT_GT(door->transform().scale.x, 0.0f);
    host->history.undo();
    EXPECT_EQ(sofa->transform().scale.x, -sofaScale.x) << "the undo takes back the second mirroring only";
}

TEST_F(ContextualMenuInterface, OneShotActionsRefuseAnEmptySelectionAndAnOpenGroup) {
    arch::Object* sofa = sofaAt(1.5f, 1.5f);
    arch::Wall* wall = freeWall({{-6.0f, -6.0f}, {-2.0f, -6.0f}});
    frame();
    // Kept to show after the refusals that none of them touched the sofa.
    const math::Vector3<float> scale = sofa->transform().scale;

    selectOnly({});
    EXPECT_FALSE(menu->switchMirror());
    EXPECT_FALSE(menu->switchVisible());
    EXPECT_FALSE(menu->switchCeilingVisible());
    selectEntities({entityOf(sofa), entityOf(wall)});
    // Stands for a gesture in progress. A one-shot action makes an undo step of its own, so it is
    // refused while another group is open rather than being mixed into that group.
    host->beginCommandGroup("a drag", false);
    const int repaints = host->repaintRequests;
    EXPECT_FALSE(menu->switchMirror());
    EXPECT_FALSE(menu->switchVisible());
    menu->resetDimensions();
    EXPECT_GT(host->repaintRequests, repaints) << "a repaint is asked for all the same";
    // The group still open is the drag's own: the refused actions neither closed it nor left
    // another beside it.
    EXPECT_EQ(host->openGroups().size(), 1u);
    host->endCommandGroup();
    EXPECT_EQ(sofa->transform().scale, scale);
    EXPECT_TRUE(wall->isVisible());

    // No object among the selection: nothing mirrored, still done.
    selectEntities({entityOf(wall)});
    // True means that the action ran, not that something changed: a selection of walls alone
    // passes, where an empty one gives false.
    EXPECT_TRUE(menu->switchMirror());
    EXPECT_TRUE(events().empty());
}

TEST_F(ContextualMenuInterface, SwitchingVisibilityHandlesWallsOnTheSameControlPointsOnce) {
    const std::vector<arch::Node*> lower = pathOn({{0.0f, 0.0f}, {4.0f, 0.0f}}, {}, 0.0f, 2.5f);
    // The upper path is given the lower path's control point ids, so the two walls stand on the
    // same points: the lower from 0 to 2.5 m, the upper from 2.5 to 3.5 m.
    const std::vector<arch::Id> points{lower[0]->controlPoint()->id(), lower[1]->controlPoint()->id()};
    const std::vector<arch::Node*> upper = pathOn({{0.0f, 0.0f}, {4.0f, 0.0f}}, points, 2.5f, 1.0f);
    arch::Wall* bottom = chunkFrom(lower[0]);
    arch::Wall* top = nullptr;
    // The pieces towards the next node can include slabs, which are passed over to find the wall
    // itself.
    for (arch::Wall* piece : upper[0]->wallsToNextNode(false))
        if (!piece->isSlab()) top = piece;
    ASSERT_NE(bottom, nullptr);
    ASSERT_NE(top, nullptr);
    ASSERT_NE(bottom, top);
    // The case under test depends on this: without shared control points both walls would rightly
    // be switched.
    ASSERT_TRUE(top->connects(bottom->controlPoint(0), bottom->controlPoint(1)));
    frame();
    selectEntities({entityOf(bottom), entityOf(top)});
    const int before = historyIndex();

    ASSERT_TRUE(menu->switchVisible());
    storey().walls();
    // One face of the wall is the left side seen from the first node's next anchor and the right
    // side seen from the second node's previous anchor. Both ends must be hidden together for the
    // wall to be hidden as a whole.
    EXPECT_FALSE(lower[0]->anchor(arch::eNodeAnchorNext)->side(arch::eNodeAnchorSideLeft)->isVisible());
    EXPECT_FALSE(lower[1]->anchor(arch::eNodeAnchorPrevious)->side(arch::eNodeAnchorSideRight)->isVisible());
    // Hiding the wall leaves both of its nodes with this flag and no other, hence the exact
    // comparison instead of a bit test.
    EXPECT_EQ(lower[0]->flags(), arch::eNodeFlagKeepControlPoint);
    EXPECT_EQ(lower[1]->flags(), arch::eNodeFlagKeepControlPoint);
    EXPECT_TRUE(upper[0]->anchor(arch::eNodeAnchorNext)->side(arch::eNodeAnchorSideLeft)->isVisible())
        << "the second wall on the same points is not switched";
    EXPECT_EQ(historyIndex(), before + 1);
    host->history.undo();
    EXPECT_TRUE(lower[0]->anchor(arch::eNodeAnchorNext)->side(arch::eNodeAnchorSideLeft)->isVisible());
}

TEST_F(ContextualMenuInterface, SwitchingTheCeilingActsOnAFirstRoomOnly) {
    arch::Room* kitchen = square(0.0f, 0.0f);
    arch::Object* sofa = sofaAt(1.5f, 1.5f);
    frame();
    // The order matters: the sofa comes first, so the call is refused even though a room is also
    // selected.
    selectEntities({entityOf(sofa), entityOf(kitchen)});
    const int before = historyIndex();
    EXPECT_FALSE(menu->switchCeilingVisible());
    EXPECT_EQ(historyIndex(), before) << "no group for a first entity that is no room";

    selectEntities({entityOf(kitchen)});
    // Read beforehand so that the test checks a switch, whatever the room's starting value is.
    const bool ceiling = kitchen->isCeilingVisible();
    EXPECT_TRUE(menu->switchCeilingVisible());
    EXPECT_EQ(kitchen->isCeilingVisible(), !ceiling);
    EXPECT_EQ(historyIndex(), before + 1);
}

TEST_F(ContextualMenuInterface, ResettingDimensionsKeepsEachObjectsOwnMirroring) {
    arch::Object* plain = sofaAt(1.5f, 1.5f);
    arch::Object* mirrored = sofaAt(-3.0f, -3.0f);
    arch::Object* far = sofaAt(6.0f, 6.0f);
    frame();
    // Puts an object at an exact position and scale through forceTransform, keeping the rest of
    // its transform. The test needs values such as x = 60 to stay as given until the reset, which
    // the assertion on the far object confirms.
    auto place = [](arch::Object* object, const math::Vector3<float>& position,
                    const math::Vector3<float>& scale) {
        math::Transform3<float> transform = object->transform();
        transform.position = position;
        transform.scale = scale;
        object->forceTransform(transform);
    };
    // The first two objects differ only in the sign of their x scale as far as the reset cares;
    // the third already has unit scale and tests the position instead.
    place(plain, {1.5f, 1.5f, 0.0f}, {1.5f, 2.0f, 0.5f});
    place(mirrored, {-3.0f, -3.0f, 0.0f}, {-2.0f, 1.0f, 1.5f});
    place(far, {60.0f, -70.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
    ASSERT_EQ(far->transform().position.x, 60.0f);
    const math::Quaternion<float> turned = math::Quaternion<float>::fromAxisAngle({0.0f, 0.0f, 1.0f}, 0.5f);
    arch::Plan* plan = planAt({{2.0f, 2.0f, 0.0f}, turned, {1.0f, 1.0f, 1.0f}});
    ASSERT_NE(plan, nullptr);
    frame();
    // The first object is not mirrored, so the menu's isMirrored is false.
    selectEntities({entityOf(plain), entityOf(mirrored), entityOf(far), entityOf(plan)});
    // With the menu's own value false, the -1 expected below can only come from the mirrored
    // object's own scale.
    ASSERT_FALSE(menu->isMirrored.get());

    menu->resetDimensions();
    EXPECT_EQ(plain->transform().scale, (math::Vector3<float>{1.0f, 1.0f, 1.0f}));
    // The size of each component goes to 1 and x keeps its sign: (-2, 1, 1.5) becomes (-1, 1, 1).
    EXPECT_EQ(mirrored->transform().scale, (math::Vector3<float>{-1.0f, 1.0f, 1.0f}));
    // The reset also brings positions back within 50 m of the origin on each axis: 60 becomes 50
    // and -70 becomes -50.
    EXPECT_EQ(far->transform().position.x, 50.0f);
    EXPECT_EQ(far->transform().position.y, -50.0f);
    // For a plan the reset undoes the turn of 0.5 radians about the vertical axis.
    EXPECT_EQ(plan->transform().orientation, math::Quaternion<float>::identity());
    // Four entities were selected but three events are sent: the plan sends none, and the far
    // object sends one although its scale was already 1.
    EXPECT_EQ(events(), (Events{"Object_Scale_reset", "Object_Scale_reset", "Object_Scale_reset"}));
}

TEST_F(ContextualMenuInterface, ResettingMaterialsEmptiesEverySlot) {
    arch::Object* sofa = sofaAt(1.5f, 1.5f);
    frame();
    std::map<std::string, std::string> painted = sofa->materials();
    painted["fabric"] = "tissu_rouge";
    // Painted without a command, so the paint is the state that the later undo must return to and
    // not a step of its own.
    sofa->setMaterialsWithoutCommand(painted);
    selectEntities({entityOf(sofa)});
    const int before = historyIndex();
    menu->resetMaterials();
    for (const auto& slot : sofa->materials()) EXPECT_EQ(slot.second, "") << slot.first;
    EXPECT_EQ(historyIndex(), before + 1);
    EXPECT_EQ(events(), (Events{"Object_Material_reset"}));
    // The reset is a single step, so one undo brings the painted fabric back.
    host->history.undo();
    EXPECT_EQ(sofa->materials().at("fabric"), "tissu_rouge");
}

// ---- Names and texts ----

TEST_F(ContextualMenuInterface, RenamingAndCommentTextsAreOneGroupPerMode) {
    arch::Room* kitchen = square(0.0f, 0.0f);
    kitchen->setNameWithoutCommand("Kitchen");
    arch::Comment* comment = commentAt({-5.0f, 5.0f, 0.0f});
    frame();
    // The two modes follow the same protocol, so each row gives the entity to select, how to
    // switch the mode, how to edit, how to read the value and what it was at first. The entity
    // must be selected before the mode is switched on.
    struct Case {
        const char* name;
        core::ElementEntity* entity;
        std::function<void(bool)> mode;
        std::function<void(const std::string&)> edit;
        std::function<std::string()> value;
        std::string original;
    };
    const Case cases[] = {
        {"rename", entityOf(kitchen), [this](bool on) { menu->setChangingName(on); },
         [this](const std::string& text) { menu->rename(text); }, [kitchen] { return kitchen->name(); },
         "Kitchen"},
        {"comment text", entityOf(comment), [this](bool on) { menu->setChangingCommentText(on); },
         [this](const std::string& text) { menu->setCommentText(text); },
         [comment] { return comment->text(); }, "note"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        selectEntities({c.entity});
        // Without the mode there is no open group to hold the change, and the edit is dropped.
        c.edit("outside the mode");
        EXPECT_EQ(c.value(), c.original);
        const int before = historyIndex();
        c.mode(true);
        c.edit("A");
        // Repeating the same text changes nothing and adds no command, so the three calls leave
        // two commands in the group: one for A and one for AB.
        c.edit("A");
        c.edit("AB");
        EXPECT_EQ(groupSize(), 2u) << "a command per changing call";
        // Leaving the mode closes the group, which turns the commands inside it into one history
        // step.
        c.mode(false);
        EXPECT_EQ(c.value(), "AB");
        EXPECT_EQ(historyIndex(), before + 1);
        // A single undo goes straight back to the original text, not to the intermediate A.
        host->history.undo();
        EXPECT_EQ(c.value(), c.original);
    }
}

// ---- Control points ----

TEST_F(ContextualMenuInterface, AControlPointGoesInTheMiddleOfEveryListAlongTheWall) {
    // Two rooms sharing the wall from (3, 0) to (3, 3), its lists running opposite ways.
    std::vector<arch::Id> points(6);
    // Corners 1 and 4, at (3, 0) and (3, 3), belong to both rooms; the others belong to one room
    // each.
    const std::vector<math::Vector2<float>> corners{{0, 0}, {3, 0}, {6, 0}, {6, 3}, {3, 3}, {0, 3}};
    // Builds one closed room outline from corner indices, in a command group of its own. The left
    // outline must be made first, because it fills in the control point ids that the right one
    // reuses at corners 1 and 4.
    auto contour = [&](const std::vector<int>& indices) {
        host->beginCommandGroup("ContextualMenuInterface::contour", false);
        arch::NodeList* list = storey().createNodeList();
        for (int index : indices) {
            arch::NodeSnapshot snapshot;
            snapshot.position = corners[index];
            snapshot.controlPointId = points[index];
            // Both sides of both anchors get the same height and thickness, so every segment is an
            // ordinary wall 2.5 m high.
            for (int side = 0; side < 2; ++side) {
                snapshot.nextSides[side].height = snapshot.previousSides[side].height = 2.5f;
                snapshot.nextSides[side].thickness = snapshot.previousSides[side].thickness = 0.1f;
            }
            arch::Node* node = storey().createNode(snapshot);
            // Writes back the id the node ended up with. A corner met for the first time thus
            // records its new control point, and a corner met again keeps the one already shared.
            points[index] = node->controlPoint()->id();
            list->addNode(node);
        }
        list->close();
        // The room refers to its contour by id, so the list must exist before the room is made.
        arch::RoomSnapshot values;
        values.contourId = list->id();
        storey().createRoom(values);
        host->endCommandGroup();
        return list;
    };
    arch::NodeList* left = contour({0, 1, 4, 5});
    // Here the shared wall is the closing segment, from corner 4 back to corner 1, whereas the
    // left list runs from 1 to 4.
    arch::NodeList* right = contour({1, 2, 3, 4});
    storey().walls();
    // The second node of the left list is corner 1 at (3, 0), and the wall from it to corner 4 is
    // the shared one.
    arch::Wall* shared = chunkFrom(nodesOf(left)[1]);
    ASSERT_NE(shared, nullptr);
    frame();
    selectEntities({entityOf(shared)});
    menu->update();
    ASSERT_TRUE(menu->isAddControlPointEnabled.get());
    const int before = historyIndex();

    menu->addControlPoint();
    EXPECT_EQ(historyIndex(), before + 1);
    for (arch::NodeList* list : {left, right}) {
        const std::vector<arch::Node*> nodes = nodesOf(list);
        // Each list had four nodes and gains exactly one, although only one wall was selected.
        EXPECT_EQ(nodes.size(), 5u);
        // Counts the nodes at (3, 1.5), halfway between (3, 0) and (3, 3). A count of one rules
        // out both a list that was missed and a list split twice.
        const int middles = static_cast<int>(std::count_if(nodes.begin(), nodes.end(), [](arch::Node* node) {
            return std::fabs(node->position().x - 3.0f) < 1e-5f &&
                   std::fabs(node->position().y - 1.5f) < 1e-5f;
        }));
        EXPECT_EQ(middles, 1);
    }
    // The half before the new node in the last list handled is selected.
    const Selections selected = model().getSelections();
    // Checked before front is called; the selection names the half wall by the ids of its start
    // and end nodes.
    ASSERT_EQ(selected.size(), 1u);
    arch::Node* start = storey().findNode(selected.front().startNode);
    arch::Node* end = storey().findNode(selected.front().endNode);
    ASSERT_NE(start, nullptr);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(start->nextNode(), end);
    EXPECT_NEAR(end->position().y, 1.5f, 1e-5f);
    EXPECT_NEAR(end->position().x, 3.0f, 1e-5f);

    // Both lists were split inside one step, so one undo must restore both. Undoing only one would
    // leave the rooms disagreeing about their common wall.
    host->history.undo();
    EXPECT_EQ(nodesOf(left).size(), 4u);
    EXPECT_EQ(nodesOf(right).size(), 4u);
}

TEST_F(ContextualMenuInterface, AWallOfEightyCentimetresTakesNoControlPoint) {
    // Split in the middle, this wall would give two pieces of 0.4 m. The call must leave no
    // history step and no third node, unlike the 3 m wall of the test above.
    const std::vector<arch::Node*> nodes = pathOn({{0.0f, 0.0f}, {0.8f, 0.0f}}, {}, 0.0f, 2.5f);
    frame();
    selectEntities({entityOf(chunkFrom(nodes[0]))});
    const int before = historyIndex();
    menu->addControlPoint();
    EXPECT_EQ(historyIndex(), before);
    EXPECT_EQ(nodesOf(nodes[0]->nodeList()).size(), 2u);
}

// ---- Copy buffer ----

TEST_F(ContextualMenuInterface, CopyingKeepsTheObjectsOnlyAndTellsEveryTime) {
    arch::Object* sofa = sofaAt(1.5f, 1.5f);
    arch::Wall* wall = freeWall({{-6.0f, -6.0f}, {-2.0f, -6.0f}});
    frame();
    std::map<std::string, std::string> painted = sofa->materials();
    painted["fabric"] = "tissu_rouge";
    sofa->setMaterialsWithoutCommand(painted);
    frame();
    // The wall is put first on purpose: it must be skipped, and the copied type name must come
    // from the sofa behind it.
    selectEntities({entityOf(wall), entityOf(sofa)});
    settle();
    const int before = historyIndex();

    menu->copyObject();
    EXPECT_TRUE(menu->isCopyObjectReady());
    // Objects and their materials are held in two lists matched by position, so both must have one
    // entry before the first of each is read.
    ASSERT_EQ(menu->copiedObjects().size(), 1u);
    ASSERT_EQ(menu->copiedObjectMaterials().size(), 1u);
    EXPECT_EQ(menu->getCopyObjectTypeName(), "canape_001");
    EXPECT_EQ(menu->copiedObjectMaterials().front(), objectEntity(sofa)->materialNames());
    EXPECT_EQ(menu->copiedObjectMaterials().front().at("fabric"), "tissu_rouge");
    EXPECT_EQ(count(log, "isCopyObjectReadyChanged"), 1);
    EXPECT_EQ(events(), (Events{"Object_Copy"}));
    EXPECT_EQ(historyIndex(), before) << "the model is not changed";

    // Only walls: the buffer empties, and the listeners hear of it.
    selectEntities({entityOf(wall)});
    log.clear();
    // The copy replaces the buffer even when it finds no object, so the sofa copied earlier is
    // gone and can no longer be pasted.
    menu->copyObject();
    EXPECT_FALSE(menu->isCopyObjectReady());
    EXPECT_EQ(menu->getCopyObjectTypeName(), "");
    EXPECT_EQ(count(log, "isCopyObjectReadyChanged"), 1);
    // Resetting an empty buffer tells all the same; an empty selection copies nothing.
    log.clear();
    menu->resetCopyObject();
    EXPECT_EQ(count(log, "isCopyObjectReadyChanged"), 1);
    selectOnly({});
    log.clear();
    // An empty selection returns without telling, whereas the selection of walls alone above told
    // once.
    menu->copyObject();
    EXPECT_EQ(count(log, "isCopyObjectReadyChanged"), 0);
}

TEST_F(ContextualMenuInterface, ACopyOnARaisedStoreyIsRelativeToItsAltitudeInHeightOnly) {
    // A free wall standing at 2.7 m makes a level there.
    pathOn({{-8.0f, -8.0f}, {-4.0f, -8.0f}}, {}, 2.7f, 2.5f);
    frame();
    // Index 1 is the level made by the raised wall; the altitude is asserted next because the
    // subtraction tested below relies on it.
    site().selectStorey(1);
    frame();
    ASSERT_FLOAT_EQ(site().currentStoreyAltitude(), 2.7f);
    arch::Object* sofa = sofaAt(1.5f, 2.5f);
    frame();
    selectEntities({entityOf(sofa)});
    const math::Transform3<float> placed = sofa->transform();
    menu->copyObject();
    ASSERT_EQ(menu->copiedObjects().size(), 1u);
    const arch::ObjectSnapshot copy = menu->copiedObjects().front();
    EXPECT_EQ(copy.transform.position.x, placed.position.x);
    EXPECT_EQ(copy.transform.position.y, placed.position.y);
    // Only the height is made relative to the storey: a sofa standing at 2.7 m would be stored at
    // 0, while x and y are copied as they are.
    EXPECT_FLOAT_EQ(copy.transform.position.z, placed.position.z - 2.7f);
    EXPECT_EQ(copy.typeName, "canape_001");
    EXPECT_EQ(copy.constraintType, sofa->constraintType());
    // The constraint's own altitude is copied unchanged; the storey's 2.7 m is not taken off it.
    EXPECT_EQ(copy.constraint.altitude, sofa->constraint().altitude);
}

// ---- Deleting ----

TEST_F(ContextualMenuInterface, DeletingWaitsForAnOpenGroupAndRemovingClearsTheSelection) {
    arch::Object* sofa = sofaAt(1.5f, 1.5f);
    frame();
    // Kept so that the sofa can be looked up after the deletion without going through its pointer.
    const arch::Id id = sofa->id();
    selectEntities({entityOf(sofa)});
    // Opens the menu's own command group even though the selection holds no wall, which is all
    // this test needs from it.
    menu->beginWallHeightModification();
    ASSERT_NE(menu->openCommandGroup(), nullptr);
    menu->deleteSelection();
    EXPECT_NE(storey().findObject(id), nullptr) << "a modification's group is open";
    menu->removeSelection();
    // Clearing the selection is held back by the open group just as deleting is, so the sofa stays
    // selected.
    EXPECT_EQ(model().getSelections().size(), 1u);
    menu->endWallHeightModification();

    // The same call now succeeds, the modification's group having been ended.
    menu->deleteSelection();
    EXPECT_EQ(storey().findObject(id), nullptr);
    // Just one event, so the attempt refused earlier sent none.
    EXPECT_EQ(events(), (Events{"Object_Delete"}));

    arch::Object* other = sofaAt(4.0f, 4.0f);
    frame();
    selectEntities({entityOf(other)});
    menu->removeSelection();
    EXPECT_TRUE(model().getSelections().empty());
    // Removing the selection only deselects: the object itself stays in the storey, unlike after
    // deleteSelection.
    EXPECT_NE(storey().findObject(other->id()), nullptr);
}

} // namespace
} // namespace velmora_test
