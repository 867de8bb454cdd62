/*
 * Renders a widget into an image and measures the pixels that come out. The image carries its
 * device pixel ratio, so colorAt and rowLightness take positions in points and scale them by it,
 * while isUniform works in raw pixels. A position off the picture comes back as an invalid colour
 * or as -1, which a caller must tell apart from a measurement. Nothing is kept between calls.
 */
#include "GUI/Toolkit/Testing/PixelProbe.h"

#include <QPainter>
#include <QWidget>
#include <cmath>
#include <cstdlib>

namespace toolkit::testing {

QImage picture(QWidget* widget, double dpr, const QColor& background) {
    QImage image(QSize(static_cast<int>(std::lround(widget->width() * dpr)),
                       static_cast<int>(std::lround(widget->height() * dpr))),
                 QImage::Format_ARGB32_Premultiplied);
    // Must come before render: the painter takes its scale from the image, so at ratio 2 a widget
    // 375 points wide fills 750 pixels.
    image.setDevicePixelRatio(dpr);
    image.fill(background);
    widget->render(&image, QPoint(), QRegion(),
                   widget->isWindow() ? QWidget::DrawWindowBackground | QWidget::DrawChildren
                                      : QWidget::DrawChildren);
    // Straight alpha, so the channels of a translucent pixel are read back without being
    // multiplied by its alpha.
    return image.convertToFormat(QImage::Format_ARGB32);
}

QColor colorAt(const QImage& image, QPointF points) {
    const double dpr = image.devicePixelRatio();
    // floor, not a bare cast: at ratio 2, x = 10.5 is pixel 21, and x = -0.25 gives -1, which the
    // next check rejects, where truncation would give pixel 0.
    const QPoint pixel(static_cast<int>(std::floor(points.x() * dpr)),
                       static_cast<int>(std::floor(points.y() * dpr)));
    if (!image.rect().contains(pixel)) return {};
    return image.pixelColor(pixel);
}

::testing::AssertionResult colorNear(const QColor& actual, const QColor& expected, int tolerance) {
    const int d[] = {std::abs(actual.red() - expected.red()), std::abs(actual.green() - expected.green()),
                     std::abs(actual.blue() - expected.blue()), std::abs(actual.alpha() - expected.alpha())};
    // An invalid colour fails whatever the tolerance, so a colorAt outside the picture cannot pass
    // for black.
    for (int channel : d)
        if (channel > tolerance || !actual.isValid())
            return ::testing::AssertionFailure()
                   << "colour " << actual.name(QColor::HexArgb).toStdString() << " is not within "
                   << tolerance << " of " << expected.name(QColor::HexArgb).toStdString();
    return ::testing::AssertionSuccess();
}

bool isUniform(const QImage& image, int tolerance, QRect area) {
    if (image.isNull()) return true;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    if (area.isNull()) area = argb.rect();
    area = area.intersected(argb.rect());
    // Nothing to compare counts as uniform, also when `area` lies wholly outside the picture.
    if (area.isEmpty()) return true;
    // Pixels are compared with this one and not with their neighbours, so a slow gradient fails
    // once it has drifted past the tolerance.
    const QRgb first = argb.pixel(area.topLeft());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = line[x];
            if (std::abs(qRed(p) - qRed(first)) > tolerance ||
                std::abs(qGreen(p) - qGreen(first)) > tolerance ||
                std::abs(qBlue(p) - qBlue(first)) > tolerance ||
                std::abs(qAlpha(p) - qAlpha(first)) > tolerance)
                return false;
        }
    }
    return true;
}

double rowLightness(const QImage& image, double y, double fromX, double toX) {
    const double dpr = image.devicePixelRatio();
    const int row = static_cast<int>(std::floor(y * dpr));
    const int from = std::max(0, static_cast<int>(std::floor(fromX * dpr)));
    const int to = std::min(image.width() - 1, static_cast<int>(std::floor(toX * dpr)));
    // The x range is clamped to the picture but the row is not. A real mean lies in 0 to 255, so
    // -1 cannot be mistaken for one.
    if (row < 0 || row >= image.height() || to < from) return -1;
    double sum = 0;
    for (int x = from; x <= to; ++x) {
        const QColor c = image.pixelColor(x, row);
        sum += (c.red() + c.green() + c.blue()) / 3.0;
    }
    // Both ends count: 0 to 10 at ratio 1 is 11 pixels.
    return sum / (to - from + 1);
}

} // namespace toolkit::testing
