#pragma once
// The base of everything that can be placed in the scene graph: renderables, cameras,
// lights, the sky dome and the scene entities. An object is attached to at most one scene
// node and takes its world placement from it; an object held by a sub-entity of an entity,
// with no node of its own, takes the entity node's placement composed with the
// sub-entity's transform; with inheritTransform false its own `transform` is its world
// placement.
//
// All state lives in reactive properties: world transform and world box are computed
// lazily, when read after something they depend on changed. The world transform and the
// properties its binding reads come first, together: a placement update of a renderable
// reads them all, and a house has tens of thousands of renderables. Attaching and detaching go
// through SceneNode::attachMovableObject / detachMovableObject or setSceneNode, never by
// writing `sceneNode`.
//
// The object owns neither its node nor its sub-entity. Whoever creates it deletes it;
// destroying it detaches it from its node first. Main thread only.

#include "Engine3D/SceneGraph/ISubEntity.h"
#include "Math/AABB3.h"
#include "Math/Transform3.h"
#include "Utilities/BasicProperty.h"
#include "Utilities/Property.h"

namespace engine3D {

class SceneNode;

class MovableObject : public utilities::PropertyOwner {
public:
    MovableObject();
    virtual ~MovableObject();
    MovableObject(const MovableObject&) = delete;
    MovableObject& operator=(const MovableObject&) = delete;

    // Called by the node at the end of attaching and at the start of detaching.
    virtual void attachedToSceneNode(SceneNode* node) {}
    virtual void detachedFromSceneNode(SceneNode* node) {}

    // Detaches from the current node, if any, then attaches to `node` unless it is null.
    // Setting the current node again moves the object to the end of the node's list.
    void setSceneNode(SceneNode* node);
    // Set by a sub-entity when it takes this object as a renderable, cleared on release.
    void setSubEntity(ISubEntity* subEntity);
    // Stores the local box unless it equals the stored one; an empty box never counts as
    // equal, so setting one always notifies.
    void setAABB(const math::AABB3<float>& box);

    using Transform = math::Transform3<float>;
    using Box = math::AABB3<float>;

private:
    Box worldAABBBinding();
    void onWorldAABBChanged() {}
    Transform worldTransformBinding();

public:
    utilities::Property<Transform, MovableObject, &MovableObject::worldTransformBinding,
                        &MovableObject::emptySlot>
        worldTransform{this};
    // True: the world transform comes from the scene graph; false: it is `transform`.
    utilities::BasicProperty<bool, MovableObject, &MovableObject::emptySlot> inheritTransform{this, true};
    // The node this object is attached to (written by the node only).
    utilities::BasicProperty<SceneNode*, MovableObject, &MovableObject::emptySlot> sceneNode{this, nullptr};
    utilities::BasicProperty<ISubEntity*, MovableObject, &MovableObject::emptySlot> subEntity{this, nullptr};
    // Local bounding box, in the object's own space; empty by default.
    utilities::BasicProperty<Box, MovableObject, &MovableObject::emptySlot> aabb{this, Box{}};
    // `aabb` placed by `worldTransform`.
    utilities::Property<Box, MovableObject, &MovableObject::worldAABBBinding,
                        &MovableObject::onWorldAABBChanged>
        worldAABB{this};
    // The object's own placement, used only while inheritTransform is false.
    utilities::BasicProperty<Transform, MovableObject, &MovableObject::emptySlot> transform{this,
                                                                                            Transform{}};
};

} // namespace engine3D
