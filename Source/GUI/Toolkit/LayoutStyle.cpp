#include "GUI/Toolkit/LayoutStyle.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "GUI/Toolkit/Window.h"

namespace toolkit {

namespace {

// The application's window: the key window, else the first visible top-level window
// that is not a pop-up (the list is in the order the windows were made).
QWindow* applicationWindow() {
    if (Window* key = keyWindow(); key && key->windowHandle()) return key->windowHandle();
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        const Qt::WindowType type = window->type();
        if (window->isVisible() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop)
            return window;
    }
    return nullptr;
}

} // namespace

LayoutStyle::Style LayoutStyle::current() {
    const DeviceProfile::Idiom idiom = DeviceProfile::current().idiom();
    if (idiom == DeviceProfile::Idiom::Phone) return iPhoneFullScreen;
    QWindow* window = applicationWindow();
    QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return iPadFullscreen;
    const QSizeF available(screen->availableGeometry().size());
    return forWindow(idiom, available, window ? QSizeF(window->frameGeometry().size()) : available);
}

LayoutStyle::Style LayoutStyle::forWindow(DeviceProfile::Idiom idiom, const QSizeF& screen,
                                          const QSizeF& window) {
    if (idiom == DeviceProfile::Idiom::Phone) return iPhoneFullScreen;
    if (window == screen || !(screen.width() > 0)) return iPadFullscreen;
    // 100 × W first, so that a window of exactly 45 or 55 per cent is half the screen.
    const double percent = 100.0 * window.width() / screen.width();
    if (percent >= 45 && percent <= 55) return iPadHalfScreen;
    return percent > 55 ? iPadTwoThirdScreeen : iPadOneThirdScreen;
}

bool LayoutStyle::isLargeLayout() {
    return isLarge(current());
}

} // namespace toolkit
