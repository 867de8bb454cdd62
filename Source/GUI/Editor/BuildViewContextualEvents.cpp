// The contextual menu's events keep the selection's menu in step with the core: a button
// shown while its action is available, selected while its editing runs, and the value
// slider in the view while a wall's thickness or height, an object's altitude or the
// opacity is edited. The project manager's events are only traced here: the projects
// menu is the one that follows them.
#include <QApplication>
#include <iostream>

#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/ContextualMenuInterface.h"
#include "GUI/Editor/BuildViewController.h"
#include "GUI/EditorPanels/ContextualButton.h"
#include "GUI/EditorPanels/ContextualMenu.h"
#include "GUI/EditorPanels/SliderView.h"

namespace editor {

namespace {

using editorpanels::ContextualMenu;
using editorpanels::SliderMode;
using Interface = bindings::ContextualMenuInterface;

// std::endl flushes the stream, so a line is visible at once, even if the program stops right
// after it.
void trace(const char* line) {
    std::cout << line << std::endl;
}

// Gives the project events one common form; projectAdded prints "ProjectManagerDelegate --
// BuildViewController -- projectAdded".
void traceProjectManager(const char* event) {
    std::cout << "ProjectManagerDelegate -- BuildViewController -- " << event << std::endl;
}

} // namespace

// --- The shapes --------------------------------------------------------------------------

void BuildViewController::followAvailability(MenuButton button, MenuFlag flag) {
    // Both arguments are member pointers: one picks the button's accessor on the menu, the other
    // the core's getter. With mirrorButton and isMirroringAvailable, the mirror button is hidden
    // as soon as the getter answers false. The events carry no value, so the core is asked at the
    // time of the event.
    ContextualMenu* menu = outlets_.contextualMenu;
    (menu->*button)()->setHidden(!(app_.getContextualMenuInterface().*flag)());
    // Measured after the button is shown or hidden, because the height is fitted to the stack as
    // it stands at that moment.
    fitContextualMenuHeight();
}

void BuildViewController::followState(MenuButton button, MenuFlag flag) {
    // The selected look is taken from the core and not flipped, so a button that a tap has already
    // toggled ends up agreeing with the core. Visibility and height stay as they are.
    ContextualMenu* menu = outlets_.contextualMenu;
    (menu->*button)()->setSelected((app_.getContextualMenuInterface().*flag)());
}

bool BuildViewController::followSlider(MenuButton button, MenuFlag flag, SliderMode mode) {
    // Read once, so that the slider, the button and the returned value agree. The callers use the
    // result to decide whether a rename has to end.
    const bool editing = (app_.getContextualMenuInterface().*flag)();
    if (editing) {
        editorpanels::SliderView* slider = contextualSlider_.get();
        // Reparenting hides a widget, so it is done just when the slider is elsewhere, and show()
        // follows. showContextualSlider then hides the slider again to bring it in with its
        // dissolve.
        if (slider->parentWidget() != this) slider->setParent(this);
        slider->show();
        slider->raise();
        showContextualSlider(mode);
    } else {
        removeContextualSlider();
    }
    ContextualMenu* menu = outlets_.contextualMenu;
    (menu->*button)()->setSelected(editing);
    return editing;
}

// Having no parent is how the slider counts as not shown: contextualPanGesture tests the parent
// before it lets the menu be dragged, and placeContextualSlider before it moves the slider.
void BuildViewController::removeContextualSlider() {
    // Out of the view the screen owns it again; it is hidden with its parent gone.
    if (contextualSlider_->parentWidget()) contextualSlider_->setParent(nullptr);
}

void BuildViewController::endRenamingAndEditing() {
    // The core is told first that naming is over, then the text field loses the keyboard focus.
    // Used when the editing of a wall's dimension, thickness or height begins.
    app_.getContextualMenuInterface().endNameModification();
    endEditing();
}

void BuildViewController::endEditing() {
    // Focus elsewhere in the application is left alone. The screen is compared separately because
    // isAncestorOf answers false for the widget itself.
    QWidget* focused = QApplication::focusWidget();
    if (focused && (focused == this || isAncestorOf(focused))) focused->clearFocus();
}

// --- The selection -----------------------------------------------------------------------

void BuildViewController::hasSelectionChanged() {
    // hasSelection gives a number, not a yes or no. At zero there is nothing left for the slider
    // to edit, so it leaves before the menu's visibility is worked out.
    if (app_.getContextualMenuInterface().hasSelection() == 0) removeContextualSlider();
    refreshContextualMenuVisibility();
    endEditing();
}

void BuildViewController::selectionDebugTextChanged() {}

// This event and the other availability events that have a button share one path:
// followAvailability asks the core, hides or shows the button, then fits the menu's height.
void BuildViewController::isResetDimensionsAvailableChanged() {
    followAvailability(&ContextualMenu::resetDimensionsButton, &Interface::isResetDimensionsAvailable);
}

// The button named for the colour is the one that follows the reset of materials.
void BuildViewController::isResetMaterialsAvailableChanged() {
    followAvailability(&ContextualMenu::resetColorButton, &Interface::isResetMaterialsAvailable);
}

void BuildViewController::isScalingAvailableChanged() {
    // Shown again, the button tells at once whether scaling runs.
    editorpanels::ContextualButton* button = outlets_.contextualMenu->dimensionsButton();
    // Sets visibility and selection together, which followAvailability does not do; the height is
    // fitted last, once the visibility is known.
    Interface& menu = app_.getContextualMenuInterface();
    button->setHidden(!menu.isScalingAvailable());
    button->setSelected(menu.isScaling());
    fitContextualMenuHeight();
}

void BuildViewController::isScalingChanged() {
    followState(&ContextualMenu::dimensionsButton, &Interface::isScaling);
}

void BuildViewController::isWallDimensionAvailableChanged() {
    trace("----- ContextualMenuInterfaceDelegate BuildViewController - "
          "ContextualMenuInterface.isWallDimensionAvailableChanged() -----");
    followAvailability(&ContextualMenu::wallDimensionButton, &Interface::isWallDimensionAvailable);
}

void BuildViewController::isChangingWallDimensionChanged() {
    trace("----- ContextualMenuInterfaceDelegate BuildViewController - "
          "ContextualMenuInterface.isChangingWallDimensionChanged() -----");
    followState(&ContextualMenu::wallDimensionButton, &Interface::isWallDimensionChanging);
    // The start of the editing closes a rename that may be open; its end takes the dimension's
    // edition away. The core is asked again because followState returns nothing.
    if (app_.getContextualMenuInterface().isWallDimensionChanging())
        endRenamingAndEditing();
    else
        hideCotationEdition();
}

void BuildViewController::isMirroringAvailableChanged() {
    followAvailability(&ContextualMenu::mirrorButton, &Interface::isMirroringAvailable);
}

void BuildViewController::isMirroredChanged() {
    followState(&ContextualMenu::mirrorButton, &Interface::isMirrored);
}

void BuildViewController::isVisibleAvailableChanged() {
    followAvailability(&ContextualMenu::showButton, &Interface::isVisibleAvailable);
}

// Two flags drive this one button: isVisibleAvailable decides whether it is shown, isVisible
// whether it looks selected.
void BuildViewController::isVisibleChanged() {
    followState(&ContextualMenu::showButton, &Interface::isVisible);
}

// --- The walls' thickness and height, the object's altitude, the opacity ------------------

void BuildViewController::isChangingWallThicknessAvailableChanged() {
    followAvailability(&ContextualMenu::thicknessButton, &Interface::isChangingWallThicknessAvailable);
}

void BuildViewController::isChangingWallThicknessChanged() {
    // A wall's thickness or height ends a rename; the altitude and the opacity do not.
    if (followSlider(&ContextualMenu::thicknessButton, &Interface::isChangingWallThickness,
                     SliderMode::thickness))
        endRenamingAndEditing();
}

// The slider follows the value itself.
void BuildViewController::wallThicknessChanged() {}

void BuildViewController::isChangingWallHeightAvailableChanged() {
    followAvailability(&ContextualMenu::heightButton, &Interface::isChangingWallHeightAvailable);
}

void BuildViewController::isChangingWallHeightChanged() {
    // The same path as for the thickness, on the same slider; the height mode also makes
    // contextualSliderFrame place the panel lower.
    if (followSlider(&ContextualMenu::heightButton, &Interface::isChangingWallHeight, SliderMode::height))
        endRenamingAndEditing();
}

void BuildViewController::wallHeightChanged() {}
// The slider's range is set from its mode when showContextualSlider opens it, not from this event.
void BuildViewController::maximumWallHeightChanged() {}

void BuildViewController::isChangingObjectAltitudeAvailableChanged() {
    followAvailability(&ContextualMenu::altitudeButton, &Interface::isChangingObjectAltitudeAvailable);
}

void BuildViewController::isChangingObjectAltitudeChanged() {
    // The returned value is left unused on purpose: a rename in progress goes on while the
    // altitude is edited.
    followSlider(&ContextualMenu::altitudeButton, &Interface::isChangingObjectAltitude, SliderMode::altitude);
}

void BuildViewController::objectAltitudeChanged() {
    // The altitude is passed on to the slider from here. The call is valid while the slider is out
    // of the view too, since the screen keeps the object.
    contextualSlider_->refreshObjectAltitude();
}

void BuildViewController::maximumObjectAltitudeChanged() {}

void BuildViewController::isChangingOpacityAvailableChanged() {
    followAvailability(&ContextualMenu::opacityButton, &Interface::isChangingOpacityAvailable);
}

void BuildViewController::isChangingOpacityChanged() {
    // Opacity follows the altitude's pattern: slider and button, with no effect on a rename.
    followSlider(&ContextualMenu::opacityButton, &Interface::isChangingOpacity, SliderMode::opacity);
}

void BuildViewController::opacityChanged() {}

// --- Name, comment, ceiling, control points, copy ----------------------------------------

void BuildViewController::isRenameAvailableChanged() {
    followAvailability(&ContextualMenu::renameButton, &Interface::isRenameAvailable);
}

void BuildViewController::isChangingNameChanged() {
    // didTapRenameRoomButton reads the same flag, so a selected button is also one whose next tap
    // ends the renaming.
    followState(&ContextualMenu::renameButton, &Interface::isChangingName);
}

void BuildViewController::nameChanged() {}

// The comment's actions have no button of their own: only the menu's height follows.
void BuildViewController::isChangingCommentTextAvailableChanged() {
    fitContextualMenuHeight();
}

void BuildViewController::isChangingCommentTextChanged() {}
void BuildViewController::commentTextChanged() {}
void BuildViewController::commentScreenPositionChanged() {}

void BuildViewController::isChangingCommentColorAvailableChanged() {
    // As with the comment's text, no button changes here, just the height.
    fitContextualMenuHeight();
}

void BuildViewController::isChangingCommentColorChanged() {}
void BuildViewController::commentColorChanged() {}

void BuildViewController::isCeilingVisibleAvailableChanged() {
    followAvailability(&ContextualMenu::ceilingButton, &Interface::isCeilingVisibleAvailable);
}

void BuildViewController::isCeilingVisibleChanged() {
    followState(&ContextualMenu::ceilingButton, &Interface::isCeilingVisible);
}

void BuildViewController::isAddControlPointAvailableChanged() {
    // The angle button stands for adding a control point. It follows availability alone; the
    // enabled event below does not select it.
    followAvailability(&ContextualMenu::angleButton, &Interface::isAddControlPointAvailable);
}

void BuildViewController::isAddControlPointEnabledChanged() {}

void BuildViewController::isCopyObjectAvailableChanged() {
    // Availability shows the button, whereas readiness is checked at the tap:
    // copySelectedObjectToCopyView returns early when the core has no object ready.
    followAvailability(&ContextualMenu::copyButton, &Interface::isCopyObjectAvailable);
}

void BuildViewController::isCopyObjectReadyChanged() {}
void BuildViewController::isCopyOpeningReadyChanged() {}

// --- The project manager -----------------------------------------------------------------

void BuildViewController::projectAdded() {
    // From here to the end the events leave the screen's state alone, so they may arrive in
    // whatever order the project manager sends them.
    traceProjectManager("projectAdded");
}
void BuildViewController::projectRemoved() {
    traceProjectManager("projectRemoved");
}
void BuildViewController::projectRenamed() {
    traceProjectManager("projectRenamed");
}
void BuildViewController::directoryAdded() {
    traceProjectManager("directoryAdded");
}
void BuildViewController::directoryRemoved() {
    traceProjectManager("directoryRemoved");
}
void BuildViewController::directoryRenamed() {
    traceProjectManager("directoryRenamed");
}
void BuildViewController::currentProjectHasChanged() {
    traceProjectManager("currentProjectHasChanged");
}
// The event brings no index with it, so the trace can give no more than its name.
void BuildViewController::dataChangedIndex() {
    traceProjectManager("dataChangedIndex");
}
void BuildViewController::forceUpdateProjectList() {
    traceProjectManager("forceUpdateProjectList");
}
// The cloud's deletions and conflicts are traced like the rest; no list is refreshed on this
// screen.
void BuildViewController::cloudDeleteProjectsUpdated() {
    traceProjectManager("cloudDeleteProjectsUpdated");
}
void BuildViewController::cloudConflictProjectsUpdated() {
    traceProjectManager("cloudConflictProjectsUpdated");
}
void BuildViewController::cloudConflictDeviceNamesUpdated() {
    traceProjectManager("cloudConflictDeviceNamesUpdated");
}
void BuildViewController::cloudConflictLocalDatesUpdated() {
    traceProjectManager("cloudConflictLocalDatesUpdated");
}
void BuildViewController::cloudConflictCloudDatesUpdated() {
    traceProjectManager("cloudConflictCloudDatesUpdated");
}

} // namespace editor
