#include "GUI/Toolkit/RoundedImageView.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace toolkit {

namespace {

// The painter's scale from points to device pixels when it only scales by the same
// factor both ways and moves by whole pixels, where a picture drawn at that scale lands
// pixel for pixel; 0 otherwise (rotated, skewed, or between pixels).
double pixelScale(const QPainter& painter) {
    const QTransform t = painter.deviceTransform();
    if (t.type() > QTransform::TxScale || t.m11() <= 0 || t.m11() != t.m22()) return 0;
    if (t.dx() != std::round(t.dx()) || t.dy() != std::round(t.dy())) return 0;
    return t.m11();
}

} // namespace

RoundedImageView::RoundedImageView(QWidget* parent) : QWidget(parent) {}

void RoundedImageView::setImage(const QImage& image) {
    if (image.isNull() && image_.isNull()) return;
    image_ = image;
    invalidateLook();
}

void RoundedImageView::setCornerRadius(double radius) {
    if (radius == radius_) return;
    radius_ = radius;
    invalidateLook();
}

void RoundedImageView::setBorder(const QColor& color, double width) {
    if (color == borderColor_ && width == borderWidth_) return;
    borderColor_ = color;
    borderWidth_ = width;
    invalidateLook();
}

void RoundedImageView::setBackgroundColor(const QColor& color) {
    if (color == background_) return;
    background_ = color;
    invalidateLook();
}

void RoundedImageView::invalidateLook() {
    lookValid_ = false;
    look_ = QImage();
    update();
}

void RoundedImageView::paintEvent(QPaintEvent*) {
    const bool bordered = borderWidth_ > 0 && borderColor_.alpha() > 0;
    if (image_.isNull() && background_.alpha() == 0 && !bordered) return;
    QPainter painter(this);
    double dpr = pixelScale(painter);
    if (dpr > 0 && !image_.isNull()) {
        // A picture between pixels is sampled by where it lands on the device: drawn there.
        const QRectF target = imageTarget(rect());
        for (const double edge : {target.left(), target.top(), target.right(), target.bottom()})
            if (std::abs(edge * dpr - std::round(edge * dpr)) > 1e-6) dpr = 0;
    }
    if (dpr == 0) {
        drawLook(painter, rect());
        return;
    }
    const QSize pixels(static_cast<int>(std::ceil(width() * dpr)),
                       static_cast<int>(std::ceil(height() * dpr)));
    if (pixels.isEmpty()) return;
    if (!lookValid_ || look_.size() != pixels || look_.devicePixelRatio() != dpr) {
        look_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        look_.setDevicePixelRatio(dpr);
        look_.fill(Qt::transparent);
        QPainter onLook(&look_);
        drawLook(onLook, rect());
        lookValid_ = true;
    }
    painter.drawImage(QPointF(0, 0), look_);
}

QRectF RoundedImageView::imageTarget(const QRectF& bounds) const {
    QSizeF size = QSizeF(image_.size()) / image_.devicePixelRatio();
    size.scale(bounds.size(), Qt::KeepAspectRatioByExpanding);
    return QRectF(bounds.center().x() - size.width() / 2, bounds.center().y() - size.height() / 2,
                  size.width(), size.height());
}

void RoundedImageView::drawLook(QPainter& painter, const QRectF& bounds) const {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath shape;
    shape.addRoundedRect(bounds, radius_, radius_);
    painter.setClipPath(shape);
    if (background_.alpha() > 0) painter.fillPath(shape, background_);
    if (!image_.isNull()) {
        // Aspect fill: the picture covers the view, what overflows is cut by the shape.
        painter.drawImage(imageTarget(bounds), image_);
    }
    if (borderWidth_ > 0 && borderColor_.alpha() > 0) {
        // The stroke's centre line half a width inside, so all of it lies within the shape.
        const double half = borderWidth_ / 2;
        const double radius = std::max(0.0, radius_ - half);
        painter.setPen(QPen(borderColor_, borderWidth_));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(bounds.adjusted(half, half, -half, -half), radius, radius);
    }
}

} // namespace toolkit
