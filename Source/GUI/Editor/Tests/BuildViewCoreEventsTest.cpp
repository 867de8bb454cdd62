// The application's events over the recording doubles, raised from inside an update as
// the core raises them: the tool bar, the edition mode's switch, undo and redo, command
// groups, the compass, the camera, the plan's scale, the editing switches, the day light
// and the pipette.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <numbers>
#include <optional>
#include <vector>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/Testing/CatalogueRecords.h"
#include "GUI/Bindings/Testing/FakeProject.h"
#include "GUI/Editor/Tests/BuildViewFixture.h"
#include "GUI/EditorPanels/BarButton.h"
#include "GUI/EditorPanels/BrowserHeader.h"
#include "GUI/EditorPanels/CameraView.h"
#include "GUI/EditorPanels/ContextualMenu.h"
#include "GUI/EditorPanels/EditBar.h"
#include "GUI/EditorPanels/HomeBar.h"
#include "GUI/EditorPanels/InfoView.h"
#include "GUI/EditorPanels/ScaleView.h"
#include "GUI/EditorPanels/SettingsView.h"
#include "GUI/EditorPanels/SurfaceView.h"
#include "GUI/EditorPanels/ToolBar.h"
#include "GUI/EditorPanels/ToolBarButton.h"
#include "GUI/EditorPanels/ToolButton.h"
#include "GUI/EditorPanels/ToolEditBar.h"
#include "GUI/EditorPanels/ViewBar.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Defaults.h"
#include "GUI/Toolkit/FloatSlider.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/ViewStyle.h"

namespace build_view_core_events_test {

using bindings::ApplicationDelegate;
using bindings::EditionModeState;
using bindings::PerspectiveCameraState;
using editor::BuildViewController;
using Event = void (ApplicationDelegate::*)();

// Fixture for events from the core. A test sets the doubles' answers, calls raise() and then looks
// at the panels; the answers have to be set first, because the event carries no value and the
// screen must ask for it.
class EditorCoreEvents : public editor::testing::BuildViewFixture {
protected:
    void SetUp() override {
        BuildViewFixture::SetUp();
        // A fatal assertion in the base set-up returns from that function alone, so without this
        // check the editor would be opened on a half-built fixture.
        if (HasFatalFailure()) return;
        screen = &open(QSize(390, 844));
    }

    // The core raises `event` from inside the next update.
    void raise(Event event) {
        // The event is captured as a pointer to member and called on the delegate once update()
        // runs. The update is called directly, so the event has been handled when raise() returns
        // and no clock needs advancing.
        app->raiseDuringUpdate([event](ApplicationDelegate& delegate) { (delegate.*event)(); });
        app->update(BuildViewController::kUpdateElapsed);
    }

    // Every button disableAllButtons governs outside the tutorial, and whether each is on.
    std::vector<QWidget*> governedButtons() const {
        // The buttons are gathered in a fixed order, so two lists of states taken at different
        // times can be compared entry by entry.
        std::vector<QWidget*> all;
        for (auto* b : ui().toolEditBar->buttons()) all.push_back(b);
        for (auto* b : ui().viewBar->buttons()) all.push_back(b);
        for (auto* b : ui().cameraView->buttons()) all.push_back(b);
        for (auto* b : ui().editBar->buttons()) all.push_back(b);
        for (auto* b : ui().toolBar->allButtons()) all.push_back(b);
        all.push_back(ui().homeBar->menuButton());
        all.push_back(ui().contextualMenu->deleteButton());
        return all;
    }
    // Taken as a whole so that one comparison covers all the governed buttons, and a button
    // switched by mistake is noticed even where a test does not name it.
    std::vector<bool> enabledStates() const {
        std::vector<bool> states;
        for (QWidget* button : governedButtons()) states.push_back(button->isEnabled());
        return states;
    }
    // Expected list for "all on" or "all off". The count comes from governedButtons(), so a button
    // added to a bar is covered without changing the tests.
    static std::vector<bool> all(size_t count, bool value) { return std::vector<bool>(count, value); }

    // Writes to the shared standard defaults, so a value stays in force for later events in the
    // same test until it is set again.
    static void setFlag(const char* key, bool value) {
        toolkit::Defaults::standard().setFlag(QString::fromLatin1(key), value);
    }

    BuildViewController* screen = nullptr;
};

// --- Tools and edition mode --------------------------------------------------------------

TEST_F(EditorCoreEvents, TheCurrentToolSelectsItsTracerButton) {
    // Tool 1 clears all three tracer buttons. Tools 2, 3 and 4 switch on their own button and
    // leave the other two as they were. Tool 7 touches none of them.
    struct Case {
        int tool;
        bool terrain, room, wall;
    };
    // Every case starts with the three tracers selected but the one the tool names.
    for (const Case c : {Case{1, false, false, false}, Case{2, true, true, true}, Case{3, true, true, true},
                         Case{4, true, true, true}, Case{7, false, false, false}}) {
        SCOPED_TRACE(c.tool);
        editorpanels::ToolBar* bar = ui().toolBar;
        // For tool 7 the buttons start unselected and must stay so; the check after the loop
        // covers the opposite start, a selected button that stays selected.
        const bool preset = c.tool != 7;
        for (editorpanels::ToolBarButton* button : bar->toolButtons()) button->setSelected(preset);
        // The button named by the tool starts off, so it can end up selected through the event
        // alone. The other two start on, which would reveal an event that cleared them.
        if (c.tool == 2) bar->terrainButton()->setSelected(false);
        if (c.tool == 3) bar->roomButton()->setSelected(false);
        if (c.tool == 4) bar->wallButton()->setSelected(false);
        app->answers.currentTool = c.tool;
        raise(&ApplicationDelegate::currentToolChanged);
        EXPECT_EQ(bar->terrainButton()->isSelected(), c.terrain);
        EXPECT_EQ(bar->roomButton()->isSelected(), c.room);
        EXPECT_EQ(bar->wallButton()->isSelected(), c.wall);
    }
    // The pipette leaves a selection alone.
    ui().toolBar->roomButton()->setSelected(true);
    app->answers.currentTool = 7;
    raise(&ApplicationDelegate::currentToolChanged);
    EXPECT_TRUE(ui().toolBar->roomButton()->isSelected());
}

// The steps form one journey and each starts from what the previous one left, so their order
// matters. Buttons lock at the start of a switch and unlock when the target mode is reached.
TEST_F(EditorCoreEvents, ASwitchBetweenPlanAnd3DLocksEveryButtonUntilTheCameraArrives) {
    editorpanels::ToolButton* plan = ui().viewBar->planButton();
    const size_t count = governedButtons().size();
    struct Step {
        EditionModeState mode;
        bool selectedIcon;
        bool switching;
    };
    // Plan to 3D, then back.
    for (const Step s :
         {Step{EditionModeState::eSwitchingTo3D, true, true}, Step{EditionModeState::e3D, true, false},
          Step{EditionModeState::eSwitchingToPlan, false, true},
          Step{EditionModeState::ePlan, false, false}}) {
        SCOPED_TRACE(static_cast<int>(s.mode));
        app->answers.editionModeState = s.mode;
        raise(&ApplicationDelegate::enterEditionModeState);
        // The icon changes at the start of the switch, not at its end: it is already the selected
        // one while switching to 3D, and already the unselected one while switching back to the
        // plan.
        EXPECT_EQ(plan->imageViewIcon()->image(),
                  s.selectedIcon ? plan->imageIconSelected() : plan->imageIconUnselected());
        EXPECT_EQ(plan->isEnabled(), !s.switching);
        // The plan button is dimmed to half as well as disabled while the switch runs, and is
        // fully opaque again on arrival.
        EXPECT_DOUBLE_EQ(toolkit::alphaOf(plan), s.switching ? 0.5 : 1.0);
        if (s.switching) {
            EXPECT_EQ(enabledStates(), all(count, false));
        } else {
            EXPECT_EQ(enabledStates(), all(count, true));
            // Which panels show is checked on arrival alone; during the switch this test leaves it
            // open.
            const bool in3D = s.mode == EditionModeState::e3D;
            EXPECT_EQ(!ui().cameraView->isHidden(), in3D) << "the 3D view's panels";
            EXPECT_EQ(!ui().surfaceView->isHidden(), !in3D) << "the plan's panels";
        }
    }

    // Any other mode changes nothing.
    ui().toolBar->wallButton()->setEnabled(false);
    // One button was turned off just before, so the saved states are mixed: a mode that enabled or
    // disabled everything would change at least one entry.
    const std::vector<bool> before = enabledStates();
    const QImage icon = plan->imageViewIcon()->image();
    const bool cameraShown = !ui().cameraView->isHidden();
    app->answers.editionModeState = EditionModeState::eSecond3D;
    raise(&ApplicationDelegate::enterEditionModeState);
    EXPECT_EQ(enabledStates(), before);
    EXPECT_EQ(plan->imageViewIcon()->image(), icon);
    EXPECT_EQ(!ui().cameraView->isHidden(), cameraShown);
}

// --- Undo, redo, command groups, storeys -------------------------------------------------

TEST_F(EditorCoreEvents, UndoAndRedoFollowTheHistoryAndTheRoomDimensionsStep) {
    // The room dimensions step holds back undo but not redo: undoable with the step pending gives
    // no undo, while redoable with the step still gives redo. The bar's alpha follows the history
    // and not the buttons, so the second row has both buttons off and alpha 1, and 0.7 needs an
    // empty history.
    struct Case {
        bool undoable, redoable, roomDimensionsStep;
        bool undoOn, redoOn;
        double alpha;
    };
    // Every row runs under both events, because either one has to refresh both buttons and the
    // bar's alpha.
    for (const Event event :
         {&ApplicationDelegate::isUndoableChanged, &ApplicationDelegate::isRedoableChanged}) {
        for (const Case c :
             {Case{true, false, false, true, false, 1.0}, Case{true, false, true, false, false, 1.0},
              Case{false, true, true, false, true, 1.0}, Case{false, false, false, false, false, 0.7},
              Case{true, true, false, true, true, 1.0}}) {
            SCOPED_TRACE(::testing::Message() << c.undoable << c.redoable << c.roomDimensionsStep);
            app->answers.undoable = c.undoable;
            app->answers.redoable = c.redoable;
            setFlag(BuildViewController::kEditRoomDimensionsStep, c.roomDimensionsStep);
            raise(event);
            EXPECT_EQ(ui().editBar->undoButton()->isEnabled(), c.undoOn);
            EXPECT_EQ(ui().editBar->redoButton()->isEnabled(), c.redoOn);
            EXPECT_DOUBLE_EQ(toolkit::alphaOf(ui().editBar), c.alpha);
        }
    }
}

// Goes through an ordinary project, the tutorial project and the pending room dimensions step, in
// that order. Each part builds on the button states left by the one before.
TEST_F(EditorCoreEvents, ACommandGroupLocksTheButtonsOutsideTheTutorialProjectAndRefreshesTheStoreys) {
    const size_t count = governedButtons().size();
    auto project = bindings::testing::FakeProject::make("u1", "House");
    app->projectManager.answers.currentProject = project->project();

    // An ordinary project: locked while the gesture edits, free after; the storey buttons
    // follow the storeys after either (one storey: neither takes input).
    app->answers.storeyCount = 1;
    // With one storey at index 0 there is nothing above or below, so the refresh leaves both
    // storey buttons off and agrees with the lock in the check below.
    app->answers.currentStoreyIndex = 0;
    app->answers.commandGroup = true;
    raise(&ApplicationDelegate::hasCommandGroupChanged);
    EXPECT_EQ(enabledStates(), all(count, false));
    // Now index 0 of two storeys. The group's end enables every button first and the storey
    // refresh follows, which is why "down" ends up off again.
    app->answers.storeyCount = 2;
    app->answers.commandGroup = false;
    raise(&ApplicationDelegate::hasCommandGroupChanged);
    EXPECT_TRUE(ui().viewBar->upButton()->isEnabled()) << "a storey above";
    EXPECT_FALSE(ui().viewBar->downButton()->isEnabled()) << "none below";
    // Turned on by hand so that the whole list can be compared with "all on"; the other buttons
    // must have been enabled by the event. It is turned off again afterwards, as the refresh had
    // left it.
    ui().viewBar->downButton()->setEnabled(true);
    EXPECT_EQ(enabledStates(), all(count, true));
    ui().viewBar->downButton()->setEnabled(false);

    // The tutorial project keeps its buttons as the tutorial set them (the storey buttons
    // still follow the storeys, which have not changed).
    project->tutorial = true;
    // One button off among others that are on, so either a lock or an unlock by the event would
    // alter the saved list.
    ui().toolBar->roomButton()->setEnabled(false);
    const std::vector<bool> before = enabledStates();
    app->answers.commandGroup = true;
    raise(&ApplicationDelegate::hasCommandGroupChanged);
    EXPECT_EQ(enabledStates(), before);

    // While the room dimensions step is pending the storey buttons are left alone.
    project->tutorial = false;
    setFlag(BuildViewController::kEditRoomDimensionsStep, true);
    app->answers.commandGroup = false;
    // Index 1 of two storeys is the top one, so a refresh would turn "up" off. "Up" being on after
    // the event is what shows that the refresh was skipped.
    app->answers.currentStoreyIndex = 1;
    raise(&ApplicationDelegate::hasCommandGroupChanged);
    EXPECT_TRUE(ui().viewBar->upButton()->isEnabled());
    EXPECT_TRUE(ui().viewBar->downButton()->isEnabled()) << "the group's end enabled every button";
    // A second full round, begin and end, with the step still pending: the begin locks the
    // buttons, the end enables them all, and "up" is on again with no storey above.
    app->answers.commandGroup = true;
    raise(&ApplicationDelegate::hasCommandGroupChanged);
    app->answers.commandGroup = false;
    raise(&ApplicationDelegate::hasCommandGroupChanged);
    EXPECT_TRUE(ui().viewBar->upButton()->isEnabled()) << "not refreshed: the storey above is gone";
}

TEST_F(EditorCoreEvents, StoreyEventsRefreshTheStoreyButtonsAndTheAreaItsLabel) {
    // Both events must read the count and the index afresh. With three storeys, index 2 allows
    // going down and index 0 allows going up.
    for (const Event event :
         {&ApplicationDelegate::currentStoreyIndexChanged, &ApplicationDelegate::storeyCountChanged}) {
        app->answers.storeyCount = 3;
        app->answers.currentStoreyIndex = 2;
        raise(event);
        EXPECT_FALSE(ui().viewBar->upButton()->isEnabled());
        EXPECT_TRUE(ui().viewBar->downButton()->isEnabled());
        app->answers.currentStoreyIndex = 0;
        raise(event);
        EXPECT_TRUE(ui().viewBar->upButton()->isEnabled());
        EXPECT_FALSE(ui().viewBar->downButton()->isEnabled());
    }
    app->answers.indoorAreaSize = 12.5f;
    raise(&ApplicationDelegate::indoorAreaSizeChanged);
    // The expected text comes from the same formatting call on the application, so the test checks
    // that the label is filled without fixing a number format or unit.
    EXPECT_EQ(ui().surfaceView->surfaceLabel()->text(), QString::fromStdString(app->localizeAreaSize(12.5f)));
}

// --- Compass, camera, scale --------------------------------------------------------------

TEST_F(EditorCoreEvents, TheCompassTurnsByThePlanAndTheCameraTogether) {
    app->answers.compassPlanOrientation = 30.0f;
    app->answers.compassCameraOrientation = 15.0f;
    raise(&ApplicationDelegate::planOrientationChanged);
    EXPECT_NEAR(screen->compassRotation(), std::numbers::pi / 4, 1e-9);
    // The plan's 30 degrees still apply, so the sum is 30 - 120 = -90 degrees. The result stays
    // negative and is not wrapped round to 270.
    app->answers.compassCameraOrientation = -120.0f;
    raise(&ApplicationDelegate::compassCameraOrientationChanged);
    EXPECT_NEAR(screen->compassRotation(), -90.0 * std::numbers::pi / 180, 1e-9);
}

// The button shows the mode it leads to, so the aerial camera gives fps and the visit gives
// orbital. The two changes between them already have the mode of the camera they end in. The
// fly-to row expects the same mode as the visit row before it, so keep the rows in this order.
TEST_F(EditorCoreEvents, TheCameraButtonFollowsThePerspectiveCamera) {
    struct Case {
        PerspectiveCameraState state;
        std::optional<editorpanels::CameraMode> mode;
        double alpha;
    };
    using editorpanels::CameraMode;
    for (const Case c : {Case{PerspectiveCameraState::eAerial, CameraMode::fps, 1.0},
                         Case{PerspectiveCameraState::eVisit, CameraMode::orbital, 1.0},
                         Case{PerspectiveCameraState::eAerialFlyTo, CameraMode::orbital, 0.5},
                         Case{PerspectiveCameraState::eVisitToAerial, CameraMode::fps, 0.5},
                         Case{PerspectiveCameraState::eAerialToVisit, CameraMode::orbital, 0.5}}) {
        SCOPED_TRACE(static_cast<int>(c.state));
        app->answers.perspectiveCameraState = c.state;
        raise(&ApplicationDelegate::perspectiveCameraStateChanged);
        EXPECT_EQ(ui().cameraView->cameraMode(), c.mode) << "a transient camera keeps the mode it had";
        EXPECT_DOUBLE_EQ(toolkit::alphaOf(ui().cameraView->cameraButton()), c.alpha);
        // While the camera is moving the button lets mouse events pass through, together with the
        // half alpha; at rest it takes them again. The expected value is derived from the row's
        // alpha: below 1 means no input.
        EXPECT_EQ(ui().cameraView->cameraButton()->testAttribute(Qt::WA_TransparentForMouseEvents),
                  c.alpha < 1);
    }
}

// The bar is drawn for a zoom of 50, left alone for a tiny change, redrawn at 137, then left stale
// while hidden. The kept zoom value and the drawn bar are checked separately because they part
// once the bar is hidden.
TEST_F(EditorCoreEvents, OnlyAZoomRedrawsTheScaleBarAndOnlyWhileItShows) {
    editorpanels::ScaleView* scale = ui().scaleView;
    scale->show();
    ASSERT_TRUE(scale->isVisible());
    // Width and text are compared as a pair, so a redraw that changes just one of them still
    // counts as a change.
    const auto bar = [scale] { return std::make_pair(scale->scaleWidth(), scale->label()->text()); };
    app->answers.pixelsPerUnit = 50.0f;
    scale->updateScale();
    const auto start = bar();

    // A pan: the zoom moved by no more than the tolerance.
    app->answers.pixelsPerUnit = 50.009f;
    raise(&ApplicationDelegate::cameraTransformChanged);
    EXPECT_EQ(bar(), start);
    // The kept value stays at 50 and does not creep to 50.009, so small moves are not silently
    // taken over as the new zoom.
    EXPECT_FLOAT_EQ(screen->state.lastPixelsPerUnitUsed, 50.0f);

    // A zoom while the bar shows.
    app->answers.pixelsPerUnit = 137.0f;
    raise(&ApplicationDelegate::cameraTransformChanged);
    const auto zoomed = bar();
    EXPECT_NE(zoomed, start);
    EXPECT_FLOAT_EQ(screen->state.lastPixelsPerUnitUsed, 137.0f);

    // A zoom while it is hidden: the value is kept all the same.
    scale->hide();
    app->answers.pixelsPerUnit = 50.0f;
    raise(&ApplicationDelegate::cameraTransformChanged);
    // The bar still shows the zoom of 137 while the kept value is already back at 50.
    EXPECT_EQ(bar(), zoomed);
    EXPECT_FLOAT_EQ(screen->state.lastPixelsPerUnitUsed, 50.0f);
    raise(&ApplicationDelegate::inMetersChanged);
    EXPECT_EQ(bar(), zoomed) << "hidden, the unit waits too";
    scale->show();
    // The unit event redraws whatever the zoom, which is why it is used here: the kept value is 50
    // already, so a camera event would find no zoom to react to. The bar then equals the one drawn
    // at 50 in the beginning.
    raise(&ApplicationDelegate::inMetersChanged);
    EXPECT_EQ(bar(), start);
}

// --- Switches, day light, pipette --------------------------------------------------------

TEST_F(EditorCoreEvents, TheEditingSwitchesShowTheCoreSettings) {
    // Each row ties an event to the answer it makes the screen read and to the button that must
    // show it, both as pointers to members, so one loop body serves the three switches.
    struct Case {
        Event event;
        bool bindings::testing::RecordingApplication::Answers::*answer;
        editorpanels::BarButton* (editorpanels::ToolEditBar::*button)() const;
    };
    using Answers = bindings::testing::RecordingApplication::Answers;
    using editorpanels::ToolEditBar;
    for (const Case c :
         {Case{&ApplicationDelegate::snapChanged, &Answers::snap, &ToolEditBar::magnetismButton},
          Case{&ApplicationDelegate::wallCotationsDisplayedChanged, &Answers::wallCotationsDisplayed,
               &ToolEditBar::quotationButton},
          Case{&ApplicationDelegate::multiSelectionChanged, &Answers::multiSelection,
               &ToolEditBar::multiSelectionButton}}) {
        // On first and then off, so the button has to follow the setting in both directions and
        // cannot pass by being set once.
        for (const bool on : {true, false}) {
            app->answers.*c.answer = on;
            raise(c.event);
            // The inner parentheses are required: a call binds tighter than ->*, so the member has
            // to be picked before it is called.
            EXPECT_EQ((ui().toolEditBar->*c.button)()->isSelected(), on);
        }
    }
}

TEST_F(EditorCoreEvents, TheDayLightReachesTheSettingsSliderOnlyWhileItShows) {
    toolkit::FloatSlider* slider = ui().settingsView->lightSlider();
    ui().settingsView->hide();
    // A value different from the 0.8 of the core, so that an update of the hidden slider would be
    // seen.
    slider->setValue(0.1f);
    app->dayTimeManager.answers.dayTimeFactor = 0.8f;
    raise(&ApplicationDelegate::dayTimeSimulationFactorChanged);
    EXPECT_FLOAT_EQ(slider->value(), 0.1f);
    ui().settingsView->show();
    // The event is raised once more after the panel is shown, and this time the slider takes the
    // value that it ignored while hidden.
    raise(&ApplicationDelegate::dayTimeSimulationFactorChanged);
    EXPECT_FLOAT_EQ(slider->value(), 0.8f);
}

TEST_F(EditorCoreEvents, APickedMaterialShowsTheMessageThenFadesIt) {
    // Ties animations to the test's scheduler, so advance() moves the fade and its middle can be
    // looked at. It has to be set before the event that starts the fade.
    environment().animator().setMode(toolkit::Animator::Mode::Clocked, &environment().scheduler());
    editorpanels::InfoView* info = ui().infoView;
    info->label()->setText(QStringLiteral("Pipette"));
    toolkit::setAlpha(ui().toolBar, 0.7);

    // With no material picked, the event must neither show the message nor touch the tool bar; the
    // 0.7 set above would reveal a change.
    app->answers.lastMaterialPicked.clear();
    raise(&ApplicationDelegate::lastPickedMaterialChanged);
    EXPECT_TRUE(info->isHidden());
    EXPECT_DOUBLE_EQ(toolkit::alphaOf(ui().toolBar), 0.7);

    // A material the catalogue knows, outside any list the browser shows.
    app->databaseManager.answers.materialsById.insert_or_assign(
        "oak", bindings::testing::CatalogueRecords::material({"oak", "Wood"}));
    // The material was added to the catalogue double just before, so the picked id can be looked
    // up there. This time the message appears at full alpha and the tool bar returns to 1.
    app->answers.lastMaterialPicked = "oak";
    raise(&ApplicationDelegate::lastPickedMaterialChanged);
    EXPECT_FALSE(info->isHidden());
    EXPECT_DOUBLE_EQ(toolkit::alphaOf(info), 1.0);
    EXPECT_DOUBLE_EQ(toolkit::alphaOf(ui().toolBar), 1.0);
    EXPECT_EQ(info->label()->text(), QStringLiteral("Pipette")) << "the text is the one given last";
    // The message holds at full alpha for the first second, is partly faded at two seconds, and
    // must be gone at 3.05 seconds, the sum of the three steps.
    advance(1.0);
    EXPECT_DOUBLE_EQ(toolkit::alphaOf(info), 1.0) << "kept a second";
    advance(1.0);
    EXPECT_GT(toolkit::alphaOf(info), 0.0);
    EXPECT_LT(toolkit::alphaOf(info), 1.0);
    advance(1.05);
    EXPECT_DOUBLE_EQ(toolkit::alphaOf(info), 0.0);
}

} // namespace build_view_core_events_test
