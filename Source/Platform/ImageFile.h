#pragma once
// Image files for the core: loading an image file into a pixel buffer (the engine's
// textures, thumbnails, imports, catalogue images), writing pixels back as PNG, JPEG or
// WebP with an optional crop, rotation and scaling, and making the Image that the user
// interface shows.
//
// Pixel buffers and layout codes are those of Image.h. A name ending in ".webp" is
// decoded from the given bytes (or its file) with its own layout and may be flipped;
// any other name is read from its file and always comes out as premultiplied RGBA, top
// row first. Paths are tried as given, then under the resource folder
// (ResourceLocator::getPath) when a resource locator exists.
//
// Stateless: every operation is static and may run on any thread, though the core
// calls them on the main thread. Loading failures are logged at ERROR; encoding
// failures return false without a log line.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Image.h"

namespace platform {

class ImageFile {
public:
    // The pixels of the image at `path`, owned by the caller; null on failure.
    // ".webp" names: `bytes` when not empty (the file system is not touched), else the
    // file; premultiplied RGBA with hasAlpha 1 when the image has alpha, else RGB with
    // hasAlpha 0; `flip` puts the bottom row first; an animation gives its first frame.
    // Other names: the file alone (`bytes` and `flip` are not used), PNG, JPEG or WebP by
    // content, always premultiplied RGBA with hasAlpha 1.
    static std::unique_ptr<uint8_t[]> loadImage(const std::string& path, std::string_view bytes, int& width,
                                                int& height, int& hasAlpha, bool flip);

    // Encodes the pixels, cropped, scaled and turned as imageFromPixels does, in the
    // format "png", "jpg" or "webp" (exactly these lower-case names); quality 0 to 100
    // for "jpg" and "webp". True when `out` holds the file's bytes.
    static bool encodeImage(const uint8_t* pixels, int width, int height, int bytesPerRow,
                            const std::string& format, std::vector<uint8_t>& out, int outputWidth,
                            int outputHeight, float rotation, int cropX, int cropY, int cropWidth,
                            int cropHeight, int layout, int quality);

    // encodeImage in the format named by the path's extension, then the file written
    // (parent folders created). True when the file was written.
    static bool saveImageToFile(const uint8_t* pixels, int width, int height, int bytesPerRow,
                                const std::string& path, int outputWidth, int outputHeight, float rotation,
                                int cropX, int cropY, int cropWidth, int cropHeight, int layout, int quality);

    // An image made from a copy of height × bytesPerRow bytes of `pixels`, cropped when
    // the crop is not the whole image (clipped to the image). When the full input size
    // equals the output size and the rotation is 0, that is the result, at the crop's
    // size and in the input's layout. Otherwise the (cropped) image is stretched to the
    // output size and turned about the centre by `rotation` degrees, counter-clockwise as
    // seen, as premultiplied RGBA with transparent uncovered areas. An empty image for a
    // zero size, a row shorter than width × bytes per pixel or a crop outside the image.
    static Image imageFromPixels(const uint8_t* pixels, int width, int height, int outputWidth,
                                 int outputHeight, int cropX, int cropY, int cropWidth, int cropHeight,
                                 float rotation, int bytesPerRow, int layout);

    // The file's image (loadImage without bytes or flip) as an Image; empty on failure.
    static Image loadPlatformImage(const std::string& path);
};

} // namespace platform
