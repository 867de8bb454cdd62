#include "Architecture/Walls/Wall.h"

#include "Architecture/Tolerance.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"

namespace arch {

Wall::Wall(Storey* storey, Id id, ControlPoint* start, int startSlice, ControlPoint* end, int endSlice,
           EWallType type, float altitude, float height)
    : Structure(storey, id), sliceIndices_{startSlice, endSlice}, type_(type) {
    setType(eElementTypeWall);
    addToTypeMask(eElementTypeWall);
    setControlPoints(start, end, altitude, height);
}

Wall::~Wall() {
    // A piece destroyed while its points still list it must not stay listed there.
    setControlPoints(nullptr, nullptr, 0.0f, 0.0f);
}

void Wall::setControlPoints(ControlPoint* start, ControlPoint* end, float altitude, float height) {
    for (ControlPoint* point : controlPoints_)
        if (point != nullptr) point->removeWall(this);
    controlPoints_[0] = start;
    controlPoints_[1] = end;
    altitude_.set(altitude);
    height_.set(height);
    if (start != nullptr) start->addWall(this);
    if (end != nullptr && end != start) end->addWall(this);
}

void Wall::appendControlPoints(std::vector<ControlPoint*>& out) {
    for (ControlPoint* point : controlPoints_)
        if (point != nullptr) out.push_back(point);
}

void Wall::appendNodeLists(std::vector<NodeList*>& out) {
    // The lists a piece is made of are found through its anchor sides, which come with
    // the wall geometry; until then a piece names none.
}

bool Wall::matches(const ControlPoint* a, int ia, const ControlPoint* b, int ib) const {
    return (controlPoints_[0] == a && controlPoints_[1] == b && sliceIndices_[0] == ia &&
            sliceIndices_[1] == ib) ||
           (controlPoints_[0] == b && controlPoints_[1] == a && sliceIndices_[0] == ib &&
            sliceIndices_[1] == ia);
}

bool Wall::isBottomWallSlab() {
    if (!isSlab() || controlPoints_[0] == nullptr) return false;
    const float mine = altitude();
    for (Wall* other : controlPoints_[0]->walls())
        if (other->hasControlPoint(controlPoints_[1]) && other->altitude() < mine - kLengthTolerance)
            return false;
    return true;
}

math::Segment2<float> Wall::segment() {
    math::Segment2<float> axis;
    if (controlPoints_[0] != nullptr)
        axis.start = {controlPoints_[0]->position().x, controlPoints_[0]->position().y};
    if (controlPoints_[1] != nullptr)
        axis.end = {controlPoints_[1]->position().x, controlPoints_[1]->position().y};
    return axis;
}

math::Segment2<float> Wall::geometrySegment(EWallSide side) {
    // The piece's ring takes its corners from the anchor sides' thicknesses with the
    // wall geometry; until then the ring is the bare axis, its right side running from
    // start to end and its left side back.
    const math::Segment2<float> axis = segment();
    switch (side) {
    case eWallSideRight:
        return axis;
    case eWallSideLeft:
        return {axis.end, axis.start};
    case eWallSideFrontRight:
    case eWallSideFrontLeft:
        return {axis.start, axis.start};
    default:
        return {axis.end, axis.end};
    }
}

ENodeAnchorSide Wall::nodeAnchorSideOf(Node* node, EWallSide side) {
    const ENodeAnchorSide straight = side == eWallSideLeft ? eNodeAnchorSideLeft : eNodeAnchorSideRight;
    const ENodeAnchorSide swapped =
        straight == eNodeAnchorSideLeft ? eNodeAnchorSideRight : eNodeAnchorSideLeft;
    Node* next = node->nextNode();
    if (next == nullptr) return straight;
    const bool forward =
        controlPoints_[0] == node->controlPoint() && controlPoints_[1] == next->controlPoint();
    return forward ? straight : swapped;
}

bool Wall::isSlabSideAgainstRoom(EWallSide side) {
    // Rooms beside a piece are found with the wall geometry; a piece has none before.
    return false;
}

Room* Wall::roomOnSideWithoutContaining(EWallSide side) {
    return nullptr;
}

} // namespace arch
