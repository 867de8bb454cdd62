/*
 * Draws three grey flare sprites from brightness formulas and writes them, together with six sky
 * pictures supplied by the engine, as WebP files. A sprite function hands its formula to one
 * sampling loop, which turns it into RGB pixels. Each picture then goes through one save helper,
 * and the first failure ends the run with its path in the caller's error string.
 */
#include "DataGenerator/SkyTextureGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Engine3D/Render/SkyTextures.h"
#include "Platform/ImageFile.h"

namespace tools {

namespace {

constexpr int kQuality = 95;

uint8_t byte(float value) {
    // Clamping comes first so that the rounded result fits a byte; 0.5 gives 127.5 and rounds to
    // 128.
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// A grey picture from a brightness function of the distance to the centre as (x, y) in
// [-1, 1], sampled at the pixel centres.
template <typename Brightness> platform::Image drawSprite(int size, Brightness brightness) {
    // The pixels start with undefined contents, which holds up only because the loops below write
    // all three bytes of each one.
    platform::Image image(size, size, platform::ImageLayout::kRGB, platform::Image::kUninitialised);
    for (int y = 0; y < size; ++y) {
        uint8_t* row = image.row(y);
        for (int x = 0; x < size; ++x) {
            // Half a pixel is added so the samples are symmetrical: with 64 pixels u runs from
            // -0.984 to 0.984.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = byte(brightness(u, v));
        }
    }
    return image;
}

// 1 inside `edge`, falling to 0 over `soft` beyond it.
float inside(float distance, float edge, float soft) {
    // With edge 0.9 and soft 0.1, a distance of 0.95 gives 0.5. `soft` must not be zero.
    return std::clamp((edge + soft - distance) / soft, 0.0f, 1.0f);
}

bool save(const platform::Image& image, const std::string& path, std::string* error) {
    // The source only points at the image's pixels, so the image has to live until the write
    // returns.
    const platform::PixelSource source{image.data(), image.width(), image.height(), image.bytesPerRow(),
                                       image.layout()};
    if (platform::ImageFile::saveImageToFile(source, {image.width(), image.height()}, path, kQuality))
        return true;
    *error = "cannot write " + path;
    return false;
}

} // namespace

platform::Image flareHalo(int size) {
    return drawSprite(size, [](float u, float v) {
        const float r = std::hypot(u, v);
        const float glow = 0.5f * std::exp(-6.0f * r * r);
        // The ring peaks at 0.6 for r = 0.75 and has dropped to 1/e of that at 0.81. The final
        // fade makes the corners fully black, so adding the sprite leaves no square outline.
        const float ring = 0.6f * std::exp(-std::pow((r - 0.75f) / 0.06f, 2.0f));
        return (glow + ring) * inside(r, 0.9f, 0.1f);
    });
}

platform::Image flarePlainCircle(int size) {
    return drawSprite(size, [](float u, float v) {
        const float r = std::hypot(u, v);
        // Brightness climbs from 0.55 at the centre to about 0.85 at r = 0.85, then fades to
        // nothing at 0.97.
        return (0.55f + 0.35f * r) * inside(r, 0.85f, 0.12f);
    });
}

platform::Image flareHexagon(int size) {
    return drawSprite(size, [](float u, float v) {
        // Distance to the centre measured across the sides: the largest projection on the
        // three side normals (30, 90 and 150 degrees).
        const float c = std::sqrt(3.0f) / 2.0f;
        // At (0.5, 0.8) the projections are 0.8, 0.833 and 0.033. The largest, 0.833, lies in the
        // fade and gives 0.7 * 0.67 = 0.47.
        const float across =
            std::max({std::fabs(v), std::fabs(c * u + 0.5f * v), std::fabs(c * u - 0.5f * v)});
        return 0.7f * inside(across, 0.8f, 0.1f);
    });
}

bool generateSkyTextures(const std::string& dataFolder, std::string* error) {
    const std::string folder = dataFolder + "/3D/";
    // The chain stops at the first failure: later files are not attempted and those already
    // written stay.
    return save(engine3D::skyTextures::clearSky(), folder + "clear_sky.webp", error) &&
           save(engine3D::skyTextures::sunGradient(), folder + "sun_gradient.webp", error) &&
           save(engine3D::skyTextures::stars(), folder + "stars2.webp", error) &&
           save(engine3D::skyTextures::sunDisk(), folder + "sun_disk.webp", error) &&
           save(engine3D::skyTextures::groundColours(), folder + "clear_sky_base.webp", error) &&
           save(engine3D::skyTextures::ambientColours(), folder + "sun_ambient_colors.webp", error) &&
           save(flareHalo(), folder + "flareHalo2.webp", error) &&
           save(flarePlainCircle(), folder + "flarePlainCircle.webp", error) &&
           save(flareHexagon(), folder + "flareHexagone.webp", error);
}

} // namespace tools
