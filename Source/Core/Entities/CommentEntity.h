#pragma once
// The entity of one numbered comment pinned on the plan. For now it is the bare entity:
// bound to its comment, hanging in the scene through a node of its own that the storey
// node puts under the site's node, selectable when made on the active storey node and not
// draggable; it shows nothing yet.
//
// Made and deleted by the storey node. Main thread only.

#include <memory>

#include "Core/Entities/ElementEntity.h"

namespace arch {
class Comment;
}

namespace engine3D {
class SceneNode;
}

namespace core {

class CommentEntity : public ElementEntity {
public:
    CommentEntity(arch::Comment* comment, StoreyNode* storeyNode);
    // Leaves its node and deletes it.
    ~CommentEntity() override;

    CommentEntity* asCommentEntity() override { return this; }
    const CommentEntity* asCommentEntity() const override { return this; }

private:
    std::unique_ptr<engine3D::SceneNode> mNode;
};

} // namespace core
