/*
 * Decodes a picture once, keeps its top row as float colours, and answers lookups by linear
 * interpolation between neighbours. A failed load yields an empty strip, which can still be
 * sampled.
 */
#include "Engine3D/Sky/ColourStrip.h"

#include <cmath>
#include <memory>
#include <string_view>

#include "Platform/ImageFile.h"

namespace engine3D {

ColourStrip ColourStrip::load(const std::string& resourceName) {
    int width = 0;
    int height = 0;
    int hasAlpha = 0;
    const std::unique_ptr<std::uint8_t[]> pixels = platform::ImageFile::loadImage(
        "/" + resourceName, std::string_view(), width, height, hasAlpha, false);
    if (!pixels || width <= 0 || height <= 0) return {};
    return fromPixels(pixels.get(), width, hasAlpha != 0 ? 4 : 3);
}

ColourStrip ColourStrip::fromPixels(const std::uint8_t* pixels, int width, int bytesPerPixel) {
    std::vector<math::Vector3<float>> colours;
    // A negative width cast straight to size_t would become a huge reservation; here it gives an
    // empty strip.
    colours.reserve(static_cast<std::size_t>(width > 0 ? width : 0));
    for (int i = 0; i < width; ++i) {
        const std::uint8_t* pixel =
            pixels + static_cast<std::size_t>(i) * static_cast<std::size_t>(bytesPerPixel);
        colours.push_back({pixel[0] / 255.0f, pixel[1] / 255.0f, pixel[2] / 255.0f});
    }
    return ColourStrip(std::move(colours));
}

math::Vector3<float> ColourStrip::sample(float position) const {
    // Must come before size() - 1, which would wrap around on an empty strip.
    if (mColours.empty()) return kMissingColour;
    const float last = static_cast<float>(mColours.size() - 1);
    float t = position * last;
    // NaN fails both tests below and would make the index undefined: it reads the start.
    if (!(t > 0.0f)) t = 0.0f;
    if (t > last) t = last;
    // With 5 colours, position 0.6 gives t = 2.4: entries 2 and 3, weighted 0.6 and 0.4.
    const auto i0 = static_cast<std::size_t>(std::floor(t));
    const auto i1 = static_cast<std::size_t>(std::ceil(t));
    const float f = t - static_cast<float>(i0);
    if (i0 == i1) return mColours[i0];
    return mColours[i0] * (1.0f - f) + mColours[i1] * f;
}

} // namespace engine3D
