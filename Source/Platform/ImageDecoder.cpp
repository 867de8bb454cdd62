// Format detection and the WebP decoder (still and animated). PNG and JPEG are in
// ImageDecoderPng.cpp and ImageDecoderJpeg.cpp.

#include "Platform/ImageDecoder.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <cstring>
#include <utility>

namespace platform {

namespace {

// A null `failure` means the caller does not want the reason. Step and status are replaced
// together, so no old status stays beside a new step.
void setFailure(ImageDecoder::WebpFailure* failure, ImageDecoder::WebpFailure::Step step, int status) {
    if (failure) *failure = {step, status};
}

// Reverses the order of the rows in place.
void flipRows(Image& image) {
    // Only the pixels of a row are swapped, not any padding after them. The two indexes close in
    // from both ends: with 5 rows, 0 and 4 swap, then 1 and 3, and row 2 stays. With 0 or 1 rows
    // the loop does not run.
    const size_t rowBytes = static_cast<size_t>(image.width()) * image.bytesPerPixel();
    for (int top = 0, bottom = image.height() - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = image.row(top);
        uint8_t* b = image.row(bottom);
        for (size_t i = 0; i < rowBytes; ++i) std::swap(a[i], b[i]);
    }
}

// Tight RGBA rows turned into tight RGB rows (the alpha of an opaque image dropped).
Image dropAlpha(const Image& rgba) {
    Image rgb(rgba.width(), rgba.height(), ImageLayout::kRGB, Image::kUninitialised);
    if (rgb.isNull()) return rgb;
    // Both images are walked as one run of pixels, which works only while neither has padding
    // between its rows. Pixel 2 is copied from offset 8 to offset 6.
    const size_t count = static_cast<size_t>(rgba.width()) * rgba.height();
    const uint8_t* from = rgba.data();
    uint8_t* to = rgb.data();
    for (size_t i = 0; i < count; ++i, from += 4, to += 3) std::memcpy(to, from, 3);
    return rgb;
}

// The first frame of an animation, composed by the animation decoder on a transparent
// canvas. Premultiplied RGBA, or RGB when the animation declares no alpha.
Image decodeFirstFrame(const uint8_t* data, size_t size, bool hasAlpha, bool flip,
                       ImageDecoder::WebpFailure* failure) {
    using Failure = ImageDecoder::WebpFailure;
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options)) {
        setFailure(failure, Failure::kConfig, 0);
        return {};
    }
    // The animation decoder offers only four-channel output, so an animation without alpha is also
    // read as RGBA and loses its fourth byte in dropAlpha. MODE_rgbA is the premultiplied form.
    options.color_mode = hasAlpha ? MODE_rgbA : MODE_RGBA;
    options.use_threads = 0;
    // Borrows the caller's bytes: the decoder goes on reading from them, so they must stay in
    // place until it is deleted.
    const WebPData webpData{data, size};
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&webpData, &options);
    if (!decoder) {
        setFailure(failure, Failure::kDecode, VP8_STATUS_BITSTREAM_ERROR);
        return {};
    }
    WebPAnimInfo info;
    uint8_t* canvas = nullptr;
    int timestamp = 0;
    Image image;
    if (!WebPAnimDecoderGetInfo(decoder, &info) ||
        !Image::isAcceptableSize(info.canvas_width, info.canvas_height)) {
        setFailure(failure, Failure::kTooLarge, 0);
    } else if (!WebPAnimDecoderGetNext(decoder, &canvas, &timestamp)) {
        setFailure(failure, Failure::kDecode, VP8_STATUS_BITSTREAM_ERROR);
    } else {
        image = Image(info.canvas_width, info.canvas_height, ImageLayout::kRGBA, Image::kUninitialised);
        if (image.isNull()) {
            setFailure(failure, Failure::kTooLarge, 0);
        } else {
            // The canvas belongs to the decoder and goes away with it, so its pixels are copied
            // before WebPAnimDecoderDelete. One copy is enough because both sides have tight rows.
            std::memcpy(image.data(), canvas, image.byteSize());
            if (!hasAlpha) image = dropAlpha(image);
            if (flip) flipRows(image);
        }
    }
    // The branches above fall through to here instead of returning, so the decoder is freed on
    // failure as well.
    WebPAnimDecoderDelete(decoder);
    return image;
}

} // namespace

ImageDecoder::Format ImageDecoder::detectFormat(const uint8_t* data, size_t size) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Each test checks the length before it looks at the bytes, so a buffer too short for a
    // signature is not read past its end.
    if (size >= 8 && std::memcmp(data, kPng, 8) == 0) return kFormatPng;
    if (size >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff) return kFormatJpeg;
    if (size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WEBP", 4) == 0)
        return kFormatWebp;
    return kFormatUnknown;
}

bool ImageDecoder::readSize(const uint8_t* data, size_t size, int& width, int& height) {
    switch (detectFormat(data, size)) {
    case kFormatPng: {
        // The signature, then the IHDR chunk, which must come first: its length, its type,
        // then the width and height as big-endian 31-bit numbers.
        if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
        // The bytes are widened to uint32_t before the shift, because a first byte of 0x80 or more
        // shifted by 24 does not fit a signed int. The bytes 00 00 04 00 give 1024.
        const auto bigEndian = [](const uint8_t* at) {
            return uint32_t(at[0]) << 24 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 8 | uint32_t(at[3]);
        };
        const uint32_t w = bigEndian(data + 16);
        const uint32_t h = bigEndian(data + 20);
        // The upper bound makes the casts to int below exact. Image's own size limit is not
        // applied here, so the decoders may still refuse a size that this returns.
        if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) return false;
        width = static_cast<int>(w);
        height = static_cast<int>(h);
        return true;
    }
    case kFormatJpeg:
        return readJpegSize(data, size, width, height);
    case kFormatWebp:
        return WebPGetInfo(data, size, &width, &height) != 0;
    default:
        return false;
    }
}

Image ImageDecoder::decodeRGBA(const uint8_t* data, size_t size, DecodeReport* report) {
    // Clears what an earlier decode left, since only the JPEG path is handed the report to fill.
    if (report) *report = {};
    switch (detectFormat(data, size)) {
    case kFormatPng:
        return decodePng(data, size);
    case kFormatJpeg:
        return decodeJpeg(data, size, report);
    case kFormatWebp:
        return decodeWebpAs(data, size, false, true, nullptr);
    default:
        return {};
    }
}

Image ImageDecoder::decodeWebp(const uint8_t* data, size_t size, bool flip, WebpFailure* failure) {
    return decodeWebpAs(data, size, flip, false, failure);
}

Image ImageDecoder::decodeWebpAs(const uint8_t* data, size_t size, bool flip, bool alwaysRGBA,
                                 WebpFailure* failure) {
    setFailure(failure, WebpFailure::kNone, 0);
    WebPBitstreamFeatures features;
    const VP8StatusCode featureStatus = WebPGetFeatures(data, size, &features);
    if (featureStatus != VP8_STATUS_OK) {
        setFailure(failure, WebpFailure::kFeatures, featureStatus);
        return {};
    }
    int width = 0;
    int height = 0;
    if (!WebPGetInfo(data, size, &width, &height)) {
        setFailure(failure, WebpFailure::kInfo, 0);
        return {};
    }
    // Checked before the animation branch and before the pixel block is made, so an oversized
    // header costs no pixel memory.
    if (!Image::isAcceptableSize(width, height)) {
        setFailure(failure, WebpFailure::kTooLarge, 0);
        return {};
    }
    const bool withAlpha = alwaysRGBA || features.has_alpha;
    // The still-image decoder refuses animations; their first frame comes from the
    // animation decoder instead.
    if (features.has_animation) return decodeFirstFrame(data, size, withAlpha, flip, failure);

    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) {
        setFailure(failure, WebpFailure::kConfig, 0);
        return {};
    }
    config.options.flip = flip ? 1 : 0;
    Image image(width, height, withAlpha ? ImageLayout::kRGBA : ImageLayout::kRGB, Image::kUninitialised);
    if (image.isNull()) {
        setFailure(failure, WebpFailure::kTooLarge, 0);
        return {};
    }
    config.output.colorspace = withAlpha ? MODE_rgbA : MODE_RGB;
    // The decoder writes straight into the image's block, and marking it external keeps
    // WebPFreeDecBuffer from freeing pixels that the image still owns. For 100 × 50 pixels as RGBA
    // the stride is 400 and the size 20000 bytes.
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = image.data();
    config.output.u.RGBA.stride = image.bytesPerRow();
    config.output.u.RGBA.size = image.byteSize();
    const VP8StatusCode status = WebPDecode(data, size, &config);
    WebPFreeDecBuffer(&config.output);
    if (status != VP8_STATUS_OK) {
        setFailure(failure, WebpFailure::kDecode, status);
        return {};
    }
    return image;
}

} // namespace platform
