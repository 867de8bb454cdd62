// The editor's camera and bar controls over the recording doubles, driven by clicks and
// drags: the compass, the camera button and the visit lock, the tool edit bar's switches,
// the directional pad, the auto-pan borders and the presentation styles.
#include <gtest/gtest.h>

#include <QTest>
#include <cmath>
#include <string>

#include "GUI/Editor/Tests/BuildViewFixture.h"
#include "GUI/EditorPanels/CameraView.h"
#include "GUI/EditorPanels/CopyView.h"
#include "GUI/EditorPanels/DirectionalPad.h"
#include "GUI/EditorPanels/EditBar.h"
#include "GUI/EditorPanels/HomeBar.h"
#include "GUI/EditorPanels/InfoView.h"
#include "GUI/EditorPanels/ScaleView.h"
#include "GUI/EditorPanels/ToolBar.h"
#include "GUI/EditorPanels/ToolEditBar.h"
#include "GUI/EditorPanels/ViewBar.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/ViewStyle.h"

namespace build_view_camera_controls_test {

using bindings::EditionModeState;
using bindings::PerspectiveCameraState;
using editor::BuildViewController;
using editorpanels::SceneStyle;
using toolkit::testing::tap;

// Plays each control from both ends: what a gesture changes on the screen, and which lines it
// leaves in the recording core's log. A test sets the core's answers, opens the editor, taps or
// drags, then compares the lines from take() and reads constraints, banner text or visibility.
// Where a later step depends on the core having moved on, the test changes the answer itself and,
// for the camera, calls the change notification by hand. Constraint constants are read straight
// after a tap, while widget heights are read after settle() or advance() has run the layout and
// its animation.
class EditorCameraControls : public editor::testing::BuildViewFixture {
protected:
    // A phone upright (compact-regular) or a tablet (regular-regular), shown in 3D.
    BuildViewController& open3D(bool tablet,
                                PerspectiveCameraState camera = PerspectiveCameraState::eAerial) {
        // The device comes before the opening because the size handed to open() is read from the
        // current device profile.
        if (tablet)
            useDevice(Idiom::Pad, 2048);
        else
            useDevice(Idiom::Phone, 2532);
        // Both answers must be in place before open(), since the editor sizes its camera view from
        // them while it configures itself.
        app->answers.editionModeState = EditionModeState::e3D;
        app->answers.perspectiveCameraState = camera;
        return open(toolkit::DeviceProfile::current().screenSize().toSize());
    }

    // This is the constraint's target, which changes at the tap. The widget's own height catches
    // up only once the animation has run.
    double cameraHeight() { return editorScreen->constraints().cameraViewHeightConstraint.constant(); }
    double viewBarHeight() { return editorScreen->constraints().viewBarHeightConstraint.constant(); }
    QString banner() const { return ui().infoView->label()->text(); }

    // The last orientation sent to the core; NaN when none was.
    float lastPlanOrientation() {
        // NaN fails every EXPECT_NEAR, so a drag that sends no orientation cannot pass by
        // accident.
        float last = NAN;
        // A drag may send several orientations, and each pass overwrites the one before, so the
        // final one wins. The trailing space in the prefix leaves just the number for stof.
        for (const std::string& line : take({"setPlanOrientation "}))
            last = std::stof(line.substr(std::string("setPlanOrientation ").size()));
        return last;
    }
};

// --- The compass ---------------------------------------------------------------------------

TEST_F(EditorCameraControls, AQuarterTurnClockwiseAroundTheCompassAddsNinetyDegreesAndTurningBackRestores) {
    open3D(false);
    toolkit::Button* compass = editorScreen->compassButton();
    ASSERT_NE(compass, nullptr);
    ASSERT_TRUE(compass->isVisible());
    // Equal sizes let the points below, worked out from the compass view, be used as positions on
    // the button.
    ASSERT_EQ(compass->size(), ui().compassView->size()) << "the button covers the compass";
    const QPoint centre(ui().compassView->width() / 2, ui().compassView->height() / 2);
    // Widget coordinates grow downwards, so going from the right of the centre to below it is a
    // clockwise quarter turn on a radius of 20.
    const QPoint right = centre + QPoint(20, 0);
    const QPoint below = centre + QPoint(0, 20);

    // The core's orientation is where the turn begins: 30 plus a quarter turn of 90 gives the 120
    // expected after the drag.
    app->answers.compassPlanOrientation = 30.0f;
    toolkit::testing::drag(compass, right, below);
    // Within the single-precision divisor, just under π.
    EXPECT_NEAR(lastPlanOrientation(), 120.0f, 1e-4f);
    // The start stays at 30 although 120 was sent. The turn is measured from the orientation at
    // the press, not added up from one move to the next.
    EXPECT_EQ(editorScreen->state.startingCompassPlanOrientation, 30.0f);

    // The core now holds the turned plan; the finger goes back the way it came.
    app->answers.compassPlanOrientation = 120.0f;
    // The same two points in reverse order give minus 90, so 120 comes back to 30.
    toolkit::testing::drag(compass, below, right);
    EXPECT_NEAR(lastPlanOrientation(), 30.0f, 1e-4f);

    // Past a whole turn the orientation is not wrapped back.
    app->answers.compassPlanOrientation = 350.0f;
    // 350 plus 90 is sent as 440, not as 80. Floats are coarser at this size than near 120, and
    // the tolerance here is ten times wider.
    toolkit::testing::drag(compass, right, below);
    EXPECT_NEAR(lastPlanOrientation(), 440.0f, 1e-3f);
    // Every turn asks for a frame.
    editorScreen->compassButtonTouchDrag(below);
    // With both kinds of line taken together, the last one being the update puts the frame request
    // after the orientation it has to draw.
    EXPECT_EQ(take({"setPlanOrientation ", "update "}).back(), "update 100");
}

// --- The camera button ------------------------------------------------------------------------

TEST_F(EditorCameraControls, TheCameraViewIsOneButtonHighInTheAirAndTwoInTheVisitExceptInScreenshots) {
    // The two heights are for the camera button alone and for the button with the lock. Two is
    // twice one plus 1: 2 * 40 + 1 = 81 on the phone and 2 * 50 + 1 = 101 on the tablet.
    struct Case {
        bool tablet;
        double one;
        double two;
    };
    for (const Case c : {Case{false, 40, 81}, Case{true, 50, 101}}) {
        SCOPED_TRACE(c.tablet ? "tablet" : "phone");
        BuildViewController& screen = open3D(c.tablet);
        editorpanels::CameraView* camera = ui().cameraView;
        EXPECT_EQ(cameraHeight(), c.one) << "aerial when the editor configures itself";
        settle();
        EXPECT_EQ(camera->height(), c.one);

        tap(camera->cameraButton());
        // The order counts as well as the content: the new camera state goes out first and the
        // frame is asked for after it.
        EXPECT_EQ(take({"setPerspectiveCameraState", "update"}),
                  (Lines{"setPerspectiveCameraState 6", "update 100"}));
        // The view grows on the tap itself. The core still answers aerial here, so the height
        // follows the request and not the core's report.
        EXPECT_EQ(cameraHeight(), c.two);
        EXPECT_EQ(banner(), toolkit::Texts::get(BuildViewController::kToVisitText));
        advance(0.6);
        EXPECT_EQ(camera->height(), c.two) << "after the animation";

        // The answer stays aerial until it is set here. Without this step the next tap would start
        // from the aerial state again and send 6 instead of 5.
        app->answers.perspectiveCameraState = PerspectiveCameraState::eVisit;
        screen.perspectiveCameraStateChanged();
        tap(camera->cameraButton());
        EXPECT_EQ(take({"setPerspectiveCameraState"}), (Lines{"setPerspectiveCameraState 5"}));
        EXPECT_EQ(cameraHeight(), c.one);
        EXPECT_EQ(banner(), toolkit::Texts::get(BuildViewController::kToAerialText));

        // In the screenshot style the visit keeps one button and no lock.
        app->answers.perspectiveCameraState = PerspectiveCameraState::eAerial;
        // The camera is put back in the air before the style changes, so the next tap is again a
        // request for the visit.
        screen.perspectiveCameraStateChanged();
        screen.applyCreationStyle(SceneStyle::screenshot);
        tap(camera->cameraButton());
        EXPECT_EQ(take({"setPerspectiveCameraState"}), (Lines{"setPerspectiveCameraState 6"}));
        // The request sent is the same as in the project style. Only the layout differs, staying
        // at one button.
        EXPECT_EQ(cameraHeight(), c.one);
        EXPECT_TRUE(camera->lockButton()->isHidden());
        EXPECT_TRUE(camera->space()->isHidden());
        screen.applyCreationStyle(SceneStyle::project);
    }
}

TEST_F(EditorCameraControls, ATapWhileTheCameraMovesOnlyShowsTheMessageAgain) {
    BuildViewController& screen = open3D(false);
    // The banner's fade on the fixture's clock.
    environment().animator().setMode(toolkit::Animator::Mode::Clocked, &environment().scheduler());
    // A first tap from the aerial state sets up the visit height and message that the taps during
    // the movement must leave as they are.
    tap(ui().cameraView->cameraButton());
    ASSERT_EQ(cameraHeight(), 81);
    // The message has to be gone first, otherwise finding it opaque later would not show that a
    // new tap brought it back.
    advance(4.0);
    ASSERT_EQ(toolkit::alphaOf(ui().infoView), 0.0) << "the message faded";
    // Drops the first tap's camera request, so that any such request found below comes from a tap
    // made during a movement.
    callLog.clear();

    // These are the states in which the camera is on its way somewhere, and each of them has to
    // hold back a new camera request.
    for (const PerspectiveCameraState moving :
         {PerspectiveCameraState::eAerialToVisit, PerspectiveCameraState::eVisitToAerial,
          PerspectiveCameraState::eAerialFlyTo}) {
        app->answers.perspectiveCameraState = moving;
        screen.didTapCameraButton(ui().cameraView->cameraButton());
        settle();
        // Both prefixes are taken, so the lone update line also proves that no camera state was
        // sent.
        EXPECT_EQ(take({"setPerspectiveCameraState", "update"}), (Lines{"update 100"}));
        EXPECT_EQ(cameraHeight(), 81);
        // The visit message is expected even while the camera returns to the aerial view: the last
        // message is repeated, not chosen from the direction of the movement.
        EXPECT_EQ(banner(), toolkit::Texts::get(BuildViewController::kToVisitText));
        EXPECT_TRUE(ui().infoView->isVisible());
        EXPECT_EQ(toolkit::alphaOf(ui().infoView), 1.0);
    }
}

// A size change works the height out afresh from three inputs. Two buttons need a camera in the
// visit or heading for it, an open lock and a style other than screenshot; failing any one of them
// gives 40.
TEST_F(EditorCameraControls, TheHeightAfterASizeChangeFollowsTheCameraTheLockAndTheStyle) {
    BuildViewController& screen = open3D(false, PerspectiveCameraState::eVisit);
    EXPECT_EQ(cameraHeight(), 81) << "the visit when the editor configures itself";
    struct Case {
        PerspectiveCameraState camera;
        bool locked;
        SceneStyle style;
        double height;
    };
    // The first two rows meet all the conditions, the flight towards the visit counting as the
    // visit. Each later row breaks just one: the camera, then the lock, then the style.
    for (const Case c : {Case{PerspectiveCameraState::eVisit, false, SceneStyle::project, 81},
                         Case{PerspectiveCameraState::eAerialToVisit, false, SceneStyle::project, 81},
                         Case{PerspectiveCameraState::eAerial, false, SceneStyle::project, 40},
                         Case{PerspectiveCameraState::eVisit, true, SceneStyle::project, 40},
                         Case{PerspectiveCameraState::eVisit, false, SceneStyle::screenshot, 40}}) {
        SCOPED_TRACE(static_cast<int>(c.camera));
        app->answers.perspectiveCameraState = c.camera;
        // The lock and the style are set directly, without the tap or the style call that would
        // resize the view themselves, so the new height can be put down to the size change.
        ui().cameraView->lockButton()->setSelected(c.locked);
        screen.state.creationStyle = c.style;
        QWidget* window = screen.window();
        // Swapping the sides turns the window, and the next pass turns it back, so every row gets
        // a real change of size.
        window->resize(window->height(), window->width());
        settle();
        advance(0.6);
        EXPECT_EQ(cameraHeight(), c.height);
    }
}

// --- The visit lock ------------------------------------------------------------------------

TEST_F(EditorCameraControls, LockingTheVisitLeavesOnlyTheViewAndUnlockingBringsTheBarsBack) {
    // The bar heights are those of the view bar. Locking takes one button's height from it: 122 -
    // 40 = 82 on the phone and 152 - 50 = 102 on the tablet.
    struct Case {
        bool tablet;
        double one, two, lockedBar, bar;
    };
    for (const Case c : {Case{false, 40, 81, 82, 122}, Case{true, 50, 101, 102, 152}}) {
        SCOPED_TRACE(c.tablet ? "tablet" : "phone");
        BuildViewController& screen = open3D(c.tablet, PerspectiveCameraState::eVisit);
        editorpanels::CameraView* camera = ui().cameraView;
        ASSERT_TRUE(camera->lockButton()->isVisible());
        // A selected button that is also the recorded sender stands in for a browser opened from
        // the tool bar. Locking must release it, which is checked below.
        ui().toolBar->objectsButton()->setSelected(true);
        screen.setSenderButton(ui().toolBar->objectsButton());

        tap(camera->lockButton());
        EXPECT_EQ(take({"setInVisitorMode"}), (Lines{"setInVisitorMode true"}));
        // The new constants and the camera view's alpha are in place before any time passes. The
        // hidden bars and the laid-out heights are checked after the animation.
        EXPECT_EQ(cameraHeight(), c.one);
        EXPECT_EQ(viewBarHeight(), c.lockedBar);
        EXPECT_EQ(toolkit::alphaOf(camera), BuildViewController::kLockedCameraAlpha) << "at once";
        EXPECT_EQ(banner(), toolkit::Texts::get(BuildViewController::kVisitLockedText));
        EXPECT_EQ(screen.state.creationStyle, SceneStyle::visit);
        EXPECT_FALSE(ui().toolBar->objectsButton()->isSelected()) << "the browser's button let go";
        advance(0.6);
        EXPECT_TRUE(ui().viewBar->planButton()->isHidden());
        EXPECT_TRUE(ui().viewBar->spaceView()->isHidden());
        // The casts bring the different panel types to QWidget so that one list can hold them. The
        // name in the message tells which panel stayed.
        for (QWidget* bar : {static_cast<QWidget*>(ui().homeBar), static_cast<QWidget*>(ui().toolBar),
                             static_cast<QWidget*>(ui().editBar), static_cast<QWidget*>(ui().toolEditBar),
                             static_cast<QWidget*>(ui().compassView)})
            EXPECT_TRUE(bar->isHidden()) << bar->objectName().toStdString();
        EXPECT_EQ(camera->height(), c.one) << "laid out";
        EXPECT_EQ(ui().viewBar->height(), c.lockedBar);

        // The lock button must still take a click while everything around it is hidden, as it is
        // the way back out of the locked visit.
        tap(camera->lockButton());
        EXPECT_EQ(take({"setInVisitorMode"}), (Lines{"setInVisitorMode false"}));
        // The core's answer is still the visit, so unlocking returns to the two-button height and
        // not to the aerial one.
        EXPECT_EQ(cameraHeight(), c.two);
        EXPECT_EQ(viewBarHeight(), c.bar);
        EXPECT_EQ(toolkit::alphaOf(camera), BuildViewController::kUnlockedCameraAlpha);
        EXPECT_EQ(banner(), toolkit::Texts::get(BuildViewController::kVisitUnlockedText));
        EXPECT_EQ(screen.state.creationStyle, SceneStyle::project);
        advance(0.6);
        EXPECT_FALSE(ui().viewBar->planButton()->isHidden());
        EXPECT_TRUE(ui().toolBar->isVisible());
        EXPECT_TRUE(ui().compassView->isVisible());
    }
}

// --- The switches, undo and redo ---------------------------------------------------------

TEST_F(EditorCameraControls, EachSwitchSaysItsStateAndGivesItToTheCoreThenAsksForAFrame) {
    // The button is held as a pointer to a member function, so each row can be written without a
    // panel and is resolved on the open editor's tool edit bar.
    struct Case {
        editorpanels::BarButton* (editorpanels::ToolEditBar::*button)() const;
        const char* call;
        toolkit::TextKey on;
        toolkit::TextKey off;
    };
    open3D(false);
    // The dimension lines' switch shows on the plan only.
    app->answers.editionModeState = EditionModeState::ePlan;
    // The editor was opened in 3D, so the plan is applied to its panels by hand to go with the
    // changed answer.
    editorScreen->applyEditionModeToPanels(EditionModeState::ePlan);
    settle();
    for (const Case& c :
         {Case{&editorpanels::ToolEditBar::magnetismButton, "setSnap", BuildViewController::kSnapOnText,
               BuildViewController::kSnapOffText},
          Case{&editorpanels::ToolEditBar::quotationButton, "setWallCotationsDisplayed",
               BuildViewController::kCotationOnText, BuildViewController::kCotationOffText},
          Case{&editorpanels::ToolEditBar::multiSelectionButton, "setMultiSelection",
               BuildViewController::kMultiSelectionOnText, BuildViewController::kMultiSelectionOffText}}) {
        SCOPED_TRACE(c.call);
        editorpanels::BarButton* button = (ui().toolEditBar->*c.button)();
        // The starting state is read and not assumed. A switch that starts on expects false and
        // the off text first, then true and the on text, so two taps cover both directions
        // whatever the default.
        const bool before = button->isSelected();
        // Clears what opening the editor and the previous row logged, leaving the lines of this
        // switch alone.
        callLog.clear();
        tap(button);
        EXPECT_EQ(take({c.call, "update"}),
                  (Lines{std::string(c.call) + (before ? " false" : " true"), "update 100"}));
        EXPECT_EQ(banner(), toolkit::Texts::get(before ? c.off : c.on));
        tap(button);
        EXPECT_EQ(take({c.call, "update"}),
                  (Lines{std::string(c.call) + (before ? " true" : " false"), "update 100"}));
        EXPECT_EQ(banner(), toolkit::Texts::get(before ? c.on : c.off));
    }
}

TEST_F(EditorCameraControls, UndoAndRedoAfterTheEditBarsOwnCallSayWhatTheyDid) {
    // Both answers are set before the editor opens, and the two change notifications below then
    // make the screen read them before the buttons are tapped.
    app->answers.undoable = true;
    app->answers.redoable = true;
    BuildViewController& screen = open3D(false);
    screen.isUndoableChanged();
    screen.isRedoableChanged();
    tap(ui().editBar->undoButton());
    // Taking both prefixes shows that undo did not also send a redo. Lines once taken are gone, so
    // the second check sees only redo.
    EXPECT_EQ(take({"undo", "redo"}), (Lines{"undo"}));
    EXPECT_EQ(banner(), toolkit::Texts::get(BuildViewController::kUndoText));
    tap(ui().editBar->redoButton());
    EXPECT_EQ(take({"undo", "redo"}), (Lines{"redo"}));
    EXPECT_EQ(banner(), toolkit::Texts::get(BuildViewController::kRedoText));
}

// --- The directional pad --------------------------------------------------------------------

TEST_F(EditorCameraControls, TheDirectionalPadGoesToTheCoreAsItComes) {
    // The pad depends on this setting together with the visit, so both are chosen before the
    // editor opens.
    app->settings.answers.cameraControl = BuildViewController::kArrowCameraControl;
    open3D(false, PerspectiveCameraState::eVisit);
    editorpanels::DirectionalPad* pad = ui().directionalPad;
    ASSERT_TRUE(pad->isVisible());
    const QPoint centre = pad->rect().center();
    // The drag ends two pixels inside the right edge, at the height of the centre, so the movement
    // is purely horizontal.
    toolkit::testing::drag(pad, centre, centre + QPoint(pad->width() / 2 - 2, 0), 4);
    const Lines lines = take({"directionalPad"});
    // A press, at least one move and a release. Stopping here on fewer lines also keeps the index
    // size() - 2 below within range.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(), "directionalPadPressed");
    // The last move before the release is fully to the right: 1 across and 0 on the other axis.
    EXPECT_EQ(lines[lines.size() - 2], "directionalPadMovedTo 1 0");
    EXPECT_EQ(lines.back(), "directionalPadReleased");
}

// --- Auto-pan -----------------------------------------------------------------------------

TEST_F(EditorCameraControls, TheAutoPanBordersAreTheBarsAreaPlusFifty) {
    // The margins are in the order left, top, right, bottom, so {0, 47, 0, 34} is 47 at the top
    // and 34 at the bottom. The menu is the width added on the right-hand side.
    struct Case {
        Idiom idiom;
        int nativeHeight;
        QMarginsF insets;
        double menu;
    };
    for (const Case c : {Case{Idiom::Phone, 2532, {}, 63}, Case{Idiom::Phone, 2532, {0, 47, 0, 34}, 63},
                         Case{Idiom::Pad, 2048, {0, 24, 0, 20}, 81}}) {
        SCOPED_TRACE(c.insets.top());
        useDevice(c.idiom, c.nativeHeight);
        // The insets are written over the profile useDevice() made, and before the opening,
        // because the borders are sent while the editor opens.
        toolkit::DeviceProfile::Values values = toolkit::DeviceProfile::current().values();
        values.safeAreaInsets = c.insets;
        toolkit::DeviceProfile::current().set(values);
        app->answers.editionModeState = EditionModeState::e3D;
        // open3D() is not used here as it would choose the device again after the insets were
        // written.
        BuildViewController* screen = openEditor(values.screenSize.toSize());
        ASSERT_NE(screen, nullptr);
        editorScreen = screen;
        settle();
        // Formats the numbers with the recorder's own function and at float precision, so a
        // mismatch is a wrong border and not a different spelling.
        const auto text = [](double v) { return bindings::testing::RecordingCameraManager::text(float(v)); };
        const double toolBar = ui().toolBar->height();
        // For the tablet this is 81 + 0 + 50 = 131 on the right, 50 on the left, 24 + 50 = 74 at
        // the top, and 20 plus the tool bar plus 50 at the bottom. The order right, left, top,
        // bottom is checked too.
        EXPECT_EQ(take({"setAutoPan"}),
                  (Lines{"setAutoPanRightBorderSize " + text(c.menu + c.insets.right() + 50),
                         "setAutoPanLeftBorderSize " + text(c.insets.left() + 50),
                         "setAutoPanTopBorderSize " + text(c.insets.top() + 50),
                         "setAutoPanBottomBorderSize " + text(c.insets.bottom() + toolBar + 50)}));
        if (c.insets.isNull() && c.idiom == Idiom::Phone) {
            EXPECT_EQ(c.menu + 50, 113) << "a phone without insets";
        }
    }
}

// --- Presentation styles --------------------------------------------------------------------

TEST_F(EditorCameraControls, TheVisitStyleKeepsThePadAndTheScaleBarAndScreenshotsHideThem) {
    BuildViewController& screen = open3D(false);
    // isHidden() reports a widget's own hidden flag, so the answer does not depend on whether its
    // parents are on screen.
    const auto shown = [](QWidget* w) { return !w->isHidden(); };
    struct Case {
        SceneStyle style;
        bool padAndScale;
    };
    for (const Case c : {Case{SceneStyle::visit, true}, Case{SceneStyle::screenshot, false}}) {
        SCOPED_TRACE(static_cast<int>(c.style));
        // These three are shown by hand first. A hidden one was then hidden by the style, and a
        // visible one was truly left alone.
        ui().directionalPad->show();
        ui().scaleView->show();
        ui().copyView->show();
        screen.applyCreationStyle(c.style);
        EXPECT_EQ(screen.state.creationStyle, c.style);
        EXPECT_EQ(shown(ui().directionalPad), c.padAndScale);
        EXPECT_EQ(shown(ui().scaleView), c.padAndScale);
        for (QWidget* w : {static_cast<QWidget*>(ui().homeBar), static_cast<QWidget*>(ui().toolEditBar),
                           static_cast<QWidget*>(ui().toolBar), static_cast<QWidget*>(ui().editBar),
                           static_cast<QWidget*>(ui().compassView), static_cast<QWidget*>(ui().copyView),
                           static_cast<QWidget*>(ui().developerButton)})
            EXPECT_FALSE(shown(w)) << w->objectName().toStdString();
        EXPECT_TRUE(shown(ui().viewBar));
        EXPECT_TRUE(shown(ui().cameraView));
    }
    // Back to the project: the bars, and the copy view exactly while the core has a copy.
    for (const bool ready : {false, true}) {
        // The same style is applied twice with only this answer changed, so the copy view's state
        // can come from nothing else.
        app->contextualMenu.answers.isCopyObjectReady = ready;
        screen.applyCreationStyle(SceneStyle::project);
        EXPECT_EQ(shown(ui().copyView), ready);
        EXPECT_TRUE(shown(ui().toolBar));
        EXPECT_TRUE(shown(ui().compassView)) << "the 3D view";
        EXPECT_FALSE(shown(ui().developerButton));
    }
}

// --- The tutorial's round buttons -----------------------------------------------------------

TEST_F(EditorCameraControls, TheTutorialsRoundButtonsAreStyled) {
    BuildViewController& screen = open3D(false);
    screen.setupTutorialButton();
    screen.setupHomeButton();
    EXPECT_TRUE(ui().developerButton->isHidden());
    // data() turns both members into plain pointers, so one loop can check the two buttons.
    for (toolkit::Button* b : {ui().tutorialButton.data(), ui().homeButton.data()}) {
        SCOPED_TRACE(b->objectName().toStdString());
        // A null and an empty QString compare equal, so either counts as having no title.
        EXPECT_EQ(b->titleFor(toolkit::Button::State::Normal), QString()) << "an image only";
        EXPECT_TRUE(toolkit::shadowOf(b).has_value()) << "the shadow";
    }
}

} // namespace build_view_camera_controls_test
