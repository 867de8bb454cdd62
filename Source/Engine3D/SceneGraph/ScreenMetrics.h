#pragma once
// What the engine needs to know about the screen to turn physical distances into pixels:
// the platform's density, scale and device kind, and from them the one centimetre-to-pixel
// conversion of the application (the gesture recognizer's tap distance, picking's
// tolerances and the application's own conversion all use it). The core implements the
// queries from the platform facade (core::PlatformScreenMetrics) and hands it to the
// objects that measure; tests pass a screen of their own. Values are asked afresh at every
// use, so a change of screen is seen at once. Main thread.

#include <cstdint>

namespace engine3D {

class ScreenMetrics {
public:
    // Device kinds as the platform numbers them.
    static constexpr std::int32_t kDevicePhone = 1;
    static constexpr std::int32_t kDeviceTablet = 2;
    static constexpr std::int32_t kDeviceDesktop = 3;

    static constexpr double kInchesPerCentimeter = 0.39370078;

    // Screen dots per inch.
    virtual double getDpi() const = 0;
    // Points to pixels.
    virtual double getScreenScale() const = 0;
    // One of the device kinds above.
    virtual std::int32_t getDeviceType() const = 0;

    // A length on the screen, in pixels: centimetres x inches per centimetre x dots per
    // inch x screen scale, in double precision, rounded once to float.
    float centimetersToPixels(float centimeters) const {
        return static_cast<float>(static_cast<double>(centimeters) * kInchesPerCentimeter * getDpi() *
                                  getScreenScale());
    }

protected:
    ~ScreenMetrics() = default;
};

} // namespace engine3D
