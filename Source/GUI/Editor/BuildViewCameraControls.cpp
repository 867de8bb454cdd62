// The editor's camera and bar controls: what the camera view, the tool edit bar, the edit
// bar, the view bar's storey button, the directional pad and the compass ask of the
// screen, and how the camera view, the view bar and the bars follow the camera, the visit
// lock and the presentation style.
#include <QEvent>
#include <QMouseEvent>
#include <cmath>

#include "GUI/AppShell/SharedOperations.h"
#include "GUI/AppShell/ViewExtensions.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/CameraManager.h"
#include "GUI/Bindings/ContextualMenuInterface.h"
#include "GUI/Editor/BuildViewController.h"
#include "GUI/Editor/EditorShortcuts.h"
#include "GUI/EditorPanels/BrowserHeader.h"
#include "GUI/EditorPanels/CameraView.h"
#include "GUI/EditorPanels/CopyView.h"
#include "GUI/EditorPanels/DirectionalPad.h"
#include "GUI/EditorPanels/DirectionalPadDelegate.h"
#include "GUI/EditorPanels/EditBar.h"
#include "GUI/EditorPanels/HomeBar.h"
#include "GUI/EditorPanels/InfoView.h"
#include "GUI/EditorPanels/ScaleView.h"
#include "GUI/EditorPanels/SurfaceView.h"
#include "GUI/EditorPanels/ToolBar.h"
#include "GUI/EditorPanels/ToolEditBar.h"
#include "GUI/EditorPanels/ViewBar.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/SizeClass.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/ViewStyle.h"

namespace editor {

namespace {

using Case = toolkit::SizeClass::Case;
using editorpanels::SceneStyle;
using CameraState = bindings::PerspectiveCameraState;

// The compass button's press and drags, in the button's points: the mouse is the finger,
// and a press grabs it, so drags outside the button still come.
class CompassTouches : public QObject {
public:
    // The filter is a child of the button, so Qt deletes the two together and nobody else has to
    // own it. The screen is held by reference and must outlive the button.
    CompassTouches(toolkit::Button* button, BuildViewController& screen) : QObject(button), screen_(screen) {
        button->installEventFilter(this);
    }

protected:
    // Watches without consuming: whatever the event, the base class's false goes back, so the
    // button still handles its own press. A release needs no case, because the next press records
    // a new start.
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) screen_.compassButtonTouchDown(mouse->position());
            break;
        }
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // A move event carries no button of its own, so the held buttons are tested here,
            // while the press above asks which button caused it.
            if (mouse->buttons() & Qt::LeftButton) screen_.compassButtonTouchDrag(mouse->position());
            break;
        }
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    BuildViewController& screen_;
};

} // namespace

// The pad's three messages go to the core as they come.
class BuildViewController::PadForwarder : public editorpanels::DirectionalPadDelegate {
public:
    // Keeps a reference only, so the application must outlive the forwarder.
    explicit PadForwarder(bindings::Application& app) : app_(app) {}
    void directionalPadPressed() override { app_.directionalPadPressed(); }
    void directionalPadReleased() override { app_.directionalPadReleased(); }
    void directionalPadMovedToPoint(double x, double y) override { app_.directionalPadMovedTo({x, y}); }

private:
    bindings::Application& app_;
};

// Needs the outlets filled in. Meant to run once per screen: another run would lay a second
// compass button over the first and make a second set of shortcuts.
void BuildViewController::setUpCameraControls() {
    const BuildViewOutlets& o = outlets_;
    o.toolEditBar->setDelegate(this);
    o.editBar->setDelegate(this);
    o.viewBar->setDelegate(this);
    o.cameraView->setDelegate(this);
    // The pad is handed a raw pointer, so the screen keeps the forwarder alive in a member; a
    // local one would be gone by the first press.
    padForwarder_ = std::make_shared<PadForwarder>(app_);
    o.directionalPad->setDelegate(padForwarder_.get());

    // A clear button over the whole compass takes its touches.
    compassButton_ = new toolkit::Button(o.compassView);
    compassButton_->setObjectName(QStringLiteral("compassButton"));
    compassButton_->setAccessibleName(QStringLiteral("compassButton"));
    compassButton_->setBackgroundColor(Qt::transparent);
    toolkit::pinEdges(compassButton_, o.compassView);
    // Above the compass view's other children, which would otherwise take the presses that land on
    // them.
    compassButton_->raise();
    // Not stored, since the button is its parent and deletes it.
    new CompassTouches(compassButton_, *this);

    shortcuts_ = new EditorShortcuts(*this);
}

toolkit::Button* BuildViewController::compassButton() const {
    return compassButton_;
}

// --- The bars' switches and undo -------------------------------------------------------

void BuildViewController::didTapMagnetismButton(toolkit::Button* sender) {
    // The selection is read as the wanted state and not flipped here, so the button must have
    // toggled before this call. The message and the core then get the same value. The quotation
    // and multi-selection handlers follow the same rule.
    const bool on = sender->isSelected();
    showInfoMessage((on ? kSnapOnText : kSnapOffText).toString());
    app_.setSnap(on);
    app_.update(kUpdateElapsed);
}

void BuildViewController::didTapQuotationButton(toolkit::Button* sender) {
    const bool on = sender->isSelected();
    showInfoMessage((on ? kCotationOnText : kCotationOffText).toString());
    app_.setWallCotationsDisplayed(on);
    app_.update(kUpdateElapsed);
}

void BuildViewController::didTapMultiSelectionButton(toolkit::Button* sender) {
    const bool on = sender->isSelected();
    showInfoMessage((on ? kMultiSelectionOnText : kMultiSelectionOffText).toString());
    app_.setMultiSelection(on);
    app_.update(kUpdateElapsed);
}

void BuildViewController::didTapUpButton(toolkit::Button*, bool) {}

void BuildViewController::didTapUndoButton(toolkit::Button*) {
    showInfoMessage(kUndoText.toString());
}

void BuildViewController::didTapRedoButton(toolkit::Button*) {
    showInfoMessage(kRedoText.toString());
}

// --- The camera ----------------------------------------------------------------------------

double BuildViewController::cameraViewHeightFor(bool twoButtons) const {
    // RR alone takes the regular pair of heights; all other size classes share the compact pair.
    if (toolkit::SizeClass::caseOf(this) == Case::RR)
        return twoButtons ? kRegularTwoButtonsCameraHeight : kRegularOneButtonCameraHeight;
    return twoButtons ? kCompactTwoButtonsCameraHeight : kCompactOneButtonCameraHeight;
}

// Also activates the constraint, so the height applies even if it was inactive before. Nothing is
// animated here: callers that want the change to glide call animateCameraLayout() afterwards.
void BuildViewController::setCameraViewHeight(bool twoButtons) {
    constraints_.cameraViewHeightConstraint.setConstant(cameraViewHeightFor(twoButtons));
    constraints_.cameraViewHeightConstraint.setActive(true);
}

void BuildViewController::animateCameraLayout() {
    shell::animateLayout(*this, kLayoutDuration);
}

// Goes by the camera's state alone: aerial gives the one-button height, while the visit and both
// moves between the two give the two-button height. The lock and the presentation style are not
// looked at, unlike after a rotation.
void BuildViewController::updateCameraViewHeight() {
    setCameraViewHeight(app_.getPerspectiveCameraState() != CameraState::eAerial);
}

void BuildViewController::updateCameraViewHeightAfterRotation() {
    // The size change sets the view bar's height from now on.
    heldVisitLock_.reset();
    // Room for two buttons needs all three: a camera out of the aerial view, an unselected lock
    // and a style other than screenshot. An unlocked visit in the project style gets the tall
    // height of the new size class; the same visit once locked gets the short one.
    const bool twoButtons = app_.getPerspectiveCameraState() != CameraState::eAerial &&
                            !outlets_.cameraView->lockButton()->isSelected() &&
                            state.creationStyle != SceneStyle::screenshot;
    setCameraViewHeight(twoButtons);
    animateCameraLayout();
}

// Starts the move and sizes the camera view for where the camera is going, without waiting for it
// to arrive. The label's text is set before the banner fades in at the end, so the banner shows
// the new message.
void BuildViewController::didTapCameraButton(toolkit::Button*) {
    editorpanels::CameraView* camera = outlets_.cameraView;
    editorpanels::InfoView* info = outlets_.infoView;
    switch (app_.getPerspectiveCameraState()) {
    case CameraState::eAerial:
        // Only the moving state is asked for here. The core reports eVisit in a later frame, so
        // code that needs the visit has to wait for that state.
        app_.setPerspectiveCameraState(CameraState::eAerialToVisit);
        info->label()->setText(toolkit::Texts::get(kToVisitText));
        if (state.creationStyle == SceneStyle::screenshot) {
            // The screenshot style has no lock button, so entering the visit keeps the one-button
            // height.
            camera->lockButton()->hide();
            camera->space()->hide();
            setCameraViewHeight(false);
        } else {
            setCameraViewHeight(true);
        }
        animateCameraLayout();
        break;
    case CameraState::eVisit:
        app_.setPerspectiveCameraState(CameraState::eVisitToAerial);
        info->label()->setText(toolkit::Texts::get(kToAerialText));
        setCameraViewHeight(false);
        animateCameraLayout();
        break;
    default:
        // The core is moving the camera: only the message shows again.
        break;
    }
    fadeInfoBanner();
    app_.update(kUpdateElapsed);
}

void BuildViewController::didTapLockButton(toolkit::Button* sender) {
    setVisitLocked(sender->isSelected());
}

// Locking shrinks the camera view, hides the bars through the visit style, puts the core in
// visitor mode and closes the browser; unlocking sets the opposite values. The first layout
// animation carries the camera view's height, the last one the view bar's, which is set only at
// the end.
void BuildViewController::setVisitLocked(bool locked) {
    const BuildViewOutlets& o = outlets_;
    setCameraViewHeight(!locked);
    animateCameraLayout();
    // Unlocking goes to the project style, whatever style was in use before the lock.
    applyCreationStyle(locked ? SceneStyle::visit : SceneStyle::project);
    app_.setInVisitorMode(locked);
    // At once, outside the animation.
    toolkit::setAlpha(o.cameraView, locked ? kLockedCameraAlpha : kUnlockedCameraAlpha);
    deselectSenderButton();
    closeBrowser();
    showInfoMessage((locked ? kVisitLockedText : kVisitUnlockedText).toString());
    o.viewBar->planButton()->setHidden(locked);
    o.viewBar->spaceView()->setHidden(locked);
    // Stored before the call below, which does nothing while no value is held. The value stays
    // after an unlock too, as false, until a size change clears it.
    heldVisitLock_ = locked;
    holdVisitLockViewBarHeight();
    animateCameraLayout();
}

void BuildViewController::holdVisitLockViewBarHeight() {
    // Tests whether a value is held, not what it is: a held false goes on and sets the full bar
    // height.
    if (!heldVisitLock_) return;
    // Not the short height of a size change: the locked bar keeps a point more.
    const bool locked = *heldVisitLock_;
    const bool regular = toolkit::SizeClass::caseOf(this) == Case::RR;
    // Four cases: a locked bar takes the short height in RR and its own locked height elsewhere,
    // and an unlocked bar takes the full height of its size class. Only the constant changes, so
    // the caller has to run the layout.
    const double height = regular ? (locked ? kRegularShortBarHeight : kRegularBarHeight)
                                  : (locked ? kCompactLockedViewBarHeight : kCompactBarHeight);
    constraints_.viewBarHeightConstraint.setConstant(height);
}

// --- The compass ---------------------------------------------------------------------------

void BuildViewController::compassButtonTouchDown(QPointF location) {
    // Both values stay fixed for the whole drag. Each move is measured from them and not from the
    // move before, so rounding errors do not add up.
    state.startingCompassPlanOrientation = app_.getCompassPlanOrientation();
    state.startingMousePosition = location;
}

// Turns the plan by the angle swept around the compass centre since the press. In a compass of 100
// by 100 points, a press at (100, 50) has angle 0 and a drag to (50, 100) has a quarter turn, so a
// plan that started at 30 degrees goes to 120.
void BuildViewController::compassButtonTouchDrag(QPointF location) {
    const QRect frame = outlets_.compassView->geometry();
    // Only the frame's size is used. The button is pinned to the compass view's edges, so half the
    // size is the centre in the button's own points.
    const QPointF centre(frame.width() / 2.0, frame.height() / 2.0);
    const QPointF start = state.startingMousePosition;
    // atan2 jumps between pi and minus pi on the left of the centre. A drag from 170 to -170
    // degrees therefore sweeps -340 instead of 20, a whole turn apart and so the same direction.
    // The sum is not brought back into one turn here.
    const double a = std::atan2(location.y() - centre.y(), location.x() - centre.x());
    const double a0 = std::atan2(start.y() - centre.y(), start.x() - centre.x());
    // In single precision, as the plan's orientation is kept.
    const float swept = static_cast<float>(a - a0);
    const float orientation = state.startingCompassPlanOrientation + swept * 180.0f / kCompassPi;
    app_.setPlanOrientation(orientation);
    app_.update(kUpdateElapsed);
}

// --- Auto-pan -----------------------------------------------------------------------------

void BuildViewController::updateAutoPanBorders() {
    // Each border is the safe area's inset plus a margin; the right adds the small menu's width
    // and the bottom the tool bar's height. With an inset of 20, a menu of 60 and a margin of 10,
    // the right border would be 90. The numbers are handed over once, so a new size class or inset
    // needs another call.
    const QMarginsF safe = toolkit::DeviceProfile::current().safeAreaInsets();
    const double menuWidth =
        toolkit::SizeClass::caseOf(this) == Case::RR ? kRegularSmallMenuWidth : kCompactSmallMenuWidth;
    bindings::CameraManager& camera = app_.getCameraManager();
    camera.setAutoPanRightBorderSize(static_cast<float>(menuWidth + safe.right()) + kAutoPanMargin);
    camera.setAutoPanLeftBorderSize(static_cast<float>(safe.left()) + kAutoPanMargin);
    camera.setAutoPanTopBorderSize(static_cast<float>(safe.top()) + kAutoPanMargin);
    // The tool bar's height is read as it is now, so the layout must have run first. A hidden bar
    // still counts with its height.
    camera.setAutoPanBottomBorderSize(static_cast<float>(safe.bottom() + outlets_.toolBar->height()) +
                                      kAutoPanMargin);
}

// --- Presentation styles --------------------------------------------------------------------

void BuildViewController::applyCreationStyle(SceneStyle style) {
    const BuildViewOutlets& o = outlets_;
    // Stored because the camera button and the rotation handler read it later to choose the camera
    // view's height.
    state.creationStyle = style;
    switch (style) {
    case SceneStyle::project:
        for (QWidget* view : std::initializer_list<QWidget*>{o.homeBar, o.toolEditBar, o.viewBar,
                                                             o.compassView, o.toolBar, o.editBar})
            view->show();
        o.developerButton->hide();
        // The copy view comes back only while the core has a copied object ready.
        o.copyView->setHidden(!app_.getContextualMenuInterface().isCopyObjectReady());
        o.cameraView->setLockButtonHidden(false);
        // After the loop, so that what the edition mode sets on the panels is not undone by the
        // show() calls.
        applyEditionModeToPanels(app_.getEditionModeState());
        break;
    case SceneStyle::screenshot:
        for (QWidget* view : std::initializer_list<QWidget*>{o.homeBar, o.toolEditBar, o.developerButton,
                                                             o.compassView, o.toolBar, o.editBar, o.copyView,
                                                             o.directionalPad, o.scaleView, o.surfaceView})
            view->hide();
        // The lock button and its spacer go together, and the camera view then shrinks to the
        // one-button height to leave no gap.
        o.cameraView->lockButton()->hide();
        o.cameraView->space()->hide();
        setCameraViewHeight(false);
        animateCameraLayout();
        break;
    case SceneStyle::visit:
        // The view bar, the camera view, the pad and the scale bar stay as they are.
        for (QWidget* view :
             std::initializer_list<QWidget*>{o.homeBar, o.toolEditBar, o.developerButton, o.compassView,
                                             o.toolBar, o.editBar, o.copyView, o.surfaceView})
            view->hide();
        break;
    }
}

// --- The tutorial's round buttons ---------------------------------------------------------

void BuildViewController::setupTutorialButton() {
    toolkit::Button* button = outlets_.tutorialButton;
    outlets_.developerButton->hide();
    button->setSymbol(QString::fromLatin1(kTutorialButtonSymbol));
    button->setBorder(Qt::white, kRoundButtonBorderWidth);
    // Half the height makes the ends round, 20 for a button 40 high, so the button must have its
    // final height by now.
    button->setCornerRadius(button->height() / 2.0);
    shell::addStandardShadow(*button);
    // Drops the earlier clicked connections to this screen, so running the set-up again still
    // gives one call per tap.
    disconnect(button, &QAbstractButton::clicked, this, nullptr);
    connect(button, &QAbstractButton::clicked, this, [this] { tutorialButtonTouched(); });
}

void BuildViewController::setupHomeButton() {
    toolkit::Button* button = outlets_.homeButton;
    button->setSymbol(QString::fromLatin1(kHomeButtonSymbol));
    button->setCornerRadius(kHomeButtonCornerRadius);
    shell::addStandardShadow(*button);
    button->setBorder(Qt::white, kRoundButtonBorderWidth);
    // As for the tutorial button: without it, each further set-up would add one more call per tap.
    disconnect(button, &QAbstractButton::clicked, this, nullptr);
    connect(button, &QAbstractButton::clicked, this, [this] { homeButtonTouched(); });
}

} // namespace editor
