#pragma once
// Image files for the core: loading an image file into a pixel buffer (the engine's
// textures, thumbnails, imports, catalogue images), writing pixels back as PNG, JPEG or
// WebP with an optional crop, rotation and scaling, and making the Image that the user
// interface shows.
//
// Pixel buffers and layouts are those of Image.h. A name ending in ".webp" is
// decoded from the given bytes (or its file) with its own layout and may be flipped;
// any other name is read from its file and always comes out as premultiplied RGBA, top
// row first. Paths are tried as given, then under the resource folder
// (ResourceLocator::getPath) when a resource locator exists.
//
// Stateless: every operation is static and may run on any thread, though the core
// calls them on the main thread. Loading failures are logged at ERROR (with the reason
// when the decoder gave one, such as a JPEG with too many scans); a file decoded past
// damage (a JPEG cut short) gives its image and a WARNING. Encoding failures return false
// without a log line.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Image.h"

namespace platform {

// Pixels held by the caller: `height` rows of `width` pixels in `layout`, the rows
// `bytesPerRow` bytes apart, top row first. Not owned; read during the call only.
struct PixelSource {
    const uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int bytesPerRow = 0;
    ImageLayout layout = ImageLayout::kRGBA;

    // Rows packed without padding, RGBA pixels when `alpha`, else RGB: what the decoders give.
    static PixelSource packed(const uint8_t* pixels, int width, int height, bool alpha) {
        return {pixels, width, height, width * (alpha ? 4 : 3),
                alpha ? ImageLayout::kRGBA : ImageLayout::kRGB};
    }
};

// A rectangle of pixels: origin at the top-left corner, y down.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// How pixels become the picture that is made or written: the part kept (the whole source
// when no crop is given), the output size in pixels and a turn in degrees.
struct PixelRendering {
    int outputWidth = 0;
    int outputHeight = 0;
    float rotation = 0.0f;
    std::optional<PixelRect> crop;
};

class ImageFile {
public:
    // The pixels of the image at `path`, owned by the caller; null on failure.
    // ".webp" names: `bytes` when not empty (the file system is not touched), else the
    // file; premultiplied RGBA with hasAlpha 1 when the image has alpha, else RGB with
    // hasAlpha 0; `flip` puts the bottom row first; an animation gives its first frame.
    // Other names: the file alone (`bytes` and `flip` are not used), PNG, JPEG or WebP by
    // content, always premultiplied RGBA with hasAlpha 1.
    // An empty path with bytes: the bytes alone, PNG, JPEG or WebP by content, as for other
    // names (`flip` not used); the file system is not touched.
    static std::unique_ptr<uint8_t[]> loadImage(const std::string& path, std::string_view bytes, int& width,
                                                int& height, int& hasAlpha, bool flip);

    // Encodes the pixels as imageFromPixels renders them, in the format "png", "jpg" or
    // "webp" (exactly these lower-case names); quality 0 to 100 for "jpg" and "webp". True
    // when `out` holds the file's bytes; false for a zero output size or another format.
    static bool encodeImage(const PixelSource& source, const PixelRendering& rendering,
                            const std::string& format, int quality, std::vector<uint8_t>& out);

    // encodeImage in the format named by the path's extension, then the file written
    // (parent folders created). True when the file was written.
    static bool saveImageToFile(const PixelSource& source, const PixelRendering& rendering,
                                const std::string& path, int quality);

    // An image made from a copy of height × bytesPerRow bytes of the source, cropped when
    // a crop is given that is not the whole image (clipped to the image). When the full
    // source size equals the output size and the rotation is 0, that is the result, at the
    // crop's size and in the source's layout. Otherwise the (cropped) image is stretched to
    // the output size and turned about the centre by the rotation, counter-clockwise as
    // seen, as premultiplied RGBA with transparent uncovered areas. An empty image for a
    // zero size, a row shorter than width × bytes per pixel or a crop outside the image.
    static Image imageFromPixels(const PixelSource& source, const PixelRendering& rendering);

    // The file's image (loadImage without bytes or flip) as an Image; empty on failure.
    static Image loadPlatformImage(const std::string& path);
};

} // namespace platform
