/*
 * Turns each menu notification into one line of text in a CallLog that the caller owns. Every
 * override hands its own message name to note(), which puts the delegate's name in front and
 * appends the line, so the log keeps the order in which messages arrived. Nothing is filtered,
 * merged or answered: a message sent twice gives two lines. The log is held by reference and must
 * outlive the delegate.
 */
#pragma once
// A contextual-menu delegate that writes every message it gets into a CallLog, as
// "<name> <message>" ("menu wallThicknessChanged"). Open to subclassing.

#include <string>
#include <utility>

#include "GUI/Bindings/ContextualMenuInterfaceDelegate.h"
#include "GUI/Bindings/Testing/CallLog.h"

namespace bindings::testing {

class RecordingContextualMenuDelegate : public ContextualMenuInterfaceDelegate {
public:
    // The name tells delegates apart when several share one log; with the default, nameChanged()
    // is logged as "menu nameChanged". It is taken by value and moved into the member, while the
    // log is only referred to.
    RecordingContextualMenuDelegate(CallLog& log, std::string name = "menu")
        : mLog(log), mName(std::move(name)) {}

    // Here and in the overrides below, the literal repeats the method's name by hand. Renaming a
    // method therefore means changing its string too, and any expected log lines with it.
    void hasSelectionChanged() override { note("hasSelectionChanged"); }
    // Only the fact of the change is logged. The message carries no text, so a test that needs the
    // new value must read it elsewhere.
    void selectionDebugTextChanged() override { note("selectionDebugTextChanged"); }
    void isResetDimensionsAvailableChanged() override { note("isResetDimensionsAvailableChanged"); }
    void isResetMaterialsAvailableChanged() override { note("isResetMaterialsAvailableChanged"); }
    void isScalingAvailableChanged() override { note("isScalingAvailableChanged"); }
    void isScalingChanged() override { note("isScalingChanged"); }
    void isWallDimensionAvailableChanged() override { note("isWallDimensionAvailableChanged"); }
    void isChangingWallDimensionChanged() override { note("isChangingWallDimensionChanged"); }
    void isMirroringAvailableChanged() override { note("isMirroringAvailableChanged"); }
    void isMirroredChanged() override { note("isMirroredChanged"); }
    void isVisibleAvailableChanged() override { note("isVisibleAvailableChanged"); }
    void isVisibleChanged() override { note("isVisibleChanged"); }
    // Differs from isChangingWallThicknessChanged below only by "Available"; the two give separate
    // lines, so compare whole entries.
    void isChangingWallThicknessAvailableChanged() override {
        note("isChangingWallThicknessAvailableChanged");
    }
    void isChangingWallThicknessChanged() override { note("isChangingWallThicknessChanged"); }
    void wallThicknessChanged() override { note("wallThicknessChanged"); }
    void isChangingWallHeightAvailableChanged() override { note("isChangingWallHeightAvailableChanged"); }
    void isChangingWallHeightChanged() override { note("isChangingWallHeightChanged"); }
    void wallHeightChanged() override { note("wallHeightChanged"); }
    void maximumWallHeightChanged() override { note("maximumWallHeightChanged"); }
    void isChangingObjectAltitudeAvailableChanged() override {
        note("isChangingObjectAltitudeAvailableChanged");
    }
    void isChangingObjectAltitudeChanged() override { note("isChangingObjectAltitudeChanged"); }
    void objectAltitudeChanged() override { note("objectAltitudeChanged"); }
    void maximumObjectAltitudeChanged() override { note("maximumObjectAltitudeChanged"); }
    void isRenameAvailableChanged() override { note("isRenameAvailableChanged"); }
    void isChangingNameChanged() override { note("isChangingNameChanged"); }
    void nameChanged() override { note("nameChanged"); }
    void isChangingCommentTextAvailableChanged() override { note("isChangingCommentTextAvailableChanged"); }
    void isChangingCommentTextChanged() override { note("isChangingCommentTextChanged"); }
    void commentTextChanged() override { note("commentTextChanged"); }
    void commentScreenPositionChanged() override { note("commentScreenPositionChanged"); }
    void isChangingCommentColorAvailableChanged() override { note("isChangingCommentColorAvailableChanged"); }
    void isChangingCommentColorChanged() override { note("isChangingCommentColorChanged"); }
    void commentColorChanged() override { note("commentColorChanged"); }
    void isCeilingVisibleAvailableChanged() override { note("isCeilingVisibleAvailableChanged"); }
    void isCeilingVisibleChanged() override { note("isCeilingVisibleChanged"); }
    void isAddControlPointAvailableChanged() override { note("isAddControlPointAvailableChanged"); }
    void isAddControlPointEnabledChanged() override { note("isAddControlPointEnabledChanged"); }
    void isChangingOpacityAvailableChanged() override { note("isChangingOpacityAvailableChanged"); }
    void isChangingOpacityChanged() override { note("isChangingOpacityChanged"); }
    void opacityChanged() override { note("opacityChanged"); }
    void isCopyObjectAvailableChanged() override { note("isCopyObjectAvailableChanged"); }
    void isCopyObjectReadyChanged() override { note("isCopyObjectReadyChanged"); }
    void isCopyOpeningReadyChanged() override { note("isCopyOpeningReadyChanged"); }

protected:
    // The single place where a line is built: name, one space, message. Being protected, it lets a
    // subclass log extra lines under the same prefix. A subclass that overrides a message loses
    // its line unless it calls the base method or note() itself.
    void note(const std::string& message) { mLog.add(mName + " " + message); }

private:
    // A reference, so it cannot be pointed at another log later, and the delegate cannot be
    // copy-assigned.
    CallLog& mLog;
    std::string mName;
};

} // namespace bindings::testing
