#pragma once
// Small geometric helpers shared by the object's implementation files: the yaw of a
// rotation, an object's placed footprint, the walls along a wall-path segment and the
// sorting of altitude intervals. Internal to Objects/; main thread only.

#include <utility>
#include <vector>

#include "Math/AABB3.h"
#include "Math/Quaternion.h"
#include "Math/Ring2.h"
#include "Math/Segment2.h"
#include "Math/Transform3.h"

namespace arch {

class Node;
class Object;
class Wall;

// The rotation about z (radians) of a rotation quaternion.
float yawOf(const math::Quaternion<float>& rotation);
// The rotation about z by `angle`.
math::Quaternion<float> yawRotation(float angle);
// The rotation reduced to its turn about z.
inline math::Quaternion<float> yawOnly(const math::Quaternion<float>& rotation) {
    return yawRotation(yawOf(rotation));
}

// The plan segment of a face (eObjectSide…) of the box placed by the transform's position,
// yaw and x-y scale, running counter-clockwise around it seen from above; a zero-length
// segment at the position for the faces that are not upright.
math::Segment2<float> objectSideSegment(const math::AABB3<float>& box, const math::Transform3<float>& placed,
                                        int side);
// The same for an object as it stands now (its model box under its transform).
math::Segment2<float> objectSideSegment(Object& object, int side);

// The box's plan footprint placed by the transform's position, yaw and x-y scale: four
// points, made counter-clockwise.
math::Ring2<float> footprintRing(const math::AABB3<float>& box, const math::Transform3<float>& transform);

// The first wall piece between the node's control point and the next node's that is not
// a slab and overlaps [bottom, top] by a positive length; null when none.
Wall* firstWallOverlapping(Node* node, float bottom, float top);

// Appends one interval per wall piece at the node's control point that reaches the next
// node's control point: bottom slabs are left out, slabs altogether for in-wall objects
// (constraint type 2), and other slabs when a room lies against the face on `leftSide`
// (the node's left anchor side, else its right). An interval starting at the previous
// one's top (within 0.001) raises that top instead.
void appendWallAltitudeRanges(Node* node, int constraintType, bool leftSide,
                              std::vector<std::pair<float, float>>& out);

// Sorts the intervals by bottom and merges those that overlap or touch, until none do.
void mergeAltitudeRanges(std::vector<std::pair<float, float>>& ranges);

} // namespace arch
