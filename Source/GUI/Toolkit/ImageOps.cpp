/*
 * Copies pixels between the platform's buffers and Qt images, derives new images from given ones
 * and reads the frames of an image file. The pixel operations convert to a premultiplied 32-bit
 * format first, so they can rely on four bytes a pixel and on colour channels that do not exceed
 * alpha. The operations that draw a new shape get a transparent canvas from canvas() and paint on
 * it in points, since the canvas carries the scale as its ratio. Nothing is kept between calls.
 */
#include "GUI/Toolkit/ImageOps.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/Fonts.h"
#include "Platform/Image.h"
#include "Platform/Logger.h"

namespace toolkit {

// The copy goes row by row because QImage pads its scan lines to four bytes: three RGB pixels fill
// 9 bytes of a 12-byte line, so one copy of the whole block would shear the picture.
QImage ImageOps::toQImage(const platform::Image& image) {
    if (image.isNull()) return {};
    // Grey stands for each layout that is neither RGB nor RGBA. The format must match the layout's
    // bytes per pixel, since rowBytes is taken from the source and written into this image.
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
    // Fixes the pixel size at four bytes in R, G, B, A order, whatever format came in; the row
    // length below depends on it.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    platform::Image out(rgba.width(), rgba.height(), platform::ImageLayout::kRGBA,
                        platform::Image::kUninitialised);
    // An output without pixels has no rows to write to, so it is returned as it is.
    if (out.isNull()) return out;
    const size_t rowBytes = static_cast<size_t>(rgba.width()) * 4;
    for (int y = 0; y < rgba.height(); ++y) std::memcpy(out.row(y), rgba.constScanLine(y), rowBytes);
    return out;
}

QImage ImageOps::tinted(const QImage& image, const QColor& color) {
    if (image.isNull()) return {};
    QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&out);
    // SourceIn multiplies the fill by the alpha already on the canvas: with an opaque colour a
    // half-opaque pixel takes it at half strength and a transparent one stays transparent.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // The rectangle is measured in pixels while the painter counts in points, so at ratio 2 it
    // reaches past the edges and is cut off there; the whole image is still covered.
    painter.fillRect(QRect(QPoint(0, 0), out.size()), color);
    painter.end();
    return out;
}

namespace {

// A transparent canvas of `points` at `scale`, its pixels rounded up; null when it cannot
// be made (an empty size, or one too large to allocate).
QImage canvas(const QSizeF& points, double scale) {
    // The 1e-9 absorbs rounding noise in the product: 20.0000000001 gives 20 pixels, while 20.2
    // gives 21.
    const QSize pixels(static_cast<int>(std::ceil(points.width() * scale - 1e-9)),
                       static_cast<int>(std::ceil(points.height() * scale - 1e-9)));
    if (pixels.isEmpty()) return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return {};
    // From here a painter on this image works in points; at scale 2 a rectangle 10 wide covers 20
    // pixels.
    image.setDevicePixelRatio(scale);
    // A new QImage holds undefined pixels, and the callers paint only part of the canvas.
    image.fill(Qt::transparent);
    return image;
}

double screenScale() {
    return DeviceProfile::current().scale();
}

// Rounded outward to whole units, ignoring what arithmetic leaves below a millionth of
// one (a half turn moves a corner by 1e-14, which must not widen the canvas).
QRect integral(const QRectF& rect) {
    // A left edge of -1e-14 gives 0 and not -1, and a right edge of 100.00000000000001 gives 100
    // and not 101, while 100.2 still gives 101.
    constexpr double kSlack = 1e-6;
    const double left = std::floor(rect.left() + kSlack);
    const double top = std::floor(rect.top() + kSlack);
    const double right = std::ceil(rect.right() - kSlack);
    const double bottom = std::ceil(rect.bottom() - kSlack);
    return QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                 static_cast<int>(bottom - top));
}

// One channel of colorized(): `target` in 0..1, the pixel's luminance and alpha.
inline int recoloured(float target, float luminance, int alpha) {
    // The two branches meet at luminance 0.5, where both give the target itself. For a target of
    // 0.8, luminance 0.25 gives 1 - 2 × 0.2 × 0.75 = 0.7, and 0.75 gives 1.2, which the clamp
    // below cuts to 1.
    const float value =
        luminance < 0.5f ? 1.0f - 2.0f * (1.0f - target) * (1.0f - luminance) : 2.0f * target * luminance;
    const int channel = static_cast<int>(std::clamp(value, 0.0f, 1.0f) * 255.0f);
    // A premultiplied channel above its alpha is not a valid pixel, so alpha is the ceiling.
    return std::min(channel, alpha);
}

} // namespace

QImage ImageOps::noir(const QImage& image) {
    if (image.isNull()) return {};
    QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (out.isNull()) return {};
    // Premultiplied channels stay at or below alpha: the grey is a weighted mean of them.
    for (int y = 0; y < out.height(); ++y) {
        auto* pixel = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x, ++pixel) {
            const QRgb p = *pixel;
            // The weights add up to 1000 and the 500 rounds to nearest: white stays 255, and pure
            // red gives 76745 / 1000 = 76.
            const int grey = (299 * qRed(p) + 587 * qGreen(p) + 114 * qBlue(p) + 500) / 1000;
            *pixel = qRgba(grey, grey, grey, qAlpha(p));
        }
    }
    return out;
}

QImage ImageOps::solidColorImage(const QColor& color, const QSizeF& points) {
    QImage out = canvas(points, screenScale());
    if (out.isNull()) return {};
    out.fill(QColor(color).toRgb());
    // Drops the ratio but keeps the pixels: 10 × 10 points on a screen of scale 2 are 20 × 20
    // pixels, which then count as 20 × 20 points.
    out.setDevicePixelRatio(1.0);
    return out;
}

QImage ImageOps::rotated(const QImage& image, double radians) {
    if (image.isNull()) return image;
    const QSizeF size = image.deviceIndependentSize();
    // Only the size of these bounds is used; their offset drops out because the image is drawn
    // about the canvas centre. A 40 × 20 image after a quarter turn needs 20 × 40.
    const QRect bounds = integral(QTransform().rotateRadians(radians).mapRect(QRectF(QPointF(0, 0), size)));
    // At ratio 1 a point is one pixel, so an image of ratio 2 is drawn at half its pixel width and
    // height.
    QImage out = canvas(QSizeF(bounds.size()), 1.0);
    if (out.isNull()) return image;
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The order matters: the origin moves to the canvas centre, the axes turn there, and the image
    // is then drawn centred on the origin. Turning first would move the centre along turned axes
    // and push the image off the canvas.
    painter.translate(bounds.width() / 2.0, bounds.height() / 2.0);
    painter.rotate(qRadiansToDegrees(radians));
    painter.drawImage(QRectF(QPointF(-size.width() / 2, -size.height() / 2), size), image);
    painter.end();
    return out;
}

QImage ImageOps::circleCropped(const QImage& image) {
    if (image.isNull()) return {};
    const QRectF bounds(QPointF(0, 0), image.deviceIndependentSize());
    QImage out = canvas(bounds.size(), screenScale());
    if (out.isNull()) return {};
    // The radius is limited to half the shorter side, as a rounded rectangle's must be.
    const double radius = std::min(bounds.width(), bounds.height()) / 2;
    // The path is in points, like the bounds, and the painter scales both to the canvas. An 80 ×
    // 40 image gets radius 20, which rounds its short ends into a capsule.
    QPainterPath clip;
    clip.addRoundedRect(bounds, radius, radius);
    QPainter painter(&out);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setClipPath(clip);
    painter.drawImage(bounds, image);
    painter.end();
    return out;
}

QImage ImageOps::colorized(const QImage& image, const QColor& color) {
    if (image.isNull()) {
        VMR_LOG_WARNING("unable to get cgImage");
        return image;
    }
    QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (out.isNull()) {
        VMR_LOG_WARNING("unable to create context");
        return image;
    }
    if (!out.bits()) {
        VMR_LOG_WARNING("unable to get context data");
        return image;
    }
    // An invalid colour counts as black, whose target of 0 turns each channel to 0 and leaves only
    // the alpha.
    const QColor target = color.isValid() ? color.toRgb() : QColor(Qt::black);
    const float red = std::clamp(static_cast<float>(target.redF()), 0.0f, 1.0f);
    const float green = std::clamp(static_cast<float>(target.greenF()), 0.0f, 1.0f);
    const float blue = std::clamp(static_cast<float>(target.blueF()), 0.0f, 1.0f);
    constexpr float kUnit = 1.0f / 255.0f;
    for (int y = 0; y < out.height(); ++y) {
        auto* pixel = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x, ++pixel) {
            const QRgb p = *pixel;
            const int alpha = qAlpha(p);
            // Taken from premultiplied channels, so a translucent pixel counts as darker: white at
            // alpha 128 has a luminance of about 0.5, not 1.
            const float luminance =
                0.299f * (qRed(p) * kUnit) + 0.587f * (qGreen(p) * kUnit) + 0.114f * (qBlue(p) * kUnit);
            *pixel = qRgba(recoloured(red, luminance, alpha), recoloured(green, luminance, alpha),
                           recoloured(blue, luminance, alpha), alpha);
        }
    }
    return out;
}

QImage ImageOps::textImage(const QImage& icon, const QString& text, bool iconFirst,
                           const std::optional<QFont>& font) {
    // The same font measures and draws the text; with two different ones the text could outgrow
    // its rectangle.
    const QFont used = font.value_or(Fonts::system(16));
    const QFontMetricsF metrics(used);
    const double textWidth = metrics.horizontalAdvance(text);
    const double textHeight = metrics.height();
    const QSizeF iconSize = icon.isNull() ? QSizeF(0, 0) : icon.deviceIndependentSize();
    // The gap is part of the width even without an icon. An icon of 20 × 20 beside a text of 60 ×
    // 16 needs 85 × 20; with the icon first the text starts at x = 25, y = 2, otherwise the icon
    // starts at x = 65.
    const QSizeF size(textWidth + iconSize.width() + kTextImageSpacing,
                      std::max(textHeight, iconSize.height()));
    QImage out = canvas(size, screenScale());
    if (out.isNull()) return {};
    const double textX = iconFirst ? iconSize.width() + kTextImageSpacing : 0;
    const double iconX = iconFirst ? 0 : textWidth + kTextImageSpacing;
    QPainter painter(&out);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    painter.setFont(used);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(textX, (size.height() - textHeight) / 2, textWidth, textHeight),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    if (!icon.isNull())
        painter.drawImage(QRectF(QPointF(iconX, (size.height() - iconSize.height()) / 2), iconSize), icon);
    painter.end();
    return out;
}

QString MaterialKey::rawValue(Key key) {
    switch (key) {
    case _default:
        return QStringLiteral("_default");
    }
    // Reached only by a value outside the enumeration, cast from a number.
    return {};
}

std::optional<MaterialKey::Key> MaterialKey::fromRawValue(const QString& raw) {
    // Compares with rawValue() so that both directions share one spelling.
    if (raw == rawValue(_default)) return _default;
    return std::nullopt;
}

std::vector<ImageOps::Frame> ImageOps::readFrames(const QString& path, QString* whyNot) {
    std::vector<Frame> frames;
    const QFileInfo info(path);
    // Doubles as the failure flag: once it is set, the later checks and the frame loop are
    // skipped, so the first cause is the one reported.
    QString reason;
    if (!info.isFile())
        reason = QStringLiteral("no such file");
    else if (info.size() > kMaxFileSize)
        reason = QStringLiteral("larger than %1 bytes").arg(kMaxFileSize);
    QImageReader reader(path);
    // The format comes from the file's bytes, so a wrong extension does not stop the read.
    reader.setDecideFormatFromContent(true);
    if (reason.isEmpty() && !reader.canRead()) reason = reader.errorString();
    // Failed frames still advance the loop's index, so kMaxFrames limits the attempts and not the
    // frames kept.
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
    // Covers a file that looked readable but gave no image. A reason therefore goes only with an
    // empty result, and some dropped frames among good ones are not a failure.
    if (frames.empty() && reason.isEmpty()) reason = QStringLiteral("no frame decodes");
    if (!reason.isEmpty()) {
        VMR_LOG_ERROR("animated image not read: %s: %s", qPrintable(path), qPrintable(reason));
        // Written only on failure; after a success the caller's string keeps its old content.
        if (whyNot) *whyNot = reason;
    }
    return frames;
}

} // namespace toolkit
