#pragma once
// Two small questions the editor's panels ask about where things are: whether the device
// stands upright, and where a touch fell inside the button that received it. Main thread.

#include <QPointF>

class QEvent;
class QObject;

namespace toolkit {
class DeviceProfile;
}

namespace editor {

// True for the two portrait orientations, false for the two landscape ones; for any
// other orientation (unknown, face up, face down) whether the screen is narrower than tall.
bool isPortraitOrientation();
bool isPortraitOrientation(const toolkit::DeviceProfile& profile);

// The position, in `sender`'s coordinates, of the first point of `event` (a mouse or touch
// event delivered for that button). (0, 0) when the event carries no point; the point's
// own position when `sender` is not a widget.
QPointF touchLocationInButton(const QObject* sender, const QEvent* event);

} // namespace editor
