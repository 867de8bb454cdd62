#include "Core/Entities/ControlPointEntity.h"

#include "Architecture/Walls/ControlPoint.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Engine3D/SceneGraph/SceneNode.h"

namespace core {

ControlPointEntity::ControlPointEntity(arch::ControlPoint* controlPoint, StoreyNode* storeyNode)
    : ElementEntity(controlPoint, storeyNode), mNode(std::make_unique<engine3D::SceneNode>()) {
    kind |= eTypeControlPoint;
    if (ArchitectureSite* site = architectureSite()) mNode->setParent(site->sceneNode());
    setSceneNode(mNode.get());
}

ControlPointEntity::~ControlPointEntity() {
    setSceneNode(nullptr);
}

} // namespace core
