#pragma once
// A touch that began, moved or ended (kinds 3 to 5). The GUI layer creates one per queued
// touch and fills `touches` with every active touch just before dispatch; copies start with
// an empty map and accepted false. Main thread only.

#include <cstdint>
#include <map>

#include "Engine3D/GUI/GUILocatedEvent.h"
#include "Engine3D/GUI/GUITouchRecord.h"

namespace engine3D {

class GUITouchEvent : public GUILocatedEvent {
public:
    GUITouchEvent(std::uint32_t kind_, std::int32_t touchId_, std::int32_t touchCount_,
                  const math::Vector2<int>& position_)
        : GUILocatedEvent(0, kind_, position_), touchId(touchId_), touchCount(touchCount_) {}

    GUIEvent* clone() const override { return cloneAt(position); }
    GUIEvent* cloneAt(const math::Vector2<int>& at) const override {
        return new GUITouchEvent(kind, touchId, touchCount, at);
    }
    GUITouchEvent* asTouchEvent() override { return this; }

    // Every active touch by id; the records belong to the layer.
    std::map<std::int32_t, GUITouchRecord*> touches;
    std::int32_t touchId = 0;
    // 1 for every event the layer creates.
    std::int32_t touchCount = 0;
};

} // namespace engine3D
