#pragma once
// What the user interface hears of the contextual menu. Each operation only says that
// something changed; the receiver reads the new value back from the menu it is handed.
// Every operation does nothing by default, so a listener overrides only what it shows.
// The menu does not own its listeners. Main thread only.

namespace core {

class ContextualMenuInterface;

class ContextualMenuInterfaceListener {
public:
    virtual void hasSelectionChanged(ContextualMenuInterface* /*menu*/) {}
    virtual void selectionDebugTextChanged(ContextualMenuInterface* /*menu*/) {}
    virtual void isResetDimensionsAvailableChanged(ContextualMenuInterface* /*menu*/) {}
    virtual void isResetMaterialsAvailableChanged(ContextualMenuInterface* /*menu*/) {}
    virtual void isScalingAvailableChanged(ContextualMenuInterface* /*menu*/) {}
    virtual void isScalingChanged(ContextualMenuInterface* /*menu*/) {}
    virtual void isWallDimensionAvailableChanged(ContextualMenuInterface* /*menu*/) {}
    virtual void isChangingWallDimensionChanged(ContextualMenuInterface* /*menu*/) {}
    virtual void isMirroringAvailableChanged(ContextualMenuInterface* /*menu*/) {}
    virtual void isMirroredChanged(ContextualMenuInterface* /*menu*/) {}
    virtual void isVisibleAvailableChanged(ContextualMenuInterface* /*menu*/) {}
    virtual void isVisibleChanged(ContextualMenuInterface* /*menu*/) {}
    virtual void isChangingWallThicknessAvailableChanged(ContextualMenuInterface* /*menu*/) {}
    virtual void isChangingWallThicknessChanged(ContextualMenuInterface* /*menu*/) {}
    virtual void wallThicknessChanged(ContextualMenuInterface* /*menu*/) {}
    virtual void isChangingWallHeightAvailableChanged(ContextualMenuInterface* /*menu*/) {}
    virtual void isChangingWallHeightChanged(ContextualMenuInterface* /*menu*/) {}
    virtual void wallHeightChanged(ContextualMenuInterface* /*menu*/) {}
    virtual void maximumWallHeightChanged(ContextualMenuInterface* /*menu*/) {}
    virtual void isChangingObjectAltitudeAvailableChanged(ContextualMenuInterface* /*menu*/) {}
    virtual void isChangingObjectAltitudeChanged(ContextualMenuInterface* /*menu*/) {}
    virtual void objectAltitudeChanged(ContextualMenuInterface* /*menu*/) {}
    virtual void maximumObjectAltitudeChanged(ContextualMenuInterface* /*menu*/) {}
    virtual void isRenameAvailableChanged(ContextualMenuInterface* /*menu*/) {}
    virtual void isChangingNameChanged(ContextualMenuInterface* /*menu*/) {}
    virtual void nameChanged(ContextualMenuInterface* /*menu*/) {}
    virtual void isChangingCommentTextAvailableChanged(ContextualMenuInterface* /*menu*/) {}
    virtual void isChangingCommentTextChanged(ContextualMenuInterface* /*menu*/) {}
    virtual void commentTextChanged(ContextualMenuInterface* /*menu*/) {}
    virtual void commentScreenPositionChanged(ContextualMenuInterface* /*menu*/) {}
    virtual void isChangingCommentColorAvailableChanged(ContextualMenuInterface* /*menu*/) {}
    virtual void isChangingCommentColorChanged(ContextualMenuInterface* /*menu*/) {}
    virtual void commentColorChanged(ContextualMenuInterface* /*menu*/) {}
    virtual void isCeilingVisibleAvailableChanged(ContextualMenuInterface* /*menu*/) {}
    virtual void isCeilingVisibleChanged(ContextualMenuInterface* /*menu*/) {}
    virtual void isAddControlPointAvailableChanged(ContextualMenuInterface* /*menu*/) {}
    virtual void isAddControlPointEnabledChanged(ContextualMenuInterface* /*menu*/) {}
    virtual void isChangingOpacityAvailableChanged(ContextualMenuInterface* /*menu*/) {}
    virtual void isChangingOpacityChanged(ContextualMenuInterface* /*menu*/) {}
    virtual void opacityChanged(ContextualMenuInterface* /*menu*/) {}
    virtual void isCopyObjectAvailableChanged(ContextualMenuInterface* /*menu*/) {}
    virtual void isCopyObjectReadyChanged(ContextualMenuInterface* /*menu*/) {}
    virtual void isCopyOpeningReadyChanged(ContextualMenuInterface* /*menu*/) {}

protected:
    ContextualMenuInterfaceListener() = default;
    ContextualMenuInterfaceListener(const ContextualMenuInterfaceListener&) = default;
    ContextualMenuInterfaceListener& operator=(const ContextualMenuInterfaceListener&) = default;
    virtual ~ContextualMenuInterfaceListener() = default;
};

} // namespace core
