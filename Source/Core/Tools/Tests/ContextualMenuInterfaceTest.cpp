// The contextual menu model on the editing harness: what its update tells and in which
// order, what it offers for a selection, its editing modes and its command groups.
#include <gtest/gtest.h>

#include "Core/Tools/Tests/ContextualMenuTestSupport.h"

namespace velmora_test {
namespace {

// ---- Update ----

TEST_F(ContextualMenuInterface, FirstUpdateTellsEveryValueOnceInUpdateOrderAndASecondNothing) {
    // The logs are compared as ordered lists, so a value added to the update, or moved within it,
    // has to be added or moved here too. hasSelectionChanged is absent because the selection is
    // empty from the start.
    EXPECT_EQ(updateLog(), (Log{"selectionDebugTextChanged",
                                "isScalingAvailableChanged",
                                "isWallDimensionAvailableChanged",
                                "isMirroringAvailableChanged",
                                "isMirroredChanged",
                                "isVisibleAvailableChanged",
                                "isVisibleChanged",
                                "isChangingWallThicknessAvailableChanged",
                                "wallThicknessChanged",
                                "isChangingWallHeightAvailableChanged",
                                "wallHeightChanged",
                                "maximumWallHeightChanged",
                                "isResetDimensionsAvailableChanged",
                                "isResetMaterialsAvailableChanged",
                                "isRenameAvailableChanged",
                                "nameChanged",
                                "isChangingCommentTextAvailableChanged",
                                "commentTextChanged",
                                "commentScreenPositionChanged",
                                "isChangingCommentColorAvailableChanged",
                                "commentColorChanged",
                                "isCeilingVisibleAvailableChanged",
                                "isCeilingVisibleChanged",
                                "isAddControlPointAvailableChanged",
                                "isAddControlPointEnabledChanged",
                                "isChangingObjectAltitudeAvailableChanged",
                                "objectAltitudeChanged",
                                "maximumObjectAltitudeChanged",
                                "isChangingOpacityAvailableChanged",
                                "opacityChanged",
                                "isCopyObjectAvailableChanged"}));
    // Nothing selected: the fallbacks.
    EXPECT_EQ(menu->maximumWallHeight.get(), 10.0f);
    // With no object to measure, the altitude falls back to 10, the same number as the wall
    // height's fallback, and the comment colour to opaque white.
    EXPECT_EQ(menu->maximumObjectAltitude.get(), 10.0f);
    EXPECT_EQ(menu->commentColor.get(), (math::Vector4<float>{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(menu->selectedElementsCount(), 0u);

    // An empty log alone would also fit values that were computed again and came out equal. The
    // unchanged counter shows that the second update evaluated no binding.
    const std::uint64_t evaluations = menu->bindingEvaluations();
    EXPECT_EQ(updateLog(), Log{});
    EXPECT_EQ(menu->bindingEvaluations(), evaluations);
}

TEST_F(ContextualMenuInterface, JoinsTheApplicationListenersAndLeavesThem) {
    // The harness's host keeps no list; one that does sees the menu come and go.
    struct ListHost : FakeEditorHost {
        void addListener(core::ApplicationListener* added) override { list.push_back(added); }
        void removeListener(core::ApplicationListener* removed) override {
            // A removed listener is overwritten with null instead of erased, so the list still
            // shows that it had been there: one entry before, one null entry after.
            std::replace(list.begin(), list.end(), removed, static_cast<core::ApplicationListener*>(nullptr));
        }
        std::vector<core::ApplicationListener*> list;
    };
    ListHost listHost;
    // The list host is made the global instance and is also the host in the context, so both ways
    // of reaching a host lead to the same list when the second menu is built.
    core::EditorHost::setInstance(&listHost);
    core::EditorContext listContext{&listHost, context.scene(), context.sceneManager()};
    auto second = std::make_unique<core::ContextualMenuInterface>(listContext);
    // The menu built last takes over getInstance() from the harness's own menu. Destroying it
    // leaves null there; the earlier menu is not put back.
    EXPECT_EQ(core::ContextualMenuInterface::getInstance(), second.get());
    EXPECT_EQ(listHost.list, (std::vector<core::ApplicationListener*>{second.get()}));
    second.reset();
    EXPECT_EQ(listHost.list, (std::vector<core::ApplicationListener*>{nullptr}));
    EXPECT_EQ(core::ContextualMenuInterface::getInstance(), nullptr);
    // The harness's host must be the instance again before the test ends, as listHost is a local
    // and the global pointer would otherwise outlive it.
    core::EditorHost::setInstance(host.get());
}

// ---- Selection ----

TEST_F(ContextualMenuInterface, TellsOfANewSetOfSelectedEntitiesButNotOfAReordering) {
    arch::Wall* wall = freeWall({{-6.0f, -6.0f}, {-2.0f, -6.0f}});
    arch::Room* kitchen = square(0.0f, 0.0f);
    arch::Object* sofa = sofaAt(1.5f, 1.5f);
    frame();
    settle();
    core::ElementEntity* w = entityOf(wall);
    core::ElementEntity* r = entityOf(kitchen);
    core::ElementEntity* o = entityOf(sofa);
    ASSERT_TRUE(w != nullptr && r != nullptr && o != nullptr);

    struct Step {
        const char* name;
        std::vector<core::ElementEntity*> entities;
        int told;
    };
    // A step starts from the selection the one before it left. Going from {w, r} to {r, w} is the
    // same set and tells nothing, while {r, w, o} to {r, o} tells once. The count is checked in
    // the silent steps too.
    for (const Step& step : {Step{"two selected", {w, r}, 1}, Step{"the same reordered", {r, w}, 0},
                             Step{"one more", {r, w, o}, 1}, Step{"one fewer", {r, o}, 1},
                             Step{"nothing changed", {r, o}, 0}, Step{"emptied", {}, 1}}) {
        SCOPED_TRACE(step.name);
        selectEntities(step.entities);
        EXPECT_EQ(count(updateLog(), "hasSelectionChanged"), step.told);
        EXPECT_EQ(menu->selectedElementsCount(), step.entities.size());
    }
}

TEST_F(ContextualMenuInterface, AListenerLeavingWhileToldLeavesTheOthersToldOnce) {
    arch::Object* sofa = sofaAt(1.5f, 1.5f);
    frame();
    settle();
    // The two operations take different ways to the listeners: the selection change is told from
    // within update(), the scaling change directly from activateScaling(). Both must survive a
    // list that shrinks while it is being told.
    for (const char* operation : {"hasSelectionChanged", "isScalingChanged"}) {
        SCOPED_TRACE(operation);
        Log firstLog;
        Log lastLog;
        RecordingMenuListener first(firstLog);
        RecordingMenuListener last(lastLog);
        // The harness's listener is taken out and added again so that it stands between the one
        // that leaves and the one that is removed. A loop over the live list could skip it once
        // the first entry has gone.
        menu->removeListener(&listener);
        menu->addListener(&first);
        menu->addListener(&listener);
        menu->addListener(&last);
        // The first takes itself and the last out when it hears the operation.
        first.onHeard = [&](const std::string& heard) {
            if (heard != operation) return;
            menu->removeListener(&first);
            menu->removeListener(&last);
        };
        // Emptied first, so that choosing the sofa is a real change in both rounds.
        selectOnly({});
        menu->update();
        log.clear();
        selectOnly({sofa});
        menu->update();
        if (std::string(operation) == "isScalingChanged") {
            // Selecting must not tell isScalingChanged; if it did, the first listener would have
            // left already and the call below would test nothing.
            EXPECT_EQ(count(log, operation), 0);
            EXPECT_TRUE(menu->activateScaling(true));
        }
        EXPECT_EQ(count(firstLog, operation), 1);
        EXPECT_EQ(count(log, operation), 1);
        // The last listener is already off the list when its turn comes and still hears the
        // operation once. A listener therefore has to stay alive until the telling is over, even
        // after it has been removed.
        EXPECT_EQ(count(lastLog, operation), 1) << "told from the list as it stood";
        // Just the harness's listener is left. First and last are locals of this round, so the
        // menu must not keep pointers to them into the next one.
        EXPECT_EQ(menu->listeners(), (std::vector<core::ContextualMenuInterfaceListener*>{&listener}));
        menu->activateScaling(false);
    }
}

TEST_F(ContextualMenuInterface, SelectionElementTypeIsTheMostSpecificKindAllShare) {
    arch::Wall* first = freeWall({{-6.0f, -6.0f}, {-2.0f, -6.0f}});
    arch::Wall* second = freeWall({{-6.0f, -8.0f}, {-2.0f, -8.0f}});
    arch::Room* kitchen = square(0.0f, 0.0f);
    arch::Room* hall = square(5.0f, 0.0f);
    arch::Object* sofa = sofaAt(1.5f, 1.5f);
    arch::Comment* comment = commentAt({-5.0f, 5.0f, 0.0f});
    arch::PlanSnapshot planValues;
    planValues.echelle = {4.0f, 4.0f};
    arch::Plan* plan = site().currentStoreyNode()->createPlan(planValues, false);
    ASSERT_NE(plan, nullptr);
    arch::WireSnapshot wireValues;
    wireValues.startPoint = {-8.0f, 4.0f, 1.0f};
    wireValues.endPoint = {-8.0f, 7.0f, 1.0f};
    arch::Wire* wire = storey().createWireWithoutCommand(wireValues);
    frame();
    // A control point has an entity and can be selected, but it has no element type of its own. It
    // serves below to show what it does to a mixed selection.
    core::ElementEntity* controlPoint = entityOf(first->controlPoint(0));
    ASSERT_NE(controlPoint, nullptr);
    settle();

    struct Case {
        const char* name;
        std::vector<core::ElementEntity*> entities;
        int type;
    };
    // The type climbs as far as needed to cover the selection: two walls stay Wall, a wall and a
    // room meet at Structure, a wall and an object at Element. A control point gives
    // kNoElementType and so does a room selected with one; a wire gives it as well.
    const Case cases[] = {
        {"walls", {entityOf(first), entityOf(second)}, arch::eElementTypeWall},
        {"a wall and a room", {entityOf(first), entityOf(kitchen)}, arch::eElementTypeStructure},
        {"a wall and an object", {entityOf(first), entityOf(sofa)}, arch::eElementTypeElement},
        {"a control point", {controlPoint}, core::ContextualMenuInterface::kNoElementType},
        {"a room and a control point",
         {entityOf(kitchen), controlPoint},
         core::ContextualMenuInterface::kNoElementType},
        {"a wire", {entityOf(wire)}, core::ContextualMenuInterface::kNoElementType},
        {"a comment", {entityOf(comment)}, arch::eElementTypeComment},
        {"a plan", {entityOf(plan)}, arch::eElementTypePlan},
        {"rooms", {entityOf(kitchen), entityOf(hall)}, arch::eElementTypeRoom},
        {"an object", {entityOf(sofa)}, arch::eElementTypeObject},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (core::ElementEntity* entity : c.entities) ASSERT_NE(entity, nullptr);
        selectEntities(c.entities);
        // Makes sure the whole list was taken into the selection. If one entity were left out, the
        // type would be that of the rest and a mixed case could not be trusted.
        ASSERT_EQ(menu->selectedElementsCount(), c.entities.size());
        EXPECT_EQ(menu->selectionElementType(), c.type);
    }
}

// ---- Values ----

TEST_F(ContextualMenuInterface, AWallAndARoomOfferNoWallOrRoomEntryButTheValuesFollowTheWall) {
    arch::Wall* wall = freeWall({{-6.0f, -6.0f}, {-2.0f, -6.0f}});
    arch::Room* kitchen = square(0.0f, 0.0f);
    setMode(arch::eEditionMode3D);
    selectEntities({entityOf(wall), entityOf(kitchen)});
    menu->update();
    // These entries need a selection of walls alone or of rooms alone, so the mix switches them
    // off, even the thickness and height that both kinds have.
    EXPECT_FALSE(menu->isVisibleAvailable.get());
    EXPECT_FALSE(menu->isChangingWallThicknessAvailable.get());
    EXPECT_FALSE(menu->isWallHeightAvailable.get());
    EXPECT_FALSE(menu->isAddControlPointAvailable.get());
    EXPECT_FALSE(menu->isCeilingVisibleAvailable.get());
    EXPECT_FALSE(menu->isRenameAvailable.get());
    // The values behind the hidden entries are still filled, and they come from the wall: its
    // visibility, its thickness, its height of 2.5, and the 10 of a wall with nothing above it.
    EXPECT_TRUE(menu->isVisible2.get());
    EXPECT_EQ(menu->wallThickness.get(), wall->thickness());
    EXPECT_FLOAT_EQ(menu->wallHeight.get(), 2.5f);
    EXPECT_FLOAT_EQ(menu->maximumWallHeight.get(), 10.0f);

    // The wall alone, in 3D: its entries are there.
    selectEntities({entityOf(wall)});
    menu->update();
    EXPECT_TRUE(menu->isVisibleAvailable.get());
    EXPECT_TRUE(menu->isChangingWallThicknessAvailable.get());
    EXPECT_TRUE(menu->isWallHeightAvailable.get());
    EXPECT_TRUE(menu->isAddControlPointAvailable.get());
    // The room alone: its height and its walls' thickness.
    selectEntities({entityOf(kitchen)});
    menu->update();
    EXPECT_TRUE(menu->isCeilingVisibleAvailable.get());
    EXPECT_TRUE(menu->isWallHeightAvailable.get());
    // With the wall out of the selection the same values change their source to the room, and
    // isVisible2, true for the wall, becomes false.
    EXPECT_FLOAT_EQ(menu->wallHeight.get(), kitchen->height());
    EXPECT_EQ(menu->wallThickness.get(), kitchen->wallThickness());
    EXPECT_FALSE(menu->isVisible2.get());
}

// The limit itself does not count: a wall of 0.8 is refused and one of 0.81 is accepted.
TEST_F(ContextualMenuInterface, AddingAControlPointNeedsMoreThanEightyCentimetres) {
    struct Case {
        float length;
        bool enabled;
    };
    for (const Case& c : {Case{0.8f, false}, Case{0.81f, true}, Case{0.5f, false}, Case{4.0f, true}}) {
        SCOPED_TRACE(c.length);
        // The length also sets the wall's line, y = -1.6 for 0.8, -1.62 for 0.81, -1.0 for 0.5 and
        // -8.0 for 4.0, so the walls left from earlier cases do not share a line with the new one.
        const float y = -2.0f * c.length;
        arch::Wall* wall = freeWall({{1.0f, y}, {1.0f + c.length, y}});
        selectEntities({entityOf(wall)});
        menu->update();
        // Available and enabled are two answers: a short wall still offers the entry, which is
        // merely not enabled.
        EXPECT_TRUE(menu->isAddControlPointAvailable.get());
        EXPECT_EQ(menu->isAddControlPointEnabled.get(), c.enabled);
    }
}

TEST_F(ContextualMenuInterface, WallTopAltitudesFollowAWallHeightModificationOnly) {
    arch::Wall* wall = freeWall({{-6.0f, -6.0f}, {-2.0f, -6.0f}});
    selectEntities({entityOf(wall)});
    menu->update();
    core::EntityTools* tools = core::EntityTools::getInstance();
    // The altitudes are read through EntityTools, so this first makes sure that its instance is
    // the harness's own tool manager.
    ASSERT_EQ(tools, static_cast<core::EntityTools*>(toolManager.get()));
    EXPECT_EQ(menu->wallTopAltitude.get(), 0.0f);
    EXPECT_EQ(tools->wallTopAltitude(), 0.0f);
    EXPECT_EQ(tools->wallTopSnappedAltitude(), 0.0f) << "the one storey, at 0";

    // The flag is set directly instead of through beginWallHeightModification(). The altitudes
    // follow it at once, with no update() in between, and no command group is involved.
    menu->isModifyingWallHeight.set(true);
    EXPECT_FLOAT_EQ(tools->wallTopAltitude(), 2.5f);
    // The wall's top is at 2.5, but the storey's floor at 0 is the one level to snap to so far,
    // and the snapped altitude goes there however far it is.
    EXPECT_EQ(tools->wallTopSnappedAltitude(), 0.0f);
    menu->isModifyingWallHeight.set(false);
    EXPECT_EQ(tools->wallTopAltitude(), 0.0f);

    // A room's top (over its top slab) is a level of its own: its height snaps there, while
    // the lower wall top snaps down to the floor.
    arch::Room* kitchen = square(0.0f, 0.0f);
    const float roomTop = kitchen->height() + kitchen->topSlabThickness();
    ASSERT_GT(roomTop, 2.5f);
    menu->isModifyingWallHeight.set(true);
    EXPECT_EQ(tools->wallTopSnappedAltitude(), 0.0f);
    // A change of selection while the flag is on is enough to move both altitudes from the wall's
    // top to the room's.
    selectEntities({entityOf(kitchen)});
    EXPECT_FLOAT_EQ(tools->wallTopAltitude(), roomTop);
    EXPECT_NEAR(tools->wallTopSnappedAltitude(), roomTop, 1e-3f);
    // Switching the flag off brings the snapped altitude back to 0, although the room is still
    // selected.
    menu->isModifyingWallHeight.set(false);
    EXPECT_EQ(tools->wallTopSnappedAltitude(), 0.0f);
}

TEST_F(ContextualMenuInterface, AWallReachingIntoTheSlabAboveOffersNoHeightRatherThanANegativeOne) {
    arch::Room* above = square(0.0f, 0.0f);
    // The floor at 0.1 with a slab 0.2 thick puts the slab's underside at 0.1 - 0.2 = -0.1, below
    // the foot of the wall.
    above->contour()->setAltitudeWithoutCommand(0.1f);
    above->setBottomSlabThicknessWithoutCommand(0.2f);
    arch::Wall* wall = freeWall({{1.0f, 2.0f}, {2.0f, 2.0f}});
    // The wall itself does report the negative height; it is the menu that raises it to 0 before
    // showing it.
    ASSERT_NEAR(wall->maximumHeight(), -0.1f, 1e-5f);
    selectEntities({entityOf(wall)});
    menu->update();
    EXPECT_EQ(menu->maximumWallHeight.get(), 0.0f);
}

TEST_F(ContextualMenuInterface, AnObjectWithoutItsModelOffersNoMirroringOrMaterialReset) {
    arch::Object* loaded = objectOf("canape_001", 1.5f, 1.5f);
    arch::Object* missing = objectOf("no_such_model", -3.0f, -3.0f);
    setMode(arch::eEditionMode3D);
    // These asserts confirm the difference the cases rest on: the first object has meshes, and the
    // second has an entity without them.
    ASSERT_FALSE(entityOf(loaded)->asObjectEntity()->meshes().empty());
    ASSERT_TRUE(entityOf(missing)->asObjectEntity()->meshes().empty());
    struct Case {
        arch::Object* object;
        bool loaded;
    };
    // Mirroring and resetting materials need the loaded meshes. Scaling, resetting dimensions and
    // copying are offered with and without them.
    for (const Case& c : {Case{loaded, true}, Case{missing, false}}) {
        SCOPED_TRACE(c.loaded);
        selectEntities({entityOf(c.object)});
        menu->update();
        EXPECT_EQ(menu->isMirroringAvailable.get(), c.loaded);
        EXPECT_EQ(menu->isResetMaterialsAvailable.get(), c.loaded);
        EXPECT_TRUE(menu->isScalingAvailable.get());
        EXPECT_TRUE(menu->isResetDimensionsAvailable.get());
        EXPECT_TRUE(menu->isCopyObjectAvailable.get());
    }
}

TEST_F(ContextualMenuInterface, MaximumObjectAltitudeIsTheRoomLeftInTheObjectsAltitudeRange) {
    struct Case {
        const char* name;
        int constraintType;
        math::AABB3<float> box;
        float maximum;
    };
    // The maximum is the length of the range less the height of the box, and not below 0: 10 - 0.7
    // = 9.3, while 10 - 12 = -2 becomes 0. The empty range is a case apart and gives 5.0.
    const Case cases[] = {
        // Free-standing: the range is 0 to 10.
        {"a box 0.7 high", 0, math::AABB3<float>({-0.3f, -0.3f, 0.0f}, {0.3f, 0.3f, 0.7f}), 9.3f},
        {"taller than its range", 0, math::AABB3<float>({-0.3f, -0.3f, 0.0f}, {0.3f, 0.3f, 12.0f}), 0.0f},
        // A roof without height has an empty range at its own level.
        {"an empty range", 5, math::AABB3<float>(), 5.0f},
    };
    float x = -8.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        arch::ObjectSnapshot snapshot;
        snapshot.typeName = "no_such_model";
        snapshot.constraintType = c.constraintType;
        // The height that counts is that of the box handed over in the snapshot, so the cases need
        // no model for their type name.
        snapshot.modelBox = c.box;
        // x goes up before it is used, which puts the three objects at -4, 0 and 4, apart from
        // each other.
        snapshot.transform.position = {x += 4.0f, -6.0f, 0.0f};
        arch::Object* object = storey().createObjectWithoutCommand(snapshot);
        ASSERT_NE(object, nullptr);
        ASSERT_NE(entityOf(object), nullptr);
        selectEntities({entityOf(object)});
        // Guards the numbers below: with nothing selected the maximum would be the fallback, not a
        // value measured on the object.
        ASSERT_EQ(menu->selectedElementsCount(), 1u);
        menu->update();
        EXPECT_NEAR(menu->maximumObjectAltitude.get(), c.maximum, 1e-4f);
        EXPECT_NEAR(menu->objectAltitude.get(),
                    object->bottomAltitude() - object->altitudeRangeForConstraints2().first, 1e-6f);
    }
}

TEST_F(ContextualMenuInterface, ACommentAtTheCentreShowsAtHalfTheViewInPointsYDown) {
    // The last argument is the screen's scale, two pixels to a point. The positions expected below
    // are in points, so pixel distances are halved.
    resources->facade->setScreen(kSize, kSize, 2.0);
    arch::Comment* centre = commentAt({0.0f, 0.0f, 0.0f});
    arch::Comment* above = commentAt({0.0f, 2.0f, 0.0f});
    frame();
    selectEntities({entityOf(centre)});
    menu->update();
    EXPECT_TRUE(menu->isChangingCommentTextAvailable.get());
    EXPECT_EQ(menu->commentText.get(), "note");
    // A comment at the origin falls on the middle of the view, which is 250 points from the left
    // and from the top.
    const math::Vector2<float> middle = menu->commentScreenPosition.get();
    EXPECT_NEAR(middle.x, 250.0f, 0.01f);
    EXPECT_NEAR(middle.y, 250.0f, 0.01f);

    selectEntities({entityOf(above)});
    menu->update();
    const math::Vector2<float> higher = menu->commentScreenPosition.get();
    EXPECT_NEAR(higher.x, 250.0f, 0.01f);
    // Two metres at 50 pixels each are 100 pixels, or 50 points at scale 2. As y runs downwards on
    // the screen, a comment further up the plan has the smaller value: 250 - 50 = 200.
    EXPECT_NEAR(higher.y, 250.0f - 2.0f * 50.0f / 2.0f, 0.01f) << "2 m up the plan at 50 px per metre";

    // The view moves: the next frame's update places it again and says so.
    centreOn(0.0f, 2.0f);
    // Cleared after the view has moved and before the frame, so the one notification counted
    // belongs to that frame. The test does not call update() here; the frame does it.
    log.clear();
    frame();
    EXPECT_EQ(count(log, "commentScreenPositionChanged"), 1);
    // The view is now centred on the selected comment at y = 2, which brings it to the middle,
    // from 200 back to 250.
    EXPECT_NEAR(menu->commentScreenPosition.get().y, 250.0f, 0.01f);
}

TEST_F(ContextualMenuInterface, RenamingIsOfferedForARoomInThePlanOnly) {
    arch::Room* kitchen = square(0.0f, 0.0f);
    kitchen->setNameWithoutCommand("Kitchen");
    selectEntities({entityOf(kitchen)});
    menu->update();
    EXPECT_TRUE(menu->isRenameAvailable.get());
    EXPECT_EQ(menu->name.get(), "Kitchen");
    setMode(arch::eEditionMode3D);
    // The room is still selected and the test makes no update() call of its own; the change of
    // mode is enough to withdraw the entry.
    EXPECT_FALSE(menu->isRenameAvailable.get());
}

// ---- Modes ----

TEST_F(ContextualMenuInterface, SwitchingAModeOnSwitchesTheOthersOffInOrder) {
    arch::Object* sofa = sofaAt(1.5f, 1.5f);
    frame();
    selectEntities({entityOf(sofa)});
    settle();
    ASSERT_TRUE(menu->activateScaling(true));
    EXPECT_TRUE(menu->isScaling());
    // isChangingWallDimensionChanged is told although that mode was not on, so a listener must not
    // take it as proof of a change. The mode being switched on is told last.
    EXPECT_EQ(log, (Log{"isChangingWallDimensionChanged", "isScalingChanged"}));
    // A false result means that nothing was switched, not that scaling is unavailable.
    EXPECT_FALSE(menu->activateScaling(true)) << "already on";

    log.clear();
    menu->setIsChangingObjectAltitude(true);
    // The mode that was on is told first, then the wall dimension, and the new mode last. When a
    // listener hears the new mode, the earlier one has been told off already.
    EXPECT_EQ(log,
              (Log{"isScalingChanged", "isChangingWallDimensionChanged", "isChangingObjectAltitudeChanged"}));
    EXPECT_FALSE(menu->isScaling());
    EXPECT_TRUE(menu->isChangingObjectAltitude());

    log.clear();
    menu->setIsChangingOpacity(true);
    // Scaling went off in the step before and is not told a second time, unlike the wall
    // dimension, which appears again.
    EXPECT_EQ(log, (Log{"isChangingWallDimensionChanged", "isChangingObjectAltitudeChanged",
                        "isChangingOpacityChanged"}));
    EXPECT_FALSE(menu->isChangingObjectAltitude());
    EXPECT_TRUE(menu->isChangingOpacity());

    // A selection change switches every mode off.
    log.clear();
    // Emptying the selection is what ends the mode here; no setter is called, and the opacity mode
    // is still told off once.
    selectOnly({});
    menu->update();
    EXPECT_FALSE(menu->isChangingOpacity());
    EXPECT_EQ(count(log, "isChangingOpacityChanged"), 1);
}

TEST_F(ContextualMenuInterface, NameAndCommentEditsRefuseWhileAnotherPartHoldsAGroup) {
    arch::Room* kitchen = square(0.0f, 0.0f);
    arch::Comment* comment = commentAt({-5.0f, 5.0f, 0.0f});
    frame();
    struct Case {
        const char* name;
        core::ElementEntity* entity;
        std::function<void(bool)> set;
        std::function<bool()> isOn;
        const char* told;
    };
    // The two edits follow one rule, so they run through the same steps; an entry carries the
    // entity to select, the setter, the getter and the operation expected in the log.
    const Case cases[] = {
        {"name", entityOf(kitchen), [this](bool on) { menu->setChangingName(on); },
         [this] { return menu->isChangingName(); }, "isChangingNameChanged"},
        {"comment text", entityOf(comment), [this](bool on) { menu->setChangingCommentText(on); },
         [this] { return menu->isChangingCommentText(); }, "isChangingCommentTextChanged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        selectEntities({c.entity});
        settle();
        // Stands for another part of the editor in the middle of its own edit. The menu must
        // neither join this group nor close it.
        utilities::UndoCommandGroup* drag = host->beginCommandGroup("a drag", false);
        // The setter has no result to look at, so the refusal shows in the flag staying off, the
        // silent log and the list of open groups, which still holds the drag alone.
        c.set(true);
        EXPECT_FALSE(c.isOn());
        EXPECT_EQ(count(log, c.told), 0);
        EXPECT_EQ(host->openGroups(), (std::vector<utilities::UndoCommandGroup*>{drag}))
            << "the drag's group stays";
        host->endCommandGroup();

        // With no other group open the edit gets its own.
        log.clear();
        c.set(true);
        EXPECT_TRUE(c.isOn());
        EXPECT_EQ(count(log, c.told), 1);
        ASSERT_EQ(host->openGroups().size(), 1u);
        // The open group is the very one the menu remembers, so it knows which group to close when
        // the edit is switched off.
        EXPECT_EQ(host->openGroups().front(), menu->openCommandGroup());
        c.set(false);
        EXPECT_FALSE(c.isOn());
        EXPECT_TRUE(host->openGroups().empty());
        // The remembered pointer is cleared with the group; a pointer left behind would make the
        // next edit take a closed group for its own.
        EXPECT_EQ(menu->openCommandGroup(), nullptr);
    }
}

TEST_F(ContextualMenuInterface, ModificationsAreOneTopLevelGroupKeptOrLeftWithoutTrace) {
    arch::Room* kitchen = square(0.0f, 0.0f);
    // Named without a command, so the starting name is not in the history and the index read next
    // counts the steps of this test alone.
    kitchen->setNameWithoutCommand("Kitchen");
    const int before = host->history.index();

    // Opening ends whatever group is open: the menu's group is never nested.
    host->beginCommandGroup("outer", false);
    // Unlike the name and comment edits, which step back when a group is open, beginModification()
    // ends the outer group and opens its own at the top level.
    menu->beginModification("ContextualMenuInterface::test");
    ASSERT_EQ(host->openGroups().size(), 1u);
    EXPECT_EQ(host->openGroups().front(), menu->openCommandGroup());
    kitchen->setName("Larder");
    menu->endModification();
    EXPECT_TRUE(host->openGroups().empty());
    EXPECT_EQ(menu->openCommandGroup(), nullptr);
    // The outer group was ended and not dropped, so it takes a step although nothing was edited in
    // it; the rename to Larder takes the second.
    EXPECT_EQ(host->history.index(), before + 2) << "the outer group, then the menu's";
    EXPECT_EQ(kitchen->name(), "Larder");

    // Cancelled: the name comes back and nothing more is undoable.
    menu->beginModification("ContextualMenuInterface::test");
    kitchen->setName("Pantry");
    // Cancelling undoes the commands of the group and then discards them: the name returns to
    // Larder, the index stays, and redo cannot bring Pantry back.
    menu->cancelModification();
    EXPECT_EQ(kitchen->name(), "Larder");
    EXPECT_EQ(host->history.index(), before + 2);
    EXPECT_FALSE(host->history.canRedo());
    // With nothing open both do nothing.
    menu->endModification();
    // Both calls are made with no group open, and the index shows that neither closes, undoes or
    // records something in that case.
    menu->cancelModification();
    EXPECT_EQ(host->history.index(), before + 2);
}

TEST_F(ContextualMenuInterface, TheModificationBracketsTheStoreysValidityCheck) {
    arch::Wall* wall = freeWall({{-6.0f, -6.0f}, {-2.0f, -6.0f}});
    menu->beginModification("ContextualMenuInterface::test");
    // The order matters: the wall is made invalid after the modification has begun, which is why
    // the check counts it among the new invalid elements.
    wall->setValidity(arch::eInvalidUnknown);
    EXPECT_TRUE(storey().hasNewInvalidElements()) << "the check started with the group";
    // Cancelling has to end the check as well as the group, or the wall would stay invalid after
    // its modification is gone.
    menu->cancelModification();
    EXPECT_EQ(wall->validity(), arch::eValid) << "ending the check makes the new invalid element valid";
}

} // namespace
} // namespace velmora_test
