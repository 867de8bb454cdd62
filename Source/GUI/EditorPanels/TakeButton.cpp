/*
 * Draws a round button that shrinks while pressed and springs back afterwards. Press, release and
 * a cancelled touch all go through springTo, which animates the scale property; the value itself
 * is kept by the toolkit's scale functions, not in a member here.
 */
#include "GUI/EditorPanels/TakeButton.h"

#include <QEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <algorithm>

#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ViewStyle.h"

namespace editorpanels {

TakeButton::TakeButton(QWidget* parent) : toolkit::Button(parent) {
    setObjectName(QStringLiteral("takeButton"));
    setBackgroundColor(toolkit::Palette::darkBlue().toQColor());
}

double TakeButton::scale() const {
    return toolkit::scaleOf(this);
}

void TakeButton::setScale(double scale) {
    toolkit::setScale(this, scale);
}

void TakeButton::mousePressEvent(QMouseEvent* event) {
    toolkit::Button::mousePressEvent(event);
    springTo(kPressedScale, kPressDamping, kPressVelocity);
}

void TakeButton::mouseReleaseEvent(QMouseEvent* event) {
    toolkit::Button::mouseReleaseEvent(event);
    springTo(1.0, kReleaseDamping, kReleaseVelocity);
}

bool TakeButton::event(QEvent* event) {
    const bool handled = toolkit::Button::event(event);
    // A press that ends without a release (the touch cancelled) springs back as well.
    if (event->type() == QEvent::TouchCancel) springTo(1.0, kReleaseDamping, kReleaseVelocity);
    return handled;
}

void TakeButton::resizeEvent(QResizeEvent* event) {
    toolkit::Button::resizeEvent(event);
    // Half the shorter side: 70 by 70 gets a radius of 35, a full disc, while 80 by 60 gets 30.
    setCornerRadius(std::min(width(), height()) / 2.0);
}

void TakeButton::springTo(double scale, double damping, double velocity) {
    toolkit::Animator::Timing timing;
    timing.duration = kDuration;
    timing.spring = toolkit::Spring{damping, velocity};
    // The string must match the Q_PROPERTY name in the header, through which the animation reaches
    // setScale.
    toolkit::Animator::shared().animate(this, "scale", scale, timing);
}

} // namespace editorpanels
