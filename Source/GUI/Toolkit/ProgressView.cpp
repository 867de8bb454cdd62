/*
 * Draws a rounded bar in two layers, the track and then the filled share of it. An animated change
 * is handed to the Animator under the property name "progress", whose writer calls setProgress
 * again unanimated, so each written step is clamped, stored and repainted by the direct path.
 */
#include "GUI/Toolkit/ProgressView.h"

#include <QPainter>
#include <algorithm>

#include "GUI/Toolkit/Animator.h"

namespace toolkit {

ProgressView::ProgressView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ProgressView::setProgress(double progress, bool animated) {
    progress = std::clamp(progress, 0.0, 1.0);
    if (animated) {
        Animator::Timing timing;
        timing.duration = 0.25;
        Animator::shared().animate(this, "progress", progress, timing);
        return;
    }
    progress_ = progress;
    update();
}

void ProgressView::setProgressColor(const QColor& color) {
    progressColor_ = color;
    update();
}

void ProgressView::setTrackColor(const QColor& color) {
    trackColor_ = color;
    update();
}

void ProgressView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF bounds(rect());
    // Half the height makes the ends semicircles: a bar 4 high gets a radius of 2.
    const double radius = bounds.height() / 2;
    painter.setBrush(trackColor_);
    painter.drawRoundedRect(bounds, radius, radius);
    if (progress_ <= 0) return;
    QRectF filled = bounds;
    // At progress 0.25 a bar 200 wide is filled for 50.
    filled.setWidth(bounds.width() * progress_);
    painter.setBrush(progressColor_);
    painter.drawRoundedRect(filled, radius, radius);
}

} // namespace toolkit
