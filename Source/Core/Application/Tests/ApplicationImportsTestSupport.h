#pragma once
// What the import tests share: a picture read back with its size and its colours at given
// points.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Platform/ImageFile.h"

namespace imports_test {

struct Rgb {
    int r, g, b;
};

// A decoded image with its pixel colours at given points.
struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<Rgb> samples;
};

inline Decoded decode(const std::string& path, const std::string& bytes,
                      const std::vector<std::pair<int, int>>& points) {
    Decoded out;
    int alpha = 0;
    const auto pixels = platform::ImageFile::loadImage(path, bytes, out.width, out.height, alpha, false);
    if (pixels == nullptr) return out;
    const int stride = alpha != 0 ? 4 : 3;
    for (const auto& [x, y] : points) {
        const uint8_t* p = &pixels[(static_cast<std::size_t>(y) * out.width + x) * stride];
        out.samples.push_back({p[0], p[1], p[2]});
    }
    return out;
}

} // namespace imports_test
