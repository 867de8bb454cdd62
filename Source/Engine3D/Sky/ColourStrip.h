#pragma once
// A row of colours looked up by a position from 0 to 1, blending the two nearest
// entries: the ground and ambient colours of the outdoor scene by the sun's depth. Entry
// i of N stands at position i / (N − 1), so the first and last entries are the ends.
//
// Each strip is indexed by its own length, so strips of different lengths can be used
// side by side; a position outside [0, 1] (or NaN) reads the nearer end (the first
// entry for NaN). An empty strip, left by a picture that could not be read, gives the
// constant kMissingColour at every position.
//
// A plain value; any thread.

#include <cstdint>
#include <string>
#include <vector>

#include "Math/Vector3.h"

namespace engine3D {

class ColourStrip {
public:
    // Mid grey: neither lights nor darkens the scene much.
    static constexpr math::Vector3<float> kMissingColour{0.5f, 0.5f, 0.5f};

    ColourStrip() = default;
    explicit ColourStrip(std::vector<math::Vector3<float>> colours) : mColours(std::move(colours)) {}

    // The first row of a picture shipped with the application ("3D/clear_sky_base.webp"):
    // each pixel becomes (r, g, b) / 255. An empty strip when the picture cannot be read
    // (the image loader logs why).
    static ColourStrip load(const std::string& resourceName);
    // `width` pixels of `bytesPerPixel` bytes (3 or 4; red, green and blue first).
    static ColourStrip fromPixels(const std::uint8_t* pixels, int width, int bytesPerPixel);

    // The colour at `position`.
    math::Vector3<float> sample(float position) const;

    std::size_t size() const { return mColours.size(); }
    bool empty() const { return mColours.empty(); }
    const std::vector<math::Vector3<float>>& colours() const { return mColours; }

private:
    std::vector<math::Vector3<float>> mColours;
};

} // namespace engine3D
