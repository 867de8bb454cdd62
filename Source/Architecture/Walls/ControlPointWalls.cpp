// The wall rebuild of a control point: for every edge to a neighbouring control point,
// one wall piece per altitude band that the edge's walls cover, reusing the pieces that
// already join the two points in that band.

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/UnrecordedReads.h"
#include "Architecture/Walls/Wall.h"

namespace arch {

namespace {

constexpr float kTolerance = 0.001f;

void addBreakpoint(std::vector<float>& breakpoints, float v) {
    for (float e : breakpoints)
        if (e - kTolerance <= v && v <= e + kTolerance) return;
    breakpoints.push_back(v);
}

// The first slice covering [lo, hi] (exact comparisons), or null.
const ControlPoint::Slice* coveringSlice(const std::vector<ControlPoint::Slice>& slices, float lo, float hi) {
    for (const ControlPoint::Slice& slice : slices)
        if (slice.altitude <= lo && slice.altitude + slice.height >= hi) return &slice;
    return nullptr;
}

// The index of the first slice overlapping (lo, hi) by more than the tolerance, or -1.
int overlappingSlice(const std::vector<ControlPoint::Slice>& slices, float lo, float hi) {
    for (std::size_t i = 0; i < slices.size(); ++i) {
        const ControlPoint::Slice& slice = slices[i];
        if (std::min(slice.altitude + slice.height, hi - kTolerance) -
                std::max(slice.altitude, lo + kTolerance) >
            0.0f)
            return static_cast<int>(i);
    }
    return -1;
}

EWallType intervalType(const ControlPoint::Slice* here, const ControlPoint::Slice* there) {
    if ((here != nullptr && here->type == eWallTypeGable) ||
        (there != nullptr && there->type == eWallTypeGable))
        return eWallTypeGable;
    if (here != nullptr && there != nullptr && here->type == eWallTypeSlab && there->type == eWallTypeSlab)
        return eWallTypeSlab;
    return eWallTypeChunk;
}

bool isWanted(Wall* wall, ControlPoint* a, int ia, ControlPoint* b, int ib, float lo, float hi,
              EWallType type) {
    return wall->matches(a, ia, b, ib) && std::fabs(wall->altitude() - lo) <= kTolerance &&
           std::fabs(wall->height() - (hi - lo)) <= kTolerance && wall->type() == type;
}

} // namespace

std::uint32_t ControlPoint::wallsDirtyBinding() {
    std::vector<Wall*> oldWalls;
    {
        UnrecordedReads unrecorded;
        oldWalls = walls_.mutableValue();
    }
    std::vector<Wall*> newWalls;
    newWalls.reserve(oldWalls.size() + 32);
    for (Node* node : nodes()) {
        for (ENodeAnchor index : {eNodeAnchorPrevious, eNodeAnchorNext}) {
            Node* neighbour = node->neighbourNode(index);
            if (neighbour != nullptr) rebuildEdge(node, neighbour, oldWalls, newWalls);
        }
    }
    UnrecordedReads unrecorded;
    for (Wall* wall : oldWalls)
        if (Storey* home = storey()) home->destroyWallWithoutCommand(wall);
    // Every rebuild is a change, so whoever read the walls reads them again.
    return wallsDirty_.state() == utilities::IProperty::State::Uninitialized ? 0u
                                                                             : wallsDirty_.cachedValue() + 1u;
}

void ControlPoint::rebuildEdge(Node* node, Node* neighbour, std::vector<Wall*>& oldWalls,
                               std::vector<Wall*>& newWalls) {
    ControlPoint* there = neighbour->controlPoint();
    if (there == nullptr) return;
    const std::vector<Slice>& mine = slices();
    const std::vector<Slice>& theirs = there->slices();

    thread_local std::vector<float> breakpoints;
    breakpoints.clear();
    for (const std::vector<Slice>* bands : {&mine, &theirs})
        for (const Slice& slice : *bands) {
            addBreakpoint(breakpoints, slice.altitude);
            addBreakpoint(breakpoints, slice.altitude + slice.height);
        }
    std::sort(breakpoints.begin(), breakpoints.end());

    // An edge is exterior when exactly one room contour with a visible ceiling (and not
    // standing inside another such room) runs along it.
    int contours = 0;
    for (Node* other : nodes()) {
        NodeList* list = other->nodeList();
        Room* room = list != nullptr ? list->contourRoom() : nullptr;
        if (room == nullptr || !room->isCeilingVisible()) continue;
        NodeList* support = list->constraint().nodeList;
        Room* supportRoom = support != nullptr ? support->room() : nullptr;
        if (supportRoom != nullptr && supportRoom->isCeilingVisible()) continue;
        Node* next = other->nextNode();
        Node* previous = other->previousNode();
        if ((next != nullptr && next->controlPoint() == there) ||
            (previous != nullptr && previous->controlPoint() == there))
            ++contours;
        if (contours >= 2) break;
    }
    const bool exterior = contours == 1;

    // The vertical extent of the edge's walls.
    float bottom = FLT_MAX;
    float top = -FLT_MAX;
    for (Node* other : nodes()) {
        if (NodeList* list = other->nodeList()) bottom = std::min(bottom, list->altitude());
        Node* next = other->nextNode();
        Node* previous = other->previousNode();
        for (Node* start : {next != nullptr && next->controlPoint() == there ? other : nullptr,
                            previous != nullptr && previous->controlPoint() == there ? previous : nullptr}) {
            if (start == nullptr) continue;
            top = std::max(top, exterior ? start->topAltitudeWithSlabAndGableToNextNode()
                                         : start->topAltitudeWithSlabToNextNode());
        }
    }

    for (std::size_t k = 0; k + 1 < breakpoints.size(); ++k) {
        const float lo = breakpoints[k];
        const float hi = breakpoints[k + 1];
        const EWallType type = intervalType(coveringSlice(mine, lo, hi), coveringSlice(theirs, lo, hi));
        const bool slabTouching = type == eWallTypeSlab &&
                                  std::min(top, hi + kTolerance) - std::max(bottom, lo - kTolerance) >= 0.0f;
        const bool overlapping = std::min(top, hi - kTolerance) - std::max(bottom, lo + kTolerance) > 0.0f;
        if (!slabTouching && !overlapping) continue;
        const int i0 = overlappingSlice(mine, lo, hi);
        const int i1 = overlappingSlice(theirs, lo, hi);
        if (i0 < 0 || i1 < 0) continue;

        UnrecordedReads unrecorded;
        auto wanted = [&](Wall* wall) { return isWanted(wall, this, i0, there, i1, lo, hi, type); };
        if (std::find_if(newWalls.begin(), newWalls.end(), wanted) != newWalls.end()) continue;
        auto reused = std::find_if(oldWalls.begin(), oldWalls.end(), wanted);
        if (reused != oldWalls.end()) {
            newWalls.push_back(*reused);
            *reused = oldWalls.back();
            oldWalls.pop_back();
            continue;
        }
        const math::Vector2<float>& p = node->position();
        const math::Vector2<float>& q = neighbour->position();
        const bool coincide = std::fabs(p.x - q.x) <= kTolerance && std::fabs(p.y - q.y) <= kTolerance;
        if (coincide || there == this) continue;
        if (Storey* home = storey())
            newWalls.push_back(home->createWall(this, i0, there, i1, type, lo, hi - lo));
    }
    breakpoints.clear();
}

} // namespace arch
