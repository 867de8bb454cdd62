// What meets a wall piece: the other pieces at each of its control points, ordered by
// the turn from this piece around the point, and the objects fastened to it or cutting
// into its faces (openings in it and in the walls that continue it).

#include <algorithm>
#include <utility>

#include "Architecture/Objects/Object.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/Wall.h"
#include "Architecture/Walls/WallScratch.h"

namespace arch {

namespace {

constexpr float kFullTurn = 6.2831855f;

math::Vector2<float> planPosition(ControlPoint* point) {
    const math::Vector3<float>& p = point->position();
    return {p.x, p.y};
}

// The unit direction from start to end, zero for a piece of no length.
math::Vector2<float> directionOf(const math::Segment2<float>& axis) {
    return (axis.end - axis.start).normalized();
}

// Whether two pieces share some height, by a positive length.
bool overlapInHeight(Wall* a, Wall* b) {
    const float a1 = a->altitude();
    const float a2 = b->altitude();
    return std::min(a2 + b->height(), a1 + a->height()) - std::max(a1, a2) > 0.0f;
}

} // namespace

// ---- Objects ----

void Wall::appendObjectsOfAlignedNodes(std::vector<Object*>& out) {
    WallScratch<Node*> aligned;
    alignedNodes(*aligned);
    for (Node* node : *aligned) {
        for (Object* object : node->objects()) {
            const ObjectConstraint2* primary = object->primaryConstraint2();
            if (primary != nullptr && primary->element == node) out.push_back(object);
        }
    }
}

std::vector<Object*> Wall::constrainedObjectsBinding() {
    ++bindingRunCount();
    std::vector<Object*> objects;
    appendObjectsOfAlignedNodes(objects);
    return objects;
}

std::vector<Object*> Wall::primaryConstrainedObjectsBinding() {
    ++bindingRunCount();
    std::vector<Object*> objects;
    appendObjectsOfAlignedNodes(objects);
    return objects;
}

std::vector<Object*> Wall::booleanObjectsBinding() {
    ++bindingRunCount();
    // The objects of the stack and of the nearest parallel neighbours at both ends, each
    // once: an opening seen through two pieces (the chunk and the ceiling slab a path
    // spans), or through a neighbour nearest on both sides, cuts the wall once.
    WallScratch<Object*> found;
    auto take = [&found](Wall* piece) {
        for (Object* object : piece->primaryConstrainedObjects_.get())
            if (std::find(found->begin(), found->end(), object) == found->end()) found->push_back(object);
    };
    for (Wall* piece : allWallChunks_.get()) take(piece);
    for (int end : {0, 1}) {
        for (EWallSide side : {eWallSideLeft, eWallSideRight}) {
            Wall* neighbour = nearestConnectedWall(end, side);
            if (neighbour == nullptr || !isParallelTo(neighbour, 0.001f)) continue;
            for (Wall* piece : neighbour->allWallChunks_.get()) take(piece);
        }
    }
    return {found->begin(), found->end()};
}

void Wall::copyConstrainedObjects(std::vector<Object*>& out) {
    out = constrainedObjects_.get();
}

void Wall::copyBooleanObjects(std::vector<Object*>& out) {
    out = booleanObjects_.get();
}

// ---- Connected walls ----

std::vector<Wall*> Wall::connectedWallsAt(int end) {
    ++bindingRunCount();
    std::vector<Wall*> connected;
    ControlPoint* point = controlPoint(end);
    if (point == nullptr) return connected;
    const std::vector<Wall*>& walls = point->walls();
    connected.reserve(walls.size());
    for (Wall* wall : walls)
        if (wall != this && overlapInHeight(this, wall)) connected.push_back(wall);
    return connected;
}

void Wall::connectedWalls(int end, std::vector<Wall*>& out) {
    out = end == 0 ? startConnectedWalls_.get() : endConnectedWalls_.get();
}

float Wall::signedAngleTo(Wall* other) {
    ControlPoint* shared = sharedControlPoint(other);
    if (shared == nullptr) return 0.0f;
    const math::Segment2<float> axis = segment();
    // Away from the shared point, along each piece.
    const math::Vector2<float> mine =
        (shared == controlPoint(0) ? axis.end - axis.start : axis.start - axis.end).normalized();
    ControlPoint* far = other->otherControlPoint(shared);
    const math::Vector2<float> at = planPosition(shared);
    const math::Vector2<float> theirs =
        far != nullptr ? (planPosition(far) - at).normalized() : math::Vector2<float>{};
    const float turn = math::angleBetween(mine, theirs);
    return mine.cross(theirs) < 0.0f ? -turn : turn;
}

float Wall::angleTo(Wall* other) {
    const float turn = signedAngleTo(other);
    return turn < 0.0f ? turn + kFullTurn : turn;
}

bool Wall::isParallelTo(Wall* other, float tolerance) {
    const math::Vector2<float> mine = directionOf(segment());
    const math::Vector2<float> theirs = directionOf(other->segment());
    return std::fabs(mine.dot(theirs)) >= 1.0f - tolerance;
}

void Wall::sortConnectedWalls(int end, EWallSide side, std::vector<Wall*>& out) {
    connectedWalls(end, out);
    WallScratch<std::pair<float, Wall*>> keyed;
    keyed->reserve(out.size());
    for (Wall* wall : out) keyed->push_back({angleTo(wall), wall});
    // Stable: pieces of one stack (equal angles) keep the control point's order.
    std::stable_sort(
        keyed->begin(), keyed->end(),
        [](const std::pair<float, Wall*>& a, const std::pair<float, Wall*>& b) { return a.first < b.first; });
    // Counter-clockwise from this piece comes round from its left face at the start and
    // from its right face at the end.
    const bool reverse = (end == 0) != (side == eWallSideLeft);
    for (std::size_t i = 0; i < keyed->size(); ++i)
        out[reverse ? keyed->size() - 1 - i : i] = (*keyed)[i].second;
}

void Wall::sortedConnectedWalls(int end, EWallSide side, std::vector<Wall*>& out) {
    sortConnectedWalls(end, side, out);
}

Wall* Wall::nearestConnectedWall(int end, EWallSide side) {
    WallScratch<Wall*> sorted;
    sortConnectedWalls(end, side, *sorted);
    return sorted->empty() ? nullptr : sorted->front();
}

void Wall::neighbourPiecesOnSide(int end, EWallSide side, std::vector<Wall*>& out) {
    WallScratch<Wall*> sorted;
    sortConnectedWalls(end, side, *sorted);
    out.reserve(out.size() + sorted->size());
    ControlPoint* here = controlPoint(end);
    ControlPoint* far = nullptr;
    for (Wall* wall : *sorted) {
        if (!wall->isVisible()) continue;
        ControlPoint* theirFar =
            wall->controlPoint(0) == here ? wall->controlPoint(1) : wall->controlPoint(0);
        if (far != nullptr && far != theirFar) break;
        out.push_back(wall);
        far = theirFar;
    }
}

} // namespace arch
