#pragma once
// A ToolDelegate that writes every operation it gets into a CallLog, as "<name>
// <operation> <sender's object name> <selected|cleared>" ("tool didTapRoomButton
// roomButton selected"): the sender's selected state as the bar left it. The storey-up
// report ends with the core's answer instead ("tool didTapUpButton upButton true").

#include <string>

#include "GUI/Bindings/Testing/CallLog.h"
#include "GUI/EditorPanels/ToolDelegate.h"

namespace editorpanels::testing {

class RecordingToolDelegate : public ToolDelegate {
public:
    explicit RecordingToolDelegate(bindings::testing::CallLog& log, std::string name = "tool");

    void didTapTerrainButton(toolkit::Button* sender) override;
    void didTapWallButton(toolkit::Button* sender) override;
    void didTapRoomButton(toolkit::Button* sender) override;
    void didTapArchitectureButton(toolkit::Button* sender) override;
    void didTapObjectsButton(toolkit::Button* sender) override;
    void didTapTexturesButton(toolkit::Button* sender) override;
    void didTapMagnetismButton(toolkit::Button* sender) override;
    void didTapQuotationButton(toolkit::Button* sender) override;
    void didTapMultiSelectionButton(toolkit::Button* sender) override;
    void didTapUpButton(toolkit::Button* sender, bool unlockStorey) override;
    void didTapCameraButton(toolkit::Button* sender) override;
    void didTapLockButton(toolkit::Button* sender) override;
    void didTapUndoButton(toolkit::Button* sender) override;
    void didTapRedoButton(toolkit::Button* sender) override;
    void didTapSurfaceView(toolkit::TapRecognizer* sender) override;

protected:
    void note(const std::string& operation, toolkit::Button* sender);

    bindings::testing::CallLog& log_;
    std::string name_;
};

} // namespace editorpanels::testing
