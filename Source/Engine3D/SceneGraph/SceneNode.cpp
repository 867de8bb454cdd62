#include "Engine3D/SceneGraph/SceneNode.h"

#include <algorithm>
#include <cassert>

#include "Engine3D/SceneGraph/MovableObject.h"

namespace engine3D {

SceneNode::SceneNode(const std::string& name) {
    if (!name.empty()) mName = name;
}

SceneNode::~SceneNode() {
    mName.reset();
    setParent(nullptr);
    // Each child's destructor takes it out of this list.
    while (!children.mutableValue().empty()) delete children.mutableValue().front();
    while (!movableObjects.mutableValue().empty()) detachMovableObject(movableObjects.mutableValue().back());
}

void SceneNode::setParent(SceneNode* newParent) {
    if (SceneNode* old = parent.mutableValue()) {
        parent.set(nullptr);
        const auto& siblings = old->children.mutableValue();
        const auto it = std::find(siblings.begin(), siblings.end(), this);
        if (it != siblings.end()) old->children.erase(it);
    }
    if (newParent != nullptr) {
#ifndef NDEBUG
        for (SceneNode* up = newParent; up != nullptr; up = up->parent.mutableValue())
            assert(up != this && "SceneNode::setParent would close a cycle");
#endif
        parent.set(newParent);
        newParent->children.push_back(this);
    }
}

void SceneNode::attachMovableObject(MovableObject* object) {
    assert(object->sceneNode.mutableValue() == nullptr || object->sceneNode.mutableValue() == this);
    if (object->sceneNode.mutableValue() != this) object->sceneNode.set(this);
    movableObjects.push_back(object);
    object->attachedToSceneNode(this);
}

void SceneNode::detachMovableObject(MovableObject* object) {
    object->detachedFromSceneNode(this);
    if (object->sceneNode.mutableValue() != nullptr) object->sceneNode.set(nullptr);
    const auto& objects = movableObjects.mutableValue();
    const auto it = std::find(objects.begin(), objects.end(), object);
    if (it != objects.end()) movableObjects.erase(it);
}

void SceneNode::translate(const math::Vector3<float>& offset) {
    Transform t = transform.mutableValue();
    t.position += offset;
    transform.set(t);
}

void SceneNode::setPositionY(float y) {
    Transform t = transform.mutableValue();
    t.position.y = y;
    transform.set(t);
}

void SceneNode::setPositionZ(float z) {
    Transform t = transform.mutableValue();
    t.position.z = z;
    transform.set(t);
}

SceneNode::Transform SceneNode::worldTransformBinding() {
    if (SceneNode* up = parent.get()) {
        const Transform parentWorld = up->worldTransform.get();
        return parentWorld * transform.get();
    }
    return transform.get();
}

SceneNode::Box SceneNode::aabbBinding() {
    Box box;
    for (MovableObject* object : movableObjects.get()) box.merge(object->aabb.get());
    return box;
}

SceneNode::Box SceneNode::worldAABBBinding() {
    Box box;
    for (MovableObject* object : movableObjects.get()) box.merge(object->worldAABB.get());
    return box;
}

} // namespace engine3D
