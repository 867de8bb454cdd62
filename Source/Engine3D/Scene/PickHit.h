#pragma once
// What picking learns about one renderable near the touch point: the depth of the renderable
// in every cell of the pick grid, and the two inverse matrices that turn a cell and its depth
// back into a point of the world.
//
// The pick grid is a square of 61 × 61 cells centred on the touch point (cell 30, 30), row
// by row from the bottom of the pick window (row = grid y, upwards; column = grid x). A
// depth is z / w of the projection plus 1: 0 on the near plane, growing with distance;
// kPickEmptyDepth marks a cell the renderable does not cover.
//
// Made by the architecture scene's picking and handed, grouped by owner, to the caller
// inside the weighted results. A plain value; main thread.

#include <cfloat>
#include <vector>

#include "Math/Matrix4.h"

namespace engine3D {

class Renderable;

inline constexpr int kPickGridSide = 61;
inline constexpr int kPickGridCells = kPickGridSide * kPickGridSide;
inline constexpr float kPickEmptyDepth = FLT_MAX;

struct PickHit {
    Renderable* renderable = nullptr;
    // kPickGridCells depths, row-major.
    std::vector<float> depth;
    // Inverse of the pick matrix times the projection: grid x, grid y, depth → view space.
    math::Matrix4<float> inversePickProjection;
    // Inverse of the view matrix: view space → world.
    math::Matrix4<float> inverseView;
};

} // namespace engine3D
