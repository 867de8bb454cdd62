/*
 * Answers from the device profile and from pointer events, falling back to the screen's size or to
 * the origin when these don't settle it.
 */
#include "GUI/Editor/EditorGeometry.h"

#include <QEventPoint>
#include <QPointerEvent>
#include <QWidget>

#include "GUI/Toolkit/DeviceProfile.h"

namespace editor {

bool isPortraitOrientation() {
    return isPortraitOrientation(toolkit::DeviceProfile::current());
}

bool isPortraitOrientation(const toolkit::DeviceProfile& profile) {
    switch (profile.orientation()) {
    case toolkit::DeviceProfile::kOrientationPortrait:
    case toolkit::DeviceProfile::kOrientationPortraitUpsideDown:
        return true;
    case toolkit::DeviceProfile::kOrientationLandscapeLeft:
    case toolkit::DeviceProfile::kOrientationLandscapeRight:
        return false;
    // 800 by 1280 counts as portrait; a square screen does not, as the comparison is strict.
    default: {
        const QSizeF screen = profile.screenSize();
        return screen.width() < screen.height();
    }
    }
}

QPointF touchLocationInButton(const QObject* sender, const QEvent* event) {
    // This check also makes the cast below valid, since only pointer events carry points.
    if (!event || !event->isPointerEvent()) return {};
    const auto* pointer = static_cast<const QPointerEvent*>(event);
    if (pointer->points().isEmpty()) return {};
    const QEventPoint& first = pointer->points().first();
    // The global position is mapped, so the result is in the sender's coordinates even if the
    // event's own position is relative to another widget.
    if (const auto* button = qobject_cast<const QWidget*>(sender))
        return button->mapFromGlobal(first.globalPosition());
    return first.position();
}

} // namespace editor
