/*
 * Turns a screenshot file into a small in-memory picture in two independent steps: read() checks
 * cheap facts first and decodes last, and reduced() scales what came back. reducedPixelSize()
 * holds the arithmetic for the second step, so the size can be had without drawing anything. The
 * functions are static and keep no state between calls.
 */
#include "GUI/Projects/ScreenshotCopy.h"

#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <cmath>

#include "Platform/Logger.h"

namespace projects {

QImage ScreenshotCopy::read(const QString& path) {
    QString reason;
    const QFileInfo info(path);
    if (path.isEmpty())
        reason = QStringLiteral("no path");
    else if (!info.isFile())
        reason = QStringLiteral("no such file");
    else if (info.size() > kMaxFileBytes)
        reason = QStringLiteral("larger than %1 bytes").arg(kMaxFileBytes);
    QImage image;
    if (reason.isEmpty()) {
        QImageReader reader(path);
        reader.setDecideFormatFromContent(true);
        // The size comes from the header, before any pixel is decoded, so an oversized image is
        // refused without its memory being allocated. The product is taken in 64 bits: 65536 ×
        // 65536 would overflow an int and could slip under the limit.
        const QSize size = reader.size();
        if (!reader.canRead())
            reason = reader.errorString();
        else if (!size.isValid() || qint64(size.width()) * size.height() > kMaxPixels)
            reason = QStringLiteral("%1 × %2 pixels is beyond %3 pixels")
                         .arg(size.width())
                         .arg(size.height())
                         .arg(kMaxPixels);
        else if (!reader.read(&image) || image.isNull())
            reason = reader.errorString();
    }
    if (!reason.isEmpty()) {
        VMR_LOG_ERROR("screenshot not read: %s: %s", qPrintable(path), qPrintable(reason));
        return {};
    }
    return image;
}

QSize ScreenshotCopy::reducedPixelSize(QSize pixels, double scale) {
    if (pixels.isEmpty()) return pixels;
    const int longer = std::max(pixels.width(), pixels.height());
    // Rounded down so the copy does not exceed the limit; a scale below 1 counts as 1. With a
    // limit of 800, an image of 1600 × 900 gets side 800 and height 900 × 800 / 1600 = 450.
    const int limit = static_cast<int>(std::floor(kMaximumSide * std::max(scale, 1.0)));
    const int side = std::min(longer, limit);
    if (side == longer) return pixels;
    // Square images count with the upright ones: their height is the side.
    if (pixels.width() > pixels.height())
        return {side, std::max(1, int(std::lround(double(pixels.height()) * side / pixels.width())))};
    return {std::max(1, int(std::lround(double(pixels.width()) * side / pixels.height()))), side};
}

QImage ScreenshotCopy::reduced(const QImage& image, double scale) {
    if (image.isNull()) return image;
    const int longer = std::max(image.width(), image.height());
    const QSize size = reducedPixelSize(image.size(), scale);
    const int side = std::max(size.width(), size.height());
    // The copy's points: the image's pixels (a file has scale 1), up to the maximum.
    const double points = std::min(double(longer), kMaximumSide);
    QImage copy =
        size == image.size() ? image : image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (copy.isNull()) return image;
    // An image longer than the maximum but short of maximum × scale keeps its pixels and gets a
    // ratio between 1 and the scale. Setting the ratio detaches the copy, so the caller's image
    // keeps its own.
    copy.setDevicePixelRatio(side / points);
    return copy;
}

} // namespace projects
