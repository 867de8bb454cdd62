#pragma once
// What the core tells the screen that drives the editor, through GlobalListener. Every
// message is optional (an empty body: a screen overrides what it needs) and, but for
// three, carries nothing: the delegate reads the new state back through Application.
// Messages arrive on the main thread, synchronously, often from inside Application::update.

#include <cstdint>

#include "GUI/Bindings/Types.h"

namespace bindings {

class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;

    virtual void repaintRequested() {}
    virtual void currentToolChanged() {}
    virtual void enterEditionModeState() {}
    virtual void currentStoreyIndexChanged() {}
    virtual void storeyCountChanged() {}
    virtual void indoorAreaSizeChanged() {}
    virtual void isUndoableChanged() {}
    virtual void isRedoableChanged() {}
    virtual void hasCommandGroupChanged() {}
    virtual void compassCameraOrientationChanged() {}
    virtual void planOrientationChanged() {}
    virtual void perspectiveCameraStateChanged() {}
    virtual void orthoScaleChanged() {}
    virtual void cameraTransformChanged() {}
    virtual void inMetersChanged() {}
    virtual void snapChanged() {}
    virtual void wallCotationsDisplayedChanged() {}
    virtual void multiSelectionChanged() {}
    virtual void dayTimeSimulationFactorChanged() {}
    virtual void lastPickedMaterialChanged() {}
    virtual void lastPickedOverlayColorChanged() {}
    virtual void lastPickedOverlayColorIOSChanged() {}
    virtual void editCotationChanged() {}
    virtual void hideCotationEdition() {}
    // The length of the wall dimension being edited.
    virtual void editWallCotationChangedWithValue(float /*value*/) {}
    virtual void tutorialStepFinishedWithStep(std::int32_t /*step*/, std::int32_t /*result*/) {}
    virtual void roomCotationEditedWithValidity(Validity /*validity*/) {}
    virtual void objectMoved() {}
    virtual void objectRotated() {}
    virtual void objectScaled() {}
    virtual void materialDroped() {}
    virtual void storeyUp() {}
    virtual void roofScaled() {}
    virtual void roofLowered() {}
    virtual void roofLoweredFailed() {}
    virtual void storeyDown() {}
};

} // namespace bindings
