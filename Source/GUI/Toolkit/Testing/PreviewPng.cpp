#include "GUI/Toolkit/Testing/PreviewPng.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <cerrno>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <png.h>
#include <zlib.h>

namespace toolkit::testing {

namespace {

// Whether every pixel of an RGBA8888 image has alpha 255: the pixels of a row are ANDed
// together (a loop the compiler vectorises) and the alpha byte of the result looked at.
bool allOpaque(const QImage& rgba) {
    const int width = rgba.width();
    for (int y = 0; y < rgba.height(); ++y) {
        const uchar* line = rgba.constScanLine(y);
        std::uint32_t all = 0xffffffffu;
        for (int x = 0; x < width; ++x) {
            std::uint32_t pixel;
            std::memcpy(&pixel, line + 4 * x, 4);
            all &= pixel;
        }
        uchar bytes[4];
        std::memcpy(bytes, &all, 4);
        if (bytes[3] != 0xff) return false;
    }
    return true;
}

[[noreturn]] void onError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// The rows of `rgba` into `file`; false when libpng fails. Only plain locals here: a
// libpng error comes back through longjmp.
bool writeRows(png_structp png, png_infop info, std::FILE* file, const QImage& rgba, bool opaque) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(png, 1);
    png_set_compression_strategy(png, Z_RLE);
    png_set_IHDR(png, info, static_cast<png_uint_32>(rgba.width()), static_cast<png_uint_32>(rgba.height()),
                 8, opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    // An opaque picture's alpha bytes are dropped as the rows are written.
    if (opaque) png_set_filler(png, 0, PNG_FILLER_AFTER);
    for (int y = 0; y < rgba.height(); ++y) png_write_row(png, rgba.constScanLine(y));
    png_write_end(png, info);
    return true;
}

} // namespace

QString writePreviewPng(const QImage& image, const QString& path) {
    if (image.isNull()) return QStringLiteral("no picture to write");
    // Bytes R, G, B, A in memory whatever the machine's byte order; a premultiplied
    // picture is divided out here, as PNG keeps straight alpha.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    const bool opaque = allOpaque(rgba);

    std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (file == nullptr)
        return QStringLiteral("cannot open %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool encoded = info != nullptr && writeRows(png, info, file, rgba, opaque);
    png_destroy_write_struct(&png, info ? &info : nullptr);
    const bool flushed = std::fflush(file) == 0 && std::ferror(file) == 0;
    const bool closed = std::fclose(file) == 0;
    if (encoded && flushed && closed) return {};
    if (QFileInfo(path).isFile()) QFile::remove(path);
    return encoded ? QStringLiteral("cannot write %1").arg(path)
                   : QStringLiteral("cannot encode %1").arg(path);
}

} // namespace toolkit::testing
