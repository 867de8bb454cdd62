#include "Engine3D/Render/SkyTextures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>

namespace engine3D::skyTextures {

namespace {

using Rgb = std::array<float, 3>;

Rgb mix(const Rgb& a, const Rgb& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t};
}

uint8_t byte(float value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// Fills an RGB picture from a colour function of (u, v) at the texel centres.
template <typename Colour> platform::Image draw(int width, int height, Colour colour) {
    platform::Image image(width, height, platform::ImageLayout::kRGB, platform::Image::kUninitialised);
    uint8_t* pixels = image.data();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb c = colour((static_cast<float>(x) + 0.5f) / static_cast<float>(width),
                                 (static_cast<float>(y) + 0.5f) / static_cast<float>(height));
            uint8_t* texel = pixels + (static_cast<std::size_t>(y) * width + x) * 3;
            texel[0] = byte(c[0]);
            texel[1] = byte(c[1]);
            texel[2] = byte(c[2]);
        }
    return image;
}

// Day, sunset and night colours blended over the sun-depth bands of the clear sky: day
// up to 0.38 (the sun 21.6° high), sunset held from 0.45 to 0.52 (9° above to 3.6° below
// the horizon), night from 0.57 (12.6° below, where twilight ends).
Rgb byDepth(float depth, const Rgb& day, const Rgb& sunset, const Rgb& night) {
    if (depth < 0.45f) return mix(day, sunset, (depth - 0.38f) / 0.07f);
    return mix(sunset, night, (depth - 0.52f) / 0.05f);
}

// One row of `width` colours, pixel x at depth x / (width − 1).
template <typename Colour> platform::Image drawStrip(int width, Colour colour) {
    const float last = static_cast<float>(width > 1 ? width - 1 : 1);
    return draw(width, 1,
                [&](float u, float) { return colour((u * static_cast<float>(width) - 0.5f) / last); });
}

} // namespace

platform::Image clearSky(int width, int height) {
    return draw(width, height, [](float depth, float elevation) {
        const Rgb day = mix({0.62f, 0.76f, 0.95f}, {0.22f, 0.42f, 0.86f}, elevation);
        const Rgb sunset = mix({0.96f, 0.46f, 0.18f}, {0.62f, 0.30f, 0.22f}, elevation);
        const Rgb night = mix({0.05f, 0.06f, 0.12f}, {0.01f, 0.02f, 0.06f}, elevation);
        return byDepth(depth, day, sunset, night);
    });
}

platform::Image sunGradient(int width, int height) {
    return draw(width, height, [](float depth, float nearness) {
        const Rgb day{1.0f, 0.95f, 0.85f};
        const Rgb sunset{1.0f, 0.55f, 0.25f};
        const Rgb colour = depth < 0.5f ? mix(day, sunset, (depth - 0.35f) / 0.15f) : sunset;
        // Gone once the sun is well below the horizon.
        const float strength = std::clamp((0.6f - depth) / 0.1f, 0.0f, 1.0f) * nearness * nearness;
        return Rgb{colour[0] * strength, colour[1] * strength, colour[2] * strength};
    });
}

platform::Image stars(int size) {
    platform::Image image(size, size, platform::ImageLayout::kRGB, platform::Image::kZeroed);
    std::minstd_rand generator(7321u);
    std::uniform_int_distribution<int> position(0, size - 1);
    std::uniform_int_distribution<int> brightness(140, 255);
    uint8_t* pixels = image.data();
    for (int i = 0; i < size * size / 40; ++i) {
        const std::size_t at =
            (static_cast<std::size_t>(position(generator)) * size + position(generator)) * 3;
        const auto value = static_cast<uint8_t>(brightness(generator));
        pixels[at] = pixels[at + 1] = pixels[at + 2] = value;
    }
    return image;
}

platform::Image sunDisk(int size) {
    return draw(size, size, [](float u, float v) {
        const float distance = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
        const float a = std::clamp((1.0f - distance) / 0.25f, 0.0f, 1.0f);
        return Rgb{a, a, a};
    });
}

platform::Image groundColours(int width) {
    // Grass and earth seen in daylight, reddened at sunset, nearly black at night.
    return drawStrip(width, [](float depth) {
        return byDepth(depth, {0.42f, 0.45f, 0.34f}, {0.40f, 0.29f, 0.21f}, {0.04f, 0.05f, 0.08f});
    });
}

platform::Image ambientColours(int width) {
    // A cool white by day, warm at sunset, a faint blue at night (the simulation keeps a
    // floor under it, so that the scene never goes black).
    return drawStrip(width, [](float depth) {
        return byDepth(depth, {0.50f, 0.52f, 0.56f}, {0.52f, 0.37f, 0.28f}, {0.05f, 0.06f, 0.11f});
    });
}

} // namespace engine3D::skyTextures
