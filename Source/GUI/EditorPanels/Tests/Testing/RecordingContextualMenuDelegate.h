#pragma once
// A ContextualMenuDelegate that writes every operation it gets into a CallLog, as
// "<name> <operation> <sender's object name>" ("menu didTapCopyButton copyButton").

#include <string>

#include "GUI/Bindings/Testing/CallLog.h"
#include "GUI/EditorPanels/ContextualMenuDelegate.h"

namespace editorpanels::testing {

class RecordingContextualMenuDelegate : public ContextualMenuDelegate {
public:
    explicit RecordingContextualMenuDelegate(bindings::testing::CallLog& log, std::string name = "menu");

    void didTapAltitudeButton(ContextualButton* sender) override;
    void didTapCopyButton(ContextualButton* sender) override;
    void didTapThicknessButton(ContextualButton* sender) override;
    void didTapHeightButton(ContextualButton* sender) override;
    void didTapOpacityButton(ContextualButton* sender) override;
    void didTapRenameRoomButton(ContextualButton* sender) override;
    void didTapContextualDeleteButton(ContextualButton* sender) override;

protected:
    void note(const std::string& operation, ContextualButton* sender);

    bindings::testing::CallLog& log_;
    std::string name_;
};

} // namespace editorpanels::testing
