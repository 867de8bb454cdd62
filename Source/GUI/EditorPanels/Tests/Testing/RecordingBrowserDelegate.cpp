/*
 * Turns browser callbacks into lines of text in a shared call log, so that a test can compare what
 * was reported, and in which order, with plain strings. Each override passes its own name and its
 * sender to note(), which calls the hook, builds the line and adds it to the log. The two cell
 * pans add the text that panText() makes.
 */
#include "GUI/EditorPanels/Tests/Testing/RecordingBrowserDelegate.h"

#include <QObject>
#include <QWidget>

#include "GUI/EditorPanels/ObjCell.h"
#include "GUI/EditorPanels/TextureCell.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/GestureRecognizer.h"
#include "GUI/Toolkit/IndexPath.h"
#include "GUI/Toolkit/SegmentedControl.h"

namespace editorpanels::testing {

namespace {

// Gives the state and the path as three words, section before item. A null recognizer still yields
// a full text: section 0, item 3 becomes "none 0 3".
std::string panText(toolkit::GestureRecognizer* pan, const toolkit::IndexPath& path) {
    const std::string state = pan ? toolkit::GestureRecognizer::stateName(pan->state()) : "none";
    return state + " " + std::to_string(path.section) + " " + std::to_string(path.item);
}

} // namespace

// Keeps a reference to the log, not a copy, so the log must outlive this delegate.
RecordingBrowserDelegate::RecordingBrowserDelegate(bindings::testing::CallLog& log, std::string name)
    : log_(log), name_(std::move(name)) {}

// A null sender or an empty `more` leaves out its word together with the space before it, so the
// number of words in a line varies.
void RecordingBrowserDelegate::note(const std::string& operation, const QObject* sender,
                                    const std::string& more) {
    // An empty std::function throws when called, so the hook is tested first.
    if (onOperation) onOperation(operation);
    std::string line = name_ + " " + operation;
    if (sender) line += " " + sender->objectName().toStdString();
    if (!more.empty()) line += " " + more;
    log_.add(line);
}

void RecordingBrowserDelegate::didTapSegmentedControl(toolkit::SegmentedControl* sender) {
    note("didTapSegmentedControl", sender);
}
void RecordingBrowserDelegate::didTapBackBrowserButton(toolkit::Button* sender) {
    note("didTapBackBrowserButton", sender);
}
void RecordingBrowserDelegate::didTapTitleButton(toolkit::Button* sender) {
    note("didTapTitleButton", sender);
}
void RecordingBrowserDelegate::didTapPipetteButton(toolkit::Button* sender) {
    note("didTapPipetteButton", sender);
}
void RecordingBrowserDelegate::didTapSearchButton(toolkit::Button* sender) {
    note("didTapSearchButton", sender);
}
void RecordingBrowserDelegate::didTapDetailBackButton(toolkit::Button* sender, QWidget* detailView) {
    // A null view is written as "none", while a null sender is dropped by note(); with both null
    // the line is "browser didTapDetailBackButton none".
    note("didTapDetailBackButton", sender, detailView ? detailView->objectName().toStdString() : "none");
}
void RecordingBrowserDelegate::didTapArButton(toolkit::Button* sender) {
    note("didTapArButton", sender);
}
void RecordingBrowserDelegate::didTapImportCameraButton(toolkit::Button* sender) {
    note("didTapImportCameraButton", sender);
}
void RecordingBrowserDelegate::didTapImportLibraryButton(toolkit::Button* sender) {
    note("didTapImportLibraryButton", sender);
}
void RecordingBrowserDelegate::didPanObjectCell(ObjCell* cell, toolkit::GestureRecognizer* pan,
                                                const toolkit::IndexPath& path) {
    note("didPanObjectCell", cell, panText(pan, path));
}
void RecordingBrowserDelegate::didTapDeleteTextureButton(TextureCell* cell) {
    note("didTapDeleteTextureButton", cell);
}
void RecordingBrowserDelegate::didPanTextureCell(TextureCell* cell, toolkit::GestureRecognizer* pan,
                                                 const toolkit::IndexPath& path) {
    note("didPanTextureCell", cell, panText(pan, path));
}
void RecordingBrowserDelegate::didTapVRButtonFromDetailView() {
    // There is no sender to name, so the line ends after the operation.
    note("didTapVRButtonFromDetailView", nullptr);
}

} // namespace editorpanels::testing
