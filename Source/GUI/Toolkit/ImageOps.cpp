#include "GUI/Toolkit/ImageOps.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <cstring>

#include "Platform/Image.h"
#include "Platform/Logger.h"

namespace toolkit {

QImage ImageOps::toQImage(const platform::Image& image) {
    if (image.isNull()) return {};
    QImage::Format format = QImage::Format_Grayscale8;
    if (image.layout() == platform::ImageLayout::kRGB) format = QImage::Format_RGB888;
    if (image.layout() == platform::ImageLayout::kRGBA) format = QImage::Format_RGBA8888_Premultiplied;
    QImage out(image.width(), image.height(), format);
    const size_t rowBytes = static_cast<size_t>(image.width()) * static_cast<size_t>(image.bytesPerPixel());
    for (int y = 0; y < image.height(); ++y) std::memcpy(out.scanLine(y), image.row(y), rowBytes);
    return out;
}

platform::Image ImageOps::fromQImage(const QImage& image) {
    if (image.isNull()) return {};
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    platform::Image out(rgba.width(), rgba.height(), platform::ImageLayout::kRGBA,
                        platform::Image::kUninitialised);
    if (out.isNull()) return out;
    const size_t rowBytes = static_cast<size_t>(rgba.width()) * 4;
    for (int y = 0; y < rgba.height(); ++y) std::memcpy(out.row(y), rgba.constScanLine(y), rowBytes);
    return out;
}

QImage ImageOps::tinted(const QImage& image, const QColor& color) {
    if (image.isNull()) return {};
    QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&out);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRect(QPoint(0, 0), out.size()), color);
    painter.end();
    return out;
}

std::vector<ImageOps::Frame> ImageOps::readFrames(const QString& path, QString* whyNot) {
    std::vector<Frame> frames;
    const QFileInfo info(path);
    QString reason;
    if (!info.isFile())
        reason = QStringLiteral("no such file");
    else if (info.size() > kMaxFileSize)
        reason = QStringLiteral("larger than %1 bytes").arg(kMaxFileSize);
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    if (reason.isEmpty() && !reader.canRead()) reason = reader.errorString();
    int dropped = 0;
    // Each frame is paired with the delay read right after it: the delay of that frame.
    for (int index = 0; reason.isEmpty() && index < kMaxFrames && reader.canRead(); ++index) {
        QImage image;
        const bool decoded = reader.read(&image) && !image.isNull();
        const int delay = reader.nextImageDelay();
        if (decoded)
            frames.push_back(Frame{std::move(image), delay});
        else
            ++dropped;
    }
    if (dropped > 0)
        VMR_LOG_WARNING("%d frame(s) of %s did not decode and are left out", dropped, qPrintable(path));
    if (frames.empty() && reason.isEmpty()) reason = QStringLiteral("no frame decodes");
    if (!reason.isEmpty()) {
        VMR_LOG_ERROR("animated image not read: %s: %s", qPrintable(path), qPrintable(reason));
        if (whyNot) *whyNot = reason;
    }
    return frames;
}

} // namespace toolkit
