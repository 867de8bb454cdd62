#pragma once
// Encodes an Image as PNG, JPEG or WebP bytes. Premultiplied RGBA is written with
// straight alpha where the format keeps alpha (PNG, WebP); JPEG keeps no alpha, so such
// an image is written as composed over black. Grey images are written as grey where the
// format allows (PNG, JPEG) and as RGB otherwise (WebP).
//
// Stateless; safe on any thread. Failures are a false result, not logged; `out` is
// replaced only on success.

#include <cstdint>
#include <vector>

#include "Platform/Image.h"

namespace platform {

class ImageEncoder {
public:
    static bool encodePng(const Image& image, std::vector<uint8_t>& out);
    // Quality 0 to 100 on the encoder's own scale (libjpeg's quality factor).
    static bool encodeJpeg(const Image& image, int quality, std::vector<uint8_t>& out);
    // Lossy, quality 0 to 100, the encoder's default method.
    static bool encodeWebp(const Image& image, int quality, std::vector<uint8_t>& out);
};

} // namespace platform
