/*
 * Paints a thumbnail as a rounded, bordered button. The setters store the picture and the style
 * and ask for a repaint; paintEvent() then draws from those fields, picture first and border on
 * top.
 */
#include "GUI/Projects/ThumbnailButton.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace projects {

ThumbnailButton::ThumbnailButton(QWidget* parent) : toolkit::Button(parent) {
    setBackgroundColor(Qt::transparent);
}

void ThumbnailButton::setThumbnail(const QImage& image) {
    thumbnail_ = image;
    update();
}

void ThumbnailButton::setClippedStyle(double radius, const QColor& borderColor, double borderWidth) {
    radius_ = radius;
    borderColor_ = borderColor;
    borderWidth_ = borderWidth;
    update();
}

void ThumbnailButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds(rect());
    QPainterPath shape;
    shape.addRoundedRect(bounds, radius_, radius_);
    painter.setClipPath(shape);
    if (!thumbnail_.isNull()) {
        // Aspect fill: the picture's middle part of the button's shape.
        const QSizeF picture(thumbnail_.size());
        // The larger ratio covers both sides. A 400x400 picture in 100x50 bounds gives max(0.25,
        // 0.125) = 0.25, so 400x200 of the picture is shown, starting at (0, 100).
        const double fill = std::max(bounds.width() / picture.width(), bounds.height() / picture.height());
        const QSizeF shown(bounds.width() / fill, bounds.height() / fill);
        const QRectF source(
            QPointF((picture.width() - shown.width()) / 2, (picture.height() - shown.height()) / 2), shown);
        painter.drawImage(bounds, thumbnail_, source);
    }
    if (borderWidth_ > 0 && borderColor_.alpha() > 0) {
        // A pen is centred on its path, so without this inset the clip would cut off the outer
        // half of the border.
        const double half = borderWidth_ / 2;
        painter.setPen(QPen(borderColor_, borderWidth_));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(bounds.adjusted(half, half, -half, -half), radius_, radius_);
    }
}

} // namespace projects
