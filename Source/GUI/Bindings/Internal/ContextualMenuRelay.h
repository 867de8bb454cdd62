/*
 * Turns the core menu's change notices into calls on the screen that is the delegate at that
 * moment. The core menu calls one of the overrides, which names the delegate's message of the same
 * name; send() then reads the slot and makes the call. Nothing is stored, queued or merged on the
 * way, so messages arrive in the order the core menu gives them, within its own call. The slot is
 * shared with its owner, which may change the delegate between two notices.
 */
#pragma once
// The contextual menu's listener of the bridge: each of the core menu's 43 operations
// becomes the message of the same position to the ContextualMenuInterface wrapper's
// delegate of the moment (the menu it is handed is not passed on). Owned by the wrapper,
// which adds it to the core menu's list and takes it out before it ends. Main thread.

#include "Core/Tools/ContextualMenuInterfaceListener.h"
#include "GUI/Bindings/ContextualMenuInterfaceDelegate.h"
#include "GUI/Bindings/DelegateRegistration.h"

namespace bindings {

// Holds no state but the slot's reference, so a change of delegate needs no step here and the
// relay can stay in the core menu's list throughout.
class ContextualMenuRelay final : public core::ContextualMenuInterfaceListener {
public:
    // Takes the slot, not the delegate, so that a screen set after construction is found too. The
    // slot is kept by reference and must outlive the relay.
    explicit ContextualMenuRelay(const DelegateSlot<ContextualMenuInterfaceDelegate>& delegate)
        : mDelegate(delegate) {}
    ~ContextualMenuRelay() override = default;
    // The core menu's list knows one particular relay by address; a copy would not be in that list
    // and would receive nothing.
    ContextualMenuRelay(const ContextualMenuRelay&) = delete;
    ContextualMenuRelay& operator=(const ContextualMenuRelay&) = delete;

    // The delegate's message takes no argument and carries no value: it says only that something
    // changed, and the receiver has to read the new state for itself. The same holds for the
    // overrides below.
    void hasSelectionChanged(core::ContextualMenuInterface*) override {
        send(&ContextualMenuInterfaceDelegate::hasSelectionChanged);
    }
    void selectionDebugTextChanged(core::ContextualMenuInterface*) override {
        send(&ContextualMenuInterfaceDelegate::selectionDebugTextChanged);
    }
    void isResetDimensionsAvailableChanged(core::ContextualMenuInterface*) override {
        send(&ContextualMenuInterfaceDelegate::isResetDimensionsAvailableChanged);
    }
    void isResetMaterialsAvailableChanged(core::ContextualMenuInterface*) override {
        send(&ContextualMenuInterfaceDelegate::isResetMaterialsAvailableChanged);
    }
    void isScalingAvailableChanged(core::ContextualMenuInterface*) override {
        send(&ContextualMenuInterfaceDelegate::isScalingAvailableChanged);
    }
    void isScalingChanged(core::ContextualMenuInterface*) override {
        send(&ContextualMenuInterfaceDelegate::isScalingChanged);
    }
    void isWallDimensionAvailableChanged(core::ContextualMenuInterface*) override {
        send(&ContextualMenuInterfaceDelegate::isWallDimensionAvailableChanged);
    }
    void isChangingWallDimensionChanged(core::ContextualMenuInterface*) override {
        send(&ContextualMenuInterfaceDelegate::isChangingWallDimensionChanged);
    }
    void isMirroringAvailableChanged(core::ContextualMenuInterface*) override {
        send(&ContextualMenuInterfaceDelegate::isMirroringAvailableChanged);
    }
    void isMirroredChanged(core::ContextualMenuInterface*) override {
        send(&ContextualMenuInterfaceDelegate::isMirroredChanged);
    }
    void isVisibleAvailableChanged(core::ContextualMenuInterface*) override {
        send(&ContextualMenuInterfaceDelegate::isVisibleAvailableChanged);
    }
    void isVisibleChanged(core::ContextualMenuInterface*) override {
        send(&ContextualMenuInterfaceDelegate::isVisibleChanged);
    }
    // Availability, the changing state and the value itself have separate messages, here and for
    // the height, altitude, name, comment and opacity below. Each is passed on alone: one never
    // implies or triggers another, so a delegate showing all three must handle all three.
    void isChangingWallThicknessAvailableChanged(core::ContextualMenuInterface*) override {
        send(&ContextualMenuInterfaceDelegate::isChangingWallThicknessAvailableChanged);
    }
    void isChangingWallThicknessChanged(core::ContextualMenuInterface*) override {
        send(&ContextualMenuInterfaceDelegate::isChangingWallThicknessChanged);
    }
    void wallThicknessChanged(core::ContextualMenuInterface*) override {
        send(&ContextualMenuInterfaceDelegate::wallThicknessChanged);
    }
    void isChangingWallHeightAvailableChanged(core::ContextualMenuInterface*) override {
        send(&ContextualMenuInterfaceDelegate::isChangingWallHeightAvailableChanged);
    }
    void isChangingWallHeightChanged(core::ContextualMenuInterface*) override {
        send(&ContextualMenuInterfaceDelegate::isChangingWallHeightChanged);
    }
    void wallHeightChanged(core::ContextualMenuInterface*) override {
        send(&ContextualMenuInterfaceDelegate::wallHeightChanged);
    }
    // The limit has its own message apart from wallHeightChanged, so a new maximum is not
    // announced as a new height.
    void maximumWallHeightChanged(core::ContextualMenuInterface*) override {
        send(&ContextualMenuInterfaceDelegate::maximumWallHeightChanged);
    }
    void isChangingObjectAltitudeAvailableChanged(core::ContextualMenuInterface*) override {
        send(&ContextualMenuInterfaceDelegate::isChangingObjectAltitudeAvailableChanged);
    }
    void isChangingObjectAltitudeChanged(core::ContextualMenuInterface*) override {
        send(&ContextualMenuInterfaceDelegate::isChangingObjectAltitudeChanged);
    }
    void objectAltitudeChanged(core::ContextualMenuInterface*) override {
        send(&ContextualMenuInterfaceDelegate::objectAltitudeChanged);
    }
    void maximumObjectAltitudeChanged(core::ContextualMenuInterface*) override {
        send(&ContextualMenuInterfaceDelegate::maximumObjectAltitudeChanged);
    }
    void isRenameAvailableChanged(core::ContextualMenuInterface*) override {
        send(&ContextualMenuInterfaceDelegate::isRenameAvailableChanged);
    }
    void isChangingNameChanged(core::ContextualMenuInterface*) override {
        send(&ContextualMenuInterfaceDelegate::isChangingNameChanged);
    }
    void nameChanged(core::ContextualMenuInterface*) override {
        send(&ContextualMenuInterfaceDelegate::nameChanged);
    }
    void isChangingCommentTextAvailableChanged(core::ContextualMenuInterface*) override {
        send(&ContextualMenuInterfaceDelegate::isChangingCommentTextAvailableChanged);
    }
    void isChangingCommentTextChanged(core::ContextualMenuInterface*) override {
        send(&ContextualMenuInterfaceDelegate::isChangingCommentTextChanged);
    }
    void commentTextChanged(core::ContextualMenuInterface*) override {
        send(&ContextualMenuInterfaceDelegate::commentTextChanged);
    }
    // Passed on at each notice with no throttling, so the delegate's handler runs as often as the
    // core menu reports a move.
    void commentScreenPositionChanged(core::ContextualMenuInterface*) override {
        send(&ContextualMenuInterfaceDelegate::commentScreenPositionChanged);
    }
    void isChangingCommentColorAvailableChanged(core::ContextualMenuInterface*) override {
        send(&ContextualMenuInterfaceDelegate::isChangingCommentColorAvailableChanged);
    }
    void isChangingCommentColorChanged(core::ContextualMenuInterface*) override {
        send(&ContextualMenuInterfaceDelegate::isChangingCommentColorChanged);
    }
    void commentColorChanged(core::ContextualMenuInterface*) override {
        send(&ContextualMenuInterfaceDelegate::commentColorChanged);
    }
    void isCeilingVisibleAvailableChanged(core::ContextualMenuInterface*) override {
        send(&ContextualMenuInterfaceDelegate::isCeilingVisibleAvailableChanged);
    }
    void isCeilingVisibleChanged(core::ContextualMenuInterface*) override {
        send(&ContextualMenuInterfaceDelegate::isCeilingVisibleChanged);
    }
    void isAddControlPointAvailableChanged(core::ContextualMenuInterface*) override {
        send(&ContextualMenuInterfaceDelegate::isAddControlPointAvailableChanged);
    }
    void isAddControlPointEnabledChanged(core::ContextualMenuInterface*) override {
        send(&ContextualMenuInterfaceDelegate::isAddControlPointEnabledChanged);
    }
    void isChangingOpacityAvailableChanged(core::ContextualMenuInterface*) override {
        send(&ContextualMenuInterfaceDelegate::isChangingOpacityAvailableChanged);
    }
    void isChangingOpacityChanged(core::ContextualMenuInterface*) override {
        send(&ContextualMenuInterfaceDelegate::isChangingOpacityChanged);
    }
    void opacityChanged(core::ContextualMenuInterface*) override {
        send(&ContextualMenuInterfaceDelegate::opacityChanged);
    }
    void isCopyObjectAvailableChanged(core::ContextualMenuInterface*) override {
        send(&ContextualMenuInterfaceDelegate::isCopyObjectAvailableChanged);
    }
    void isCopyObjectReadyChanged(core::ContextualMenuInterface*) override {
        send(&ContextualMenuInterfaceDelegate::isCopyObjectReadyChanged);
    }
    // A new notice needs an override like this one and a delegate message with no parameters and
    // no result, the only shape send() accepts.
    void isCopyOpeningReadyChanged(core::ContextualMenuInterface*) override {
        send(&ContextualMenuInterfaceDelegate::isCopyOpeningReadyChanged);
    }

private:
    // The one way out to the screen. With screen A in the slot, nameChanged calls A's nameChanged;
    // once A's registration has ended, get() gives null and the same notice is dropped. Dropped
    // notices are not replayed, so a screen set later must read the current state when it starts.
    void send(void (ContextualMenuInterfaceDelegate::*message)()) {
        // The slot is read once per message, and neither the pointer nor the slot is used after
        // the call, so a delegate may clear or replace itself in the slot while handling the
        // message.
        if (ContextualMenuInterfaceDelegate* delegate = mDelegate.get()) (delegate->*message)();
    }

    // Const, so the relay can read the delegate but never set it; setting stays with the slot's
    // owner.
    const DelegateSlot<ContextualMenuInterfaceDelegate>& mDelegate;
};

} // namespace bindings
