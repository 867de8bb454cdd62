#pragma once
// One surface an object rests on: the element that offers the surface (a wall path's
// node, a room, another object; null for the ground's surfaces), the surface's name
// within that element (a ConstraintSurface name), and the object's transform in the
// surface's frame. An object keeps a list of them; the first is its primary constraint,
// the one that fastens it to that element. A plain value type; equal when the element,
// the name and every float of the transform are equal.

#include <string>

#include "Math/Transform3.h"

namespace arch {

class Element;

struct ObjectConstraint2 {
    Element* element = nullptr;
    std::string surfaceId;
    math::Transform3<float> transform;

    bool operator==(const ObjectConstraint2&) const = default;
};

} // namespace arch
