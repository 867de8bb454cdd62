#pragma once
// The screen the application runs on, as the platform facade describes it: its density,
// scale and device kind, asked afresh at every use. Without a registered facade it reads as
// an ordinary desktop monitor (96 dpi, scale 1). The application's centimetre conversion,
// its picking and the view's gesture recognizer all measure with it. Stateless; main thread.

#include <cstdint>

#include "Engine3D/SceneGraph/ScreenMetrics.h"

namespace core {

class PlatformScreenMetrics : public engine3D::ScreenMetrics {
public:
    // The density assumed while no platform facade is registered.
    static constexpr double kFallbackDpi = 96.0;

    double getDpi() const override;
    double getScreenScale() const override;
    std::int32_t getDeviceType() const override;
};

} // namespace core
