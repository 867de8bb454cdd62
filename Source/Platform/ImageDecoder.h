#pragma once
// Decodes PNG, JPEG and WebP images held in memory into pixel buffers. The format is
// told by the bytes, never by a file name. Used by ImageFile on file contents; the
// fuzz target drives it directly.
//
// Stateless; safe on any thread. Nothing is logged here: the callers, who know the
// file, log the failures and the damage reported in a DecodeReport. Images over
// Image::kMaxPixels or Image::kMaxSide are refused, and so are JPEG files with more than
// kMaxJpegScans scans: each scan of a progressive file walks the whole image again, so a
// file that repeats a scan thousands of times would take minutes to read.
//
// Implemented in ImageDecoder.cpp (format sniffing, WebP), ImageDecoderPng.cpp and
// ImageDecoderJpeg.cpp.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Platform/Image.h"

namespace platform {

class ImageDecoder {
public:
    enum Format { kFormatUnknown, kFormatPng, kFormatJpeg, kFormatWebp };

    // A progressive JPEG needs about ten scans; libjpeg's own tools stop at a hundred too.
    static constexpr int kMaxJpegScans = 100;

    // What a decode has to say beyond its pixels, for the caller's log.
    struct DecodeReport {
        // Why a file that looked like an image was refused, when there is more to say than
        // "not an image" (too many scans); empty otherwise.
        std::string refusal;
        // What the decoder got past while still giving an image (a file cut short, corrupt
        // data), in the library's words; empty for a clean decode.
        std::string damage;
    };

    // Which of the three formats the bytes start like.
    static Format detectFormat(const uint8_t* data, size_t size);

    // The width and height the image declares, read from its header alone: nothing is
    // decoded, so a caller can hold an image to a smaller size than the decoder's limits
    // before paying for its pixels. False when the bytes are none of the three formats or
    // their header does not read.
    static bool readSize(const uint8_t* data, size_t size, int& width, int& height);

    // Any of the three formats as premultiplied RGBA, tight rows, top row
    // first; an animated WebP gives its first frame. An empty image on failure. `report`
    // (may be null) says why a file was refused or what damage was got past.
    static Image decodeRGBA(const uint8_t* data, size_t size, DecodeReport* report = nullptr);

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
    static bool readJpegSize(const uint8_t* data, size_t size, int& width, int& height);
    static Image decodePng(const uint8_t* data, size_t size);
    static Image decodeJpeg(const uint8_t* data, size_t size, DecodeReport* report);
    static Image decodeWebpAs(const uint8_t* data, size_t size, bool flip, bool alwaysRGBA,
                              WebpFailure* failure);
};

} // namespace platform
