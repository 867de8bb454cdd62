#pragma once
// The six faces of an object's model box, in model space (x to the model's right, y to
// its back, z up), with 6 for none. The numbers are stored in older projects' object
// records, so they are fixed; the names are part of the surface names that objects offer.

#include <cstdint>

#include "Math/Vector3.h"

namespace arch {

enum EObjectSide : std::uint8_t {
    eObjectSideLeft = 0,   // -x
    eObjectSideRight = 1,  // +x
    eObjectSideFront = 2,  // -y
    eObjectSideBack = 3,   // +y
    eObjectSideBottom = 4, // -z
    eObjectSideTop = 5,    // +z
    eObjectSideNone = 6,
};

// "Left", "Right", "Front", "Back", "Bottom", "Top"; "" for none or an unknown value.
const char* objectSideName(int side);
// The outward unit normal of the face in model space; the zero vector for none.
math::Vector3<float> objectSideNormal(int side);

} // namespace arch
