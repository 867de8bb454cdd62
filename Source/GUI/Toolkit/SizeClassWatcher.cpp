/*
 * Filters the events of the view and of its window, and brings them together with profile changes
 * in check(), which calls back only when the class differs from the last one told.
 */
#include "GUI/Toolkit/SizeClassWatcher.h"

#include <QEvent>
#include <QWidget>

#include "GUI/Toolkit/DeviceProfile.h"

namespace toolkit {

SizeClassWatcher::SizeClassWatcher(QWidget* view, std::function<void()> changed)
    : QObject(view), view_(view), changed_(std::move(changed)) {
    view_->installEventFilter(this);
    // A new profile may keep the window's size and still change the class's meaning.
    connect(&DeviceProfile::current(), &DeviceProfile::changed, this, [this] {
        // With nothing told before, the next check() calls back even for an equal class; a hidden
        // view waits for its Show.
        last_.reset();
        if (view_->isVisible()) check();
    });
}

bool SizeClassWatcher::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == view_ && event->type() == QEvent::Show) ||
        (watched == window_ && event->type() == QEvent::Resize))
        check();
    return QObject::eventFilter(watched, event);
}

void SizeClassWatcher::check() {
    QWidget* current = view_->window();
    if (current != window_) {
        // The view's own filter stays on, since Show arrives through it.
        if (window_ && window_ != view_) window_->removeEventFilter(this);
        window_ = current;
        if (current != view_) current->installEventFilter(this);
    }
    const SizeClass now = SizeClass::of(view_);
    const bool changed = !last_ || *last_ != now;
    last_ = now;
    if (changed && changed_) changed_();
}

} // namespace toolkit
