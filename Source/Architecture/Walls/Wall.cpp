// The wall piece's life cycle and control points, its thickness and height edits, its
// text and its box.

#include "Architecture/Walls/Wall.h"

#include <cstdio>

#include "Architecture/Architecture.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/WallScratch.h"

namespace arch {

namespace {

// The thickness from the axis to a face that no anchor side dresses.
constexpr float kUndressedSideThickness = 0.1f;

// A null point prints the value of a default Id, so the trace and toString can name a missing end
// without testing for it first.
int idValue(ControlPoint* point) {
    return static_cast<int>((point != nullptr ? point->id() : Id()).value());
}

} // namespace

// The count is handed out by reference, so the caller can raise or reset it in place; each thread
// has its own, and a count read on one thread tells nothing of bindings run on another.
std::uint64_t& Wall::bindingRunCount() {
    thread_local std::uint64_t count = 0;
    return count;
}

// The slice indices and the type are set before the body runs, so they are already in place when
// setControlPoints hands the piece to its control points.
Wall::Wall(Storey* storey, Id id, ControlPoint* start, int startSlice, ControlPoint* end, int endSlice,
           EWallType type, float altitude, float height)
    : Structure(storey, id), sliceIndices_{startSlice, endSlice}, type_(type) {
    setType(eElementTypeWall);
    addToTypeMask(eElementTypeWall);
    setControlPoints(start, end, altitude, height);
    setValidity(eValid);
}

Wall::~Wall() {
    // A piece destroyed while its points still list it must not stay listed there.
    setControlPoints(nullptr, nullptr, 0.0f, 0.0f);
}

// ---- Control points ----

void Wall::setControlPoints(ControlPoint* start, ControlPoint* end, float altitude, float height) {
    // The old points must let go of the piece before the new pair is stored, because afterwards
    // nothing here remembers which points they were.
    for (ControlPoint* point : controlPoints_.mutableValue())
        if (point != nullptr) point->removeWall(this);
    controlPoints_.set(std::array<ControlPoint*, 2>{start, end});
    altitude_.set(altitude);
    // The altitude is stored first: the control points insert the piece by it.
    height_.set(height);
    if (start != nullptr) start->addWall(this);
    // A piece with both ends on one point is added to it once, not twice.
    if (end != nullptr && end != start) end->addWall(this);
    if (Architecture* building = architecture())
        building->debugTrace(
            "setControlPointsWithoutCommand wall = %d startControlPoint = %d endControlPoint = %d",
            static_cast<int>(id().value()), idValue(start), idValue(end));
}

// The direction of the piece does not matter. The peeks read the ends without recording a
// dependency.
bool Wall::connects(const ControlPoint* a, const ControlPoint* b) {
    ControlPoint* start = peekControlPoint(0);
    ControlPoint* end = peekControlPoint(1);
    return (start == a && end == b) || (start == b && end == a);
}

// Each slice index stays paired with its own point: a piece from P slice 1 to Q slice 2 matches
// (P, 1, Q, 2) and (Q, 2, P, 1), but not (P, 2, Q, 1).
bool Wall::matches(const ControlPoint* a, int ia, const ControlPoint* b, int ib) {
    ControlPoint* start = peekControlPoint(0);
    ControlPoint* end = peekControlPoint(1);
    return (start == a && end == b && sliceIndices_[0] == ia && sliceIndices_[1] == ib) ||
           (start == b && end == a && sliceIndices_[0] == ib && sliceIndices_[1] == ia);
}

bool Wall::hasSlabSlice() {
    for (int end : {0, 1}) {
        ControlPoint* point = controlPoint(end);
        if (point == nullptr) continue;
        const std::vector<ControlPoint::Slice>& slices = point->slices();
        const int index = sliceIndices_[end];
        // An index that is negative or past the end counts as no slab at this end, and the other
        // end is still examined.
        if (index >= 0 && static_cast<std::size_t>(index) < slices.size() &&
            slices[static_cast<std::size_t>(index)].type == eWallTypeSlab)
            return true;
    }
    return false;
}

// Appends start before end without clearing the output; a missing end is skipped, so callers
// cannot rely on getting two entries.
void Wall::appendControlPoints(std::vector<ControlPoint*>& out) {
    for (ControlPoint* point : controlPoints_.get())
        if (point != nullptr) out.push_back(point);
}

// ---- Height ----

void Wall::setHeight(float height) {
    // The height is written to the anchor sides of the nodes along the piece, not to the piece's
    // own field. All nodes are gathered before the first write, so the edits cannot change which
    // ones are found.
    WallScratch<Node*> aligned;
    WallScratch<Node*> previousAligned;
    alignedNodes(*aligned);
    previousAlignedNodesAtEnd(0, *previousAligned);
    previousAlignedNodesAtEnd(1, *previousAligned);
    for (Node* node : *aligned)
        for (ENodeAnchorSide side : {eNodeAnchorSideLeft, eNodeAnchorSideRight})
            node->anchorSide(eNodeAnchorNext, side)->setHeight(height);
    for (Node* node : *previousAligned)
        for (ENodeAnchorSide side : {eNodeAnchorSideLeft, eNodeAnchorSideRight})
            node->anchorSide(eNodeAnchorPrevious, side)->setHeight(height);
}

// ---- Thickness ----

float Wall::sideThickness(EWallSide side) {
    // This test comes before the dressing is looked up, so a slab piece without visible anchors
    // has no thickness even where an anchor side carries one.
    if (isSlab() && !areAnchorsVisible()) return 0.0f;
    NodeAnchorSide* dressing = nodeAnchorSide(0, side);
    return dressing != nullptr ? dressing->thickness() : kUndressedSideThickness;
}

// With both faces undressed this gives 0.1 + 0.1 = 0.2.
float Wall::thickness() {
    if ((isSlab() || isGable()) && !areAnchorsVisible()) return 0.0f;
    return sideThickness(eWallSideLeft) + sideThickness(eWallSideRight);
}

// The axis stays in the middle: 0.3 puts each face 0.15 away from it.
void Wall::setThickness(float thickness) {
    setSideThickness(eWallSideLeft, thickness / 2.0f);
    setSideThickness(eWallSideRight, thickness / 2.0f);
}

void Wall::setSideThickness(EWallSide side, float half) {
    // Copies: every command runs at once and changes what the lists derive from.
    const NodeAnchorSideResults atStart = nodeAnchorSides(false, side);
    const NodeAnchorSideResults atEnd = nodeAnchorSides(true, side);
    for (const NodeAnchorSideResults* listed : {&atStart, &atEnd}) {
        for (const NodeAnchorSideResult& entry : *listed) {
            NodeAnchor* anchor = entry.nodeAnchorSide->anchor();
            // The parameter runs from the axis to one face while the anchor takes the full width,
            // hence the doubling: 0.15 is stored as 0.3.
            anchor->setThickness(2.0f * half);
            // A customised segment keeps its control point when straight points are removed.
            anchor->node()->setFlags(eNodeFlagKeepControlPoint);
        }
    }
}

// Going through setThickness also flags the nodes to keep their control points. Without a building
// there is no default to apply, and nothing changes.
void Wall::resetThickness() {
    if (Architecture* building = architecture()) setThickness(building->defaultWallThickness());
}

// ---- Text and box ----

std::string Wall::toString() const {
    // Reads without recording: the text is for logs and traces, never a dependency.
    auto& self = const_cast<Wall&>(*this);
    char text[64];
    // The altitude is scaled by 1000, cut toward zero and padded to four digits: 2.5 gives Alt2500
    // and 0.5 gives Alt0500. Even three ints of the longest form fit the buffer.
    std::snprintf(text, sizeof text, "CP%dCP%dAlt%04d", idValue(self.peekControlPoint(0)),
                  idValue(self.peekControlPoint(1)),
                  static_cast<int>(self.altitude_.mutableValue() * 1000.0f));
    return text;
}

// Only the outer ring is needed, since holes lie within it. Each of its points is added at the top
// and the bottom, and a piece without an outline returns the box as constructed.
math::AABB3<float> Wall::computeAABB() {
    math::AABB3<float> box;
    const math::Ring2<float>& ring = geometry().outer;
    if (ring.empty()) return box;
    const float bottom = altitude();
    const float top = bottom + height();
    for (const math::Vector2<float>& p : ring) {
        box.extend({p.x, p.y, top});
        box.extend({p.x, p.y, bottom});
    }
    return box;
}

} // namespace arch
