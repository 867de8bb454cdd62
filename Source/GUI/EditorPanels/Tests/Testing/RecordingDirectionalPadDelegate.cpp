/*
 * Logs the presses, releases and movements of a directional pad as text lines, in the order they
 * arrive; no sender is passed, so the name prefix alone tells which recorder wrote a line.
 */
#include "GUI/EditorPanels/Tests/Testing/RecordingDirectionalPadDelegate.h"

#include <QString>

namespace editorpanels::testing {

RecordingDirectionalPadDelegate::RecordingDirectionalPadDelegate(bindings::testing::CallLog& log,
                                                                 std::string name)
    : log_(log), name_(std::move(name)) {}

void RecordingDirectionalPadDelegate::directionalPadPressed() {
    log_.add(name_ + " directionalPadPressed");
}

void RecordingDirectionalPadDelegate::directionalPadReleased() {
    log_.add(name_ + " directionalPadReleased");
}

void RecordingDirectionalPadDelegate::directionalPadMovedToPoint(double x, double y) {
    // QString::number drops trailing zeros and keeps six significant digits, so 1.0 is logged as
    // "1" and 0.5 as "0.5", where std::to_string would give "1.000000".
    log_.add(name_ + " directionalPadMovedToPoint " + QString::number(x).toStdString() + " " +
             QString::number(y).toStdString());
}

} // namespace editorpanels::testing
