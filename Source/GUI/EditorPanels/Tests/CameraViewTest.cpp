// The camera bar over the recording bridge: its look for each camera state the core
// reports, and what its two buttons send to the delegate.
#include <gtest/gtest.h>

#include "GUI/EditorPanels/CameraView.h"
#include "GUI/EditorPanels/Tests/Testing/RecordingBridge.h"
#include "GUI/Toolkit/ViewStyle.h"

namespace editorpanels {
namespace {

using bindings::PerspectiveCameraState;
using Lines = std::vector<std::string>;
using toolkit::testing::tap;

// Builds a camera bar for a scripted camera state and checks its look and its reports. A test
// picks the state through cameraView, then taps the buttons or calls the setters and reads the
// log, which is emptied by each reading.
class CameraViewTest : public testing::RecordingBridge {
protected:
    // A camera bar built in the window over the camera state scripted, the delegate
    // connected and the log emptied.
    CameraView* cameraView(PerspectiveCameraState state) {
        // Set before the bar is built, since the bar takes its first look from the state the core
        // reports.
        core().answers.perspectiveCameraState = state;
        // Only one bar stands in the window at a time, so a tap cannot land on an older one.
        // Deleting null on the first call does nothing. A pointer returned by an earlier call is
        // dead from here on.
        delete view_;
        view_ = new CameraView(host());
        // Room for two buttons side by side and one point between them: with a side of 44 that
        // would be 89 by 44.
        view_->setGeometry(10, 10, 2 * CameraView::kButtonSide + 1, CameraView::kButtonSide);
        view_->setDelegate(&toolDelegate);
        view_->show();
        settle();
        calls();
        return view_;
    }

private:
    // The bar of the latest cameraView call, kept so that the next call can delete it.
    CameraView* view_ = nullptr;
};

TEST_F(CameraViewTest, EachCameraStateGivesItsIconLockAndInput) {
    // A state on its way to another looks like the one it ends in, only at half strength:
    // eVisitToAerial repeats the row of eAerial with an alpha of 0.5 in place of 1.0.
    const struct {
        PerspectiveCameraState state;
        std::optional<CameraMode> mode;
        const char* icon;
        bool lockShown;
        double alpha;
    } cases[] = {
        {PerspectiveCameraState::eAerial, CameraMode::fps, CameraView::kFpsIcon, false, 1.0},
        {PerspectiveCameraState::eVisit, CameraMode::orbital, CameraView::kOrbitalIcon, true, 1.0},
        {PerspectiveCameraState::eVisitToAerial, CameraMode::fps, CameraView::kFpsIcon, false, 0.5},
        {PerspectiveCameraState::eAerialToVisit, CameraMode::orbital, CameraView::kOrbitalIcon, true, 0.5},
        // A transient state: no mode yet, the button dimmed and deaf.
        {PerspectiveCameraState::eThumbnail, std::nullopt, "", true, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        CameraView* view = cameraView(c.state);
        EXPECT_EQ(view->cameraMode(), c.mode);
        EXPECT_EQ(view->cameraIcon(), QString::fromLatin1(c.icon));
        // Checked in every state, even where the lock is hidden, so that it appears closed when it
        // is shown.
        EXPECT_EQ(view->lockIcon(), QString::fromLatin1(CameraView::kLockIcon));
        EXPECT_EQ(view->lockButton()->isHidden(), !c.lockShown);
        EXPECT_EQ(view->space()->isHidden(), !c.lockShown);
        EXPECT_DOUBLE_EQ(toolkit::alphaOf(view->cameraButton()), c.alpha);
        // An exact comparison is sound here, since the alpha is a literal from the table and not a
        // computed value.
        const bool takesClicks = c.alpha == 1.0;
        // With this attribute Qt passes the mouse events to what lies beneath, while the button
        // stays visible and is not disabled.
        EXPECT_EQ(view->cameraButton()->testAttribute(Qt::WA_TransparentForMouseEvents), !takesClicks);
        // A real click at the button's place: a dimmed button lets it fall to the bar.
        tap(view->cameraButton());
        // For a dimmed button the log must be empty, so neither the delegate nor the core heard of
        // the tap.
        EXPECT_EQ(calls(), takesClicks ? Lines{"tool didTapCameraButton cameraButton cleared"} : Lines{});
    }
}

TEST_F(CameraViewTest, TheScreenshotPresentationKeepsTheLockHiddenInTheVisit) {
    CameraView* view = cameraView(PerspectiveCameraState::eVisit);
    // The mode is already orbital, so the style alone hides the lock here, and the next call
    // brings it back by changing nothing but the style.
    view->setCameraMode(CameraMode::orbital, SceneStyle::screenshot);
    EXPECT_TRUE(view->lockButton()->isHidden());
    EXPECT_TRUE(view->space()->isHidden());
    EXPECT_EQ(view->cameraIcon(), QString::fromLatin1(CameraView::kOrbitalIcon));
    view->setCameraMode(CameraMode::orbital, SceneStyle::visit);
    EXPECT_FALSE(view->lockButton()->isHidden());
    // With the fps mode the lock goes again and the icon follows the mode.
    view->setCameraMode(CameraMode::fps, SceneStyle::project);
    EXPECT_TRUE(view->lockButton()->isHidden());
    EXPECT_EQ(view->cameraIcon(), QString::fromLatin1(CameraView::kFpsIcon));
}

TEST_F(CameraViewTest, TheLockTogglesItsIconAndTheCameraButtonBeforeTellingTheDelegate) {
    CameraView* view = cameraView(PerspectiveCameraState::eVisit);
    // Locking leaves the lock button alone in the bar: the camera button and the space beside it
    // both go.
    tap(view->lockButton());
    EXPECT_EQ(view->lockIcon(), QString::fromLatin1(CameraView::kUnlockIcon));
    EXPECT_TRUE(view->cameraButton()->isHidden());
    EXPECT_TRUE(view->space()->isHidden());
    // The line carries the button's state at the time of the report. It says "selected", so the
    // toggle came before the delegate was told.
    EXPECT_EQ(calls(), Lines{"tool didTapLockButton lockButton selected"});

    // The second tap must undo all of the first, the icon as well as both hidden views.
    tap(view->lockButton());
    EXPECT_EQ(view->lockIcon(), QString::fromLatin1(CameraView::kLockIcon));
    EXPECT_FALSE(view->cameraButton()->isHidden());
    EXPECT_FALSE(view->space()->isHidden());
    EXPECT_EQ(calls(), Lines{"tool didTapLockButton lockButton cleared"});
}

TEST_F(CameraViewTest, TheCameraButtonOnlyAsksItKeepsItsLookUntilTheEditorAnswers) {
    CameraView* view = cameraView(PerspectiveCameraState::eAerial);
    tap(view->cameraButton());
    EXPECT_EQ(calls(), Lines{"tool didTapCameraButton cameraButton cleared"});
    // The delegate here only writes the request down, so any change of look at this point would
    // come from the button itself. The icon, mode and lock must all be as before the tap.
    EXPECT_EQ(view->cameraIcon(), QString::fromLatin1(CameraView::kFpsIcon));
    EXPECT_EQ(view->cameraMode(), CameraMode::fps);
    EXPECT_TRUE(view->lockButton()->isHidden());
}

TEST_F(CameraViewTest, ShowingTheLockAgainDependsOnTheMode) {
    // Hiding works in every mode, but a request to show is refused in the fps mode. With no mode
    // at all it is granted, as in the orbital one.
    const struct {
        PerspectiveCameraState state; // the mode it gives: fps, orbital, none
        bool shownWhenAsked;
    } cases[] = {
        {PerspectiveCameraState::eAerial, false},
        {PerspectiveCameraState::eVisit, true},
        {PerspectiveCameraState::eThumbnail, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        CameraView* view = cameraView(c.state);
        // Hiding first gives every case the same start, so the result below comes from the request
        // to show.
        view->setLockButtonHidden(true);
        EXPECT_TRUE(view->lockButton()->isHidden());
        EXPECT_TRUE(view->space()->isHidden());
        view->setLockButtonHidden(false);
        EXPECT_EQ(view->lockButton()->isHidden(), !c.shownWhenAsked);
        EXPECT_EQ(view->space()->isHidden(), !c.shownWhenAsked);
    }
}

TEST_F(CameraViewTest, WithoutADelegateTheLockStillToggles) {
    CameraView* view = cameraView(PerspectiveCameraState::eVisit);
    // Takes away the delegate that cameraView connected. The toggle belongs to the bar and must
    // not depend on anyone listening.
    view->setDelegate(nullptr);
    tap(view->lockButton());
    EXPECT_TRUE(view->lockButton()->isSelected());
    EXPECT_EQ(view->lockIcon(), QString::fromLatin1(CameraView::kUnlockIcon));
    EXPECT_TRUE(calls().empty());
}

} // namespace
} // namespace editorpanels
