#pragma once
// A plain RGBA picture of the data tools: tight rows, top row first, straight (not
// premultiplied) alpha, 8 bits per component. The generators draw into it and write it
// as WebP or PNG through the platform's image encoder.
//
// A value; one thread.

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

struct RgbaImage {
    RgbaImage() = default;
    RgbaImage(int width_, int height_)
        : width(width_), height(height_), pixels(static_cast<size_t>(width_) * height_ * 4, 0) {}

    uint8_t* at(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* at(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
    // Whether any pixel is less than opaque.
    bool hasAlpha() const;

    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

// Writes the picture in the format named by the path's extension (".webp", ".png",
// ".jpg"), creating the folders; `quality` 0 to 100 for the lossy formats. Pictures
// without transparency are written without an alpha channel. False on failure.
bool saveRgbaImage(const RgbaImage& image, const std::string& path, int quality);

// The picture of a file (any format the platform decodes), straight alpha; an empty
// picture (width 0) when it cannot be read.
RgbaImage loadRgbaImage(const std::string& path);

} // namespace tools
