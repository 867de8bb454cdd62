#pragma once
// The entity of one control point, where walls and room contours meet (kind eTypeElement |
// eTypeControlPoint). For now it is the bare entity: bound to its control point and
// attached to a node of its own, which it hangs under the site's node itself; it shows
// nothing yet and is not selectable (the walls and rooms are).
//
// Made, pooled and deleted by the storey node; a pooled entity has no control point and is
// rebound with setElement. Main thread only.

#include <memory>

#include "Core/Entities/ElementEntity.h"

namespace arch {
class ControlPoint;
}

namespace engine3D {
class SceneNode;
}

namespace core {

class ControlPointEntity : public ElementEntity {
public:
    ControlPointEntity(arch::ControlPoint* controlPoint, StoreyNode* storeyNode);
    // Leaves its node and deletes it (which takes it from under the site's node).
    ~ControlPointEntity() override;

    ControlPointEntity* asControlPointEntity() override { return this; }
    const ControlPointEntity* asControlPointEntity() const override { return this; }

private:
    std::unique_ptr<engine3D::SceneNode> mNode;
};

} // namespace core
