#pragma once
// The node of a wall path as most tests draw it: at `at`, every side 2.5 m high and 0.1 m
// from the axis to its face.

#include "Architecture/Walls/NodeSnapshot.h"
#include "Math/Vector2.h"

namespace arch_test {

inline arch::NodeSnapshot wallNode(math::Vector2<float> at, float height = 2.5f, float thickness = 0.1f) {
    arch::NodeSnapshot snapshot;
    snapshot.position = at;
    for (int side = 0; side < 2; ++side) {
        snapshot.nextSides[side].height = snapshot.previousSides[side].height = height;
        snapshot.nextSides[side].thickness = snapshot.previousSides[side].thickness = thickness;
    }
    return snapshot;
}

} // namespace arch_test
