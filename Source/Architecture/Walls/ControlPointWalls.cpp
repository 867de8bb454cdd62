// The wall rebuild of a control point: for every edge to a neighbouring control point,
// one wall piece per altitude band that the edge's walls cover, reusing the pieces that
// already join the two points in that band.

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Tolerance.h"
#include "Architecture/UnrecordedReads.h"
#include "Architecture/Walls/AltitudeBreakpoints.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/Wall.h"

namespace arch {

namespace {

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
        if (std::min(slice.altitude + slice.height, hi - kLengthTolerance) -
                std::max(slice.altitude, lo + kLengthTolerance) >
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
    return wall->matches(a, ia, b, ib) && std::fabs(wall->altitude() - lo) <= kLengthTolerance &&
           std::fabs(wall->height() - (hi - lo)) <= kLengthTolerance && wall->type() == type;
}

// One edge of the rebuild: the segment between `node` on this control point and
// `neighbour` on `there`, with the slices of both ends.
struct Edge {
    ControlPoint& here;
    ControlPoint* there;
    Node* node;
    Node* neighbour;
    const std::vector<ControlPoint::Slice>& mine;
    const std::vector<ControlPoint::Slice>& theirs;
};

// The vertical extent of the walls along an edge.
struct EdgeSpan {
    float bottom = FLT_MAX;
    float top = -FLT_MAX;
};

// Step 1: the altitudes at which the edge is cut, the bounds of both ends' slices,
// merged within the tolerance and sorted.
void collectEdgeBreakpoints(const Edge& edge, std::vector<float>& breakpoints) {
    breakpoints.clear();
    for (const std::vector<ControlPoint::Slice>* bands : {&edge.mine, &edge.theirs})
        for (const ControlPoint::Slice& slice : *bands) {
            addBreakpoint(breakpoints, slice.altitude);
            addBreakpoint(breakpoints, slice.altitude + slice.height);
        }
    std::sort(breakpoints.begin(), breakpoints.end());
}

// Steps 2 and 3 for every edge of the point at once, in two walks over its nodes whatever
// the number of edges (a junction of k walls would otherwise walk its k nodes per edge).
//
// Step 2: an edge is exterior when exactly one room contour with a visible ceiling (and
// not standing inside another such room) runs along it.
// Step 3: its span runs from the lowest list altitude of the point's nodes to the highest
// top of the segments that run along the edge (with the gable above them for an exterior
// edge).
struct EdgeSummary {
    ControlPoint* there = nullptr;
    int contours = 0;
    float top = -FLT_MAX;
};

EdgeSummary& summaryOf(std::vector<EdgeSummary>& summaries, ControlPoint* there) {
    for (EdgeSummary& summary : summaries)
        if (summary.there == there) return summary;
    summaries.push_back({there, 0, -FLT_MAX});
    return summaries.back();
}

// The summaries of the edges to the point's neighbours (none for a neighbour without a
// control point) and the common bottom of their spans.
float summariseEdges(ControlPoint& here, std::vector<EdgeSummary>& summaries) {
    summaries.clear();
    float bottom = FLT_MAX;
    const std::vector<Node*>& nodes = here.nodes();
    for (Node* other : nodes) {
        NodeList* list = other->nodeList();
        if (list != nullptr) bottom = std::min(bottom, list->altitude());
        Node* next = other->nextNode();
        Node* previous = other->previousNode();
        ControlPoint* ahead = next != nullptr ? next->controlPoint() : nullptr;
        ControlPoint* behind = previous != nullptr ? previous->controlPoint() : nullptr;
        if (ahead != nullptr) summaryOf(summaries, ahead);
        if (behind != nullptr) summaryOf(summaries, behind);
        Room* room = list != nullptr ? list->contourRoom() : nullptr;
        if (room == nullptr || !room->isCeilingVisible()) continue;
        NodeList* support = list->constraint().nodeList;
        Room* supportRoom = support != nullptr ? support->room() : nullptr;
        if (supportRoom != nullptr && supportRoom->isCeilingVisible()) continue;
        // A contour counts once per edge, even when it runs there and back.
        if (ahead != nullptr) ++summaryOf(summaries, ahead).contours;
        if (behind != nullptr && behind != ahead) ++summaryOf(summaries, behind).contours;
    }
    for (Node* other : nodes) {
        Node* next = other->nextNode();
        Node* previous = other->previousNode();
        for (Node* start :
             {next != nullptr && next->controlPoint() != nullptr ? other : nullptr,
              previous != nullptr && previous->controlPoint() != nullptr ? previous : nullptr}) {
            if (start == nullptr) continue;
            EdgeSummary& summary =
                summaryOf(summaries, start == other ? next->controlPoint() : previous->controlPoint());
            summary.top =
                std::max(summary.top, summary.contours == 1 ? start->topAltitudeWithSlabAndGableToNextNode()
                                                            : start->topAltitudeWithSlabToNextNode());
        }
    }
    return bottom;
}

// Step 4: one piece per band between consecutive breakpoints that the span covers (a
// slab band as soon as it touches the span) and that overlaps a slice at both ends. A
// piece already made for this band is kept; one the point had before is reused; else
// a new piece is made, unless both ends stand at the same place.
void placeEdgePieces(const Edge& edge, const std::vector<float>& breakpoints, const EdgeSpan& span,
                     std::vector<Wall*>& oldWalls, std::vector<Wall*>& newWalls) {
    ControlPoint* here = &edge.here;
    ControlPoint* there = edge.there;
    for (std::size_t k = 0; k + 1 < breakpoints.size(); ++k) {
        const float lo = breakpoints[k];
        const float hi = breakpoints[k + 1];
        const EWallType type =
            intervalType(coveringSlice(edge.mine, lo, hi), coveringSlice(edge.theirs, lo, hi));
        const bool slabTouching =
            type == eWallTypeSlab &&
            std::min(span.top, hi + kLengthTolerance) - std::max(span.bottom, lo - kLengthTolerance) >= 0.0f;
        const bool overlapping =
            std::min(span.top, hi - kLengthTolerance) - std::max(span.bottom, lo + kLengthTolerance) > 0.0f;
        if (!slabTouching && !overlapping) continue;
        const int i0 = overlappingSlice(edge.mine, lo, hi);
        const int i1 = overlappingSlice(edge.theirs, lo, hi);
        if (i0 < 0 || i1 < 0) continue;

        UnrecordedReads unrecorded;
        auto wanted = [&](Wall* wall) { return isWanted(wall, here, i0, there, i1, lo, hi, type); };
        if (std::find_if(newWalls.begin(), newWalls.end(), wanted) != newWalls.end()) continue;
        auto reused = std::find_if(oldWalls.begin(), oldWalls.end(), wanted);
        if (reused != oldWalls.end()) {
            newWalls.push_back(*reused);
            *reused = oldWalls.back();
            oldWalls.pop_back();
            continue;
        }
        const math::Vector2<float>& p = edge.node->position();
        const math::Vector2<float>& q = edge.neighbour->position();
        const bool coincide =
            std::fabs(p.x - q.x) <= kLengthTolerance && std::fabs(p.y - q.y) <= kLengthTolerance;
        if (coincide || there == here) continue;
        if (Storey* home = here->storey())
            newWalls.push_back(home->createWall(here, i0, there, i1, type, lo, hi - lo));
    }
}

} // namespace

std::uint32_t ControlPoint::wallsDirtyBinding() {
    std::vector<Wall*> oldWalls;
    {
        UnrecordedReads unrecorded;
        oldWalls = walls_.mutableValue();
    }
    const std::vector<Wall*> before = oldWalls;
    std::vector<Wall*> newWalls;
    newWalls.reserve(oldWalls.size() + 32);
    std::vector<EdgeSummary> edges;
    const float bottom = summariseEdges(*this, edges);
    for (Node* node : nodes()) {
        for (ENodeAnchor index : {eNodeAnchorPrevious, eNodeAnchorNext}) {
            Node* neighbour = node->neighbourNode(index);
            ControlPoint* there = neighbour != nullptr ? neighbour->controlPoint() : nullptr;
            if (there == nullptr) continue;
            float top = -FLT_MAX;
            for (const EdgeSummary& edge : edges)
                if (edge.there == there) top = edge.top;
            rebuildEdge(node, neighbour, bottom, top, oldWalls, newWalls);
        }
    }
    UnrecordedReads unrecorded;
    for (Wall* wall : oldWalls)
        if (Storey* home = storey()) home->destroyWallWithoutCommand(wall);
    if (wallsDirty_.state() == utilities::IProperty::State::Uninitialized) return 0u;
    // A rebuild that kept every piece (a junction dragged along its edges) is no change:
    // the pieces' own values tell their readers what moved, and the readers of this
    // point's walls are left alone. A piece made or deleted changes the list, and the
    // generation with it.
    if (walls_.mutableValue() == before) return wallsDirty_.cachedValue();
    return wallsDirty_.cachedValue() + 1u;
}

void ControlPoint::rebuildEdge(Node* node, Node* neighbour, float bottom, float top,
                               std::vector<Wall*>& oldWalls, std::vector<Wall*>& newWalls) {
    ControlPoint* there = neighbour->controlPoint();
    if (there == nullptr) return;
    const Edge edge{*this, there, node, neighbour, slices(), there->slices()};
    thread_local std::vector<float> breakpoints;
    collectEdgeBreakpoints(edge, breakpoints);
    placeEdgePieces(edge, breakpoints, {bottom, top}, oldWalls, newWalls);
    breakpoints.clear();
}

} // namespace arch
