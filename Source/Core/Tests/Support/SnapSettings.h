#pragma once
// The settings a snapping test or benchmark needs: metres, the default skin and a snap flag
// (on unless asked otherwise) that the test sets directly and that gestures may suspend
// and restore through setSnap. Registered while it lives. Main thread only.

#include <string>

#include "Core/SettingsSource.h"

namespace velmora_test {

class SnapSettings : public core::SettingsSource {
public:
    explicit SnapSettings(bool on = true) : snap(on) { setInstance(this); }
    bool getInMeters() override { return true; }
    std::string getSkin() override { return "TervaneDefault"; }
    bool getSnap() override { return snap; }
    void setSnap(bool on) override { snap = on; }
    void addListener(core::SettingsListener*) override {}
    void removeListener(core::SettingsListener*) override {}

    bool snap;
};

} // namespace velmora_test
