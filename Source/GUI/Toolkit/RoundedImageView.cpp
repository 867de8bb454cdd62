#include "GUI/Toolkit/RoundedImageView.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace toolkit {

RoundedImageView::RoundedImageView(QWidget* parent) : QWidget(parent) {}

void RoundedImageView::setImage(const QImage& image) {
    image_ = image;
    update();
}

void RoundedImageView::setCornerRadius(double radius) {
    radius_ = radius;
    update();
}

void RoundedImageView::setBorder(const QColor& color, double width) {
    borderColor_ = color;
    borderWidth_ = width;
    update();
}

void RoundedImageView::setBackgroundColor(const QColor& color) {
    background_ = color;
    update();
}

void RoundedImageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds = rect();
    QPainterPath shape;
    shape.addRoundedRect(bounds, radius_, radius_);
    painter.setClipPath(shape);
    if (background_.alpha() > 0) painter.fillPath(shape, background_);
    if (!image_.isNull()) {
        // Aspect fill: the picture covers the view, what overflows is cut by the shape.
        QSizeF size = QSizeF(image_.size()) / image_.devicePixelRatio();
        size.scale(bounds.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(bounds.center().x() - size.width() / 2, bounds.center().y() - size.height() / 2,
                            size.width(), size.height());
        painter.drawImage(target, image_);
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
