#pragma once
// The saved state of an object, by value: its element part, transform, model box,
// constraint type, model type name, material choices, and its attachment and surface
// constraints in id form. What the object's create and destroy commands keep and what
// the storey makes an object from; the ids are resolved again when the object is made,
// so the supports it names get it back in their lists.

#include <map>
#include <string>
#include <vector>

#include "Architecture/ElementSnapshot.h"
#include "Architecture/Objects/ObjectConstraint.h"
#include "Architecture/Objects/ObjectConstraint2.h"
#include "Math/AABB3.h"
#include "Math/Transform3.h"

namespace arch {

class Object;

struct ObjectSnapshot {
    ObjectSnapshot() : element(Id(), eElementTypeObject, nullptr) {}
    // Copies the object's values: the effective transform, and each element its
    // constraints point to by id.
    // Defined in Object.cpp, beside the element's other members.
    explicit ObjectSnapshot(Object& object);

    ElementSnapshot element;
    math::Transform3<float> transform;
    math::AABB3<float> modelBox;
    // -1 until the catalogue gives the model's type: a stored object whose model the
    // catalogue does not know keeps it.
    int constraintType = -1;
    std::string typeName;
    std::map<std::string, std::string> materials;
    ShallowObjectConstraint constraint;
    std::vector<ShallowObjectConstraint2> constraints2;
};

} // namespace arch
