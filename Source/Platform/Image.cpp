/*
 * Owns pixel blocks and converts RGBA pixels in place between straight and premultiplied alpha.
 * Construction checks the size and row length before allocating, and sets the dimensions only once
 * it has a block.
 */
#include "Platform/Image.h"

#include <new>

namespace platform {

int bytesPerPixel(ImageLayout layout) {
    switch (layout) {
    case ImageLayout::kRGB:
        return 3;
    case ImageLayout::kRGBA:
        return 4;
    case ImageLayout::kGrey:
        break;
    }
    return 1;
}

namespace {

// x / 255 rounded to nearest, exact for every x up to 255 × 255.
inline uint8_t divideBy255(unsigned x) {
    // Adding 128 makes the shift round: 382 (1.498 × 255) gives 1, 383 (1.502 × 255) gives 2.
    x += 128;
    return static_cast<uint8_t>((x + (x >> 8)) >> 8);
}

} // namespace

void premultiplyAlpha(uint8_t* rgba, size_t count) {
    for (size_t i = 0; i < count; ++i, rgba += 4) {
        const unsigned a = rgba[3];
        if (a == 255) continue;
        rgba[0] = divideBy255(rgba[0] * a);
        rgba[1] = divideBy255(rgba[1] * a);
        rgba[2] = divideBy255(rgba[2] * a);
    }
}

// Not an exact inverse of premultiplyAlpha: colour 200 at alpha 128 is stored as 100 and comes
// back as 199. At alpha 0 the colour is lost and becomes 0.
void unpremultiplyAlpha(uint8_t* rgba, size_t count) {
    for (size_t i = 0; i < count; ++i, rgba += 4) {
        const unsigned a = rgba[3];
        if (a == 255) continue;
        for (int c = 0; c < 3; ++c) {
            // A colour above its alpha cannot be premultiplied; it saturates.
            const unsigned value = a == 0 ? 0 : (rgba[c] * 255u + a / 2) / a;
            rgba[c] = static_cast<uint8_t>(value > 255 ? 255 : value);
        }
    }
}

bool Image::isAcceptableSize(int64_t width, int64_t height) {
    // The sides are bounded first, so the product is only computed for sides within kMaxSide.
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

Image::Image(int width, int height, ImageLayout layout, int bytesPerRow, Fill fill) {
    // Rows may be padded but not short: a kRGB row of width 3 needs at least 9 bytes, and 12 is
    // accepted.
    if (!isAcceptableSize(width, height) || bytesPerRow < width * platform::bytesPerPixel(layout)) return;
    const size_t size = static_cast<size_t>(height) * static_cast<size_t>(bytesPerRow);
    // The allocation may fail for a large image; that is an empty image, never an exception.
    uint8_t* block = fill == kZeroed ? new (std::nothrow) uint8_t[size]() : new (std::nothrow) uint8_t[size];
    if (!block) return;
    pixels_.reset(block);
    width_ = width;
    height_ = height;
    layout_ = layout;
    bytesPerRow_ = bytesPerRow;
}

Image::Image(int width, int height, ImageLayout layout, Fill fill)
    : Image(width, height, layout, width * platform::bytesPerPixel(layout), fill) {}

std::unique_ptr<uint8_t[]> Image::releasePixels() {
    // The caller now owns the block and must read the dimensions before this call, as they are
    // zeroed here.
    width_ = height_ = bytesPerRow_ = 0;
    return std::move(pixels_);
}

} // namespace platform
