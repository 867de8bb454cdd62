#include "Engine3D/Scene/PickWeighting.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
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

// One cell of the visible grid: the owner seen there and its depth. A cell nothing covers
// keeps the empty depth; its null owner is not the null owner callers may group by.
struct VisibleCell {
    void* owner = nullptr;
    float depth = FLT_MAX;
    float compareDepth = FLT_MAX;

    bool isTaken() const { return depth < FLT_MAX; }
    bool shows(const void* o) const { return isTaken() && owner == o; }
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

// The hits of one owner in merge order, before it is known whether it shows at all.
struct OwnerHits {
    std::vector<PickHit> hits;
    // The first of its hits from the overlay record; SIZE_MAX while there is none.
    std::size_t firstOverlayHit = SIZE_MAX;
};
using HitsByOwner = std::map<void*, OwnerHits>;

// The nearest owner per cell (the visible grid); the hits move to their owner. The overlay
// record is drawn over everything before it, so it starts the comparison afresh.
void mergeHits(std::vector<PickLayerHits>& records, const PickOwnerFunction& ownerOf, HitsByOwner& byOwner,
               VisibleGrid& visible) {
    for (PickLayerHits& record : records) {
        if (record.overlay)
            for (VisibleCell& cell : visible) cell.compareDepth = FLT_MAX;
        for (PickHit& hit : record.hits) {
            if (hit.depth.size() != static_cast<std::size_t>(kPickGridCells)) continue;
            void* owner = ownerOf ? ownerOf(hit.renderable) : nullptr;
            OwnerHits& grouped = byOwner[owner];
            if (record.overlay && grouped.firstOverlayHit == SIZE_MAX)
                grouped.firstOverlayHit = grouped.hits.size();
            for (std::size_t i = 0; i < hit.depth.size(); ++i) {
                const float depth = hit.depth[i];
                VisibleCell& seen = visible[i];
                if (depth < seen.compareDepth) {
                    seen.compareDepth = seen.depth = depth;
                    seen.owner = owner;
                }
            }
            grouped.hits.push_back(std::move(hit));
        }
    }
}

// The owner's nearest hit per cell (its own grid), in merge order; its overlay hits start
// the comparison afresh like the visible grid's.
void fillOwnGrid(WeightedPickResult& result, std::size_t firstOverlayHit) {
    for (std::size_t k = 0; k < result.hits.size(); ++k) {
        if (k == firstOverlayHit)
            for (WeightedPickResult::Cell& cell : result.cells) cell.compareDepth = FLT_MAX;
        const std::vector<float>& depths = result.hits[k].depth;
        for (std::size_t i = 0; i < depths.size(); ++i) {
            WeightedPickResult::Cell& own = result.cells[i];
            if (depths[i] < own.compareDepth) {
                own.compareDepth = own.depth = depths[i];
                own.hitIndex = static_cast<std::int32_t>(k);
            }
        }
    }
}

// A result for every owner seen in at least one cell of the visible grid. An owner hidden
// everywhere can neither be reported nor matter to another owner's gap filling, so it is
// dropped unmeasured.
ResultMap resultsOfVisibleOwners(HitsByOwner& byOwner, const VisibleGrid& visible) {
    std::set<void*> seen;
    for (const VisibleCell& cell : visible)
        if (cell.isTaken()) seen.insert(cell.owner);
    ResultMap results;
    for (auto& entry : byOwner) {
        if (seen.find(entry.first) == seen.end()) continue;
        auto result = std::make_unique<WeightedPickResult>();
        result->hits = std::move(entry.second.hits);
        fillOwnGrid(*result, entry.second.firstOverlayHit);
        results[entry.first] = std::move(result);
    }
    return results;
}

// The visible square of every owner in one pass (a cell extends the squares of its left,
// lower and lower-left neighbours only where they show the same owner), then each owner's
// own square and the share of it that is visible.
void measureSquares(ResultMap& byOwner, const VisibleGrid& visible, float cellSize) {
    std::array<int, kSide> previous{};
    std::array<int, kSide> current{};
    for (int row = 0; row < kSide; ++row) {
        for (int column = 0; column < kSide; ++column) {
            const std::size_t c = static_cast<std::size_t>(column);
            const VisibleCell& cell = visible[cellIndex(row, column)];
            int side = 0;
            if (cell.isTaken()) {
                side = 1;
                if (row > 0 && column > 0) {
                    const auto same = [&](int r, int col, int value) {
                        return visible[cellIndex(r, col)].shows(cell.owner) ? value : 0;
                    };
                    side =
                        std::min({same(row, column - 1, current[c - 1]), same(row - 1, column, previous[c]),
                                  same(row - 1, column - 1, previous[c - 1])}) +
                        1;
                }
                const auto it = byOwner.find(cell.owner);
                if (it != byOwner.end())
                    it->second->visibleSquareCells = std::max(it->second->visibleSquareCells, side);
            }
            current[c] = side;
        }
        std::swap(previous, current);
    }
    for (auto& entry : byOwner) {
        WeightedPickResult& result = *entry.second;
        result.visibleSquarePixels = cellSize * static_cast<float>(result.visibleSquareCells);
        const WeightedPickResult& r = result;
        result.ownSquareCells = largestSquare([&r](std::size_t i) { return r.cells[i].depth < FLT_MAX; });
        result.ownSquarePixels = cellSize * static_cast<float>(result.ownSquareCells);
        result.visibilityRatio =
            result.ownSquarePixels >= 0.001f ? result.visibleSquarePixels / result.ownSquarePixels : 0.0f;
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
    const auto isOwn = [&](int position) { return visible[line.cell(position)].shows(owner); };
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
                if (seen.isTaken()) {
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
    // Only cells within the tolerance count: those within `reach` rows and columns.
    const float cells = constants.tolerance / constants.cellSize;
    const int reach = cells < kCentre ? static_cast<int>(cells) + 1 : kCentre;
    float sumX = 0, sumY = 0;
    int counted = 0;
    for (int row = kCentre - reach; row <= kCentre + reach; ++row) {
        for (int column = kCentre - reach; column <= kCentre + reach; ++column) {
            if (!visible[cellIndex(row, column)].shows(owner)) continue;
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
    VisibleGrid visible(kPickGridCells);
    HitsByOwner hitsByOwner;
    mergeHits(records, ownerOf, hitsByOwner, visible);
    ResultMap byOwner = resultsOfVisibleOwners(hitsByOwner, visible);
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
