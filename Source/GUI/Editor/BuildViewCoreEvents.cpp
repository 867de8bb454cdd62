// The application's events: the core says what changed, the editor reads the new state
// back and brings its bars and panels in step. The core raises them from inside the call
// the editor made (most often an update), so a handler never draws; the render view
// follows the core's own repaint requests.
#include <cmath>
#include <numbers>
#include <optional>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/DayTimeManager.h"
#include "GUI/Bindings/Project.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Editor/BuildViewController.h"
#include "GUI/Editor/CompassImageView.h"
#include "GUI/EditorPanels/BarButton.h"
#include "GUI/EditorPanels/CameraView.h"
#include "GUI/EditorPanels/EditBar.h"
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
#include "GUI/Toolkit/ViewStyle.h"

namespace editor {

namespace {

using State = bindings::EditionModeState;
using Camera = bindings::PerspectiveCameraState;

bool defaultFlag(const char* key) {
    return toolkit::Defaults::standard().flag(QString::fromLatin1(key));
}

} // namespace

// --- Tools and edition mode --------------------------------------------------------------

void BuildViewController::currentToolChanged() {
    editorpanels::ToolBar* bar = outlets_.toolBar;
    switch (app_.getCurrentTool()) {
    case kSelectionTool:
        for (editorpanels::ToolBarButton* button : bar->toolButtons()) button->setSelected(false);
        break;
    case kTerrainTool:
        bar->terrainButton()->setSelected(true);
        break;
    case kRoomTool:
        bar->roomButton()->setSelected(true);
        break;
    case kWallTool:
        bar->wallButton()->setSelected(true);
        break;
    default:
        break;
    }
}

void BuildViewController::enterEditionModeState() {
    const State mode = app_.getEditionModeState();
    editorpanels::ToolButton* planButton = outlets_.viewBar->planButton();
    switch (mode) {
    case State::ePlan:
    case State::e3D:
        // The view bar shows the icon of the view the button offers.
        outlets_.viewBar->updatePlanButton(mode);
        applyEditionModeToPanels(mode);
        disableAllButtons(false);
        break;
    case State::eSwitchingTo3D:
    case State::eSwitchingToPlan:
        // Nothing may be used until the camera has arrived (the core then reports 0 or 1).
        outlets_.viewBar->updatePlanButton(mode);
        planButton->setEnabled(false);
        toolkit::setAlpha(planButton, kSwitchingAlpha);
        disableAllButtons(true);
        break;
    default:
        break;
    }
}

// --- Storeys and the indoor area ---------------------------------------------------------

void BuildViewController::currentStoreyIndexChanged() {
    outlets_.viewBar->updateStoreyButtons();
}

void BuildViewController::storeyCountChanged() {
    outlets_.viewBar->updateStoreyButtons();
}

void BuildViewController::indoorAreaSizeChanged() {
    showIndoorArea();
}

// --- Undo, redo and command groups -------------------------------------------------------

void BuildViewController::isUndoableChanged() {
    updateUndoRedo();
}

void BuildViewController::isRedoableChanged() {
    updateUndoRedo();
}

void BuildViewController::updateUndoRedo() {
    const bool undoable = app_.isUndoable();
    const bool redoable = app_.isRedoable();
    editorpanels::EditBar* bar = outlets_.editBar;
    bar->undoButton()->setEnabled(undoable && !defaultFlag(kEditRoomDimensionsStep));
    bar->redoButton()->setEnabled(redoable);
    toolkit::setAlpha(bar, undoable || redoable ? kEditBarActiveAlpha : kEditBarIdleAlpha);
}

void BuildViewController::hasCommandGroupChanged() {
    // A gesture that edits opens a group and closes it when it ends: nothing else may be
    // used meanwhile. In the tutorial project the tutorial decides what takes input.
    const std::optional<bindings::Project> project = projectManager_.getCurrentProject();
    if (!project || !project->getIsTutoProject()) disableAllButtons(app_.hasCommandGroup());
    // A finished edit may have added or removed a storey.
    if (!defaultFlag(kEditRoomDimensionsStep)) outlets_.viewBar->updateStoreyButtons();
}

// --- Compass, camera and plan scale ------------------------------------------------------

void BuildViewController::compassCameraOrientationChanged() {
    planOrientationChanged();
}

void BuildViewController::planOrientationChanged() {
    // The core's two angles are added as it gives them, then turned into radians.
    const float degrees = app_.getCompassPlanOrientation() + app_.getCompassCameraOrientation();
    if (auto* compass = qobject_cast<CompassImageView*>(outlets_.compassImageView.data()))
        compass->setRotation(static_cast<double>(degrees) * std::numbers::pi / 180.0);
}

double BuildViewController::compassRotation() const {
    auto* compass = qobject_cast<CompassImageView*>(outlets_.compassImageView.data());
    return compass ? compass->rotation() : 0.0;
}

void BuildViewController::perspectiveCameraStateChanged() {
    editorpanels::CameraView* camera = outlets_.cameraView;
    switch (app_.getPerspectiveCameraState()) {
    case Camera::eAerial:
    case Camera::eVisitToAerial:
        camera->setCameraMode(editorpanels::CameraMode::fps, state.creationStyle);
        break;
    case Camera::eVisit:
    case Camera::eAerialToVisit:
        camera->setCameraMode(editorpanels::CameraMode::orbital, state.creationStyle);
        break;
    default:
        // A transient camera: the bar dims its camera button and makes it deaf.
        camera->updateFromCameraState();
        break;
    }
}

void BuildViewController::cameraTransformChanged() {
    // Raised by every camera move: only a zoom changes the scale bar.
    const float pixelsPerUnit = app_.getPixelsPerUnit();
    if (std::abs(state.lastPixelsPerUnitUsed - pixelsPerUnit) <= kPixelsPerUnitTolerance) return;
    if (outlets_.scaleView->isVisible()) outlets_.scaleView->updateScale();
    state.lastPixelsPerUnitUsed = pixelsPerUnit;
}

void BuildViewController::inMetersChanged() {
    if (outlets_.scaleView->isVisible()) outlets_.scaleView->updateScale();
}

// --- Editing switches and the day light --------------------------------------------------

void BuildViewController::snapChanged() {
    outlets_.toolEditBar->magnetismButton()->setSelected(app_.getSnap());
}

void BuildViewController::wallCotationsDisplayedChanged() {
    outlets_.toolEditBar->quotationButton()->setSelected(app_.getWallCotationsDisplayed());
}

void BuildViewController::multiSelectionChanged() {
    outlets_.toolEditBar->multiSelectionButton()->setSelected(app_.getMultiSelection());
}

void BuildViewController::dayTimeSimulationFactorChanged() {
    // A hidden panel reads the value again when it is shown.
    if (!outlets_.settingsView->isVisible()) return;
    outlets_.settingsView->lightSlider()->setValue(app_.getDayTimeManager().getDayTimeFactor());
}

// --- The pipette -------------------------------------------------------------------------

void BuildViewController::lastPickedMaterialChanged() {
    if (app_.getLastMaterialPicked().empty()) return;
    // The message keeps the text it was given last: the pipette's, set as it was switched on.
    editorpanels::InfoView* info = outlets_.infoView;
    info->show();
    info->raise();
    toolkit::setAlpha(info, 1.0);
    toolkit::Animator::Timing timing;
    timing.delay = kInfoFadeDelay;
    timing.duration = kInfoFadeDuration;
    toolkit::Animator::shared().animate(info, "alpha", 0.0, timing);
    showPickedMaterial();
    toolkit::setAlpha(outlets_.toolBar, 1.0);
}

void BuildViewController::lastPickedOverlayColorIOSChanged() {}

} // namespace editor
