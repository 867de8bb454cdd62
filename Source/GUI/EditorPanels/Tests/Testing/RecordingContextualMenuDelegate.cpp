/*
 * Writes contextual menu callbacks as lines in a call log that the test owns. Each override hands
 * its name and the tapped button to note(), which builds the line and adds it in the order of the
 * calls.
 */
#include "GUI/EditorPanels/Tests/Testing/RecordingContextualMenuDelegate.h"

#include "GUI/EditorPanels/ContextualButton.h"

namespace editorpanels::testing {

// The log is held by reference and has to live longer than the delegate.
RecordingContextualMenuDelegate::RecordingContextualMenuDelegate(bindings::testing::CallLog& log,
                                                                 std::string name)
    : log_(log), name_(std::move(name)) {}

void RecordingContextualMenuDelegate::note(const std::string& operation, ContextualButton* sender) {
    // A null sender is written as "none", which keeps three parts in the line: "menu
    // didTapCopyButton none". The parentheses limit the choice to the last part, since + binds
    // tighter than ?:.
    log_.add(name_ + " " + operation + " " + (sender ? sender->objectName().toStdString() : "none"));
}

void RecordingContextualMenuDelegate::didTapAltitudeButton(ContextualButton* sender) {
    note("didTapAltitudeButton", sender);
}
void RecordingContextualMenuDelegate::didTapCopyButton(ContextualButton* sender) {
    note("didTapCopyButton", sender);
}
void RecordingContextualMenuDelegate::didTapThicknessButton(ContextualButton* sender) {
    note("didTapThicknessButton", sender);
}
void RecordingContextualMenuDelegate::didTapHeightButton(ContextualButton* sender) {
    note("didTapHeightButton", sender);
}
void RecordingContextualMenuDelegate::didTapOpacityButton(ContextualButton* sender) {
    note("didTapOpacityButton", sender);
}
void RecordingContextualMenuDelegate::didTapRenameRoomButton(ContextualButton* sender) {
    note("didTapRenameRoomButton", sender);
}
void RecordingContextualMenuDelegate::didTapContextualDeleteButton(ContextualButton* sender) {
    note("didTapContextualDeleteButton", sender);
}

} // namespace editorpanels::testing
