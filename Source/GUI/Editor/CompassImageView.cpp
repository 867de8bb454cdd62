/*
 * Keeps an angle and paints by it: a changed angle schedules a repaint, and an angle of zero
 * leaves the drawing to the base class.
 */
#include "GUI/Editor/CompassImageView.h"

#include <QPainter>
#include <numbers>

namespace editor {

CompassImageView::CompassImageView(QWidget* parent) : ImageView(parent) {}

void CompassImageView::setRotation(double radians) {
    if (radians == rotation_) return;
    rotation_ = radians;
    update();
}

void CompassImageView::paintEvent(QPaintEvent* event) {
    if (rotation_ == 0) {
        ImageView::paintEvent(event);
        return;
    }
    const QImage picture = displayedImage();
    if (picture.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF centre = QRectF(rect()).center();
    // These calls act on the picture in reverse: centre to origin, turn, then back; without them
    // it would turn about the top-left corner.
    painter.translate(centre);
    painter.rotate(rotation_ * 180.0 / std::numbers::pi);
    painter.translate(-centre);
    painter.drawImage(QRectF(rect()), picture);
}

} // namespace editor
