// Catalogue objects dragged into the editor: an object or the copied objects created
// inside one command group and moved by the selection tool, kept as one undo step by a
// valid drop (recent lists, trophies, tutorial results, analytics) and taken back by an
// invalid drop or by leaving the view.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Architecture/Objects/ConstraintSurface.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Core/Catalogue/ObjectInformation.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/TranslateGrip.h"
#include "Core/Scene/ObjectGrips.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Scene/Tests/GUIInteractionDropsTestSupport.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Core/Tools/ContextualMenuInterface.h"
#include "Core/Tools/SelectionModel.h"
#include "Core/Tools/SelectionTool.h"
#include "Core/Tools/ToolManager.h"
#include "Engine3D/GUI/GUIDragAndDropEvent.h"
#include "Engine3D/SceneGraph/SceneNode.h"

namespace drops_test {
namespace {

// Compared whole with what a drop reported, so one trophy more or fewer fails the test. The list
// doesn't depend on the catalogue: an object with an unknown id earns it too.
const Strings kObjectTrophies{
    "amateur_dobjets",   "cest_un_appartement_luxueux", "collectionneur",
    "maitre_decorateur", "premiere_pierre_a_ledifice",  "super_decorateur_dinterieur"};

// ---- Objects ----

TEST_F(GUIInteractionComponentDrops, AnObjectDraggedInAndOutLeavesNothing) {
    buildRoom({{0, 0}, {4, 0}, {4, 3}, {0, 3}});
    frame();
    // Text and undo index are both taken after the room is built, so the room belongs to the state
    // the drag must return to.
    const std::string before = storeyText();
    const int history = host->history.index();
    const core::ObjectInformation& sofa = record("canape_001");

    engine3D::GUIDragAndDropEvent in = event("Object", &sofa, {2.0f, 1.5f});
    component().dragEntered(&in);
    ASSERT_NE(draggedObject(), nullptr);
    EXPECT_EQ(storey().objects().size(), 1u);
    ASSERT_FALSE(host->openGroups().empty());
    EXPECT_EQ(host->openGroups().front(), component().dragCommandGroup)
        << "the selection tool's drag nests in it";
    EXPECT_EQ(selection->getElementEntitySelections().size(), 1u);
    // A move before leaving means the component has to take back the creation and the shift
    // together, not just the creation.
    engine3D::GUIDragAndDropEvent moved = event("Object", &sofa, {2.5f, 1.5f});
    component().dragMoved(&moved);
    frame();
    component().dragExited(&moved);
    frame();

    EXPECT_TRUE(host->openGroups().empty());
    EXPECT_EQ(host->history.index(), history);
    // Comparing the text of the whole storey also catches a change left behind on the room, which
    // a count of objects would miss.
    EXPECT_EQ(storeyText(), before);
    // The object has been taken back, so neither the entity nor the grip part that moved it may
    // stay referenced by the component.
    EXPECT_EQ(component().draggedObjectEntity, nullptr);
    EXPECT_EQ(component().gripSubEntity, nullptr);
}

// Creation and movement share the command group that opens when the drag enters, which is why the
// undo index may grow by one only. The selection is empty at the end because multi-selection is
// off; with it on, the object stays selected.
TEST_F(GUIInteractionComponentDrops, AValidDropIsOneUndoStepWithTrophiesRecentsAndAnEvent) {
    buildRoom({{0, 0}, {4, 0}, {4, 3}, {0, 3}});
    frame();
    const int history = host->history.index();
    arch::Object* sofa = dragAndDrop("canape_001", {1.0f, 1.0f}, {2.0f, 1.5f});
    ASSERT_NE(sofa, nullptr);
    EXPECT_EQ(host->history.index(), history + 1);
    EXPECT_TRUE(host->openGroups().empty());
    EXPECT_TRUE(selection->getSelections().empty()) << "no multi-selection";
    EXPECT_EQ(scene().getRecentObjects().front(), "canape_001");
    EXPECT_EQ(trophies.trophies, kObjectTrophies);
    const Strings lines = events();
    // Asserted before the front line is read below, as front() on an empty list is undefined.
    ASSERT_EQ(eventNames(), Strings{"Object_Drop"});
    // Each field is looked up as a fragment of the line, so the order of the fields and any others
    // beside them don't matter.
    EXPECT_NE(lines.front().find("\"id\":\"canape_001\""), std::string::npos) << lines.front();
    EXPECT_NE(lines.front().find("\"categoryId\":\"Salon\""), std::string::npos) << lines.front();
    EXPECT_NE(lines.front().find("\"furnitureId\":\"Canapes\""), std::string::npos) << lines.front();

    // One undo has to empty the storey. If the movement were a step of its own, the sofa would
    // still be there after it.
    host->history.undo();
    EXPECT_TRUE(storey().objects().empty());

    // A joinery goes to the recent joineries and counts no object trophy.
    trophies.trophies.clear();
    dragAndDrop("porte_001", {1.0f, 1.0f}, {2.0f, 1.5f});
    EXPECT_EQ(scene().getRecentJoineries().front(), "porte_001");
    EXPECT_TRUE(trophies.trophies.empty());
}

// The drop itself succeeds, so the object stays and the general object trophies count. What needs
// a catalogue record (collection, tutorial result, analytics event) is left out.
TEST_F(GUIInteractionComponentDrops, AnObjectTheCatalogueDoesNotKnowSkipsCollectionsTutorialAndEvent) {
    projects.tutorial = true;
    host->tutorialStep = core::eDropDoor;
    core::ObjectInformation unknown;
    unknown.id = "no_such_model";
    // The category is the one a door would have and the tutorial waits for a door, so only the
    // unknown id can be the reason why no step finishes.
    unknown.categoryId = "Portes";
    engine3D::GUIDragAndDropEvent in = event("Object", &unknown, {2.0f, 1.5f});
    component().dragEntered(&in);
    ASSERT_NE(draggedObject(), nullptr);
    // The event that entered is dropped with no move between: a drop must work on the object as
    // dragEntered placed it.
    component().drop(&in);
    EXPECT_EQ(storey().objects().size(), 1u) << "kept";
    EXPECT_EQ(trophies.trophies, kObjectTrophies);
    EXPECT_TRUE(trophies.increments.empty()) << "no collection";
    EXPECT_TRUE(host->finishedSteps.empty());
    EXPECT_TRUE(events().empty());
}

TEST_F(GUIInteractionComponentDrops, WithMultiSelectionTheDroppedObjectStaysSelected) {
    // The only difference from an ordinary valid drop, after which the selection is empty.
    toolManager->selectionTool()->multiSelection = true;
    arch::Object* sofa = dragAndDrop("canape_001", {1.0f, 1.0f}, {2.0f, 1.5f});
    ASSERT_NE(sofa, nullptr);
    ASSERT_EQ(selection->getElementEntitySelections().size(), 1u);
    EXPECT_EQ(selection->getElementEntitySelections().front(), site().elementEntityOf(sofa));
}

// The couch is exactly what the tutorial step waits for, so validity alone decides here: the step
// gets the invalid result instead of a success, and recents, trophies and events stay untouched.
TEST_F(GUIInteractionComponentDrops, AnInvalidDropRemovesTheObjectAndCountsNothing) {
    projects.tutorial = true;
    host->tutorialStep = core::eDropCouch;
    const int history = host->history.index();
    const core::ObjectInformation& sofa = record("canape_001");
    engine3D::GUIDragAndDropEvent in = event("Object", &sofa, {2.0f, 1.5f});
    component().dragEntered(&in);
    arch::Object* made = draggedObject();
    ASSERT_NE(made, nullptr);
    // Validity is set by hand, so the test needs no place in the plan where a sofa really can't
    // stand.
    made->setValidity(arch::eInvalidUnknown);
    component().drop(&in);
    frame();
    EXPECT_TRUE(storey().objects().empty());
    // The creation was made inside the open group. An unchanged index shows that the group was
    // taken back rather than closed as an undo step.
    EXPECT_EQ(host->history.index(), history);
    EXPECT_TRUE(host->openGroups().empty());
    EXPECT_EQ(host->finishedSteps, (std::vector<core::ETutorialStepResult>{core::eInvalidUnknown}));
    EXPECT_TRUE(trophies.trophies.empty());
    EXPECT_TRUE(events().empty());
    EXPECT_TRUE(scene().getRecentObjects().empty());
}

// The grip's parts are what the drag takes hold of. With none of them, dragEntered must leave no
// object, no open group and no pointers behind, and the later drop must cope with that state.
TEST_F(GUIInteractionComponentDrops, WithoutAMoveGripNothingIsCreated) {
    projects.tutorial = true;
    host->tutorialStep = core::eDropDoor;
    core::TranslateGrip* grip = scene().objectGrips()->moveGrip();
    ASSERT_NE(grip, nullptr);
    std::vector<core::SubEntity*> parts;
    // The pointers are copied out first, because destroying a part while walking the grip's own
    // map could invalidate the iterator.
    for (const auto& entry : grip->subEntities()) parts.push_back(entry.second);
    for (core::SubEntity* part : parts) grip->destroySubEntity(part);
    const int history = host->history.index();

    const core::ObjectInformation& door = record("porte_001");
    engine3D::GUIDragAndDropEvent in = event("Object", &door, {2.0f, 1.5f});
    component().dragEntered(&in);
    EXPECT_TRUE(storey().objects().empty());
    EXPECT_TRUE(host->openGroups().empty());
    EXPECT_EQ(component().dragCommandGroup, nullptr);
    EXPECT_EQ(component().draggedObjectEntity, nullptr);
    // The drop still arrives after an entry that made nothing. It creates nothing and adds no undo
    // step, but the tutorial is told once that the action was aborted.
    component().drop(&in);
    EXPECT_TRUE(storey().objects().empty());
    EXPECT_EQ(host->history.index(), history);
    EXPECT_EQ(host->finishedSteps, (std::vector<core::ETutorialStepResult>{core::eAborted}));
    EXPECT_TRUE(events().empty());
}

// The trophy value rises by one for a drop as long as it is below the number of chairs on the
// storey. It isn't set to that number at once, and a value already above it is left alone.
TEST_F(GUIInteractionComponentDrops, ACollectionTrophyFollowsTheCountOnTheStoreyOneStepPerDrop) {
    // Three chairs are placed directly, without a drag, so they count on the storey but earn no
    // trophy step. They stand at y = -6, well away from the drop points.
    for (float x : {-6.0f, -5.0f, -4.0f}) {
        arch::ObjectSnapshot chair;
        chair.typeName = "chaise_001";
        chair.transform.position = {x, -6.0f, 0.0f};
        site().currentStoreyNode()->createObject(chair, false);
    }
    // Starts below the count: the first drop makes four chairs and moves the value from 2 to 3,
    // the second makes five and moves it from 3 to 4.
    trophies.trophyValues["famille_nombreuse"] = 2;
    dragAndDrop("chaise_001", {1.0f, 1.0f}, {2.0f, 1.5f});
    EXPECT_EQ(trophies.trophyValues["famille_nombreuse"], 3) << "four chairs now, one step per drop";
    dragAndDrop("chaise_001", {1.0f, 3.0f}, {2.0f, 3.5f});
    EXPECT_EQ(trophies.trophyValues["famille_nombreuse"], 4);
    // The third drop makes six chairs, fewer than the 9 set here, so the value must neither rise
    // nor be pulled down to 6.
    trophies.trophyValues["famille_nombreuse"] = 9;
    dragAndDrop("chaise_001", {3.0f, 3.0f}, {3.0f, 4.0f});
    EXPECT_EQ(trophies.trophyValues["famille_nombreuse"], 9) << "never above the count";
}

// Each drop step is tried with the object it waits for and with another one. The wrong object
// still gives a result, eOtherAction, so the tutorial hears of each drop in the table.
TEST_F(GUIInteractionComponentDrops, TheTutorialHearsWhatEachDropStepWaitsFor) {
    projects.tutorial = true;
    struct Case {
        core::ETutorialStep step;
        const char* id;
        core::ETutorialStepResult result;
    };
    // The roof is the right object for its step but doesn't give a success, because no room is
    // built in this test and so there is no top slab to carry it.
    const Case cases[] = {
        {core::eDropDoor, "porte_001", core::eSuccess},
        {core::eDropDoor, "canape_001", core::eOtherAction},
        {core::eDropCouch, "canape_001", core::eSuccess},
        {core::eDropCouch, "chaise_001", core::eOtherAction},
        {core::eDropRoof, "toit_deux_pans_001", core::eRoofNotOnSlab},
        {core::eDropRoof, "Velux_002", core::eOtherAction},
        {core::eDropVelux, "Velux_002", core::eSuccess},
        {core::eDropVelux, "toit_deux_pans_001", core::eOtherAction},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        host->tutorialStep = c.step;
        // Emptied for each case, so the comparison below sees one result and would also notice a
        // second one for the same drop.
        host->finishedSteps.clear();
        dragAndDrop(c.id, {1.0f, 1.0f}, {2.0f, 1.5f});
        EXPECT_EQ(host->finishedSteps, (std::vector<core::ETutorialStepResult>{c.result}));
        // The loop runs over a copy of the list, since destroyObject takes entries out of the
        // storey's own. Clearing the storey keeps one case's object from influencing the next
        // drop.
        for (arch::Object* object : std::vector<arch::Object*>(storey().objects())) {
            host->beginCommandGroup("clear", false);
            storey().destroyObject(object);
            host->endCommandGroup();
        }
        frame();
    }
    // Outside a drop step nothing is told.
    host->tutorialStep = core::eTraceRoom;
    // The last case left its result here, which would hide whether the drop outside a drop step
    // reported anything.
    host->finishedSteps.clear();
    dragAndDrop("porte_001", {1.0f, 1.0f}, {2.0f, 1.5f});
    EXPECT_TRUE(host->finishedSteps.empty());
}

// The object's orientation follows the camera's yaw rounded to a quarter turn, so it enters facing
// the view yet stays aligned with the axes.
TEST_F(GUIInteractionComponentDrops, InTheThreeDViewTheObjectEntersTurnedByQuarterTurns) {
    setMode(arch::eEditionMode3D);
    lookAt({2.0f, -8.0f, 8.0f}, {2.0f, 1.5f, 0.0f});
    frame();
    // 100 degrees lies nearest to 90, so one quarter turn is expected. A turn of 90 degrees about
    // z is the quaternion w = cos(45°), z = sin(45°), both about 0.7071, with x and y zero.
    cameraManager->yaw = static_cast<float>(100.0 * M_PI / 180.0);
    const core::ObjectInformation& sofa = record("canape_001");
    engine3D::GUIDragAndDropEvent in = event("Object", &sofa, {2.0f, 1.5f});
    component().dragEntered(&in);
    arch::Object* made = draggedObject();
    ASSERT_NE(made, nullptr);
    const math::Quaternion<float> turned = made->transform().orientation;
    EXPECT_NEAR(turned.w, std::cos(M_PI / 4.0), 1e-5);
    EXPECT_NEAR(turned.z, std::sin(M_PI / 4.0), 1e-5);
    EXPECT_NEAR(turned.x, 0.0, 1e-6);
    EXPECT_NEAR(turned.y, 0.0, 1e-6);

    // The camera moving by itself takes the object along, under the finger.
    const math::Vector3<float> offset =
        cameraManager->getCameraTransform().position - made->transform().position;
    // The offset is camera position minus object position. It is set by hand so that the expected
    // place after the camera's move can be worked out from it alone.
    component().cameraOffset = offset;
    math::Transform3<float> placement = cameraNode->transform.get();
    placement.position = placement.position + math::Vector3<float>{1.5f, 0.5f, 0.0f};
    cameraNode->transform.set(placement);
    // Called directly after the node has been moved. The object must end at the new camera
    // position minus the offset, so it shifts as far as the camera did.
    component().cameraTransformChanged();
    const math::Vector3<float> expected = cameraManager->getCameraTransform().position - offset;
    EXPECT_NEAR(made->transform().position.x, expected.x, 1e-4f);
    EXPECT_NEAR(made->transform().position.y, expected.y, 1e-4f);
    // Ends the drag, so the command group opened on entering isn't left open when the fixture is
    // torn down.
    component().dragExited(&in);
}

// The copies come from the menu's buffer, not from a catalogue record, and run through the same
// enter, move and drop as a single object. The buffer is only read, so it can be pasted again.
TEST_F(GUIInteractionComponentDrops, CopiesComeWithTheirMaterialsAndMoveWithTheSelectionTool) {
    core::ContextualMenuInterface menu{context};
    arch::ObjectSnapshot values;
    values.typeName = "canape_001";
    values.transform.position = {-6.0f, -6.0f, 0.0f};
    arch::Object* first = site().currentStoreyNode()->createObject(values, false);
    values.transform.position = {-4.0f, -6.0f, 0.0f};
    arch::Object* second = site().currentStoreyNode()->createObject(values, false);
    std::map<std::string, std::string> painted = first->materials();
    // Only the first object is painted, so finding this material on a copy shows that it was taken
    // from that object and not from the model's defaults.
    painted["fabric"] = "tissu_rouge";
    first->setMaterialsWithoutCommand(painted);
    frame();
    selection->select(site().elementEntityOf(first), true);
    selection->select(site().elementEntityOf(second), false);
    menu.copyObject();
    ASSERT_EQ(menu.copiedObjects().size(), 2u);
    // The originals are deselected, so the two entities found selected after dragEntered can only
    // be the copies.
    selection->clearSelection();
    // A tracer current: the selection tool moves the copies all the same.
    toolManager->requestTool(4);
    frame();

    // The payload is null because the kind of event is enough: what to create is already in the
    // buffer.
    engine3D::GUIDragAndDropEvent in = event("ObjectCopy", nullptr, {-5.0f, -6.0f});
    component().dragEntered(&in);
    ASSERT_EQ(storey().objects().size(), 4u);
    ASSERT_EQ(selection->getElementEntitySelections().size(), 2u);
    // The originals hold places 0 and 1, so the copies follow at 2 and 3, in the order they were
    // copied.
    arch::Object* copyOfFirst = storey().objects()[2];
    EXPECT_EQ(copyOfFirst->materials().at("fabric"), "tissu_rouge");
    const math::Vector3<float> start = copyOfFirst->transform().position;
    // The finger goes from x = -5 to x = -2 in three steps with a frame after each. The check
    // below asks for more than one metre of the three, so it doesn't pin the exact distance.
    for (float x : {-4.0f, -3.0f, -2.0f}) {
        engine3D::GUIDragAndDropEvent moved = event("ObjectCopy", nullptr, {x, -6.0f});
        component().dragMoved(&moved);
        frame();
    }
    engine3D::GUIDragAndDropEvent dropped = event("ObjectCopy", nullptr, {-2.0f, -6.0f});
    component().drop(&dropped);
    frame();
    EXPECT_GT(copyOfFirst->transform().position.x, start.x + 1.0f) << "moved with the finger";
    EXPECT_EQ(toolManager->selectionTool()->pressedSubEntity.get(), nullptr)
        << "the selection tool was released";
    EXPECT_EQ(storey().objects().size(), 4u);
    EXPECT_EQ(menu.copiedObjects().size(), 2u) << "the buffer stays for the next paste";
    EXPECT_TRUE(host->openGroups().empty());
}

// The counterpart of the roof case in the table of drop steps: the same object and the same drop
// point, but with a room beneath, which turns eRoofNotOnSlab into a success.
TEST_F(GUIInteractionComponentDrops, ARoofDroppedOntoARoomsTopSlabIsATutorialSuccess) {
    projects.tutorial = true;
    host->tutorialStep = core::eDropRoof;
    buildRoom({{0, 0}, {4, 0}, {4, 3}, {0, 3}});
    frame();
    arch::Object* roof = dragAndDrop("toit_deux_pans_001", {1.0f, 1.0f}, {2.0f, 1.5f});
    ASSERT_NE(roof, nullptr);
    const arch::ObjectConstraint2* primary = roof->primaryConstraint2();
    ASSERT_NE(primary, nullptr);
    // The constraint tells what the roof rests on, so the success is tied to the slab's upper face
    // and not just to a drop inside the room's outline.
    EXPECT_EQ(primary->surfaceId, arch::ConstraintSurface::kTopSlabTop);
    EXPECT_EQ(host->finishedSteps, (std::vector<core::ETutorialStepResult>{core::eSuccess}));
}

} // namespace
} // namespace drops_test
