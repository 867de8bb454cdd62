#pragma once
// Announces the on-screen keyboard the way the screens expect it: when a text input gains
// the focus, "keyboardWillShow" on the notification centre; when the focus leaves text
// input, "keyboardWillHide". The user info holds the keyboard's end frame (kFrameEndKey, a
// QRectF in points of the screen: along its bottom edge when shown, just below it when
// hidden) and the animation's duration (kDurationKey, seconds). The keyboard's height is
// the device profile's: 0 on the desktop, the simulated device's on a phone or tablet.
//
// The application makes one at start-up; it needs the QApplication. Main thread.

#include <QObject>
#include <QPointer>

class QWidget;

namespace toolkit {

class DeviceProfile;
class NotificationCenter;

class KeyboardTracker : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kWillShow = "keyboardWillShow";
    static constexpr const char* kWillHide = "keyboardWillHide";
    static constexpr const char* kFrameEndKey = "frameEnd";
    static constexpr const char* kDurationKey = "duration";
    static constexpr double kDuration = 0.25;

    KeyboardTracker(NotificationCenter& center, DeviceProfile& profile, QObject* parent = nullptr);

    bool isShown() const { return shown_; }
    // Whether the keyboard comes up for this widget: it takes text input.
    static bool isTextInput(const QWidget* widget);

private:
    void focusChanged(QWidget* now);
    void announce(bool show);

    NotificationCenter& center_;
    QPointer<DeviceProfile> profile_;
    bool shown_ = false;
};

} // namespace toolkit
