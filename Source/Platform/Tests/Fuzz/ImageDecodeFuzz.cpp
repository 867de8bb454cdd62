// Fuzzes decoding images from memory: the content-sniffing decoder that loads image
// files (PNG, JPEG, WebP into premultiplied RGBA) and the WebP decoder with its own
// layout and flip. The first byte picks the input:
//  - odd: the rest is the file itself (bit 1 sets the flip);
//  - even: bits 1-3 pick one of several valid templates (PNG with alpha, grey PNG,
//    JPEG, lossy WebP with alpha, lossless WebP, animated WebP) and the rest is a list
//    of (offset, byte) pairs written over it, which reaches deep into each format.
// Every decoded image must have a sane size and premultiplied pixels (colour <= alpha).
#include <webp/encode.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Platform/Image.h"
#include "Platform/ImageDecoder.h"
#include "Platform/ImageEncoder.h"
#include "Platform/LogCapture.h"

namespace {

using platform::Image;

Image gradient(int width, int height, platform::ImageLayout layout) {
    Image image(width, height, layout, Image::kUninitialised);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width * image.bytesPerPixel(); ++x)
            image.row(y)[x] = static_cast<uint8_t>(x * 13 + y * 29);
    }
    if (layout == platform::ImageLayout::kRGBA)
        platform::premultiplyAlpha(image.data(), size_t(width) * height);
    return image;
}

std::string stringOf(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

std::string losslessWebp() {
    const Image image = gradient(9, 7, platform::ImageLayout::kRGBA);
    uint8_t* out = nullptr;
    const size_t size = WebPEncodeLosslessRGBA(image.data(), 9, 7, image.bytesPerRow(), &out);
    std::string bytes(reinterpret_cast<const char*>(out), size);
    WebPFree(out);
    return bytes;
}

void put24(std::string& out, uint32_t v) {
    for (int i = 0; i < 3; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

std::string chunk(const std::string& tag, const std::string& payload) {
    std::string out = tag;
    put24(out, static_cast<uint32_t>(payload.size()));
    out.push_back(static_cast<char>(payload.size() >> 24));
    out += payload;
    if (payload.size() % 2) out.push_back('\0');
    return out;
}

// Two frames of a still WebP image (both covering the canvas), with the alpha flag.
std::string animatedWebp(const std::string& still, int width, int height) {
    std::string vp8x("\x12\0\0\0", 4);
    put24(vp8x, width - 1);
    put24(vp8x, height - 1);
    std::string body = "WEBP" + chunk("VP8X", vp8x) + chunk("ANIM", std::string("\0\0\0\0\0\0", 6));
    for (int i = 0; i < 2; ++i) {
        std::string frame;
        put24(frame, 0), put24(frame, 0), put24(frame, width - 1), put24(frame, height - 1), put24(frame, 50);
        frame.push_back(static_cast<char>(i));
        // The frame holds the still image's chunks after its own extended header.
        body += chunk("ANMF", frame + still.substr(still.compare(12, 4, "VP8X") == 0 ? 30 : 12));
    }
    std::string file = "RIFF";
    put24(file, static_cast<uint32_t>(body.size()));
    file.push_back('\0');
    return file + body;
}

std::vector<std::string> makeTemplates() {
    std::vector<std::string> templates;
    std::vector<uint8_t> bytes;
    platform::ImageEncoder::encodePng(gradient(11, 5, platform::ImageLayout::kRGBA), bytes);
    templates.push_back(stringOf(bytes));
    platform::ImageEncoder::encodePng(gradient(6, 6, platform::ImageLayout::kGrey), bytes);
    templates.push_back(stringOf(bytes));
    platform::ImageEncoder::encodeJpeg(gradient(17, 9, platform::ImageLayout::kRGB), 80, bytes);
    templates.push_back(stringOf(bytes));
    platform::ImageEncoder::encodeWebp(gradient(10, 10, platform::ImageLayout::kRGBA), 60, bytes);
    const std::string lossyWithAlpha = stringOf(bytes);
    templates.push_back(lossyWithAlpha);
    templates.push_back(losslessWebp());
    templates.push_back(animatedWebp(lossyWithAlpha, 10, 10));
    return templates;
}

void check(const Image& image, bool rgba) {
    if (image.isNull()) return;
    if (!Image::isAcceptableSize(image.width(), image.height())) std::abort();
    const int channels = rgba ? 4 : 3;
    if (image.bytesPerPixel() != channels || image.bytesPerRow() != image.width() * channels) std::abort();
    if (!rgba) return;
    const uint8_t* p = image.data();
    for (size_t i = 0, n = size_t(image.width()) * image.height(); i < n; ++i, p += 4)
        if (p[0] > p[3] || p[1] > p[3] || p[2] > p[3]) std::abort(); // not premultiplied
}

const std::vector<std::string>* g_templates = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static const std::vector<std::string> templates = makeTemplates();
    g_templates = &templates;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::ScopedLogCapture log; // any log line stays out of the fuzzer's output
    if (size == 0) return 0;
    std::string bytes;
    bool flip = false;
    if (data[0] & 1) {
        bytes.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
        flip = data[0] & 2;
    } else {
        bytes = (*g_templates)[(data[0] >> 1) % g_templates->size()];
        flip = data[0] & 16;
        for (size_t i = 1; i + 2 < size; i += 3)
            bytes[(data[i] | data[i + 1] << 8) % bytes.size()] = static_cast<char>(data[i + 2]);
    }
    const auto* encoded = reinterpret_cast<const uint8_t*>(bytes.data());
    platform::ImageDecoder::DecodeReport report;
    const Image rgba = platform::ImageDecoder::decodeRGBA(encoded, bytes.size(), &report);
    check(rgba, true);
    // A refusal with a reason gives no image; damage is only reported with an image.
    if (!report.refusal.empty() && !rgba.isNull()) std::abort();
    if (!report.damage.empty() && rgba.isNull()) std::abort();
    platform::ImageDecoder::WebpFailure failure;
    const Image webp = platform::ImageDecoder::decodeWebp(encoded, bytes.size(), flip, &failure);
    if (webp.isNull() != (failure.step != platform::ImageDecoder::WebpFailure::kNone)) std::abort();
    if (!webp.isNull()) check(webp, webp.layout() == platform::ImageLayout::kRGBA);
    return 0;
}
