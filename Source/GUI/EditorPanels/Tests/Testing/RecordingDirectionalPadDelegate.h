#pragma once
// A DirectionalPadDelegate that writes every operation it gets into a CallLog, as
// "<name> <operation>", a movement with its direction ("pad directionalPadMovedToPoint 1 -1").

#include <string>

#include "GUI/Bindings/Testing/CallLog.h"
#include "GUI/EditorPanels/DirectionalPadDelegate.h"

namespace editorpanels::testing {

class RecordingDirectionalPadDelegate : public DirectionalPadDelegate {
public:
    explicit RecordingDirectionalPadDelegate(bindings::testing::CallLog& log, std::string name = "pad");

    void directionalPadPressed() override;
    void directionalPadReleased() override;
    void directionalPadMovedToPoint(double x, double y) override;

private:
    bindings::testing::CallLog& log_;
    std::string name_;
};

} // namespace editorpanels::testing
