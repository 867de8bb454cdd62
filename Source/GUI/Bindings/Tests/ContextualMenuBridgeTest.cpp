// The contextual menu through the bridge: the relay's 43 messages in the core menu's
// order, the two kinds of reading (stored until the next update, or brought up to date at
// the call), the renamed readings, and the menu over a real selection.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Architecture/Rooms/Room.h"
#include "Architecture/Rooms/RoomSnapshot.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/NodeSnapshot.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Application/Application.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Tools/ContextualMenuInterface.h"
#include "Core/Tools/ContextualMenuInterfaceListener.h"
#include "Core/Tools/SelectionModel.h"
#include "Core/Tools/SelectionTool.h"
#include "Core/Tools/ToolManager.h"
#include "GUI/Bindings/ContextualMenuInterface.h"
#include "GUI/Bindings/Internal/ContextualMenuRelay.h"
#include "GUI/Bindings/Internal/CoreAccess.h"
#include "GUI/Bindings/Testing/ClockLink.h"
#include "GUI/Bindings/Testing/RealCore.h"
#include "GUI/Bindings/Testing/RecordingContextualMenuDelegate.h"
#include "Platform/ManualClock.h"

namespace {

using bindings::ContextualMenuRelay;
using bindings::testing::CallLog;
using bindings::testing::RecordingContextualMenuDelegate;
using Lines = std::vector<std::string>;
using Operation = void (core::ContextualMenuInterfaceListener::*)(core::ContextualMenuInterface*);

// Pairs a listener operation, held as a pointer to member, with the name the recording delegate
// logs for it. One loop can then drive the whole interface.
struct Slot {
    const char* message;
    Operation operation;
};

// The core menu's listener operations, in their order, and the message each becomes.
const std::vector<Slot>& slots() {
    // Built once, at the first call. An operation added to the core listener needs a row here and
    // a new count in the test that asserts the table's size, or it goes unchecked.
    static const std::vector<Slot> table = {
        {"hasSelectionChanged", &core::ContextualMenuInterfaceListener::hasSelectionChanged},
        {"selectionDebugTextChanged", &core::ContextualMenuInterfaceListener::selectionDebugTextChanged},
        {"isResetDimensionsAvailableChanged",
         &core::ContextualMenuInterfaceListener::isResetDimensionsAvailableChanged},
        {"isResetMaterialsAvailableChanged",
         &core::ContextualMenuInterfaceListener::isResetMaterialsAvailableChanged},
        {"isScalingAvailableChanged", &core::ContextualMenuInterfaceListener::isScalingAvailableChanged},
        {"isScalingChanged", &core::ContextualMenuInterfaceListener::isScalingChanged},
        {"isWallDimensionAvailableChanged",
         &core::ContextualMenuInterfaceListener::isWallDimensionAvailableChanged},
        {"isChangingWallDimensionChanged",
         &core::ContextualMenuInterfaceListener::isChangingWallDimensionChanged},
        {"isMirroringAvailableChanged", &core::ContextualMenuInterfaceListener::isMirroringAvailableChanged},
        {"isMirroredChanged", &core::ContextualMenuInterfaceListener::isMirroredChanged},
        {"isVisibleAvailableChanged", &core::ContextualMenuInterfaceListener::isVisibleAvailableChanged},
        {"isVisibleChanged", &core::ContextualMenuInterfaceListener::isVisibleChanged},
        {"isChangingWallThicknessAvailableChanged",
         &core::ContextualMenuInterfaceListener::isChangingWallThicknessAvailableChanged},
        {"isChangingWallThicknessChanged",
         &core::ContextualMenuInterfaceListener::isChangingWallThicknessChanged},
        {"wallThicknessChanged", &core::ContextualMenuInterfaceListener::wallThicknessChanged},
        {"isChangingWallHeightAvailableChanged",
         &core::ContextualMenuInterfaceListener::isChangingWallHeightAvailableChanged},
        {"isChangingWallHeightChanged", &core::ContextualMenuInterfaceListener::isChangingWallHeightChanged},
        {"wallHeightChanged", &core::ContextualMenuInterfaceListener::wallHeightChanged},
        {"maximumWallHeightChanged", &core::ContextualMenuInterfaceListener::maximumWallHeightChanged},
        {"isChangingObjectAltitudeAvailableChanged",
         &core::ContextualMenuInterfaceListener::isChangingObjectAltitudeAvailableChanged},
        {"isChangingObjectAltitudeChanged",
         &core::ContextualMenuInterfaceListener::isChangingObjectAltitudeChanged},
        {"objectAltitudeChanged", &core::ContextualMenuInterfaceListener::objectAltitudeChanged},
        {"maximumObjectAltitudeChanged",
         &core::ContextualMenuInterfaceListener::maximumObjectAltitudeChanged},
        {"isRenameAvailableChanged", &core::ContextualMenuInterfaceListener::isRenameAvailableChanged},
        {"isChangingNameChanged", &core::ContextualMenuInterfaceListener::isChangingNameChanged},
        {"nameChanged", &core::ContextualMenuInterfaceListener::nameChanged},
        {"isChangingCommentTextAvailableChanged",
         &core::ContextualMenuInterfaceListener::isChangingCommentTextAvailableChanged},
        {"isChangingCommentTextChanged",
         &core::ContextualMenuInterfaceListener::isChangingCommentTextChanged},
        {"commentTextChanged", &core::ContextualMenuInterfaceListener::commentTextChanged},
        {"commentScreenPositionChanged",
         &core::ContextualMenuInterfaceListener::commentScreenPositionChanged},
        {"isChangingCommentColorAvailableChanged",
         &core::ContextualMenuInterfaceListener::isChangingCommentColorAvailableChanged},
        {"isChangingCommentColorChanged",
         &core::ContextualMenuInterfaceListener::isChangingCommentColorChanged},
        {"commentColorChanged", &core::ContextualMenuInterfaceListener::commentColorChanged},
        {"isCeilingVisibleAvailableChanged",
         &core::ContextualMenuInterfaceListener::isCeilingVisibleAvailableChanged},
        {"isCeilingVisibleChanged", &core::ContextualMenuInterfaceListener::isCeilingVisibleChanged},
        {"isAddControlPointAvailableChanged",
         &core::ContextualMenuInterfaceListener::isAddControlPointAvailableChanged},
        {"isAddControlPointEnabledChanged",
         &core::ContextualMenuInterfaceListener::isAddControlPointEnabledChanged},
        {"isChangingOpacityAvailableChanged",
         &core::ContextualMenuInterfaceListener::isChangingOpacityAvailableChanged},
        {"isChangingOpacityChanged", &core::ContextualMenuInterfaceListener::isChangingOpacityChanged},
        {"opacityChanged", &core::ContextualMenuInterfaceListener::opacityChanged},
        {"isCopyObjectAvailableChanged",
         &core::ContextualMenuInterfaceListener::isCopyObjectAvailableChanged},
        {"isCopyObjectReadyChanged", &core::ContextualMenuInterfaceListener::isCopyObjectReadyChanged},
        {"isCopyOpeningReadyChanged", &core::ContextualMenuInterfaceListener::isCopyOpeningReadyChanged},
    };
    return table;
}

// Drives the relay alone, without an application. The relay is built on the slot, so the slot has
// to be declared before it; each test decides whether a delegate is put in.
class MenuRelay : public ::testing::Test {
protected:
    CallLog log;
    bindings::DelegateSlot<bindings::ContextualMenuInterfaceDelegate> slot;
    ContextualMenuRelay relay{slot};
};

TEST_F(MenuRelay, EachOfTheFortyThreeOperationsSendsTheMessageOfItsPosition) {
    ASSERT_EQ(slots().size(), 43u);
    RecordingContextualMenuDelegate editor(log, "editor");
    // Declared after the editor and therefore destroyed before it, so the registration never
    // outlives the delegate it refers to.
    bindings::DelegateRegistration registration = slot.set(&editor);
    // The table's pointers belong to the listener interface, so the calls go through a reference
    // to it and reach the relay by virtual dispatch, as the core's own calls would.
    core::ContextualMenuInterfaceListener& listener = relay;
    for (const Slot& entry : slots()) {
        (listener.*entry.operation)(nullptr);
        // The operation was called with a null menu, so the message cannot depend on that
        // argument. The comparison is with a list of exactly one line: a second message, or one
        // left over from the previous turn, fails it.
        EXPECT_EQ(log.take(), Lines{std::string("editor ") + entry.message}) << entry.message;
    }
}

TEST_F(MenuRelay, WithoutADelegateOrWithOneThatHearsLittleTheRestIsDropped) {
    core::ContextualMenuInterfaceListener& listener = relay;
    // The slot is still empty in this pass: every operation has to return without a delegate to
    // call.
    for (const Slot& entry : slots()) (listener.*entry.operation)(nullptr);
    // Overrides a single message and inherits the rest, which shows that a delegate need not
    // implement them all. "nameChanged" appears once in the table, so a full pass must count
    // exactly one.
    struct NameOnly : bindings::ContextualMenuInterfaceDelegate {
        int names = 0;
        void nameChanged() override { ++names; }
    } screen;
    bindings::DelegateRegistration registration = slot.set(&screen);
    for (const Slot& entry : slots()) (listener.*entry.operation)(nullptr);
    EXPECT_EQ(screen.names, 1);
    EXPECT_TRUE(log.lines().empty());
}

// ---- Over the real core ----

class MenuBridge : public bindings::testing::RealCoreTest {
protected:
    // The base may skip or fail, and its return does not end this function. The check comes before
    // `app` is used, and leaves the pointers null and the registration empty in that case.
    void SetUp() override {
        RealCoreTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        core = bindings::CoreAccess::getCppObject(*app);
        coreMenu = core->getContextualMenuInterface();
        menu = &app->getContextualMenuInterface();
        registration = menu->setDelegate(&editor);
    }
    void TearDown() override {
        // The fixture's members are destroyed only after TearDown has finished. Without this reset
        // the delegate would still be registered while the base takes the application down. It
        // also runs after a skipped SetUp, when the registration is empty.
        registration.reset();
        RealCoreTest::TearDown();
    }

    arch::Storey& storey() const { return *core->editorContext().storey(); }
    // A room on the rectangle from (x, y), 4 m by 3 m.
    arch::Room* room(float x, float y, const std::string& name) {
        // The whole construction sits in one command group, so every path out of this helper must
        // reach endCommandGroup().
        core->beginCommandGroup("room", false);
        arch::NodeList* contour = storey().createNodeList();
        for (const math::Vector2<float>& corner :
             {math::Vector2<float>{x, y}, math::Vector2<float>{x + 4, y}, math::Vector2<float>{x + 4, y + 3},
              math::Vector2<float>{x, y + 3}})
            contour->addNode(storey().createNode(corner, 0));
        // Closing joins the last corner to the first. It is done before the room is created,
        // because the room takes the contour by its id and not as a list of points.
        contour->close();
        arch::RoomSnapshot snapshot;
        snapshot.contourId = contour->id();
        snapshot.name = name;
        arch::Room* made = storey().createRoom(snapshot);
        core->endCommandGroup();
        return made;
    }
    // A free wall from `from` to `to`, 2.5 m high.
    void freeWall(const math::Vector2<float>& from, const math::Vector2<float>& to) {
        core->beginCommandGroup("wall", false);
        arch::NodeList* list = storey().createNodeList();
        for (const math::Vector2<float>& point : {from, to}) {
            arch::NodeSnapshot snapshot;
            snapshot.position = point;
            // Each node describes the wall on both of its sides, towards the next node and towards
            // the previous one. All four entries get the same values, so the wall is uniform
            // whichever end it is read from.
            for (int side = 0; side < 2; ++side) {
                snapshot.nextSides[side].height = snapshot.previousSides[side].height = 2.5f;
                snapshot.nextSides[side].thickness = snapshot.previousSides[side].thickness = 0.2f;
            }
            // Unlike a room's contour, this list is not closed: two nodes give one open run of
            // wall.
            list->addNode(storey().createNode(snapshot));
        }
        core->endCommandGroup();
    }
    // The first wall piece that is not a slab.
    arch::Wall* chunk() {
        for (arch::Wall* wall : storey().walls())
            if (!wall->isSlab()) return wall;
        return nullptr;
    }
    void select(const std::vector<arch::Element*>& elements) {
        // The entities of elements made since the last frame come with a frame, and
        // elementEntityOf() below needs them. This frame runs before the selection changes, so the
        // menu's stored values do not know the new selection when select() returns.
        runFrames(1); // the entities of new elements
        core::SelectionModel& model = *core->getToolManager()->selectionTool()->selectionModel();
        // The old selection is emptied first, so select() replaces and does not add. The loop then
        // adds one element at a time, which is how three rooms come to count three.
        model.setSelectionsWithoutCommand({});
        for (arch::Element* element : elements)
            model.select(core->editorContext().site()->elementEntityOf(element), false);
    }

    core::Application* core = nullptr;
    core::ContextualMenuInterface* coreMenu = nullptr;
    bindings::ContextualMenuInterface* menu = nullptr;
    // The order of these members matters: the editor writes to the log and the registration refers
    // to the editor, so each is destroyed before the one it depends on.
    CallLog log;
    RecordingContextualMenuDelegate editor{log, "editor"};
    bindings::DelegateRegistration registration;
};

TEST_F(MenuBridge, BeforeTheFirstUpdateTheStoredValuesReadTheirFallbacks) {
    EXPECT_EQ(menu->wallThickness(), 0.0f);
    EXPECT_EQ(menu->wallHeight(), 0.0f);
    EXPECT_EQ(menu->maximumWallHeight(), 0.0f);
    EXPECT_EQ(menu->objectAltitude(), 0.0f);
    EXPECT_EQ(menu->opacity(), 0.0f);
    EXPECT_FLOAT_EQ(menu->maximumObjectAltitude(), 2.7f);
    EXPECT_EQ(menu->name(), "");
    // The reads computed nothing: the first update still has every value to tell.
    runFrames(1);
    // After the update the bridge and the core property must agree exactly. Had the earlier reads
    // marked the values as already told, the fallbacks would still be here.
    EXPECT_EQ(menu->maximumObjectAltitude(), coreMenu->maximumObjectAltitude.get());
    EXPECT_EQ(menu->maximumWallHeight(), coreMenu->maximumWallHeight.get());
}

TEST_F(MenuBridge, OneWrapperAndOneRelayWhoeverAsksAndTheRelayLeavesWithItsWrapper) {
    // SetUp has already asked for the menu, so this count includes the relay of the application's
    // wrapper. Asking again must leave it unchanged.
    const std::size_t listeners = coreMenu->listeners().size();
    EXPECT_EQ(&app->getContextualMenuInterface(), menu);
    EXPECT_EQ(coreMenu->listeners().size(), listeners);
    {
        // A second wrapper built directly on the core menu brings its own relay, so the count goes
        // up by one, and the end of the block takes it back. A relay left behind would be called
        // after its wrapper had gone.
        bindings::ContextualMenuInterface other(*coreMenu);
        EXPECT_EQ(coreMenu->listeners().size(), listeners + 1);
    }
    EXPECT_EQ(coreMenu->listeners().size(), listeners);
}

TEST_F(MenuBridge, ThreeSelectedElementsCountThree) {
    arch::Room* kitchen = room(0, 0, "Kitchen");
    arch::Room* hall = room(10, 0, "Hall");
    arch::Room* bath = room(20, 0, "Bath");
    // hasSelection() is a count and not a yes or no, hence the comparisons with 0 and 3.
    EXPECT_EQ(menu->hasSelection(), 0);
    runFrames(1);
    // Drops the messages caused by creating the rooms, so a selection message found later comes
    // from the selection made here.
    log.clear();
    select({kitchen, hall, bath});
    // The count is right at once, although no frame has run since the selection changed. The
    // message to the delegate is looked for only after the next frame.
    EXPECT_EQ(menu->hasSelection(), 3);
    runFrames(1);
    // Selecting rooms may change other readings too, so the message is searched for among the
    // lines and not expected alone.
    EXPECT_NE(std::find(log.lines().begin(), log.lines().end(), "editor hasSelectionChanged"),
              log.lines().end());
    menu->removeSelection();
    EXPECT_EQ(menu->hasSelection(), 0);
}

// A stored value stays as the last update left it until the next one; an availability is
// brought up to date when it is read.
TEST_F(MenuBridge, TheNameFollowsTheUpdatesAndAnEmptyNameIsANameToo) {
    arch::Room* kitchen = room(0, 0, "Kitchen");
    runFrames(1);
    EXPECT_FALSE(menu->isRenameAvailable());
    select({kitchen});
    // Both kinds of reading show side by side: no frame has run since the room was selected, yet
    // the availability is already true while the name is still the empty fallback.
    EXPECT_TRUE(menu->isRenameAvailable());
    EXPECT_EQ(menu->name(), "");
    runFrames(1);
    EXPECT_EQ(menu->name(), "Kitchen");

    menu->beginNameModification();
    EXPECT_TRUE(menu->isChangingName());
    menu->rename("Living");
    // The rename has been given to the core, but the stored name stays "Kitchen" until the frame
    // below.
    EXPECT_EQ(menu->name(), "Kitchen");
    runFrames(1);
    EXPECT_EQ(menu->name(), "Living");
    menu->rename("");
    runFrames(1);
    EXPECT_EQ(menu->name(), "");
    // An empty reading could also be the fallback for no name at all, so the room itself is asked:
    // the empty name did reach it.
    EXPECT_EQ(kitchen->name(), "");
    menu->endNameModification();
    EXPECT_FALSE(menu->isChangingName());
}

// Four readings answer from core properties of another name; each is told apart here from
// the core operation whose name it shares. A free wall's height is offered in the 3D view.
TEST_F(MenuBridge, TheRenamedReadingsAnswerFromTheirCoreProperties) {
    freeWall({0, 0}, {5, 0});
    arch::Room* kitchen = room(0, 10, "Kitchen");
    platform::ManualClock clock;
    // Declared after the clock, so the link is undone while the clock still exists.
    bindings::testing::ClockLink link(clock, app.get());
    app->activateEditionMode3D();
    // Moves the clock on by 4 times 600 ms, 2.4 seconds in all, with a frame after each step. The
    // switch to 3D can run its course without the test waiting in real time.
    for (int i = 0; i < 4; ++i) {
        clock.advance(std::chrono::milliseconds(600));
        runFrames(1);
    }
    // Fatal, because the wall height checked below is offered only in this view.
    ASSERT_EQ(app->getEditionModeState(), bindings::EditionModeState::e3D);
    ASSERT_NE(chunk(), nullptr);
    select({chunk()});
    EXPECT_EQ(menu->hasSelection(), 1);
    EXPECT_TRUE(menu->isChangingWallHeightAvailable());
    EXPECT_FALSE(menu->isChangingWallHeight());
    // Compared with the core property and not with a fixed answer: what matters is which property
    // the reading comes from, not whether this wall offers opacity.
    EXPECT_EQ(menu->isChangingOpacityAvailable(), coreMenu->isOpacityAvailable.get());
    EXPECT_TRUE(menu->isVisible());
    // The switch reports success and the reading follows without a frame. The check on
    // `isVisible2` then ties the reading to the property of that name.
    EXPECT_TRUE(menu->switchVisible());
    EXPECT_FALSE(menu->isVisible());
    EXPECT_FALSE(coreMenu->isVisible2.get());

    // The selection moves from the wall, now hidden, to the room, because the ceiling's readings
    // are asked of a room.
    select({kitchen});
    EXPECT_TRUE(menu->isCeilingVisibleAvailable());
    EXPECT_TRUE(menu->isCeilingVisible());
    EXPECT_TRUE(menu->switchCeilingVisible());
    EXPECT_FALSE(menu->isCeilingVisible());
    EXPECT_FALSE(coreMenu->isCeilingVisible2.get());
}

TEST_F(MenuBridge, AWallThicknessEditIsOneUndoStep) {
    freeWall({0, 0}, {5, 0});
    runFrames(1);
    ASSERT_NE(chunk(), nullptr);
    select({chunk()});
    // The thickness is a stored value: without this frame it would still read its fallback of
    // zero, and the check below that it is positive would fail.
    runFrames(1);
    const float thickness = menu->wallThickness();
    EXPECT_GT(thickness, 0.0f);
    EXPECT_TRUE(menu->isChangingWallThicknessAvailable());
    menu->setIsChangingWallThickness(true);
    EXPECT_TRUE(menu->isChangingWallThickness());
    // Everything set between this call and its matching end belongs to one edit, however many
    // values pass through, as when a slider is dragged.
    menu->beginWallThicknessModification();
    EXPECT_TRUE(menu->setWallThickness(thickness + 0.1f));
    EXPECT_TRUE(menu->setWallThickness(thickness + 0.2f));
    menu->endWallThicknessModification();
    // Still the old thickness: the edit is over, but no update has run since.
    EXPECT_FLOAT_EQ(menu->wallThickness(), thickness);
    runFrames(1);
    // Each call sets an absolute thickness, so the last one wins: the result is 0.2 above the
    // start, not 0.1 and 0.2 added up to 0.3.
    EXPECT_NEAR(menu->wallThickness(), thickness + 0.2f, 1e-5f);
    // A single undo has to go all the way back. If each setWallThickness() were its own step, the
    // reading would stop at 0.1 above the start.
    app->undo();
    runFrames(1);
    EXPECT_NEAR(menu->wallThickness(), thickness, 1e-5f);
}

} // namespace
