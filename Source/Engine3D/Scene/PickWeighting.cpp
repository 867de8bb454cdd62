#include "Engine3D/Scene/PickWeighting.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <map>
#include <utility>

namespace engine3D {

namespace {

constexpr int kSide = kPickGridSide;
constexpr int kLast = kPickGridSide - 1;
// The touch point's cell.
constexpr int kCentre = kPickGridSide / 2;
// Owners whose visible square is at least this share of their own are never painted over
// by a neighbour's gap filling.
constexpr float kProtectedVisibility = 0.5f;
// Below this share of visibility an owner is not reported.
constexpr float kReportedVisibility = 0.05f;
// Weights closer than this are treated as equal.
constexpr float kWeightTolerance = 0.001f;

std::size_t cellIndex(int row, int column) {
    return static_cast<std::size_t>(row * kSide + column);
}

// One cell of the visible grid: the owner seen there and its depth.
struct VisibleCell {
    void* owner = nullptr;
    float depth = FLT_MAX;
    float compareDepth = FLT_MAX;
};

using VisibleGrid = std::vector<VisibleCell>;
// Ordered by owner address, which fixes the order results are measured and reported in.
using ResultMap = std::map<void*, std::unique_ptr<WeightedPickResult>>;

// The side, in cells, of the largest square of cells that all satisfy `holds`.
template <typename Condition> int largestSquare(Condition holds) {
    std::array<int, kSide> previous{};
    std::array<int, kSide> current{};
    int best = 0;
    for (int row = 0; row < kSide; ++row) {
        for (int column = 0; column < kSide; ++column) {
            const std::size_t c = static_cast<std::size_t>(column);
            int side = 0;
            if (holds(cellIndex(row, column))) {
                side = row == 0 || column == 0 ? 1
                                               : std::min({current[c - 1], previous[c], previous[c - 1]}) + 1;
            }
            current[c] = side;
            best = std::max(best, side);
        }
        std::swap(previous, current);
    }
    return best;
}

// Each owner's nearest hit per cell (its own grid) and the nearest owner per cell (the
// visible grid). The overlay record is drawn over everything before it, so it starts both
// comparisons afresh. The hits move into their owner's result.
void mergeHits(std::vector<PickLayerHits>& records, const PickOwnerFunction& ownerOf, ResultMap& byOwner,
               VisibleGrid& visible) {
    for (PickLayerHits& record : records) {
        if (record.overlay) {
            for (auto& entry : byOwner)
                for (WeightedPickResult::Cell& cell : entry.second->cells) cell.compareDepth = FLT_MAX;
            for (VisibleCell& cell : visible) cell.compareDepth = FLT_MAX;
        }
        for (PickHit& hit : record.hits) {
            if (hit.depth.size() != static_cast<std::size_t>(kPickGridCells)) continue;
            void* owner = ownerOf ? ownerOf(hit.renderable) : nullptr;
            std::unique_ptr<WeightedPickResult>& result = byOwner[owner];
            if (!result) result = std::make_unique<WeightedPickResult>();
            const auto k = static_cast<std::int32_t>(result->hits.size());
            for (std::size_t i = 0; i < hit.depth.size(); ++i) {
                const float depth = hit.depth[i];
                WeightedPickResult::Cell& own = result->cells[i];
                if (depth < own.compareDepth) {
                    own.compareDepth = own.depth = depth;
                    own.hitIndex = k;
                }
                VisibleCell& seen = visible[i];
                if (depth < seen.compareDepth) {
                    seen.compareDepth = seen.depth = depth;
                    seen.owner = owner;
                }
            }
            result->hits.push_back(std::move(hit));
        }
    }
}

void measureSquares(ResultMap& byOwner, const VisibleGrid& visible, float cellSize) {
    for (auto& [owner, result] : byOwner) {
        const WeightedPickResult& r = *result;
        result->ownSquareCells = largestSquare([&r](std::size_t i) { return r.cells[i].depth < FLT_MAX; });
        result->ownSquarePixels = cellSize * static_cast<float>(result->ownSquareCells);
        void* const o = owner;
        result->visibleSquareCells =
            largestSquare([&visible, o](std::size_t i) { return visible[i].owner == o; });
        result->visibleSquarePixels = cellSize * static_cast<float>(result->visibleSquareCells);
        result->visibilityRatio =
            result->ownSquarePixels >= 0.001f ? result->visibleSquarePixels / result->ownSquarePixels : 0.0f;
    }
}

// One line of cells (a row or a column) of the visible grid, for gap filling.
struct GridLine {
    bool alongRow;
    int index;

    std::size_t cell(int position) const {
        return alongRow ? cellIndex(index, position) : cellIndex(position, index);
    }
};

// Makes the cells of `line` between two runs of `owner` that are less than the tolerance
// apart (at most the tolerance when `inclusive`) its own, where they are empty or show a
// farther owner that is mostly hidden anyway.
void fillLine(const GridLine& line, void* owner, WeightedPickResult& result, VisibleGrid& visible,
              const ResultMap& byOwner, const PickConstants& constants, bool inclusive) {
    const auto isOwn = [&](int position) { return visible[line.cell(position)].owner == owner; };
    int position = 0;
    while (true) {
        while (position <= kLast && !isOwn(position)) ++position;
        if (position > kLast) return;
        int e = position;
        while (e < kLast && isOwn(e + 1)) ++e;
        if (e == kLast) return;
        int f = e + 1;
        while (f <= kLast && !isOwn(f)) ++f;
        if (f > kLast) return;

        const float gap = constants.cellSize * static_cast<float>(f - e);
        const bool closeEnough = inclusive ? gap <= constants.tolerance : gap < constants.tolerance;
        if (closeEnough && e + 1 < f) {
            const float startDepth = visible[line.cell(e)].depth;
            const float endDepth = visible[line.cell(f)].depth;
            const std::int32_t startHit = result.cells[line.cell(e)].hitIndex;
            const std::int32_t endHit = result.cells[line.cell(f)].hitIndex;
            for (int k = 1; k < f - e; ++k) {
                const float t = static_cast<float>(k) / static_cast<float>(f - e);
                const float d = (1 - t) * startDepth + t * endDepth;
                VisibleCell& seen = visible[line.cell(e + k)];
                if (!(d < seen.depth)) continue;
                if (seen.owner != nullptr) {
                    const auto other = byOwner.find(seen.owner);
                    if (other != byOwner.end() && other->second->visibilityRatio >= kProtectedVisibility)
                        continue;
                }
                WeightedPickResult::Cell& own = result.cells[line.cell(e + k)];
                own.depth = d;
                own.hitIndex = t < 0.5f ? startHit : endHit;
                seen.depth = d;
                seen.owner = owner;
            }
        }
        position = f;
    }
}

// Rows close gaps narrower than the tolerance, columns gaps up to it.
void fillGaps(ResultMap& byOwner, VisibleGrid& visible, const PickConstants& constants) {
    for (auto& [owner, result] : byOwner) {
        for (int row = 0; row < kSide; ++row)
            fillLine({true, row}, owner, *result, visible, byOwner, constants, false);
        for (int column = 0; column < kSide; ++column)
            fillLine({false, column}, owner, *result, visible, byOwner, constants, true);
    }
}

// The owner's visible cells within the tolerance of the touch point: the nearest one and
// the centre of them all.
void measureDistances(void* owner, WeightedPickResult& result, const VisibleGrid& visible,
                      const PickConstants& constants) {
    float sumX = 0, sumY = 0;
    int counted = 0;
    for (int row = 0; row < kSide; ++row) {
        for (int column = 0; column < kSide; ++column) {
            if (visible[cellIndex(row, column)].owner != owner) continue;
            const float dx = constants.cellSize * static_cast<float>(kCentre - column);
            const float dy = constants.cellSize * static_cast<float>(kCentre - row);
            const float distance = std::sqrt(dx * dx + dy * dy);
            if (distance > constants.tolerance) continue;
            sumX += dx;
            sumY += dy;
            ++counted;
            if (distance < result.minDistance) {
                result.minDistance = distance;
                result.bestColumn = column;
                result.bestRow = row;
            }
        }
    }
    if (counted > 0) {
        const float mx = sumX / static_cast<float>(counted);
        const float my = sumY / static_cast<float>(counted);
        result.centroidDistance = std::sqrt(mx * mx + my * my);
    }
}

// The world point under the best cell, through the hit that covers it.
void placeResult(WeightedPickResult& result) {
    const WeightedPickResult::Cell& cell = result.cells[cellIndex(result.bestRow, result.bestColumn)];
    if (cell.hitIndex < 0 || static_cast<std::size_t>(cell.hitIndex) >= result.hits.size()) return;
    const PickHit& hit = result.hits[static_cast<std::size_t>(cell.hitIndex)];
    const math::Vector4<float> v = hit.inversePickProjection.transform(
        {static_cast<float>(result.bestColumn), static_cast<float>(result.bestRow), cell.depth, 1.0f});
    result.eyeDepth = -v.z / v.w;
    const math::Vector4<float> w = hit.inverseView.transform(v);
    result.position = {w.x / w.w, w.y / w.w, w.z / w.w};
}

void computeWeight(WeightedPickResult& result, const PickConstants& constants) {
    result.visibleSquareFraction = result.visibleSquarePixels / (2 * constants.radius);
    result.minDistanceOverRadius = result.minDistance / constants.radius;
    result.minDistanceOverTolerance = result.minDistance / constants.tolerance;
    result.centroidDistanceOverTolerance = result.centroidDistance / constants.tolerance;
    result.distanceTerm = -result.minDistance / constants.tolerance;
    result.sizeTerm = std::clamp(result.visibleSquareFraction, 0.0f, 0.35f) * -5.0f * 0.6f;
    result.visibilityTerm = std::clamp(result.visibilityRatio, 0.0f, 0.2f) * 5.0f;
    result.weight = result.visibilityTerm + (result.sizeTerm - result.minDistance / constants.tolerance);
}

} // namespace

void weighPickHits(std::vector<PickLayerHits>& records, const PickConstants& constants,
                   const PickOwnerFunction& ownerOf,
                   std::vector<std::unique_ptr<WeightedPickResult>>& results) {
    ResultMap byOwner;
    VisibleGrid visible(kPickGridCells);
    mergeHits(records, ownerOf, byOwner, visible);
    if (byOwner.empty()) return;
    measureSquares(byOwner, visible, constants.cellSize);
    fillGaps(byOwner, visible, constants);
    for (auto& [owner, result] : byOwner) {
        measureDistances(owner, *result, visible, constants);
        if (result->minDistance < FLT_MAX) placeResult(*result);
    }
    for (auto& entry : byOwner) {
        WeightedPickResult& result = *entry.second;
        if (!(result.minDistance < constants.tolerance && result.visibilityRatio > kReportedVisibility))
            continue;
        computeWeight(result, constants);
        results.push_back(std::move(entry.second));
    }
}

bool comesBefore(const WeightedPickResult& a, const WeightedPickResult& b) {
    if (std::abs(a.weight - b.weight) > kWeightTolerance) return a.weight > b.weight;
    return a.minDistance < b.minDistance;
}

void sortPickResults(std::vector<std::unique_ptr<WeightedPickResult>>& results) {
    for (std::size_t i = 1; i < results.size(); ++i)
        for (std::size_t j = i; j > 0 && comesBefore(*results[j], *results[j - 1]); --j)
            std::swap(results[j], results[j - 1]);
}

} // namespace engine3D
