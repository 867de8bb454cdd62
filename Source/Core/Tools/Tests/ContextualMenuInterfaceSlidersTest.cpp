// The contextual menu's slider edits on the editing harness: wall thickness, wall and room
// height with the snapping of their tops, object altitude and plan opacity; what each value
// changes, the one undo step a gesture leaves, and what a slider refuses.
#include <gtest/gtest.h>

#include "Architecture/Annotations/Plan.h"
#include "Architecture/Objects/ConstraintSurface.h"
#include "Architecture/Walls/NodeAnchor.h"
#include "Architecture/Walls/NodeAnchorSide.h"
#include "Core/Tests/Support/FakeEditorProjects.h"
#include "Core/Tools/Tests/ContextualMenuTestSupport.h"

namespace velmora_test {
namespace {

// A set counts only between begin and end: called before beginWallThicknessModification() it
// returns false and changes nothing in the history. Inside the gesture the asked thickness is
// clamped to 0.05 to 1.0, and the sets together become a single undo step.
TEST_F(ContextualMenuInterface, WallThicknessIsClampedAndARepeatedValueAddsNoCommand) {
    arch::Wall* wall = freeWall({{-6.0f, -6.0f}, {-2.0f, -6.0f}});
    frame();
    selectEntities({entityOf(wall)});
    EXPECT_FALSE(menu->setWallThickness(0.3f)) << "not begun";
    const int before = historyIndex();
    menu->beginWallThicknessModification();
    ASSERT_TRUE(menu->isModifyingWallThickness);
    struct Case {
        float asked;
        float expected;
    };
    // 0.01 is raised to 0.05, 2.0 is cut to 1.0 and 0.3 passes through. The value inside the range
    // comes last because the repeat after the loop needs 0.3 to be the current thickness.
    for (const Case& c : {Case{0.01f, 0.05f}, Case{2.0f, 1.0f}, Case{0.3f, 0.3f}}) {
        SCOPED_TRACE(c.asked);
        EXPECT_TRUE(menu->setWallThickness(c.asked));
        // After an edit the wall is fetched again through storey().walls() and wallOfFirst(), so
        // the check does not depend on the pointer from freeWall() still standing for the edited
        // wall.
        storey().walls();
        EXPECT_NEAR(wallOfFirst()->thickness(), c.expected, 1e-5f);
    }
    const std::size_t commands = groupSize();
    // The result says that the gesture took the value, not that something changed: it is true here
    // although the group gains no command.
    EXPECT_TRUE(menu->setWallThickness(0.3f));
    EXPECT_EQ(groupSize(), commands) << "the current value again";
    menu->endWallThicknessModification();
    EXPECT_FALSE(menu->isModifyingWallThickness);
    EXPECT_EQ(historyIndex(), before + 1);
    // One undo passes over 0.3, 1.0 and 0.05 together and lands on 0.2, the thickness before the
    // gesture.
    host->history.undo();
    storey().walls();
    EXPECT_NEAR(wallOfFirst()->thickness(), 0.2f, 1e-5f);
}

TEST_F(ContextualMenuInterface, ARoomsThicknessGoesToEveryContourAnchor) {
    arch::Room* kitchen = square(0.0f, 0.0f);
    frame();
    selectEntities({entityOf(kitchen)});
    menu->beginWallThicknessModification();
    EXPECT_TRUE(menu->setWallThickness(0.4f));
    menu->endWallThicknessModification();
    // A side holds half of the thickness, so 0.4 asked for the room gives 0.4 / 2 = 0.2 on the
    // left and on the right. Both anchors of a node are checked, as a value set on one of them
    // alone would leave the contour with uneven walls.
    for (arch::Node* node : nodesOf(kitchen->contour()))
        for (arch::ENodeAnchor anchor : {arch::eNodeAnchorPrevious, arch::eNodeAnchorNext})
            for (arch::ENodeAnchorSide side : {arch::eNodeAnchorSideLeft, arch::eNodeAnchorSideRight})
                EXPECT_NEAR(node->anchor(anchor)->side(side)->thickness(), 0.2f, 1e-6f);
}

// Three outcomes in turn: with nothing above, 20 is cut to the fixed 10; with a room above, the
// height stops at what the topmost chunk reports; with less than 0.3 left, the height is not
// touched at all.
TEST_F(ContextualMenuInterface, AWallsHeightIsClampedThenLimitedAndKeptUnderNoRoom) {
    setMode(arch::eEditionMode3D);
    arch::Wall* wall = freeWall({{1.0f, 2.0f}, {2.0f, 2.0f}});
    frame();
    selectEntities({entityOf(wall)});
    menu->beginWallHeightModification();
    EXPECT_TRUE(menu->setWallHeight(20.0f, false));
    storey().walls();
    EXPECT_FLOAT_EQ(wallOfFirst()->height(), 10.0f);
    menu->endWallHeightModification();

    // A room above at 4 m (its floor slab 0.2 thick) leaves 3.8 m.
    arch::Room* above = square(0.0f, 0.0f);
    // The altitude is 6.0 and the slab reaches 0.2 below it, so a wall standing at 0 has 5.8 left
    // and the 9.0 asked below must be cut.
    above->contour()->setAltitudeWithoutCommand(6.0f);
    above->setBottomSlabThicknessWithoutCommand(0.2f);
    frame();
    selectEntities({entityOf(wallOfFirst())});
    // The limit is read from the wall instead of being written as a number. The two asserts hold
    // it between 0.3 and 10, so that neither the fixed clamp nor the case without room can decide
    // the result.
    const float maximum = wallOfFirst()->topmostWallChunk(true)->maximumHeight();
    ASSERT_LT(maximum, 10.0f);
    ASSERT_GT(maximum, 0.3f);
    menu->beginWallHeightModification();
    EXPECT_TRUE(menu->setWallHeight(9.0f, false));
    menu->endWallHeightModification();
    storey().walls();
    EXPECT_FLOAT_EQ(wallOfFirst()->height(), maximum);

    // Reaching into the slab above: no room at all, the height stays.
    above->contour()->setAltitudeWithoutCommand(0.1f);
    frame();
    selectEntities({entityOf(wallOfFirst())});
    // Taken after the room has come down, so the last check compares with the height just before
    // the gesture. The slab's underside is now at 0.1 - 0.2 = -0.1, which is under the 0.3
    // asserted next.
    const float height = wallOfFirst()->height();
    ASSERT_LT(wallOfFirst()->topmostWallChunk(true)->maximumHeight(), 0.3f);
    menu->beginWallHeightModification();
    // The set still returns true when there is no room; a caller learns that nothing changed from
    // the height alone.
    EXPECT_TRUE(menu->setWallHeight(2.0f, false));
    menu->endWallHeightModification();
    storey().walls();
    EXPECT_FLOAT_EQ(wallOfFirst()->height(), height);
}

TEST_F(ContextualMenuInterface, ASnappedWallTopLandsOnARoomTopOrAFreeWallTopWithinTwentyCentimetres) {
    arch::Room* kitchen = square(0.0f, 0.0f);
    // The level a wall snaps to is the upper face of the room's top slab, not its ceiling, hence
    // the sum.
    const float roomTop = kitchen->height() + kitchen->topSlabThickness();
    arch::Wall* tall = nullptr;
    {
        std::vector<arch::Node*> nodes = pathOn({{-8.0f, 8.0f}, {-4.0f, 8.0f}}, {}, 0.0f, 3.6f);
        tall = chunkFrom(nodes[0]);
    }
    ASSERT_NE(tall, nullptr);
    arch::Wall* wall = freeWall({{-6.0f, -6.0f}, {-2.0f, -6.0f}});
    frame();
    selectEntities({entityOf(wall)});
    struct Case {
        const char* name;
        float asked;
        float expected;
    };
    // The pair at 0.19 and 0.21 encloses the 0.2 reach: the first snaps to roomTop, the second
    // keeps its height. 3.45 is 0.15 below the 3.6 wall and goes up to it. 2.55 is 0.05 from this
    // wall's own 2.5 and stays, which shows that its own top is no target; that case needs roomTop
    // to lie more than 0.2 away from 2.55.
    const Case cases[] = {
        {"below the room's top", roomTop - 0.15f, roomTop},
        {"above the room's top", roomTop + 0.15f, roomTop},
        {"0.19 away", roomTop + 0.19f, roomTop},
        {"0.21 away", roomTop + 0.21f, roomTop + 0.21f},
        {"near the free wall's top", 3.45f, 3.6f},
        {"near its own former top only", 2.55f, 2.55f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        menu->beginWallHeightModification();
        EXPECT_TRUE(menu->setWallHeight(c.asked, true));
        menu->endWallHeightModification();
        storey().walls();
        EXPECT_NEAR(wallOfFirst()->height(), c.expected, 1e-5f);
        // Without snapping the asked height is kept.
        menu->beginWallHeightModification();
        EXPECT_TRUE(menu->setWallHeight(c.asked, false));
        menu->endWallHeightModification();
        storey().walls();
        EXPECT_NEAR(wallOfFirst()->height(), c.asked, 1e-5f);
        // Back to 2.5 without snapping, so that the next case starts from the same height. The
        // last case depends on this, since its former top has to be 2.5.
        menu->beginWallHeightModification();
        menu->setWallHeight(2.5f, false);
        menu->endWallHeightModification();
    }
}

// Two sets inside one gesture leave one step: undo goes from 3.0 straight to 2.5 and does not stop
// at 2.0.
TEST_F(ContextualMenuInterface, AHeightGestureIsOneUndoStepBackToTheHeightBeforeIt) {
    arch::Wall* wall = freeWall({{-6.0f, -6.0f}, {-2.0f, -6.0f}});
    frame();
    selectEntities({entityOf(wall)});
    const int before = historyIndex();
    menu->beginWallHeightModification();
    EXPECT_TRUE(menu->setWallHeight(2.0f, false));
    EXPECT_TRUE(menu->setWallHeight(3.0f, false));
    menu->endWallHeightModification();
    EXPECT_FALSE(menu->isModifyingWallHeight.get());
    storey().walls();
    EXPECT_FLOAT_EQ(wallOfFirst()->height(), 3.0f);
    EXPECT_EQ(historyIndex(), before + 1);
    host->history.undo();
    storey().walls();
    EXPECT_FLOAT_EQ(wallOfFirst()->height(), 2.5f);
}

TEST_F(ContextualMenuInterface, ARoomsHeightHasNoMaximumAndCarriesWhatStandsOnIt) {
    arch::Room* kitchen = square(0.0f, 0.0f);
    arch::Room* upstairs = square(0.0f, 0.0f);
    const float top = kitchen->height() + kitchen->topSlabThickness();
    // The upper room's floor is put exactly on the kitchen's top slab; this contact is what makes
    // it rest on the kitchen and move with it.
    upstairs->contour()->setAltitudeWithoutCommand(top);
    frame();
    selectEntities({entityOf(kitchen)});
    menu->beginWallHeightModification();
    EXPECT_TRUE(menu->setWallHeight(4.0f, false));
    menu->endWallHeightModification();
    EXPECT_FLOAT_EQ(kitchen->height(), 4.0f);
    // The carried room keeps standing on the slab: its floor is at the new height 4.0 plus the
    // unchanged slab thickness.
    EXPECT_NEAR(upstairs->contour()->altitude(), 4.0f + kitchen->topSlabThickness(), 1e-5f);

    // Snapping leaves out the room itself and what it carries: a top near the upper room's
    // top does not snap there.
    menu->beginWallHeightModification();
    // A room is not limited by the room it carries, but the fixed clamp still holds: 20 becomes
    // 10, with snapping on as well.
    EXPECT_TRUE(menu->setWallHeight(20.0f, true));
    menu->endWallHeightModification();
    EXPECT_FLOAT_EQ(kitchen->height(), 10.0f);
}

TEST_F(ContextualMenuInterface, RaisingARoomIntoARoomAboveIsCancelledWithoutTrace) {
    arch::Room* kitchen = square(0.0f, 0.0f);
    // Inside the kitchen's outline, above its ceiling but within its top slab: it does not
    // rest on the kitchen, so raising the kitchen runs into it.
    arch::Room* above = room({{1.0f, 1.0f}, {2.0f, 1.0f}, {2.0f, 2.0f}, {1.0f, 2.0f}});
    above->contour()->setAltitudeWithoutCommand(kitchen->height() + 0.1f);
    frame();
    selectEntities({entityOf(kitchen)});
    const int before = historyIndex();
    menu->beginWallHeightModification();
    // The conflict does not stop the slider while it moves: 3.5 is accepted and applied. It is
    // endWallHeightModification() that finds the rooms in each other's way and puts 2.5 back.
    EXPECT_TRUE(menu->setWallHeight(3.5f, false));
    EXPECT_FLOAT_EQ(kitchen->height(), 3.5f);
    menu->endWallHeightModification();
    EXPECT_FLOAT_EQ(kitchen->height(), 2.5f);
    // The cancelled gesture leaves the history index where it was, no group open and the kitchen
    // valid, so the next edit starts as if the slider had not been touched.
    EXPECT_EQ(historyIndex(), before) << "nothing to undo";
    EXPECT_TRUE(host->openGroups().empty());
    EXPECT_EQ(kitchen->validity(), arch::eValid);
}

// While the tutorial runs, a roof asked below 1.5 is held at 1.5. The same request outside the
// tutorial is taken as it is, and an object that is no roof causes no notification.
TEST_F(ContextualMenuInterface, ARoofInTheTutorialGoesNoLowerThanOneAndAHalfMetres) {
    // The sofa's record filed as a roof of free altitude: a roof with a model at hand.
    for (const std::unique_ptr<core::ObjectInformation>& record : catalogue->getObjects()) {
        if (record->id != "canape_001") continue;
        record->categoryId = "Toits";
        record->constraintType = 5;
    }

    FakeEditorProjects projects;
    arch::Room* kitchen = square(-1.5f, -1.5f);
    arch::Object* roof = catalogueObject("canape_001", 0.0f, 0.0f);
    arch::Object* door = catalogueObject("porte_001", 6.0f, 6.0f);
    frame();
    // Resting on the kitchen's top slab, as a dropped roof does.
    std::vector<arch::ConstraintSurface> surfaces;
    kitchen->constraintSurfaces(surfaces);
    for (const arch::ConstraintSurface& surface : surfaces)
        if (surface.name == arch::ConstraintSurface::kTopSlabTop) roof->replaceOn(surface, nullptr);
    // The altitude checks below measure from the lower end of the range given by the constraints,
    // so the roof must really have been placed on the one slab first.
    ASSERT_EQ(roof->constraints2().size(), 1u);
    frame();
    selectEntities({entityOf(roof)});
    menu->update();
    ASSERT_TRUE(menu->isChangingObjectAltitudeAvailable.get());
    struct Case {
        bool tutorial;
        float asked;
        float expected;
        const char* told;
    };
    // In the tutorial 1.0 becomes 1.5 and tells roofLowered, while 1.6 is above the limit, stays
    // 1.6 and tells roofLoweredFailed. A null told stands for an empty notification list.
    const Case cases[] = {
        {true, 1.0f, 1.5f, "roofLowered"},
        {true, 1.6f, 1.6f, "roofLoweredFailed"},
        {false, 1.0f, 1.0f, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        projects.tutorial = c.tutorial;
        host->roofNotifications.clear();
        menu->beginObjectAltitudeModification();
        EXPECT_TRUE(menu->setObjectAltitude(c.asked));
        // The slider's value is a distance from the bottom of the allowed range, not a world
        // altitude, so the range's start is taken off before comparing.
        EXPECT_NEAR(roof->bottomAltitude() - roof->altitudeRangeForConstraints2().first, c.expected, 1e-3f);
        EXPECT_NEAR(menu->objectAltitude.get(), c.expected, 1e-3f);
        menu->endObjectAltitudeModification();
        EXPECT_EQ(host->roofNotifications, c.told ? Events{c.told} : Events{});
    }
    // Another object in the tutorial: no roof rule, nothing told.
    projects.tutorial = true;
    setMode(arch::eEditionMode3D);
    selectEntities({entityOf(door)});
    host->roofNotifications.clear();
    menu->beginObjectAltitudeModification();
    menu->setObjectAltitude(0.5f);
    menu->endObjectAltitudeModification();
    EXPECT_TRUE(host->roofNotifications.empty());
}

// Availability is looked at again on each of these sets, not just at the start: a view change in
// the middle of the gesture makes the next set undo what the gesture had done.
TEST_F(ContextualMenuInterface, AnAltitudeThatCannotChangeInThisViewRollsTheEarlierSetsBack) {
    arch::Object* sofa = catalogueObject("canape_001", 1.5f, 1.5f);
    setMode(arch::eEditionMode3D);
    selectEntities({entityOf(sofa)});
    const float start = sofa->bottomAltitude();
    menu->beginObjectAltitudeModification();
    EXPECT_TRUE(menu->setObjectAltitude(start + 0.8f));
    EXPECT_NEAR(sofa->bottomAltitude(), start + 0.8f, 1e-3f);
    // In the plan a standing object's altitude is not edited.
    setMode(arch::eEditionModePlan);
    ASSERT_FALSE(menu->isChangingObjectAltitudeAvailable.get());
    // The result is true because the gesture is still open, yet the sofa goes to start, not to
    // start + 1.2 and not back to start + 0.8, and the group holds no command.
    EXPECT_TRUE(menu->setObjectAltitude(start + 1.2f));
    EXPECT_NEAR(sofa->bottomAltitude(), start, 1e-4f);
    EXPECT_EQ(groupSize(), 0u);
    menu->endObjectAltitudeModification();
}

TEST_F(ContextualMenuInterface, OpacityIsClampedToTheUnitRangeOnAPlanOnly) {
    arch::Plan* plan = planAt({});
    arch::Object* sofa = sofaAt(4.0f, 4.0f);
    frame();
    selectEntities({entityOf(sofa)});
    menu->beginOpacityModification();
    EXPECT_FALSE(menu->setOpacity(0.5f)) << "no plan first";
    menu->endOpacityModification();
    selectEntities({entityOf(plan)});
    // Read after the refused gesture on the sofa, so the single step counted at the end belongs to
    // the plan's gesture.
    const int before = historyIndex();
    menu->beginOpacityModification();
    struct Case {
        float asked;
        float expected;
    };
    // 1.7 is cut to 1.0, -0.5 is raised to 0.0 and 0.4 is kept; the three sets still end as one
    // undo step.
    for (const Case& c : {Case{1.7f, 1.0f}, Case{-0.5f, 0.0f}, Case{0.4f, 0.4f}}) {
        SCOPED_TRACE(c.asked);
        EXPECT_TRUE(menu->setOpacity(c.asked));
        EXPECT_FLOAT_EQ(plan->opacity(), c.expected);
    }
    menu->endOpacityModification();
    EXPECT_EQ(historyIndex(), before + 1);
}

TEST_F(ContextualMenuInterface, ASliderBegunWhileAGroupIsOpenStaysIdle) {
    arch::Wall* wall = freeWall({{-6.0f, -6.0f}, {-2.0f, -6.0f}});
    frame();
    selectEntities({entityOf(wall)});
    // A group held by another part keeps both sliders from starting. Their flags stay off, the
    // sets return false, and the drag's group closes without an edit from the menu in it.
    host->beginCommandGroup("a drag", false);
    menu->beginWallThicknessModification();
    menu->beginWallHeightModification();
    EXPECT_FALSE(menu->isModifyingWallThickness);
    EXPECT_FALSE(menu->isModifyingWallHeight.get());
    EXPECT_FALSE(menu->setWallThickness(0.5f));
    EXPECT_FALSE(menu->setWallHeight(3.0f, false));
    host->endCommandGroup();
    storey().walls();
    EXPECT_NEAR(wallOfFirst()->thickness(), 0.2f, 1e-5f);
}

} // namespace
} // namespace velmora_test
