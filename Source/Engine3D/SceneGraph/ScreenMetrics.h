#pragma once
// What the gesture recognizer needs to know about the screen to turn physical distances
// into pixels: the platform's density, scale and device kind, and the application's
// centimetre-to-pixel conversion. The core implements it (from the platform facade and the
// application) and hands it to the component that owns a recognizer; tests pass a fake.
// Values are asked afresh at every use, so a change of screen is seen at once. Main thread.

#include <cstdint>

namespace engine3D {

class ScreenMetrics {
public:
    // Device kinds as the platform numbers them.
    static constexpr std::int32_t kDevicePhone = 1;
    static constexpr std::int32_t kDeviceTablet = 2;
    static constexpr std::int32_t kDeviceDesktop = 3;

    // Screen dots per inch.
    virtual double getDpi() const = 0;
    // Points to pixels.
    virtual double getScreenScale() const = 0;
    // One of the device kinds above.
    virtual std::int32_t getDeviceType() const = 0;
    // The application's conversion of a length on the screen into pixels.
    virtual float centimetersToPixels(float centimeters) const = 0;

protected:
    ~ScreenMetrics() = default;
};

} // namespace engine3D
