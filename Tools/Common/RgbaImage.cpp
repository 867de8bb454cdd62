/*
 * Moves pictures between RgbaImage's straight alpha and the layouts of the platform's codec.
 * Saving picks premultiplied RGBA or plain RGB by the picture's content; loading brings three- or
 * four-byte pixels back to RGBA.
 */
#include "Common/RgbaImage.h"

#include "Platform/Image.h"
#include "Platform/ImageFile.h"

namespace tools {

namespace {

// The one call of the platform's file encoder: the whole picture, unscaled, unturned.
bool encodeToFile(const uint8_t* pixels, int width, int height, platform::ImageLayout layout,
                  const std::string& path, int quality) {
    // Rows are tight: a 100-pixel RGB row has a stride of 300 bytes.
    const platform::PixelSource source{pixels, width, height, width * platform::bytesPerPixel(layout),
                                       layout};
    return platform::ImageFile::saveImageToFile(source, {width, height}, path, quality);
}

} // namespace

// Looks at bytes 3, 7, 11 and so on, stopping at the first below 255. An empty picture has no
// alpha.
bool RgbaImage::hasAlpha() const {
    for (size_t i = 3; i < pixels.size(); i += 4)
        if (pixels[i] != 255) return true;
    return false;
}

bool saveRgbaImage(const RgbaImage& image, const std::string& path, int quality) {
    if (image.width <= 0 || image.height <= 0) return false;
    // The cast comes before the product, so large pictures do not overflow int.
    const size_t count = static_cast<size_t>(image.width) * image.height;
    if (image.hasAlpha()) {
        // The platform's RGBA layout is premultiplied.
        std::vector<uint8_t> premultiplied = image.pixels;
        // Done on a copy, as the caller's picture is const and must keep its straight alpha.
        platform::premultiplyAlpha(premultiplied.data(), count);
        return encodeToFile(premultiplied.data(), image.width, image.height, platform::ImageLayout::kRGBA,
                            path, quality);
    }
    // Alpha is dropped: pixel 2 moves from bytes 8 to 10 to bytes 6 to 8.
    std::vector<uint8_t> rgb(count * 3);
    for (size_t i = 0; i < count; ++i)
        for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = image.pixels[i * 4 + c];
    return encodeToFile(rgb.data(), image.width, image.height, platform::ImageLayout::kRGB, path, quality);
}

RgbaImage loadRgbaImage(const std::string& path) {
    int width = 0;
    int height = 0;
    int hasAlpha = 0;
    // Any name but ".webp" decodes as premultiplied RGBA; ".webp" as RGBA with alpha, else RGB.
    std::unique_ptr<uint8_t[]> pixels =
        platform::ImageFile::loadImage(path, {}, width, height, hasAlpha, false);
    if (!pixels) return {};
    // The length test keeps size() - 5 from wrapping on short paths. The match is case-sensitive.
    const bool webp = path.size() >= 5 && path.compare(path.size() - 5, 5, ".webp") == 0;
    RgbaImage image(width, height);
    const size_t count = static_cast<size_t>(width) * height;
    // This buffer has three bytes per pixel; the four-byte copy below would read past its end.
    if (webp && !hasAlpha) {
        for (size_t i = 0; i < count; ++i) {
            for (int c = 0; c < 3; ++c) image.pixels[i * 4 + c] = pixels[i * 3 + c];
            image.pixels[i * 4 + 3] = 255;
        }
    } else {
        std::copy(pixels.get(), pixels.get() + count * 4, image.pixels.begin());
        platform::unpremultiplyAlpha(image.pixels.data(), count);
    }
    return image;
}

} // namespace tools
