#pragma once
// A drag entering, leaving or moving over the view, or a drop (kinds 13 to 16). `type`
// names what is dragged ("Object", "Material"); `data` is the dragged item's core record as
// the bridge passes it, never read by the engine and not owned. Copies keep the accepted
// flag. Main thread only.

#include <cstdint>
#include <string>

#include "Engine3D/GUI/GUILocatedEvent.h"

namespace engine3D {

class GUIDragAndDropEvent : public GUILocatedEvent {
public:
    GUIDragAndDropEvent(std::uint32_t kind_, std::string type_, void* data_,
                        const math::Vector2<int>& position_)
        : GUILocatedEvent(0, kind_, position_), type(std::move(type_)), data(data_) {}

    GUIEvent* clone() const override { return cloneAt(position); }
    GUIEvent* cloneAt(const math::Vector2<int>& at) const override {
        auto* copy = new GUIDragAndDropEvent(kind, type, data, at);
        copy->accepted = accepted;
        return copy;
    }

    std::string type;
    void* data = nullptr;
};

} // namespace engine3D
