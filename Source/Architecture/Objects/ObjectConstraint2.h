#pragma once
// One surface an object rests on: the element that offers the surface (a wall path's
// node, a room, another object; null for the ground's surfaces), the surface's name
// within that element (a ConstraintSurface name), and the object's transform in the
// surface's frame. An object keeps a list of them; the first is its primary constraint,
// the one that fastens it to that element. A plain value type; equal when the element,
// the name and every float of the transform are equal.
//
// ShallowObjectConstraint2 is the same record with the element kept by id (the invalid
// id for none): what undo commands and stored messages keep.

#include <string>
#include <utility>

#include "Architecture/Id.h"
#include "Math/Transform3.h"

namespace arch {

class Element;

struct ObjectConstraint2 {
    Element* element = nullptr;
    std::string surfaceId;
    math::Transform3<float> transform;

    bool operator==(const ObjectConstraint2&) const = default;
};

struct ShallowObjectConstraint2 {
    Id elementId;
    std::string surfaceId;
    math::Transform3<float> transform;

    ShallowObjectConstraint2() = default;
    ShallowObjectConstraint2(Id elementId_, std::string surfaceId_, const math::Transform3<float>& transform_)
        : elementId(elementId_), surfaceId(std::move(surfaceId_)), transform(transform_) {}
    // The element's id, or the invalid id for none.
    explicit ShallowObjectConstraint2(const ObjectConstraint2& constraint);

    bool operator==(const ShallowObjectConstraint2&) const = default;
};

} // namespace arch
