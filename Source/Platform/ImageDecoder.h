#pragma once
// Decodes PNG, JPEG and WebP images held in memory into pixel buffers. The format is
// told by the bytes, never by a file name. Used by ImageFile on file contents; the
// fuzz target drives it directly.
//
// Stateless; safe on any thread. Nothing is logged here: the callers, who know the
// file, log the failures. Images over Image::kMaxPixels or Image::kMaxSide are refused.

#include <cstddef>
#include <cstdint>

#include "Platform/Image.h"

namespace platform {

class ImageDecoder {
public:
    enum Format { kFormatUnknown, kFormatPng, kFormatJpeg, kFormatWebp };

    // Which of the three formats the bytes start like.
    static Format detectFormat(const uint8_t* data, size_t size);

    // Any of the three formats as premultiplied RGBA, tight rows, top row
    // first; an animated WebP gives its first frame. An empty image on failure.
    static Image decodeRGBA(const uint8_t* data, size_t size);

    // Why decodeWebp failed, with the decoder's status code where it gave one.
    struct WebpFailure {
        enum Step { kNone, kFeatures, kInfo, kConfig, kTooLarge, kDecode };
        Step step = kNone;
        int status = 0;
    };

    // A WebP image as premultiplied RGBA when it has an alpha channel, else
    // as RGB; tight rows. `flip` puts the bottom row first. An animated image
    // gives its first frame, composed on a transparent canvas of the animation's size.
    // An empty image on failure, with the failing step in `failure` (may be null).
    static Image decodeWebp(const uint8_t* data, size_t size, bool flip, WebpFailure* failure);

private:
    static Image decodePng(const uint8_t* data, size_t size);
    static Image decodeJpeg(const uint8_t* data, size_t size);
    static Image decodeWebpAs(const uint8_t* data, size_t size, bool flip, bool alwaysRGBA,
                              WebpFailure* failure);
};

} // namespace platform
