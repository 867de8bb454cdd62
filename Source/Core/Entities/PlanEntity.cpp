#include "Core/Entities/PlanEntity.h"

#include "Architecture/Annotations/Plan.h"
#include "Engine3D/SceneGraph/SceneNode.h"

namespace core {

PlanEntity::PlanEntity(arch::Plan* plan, StoreyNode* storeyNode)
    : ElementEntity(plan, storeyNode), mNode(std::make_unique<engine3D::SceneNode>()) {
    setSceneNode(mNode.get());
    setSelectable(isEditable());
}

PlanEntity::~PlanEntity() {
    setSceneNode(nullptr);
}

} // namespace core
