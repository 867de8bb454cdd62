/*
 * Draws a ring of fading spokes and turns it by letting the Animator drive the "phase" property
 * from 0 to 1. Each write goes through setPhase(), which asks for a repaint, and paintEvent()
 * works out from phase_ which spoke leads. Starting and stopping are guarded by animating_, so
 * repeated calls change nothing.
 */
#include "GUI/Toolkit/ActivityIndicator.h"

#include <QPainter>
#include <cmath>

#include "GUI/Toolkit/Animator.h"

namespace toolkit {

namespace {
constexpr int kSpokes = 12;
} // namespace

ActivityIndicator::ActivityIndicator(QWidget* parent, Size size) : QWidget(parent), size_(size) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(sizeHint());
    setVisible(false);
}

QSize ActivityIndicator::sizeHint() const {
    return size_ == Size::Large ? QSize(37, 37) : QSize(20, 20);
}

void ActivityIndicator::startAnimating() {
    if (animating_) return;
    animating_ = true;
    show();
    Animator::Timing timing;
    timing.duration = 1.0;
    timing.curve = Curve::Linear;
    timing.repeatForever = true;
    // The Animator takes the property's present value as its starting point, so the phase goes
    // back to 0 before the animation is registered.
    phase_ = 0;
    Animator::shared().animate(this, "phase", 1.0, timing);
}

void ActivityIndicator::stopAnimating() {
    if (!animating_) return;
    animating_ = false;
    Animator::shared().stop(this);
    if (hidesWhenStopped_) hide();
}

void ActivityIndicator::setHidesWhenStopped(bool hides) {
    hidesWhenStopped_ = hides;
    // While it spins, the new setting waits for stopAnimating().
    if (!animating_) setVisible(!hides);
}

void ActivityIndicator::setColor(const QColor& color) {
    color_ = color;
    update();
}

void ActivityIndicator::setIndicatorSize(Size size) {
    size_ = size;
    updateGeometry();
    update();
}

void ActivityIndicator::setPhase(double phase) {
    phase_ = phase;
    update();
}

void ActivityIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height());
    const double outer = side / 2;
    const double inner = outer * 0.45;
    const double thickness = std::max(1.5, side / 10);
    painter.translate(width() / 2.0, height() / 2.0);
    // A phase of 0.3 gives floor(3.6) = 3; a phase of exactly 1 gives 12, which the remainder
    // brings back to spoke 0.
    const int lead = static_cast<int>(std::floor(phase_ * kSpokes)) % kSpokes;
    for (int i = 0; i < kSpokes; ++i) {
        // The leading spoke is brightest; the ones behind it fade.
        const int behind = (lead - i + kSpokes) % kSpokes;
        QColor color = color_;
        // Opacity falls evenly from the full colour at the lead to a quarter of it at the spoke 11
        // steps behind.
        color.setAlphaF(color_.alphaF() * (1.0 - 0.75 * behind / double(kSpokes - 1)));
        QPen pen(color, thickness, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(pen);
        // The quarter turn back puts spoke 0 at the top; y grows downwards, so higher indexes go
        // clockwise.
        const double angle = 2 * M_PI * i / kSpokes - M_PI / 2;
        painter.drawLine(
            QPointF(std::cos(angle) * inner, std::sin(angle) * inner),
            QPointF(std::cos(angle) * (outer - thickness / 2), std::sin(angle) * (outer - thickness / 2)));
    }
}

} // namespace toolkit
