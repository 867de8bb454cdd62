#pragma once
// One object found under the finger: the hits of every renderable grouped under it, how much
// of it is visible near the touch point, how large it looks, how close it comes to the
// touch point, the world point under its best cell, and the weight that orders results
// (greater first).
//
// Lengths on the screen are pixels; "squares" are the side, in cells, of the largest square
// of grid cells that all satisfy a condition. Made by the architecture scene's picking on
// the heap and handed to the caller, who owns it. Main thread.

#include <cfloat>
#include <cstdint>
#include <vector>

#include "Engine3D/Scene/PickHit.h"
#include "Math/Vector3.h"

namespace engine3D {

struct WeightedPickResult {
    // The owner's nearest hit in one grid cell.
    struct Cell {
        std::int32_t hitIndex = -1; // into hits; -1 where the owner covers nothing
        float depth = FLT_MAX;
        float compareDepth = FLT_MAX;
    };

    std::vector<PickHit> hits;
    // The world point under the best cell; set for every reported result.
    math::Vector3<float> position;
    float eyeDepth = FLT_MAX;
    // From the touch point to the owner's nearest visible cell, pixels.
    float minDistance = FLT_MAX;
    float minDistanceOverRadius = FLT_MAX;
    float minDistanceOverTolerance = FLT_MAX;
    std::int32_t bestColumn = -1;
    std::int32_t bestRow = -1;
    // From the touch point to the centre of the owner's visible cells within the tolerance.
    float centroidDistance = FLT_MAX;
    float centroidDistanceOverTolerance = FLT_MAX;
    // kPickGridCells cells, row-major like the hits' depths.
    std::vector<Cell> cells = std::vector<Cell>(kPickGridCells);
    std::int32_t visibleSquareCells = 0;
    float visibleSquarePixels = 0;
    float visibleSquareFraction = 0;
    std::int32_t ownSquareCells = 0;
    float ownSquarePixels = 0;
    // Visible square over own square: how much of the owner is not hidden by others.
    float visibilityRatio = 0;
    float distanceTerm = 0;
    float sizeTerm = 0;
    float visibilityTerm = 0;
    float weight = 0;
};

} // namespace engine3D
