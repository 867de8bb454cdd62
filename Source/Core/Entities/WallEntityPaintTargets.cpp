// Where the paint of one wall side spreads when the finger is near an end of the face:
// along the surface the side belongs to. From each end of each side reached, the walk
// takes the pieces stacked on the same two control points that face the same room, and
// the neighbour that continues the surface around the corner (the one turning the least
// away from the painted side, found by the angle between the two walls); a free wall with
// nothing beyond its end turns around that end onto its other side. A side already
// reached is not queued again, so a closed room is painted once around and the walk ends.

#include <cstddef>
#include <deque>
#include <vector>

#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/WallEntity.h"

namespace core {

namespace {

using PaintTarget = WallEntity::PaintTarget;

constexpr int kLeftSide = arch::eWallSideLeft;
constexpr int kRightSide = arch::eWallSideRight;

bool isKnown(const std::vector<PaintTarget>& reached, const WallEntity* entity, int side) {
    for (const PaintTarget& target : reached)
        if (target.entity == entity && target.side == side) return true;
    return false;
}

// Pieces a walk may pass through: shown, and on no slab band.
bool isWalkable(arch::Wall& piece) {
    return piece.isVisible() && !piece.hasSlabSlice();
}

// The neighbour at `point` (the end `end` of `wall`) that carries the paint of `side` on
// around the corner, or null. The keys turn counter-clockwise from the wall to each
// neighbour: painting the left side towards the end (or the right side towards the start)
// the surface goes on along the neighbour turning the most, otherwise the least. Among
// equal keys the first one met wins.
arch::Wall* continuingNeighbour(arch::Wall& wall, int end, int side, arch::ControlPoint& point,
                                arch::ControlPoint* g0, arch::ControlPoint* g1) {
    const bool descending = (end == 0) != (side == kLeftSide);
    const int slice = wall.sliceIndex(end);
    arch::Wall* best = nullptr;
    float bestKey = 0.0f;
    for (arch::Wall* other : point.walls()) {
        if (other->hasControlPoint(g0) && other->hasControlPoint(g1)) continue;
        if (!isWalkable(*other) || other->sliceIndex(end) != slice) continue;
        const float key = wall.angleTo(other);
        if (best == nullptr || (descending ? key > bestKey : key < bestKey)) {
            best = other;
            bestKey = key;
        }
    }
    return best;
}

// Where the paint goes on along the neighbour `next` (control points u0, u1) from a wall
// between g0 and g1: on the same side along a neighbour running the same way, on the other
// side along a reversed one, and always on from the neighbour's far end. Returns false
// when the two share no control point.
bool continuation(int side, arch::ControlPoint* g0, arch::ControlPoint* g1, arch::ControlPoint* u0,
                  arch::ControlPoint* u1, int& nextSide, int& nextEnd) {
    struct Case {
        int side;
        bool u0IsG1;
        bool u1IsG0;
        bool u0IsG0;
        bool u1IsG1;
        int nextSide;
        int nextEnd;
    };
    // Tested in this order; the first that holds decides.
    static constexpr Case kCases[] = {
        {kLeftSide, true, false, false, false, kLeftSide, 1},
        {kLeftSide, false, true, false, false, kLeftSide, 0},
        {kLeftSide, false, false, true, false, kRightSide, 1},
        {kLeftSide, false, false, false, true, kRightSide, 0},
        {kRightSide, true, false, false, false, kRightSide, 1},
        {kRightSide, false, true, false, false, kRightSide, 0},
        {kRightSide, false, false, true, false, kLeftSide, 1},
        {kRightSide, false, false, false, true, kLeftSide, 0},
    };
    for (const Case& c : kCases) {
        if (c.side != side) continue;
        const bool holds = (c.u0IsG1 && u0 == g1) || (c.u1IsG0 && u1 == g0) || (c.u0IsG0 && u0 == g0) ||
                           (c.u1IsG1 && u1 == g1);
        if (!holds) continue;
        nextSide = c.nextSide;
        nextEnd = c.nextEnd;
        return true;
    }
    return false;
}

} // namespace

void WallEntity::collectPaintTargets(int side, std::vector<PaintTarget>& out) {
    out.clear();
    ArchitectureSite* site = architectureSite();
    std::deque<PaintTarget> queue{{this, side, 0}, {this, side, 1}};
    const auto enqueue = [&out, &queue](WallEntity* entity, int s, int end) {
        if (entity != nullptr && !isKnown(out, entity, s)) queue.push_back({entity, s, end});
    };

    for (; !queue.empty(); queue.pop_front()) {
        const PaintTarget target = queue.front();
        WallEntity* entity = target.entity;
        const int s = target.side;
        const int c = target.end;
        arch::Wall* wall = entity->wall();
        if (wall == nullptr) continue;
        arch::ControlPoint* point = wall->controlPoint(c);
        arch::ControlPoint* g0 = wall->controlPoint(0);
        arch::ControlPoint* g1 = wall->controlPoint(1);

        if (!isKnown(out, entity, s)) out.push_back({entity, s, 0});
        if (point == nullptr || site == nullptr) continue;

        // The pieces stacked on the same two control points, facing the same room.
        arch::Room* room = wall->roomOnSide(static_cast<arch::EWallSide>(s));
        for (arch::Wall* other : point->walls()) {
            if (other == wall || other->controlPoint(0) != g0 || other->controlPoint(1) != g1) continue;
            if (!isWalkable(*other) || other->roomOnSide(static_cast<arch::EWallSide>(s)) != room) continue;
            WallEntity* stacked = site->wallEntityOf(other);
            enqueue(stacked, s, 0);
            enqueue(stacked, s, 1);
        }

        arch::Wall* next = continuingNeighbour(*wall, c, s, *point, g0, g1);
        if (next == nullptr) {
            // Nothing beyond the end of a free wall: the paint turns round onto its other side.
            if (wall->isFreeWall() && !wall->hasSlabSlice()) {
                if (s == kLeftSide)
                    enqueue(entity, kRightSide, 0);
                else
                    enqueue(entity, kLeftSide, 1);
            }
            continue;
        }
        int nextSide = 0;
        int nextEnd = 0;
        if (continuation(s, g0, g1, next->controlPoint(0), next->controlPoint(1), nextSide, nextEnd))
            enqueue(site->wallEntityOf(next), nextSide, nextEnd);
    }
}

} // namespace core
