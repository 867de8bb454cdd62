/*
 * Logs changes made in a settings panel as text lines, one for each callback. The senders are of
 * different control types, so note() takes them as QObject; the Toolkit headers are needed here
 * because that conversion requires the complete classes.
 */
#include "GUI/EditorPanels/Tests/Testing/RecordingSettingsDelegate.h"

#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/SegmentedControl.h"
#include "GUI/Toolkit/Switch.h"

namespace editorpanels::testing {

RecordingSettingsDelegate::RecordingSettingsDelegate(bindings::testing::CallLog& log, std::string name)
    : log_(log), name_(std::move(name)) {}

// Only the object name is recorded, or "none" for a null sender. The new position of a switch or
// the chosen segment is not in the line, so a test has to read it from the control.
void RecordingSettingsDelegate::note(const std::string& operation, const QObject* sender) {
    log_.add(name_ + " " + operation + " " +
             (sender ? sender->objectName().toStdString() : std::string("none")));
}

void RecordingSettingsDelegate::didTapStateSegmentedControl(toolkit::SegmentedControl* sender) {
    note("didTapStateSegmentedControl", sender);
}
void RecordingSettingsDelegate::didChangeDirectionalPad(toolkit::Switch* sender) {
    note("didChangeDirectionalPad", sender);
}
void RecordingSettingsDelegate::didTapMeasureUnitsSegmentedControl(toolkit::SegmentedControl* sender) {
    note("didTapMeasureUnitsSegmentedControl", sender);
}
void RecordingSettingsDelegate::didChangeScaleView(toolkit::Switch* sender) {
    note("didChangeScaleView", sender);
}
void RecordingSettingsDelegate::didTapCreditsButton(toolkit::Button* sender) {
    note("didTapCreditsButton", sender);
}

} // namespace editorpanels::testing
