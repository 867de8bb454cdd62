#pragma once
// A raster image of ours: the pixel buffer that image files decode to and encode from,
// and the image that the user interface shows (the GUI turns it into a Qt image).
//
// 8 bits per component, rows top row first, `bytesPerRow` bytes apart (at least
// width × bytes per pixel). The layout says what a pixel holds.
//
// Owns its pixels; move-only. Not shared between threads while one of them writes.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

enum class ImageLayout : int {
    kRGB = 0,  // red, green, blue (3 bytes)
    kRGBA = 1, // red, green, blue, alpha, the colour premultiplied by alpha (4 bytes)
    kGrey = 2, // one grey byte
};

// 3, 4 or 1 bytes per pixel for the layout.
int bytesPerPixel(ImageLayout layout);

// Multiplies the colour of `count` RGBA pixels by their alpha, in place (rounded).
void premultiplyAlpha(uint8_t* rgba, size_t count);
// The reverse, for encoders whose files store straight alpha; a transparent pixel stays 0.
void unpremultiplyAlpha(uint8_t* rgba, size_t count);

class Image {
public:
    enum Fill { kUninitialised, kZeroed };

    Image() = default;
    // A block of height × bytesPerRow bytes; a zero, negative or too large size gives an
    // empty image (see isNull). Zeroed means fully transparent for RGBA.
    Image(int width, int height, ImageLayout layout, int bytesPerRow, Fill fill);
    // Tight rows (bytesPerRow = width × bytes per pixel).
    Image(int width, int height, ImageLayout layout, Fill fill);

    Image(Image&&) noexcept = default;
    Image& operator=(Image&&) noexcept = default;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    bool isNull() const { return !pixels_; }
    int width() const { return width_; }
    int height() const { return height_; }
    ImageLayout layout() const { return layout_; }
    int bytesPerRow() const { return bytesPerRow_; }
    int bytesPerPixel() const { return platform::bytesPerPixel(layout_); }
    size_t byteSize() const { return static_cast<size_t>(height_) * static_cast<size_t>(bytesPerRow_); }

    uint8_t* data() { return pixels_.get(); }
    const uint8_t* data() const { return pixels_.get(); }
    uint8_t* row(int y) { return pixels_.get() + static_cast<size_t>(y) * bytesPerRow_; }
    const uint8_t* row(int y) const { return pixels_.get() + static_cast<size_t>(y) * bytesPerRow_; }

    // Hands the pixel block to the caller, who frees it as an array; the image is empty
    // afterwards.
    std::unique_ptr<uint8_t[]> releasePixels();

    // Images larger than this are refused by every decoder and allocation here (64
    // megapixels, 256 MiB as RGBA; 16384 on a side), so that a file's header alone cannot
    // make the process allocate gigabytes.
    static constexpr int kMaxSide = 16384;
    static constexpr int64_t kMaxPixels = int64_t(1) << 26;
    static bool isAcceptableSize(int64_t width, int64_t height);

private:
    std::unique_ptr<uint8_t[]> pixels_;
    int width_ = 0;
    int height_ = 0;
    ImageLayout layout_ = ImageLayout::kRGBA;
    int bytesPerRow_ = 0;
};

} // namespace platform
