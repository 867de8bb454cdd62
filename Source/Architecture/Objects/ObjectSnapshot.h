#pragma once
// The saved state of an object, by value: its element part, transform, model box,
// constraint type, model type name and material choices. What the object's create and
// destroy commands keep and what the storey makes an object from. The object's
// constraints join it with the object constraints.

#include <map>
#include <string>

#include "Architecture/ElementSnapshot.h"
#include "Math/AABB3.h"
#include "Math/Transform3.h"

namespace arch {

class Object;

struct ObjectSnapshot {
    ObjectSnapshot() : element(Id(), eElementTypeObject, nullptr) {}
    // Copies the object's values.
    // Defined in Object.cpp, beside the element's other members.
    explicit ObjectSnapshot(Object& object);

    ElementSnapshot element;
    math::Transform3<float> transform;
    math::AABB3<float> modelBox;
    int constraintType = 0;
    std::string typeName;
    std::map<std::string, std::string> materials;
};

} // namespace arch
