#pragma once
// The screen the input tests measure gestures on: a 160 dpi tablet at scale 1, so that the
// movement threshold is 16 px and the tap distance (half a centimetre) 31.5 px.

#include <cstdint>

#include "Engine3D/SceneGraph/ScreenMetrics.h"

namespace velmora_test {

class TabletScreen : public engine3D::ScreenMetrics {
public:
    double getDpi() const override { return 160.0; }
    double getScreenScale() const override { return 1.0; }
    std::int32_t getDeviceType() const override { return kDeviceTablet; }
};

} // namespace velmora_test
