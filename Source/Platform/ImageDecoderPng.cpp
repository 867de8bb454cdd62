// PNG decoding with libpng: every colour type and bit depth becomes 8-bit RGBA with
// premultiplied alpha (palette and grey expanded, a transparent colour turned into
// alpha, 16-bit samples reduced, interlacing undone).
//
// libpng reports errors by long-jumping out of its calls. The function that sets the
// jump point (readRows) holds no object with a destructor and keeps everything it
// fills in the caller's PngRead, so nothing is skipped or lost by the jump.

#include <png.h>

#include <cstring>
#include <vector>

#include "Platform/ImageDecoder.h"

namespace platform {

namespace {

struct PngRead {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t offset = 0;
    Image image;
    std::vector<png_bytep> rows;
};

void readBytes(png_structp png, png_bytep out, png_size_t length) {
    auto* read = static_cast<PngRead*>(png_get_io_ptr(png));
    if (length > read->size - read->offset) png_error(png, "truncated");
    std::memcpy(out, read->data + read->offset, length);
    read->offset += length;
}

[[noreturn]] void onError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

bool readRows(png_structp png, png_infop info, PngRead& read) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, &read, readBytes);
    png_set_user_limits(png, Image::kMaxSide, Image::kMaxSide);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (!Image::isAcceptableSize(width, height)) return false;

    const int colorType = png_get_color_type(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) return false;

    read.image =
        Image(static_cast<int>(width), static_cast<int>(height), ImageLayout::kRGBA, Image::kUninitialised);
    if (read.image.isNull()) return false;
    read.rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) read.rows[y] = read.image.row(static_cast<int>(y));
    png_read_image(png, read.rows.data());
    return true;
}

} // namespace

Image ImageDecoder::decodePng(const uint8_t* data, size_t size) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    if (!png) return {};
    png_infop info = png_create_info_struct(png);
    PngRead read;
    read.data = data;
    read.size = size;
    const bool ok = info && readRows(png, info, read);
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (!ok) return {};
    premultiplyAlpha(read.image.data(), static_cast<size_t>(read.image.width()) * read.image.height());
    return std::move(read.image);
}

} // namespace platform
