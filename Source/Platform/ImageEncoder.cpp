// The three encoders. libpng and libjpeg report errors by long-jumping; the functions
// that set the jump points hold no object with a destructor and write only into objects
// owned by their callers.

#include "Platform/ImageEncoder.h"

#include <png.h>
#include <webp/encode.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace platform {

namespace {

// WebP's encoder refuses a quality outside 0 to 100, so 140 becomes 100 and -5 becomes 0 instead
// of failing the encode.
int clampQuality(int quality) {
    return std::clamp(quality, 0, 100);
}

// The image's rows as tight RGBA with straight alpha (for PNG and WebP).
std::vector<uint8_t> straightRGBA(const Image& image) {
    // Meant for RGBA images, since 4 bytes per pixel are assumed. Rows are copied one at a time to
    // leave any padding behind, and the alpha is divided out of this copy because the image itself
    // is const.
    const size_t rowBytes = static_cast<size_t>(image.width()) * 4;
    std::vector<uint8_t> pixels(rowBytes * image.height());
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(pixels.data() + rowBytes * y, image.row(y), rowBytes);
    unpremultiplyAlpha(pixels.data(), static_cast<size_t>(image.width()) * image.height());
    return pixels;
}

// A grey image's rows as tight RGB (for WebP, which takes no grey input).
std::vector<uint8_t> greyToRGB(const Image& image) {
    std::vector<uint8_t> pixels(static_cast<size_t>(image.width()) * image.height() * 3);
    uint8_t* to = pixels.data();
    // `to` runs on through the whole buffer while `from` restarts at each row, which skips any
    // padding. A grey byte of 90 becomes 90, 90, 90.
    for (int y = 0; y < image.height(); ++y) {
        const uint8_t* from = image.row(y);
        for (int x = 0; x < image.width(); ++x, to += 3) to[0] = to[1] = to[2] = from[x];
    }
    return pixels;
}

// --- PNG ---

struct PngWrite {
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> straight; // RGBA rows with straight alpha, when the image has alpha
    std::vector<png_bytep> rows;
};

void writeBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* write = static_cast<PngWrite*>(png_get_io_ptr(png));
    write->bytes.insert(write->bytes.end(), data, data + length);
}

// Without a flush function libpng would fall back to its own, which treats the io pointer as a
// FILE; here it is a PngWrite. The bytes are already in memory, so there is nothing to do.
void flushNothing(png_structp) {}

// libpng expects an error handler not to return. This one jumps to the point set in writePng,
// which then returns false.
[[noreturn]] void onPngError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

bool writePng(png_structp png, png_infop info, const Image& image, PngWrite& write) {
    // Set before the other libpng calls here, so that an error in one of them comes back to this
    // line with a nonzero value. The row pointers were built by encodePng, outside the reach of
    // the jump.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, &write, writeBytes, flushNothing);
    const ImageLayout layout = image.layout();
    const int colorType = layout == ImageLayout::kRGBA  ? PNG_COLOR_TYPE_RGBA
                          : layout == ImageLayout::kRGB ? PNG_COLOR_TYPE_RGB
                                                        : PNG_COLOR_TYPE_GRAY;
    png_set_IHDR(png, info, image.width(), image.height(), 8, colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, write.rows.data());
    png_write_end(png, nullptr);
    return true;
}

// --- JPEG ---

struct JpegErrors {
    // Has to stay the first member: onJpegError gets the address of this manager and casts it to
    // JpegErrors to reach `jump`.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void onJpegError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

void onJpegMessage(j_common_ptr) {}

struct JpegWrite {
    unsigned char* buffer = nullptr; // malloc'ed by libjpeg's memory destination
    unsigned long size = 0;
};

// jpeg_create_compress can already raise an error, before writeJpeg has set its jump point. A jump
// point is valid only while the function that set it is running, so each of the two sets its own.
bool createCompress(jpeg_compress_struct& info, JpegErrors& errors) {
    if (setjmp(errors.jump)) return false;
    jpeg_create_compress(&info);
    return true;
}

bool writeJpeg(jpeg_compress_struct& info, JpegErrors& errors, const Image& image, int quality,
               JpegWrite& write) {
    if (setjmp(errors.jump)) return false;
    jpeg_mem_dest(&info, &write.buffer, &write.size);
    info.image_width = static_cast<JDIMENSION>(image.width());
    info.image_height = static_cast<JDIMENSION>(image.height());
    const ImageLayout layout = image.layout();
    info.input_components = image.bytesPerPixel();
    // RGBX reads premultiplied colour as it is: the image over black.
    info.in_color_space = layout == ImageLayout::kRGBA  ? JCS_EXT_RGBX
                          : layout == ImageLayout::kRGB ? JCS_RGB
                                                        : JCS_GRAYSCALE;
    // Reads in_color_space to pick the colour space of the file, so that must be set by now. It
    // also resets the quality, so jpeg_set_quality has to follow it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(image.row(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

} // namespace

bool ImageEncoder::encodePng(const Image& image, std::vector<uint8_t>& out) {
    if (image.isNull()) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onPngError, onPngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    PngWrite write;
    // `straight` stays empty for RGB and grey. That decides below whether the rows point into the
    // image, with its own row spacing, or into the tight copy, where row 2 of an image 100 pixels
    // wide starts at byte 800.
    if (image.layout() == ImageLayout::kRGBA) write.straight = straightRGBA(image);
    write.rows.resize(image.height());
    for (int y = 0; y < image.height(); ++y)
        write.rows[y] = write.straight.empty()
                            ? const_cast<png_bytep>(image.row(y))
                            : write.straight.data() + static_cast<size_t>(y) * image.width() * 4;
    const bool ok = info && writePng(png, info, image, write);
    png_destroy_write_struct(&png, info ? &info : nullptr);
    if (!ok) return false;
    out = std::move(write.bytes);
    return true;
}

bool ImageEncoder::encodeJpeg(const Image& image, int quality, std::vector<uint8_t>& out) {
    if (image.isNull()) return false;
    jpeg_compress_struct info;
    JpegErrors errors;
    // The error manager must be in place before createCompress, since libjpeg reports through
    // info.err from its first call on.
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = onJpegError;
    errors.manager.output_message = onJpegMessage;
    if (!createCompress(info, errors)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    JpegWrite write;
    const bool ok = writeJpeg(info, errors, image, clampQuality(quality), write);
    jpeg_destroy_compress(&info);
    if (ok && write.buffer && write.size > 0) out.assign(write.buffer, write.buffer + write.size);
    std::free(write.buffer);
    return ok && write.size > 0;
}

bool ImageEncoder::encodeWebp(const Image& image, int quality, std::vector<uint8_t>& out) {
    if (image.isNull()) return false;
    const float q = static_cast<float>(clampQuality(quality));
    uint8_t* encoded = nullptr;
    size_t size = 0;
    if (image.layout() == ImageLayout::kRGBA) {
        const std::vector<uint8_t> pixels = straightRGBA(image);
        size = WebPEncodeRGBA(pixels.data(), image.width(), image.height(), image.width() * 4, q, &encoded);
    } else if (image.layout() == ImageLayout::kRGB) {
        // RGB needs no tight copy: the encoder takes the distance between rows, so padding is
        // stepped over.
        size = WebPEncodeRGB(image.data(), image.width(), image.height(), image.bytesPerRow(), q, &encoded);
    } else {
        const std::vector<uint8_t> pixels = greyToRGB(image);
        size = WebPEncodeRGB(pixels.data(), image.width(), image.height(), image.width() * 3, q, &encoded);
    }
    // A size of 0 means the encode failed, and `out` then keeps its old content. The block comes
    // from libwebp's allocator, hence WebPFree.
    if (size > 0) out.assign(encoded, encoded + size);
    WebPFree(encoded);
    return size > 0;
}

} // namespace platform
