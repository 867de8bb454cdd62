#pragma once
// A node of the scene graph: a local transform, a world transform derived from the parent,
// the child nodes it owns and the movable objects attached to it (not owned). The scenes
// create the nodes of cameras, lights and the sky; every scene entity creates one node for
// itself; the in-engine GUI builds a tree of them.
//
// World transform and both boxes are reactive properties computed lazily: a changed
// transform only marks dependants, and each world transform recomputes once, when next
// read, from its parent's cached value. The boxes are unions over the node's own objects
// only; child nodes do not contribute.
//
// Ownership: children are created with new and handed over with setParent; destroying a
// node destroys its whole subtree and leaves every attached object alive and detached. A
// parent chain never closes a cycle: setParent refuses such a move (an ASSERT line, the
// tree unchanged) in every build. Main thread only.

#include <optional>
#include <string>

#include "Math/AABB3.h"
#include "Math/Transform3.h"
#include "Math/Vector3.h"
#include "Utilities/BasicProperty.h"
#include "Utilities/BasicVectorProperty.h"
#include "Utilities/Property.h"

namespace engine3D {

class MovableObject;

class SceneNode : public utilities::PropertyOwner {
public:
    using Transform = math::Transform3<float>;
    using Box = math::AABB3<float>;

    // The name is kept only when it is not empty.
    explicit SceneNode(const std::string& name = std::string());
    ~SceneNode();
    SceneNode(const SceneNode&) = delete;
    SceneNode& operator=(const SceneNode&) = delete;

    const std::optional<std::string>& getName() const { return mName; }

    // Leaves the current parent, if any, then becomes the last child of `newParent` unless
    // it is null. The node becomes owned by its new parent. When `newParent` is this node
    // or one of its descendants, logs an ASSERT line and changes nothing.
    void setParent(SceneNode* newParent);
    // Stores this node in the object's `sceneNode`, appends it to `movableObjects`, then
    // runs its attach hook. The caller detaches it from any previous node first; an object
    // still attached to another node is refused (ASSERT line, nothing changes).
    void attachMovableObject(MovableObject* object);
    // Runs the object's detach hook, clears its `sceneNode`, then removes it from
    // `movableObjects` keeping the order of the others.
    void detachMovableObject(MovableObject* object);

    // Local transform edits; each reads the current transform without recording a read and
    // stores the result only when it changes.
    void translate(const math::Vector3<float>& offset);
    void setPositionY(float y);
    void setPositionZ(float z);

private:
    Transform worldTransformBinding();
    void onWorldTransformChanged() {}
    Box aabbBinding();
    Box worldAABBBinding();

    std::optional<std::string> mName;

public:
    // Placement relative to the parent.
    utilities::BasicProperty<Transform, SceneNode, &SceneNode::emptySlot> transform{this, Transform{}};
    utilities::Property<Transform, SceneNode, &SceneNode::worldTransformBinding,
                        &SceneNode::onWorldTransformChanged>
        worldTransform{this};
    // Union of the local boxes of the attached objects.
    utilities::Property<Box, SceneNode, &SceneNode::aabbBinding, &SceneNode::emptySlot> aabb{this};
    // Union of the world boxes of the attached objects.
    utilities::Property<Box, SceneNode, &SceneNode::worldAABBBinding, &SceneNode::emptySlot> worldAABB{this};
    // Written by setParent only.
    utilities::BasicProperty<SceneNode*, SceneNode, &SceneNode::emptySlot> parent{this, nullptr};
    // Owned child nodes, in the order they were added.
    utilities::BasicVectorProperty<SceneNode*, SceneNode> children{this};
    // Attached objects in the order of attachment; not owned.
    utilities::BasicVectorProperty<MovableObject*, SceneNode> movableObjects{this};
};

// Turns the node, in its parent's space, so that its local −z (the way cameras and lights
// look) points along `direction`, its local +y leaning towards `up`. Position and scale are
// kept. A zero direction leaves −z along the parent's −z (see math::Transform3::lookAt).
void lookAlong(SceneNode& node, const math::Vector3<float>& direction, const math::Vector3<float>& up);

} // namespace engine3D
