#pragma once
// The entity of the building's background plan image. For now it is the bare entity:
// bound to its plan, hanging in the scene through a node of its own that the storey node
// puts under the site's node, selectable exactly when made on the active storey node; it
// shows nothing yet.
//
// Made and deleted by the storey node, which replaces it when its plan is announced again.
// Main thread only.

#include <memory>

#include "Core/Entities/ElementEntity.h"

namespace arch {
class Plan;
}

namespace engine3D {
class SceneNode;
}

namespace core {

class PlanEntity : public ElementEntity {
public:
    PlanEntity(arch::Plan* plan, StoreyNode* storeyNode);
    // Leaves its node and deletes it.
    ~PlanEntity() override;

    PlanEntity* asPlanEntity() override { return this; }
    const PlanEntity* asPlanEntity() const override { return this; }

private:
    std::unique_ptr<engine3D::SceneNode> mNode;
};

} // namespace core
