#include "Core/Entities/WireEntity.h"

#include "Architecture/Annotations/Wire.h"
#include "Engine3D/SceneGraph/SceneNode.h"

namespace core {

WireEntity::WireEntity(arch::Wire* wire, StoreyNode* storeyNode)
    : ElementEntity(wire, storeyNode), mNode(std::make_unique<engine3D::SceneNode>()) {
    kind |= eTypeWire;
    setSceneNode(mNode.get());
    setSelectable(isEditable());
}

WireEntity::~WireEntity() {
    setSceneNode(nullptr);
}

} // namespace core
