/*
 * Records the taps reported by a home bar as text, so that a test can check which operation came,
 * from which button and in what order. Every override does the same: it gives note() its own name
 * as a literal and passes the sender on. Nothing is kept here between calls; the lines gather in
 * the log given to the constructor.
 */
#include "GUI/EditorPanels/Tests/Testing/RecordingHomeBarDelegate.h"

#include "GUI/Toolkit/Button.h"

namespace editorpanels::testing {

// The name becomes the first word of each line, which tells recorders apart when several write to
// one log. The log itself is only referenced and must stay alive as long as this object.
RecordingHomeBarDelegate::RecordingHomeBarDelegate(bindings::testing::CallLog& log, std::string name)
    : log_(log), name_(std::move(name)) {}

// Reads the button's object name at the time of the call and writes "none" for a null button, as
// in "home didTapCloseButton none". The operation is not checked against the calling method, so
// renaming an override means changing its literal and the lines that tests expect.
void RecordingHomeBarDelegate::note(const std::string& operation, toolkit::Button* sender) {
    log_.add(name_ + " " + operation + " " +
             (sender ? sender->objectName().toStdString() : std::string("none")));
}

void RecordingHomeBarDelegate::didTapMenuButton(toolkit::Button* sender) {
    note("didTapMenuButton", sender);
}
void RecordingHomeBarDelegate::didTapCloseButton(toolkit::Button* sender) {
    note("didTapCloseButton", sender);
}
void RecordingHomeBarDelegate::didTapMenuBackButton(toolkit::Button* sender) {
    note("didTapMenuBackButton", sender);
}
// The one operation here without "Tap" in its name; the log shows it exactly so.
void RecordingHomeBarDelegate::didBackToProjectsMenu(toolkit::Button* sender) {
    note("didBackToProjectsMenu", sender);
}
void RecordingHomeBarDelegate::didTapImportPlanButton(toolkit::Button* sender) {
    note("didTapImportPlanButton", sender);
}
void RecordingHomeBarDelegate::didTapImportShareButton(toolkit::Button* sender) {
    note("didTapImportShareButton", sender);
}
void RecordingHomeBarDelegate::didTapVrButton(toolkit::Button* sender) {
    note("didTapVrButton", sender);
}
void RecordingHomeBarDelegate::didTapSettingsButton(toolkit::Button* sender) {
    note("didTapSettingsButton", sender);
}
void RecordingHomeBarDelegate::didTapHelpButton(toolkit::Button* sender) {
    note("didTapHelpButton", sender);
}
void RecordingHomeBarDelegate::didTapShareInCommunityButton(toolkit::Button* sender) {
    note("didTapShareInCommunityButton", sender);
}
void RecordingHomeBarDelegate::didTapShareProjectButton(toolkit::Button* sender) {
    note("didTapShareProjectButton", sender);
}
void RecordingHomeBarDelegate::didTapShareScreenshotButton(toolkit::Button* sender) {
    note("didTapShareScreenshotButton", sender);
}
void RecordingHomeBarDelegate::didTapPrintButton(toolkit::Button* sender) {
    note("didTapPrintButton", sender);
}
void RecordingHomeBarDelegate::didTapExport3dButton(toolkit::Button* sender) {
    note("didTapExport3dButton", sender);
}
void RecordingHomeBarDelegate::didTapArProjectButton(toolkit::Button* sender) {
    note("didTapArProjectButton", sender);
}
void RecordingHomeBarDelegate::didTapSelectedButton(toolkit::Button* sender) {
    note("didTapSelectedButton", sender);
}
void RecordingHomeBarDelegate::didTapWithSelectedButton(toolkit::Button* sender) {
    note("didTapWithSelectedButton", sender);
}
void RecordingHomeBarDelegate::didTapWithoutSelectedButton(toolkit::Button* sender) {
    note("didTapWithoutSelectedButton", sender);
}

} // namespace editorpanels::testing
