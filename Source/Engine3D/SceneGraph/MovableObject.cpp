#include "Engine3D/SceneGraph/MovableObject.h"

#include "Engine3D/SceneGraph/SceneNode.h"

namespace engine3D {

MovableObject::MovableObject() = default;

MovableObject::~MovableObject() {
    // Leave the node first so that it keeps no pointer to this object; the properties then
    // go in reverse order, unlinking everything that read them.
    if (SceneNode* node = sceneNode.mutableValue()) node->detachMovableObject(this);
}

void MovableObject::setSceneNode(SceneNode* node) {
    if (SceneNode* current = sceneNode.mutableValue()) current->detachMovableObject(this);
    if (node != nullptr) node->attachMovableObject(this);
}

void MovableObject::setSubEntity(ISubEntity* entity) {
    subEntity.set(entity);
}

void MovableObject::setAABB(const Box& box) {
    const Box& stored = aabb.mutableValue();
    if (!stored.isEmpty() && !box.isEmpty() && stored == box) return;
    aabb.mutableValue() = box;
    aabb.notifyChanged();
}

MovableObject::Box MovableObject::worldAABBBinding() {
    return aabb.get().transform(worldTransform.get());
}

MovableObject::Transform MovableObject::worldTransformBinding() {
    if (!inheritTransform.get()) return transform.get();
    if (SceneNode* node = sceneNode.get()) return node->worldTransform.get();
    if (ISubEntity* part = subEntity.get()) {
        if (SceneNode* entityNode = part->getEntity()->sceneNode.get()) {
            const Transform local = part->readTransform();
            // The composition of the entity node's placement (parent) with the part's (child).
            return entityNode->worldTransform.get() * local;
        }
    }
    return Transform{};
}

} // namespace engine3D
