#pragma once
// A BrowserDelegate that writes every operation it gets into a CallLog, as "<name>
// <operation> <sender's object name>" ("browser didTapBackBrowserButton backButton"); a
// cell's pan with the recognizer's state and the drag path ("browser didPanObjectCell
// ObjCell began 0 3"), the detail back with the detail view's name after the button's.
// An optional hook runs before a note is written, so a test can look at the sender's
// state as the delegate finds it.

#include <functional>
#include <string>

#include "GUI/Bindings/Testing/CallLog.h"
#include "GUI/EditorPanels/BrowserDelegate.h"

class QObject;

namespace editorpanels::testing {

class RecordingBrowserDelegate : public BrowserDelegate {
public:
    explicit RecordingBrowserDelegate(bindings::testing::CallLog& log, std::string name = "browser");

    // Runs with the operation's name at every operation, before it is logged.
    std::function<void(const std::string& operation)> onOperation;

    void didTapSegmentedControl(toolkit::SegmentedControl* sender) override;
    void didTapBackBrowserButton(toolkit::Button* sender) override;
    void didTapTitleButton(toolkit::Button* sender) override;
    void didTapPipetteButton(toolkit::Button* sender) override;
    void didTapSearchButton(toolkit::Button* sender) override;
    void didTapDetailBackButton(toolkit::Button* sender, QWidget* detailView) override;
    void didTapArButton(toolkit::Button* sender) override;
    void didTapImportCameraButton(toolkit::Button* sender) override;
    void didTapImportLibraryButton(toolkit::Button* sender) override;
    void didPanObjectCell(ObjCell* cell, toolkit::GestureRecognizer* pan,
                          const toolkit::IndexPath& path) override;
    void didTapDeleteTextureButton(TextureCell* cell) override;
    void didPanTextureCell(TextureCell* cell, toolkit::GestureRecognizer* pan,
                           const toolkit::IndexPath& path) override;
    void didTapVRButtonFromDetailView() override;

protected:
    void note(const std::string& operation, const QObject* sender, const std::string& more = {});

    bindings::testing::CallLog& log_;
    std::string name_;
};

} // namespace editorpanels::testing
