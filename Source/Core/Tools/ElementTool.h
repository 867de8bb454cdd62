#pragma once
// A helper tool that the selection tool creates for one gesture on selected elements and
// drives itself: begin at the press, update per movement of the finger, then end (the pan
// ended) or cancel (the selection tool was reset), after which it deletes the tool. It is
// not one of the tool manager's tools. The selection tool forwards the entity
// notifications it hears while it holds the tool. Main thread only.

#include "Math/Vector2.h"
#include "Math/Vector3.h"

namespace core {

class ElementEntity;

class ElementTool {
public:
    ElementTool() = default;
    virtual ~ElementTool() = default;
    ElementTool(const ElementTool&) = delete;
    ElementTool& operator=(const ElementTool&) = delete;

    // Abandons the gesture.
    virtual void cancel() = 0;
    // The pressed world point and the screen point (pixels, y down).
    virtual bool begin(const math::Vector3<float>& point, const math::Vector2<float>& screenPoint) = 0;
    virtual bool update(const math::Vector3<float>& point, const math::Vector2<float>& screenPoint) = 0;
    // True when the gesture's work stays.
    virtual bool end(const math::Vector3<float>& point) = 0;
    virtual void elementEntityInstanciated(ElementEntity* entity) = 0;
    virtual void elementEntityDestroyed(ElementEntity* entity) = 0;
};

} // namespace core
