/*
 * Finds the buttons by asking the event for its gesture form first, then its pointer form; touches
 * carry none and give 0.
 */
#include "Engine3D/GUI/GUILocatedEvent.h"

#include "Engine3D/GUI/GUIGestureEvent.h"
#include "Engine3D/GUI/GUIPointerEvent.h"

namespace engine3D {

std::uint32_t GUILocatedEvent::getButtons(GUIEvent* event) {
    if (event == nullptr) return 0;
    if (GUIGestureEvent* gesture = event->asGestureEvent()) return gesture->buttons;
    if (GUIPointerEvent* pointer = event->asPointerEvent()) return pointer->buttons;
    return 0;
}

} // namespace engine3D
