// velmora_skin_raster <svg> <webp> <size>: draws a skin image authored as SVG into a
// square lossless WebP of `size` pixels, transparent where the drawing leaves it empty.
// The engine reads no SVG, so the build renders the skin's vector images to the rasters the
// entities load (WebP, the skin rasters' format, which the engine uploads bottom row first).
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <webp/encode.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: velmora_skin_raster <svg> <webp> <size>\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const int size = std::atoi(argv[3]);
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid() || size <= 0 || size > 4096) {
        std::fprintf(stderr, "velmora_skin_raster: cannot draw %s at %s pixels\n", argv[1], argv[3]);
        return 1;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    const QImage pixels = image.convertToFormat(QImage::Format_RGBA8888);
    uint8_t* encoded = nullptr;
    const size_t encodedSize = WebPEncodeLosslessRGBA(pixels.constBits(), pixels.width(), pixels.height(),
                                                      static_cast<int>(pixels.bytesPerLine()), &encoded);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    const bool written =
        encodedSize > 0 &&
        out.write(reinterpret_cast<const char*>(encoded), static_cast<std::streamsize>(encodedSize)).good();
    WebPFree(encoded);
    if (!written) {
        std::fprintf(stderr, "velmora_skin_raster: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
