// The selection tool under the user's fingers, through the editor's GUI layer and the
// scene's own picking: tap selection and its cycling, multi-selection, drags of one entity,
// of the selected objects and of walls by their grip, and the two-finger rotation (the
// deletion of the selection is in SelectionToolDeletionTest.cpp).
#include "Core/Tools/Tests/SelectionToolGesturesTestSupport.h"

namespace selection_tool_gestures {

// Three sofas stacked at one place: taps there walk down the pile and start again.
TEST_F(SelectionToolGestures, TapsAtOnePlaceCycleThroughTheStackedEntities) {
    std::vector<arch::Object*> pile{sofaAt(1.0f, 1.0f), sofaAt(1.0f, 1.0f), sofaAt(1.0f, 1.0f)};
    frame();
    const math::Vector2<int> at = pixelOf({0.4f, 1.1f});
    std::vector<core::Entity*> seen;
    // Each tap must leave exactly one entity selected. The order down the pile is left open: the
    // taps are only recorded in `seen`, and later checks compare against that record.
    for (int tap = 0; tap < 3; ++tap) {
        input().tap(at);
        ASSERT_EQ(model().getElementEntitySelections().size(), 1u) << "tap " << tap;
        seen.push_back(model().getElementEntitySelections().front());
    }
    // Three taps and a count of one for each of three sofas mean that `seen` holds every sofa
    // once, whichever came first.
    for (arch::Object* sofa : pile)
        EXPECT_EQ(std::count(seen.begin(), seen.end(), entityOf(sofa)), 1) << "each sofa once";
    input().tap(at);
    EXPECT_TRUE(model().getSelections().empty()) << "the fourth tap clears";
    // The clearing tap also ends the walk, so this tap at the same pixel must give `seen[0]`
    // again. The checks below rely on the walk standing there.
    input().tap(at);
    ASSERT_EQ(model().getElementEntitySelections().size(), 1u);
    EXPECT_EQ(model().getElementEntitySelections().front(), seen.front()) << "the fifth starts again";

    // 5 mm on a 96 dpi screen: 18.9 px. A tap within it goes on down the pile, one beyond it
    // starts again from the top.
    input().tap({at.x + 18, at.y});
    ASSERT_EQ(model().getElementEntitySelections().size(), 1u);
    // The tap is 18 px from the last one, under the 18.9 px limit, so the walk goes from `seen[0]`
    // to `seen[1]`.
    EXPECT_EQ(model().getElementEntitySelections().front(), seen[1]);
    // The distance counts from the latest tap, not from the first one. This pixel is only 1 px
    // from `at`, but 19 px from the tap at `at.x + 18`, so the walk starts again at `seen[0]`;
    // measured from `at` it would have gone on to the third sofa.
    input().tap({at.x - 1, at.y});
    ASSERT_EQ(model().getElementEntitySelections().size(), 1u);
    EXPECT_EQ(model().getElementEntitySelections().front(), seen.front());
}

// The same taps run twice, once with the setting switched on and once with the key held down,
// because both ways must lead to the same multi-selection. After each tap the whole selection is
// compared, so an entity added or lost by mistake shows up at once.
TEST_F(SelectionToolGestures, MultiSelectionAddsAndRemovesButAddsNoStructure) {
    arch::Comment* first = commentAt(1.0f, 1.0f, 1);
    arch::Comment* second = commentAt(1.0f, 5.0f, 2);
    arch::Object* sofa = sofaAt(1.0f, 9.0f);
    arch::Room* room = square(6.0f, 0.0f);
    frame();
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Control key" : "setting");
        // Each round has to start empty, since the second comment is still selected when the
        // previous round ends.
        tool().clearSelection();
        if (byKey)
            input().keyPress(0x01000021);
        else
            tool().setMultiSelection(true);
        ASSERT_TRUE(tool().isMultiSelection());

        tapAt(1.0f, 1.0f);
        tapAt(1.0f, 5.0f);
        EXPECT_EQ(model().getSelections(), (Selections{elementRecord(first), elementRecord(second)}));
        tapAt(1.0f, 1.0f);
        EXPECT_EQ(model().getSelections(), (Selections{elementRecord(second)})) << "tapped again: removed";
        tapAt(7.5f, 1.5f);
        EXPECT_EQ(model().getSelections(), (Selections{elementRecord(second)})) << "a room is not added";
        // The sofa stands at this place, yet the tap adds nothing in this mode. The single tap at
        // the same place after the loop does select it, so the difference comes from the mode and
        // not from the position.
        tapAt(1.0f, 9.0f);
        EXPECT_EQ(model().getSelections(), (Selections{elementRecord(second)}))
            << "an object that shows nothing from above is not picked";
        tapAt(20.0f, 20.0f);
        EXPECT_EQ(model().getSelections(), (Selections{elementRecord(second)})) << "empty space: no change";

        // A tap does not add a room here, so the model is given one directly. The second comment
        // goes in with it to show that the tap takes out the room alone.
        model().setSelections({elementRecord(room), elementRecord(second)});
        tapAt(7.5f, 1.5f);
        EXPECT_EQ(model().getSelections(), (Selections{elementRecord(second)}))
            << "a selected room is removed";

        // The mode is ended the way it was begun. If the setting stayed on after the first round,
        // the second would pass its `isMultiSelection()` check without the key having any effect.
        if (byKey)
            input().keyRelease(0x01000021);
        else
            tool().setMultiSelection(false);
    }
    EXPECT_FALSE(tool().isMultiSelection());
    // The second comment is still selected at this point. The expected result holds the sofa
    // alone, so a single tap replaces the selection instead of adding to it.
    tapAt(1.0f, 9.0f);
    EXPECT_EQ(model().getSelections(), (Selections{elementRecord(sofa)})) << "a single tap picks any object";
    tapAt(20.0f, 20.0f);
    EXPECT_TRUE(model().getSelections().empty()) << "without multi-selection empty space clears";
}

// Three selected sofas are dragged by the middle one. All must move by the same amount, the
// history must grow by one step, and a single undo must bring all three back.
TEST_F(SelectionToolGestures, DraggingOneOfThreeSelectedObjectsMovesThemAllAsOneStep) {
    std::vector<arch::Object*> sofas{sofaAt(1.0f, 1.0f), sofaAt(1.0f, 4.0f), sofaAt(1.0f, 7.0f)};
    model().setSelections({elementRecord(sofas[0]), elementRecord(sofas[1]), elementRecord(sofas[2])});
    frame();
    // This first drag moves the sofas by about 0.5 m, so the middle one goes from x = 1 to about
    // 1.5. Positions and the history index must therefore be read after it. It is also why the
    // real drag starts at 0.9 and not at 0.4: the finger lands on the same spot of the sofa.
    settleSelection({0.4f, 4.1f});
    std::vector<math::Vector3<float>> before;
    for (arch::Object* sofa : sofas) before.push_back(sofa->transform().position);
    const int steps = host->history.index();

    // The finger travels from x = 0.9 to 2.9, which is where the expected 2 m along x and 0 along
    // y come from.
    input().panFrom(pixelOf({0.9f, 4.1f}), pixelOf({2.9f, 4.1f}), 4);
    for (std::size_t i = 0; i < sofas.size(); ++i) {
        const math::Vector3<float> moved = sofas[i]->transform().position;
        EXPECT_NEAR(moved.x - before[i].x, 2.0f, 0.15f) << "sofa " << i;
        EXPECT_NEAR(moved.y - before[i].y, 0.0f, 0.15f) << "sofa " << i;
    }
    EXPECT_EQ(host->history.index(), steps + 1) << "one undo step";
    EXPECT_EQ(tool().pressedEntity(), nullptr);
    EXPECT_FALSE(tool().dragging);
    // One undo is enough for the three sofas because their moves were recorded as one step.
    host->history.undo();
    frame();
    for (std::size_t i = 0; i < sofas.size(); ++i) {
        EXPECT_NEAR(sofas[i]->transform().position.x, before[i].x, 1e-4f);
        EXPECT_NEAR(sofas[i]->transform().position.y, before[i].y, 1e-4f);
    }
}

// The sofa is deliberately left unselected, since a pan drags an object only when it is selected.
// What is checked is that the sofa stays put, no history step appears and the tool is not
// dragging. Nothing is undone here, so the sofa needs no settling drag first.
TEST_F(SelectionToolGestures, APanOnAnUnselectedEntityGoesToTheCamera) {
    arch::Object* sofa = sofaAt(1.0f, 1.0f);
    frame();
    const math::Vector3<float> before = sofa->transform().position;
    const int steps = host->history.index();
    input().panFrom(pixelOf({1.0f, 1.0f}), pixelOf({3.0f, 1.0f}), 4);
    EXPECT_NEAR(sofa->transform().position.x, before.x, 1e-4f);
    EXPECT_EQ(host->history.index(), steps);
    EXPECT_FALSE(tool().dragging);
}

// The finger stays down while the tool changes, so the order matters: hold the pan, try a tap,
// switch the tool, and only then lift. The drag must be rolled back at the switch, and the late
// release must not revive it.
TEST_F(SelectionToolGestures, ASwitchOfToolInTheMiddleOfADragUndoesItAndClearsTheSelection) {
    arch::Object* sofa = sofaAt(1.0f, 1.0f);
    model().setSelections({elementRecord(sofa)});
    frame();
    settleSelection({0.4f, 1.1f});
    const math::Vector3<float> before = sofa->transform().position;
    const int steps = host->history.index();
    const math::Vector2<int> to = pixelOf({before.x + 1.4f, 1.1f});
    holdPan(pixelOf({before.x - 0.6f, 1.1f}), to, 4);
    ASSERT_TRUE(tool().dragging);
    // The finger has gone 2 m, from 0.6 m before the sofa's position to 1.4 m beyond it. Without
    // proof that the sofa really moved, the later check that it is back would pass even if no drag
    // had taken place.
    EXPECT_GT(sofa->transform().position.x, before.x + 1.0f);
    // One finger cannot tap while it drags: the tool is asked directly.
    engine3D::GUIGestureEvent tap;
    tap.position = to;
    EXPECT_TRUE(tool().tapped(&tap)) << "a tap during a drag is taken and does nothing";
    EXPECT_EQ(model().getSelections(), (Selections{elementRecord(sofa)}));

    // The switch comes before `lift`, so the tool has to give up its drag, its pressed entity and
    // its open command group by itself, without a release to prompt it.
    toolManager->requestTool(4);
    EXPECT_NEAR(sofa->transform().position.x, before.x, 1e-4f);
    EXPECT_EQ(host->history.index(), steps);
    EXPECT_TRUE(model().getSelections().empty());
    EXPECT_EQ(tool().pressedEntity(), nullptr);
    EXPECT_TRUE(host->openGroups().empty());
    lift(to);
    EXPECT_NEAR(sofa->transform().position.x, before.x, 1e-4f) << "the rest of the pan moves nothing";
    EXPECT_EQ(host->history.index(), steps);
    EXPECT_TRUE(host->openGroups().empty());
}

// Three rotation events and an end event go through the interaction component, first with one
// selected sofa and then with three. The angle adds up over the events, and the whole turn must be
// recorded as a single step.
TEST_F(SelectionToolGestures, RotationEventsTurnTheSelectedObjectsAsOneStep) {
    for (int count : {1, 3}) {
        SCOPED_TRACE(count);
        std::vector<arch::Object*> sofas;
        Selections records;
        for (int i = 0; i < count; ++i) {
            // The sofa of the first round stays in the scene, so the second round builds its row
            // 10 m further along: x is 1 for one sofa and 11 for three, with y at 1, 4 and 7.
            sofas.push_back(sofaAt(1.0f + 10.0f * static_cast<float>(count == 3), 1.0f + 3.0f * i));
            records.push_back(elementRecord(sofas.back()));
        }
        model().setSelections(records);
        frame();
        const int steps = host->history.index();
        std::vector<math::Quaternion<float>> before;
        for (arch::Object* sofa : sofas) before.push_back(sofa->transform().orientation);

        core::GUIInteractionComponent& component = *guiManager().interactionComponent();
        for (int degrees : {40, 30, 20}) {
            engine3D::GUIDeviceEvent rotate(engine3D::eEventDeviceRotate, degrees);
            component.handleEvent(&rotate);
        }
        // The events carry steps, not totals: 40 + 30 + 20 = 90 degrees, or 1.5708 radians. The
        // sign is reversed, as a positive device rotation lowers the tool's angle.
        EXPECT_NEAR(tool().rotationAngle, -1.5708f, 1e-4f) << "what the grips were given";
        engine3D::GUIDeviceEvent ended(engine3D::eEventDeviceRotateEnded, 0);
        component.handleEvent(&ended);
        // Exact equality is meant: the angle is set back to zero for the next gesture.
        EXPECT_EQ(tool().rotationAngle, 0.0f);
        EXPECT_EQ(tool().commandGroup, nullptr);
        EXPECT_EQ(host->history.index(), steps + 1) << "one undo step";
        for (std::size_t i = 0; i < sofas.size(); ++i) {
            const math::Vector3<float> axis = sofas[i]->transform().orientation.rotate({1.0f, 0.0f, 0.0f});
            const math::Vector3<float> was = before[i].rotate({1.0f, 0.0f, 0.0f});
            // The local x axis before and after the turn must be perpendicular, so their dot
            // product is 0. This accepts a quarter turn either way; the direction is covered by
            // the signed angle above.
            EXPECT_NEAR(std::abs(axis.dot(was)), 0.0f, 1e-3f) << "a quarter turn, sofa " << i;
        }
        tool().clearSelection();
    }
}

// The selection is emptied between the rotation and its end. The end event then has no object to
// turn, but it must still close the command group that the first event opened, and leave no step
// in the history.
TEST_F(SelectionToolGestures, ARotationEndedWithoutObjectsOnlyCancelsItsGroup) {
    arch::Object* sofa = sofaAt(1.0f, 1.0f);
    model().setSelections({elementRecord(sofa)});
    frame();
    const int steps = host->history.index();
    engine3D::GUIDeviceEvent rotate(engine3D::eEventDeviceRotate, 30);
    tool().gestureRotate(&rotate);
    ASSERT_NE(tool().commandGroup, nullptr);
    // The selection is emptied without a command, so that the change itself adds nothing to the
    // open group or to the history index compared below.
    model().setSelectionsWithoutCommand({});
    engine3D::GUIDeviceEvent ended(engine3D::eEventDeviceRotateEnded, 0);
    tool().gestureRotateEnded(&ended);
    EXPECT_EQ(tool().commandGroup, nullptr);
    EXPECT_TRUE(host->openGroups().empty());
    EXPECT_EQ(host->history.index(), steps) << "cancelled";
    EXPECT_NE(tool().rotationAngle, 0.0f) << "the object part did not run";
    // The angle is reset by hand, because the end of this gesture leaves it as it was.
    tool().rotationAngle = 0.0f;
}

// However the releases fall, a drag of several objects stays whole or goes whole: one
// object left in a place where it may not stand, first or last, undoes every move.
TEST_F(SelectionToolGestures, ADragOfSeveralObjectsWithOneLeftInvalidIsUndoneAsAWhole) {
    InvalidPlace invalidPlace;
    guiManager().interactionComponent()->gestureRecognizer().addListener(&invalidPlace);
    // Index 2 and then index 0: the sofa left invalid is the last or the first of the selection,
    // never the middle one that the finger drags. The result must not depend on the order in which
    // the objects are released.
    for (std::size_t invalid : {std::size_t{2}, std::size_t{0}}) {
        SCOPED_TRACE(invalid == 0 ? "the first" : "the last");
        // The sofas of the first round are still in the scene, so the second round works at x =
        // 10, clear of them.
        const float x = invalid == 0 ? 10.0f : 1.0f;
        std::vector<arch::Object*> sofas{sofaAt(x, 1.0f), sofaAt(x, 4.0f), sofaAt(x, 7.0f)};
        model().setSelections({elementRecord(sofas[0]), elementRecord(sofas[1]), elementRecord(sofas[2])});
        frame();
        settleSelection({x - 0.6f, 4.1f});
        std::vector<float> before;
        for (arch::Object* sofa : sofas) before.push_back(sofa->transform().position.x);
        const int steps = host->history.index();

        const math::Vector2<int> to = pixelOf({before[1] + 1.4f, 4.1f});
        holdPan(pixelOf({before[1] - 0.6f, 4.1f}), to, 2);
        ASSERT_TRUE(tool().dragging);
        // Up to here the drag is valid and has carried every sofa most of its 2 m. This makes the
        // return to `before` below a real rollback.
        for (std::size_t i = 0; i < sofas.size(); ++i)
            ASSERT_GT(sofas[i]->transform().position.x, before[i] + 1.5f) << "moved, sofa " << i;
        // From here on, every move leaves that sofa in a place where it may not stand.
        invalidPlace.object = sofas[invalid];
        // `object` only takes effect on a further pan update, so the finger moves 2 px more before
        // it is lifted. Without this move the listener would have no update after which to mark
        // the sofa.
        guiManager().layer()->dispatchTouchMoved(0, 1, to.x, to.y + 2);
        input().frame();
        lift({to.x, to.y + 2});
        // The listener stays registered for the next round, and must leave that round's valid
        // moves alone until its own sofa is chosen.
        invalidPlace.object = nullptr;

        for (std::size_t i = 0; i < sofas.size(); ++i)
            EXPECT_NEAR(sofas[i]->transform().position.x, before[i], 1e-3f) << "sofa " << i;
        EXPECT_EQ(host->history.index(), steps);
        EXPECT_TRUE(host->openGroups().empty());
        tool().clearSelection();
    }
}

// The taps are ordered so that each result differs from what stood before it: the wall is tapped
// with nothing selected, then the sofa is selected, then the wall is tapped again to show that it
// clears the selection.
TEST_F(SelectionToolGestures, InTheVisitViewOnlyObjectsCanBeTapped) {
    arch::Object* sofa = sofaAt(1.0f, 1.0f);
    path({{6.0f, 0.0f}, {6.0f, 4.0f}});
    frame();
    cameraManager->cameraState.set(1);
    cameraManager->perspectiveCameraState.set(2);
    tapAt(6.0f, 2.0f);
    EXPECT_TRUE(model().getSelections().empty()) << "a wall cannot be selected there";
    tapAt(0.4f, 1.1f);
    EXPECT_EQ(model().getSelections(), (Selections{elementRecord(sofa)}));
    tapAt(6.0f, 2.0f);
    EXPECT_TRUE(model().getSelections().empty()) << "tapping a wall there clears the selection";

    cameraManager->perspectiveCameraState.set(9);
    // The same tap selected the sofa a moment ago, and the selection is empty now, so an empty
    // result can only mean that the tap selected nothing.
    tapAt(0.4f, 1.1f);
    EXPECT_TRUE(model().getSelections().empty()) << "nothing while the camera moves";
    cameraManager->cameraState.set(0);
    cameraManager->perspectiveCameraState.set(1);
}

// The wall is selected by a tap, then its tab is dragged sideways. While the finger is down, an
// element tool has to be active; after the release both tool pointers must be null and the wall
// must have moved as one undo step.
TEST_F(SelectionToolGestures, DraggingTheGripOfASelectedWallMovesItThroughTheStructureTool) {
    std::vector<arch::Node*> nodes = path({{0.0f, 0.0f}, {4.0f, 0.0f}});
    frame();
    tapAt(2.0f, 0.0f);
    ASSERT_EQ(model().getElementEntitySelections().size(), 1u) << "the wall, tapped";
    frame();
    core::TranslateGripWall* grip = scene().wallGrips().gripA;
    ASSERT_NE(grip, nullptr);
    ASSERT_NE(grip->sceneNode.get(), nullptr);
    const math::Vector3<float> at = grip->sceneNode.get()->worldTransform.get().position;
    const math::Vector2<float> screen = toScreen(at);
    // The grip's world position is projected and rounded to whole pixels, since touches are given
    // in integers. The 20 px and 70 px offsets are counted from this pixel.
    const math::Vector2<int> from{static_cast<int>(std::lround(screen.x)),
                                  static_cast<int>(std::lround(screen.y))};
    const int steps = host->history.index();

    // The tab on the side facing -y, 20 px off the wall's axis, dragged 1 m further out.
    // The pan begins where the finger has gone 16 px: the press must be put down so that
    // this point lies on the tab (a pan beginning on the wall's axis picks the wall itself,
    // which no pan drags).
    holdPan({from.x, from.y + 20}, {from.x, from.y + 70}, 5);
    // `holdPan` puts the finger down 17 px before its start, here at +3 px, moves it to +20 px,
    // where the pan begins, and then goes on in five moves of 10 px to +70 px.
    ASSERT_NE(tool().activeElementTool, nullptr) << "the pan began on the tab";
    ASSERT_NE(tool().pressedEntity(), nullptr);
    EXPECT_NE(tool().pressedEntity()->kind & core::Entity::eTypeTranslateGripWall, 0u) << "a wall's tab";
    lift({from.x, from.y + 70});
    frame();
    storey().walls();
    std::vector<arch::Node*> moved;
    // The nodes are read again from the storey, so the check covers whatever nodes it holds after
    // the move. The count of two shows that the wall was moved and not split or duplicated.
    for (arch::Node* node : storey().nodes()) moved.push_back(node);
    ASSERT_EQ(moved.size(), 2u);
    // Both ends have the same y, so the wall kept its direction. Down on the screen is towards -y
    // in the plan, hence the negative metre.
    for (arch::Node* node : moved) EXPECT_NEAR(node->position().y, -1.0f, 0.02f) << "a metre sideways";
    EXPECT_EQ(host->history.index(), steps + 1) << "one undo step";
    EXPECT_EQ(tool().structureTool, nullptr);
    EXPECT_EQ(tool().activeElementTool, nullptr);
    host->history.undo();
    frame();
    for (arch::Node* node : storey().nodes()) EXPECT_NEAR(node->position().y, 0.0f, 1e-4f);
    (void)nodes;
}

// The dragged sofa is destroyed while the finger is still down. The tool must forget it at once,
// ignore the rest of the pan, and cancel its command group at the release, which also takes back
// the destruction.
TEST_F(SelectionToolGestures, AnEntityGoneWhilePressedEndsThePanCleanly) {
    arch::Object* sofa = sofaAt(1.0f, 1.0f);
    arch::Object* other = sofaAt(1.0f, 5.0f);
    model().setSelections({elementRecord(sofa)});
    frame();
    settleSelection({0.4f, 1.1f});
    const float x = sofa->transform().position.x;
    const int steps = host->history.index();
    holdPan(pixelOf({x - 0.6f, 1.1f}), pixelOf({x + 0.4f, 1.1f}), 2);
    ASSERT_NE(tool().draggedSubEntity, nullptr);

    // `sofa` must not be used after this call. The checks below look at the tool's pointers and
    // count the storey's objects instead.
    storey().destroyObject(sofa);
    EXPECT_EQ(tool().pressedEntity(), nullptr);
    EXPECT_EQ(tool().draggedSubEntity, nullptr);
    guiManager().layer()->dispatchTouchMoved(0, 1, pixelOf({x + 1.4f, 1.1f}).x, pixelOf({x + 1.4f, 1.1f}).y);
    input().frame();
    lift(pixelOf({x + 1.4f, 1.1f}));
    EXPECT_TRUE(host->openGroups().empty()) << "no group left open";
    EXPECT_EQ(host->history.index(), steps) << "the drag is cancelled, the sofa back";
    // Both sofas are there: the untouched one, and the destroyed one restored by the cancelled
    // group.
    EXPECT_EQ(storey().objects().size(), 2u);
    EXPECT_FALSE(tool().dragging);
    (void)other;
}

// In single selection a tap on empty space clears the selection. The dimension line stands away
// from the sofa and cannot be selected, yet a tap on it must leave the sofa selected. Its
// `released` returns false, so keeping the selection does not depend on that answer.
TEST_F(SelectionToolGestures, ATapOnADimensionLineGivesItTheReleaseAndKeepsTheSelection) {
    arch::Object* sofa = sofaAt(1.0f, 1.0f);
    auto line = std::make_unique<DimensionLine>(scene().architectureScene());
    model().setSelections({elementRecord(sofa)});
    frame();
    tapAt(6.0f, 6.0f);
    EXPECT_EQ(line->releases, 1);
    EXPECT_EQ(model().getSelections(), (Selections{elementRecord(sofa)}));
    line.reset();
}

// A wall or a plan enters a multi-selection only from a single selection: a tap on it once
// selected takes it out, a tap on it unselected adds nothing, and objects still come and go.
TEST_F(SelectionToolGestures, MultiSelectionTakesOutASelectedWallOrPlanAndNeverAddsOne) {
    std::vector<arch::Node*> nodes = path({{0.0f, 0.0f}, {4.0f, 0.0f}});
    arch::Plan* plan = planAt(10.0f, 10.0f);
    arch::Comment* kept = commentAt(1.0f, 5.0f, 1);
    arch::Comment* added = commentAt(5.0f, 5.0f, 2);
    struct Case {
        const char* name;
        arch::Element* element;
        math::Vector2<float> at;
    };
    // Each tap point lies inside its element: (2, 0) is the middle of the 4 m wall, and (10.5,
    // 10.5) is within the 2 m plan centred on (10, 10), which reaches from 9 to 11.
    const Case cases[] = {{"a wall", chunkFrom(nodes.front()), {2.0f, 0.0f}},
                          {"a plan", plan, {10.5f, 10.5f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tool().setMultiSelection(true);
        // The wall or plan is selected directly, as a tap in this mode would not add it. `kept`
        // stays selected through the whole round and shows that the other entries are not
        // disturbed.
        select({c.element, kept});
        ASSERT_TRUE(model().isSelected(entityOf(c.element)));

        tapAt(c.at.x, c.at.y);
        EXPECT_EQ(model().getElementEntitySelections(), entitiesOf({kept})) << "a selected one is taken out";
        // This repeats the previous tap on an element that is now unselected. A plain toggle would
        // put it back; the selection must stay at `kept` alone.
        tapAt(c.at.x, c.at.y);
        EXPECT_EQ(model().getElementEntitySelections(), entitiesOf({kept}))
            << "an unselected one is not added";
        tapAt(5.0f, 5.0f);
        EXPECT_EQ(model().getElementEntitySelections(), entitiesOf({kept, added})) << "a comment is added";
        tapAt(5.0f, 5.0f);
        EXPECT_EQ(model().getElementEntitySelections(), entitiesOf({kept})) << "and taken out";
        tool().setMultiSelection(false);
    }
}

// Dragging one selected object carries along every selected object and the selected plan;
// a selected wall moves only by its grips and stays. One undo step restores them all.
TEST_F(SelectionToolGestures, DraggingAnObjectOfAMixedSelectionMovesTheObjectsAndThePlan) {
    std::vector<arch::Node*> nodes = path({{0.0f, -4.0f}, {4.0f, -4.0f}});
    arch::Wall* wall = chunkFrom(nodes.front());
    arch::Plan* plan = planAt(10.0f, 10.0f);
    std::vector<arch::Object*> sofas{sofaAt(1.0f, 1.0f), sofaAt(1.0f, 4.0f)};
    // The sofa to be dragged is neither first nor last in the selection, and the wall stands at y
    // = -4, out of the finger's way.
    select({sofas[0], plan, sofas[1], wall});
    ASSERT_EQ(model().getElementEntitySelections().size(), 4u);
    settleSelection({0.4f, 4.1f});
    // The settling pan must not have changed the selection, or the drag below would carry fewer
    // entities than the test is about. It has also moved the plan, so `planBefore` is read after
    // it.
    ASSERT_EQ(model().getElementEntitySelections().size(), 4u);
    std::vector<math::Vector3<float>> before;
    for (arch::Object* sofa : sofas) before.push_back(sofa->transform().position);
    const math::Vector3<float> planBefore = plan->transform().position;
    const int steps = host->history.index();

    input().panFrom(pixelOf({before[1].x - 0.6f, 4.1f}), pixelOf({before[1].x + 1.4f, 4.1f}), 4);
    for (std::size_t i = 0; i < sofas.size(); ++i)
        EXPECT_NEAR(sofas[i]->transform().position.x - before[i].x, 2.0f, 0.15f) << "sofa " << i;
    EXPECT_NEAR(plan->transform().position.x - planBefore.x, 2.0f, 0.15f) << "the plan";
    EXPECT_NEAR(plan->transform().position.y, planBefore.y, 0.15f);
    // The nodes are compared with the coordinates they were built with, so this covers the
    // settling drag as well as the main one.
    for (arch::Node* node : nodes)
        EXPECT_NEAR(node->position().x, node == nodes.front() ? 0.0f : 4.0f, 1e-4f);
    EXPECT_EQ(host->history.index(), steps + 1) << "one undo step";
    EXPECT_TRUE(host->openGroups().empty());

    host->history.undo();
    frame();
    for (std::size_t i = 0; i < sofas.size(); ++i)
        EXPECT_NEAR(sofas[i]->transform().position.x, before[i].x, 1e-4f) << "sofa " << i;
    EXPECT_NEAR(plan->transform().position.x, planBefore.x, 1e-4f);
}

// A pan on a draggable entity that is neither an object nor a grip goes to that entity
// alone: the press with the picked part and point, every move on the drag plane (held
// within 50 m of the origin), the release; an entity that goes in the middle of the pan is
// told its press is cancelled and hears nothing more.
TEST_F(SelectionToolGestures, APanOnADraggableEntityGoesToItAndItsDepartureCancelsThePress) {
    std::vector<arch::Node*> nodes = path({{0.0f, -4.0f}, {4.0f, -4.0f}});
    // 5 px a metre: the view spans 200 m, so the finger can leave the 50 m square.
    setPlanScale(5.0f);
    // Both endings share the same press and moves. Each round makes its own handle, so the
    // recorded parts, points and counters start empty.
    for (bool departs : {false, true}) {
        SCOPED_TRACE(departs ? "gone in the middle" : "released");
        auto handle = std::make_unique<Handle>(nodes.front()->nodeList(), site().currentStoreyNode(),
                                               scene().architectureScene());
        frame();
        const int steps = host->history.index();
        const math::Vector2<int> to = pixelOf({80.0f, 6.0f});
        // The 74 m from x = 6 to x = 80 are covered in four moves of about 18.5 m: 24.5, 43, 61.5
        // and 80. The last two lie outside the square, so the final point recorded must be held at
        // 50.
        holdPan(pixelOf({6.0f, 6.0f}), to, 4);
        ASSERT_EQ(handle->pressedParts, (std::vector<core::SubEntity*>{handle->part}));
        // At 5 px a metre one pixel is 0.2 m, so the tolerance of 0.3 m allows for the rounding of
        // the finger's position to whole pixels.
        EXPECT_NEAR(handle->pressedAt.x, 6.0f, 0.3f);
        EXPECT_NEAR(handle->pressedAt.y, 6.0f, 0.3f);
        ASSERT_FALSE(handle->moves.empty());
        EXPECT_EQ(handle->movedParts.front(), handle->part);
        // The comparison is exact, because a held coordinate is the limit itself and not a value
        // worked out from a pixel.
        EXPECT_EQ(handle->moves.back().x, 50.0f) << "held within the square";
        EXPECT_NEAR(handle->moves.back().y, 6.0f, 0.3f);
        EXPECT_EQ(tool().pressedEntity(), handle.get());
        if (departs) {
            // The removal is announced while the handle still exists, so that its cancel counter
            // can be read. Only then is it destroyed.
            toolManager->elementEntityRemoved(handle.get());
            EXPECT_EQ(handle->cancels, 1);
            EXPECT_EQ(tool().pressedEntity(), nullptr);
            handle.reset();
            // The handle is gone by now, so a pointer kept by the tool would be used after its end
            // in this move or in the lift. The pan has to run out without reaching the entity.
            guiManager().layer()->dispatchTouchMoved(0, 1, to.x, to.y - 10);
            input().frame();
            lift({to.x, to.y - 10});
        } else {
            lift(to);
            EXPECT_EQ(handle->releases, 1);
            EXPECT_EQ(handle->cancels, 0);
        }
        EXPECT_FALSE(tool().dragging);
        EXPECT_TRUE(host->openGroups().empty());
        if (departs) {
            EXPECT_EQ(host->history.index(), steps) << "the drag's group is cancelled";
        }
    }
}

// The plan camera looks straight down, wherever it is centred: a wall dragged by its tab
// (which stands at the top of the wall) moves exactly as far as the finger went since the
// pan began, and not towards or away from the middle of the screen.
TEST_F(SelectionToolGestures, AWallDraggedByItsGripInThePlanFollowsTheFingerWhereverTheViewIsCentred) {
    path({{0.0f, 0.0f}, {4.0f, 0.0f}});
    // The same drag is repeated with the wall in different parts of the screen. A pull towards or
    // away from the middle would vary with the centre, while the expected shift is the same in all
    // four rounds.
    for (const math::Vector2<float> centre :
         {math::Vector2<float>{2.0f, 0.0f}, math::Vector2<float>{0.0f, 0.0f},
          math::Vector2<float>{-6.0f, 5.0f}, math::Vector2<float>{9.0f, -7.0f}}) {
        SCOPED_TRACE(testing::Message() << "centred on " << centre.x << ", " << centre.y);
        centreOn(centre.x, centre.y);
        frame();
        tapAt(2.0f, 0.0f);
        ASSERT_EQ(model().getElementEntitySelections().size(), 1u) << "the wall, tapped";
        frame();
        core::TranslateGripWall* grip = scene().wallGrips().gripA;
        ASSERT_NE(grip, nullptr);
        ASSERT_NE(grip->sceneNode.get(), nullptr);
        // The grip's pixel is worked out anew in each round, since it changes with the centre of
        // the view.
        const math::Vector2<float> screen = toScreen(grip->sceneNode.get()->worldTransform.get().position);
        const math::Vector2<int> from{static_cast<int>(std::lround(screen.x)),
                                      static_cast<int>(std::lround(screen.y))};
        // The pan begins 20 px off the axis, on the tab facing -y; 50 px further is 1 m.
        holdPan({from.x, from.y + 20}, {from.x + 25, from.y + 70}, 5);
        // The drag is slanted: 25 px to the right and 50 px down, which at 50 px a metre is 0.5 m
        // along the wall and 1 m sideways. `holdPan` puts the finger down 17 px back along that
        // slope, at about (-8, +5) from the grip's pixel.
        ASSERT_NE(tool().activeElementTool, nullptr) << "the pan began on the tab";
        lift({from.x + 25, from.y + 70});
        frame();
        const std::vector<arch::Node*> moved = storey().nodes();
        ASSERT_EQ(moved.size(), 2u);
        for (arch::Node* node : moved) {
            // The order of the nodes is not relied on. After a shift of 0.5 m the ends are near
            // 0.5 and 4.5, so the limit at 2 still tells which end a node was.
            const float x0 = node->position().x < 2.0f ? 0.0f : 4.0f;
            EXPECT_NEAR(node->position().x, x0 + 0.5f, 0.02f) << "half a metre along";
            EXPECT_NEAR(node->position().y, -1.0f, 0.02f) << "a metre sideways";
        }
        // The wall must be back on y = 0 before the next round, whose tap at (2, 0) and expected
        // positions assume the original place.
        host->history.undo();
        frame();
        for (arch::Node* node : storey().nodes()) EXPECT_NEAR(node->position().y, 0.0f, 1e-4f);
        tool().clearSelection();
        frame();
    }
}

} // namespace selection_tool_gestures
