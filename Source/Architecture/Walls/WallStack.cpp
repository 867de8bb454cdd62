// The stack of a wall piece: every piece between the same two control points, from the
// lowest to the highest (floor slab, wall chunk, ceiling slab, gable, the chunks of the
// levels above), its nearest neighbours up and down, the stack's ends, and whether the
// piece is drawn. In the names below a "chunk" is any piece that is not a slab.

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Architecture/Rooms/Room.h"
#include "Architecture/Tolerance.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/Wall.h"

namespace arch {

namespace {

float topOf(Wall* piece) {
    return piece->altitude() + piece->height();
}

bool within(float value, float reference) {
    return reference - kLengthTolerance <= value && value <= reference + kLengthTolerance;
}

} // namespace

bool Wall::visibleBinding() {
    ++bindingRunCount();
    // Slabs and gables close the rooms around them whatever their sides show.
    if (isSlab() || isGable()) return true;
    return areAnchorsVisible();
}

bool Wall::anchorsVisibleBinding() {
    ++bindingRunCount();
    for (int end : {0, 1}) {
        for (EWallSide side : {eWallSideLeft, eWallSideRight}) {
            NodeAnchorSide* dressing = nodeAnchorSide(end, side);
            if (dressing != nullptr && dressing->isVisible()) return true;
        }
    }
    return false;
}

std::vector<Wall*> Wall::allWallChunksBinding() {
    ++bindingRunCount();
    ControlPoint* start = controlPoint(0);
    ControlPoint* end = controlPoint(1);
    if (start == nullptr || end == nullptr) return {};
    const std::vector<Wall*>& walls = start->walls();
    std::vector<Wall*> stack;
    stack.reserve(walls.size());
    for (Wall* piece : walls) {
        // A piece's control points never change while a control point lists it: the
        // list is the dependency.
        ControlPoint* a = piece->peekControlPoint(0);
        ControlPoint* b = piece->peekControlPoint(1);
        if ((a == start || a == end) && (b == start || b == end)) stack.push_back(piece);
    }
    return stack;
}

Wall* Wall::firstAboveIn(bool slabs) {
    ++bindingRunCount();
    const float mine = altitude();
    Wall* best = nullptr;
    float bestAltitude = FLT_MAX;
    for (Wall* piece : allWallChunks_.get()) {
        if (!slabs && piece->isSlab()) continue;
        const float a = piece->altitude();
        if (a > mine + kLengthTolerance && a < bestAltitude) {
            best = piece;
            bestAltitude = a;
        }
    }
    return best;
}

Wall* Wall::firstBelowIn(bool slabs) {
    ++bindingRunCount();
    // No tolerance downwards: a piece starting anywhere below this one is below it.
    const float mine = altitude();
    Wall* best = nullptr;
    float bestAltitude = -FLT_MAX;
    for (Wall* piece : allWallChunks_.get()) {
        if (!slabs && piece->isSlab()) continue;
        const float a = piece->altitude();
        if (a < mine && a > bestAltitude) {
            best = piece;
            bestAltitude = a;
        }
    }
    return best;
}

void Wall::copyAllWallChunks(std::vector<Wall*>& out) {
    out = allWallChunks_.get();
}

Wall* Wall::firstAbove(bool slab) {
    return slab ? firstAboveWallSlab_.get() : firstAboveWallChunk_.get();
}

Wall* Wall::firstBelow(bool slab) {
    return slab ? firstBelowWallSlab_.get() : firstBelowWallChunk_.get();
}

bool Wall::isTopWallChunk() {
    if (isSlab()) return false;
    const float mine = topOf(this);
    float highest = mine;
    for (Wall* piece : allWallChunks_.get())
        if (!piece->isSlab()) highest = std::max(highest, topOf(piece));
    return within(highest, mine);
}

bool Wall::isTopWallSlab() {
    if (!isSlab()) return false;
    const float mine = topOf(this);
    float highest = mine;
    for (Wall* piece : allWallChunks_.get()) highest = std::max(highest, topOf(piece));
    return within(highest, mine);
}

bool Wall::isBottomWallChunk() {
    if (isSlab()) return false;
    const float mine = altitude();
    float lowest = mine;
    for (Wall* piece : allWallChunks_.get())
        if (!piece->isSlab()) lowest = std::min(lowest, piece->altitude());
    return within(lowest, mine);
}

bool Wall::isBottomWallSlab() {
    if (!isSlab()) return false;
    const float mine = altitude();
    float lowest = mine;
    for (Wall* piece : allWallChunks_.get()) lowest = std::min(lowest, piece->altitude());
    return within(lowest, mine);
}

Wall* Wall::topmostWallChunk(bool includeSlabs) {
    const std::vector<Wall*> stack = allWallChunks_.get();
    Wall* best = nullptr;
    for (Wall* piece : stack) {
        if (!includeSlabs && piece->isSlab()) continue;
        if (best == nullptr || piece->altitude() > best->altitude()) best = piece;
    }
    return best;
}

Wall* Wall::bottommostWallChunk(bool includeSlabs) {
    const std::vector<Wall*> stack = allWallChunks_.get();
    Wall* best = nullptr;
    for (Wall* piece : stack) {
        if (!includeSlabs && piece->isSlab()) continue;
        if (best == nullptr || piece->altitude() < best->altitude()) best = piece;
    }
    return best;
}

bool Wall::isSlabSideAgainstRoom(EWallSide side) {
    if (!isSlab()) return false;
    // The room on this face, as the chunk above (else below) sees it. A chunk running
    // the other way between the two control points has this face on its opposite side.
    auto roomSeenBy = [this, side](Wall* chunk) -> Room* {
        if (chunk == nullptr) return nullptr;
        const bool sameWay = chunk->controlPoint(0) == controlPoint(0);
        return chunk->roomOnSide(sameWay ? side : oppositeWallSide(side));
    };
    Room* room = roomSeenBy(firstAboveWallChunk_.get());
    if (room == nullptr) room = roomSeenBy(firstBelowWallChunk_.get());
    if (room == nullptr) return false;
    NodeList* contour = room->contour();
    if (contour == nullptr) return false;
    const float floor = contour->altitude();
    // Just under the room's floor, or just above its top.
    return std::fabs(floor - topOf(this)) <= kLengthTolerance ||
           std::fabs(floor + room->height() - altitude()) <= kLengthTolerance;
}

} // namespace arch
