/*
 * Keeps the checked state and the drawn thumb position apart: the state flips at once, and slide()
 * then brings the position to 0 or 1, in one jump or through the Animator. Painting takes both the
 * thumb's place and the track's colour from the position, so they change together. setOn() and
 * nextCheckState() both end in slide(), but only the second emits valueChanged.
 */
#include "GUI/Toolkit/Switch.h"

#include <QPainter>
#include <QPainterPath>

#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/Interpolation.h"
#include "GUI/Toolkit/NamedColors.h"

namespace toolkit {

Switch::Switch(QWidget* parent)
    : QAbstractButton(parent), onTint_(NamedColors::named(NamedColors::kTint)),
      offBackground_(NamedColors::named(NamedColors::kProgressTrack)) {
    setCheckable(true);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    resize(sizeHint());
}

void Switch::setOn(bool on, bool animated) {
    if (on == isChecked()) return;
    setChecked(on);
    slide(animated);
}

void Switch::nextCheckState() {
    // A click or the space bar: the user's change.
    QAbstractButton::nextCheckState();
    slide(true);
    emit valueChanged(isChecked());
}

void Switch::slide(bool animated) {
    const double target = isChecked() ? 1.0 : 0.0;
    if (!animated) {
        // A slide still under way would go on moving the thumb after the jump, so it is stopped
        // first.
        Animator::shared().stop(this);
        setThumbPosition(target);
        return;
    }
    Animator::Timing timing;
    timing.duration = kDuration;
    Animator::shared().animate(this, "thumbPosition", target, timing);
}

void Switch::setOnTint(const QColor& color) {
    onTint_ = color;
    update();
}

void Switch::setOffBackground(const QColor& color) {
    offBackground_ = color;
    update();
}

void Switch::setThumbPosition(double position) {
    // Values beyond the ends are cut to 0 or 1, which keeps the thumb inside the track.
    thumb_ = std::clamp(position, 0.0, 1.0);
    update();
}

QSize Switch::sizeHint() const {
    return QSize(static_cast<int>(kWidth), static_cast<int>(kHeight));
}

void Switch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track =
        QRectF(0, 0, kWidth, kHeight).translated((width() - kWidth) / 2, (height() - kHeight) / 2);
    QPainterPath shape;
    shape.addRoundedRect(track, kHeight / 2, kHeight / 2);
    // The track's colour follows the thumb, so a slide fades from one colour to the other.
    const QColor fill = interpolate(offBackground_, onTint_, thumb_).value<QColor>();
    painter.setOpacity(isEnabled() ? 1.0 : 0.5);
    painter.fillPath(shape, fill);

    const double diameter = kHeight - 2 * kThumbInset;
    // The thumb is 31 - 2 * 2 = 27 points across, so its left edge has 51 - 27 - 4 = 20 points to
    // travel: from 2 when off to 22 when on, measured from the track's left end.
    const double x = track.left() + kThumbInset + thumb_ * (kWidth - diameter - 2 * kThumbInset);
    const QRectF thumb(x, track.top() + kThumbInset, diameter, diameter);
    painter.setPen(QPen(NamedColors::named(NamedColors::kSeparator), 0.5));
    painter.setBrush(NamedColors::named(NamedColors::kBackgroundPrimary));
    painter.drawEllipse(thumb);
}

} // namespace toolkit
