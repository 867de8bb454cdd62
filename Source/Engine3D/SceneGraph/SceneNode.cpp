/*
 * Keeps both ends of each link in step: a node's `parent` with the old and new parent's
 * `children`, and an object's `sceneNode` with `movableObjects`. Edits inspect state through
 * mutableValue and publish it through set, push_back or erase. The bindings read through get
 * instead, so a later change to a parent, transform, list or box makes the derived value stale.
 */
#include "Engine3D/SceneGraph/SceneNode.h"

#include <algorithm>

#include "Engine3D/SceneGraph/MovableObject.h"
#include "Platform/Assert.h"

namespace engine3D {

SceneNode::SceneNode(const std::string& name) {
    if (!name.empty()) mName = name;
}

SceneNode::~SceneNode() {
    mName.reset();
    // Takes this node out of its parent's list; the parent's own destructor loop relies on that to
    // advance to the next child.
    setParent(nullptr);
    // Each child's destructor takes it out of this list.
    while (!children.mutableValue().empty()) delete children.mutableValue().front();
    while (!movableObjects.mutableValue().empty()) detachMovableObject(movableObjects.mutableValue().back());
}

namespace {

// Whether `node` is `candidate` or one of its ancestors.
bool isSelfOrAncestor(const SceneNode* node, SceneNode* candidate) {
    // A null candidate skips the loop and yields false, so detaching with setParent(nullptr)
    // passes the cycle check.
    for (SceneNode* up = candidate; up != nullptr; up = up->parent.mutableValue())
        if (up == node) return true;
    return false;
}

} // namespace

void SceneNode::setParent(SceneNode* newParent) {
    // Checked before anything changes: a refused move leaves the tree as it was.
    VMR_ASSERT_VOID(!isSelfOrAncestor(this, newParent), "SceneNode::setParent would close a cycle");
    if (SceneNode* old = parent.mutableValue()) {
        parent.set(nullptr);
        const auto& siblings = old->children.mutableValue();
        // Passing the current parent again also erases and re-appends: A, B, C becomes B, C, A
        // when A is moved.
        const auto it = std::find(siblings.begin(), siblings.end(), this);
        if (it != siblings.end()) old->children.erase(it);
    }
    if (newParent != nullptr) {
        parent.set(newParent);
        newParent->children.push_back(this);
    }
}

void SceneNode::attachMovableObject(MovableObject* object) {
    VMR_ASSERT_VOID(object->sceneNode.mutableValue() == nullptr || object->sceneNode.mutableValue() == this,
                    "SceneNode::attachMovableObject: the object is attached to another node");
    if (object->sceneNode.mutableValue() != this) object->sceneNode.set(this);
    movableObjects.push_back(object);
    object->attachedToSceneNode(this);
}

void SceneNode::detachMovableObject(MovableObject* object) {
    // The hook runs while `sceneNode` still names this node, and before the search, so the
    // iterator is taken from the list as the hook left it.
    object->detachedFromSceneNode(this);
    if (object->sceneNode.mutableValue() != nullptr) object->sceneNode.set(nullptr);
    const auto& objects = movableObjects.mutableValue();
    const auto it = std::find(objects.begin(), objects.end(), object);
    if (it != objects.end()) movableObjects.erase(it);
}

void SceneNode::translate(const math::Vector3<float>& offset) {
    // Edits a copy, because set needs the old value intact to detect a change.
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

void lookAlong(SceneNode& node, const math::Vector3<float>& direction, const math::Vector3<float>& up) {
    SceneNode::Transform t = node.transform.mutableValue();
    // lookAt takes a target point: position (1, 2, 3) with direction (0, 0, −1) aims at (1, 2, 2).
    t.lookAt(t.position, t.position + direction, up);
    node.transform.set(t);
}

SceneNode::Transform SceneNode::worldTransformBinding() {
    if (SceneNode* up = parent.get()) {
        const Transform parentWorld = up->worldTransform.get();
        // Parent on the left: with no rotation or scaling, a parent at x = 10 and a child at x = 2
        // give 12.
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
    // Merges per-object world boxes, since an object with inheritTransform false does not follow
    // this node.
    for (MovableObject* object : movableObjects.get()) box.merge(object->worldAABB.get());
    return box;
}

} // namespace engine3D
