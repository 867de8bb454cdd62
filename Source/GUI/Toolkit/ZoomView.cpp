/*
 * Draws an image at origin_, in view coordinates, with the size of fitted() times scale_. Wheel,
 * pinch and double click all go through setZoomScale(), which shifts origin_ to hold the point
 * under the pointer, while a drag moves origin_ directly. After each such change clampOrigin()
 * must run, as it centres an axis that fits and keeps a larger one covering the view.
 */
#include "GUI/Toolkit/ZoomView.h"

#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace toolkit {

ZoomView::ZoomView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ZoomView"));
    setAccessibleName(QStringLiteral("ZoomView"));
}

void ZoomView::setImage(const QImage& image, bool keepZoom) {
    // The same shape (within a percent: a reduced copy rounds its sides to whole pixels)
    // fits the same rectangle, so the zoomed rectangle holds.
    auto shape = [](const QImage& picture) {
        return picture.isNull() || picture.height() == 0 ? 0.0 : double(picture.width()) / picture.height();
    };
    const double before = shape(image_);
    const double after = shape(image);
    // 4000×3000 against 333×250 gives a ratio of 1.001, the same shape; 4:3 against 3:2 gives
    // 0.889 and resets the zoom. A null image on either side counts as a different shape.
    const bool sameShape = before > 0 && after > 0 && std::abs(before / after - 1) < 0.01;
    image_ = image;
    if (!keepZoom || !sameShape) {
        scale_ = kMinimumZoom;
        origin_ = fitted().topLeft();
    }
    clampOrigin();
    update();
}

QRectF ZoomView::fitted() const {
    if (image_.isNull() || width() <= 0 || height() <= 0) return QRectF(QPointF(), QSizeF(size()));
    const QSizeF natural = QSizeF(image_.size()) / image_.devicePixelRatio();
    // Small images are enlarged as well. A 1000×500 image in a 400×300 view becomes 400×200,
    // placed at (0, 50).
    const QSizeF size = natural.scaled(QSizeF(this->size()), Qt::KeepAspectRatio);
    return QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

void ZoomView::setZoomScale(double scale) {
    setZoomScale(scale, QPointF(width() / 2.0, height() / 2.0));
}

void ZoomView::setZoomScale(double scale, const QPointF& anchor) {
    const double next = std::clamp(scale, kMinimumZoom, kMaximumZoom);
    // Wheel steps past a limit end here, with no repaint or signal.
    if (next == scale_) return;
    // The image point under the anchor stays under it.
    origin_ = anchor - (anchor - origin_) * (next / scale_);
    // Set only after origin_, whose formula needs the old scale. From 1 to 2 with anchor 100 and
    // origin 0, the origin becomes -100, and the image point at 100 is drawn at -100 + 200 = 100.
    scale_ = next;
    clampOrigin();
    update();
    emit zoomChanged(scale_);
}

void ZoomView::clampOrigin() {
    const QSizeF shown = fitted().size() * scale_;
    auto clampAxis = [](double origin, double shownExtent, double viewExtent) {
        if (shownExtent <= viewExtent) return (viewExtent - shownExtent) / 2; // centred
        // An 800 wide image in a 400 wide view may start from -400 to 0, so no gap opens at either
        // edge. The return above ensures the lower bound is below the upper one, as std::clamp
        // needs.
        return std::clamp(origin, viewExtent - shownExtent, 0.0);
    };
    origin_ = QPointF(clampAxis(origin_.x(), shown.width(), width()),
                      clampAxis(origin_.y(), shown.height(), height()));
}

void ZoomView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // While zoomed, the origin is kept and only clamped to the new size.
    if (scale_ == kMinimumZoom) origin_ = fitted().topLeft();
    clampOrigin();
}

void ZoomView::paintEvent(QPaintEvent*) {
    if (image_.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(imageRect(), image_);
}

bool ZoomView::event(QEvent* event) {
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // The gesture's value is a relative step: 0.1 enlarges the current scale by a tenth.
            setZoomScale(scale_ * (1 + gesture->value()), gesture->position());
            return true;
        }
    }
    return QWidget::event(event);
}

void ZoomView::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        // A wheel notch is 120 units. Half a notch, 60, zooms by the square root of 1.25, about
        // 1.12; a notch back multiplies by 0.8.
        const double notches = event->angleDelta().y() / 120.0;
        setZoomScale(scale_ * std::pow(kWheelFactor, notches), event->position());
        return;
    }
    event->ignore(); // scrolling belongs to the parent
}

void ZoomView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return event->ignore();
    setZoomScale(scale_ > kMinimumZoom ? kMinimumZoom : kDoubleTapZoom, event->position());
}

void ZoomView::mousePressEvent(QMouseEvent* event) {
    // Ignoring the press passes it to the parent, which can then take the drag.
    if (scale_ <= kMinimumZoom || event->button() != Qt::LeftButton) return event->ignore();
    panning_ = true;
    lastPosition_ = event->position();
}

void ZoomView::mouseMoveEvent(QMouseEvent* event) {
    if (!panning_) return event->ignore();
    origin_ += event->position() - lastPosition_;
    // Updated even when the clamp stops the image, so it moves at once when the drag turns back.
    lastPosition_ = event->position();
    clampOrigin();
    update();
}

void ZoomView::mouseReleaseEvent(QMouseEvent* event) {
    if (!panning_) return event->ignore();
    // Releasing any button ends the pan.
    panning_ = false;
}

} // namespace toolkit
