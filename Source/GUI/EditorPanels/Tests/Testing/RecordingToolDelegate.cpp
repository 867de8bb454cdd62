/*
 * Records what a tool bar reports, including whether the button was selected at that moment. Most
 * overrides go through note(), which reads the state from the sender; the storey-up and surface
 * operations write their lines themselves because they carry other data.
 */
#include "GUI/EditorPanels/Tests/Testing/RecordingToolDelegate.h"

#include "GUI/Toolkit/Button.h"

namespace editorpanels::testing {

RecordingToolDelegate::RecordingToolDelegate(bindings::testing::CallLog& log, std::string name)
    : log_(log), name_(std::move(name)) {}

// The selected state is read during the call, so the line shows whether the bar changed the button
// before or after telling its delegate.
void RecordingToolDelegate::note(const std::string& operation, toolkit::Button* sender) {
    std::string line = name_ + " " + operation;
    // Without a sender there is no state to read, so the line ends in "none", with neither
    // "selected" nor "cleared".
    if (sender)
        line += " " + sender->objectName().toStdString() + (sender->isSelected() ? " selected" : " cleared");
    else
        line += " none";
    log_.add(line);
}

void RecordingToolDelegate::didTapTerrainButton(toolkit::Button* sender) {
    note("didTapTerrainButton", sender);
}
void RecordingToolDelegate::didTapWallButton(toolkit::Button* sender) {
    note("didTapWallButton", sender);
}
void RecordingToolDelegate::didTapRoomButton(toolkit::Button* sender) {
    note("didTapRoomButton", sender);
}
void RecordingToolDelegate::didTapArchitectureButton(toolkit::Button* sender) {
    note("didTapArchitectureButton", sender);
}
void RecordingToolDelegate::didTapObjectsButton(toolkit::Button* sender) {
    note("didTapObjectsButton", sender);
}
void RecordingToolDelegate::didTapTexturesButton(toolkit::Button* sender) {
    note("didTapTexturesButton", sender);
}
void RecordingToolDelegate::didTapMagnetismButton(toolkit::Button* sender) {
    note("didTapMagnetismButton", sender);
}
void RecordingToolDelegate::didTapQuotationButton(toolkit::Button* sender) {
    note("didTapQuotationButton", sender);
}
void RecordingToolDelegate::didTapMultiSelectionButton(toolkit::Button* sender) {
    note("didTapMultiSelectionButton", sender);
}
// Bypasses note() because the last word is the flag and not the button's state: a null sender with
// false gives "tool didTapUpButton none false".
void RecordingToolDelegate::didTapUpButton(toolkit::Button* sender, bool unlockStorey) {
    log_.add(name_ + " didTapUpButton " +
             (sender ? sender->objectName().toStdString() : std::string("none")) +
             (unlockStorey ? " true" : " false"));
}
void RecordingToolDelegate::didTapCameraButton(toolkit::Button* sender) {
    note("didTapCameraButton", sender);
}
void RecordingToolDelegate::didTapLockButton(toolkit::Button* sender) {
    note("didTapLockButton", sender);
}
void RecordingToolDelegate::didTapUndoButton(toolkit::Button* sender) {
    note("didTapUndoButton", sender);
}
void RecordingToolDelegate::didTapRedoButton(toolkit::Button* sender) {
    note("didTapRedoButton", sender);
}
// The recognizer is ignored, so the line is just the name and the operation, whether or not one
// was passed.
void RecordingToolDelegate::didTapSurfaceView(toolkit::TapRecognizer*) {
    log_.add(name_ + " didTapSurfaceView");
}

} // namespace editorpanels::testing
