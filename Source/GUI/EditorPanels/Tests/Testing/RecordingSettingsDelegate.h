#pragma once
// A SettingsDelegate that writes every operation it gets into a CallLog, as "<name>
// <operation> <sender's object name>" ("settings didChangeScaleView scaleSwitch").

#include <string>

#include "GUI/Bindings/Testing/CallLog.h"
#include "GUI/EditorPanels/SettingsDelegate.h"

class QObject;

namespace editorpanels::testing {

class RecordingSettingsDelegate : public SettingsDelegate {
public:
    explicit RecordingSettingsDelegate(bindings::testing::CallLog& log, std::string name = "settings");

    void didTapStateSegmentedControl(toolkit::SegmentedControl* sender) override;
    void didChangeDirectionalPad(toolkit::Switch* sender) override;
    void didTapMeasureUnitsSegmentedControl(toolkit::SegmentedControl* sender) override;
    void didChangeScaleView(toolkit::Switch* sender) override;
    void didTapCreditsButton(toolkit::Button* sender) override;

protected:
    void note(const std::string& operation, const QObject* sender);

    bindings::testing::CallLog& log_;
    std::string name_;
};

} // namespace editorpanels::testing
