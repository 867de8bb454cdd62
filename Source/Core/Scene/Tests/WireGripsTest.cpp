// The handles on the ends of the selected wire: where they hang (only when the selection
// starts with a wire), how lazily they are placed, and the drag of an end inside the
// gesture's command group: snapped onto another wire's end, dropped when the wire comes out
// too short, one undo step otherwise, and always closed on release.
#include <gtest/gtest.h>

#include <vector>

#include "Architecture/Annotations/Wire.h"
#include "Architecture/Annotations/WireSnapshot.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Architecture/Storey.h"
#include "Architecture/Validity.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/ElementEntity.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/TranslateGripWire.h"
#include "Core/Entities/WireEntity.h"
#include "Core/Entities/WireGripOwner.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Scene/WireGrips.h"
#include "Core/Tests/Support/EditingHarness.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Core/Tests/Support/SnapSettings.h"
#include "Core/Tools/SelectionModel.h"
#include "Utilities/UndoCommandGroup.h"

namespace {

using Vec3 = math::Vector3<float>;

// Drives the wire handles through the scene's own WireGrips, reached by grips(), and through the
// registered WireGripOwner, which the first test shows to be the same object.
class WireGrips : public velmora_test::EditingHarness {
protected:
    core::SceneManager::WireGrips& grips() { return scene().wireGrips(); }

    // The wire is made outside the undo history, so a test that counts undo steps sees only its
    // own drags.
    arch::Wire* wire(const Vec3& start, const Vec3& end) {
        arch::WireSnapshot snapshot;
        snapshot.startPoint = start;
        snapshot.endPoint = end;
        arch::Wire* made = storey().createWireWithoutCommand(snapshot);
        frame();
        return made;
    }
    // The wire must already have an entity: the result of of() is used without a null check.
    static core::WireEntity* entityOf(arch::Wire* w) { return core::ElementEntity::of(w)->asWireEntity(); }

    // One drag of the grip through its owner, as the grip entity reports it.
    void press(core::TranslateGripWire* grip) {
        core::WireGripOwner::getInstance()->translateGripPressed(grip);
    }
    void move(core::TranslateGripWire* grip, const Vec3& displacement) {
        core::WireGripOwner::getInstance()->translateGripMoved(grip, displacement);
    }
    void release(core::TranslateGripWire* grip) {
        core::WireGripOwner::getInstance()->translateGripReleased(grip);
    }

    velmora_test::SnapSettings settings;
};

// Goes through selections in turn and checks node, wire entity and visibility of both handles
// after each one, so state left over from the previous case would show up.
TEST_F(WireGrips, HangOnTheEndsOfTheWireOnlyWhileTheSelectionStartsWithIt) {
    arch::Wire* cable = wire({0.0f, 0.0f, 1.0f}, {3.0f, 0.0f, 1.0f});
    arch::Object* sofa = sofaAt(-4.0f, -4.0f);
    core::WireEntity* entity = entityOf(cable);
    ASSERT_NE(entity, nullptr);
    ASSERT_NE(core::ElementEntity::of(sofa), nullptr);
    EXPECT_EQ(core::WireGripOwner::getInstance(), &grips());

    struct Case {
        const char* name;
        std::vector<arch::Element*> selected;
        bool shown;
    };
    // Order matters here: only the front of the selection is looked at, so an object followed by
    // the wire hides the handles, whereas the wall tabs would skip the object and find a wall
    // behind it.
    const Case cases[] = {
        {"the wire alone", {cable}, true},
        {"the wire, then an object", {cable, sofa}, true},
        {"an object, then the wire", {sofa, cable}, false},
        {"nothing", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        select(c.selected);
        if (c.shown) {
            EXPECT_EQ(grips().gripA->sceneNode.get(), entity->gripNode(0));
            EXPECT_EQ(grips().gripB->sceneNode.get(), entity->gripNode(1));
            EXPECT_EQ(grips().gripA->wireEntity.get(), entity);
            EXPECT_EQ(grips().gripB->wireEntity.get(), entity);
        } else {
            EXPECT_EQ(grips().gripA->sceneNode.get(), nullptr);
            EXPECT_EQ(grips().gripB->sceneNode.get(), nullptr);
            EXPECT_EQ(grips().gripA->wireEntity.get(), nullptr);
            EXPECT_EQ(grips().gripB->wireEntity.get(), nullptr);
        }
        EXPECT_EQ(grips().gripA->visible.get(), c.shown);
        EXPECT_EQ(grips().gripB->visible.get(), c.shown);
        EXPECT_EQ(grips().gripA->gripSubEntity()->isVisible(), c.shown);
        EXPECT_EQ(grips().gripB->gripSubEntity()->isVisible(), c.shown);
    }
    // The handles are the draggable ones: their gestures come to this owner.
    EXPECT_TRUE(grips().gripA->isDraggable());
    EXPECT_EQ(grips().gripA->end(), 0);
    EXPECT_EQ(grips().gripB->end(), 1);
}

// The counter behind dirty moves on by one each time the binding runs, so an unchanged value means
// that the handles were not placed again.
TEST_F(WireGrips, PlaceTheHandlesOnlyWhenTheSelectionChanges) {
    arch::Wire* cable = wire({0.0f, 0.0f, 1.0f}, {3.0f, 0.0f, 1.0f});
    arch::Wire* other = wire({0.0f, 2.0f, 1.0f}, {3.0f, 2.0f, 1.0f});
    select({cable});
    const std::uint32_t first = grips().dirty.cachedValue();
    for (int i = 0; i < 100; ++i) frame();
    EXPECT_EQ(grips().dirty.cachedValue(), first);

    select({other});
    // Exactly one more run: the new selection is handled once, not once per handle or per frame.
    EXPECT_EQ(grips().dirty.cachedValue(), first + 1);
    // Zooming changes the handles' size, not where they hang.
    setPlanScale(120.0f);
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(grips().dirty.cachedValue(), first + 1);
}

// Adds a selected wire to drag and a neighbour to snap onto. Each test opens the gesture's group
// itself, then calls press, move and release, and finally ends that group.
class WireGripsDrag : public WireGrips {
protected:
    void SetUp() override {
        WireGrips::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        cable = wire(kStart, kEnd);
        // Another wire whose start lies 0.15 from (5, 0.1, 1), within the plan's tolerance
        // of 0.2 (40 grip sizes of 0.005).
        neighbour = wire({5.1f, 0.0f, 1.0f}, {5.1f, 3.0f, 1.0f});
        select({cable});
        // The snap distances in these tests rest on this tolerance, so a change of plan scale
        // stops them here rather than in a puzzling end point.
        ASSERT_FLOAT_EQ(scene().snapTolerance(kEnd), 0.2f);
    }
    // The test stands for the gesture: the drag opens inside its group.
    utilities::UndoCommandGroup* beginGesture() {
        return host->beginCommandGroup("WireGripsTest::gesture", false);
    }

    static constexpr Vec3 kStart{0.0f, 0.0f, 1.0f};
    static constexpr Vec3 kEnd{3.0f, 0.0f, 1.0f};
    arch::Wire* cable = nullptr;
    arch::Wire* neighbour = nullptr;
};

TEST_F(WireGripsDrag, IsOneUndoStepMeasuredFromThePressAndSnappedOntoAnotherWiresEnd) {
    beginGesture();
    press(grips().gripB);
    // The gesture's group and, inside it, the one opened by the press.
    ASSERT_EQ(host->openGroups().size(), 2u);
    move(grips().gripB, {1.0f, 1.0f, 0.0f});
    // (3, 0) + (1, 1) gives (4, 1), more than 1 away from either end of the neighbour, so nothing
    // snaps.
    EXPECT_EQ(cable->endPoint(), (Vec3{4.0f, 1.0f, 1.0f}));
    // Every move starts again from the press: (3, 0) + (2, 0.1) lands near the neighbour's start.
    move(grips().gripB, {2.0f, 0.1f, 0.0f});
    EXPECT_EQ(cable->startPoint(), kStart);
    // The unsnapped point (5, 0.1) is 0.1 off the neighbour's start in x and in y, within 0.2, so
    // the end takes over (5.1, 0). Had the moves added up, the point would be (6, 1.1) and out of
    // reach.
    EXPECT_EQ(cable->endPoint(), (Vec3{5.1f, 0.0f, 1.0f}));
    release(grips().gripB);
    EXPECT_EQ(grips().dragGroup, nullptr);
    // The release closes only the drag's group; the gesture's is left for whoever opened it.
    ASSERT_EQ(host->openGroups().size(), 1u);
    host->endCommandGroup();
    EXPECT_TRUE(host->openGroups().empty());

    // Index 0 is the first entry: both moves and the snap end up in a single undo step.
    ASSERT_EQ(host->history.index(), 0);
    host->history.undo();
    EXPECT_EQ(cable->startPoint(), kStart);
    EXPECT_EQ(cable->endPoint(), kEnd);
    host->history.redo();
    EXPECT_EQ(cable->endPoint(), (Vec3{5.1f, 0.0f, 1.0f}));
}

// Two gestures in a row, the second starting from the wire as the first left it.
TEST_F(WireGripsDrag, SnapsOnlyWhileSnappingIsOnAndMovesTheStartByItsOwnHandle) {
    settings.snap = false;
    beginGesture();
    press(grips().gripB);
    move(grips().gripB, {2.0f, 0.1f, 0.0f});
    // The same displacement that snaps in the test above; with snapping off the end stays at the
    // plain sum.
    EXPECT_EQ(cable->endPoint(), (Vec3{5.0f, 0.1f, 1.0f}));
    release(grips().gripB);
    host->endCommandGroup();

    settings.snap = true;
    beginGesture();
    press(grips().gripA);
    move(grips().gripA, {0.0f, -1.0f, 0.5f});
    // (0, 0, 1) + (0, -1, 0.5): the height follows the displacement too, and no other wire's end
    // is near enough to snap to.
    EXPECT_EQ(cable->startPoint(), (Vec3{0.0f, -1.0f, 1.5f}));
    EXPECT_EQ(cable->endPoint(), (Vec3{5.0f, 0.1f, 1.0f}));
    release(grips().gripA);
    host->endCommandGroup();
    EXPECT_TRUE(host->openGroups().empty());
    // One history entry per gesture, at indices 0 and 1.
    EXPECT_EQ(host->history.index(), 1);
}

// The move itself goes through and leaves an invalid wire; it is the release that finds it invalid
// and cancels the drag's group, which brings back the points from the press.
TEST_F(WireGripsDrag, OntoItsOwnOtherEndLeavesTheWireAndTheGesturesGroupUntouched) {
    utilities::UndoCommandGroup* gesture = beginGesture();
    press(grips().gripB);
    // 0.1 from the start: too short a wire.
    move(grips().gripB, {-2.9f, 0.0f, 0.0f});
    EXPECT_NE(cable->validity(), arch::eValid);
    release(grips().gripB);
    EXPECT_EQ(cable->startPoint(), kStart);
    EXPECT_EQ(cable->endPoint(), kEnd);
    EXPECT_EQ(cable->validity(), arch::eValid);
    // The cancelled drag must leave nothing behind in the gesture's group, or an empty gesture
    // would carry undo work.
    EXPECT_TRUE(gesture->children().empty());
    ASSERT_EQ(host->openGroups().size(), 1u);
    EXPECT_EQ(host->openGroups().front(), gesture);
    host->endCommandGroup();
    EXPECT_TRUE(host->openGroups().empty());
}

// The release keeps a drag only if the first selected element is the wire that was pressed. Each
// case breaks this differently: an object in front, no selection, or a wire with another id.
TEST_F(WireGripsDrag, ReleasedAfterTheSelectionMovedAwayStillClosesItsGroup) {
    arch::Object* sofa = sofaAt(-4.0f, -4.0f);
    struct Case {
        const char* name;
        std::vector<arch::Element*> selectedAtRelease;
    };
    const Case cases[] = {
        {"an object first", {sofa, cable}},
        {"nothing", {}},
        {"another wire", {neighbour}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the dragged wire back in front, since the previous case left another selection
        // behind.
        select({cable});
        utilities::UndoCommandGroup* gesture = beginGesture();
        press(grips().gripB);
        move(grips().gripB, {0.0f, 1.0f, 0.0f});
        // Changed between the last move and the release, while the drag's group is still open.
        select(c.selectedAtRelease);
        release(grips().gripB);
        EXPECT_EQ(grips().dragGroup, nullptr);
        // The drag is dropped with its group: the wire is back as it was at the press.
        EXPECT_EQ(cable->endPoint(), kEnd);
        ASSERT_EQ(host->openGroups().size(), 1u);
        // Checks that the group closed was the drag's own, not the gesture's around it.
        EXPECT_EQ(host->openGroups().front(), gesture);
        host->endCommandGroup();
        EXPECT_TRUE(host->openGroups().empty());
    }
}

// With an object in front the press returns before it opens a group, and dragGroup stays null.
TEST_F(WireGripsDrag, DoesNothingWhenThePressFoundNoWireFirst) {
    arch::Object* sofa = sofaAt(-4.0f, -4.0f);
    select({sofa, cable});
    utilities::UndoCommandGroup* gesture = beginGesture();
    press(grips().gripB);
    EXPECT_EQ(grips().dragGroup, nullptr);
    EXPECT_EQ(host->openGroups().size(), 1u);
    // Must return before the roll-back: the innermost open group is now the gesture's, and its
    // work would be undone. The release likewise finds no dragGroup and closes nothing.
    move(grips().gripB, {0.0f, 1.0f, 0.0f});
    release(grips().gripB);
    EXPECT_EQ(cable->endPoint(), kEnd);
    EXPECT_TRUE(gesture->children().empty());
    host->endCommandGroup();
    EXPECT_TRUE(host->openGroups().empty());
}

} // namespace
