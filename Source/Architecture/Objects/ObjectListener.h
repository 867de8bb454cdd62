#pragma once
// What watches an object's placement: the scene's object entity, which adds itself to the
// object's listeners when it starts showing the object and removes itself when it goes.
// Not owned by the object. Main thread only.

#include "Math/Transform3.h"

namespace arch {

class Object;

class ObjectListener {
public:
    virtual ~ObjectListener() = default;

    // Called after every change of the object's effective transform, with that transform.
    virtual void transformChanged(Object* object, const math::Transform3<float>& transform) = 0;
};

} // namespace arch
