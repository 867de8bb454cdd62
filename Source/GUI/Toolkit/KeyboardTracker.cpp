/*
 * Turns the application's focus changes into keyboard notifications. Each change is reduced to
 * whether the newly focused widget takes text, and only a difference from shown_ is announced, so
 * moving between two text inputs posts nothing.
 */
#include "GUI/Toolkit/KeyboardTracker.h"

#include <QApplication>
#include <QRectF>
#include <QVariantMap>
#include <QWidget>

#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/NotificationCenter.h"

namespace toolkit {

KeyboardTracker::KeyboardTracker(NotificationCenter& center, DeviceProfile& profile, QObject* parent)
    : QObject(parent), center_(center), profile_(&profile) {
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusChanged(now); });
}

bool KeyboardTracker::isTextInput(const QWidget* widget) {
    return widget && widget->isEnabled() && widget->testAttribute(Qt::WA_InputMethodEnabled);
}

void KeyboardTracker::focusChanged(QWidget* now) {
    const bool wanted = isTextInput(now);
    if (wanted != shown_) announce(wanted);
}

void KeyboardTracker::announce(bool show) {
    // Set before posting, so an observer that asks isShown() gets the new state.
    shown_ = show;
    const QSizeF screen = profile_ ? profile_->screenSize() : QSizeF();
    const double height = profile_ ? profile_->keyboardHeight() : 0.0;
    // On a screen 800 high with a keyboard of 300, top is 500 when shown and 800 when hidden.
    const double top = show ? screen.height() - height : screen.height();
    QVariantMap info;
    info.insert(QLatin1String(kFrameEndKey), QRectF(0, top, screen.width(), height));
    info.insert(QLatin1String(kDurationKey), kDuration);
    center_.post(QLatin1String(show ? kWillShow : kWillHide), info);
}

} // namespace toolkit
