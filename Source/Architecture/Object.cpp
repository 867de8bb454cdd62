/*
 * Ties an object to its storey: construction registers it there, and later changes of its box are
 * passed on to the storey's object index. Bottom and height are read from that box.
 */
#include "Architecture/Object.h"

#include "Architecture/Storey.h"

namespace arch {

Object::Object(Storey* storey, Id id) : Element(storey, id) {
    setType(eElementTypeObject);
    addToTypeMask(eElementTypeObject);
    if (storey != nullptr) storey->registerObject(this);
}

float Object::bottomAltitude() {
    return aabb().min.z;
}

float Object::height() {
    const math::AABB3<float>& box = aabb();
    return box.isEmpty() ? 0.0f : box.max.z - box.min.z;
}

void Object::onAABBChanged() {
    if (Storey* home = storey()) home->updateObjectIndex(this);
    Element::onAABBChanged();
}

void Object::onAABBDirtyChanged() {
    if (Storey* home = storey()) home->markObjectDirty(this);
}

} // namespace arch
