#pragma once
// Small images for the image file tests, made in memory: filled from a colour function,
// encoded with our encoders, and an animated WebP put together from still frames.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Platform/Image.h"
#include "Platform/ImageEncoder.h"

namespace velmora_test {

using Rgba = std::array<int, 4>;

inline const Rgba kRed = {255, 0, 0, 255};
inline const Rgba kBlue = {0, 0, 255, 255};
inline const Rgba kClear = {0, 0, 0, 0};

// An image whose pixel (x, y) is `colour(x, y)` (straight alpha), stored in `layout`:
// premultiplied for RGBA, alpha dropped for RGB, the red channel for grey.
inline platform::Image makeImage(int width, int height, platform::ImageLayout layout,
                                 const std::function<Rgba(int, int)>& colour) {
    platform::Image image(width, height, layout, platform::Image::kUninitialised);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgba c = colour(x, y);
            uint8_t* p = image.row(y) + x * image.bytesPerPixel();
            if (layout == platform::ImageLayout::kRGBA) {
                for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>((c[k] * c[3] + 127) / 255);
                p[3] = static_cast<uint8_t>(c[3]);
            } else if (layout == platform::ImageLayout::kRGB) {
                for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(c[k]);
            } else {
                p[0] = static_cast<uint8_t>(c[0]);
            }
        }
    }
    return image;
}

inline platform::Image solidImage(int width, int height, platform::ImageLayout layout, Rgba colour) {
    return makeImage(width, height, layout, [colour](int, int) { return colour; });
}

// Encodes with our encoders ("png", "jpg", "webp"); empty on failure.
inline std::string encode(const platform::Image& image, const std::string& format, int quality = 90) {
    std::vector<uint8_t> bytes;
    bool ok = false;
    if (format == "png") ok = platform::ImageEncoder::encodePng(image, bytes);
    if (format == "jpg") ok = platform::ImageEncoder::encodeJpeg(image, quality, bytes);
    if (format == "webp") ok = platform::ImageEncoder::encodeWebp(image, quality, bytes);
    return ok ? std::string(bytes.begin(), bytes.end()) : std::string();
}

// The pixel (x, y) of a tight buffer with `channels` bytes per pixel, as RGBA (alpha 255
// for three channels).
inline Rgba pixelAt(const uint8_t* pixels, int width, int channels, int x, int y) {
    const uint8_t* p = pixels + (static_cast<size_t>(y) * width + x) * channels;
    return {p[0], p[1], p[2], channels == 4 ? p[3] : 255};
}

// True when every channel is within `tolerance` (lossy formats).
inline bool near(const Rgba& a, const Rgba& b, int tolerance) {
    for (int k = 0; k < 4; ++k)
        if (a[k] - b[k] > tolerance || b[k] - a[k] > tolerance) return false;
    return true;
}

namespace detail {
inline void put24(std::string& out, uint32_t value) {
    for (int i = 0; i < 3; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}
inline void put32(std::string& out, uint32_t value) {
    put24(out, value);
    out.push_back(static_cast<char>(value >> 24));
}
inline std::string chunk(const std::string& tag, const std::string& payload) {
    std::string out = tag;
    put32(out, static_cast<uint32_t>(payload.size()));
    out += payload;
    if (payload.size() % 2) out.push_back('\0');
    return out;
}
} // namespace detail

// An animated WebP of width × height whose frames are the given still WebP files (each
// its own full-canvas frame, 100 ms, no blending), without the alpha flag.
inline std::string animatedWebp(int width, int height, const std::vector<std::string>& stillFrames) {
    std::string vp8x;
    vp8x.push_back(0x02); // animation
    vp8x.append(3, '\0');
    detail::put24(vp8x, width - 1);
    detail::put24(vp8x, height - 1);
    std::string anim;
    detail::put32(anim, 0xffffffff); // background colour
    anim.append(2, '\0');            // loop for ever
    std::string body = "WEBP" + detail::chunk("VP8X", vp8x) + detail::chunk("ANIM", anim);
    for (const std::string& still : stillFrames) {
        std::string frame;
        detail::put24(frame, 0);
        detail::put24(frame, 0);
        detail::put24(frame, width - 1);
        detail::put24(frame, height - 1);
        detail::put24(frame, 100);
        frame.push_back(0x02); // no blending, no disposal
        // The still file's image chunks, after "RIFF" size "WEBP" and any extended header.
        frame += still.substr(still.compare(12, 4, "VP8X") == 0 ? 30 : 12);
        body += detail::chunk("ANMF", frame);
    }
    std::string file = "RIFF";
    detail::put32(file, static_cast<uint32_t>(body.size()));
    return file + body;
}

} // namespace velmora_test
