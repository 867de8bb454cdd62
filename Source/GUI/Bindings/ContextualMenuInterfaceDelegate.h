#pragma once
// What the contextual menu tells the editor: one message per change of the menu's state,
// in the order of the core menu's listener, none carrying a value (the editor reads the
// new state back through ContextualMenuInterface). Every message is optional: a screen
// overrides what it shows. Sent synchronously, mostly from inside Application::update.
// Some states have a message and no reading operation (the selection's debug text, the
// comment's screen position and colour, the copy-opening readiness, whether a control
// point may be added): the editor reads those elsewhere.

namespace bindings {

class ContextualMenuInterfaceDelegate {
public:
    virtual ~ContextualMenuInterfaceDelegate() = default;

    virtual void hasSelectionChanged() {}
    virtual void selectionDebugTextChanged() {}
    virtual void isResetDimensionsAvailableChanged() {}
    virtual void isResetMaterialsAvailableChanged() {}
    virtual void isScalingAvailableChanged() {}
    virtual void isScalingChanged() {}
    virtual void isWallDimensionAvailableChanged() {}
    virtual void isChangingWallDimensionChanged() {}
    virtual void isMirroringAvailableChanged() {}
    virtual void isMirroredChanged() {}
    virtual void isVisibleAvailableChanged() {}
    virtual void isVisibleChanged() {}
    virtual void isChangingWallThicknessAvailableChanged() {}
    virtual void isChangingWallThicknessChanged() {}
    virtual void wallThicknessChanged() {}
    virtual void isChangingWallHeightAvailableChanged() {}
    virtual void isChangingWallHeightChanged() {}
    virtual void wallHeightChanged() {}
    virtual void maximumWallHeightChanged() {}
    virtual void isChangingObjectAltitudeAvailableChanged() {}
    virtual void isChangingObjectAltitudeChanged() {}
    virtual void objectAltitudeChanged() {}
    virtual void maximumObjectAltitudeChanged() {}
    virtual void isRenameAvailableChanged() {}
    virtual void isChangingNameChanged() {}
    virtual void nameChanged() {}
    virtual void isChangingCommentTextAvailableChanged() {}
    virtual void isChangingCommentTextChanged() {}
    virtual void commentTextChanged() {}
    virtual void commentScreenPositionChanged() {}
    virtual void isChangingCommentColorAvailableChanged() {}
    virtual void isChangingCommentColorChanged() {}
    virtual void commentColorChanged() {}
    virtual void isCeilingVisibleAvailableChanged() {}
    virtual void isCeilingVisibleChanged() {}
    virtual void isAddControlPointAvailableChanged() {}
    virtual void isAddControlPointEnabledChanged() {}
    virtual void isChangingOpacityAvailableChanged() {}
    virtual void isChangingOpacityChanged() {}
    virtual void opacityChanged() {}
    virtual void isCopyObjectAvailableChanged() {}
    virtual void isCopyObjectReadyChanged() {}
    virtual void isCopyOpeningReadyChanged() {}
};

} // namespace bindings
