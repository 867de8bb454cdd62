#pragma once
// What the engine reads of a scene entity's sub-entity (a named part of an entity that
// holds renderables): the entity that owns it and the placement of its renderables relative
// to the entity's scene node. The core's sub-entity implements it; tests use a fake.
//
// A sub-entity registers itself on a renderable with MovableObject::setSubEntity when it
// takes it and clears it when it releases it, and releases all its renderables before it is
// destroyed, so a movable object never names a dead sub-entity. Main thread only.

#include "Math/Transform3.h"

namespace engine3D {

class MovableObject;

class ISubEntity {
public:
    // The entity that owns this part; fixed at construction, never null.
    virtual MovableObject* getEntity() const = 0;
    // The part's placement relative to its entity's node (identity by default). Read as a
    // property: inside a binding the read is recorded, so a change re-runs the binding.
    virtual const math::Transform3<float>& readTransform() = 0;

protected:
    ~ISubEntity() = default;
};

} // namespace engine3D
