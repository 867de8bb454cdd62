#pragma once
// The older kind of object attachment: the wall side an object stands against (the wall
// path's node list, the node that starts the segment, where along it and on which side),
// or the room it stands in (its contour node list), or another object it stands against;
// with optionally a second wall or object touched by another side (a cabinet in a
// corner). Detected from an object's position, it places the object along its wall or
// against its neighbour and bounds the altitudes the object may take; older projects
// stored it, and loading turns it into surface constraints.
//
// ObjectConstraint holds non-owning pointers and compares with a tolerance of 0.001 on
// its floats; ShallowObjectConstraint holds ids instead (the invalid id for none), is
// what undo commands keep, and compares exactly. Plain value types; main thread only.

#include <cstdint>

#include "Architecture/Id.h"
#include "Architecture/Objects/ObjectSide.h"
#include "Math/Vector2.h"

namespace arch {

class Node;
class NodeList;
class Object;

struct ObjectConstraint {
    // The wall run the object is against, or the contour of the room it stands in.
    NodeList* nodeList = nullptr;
    // The node that starts the wall segment; null when the object stands in a room.
    Node* prevNode = nullptr;
    // x: offset along the wall from the middle of the segment, towards the next node. For
    // a room: the object's plan position less the contour's centroid.
    math::Vector2<float> positionFromCenter{};
    // The wall's anchor side the object faces (ENodeAnchorSide: 0 left, 1 right).
    std::int32_t nodeAnchorSide = 0;
    // The object's face that touches (EObjectSide).
    std::uint8_t thisSide = eObjectSideNone;
    // The object it stands against, and the face of that object it touches.
    Object* object = nullptr;
    std::uint8_t objectSide = eObjectSideNone;

    NodeList* secondaryNodeList = nullptr;
    Node* secondaryPrevNode = nullptr;
    std::int32_t secondaryNodeAnchorSide = 0;
    std::uint8_t secondaryThisSide = eObjectSideNone;
    Object* secondaryObject = nullptr;
    std::uint8_t secondaryObjectSide = eObjectSideNone;

    // The object's height above the attachment's base (the wall's or room's node-list
    // altitude, or the other object's position).
    float altitude = 0.0f;
    // Standing on the room's top slab rather than on its floor.
    bool isOverTopSlab = false;
    // Cleared when the caller's filter refused the detected record.
    bool isValid = true;

    // Pointers, sides and flags equal; positionFromCenter and altitude within 0.001.
    bool operator==(const ObjectConstraint& other) const;
    bool operator!=(const ObjectConstraint& other) const { return !(*this == other); }
};

struct ShallowObjectConstraint {
    Id nodeList;
    Id prevNode;
    math::Vector2<float> positionFromCenter{};
    std::int32_t nodeAnchorSide = 0;
    std::uint8_t thisSide = eObjectSideNone;
    Id object;
    std::uint8_t objectSide = eObjectSideNone;

    Id secondaryNodeList;
    Id secondaryPrevNode;
    std::int32_t secondaryNodeAnchorSide = 0;
    std::uint8_t secondaryThisSide = eObjectSideNone;
    Id secondaryObject;
    std::uint8_t secondaryObjectSide = eObjectSideNone;

    float altitude = 0.0f;
    bool isOverTopSlab = false;
    bool isValid = true;

    ShallowObjectConstraint() = default;
    // The ids of the record's elements.
    explicit ShallowObjectConstraint(const ObjectConstraint& constraint);

    // Every field exactly equal (a NaN altitude equals nothing).
    bool operator==(const ShallowObjectConstraint&) const = default;
};

} // namespace arch
