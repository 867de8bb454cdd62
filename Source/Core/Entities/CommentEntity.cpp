#include "Core/Entities/CommentEntity.h"

#include "Architecture/Annotations/Comment.h"
#include "Engine3D/SceneGraph/SceneNode.h"

namespace core {

CommentEntity::CommentEntity(arch::Comment* comment, StoreyNode* storeyNode)
    : ElementEntity(comment, storeyNode), mNode(std::make_unique<engine3D::SceneNode>()) {
    setSceneNode(mNode.get());
    setSelectable(isEditable());
    setDraggable(false);
}

CommentEntity::~CommentEntity() {
    setSceneNode(nullptr);
}

} // namespace core
