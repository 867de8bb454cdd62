/*
 * Reduces placed boxes and wall pieces to plan shapes and height intervals. The box functions
 * scale a corner, turn it by the yaw alone and then shift it to the position, so any tilt in the
 * orientation is dropped. The wall functions look at the pieces between a node and the next one as
 * intervals of altitude. Intervals gathered by appendWallAltitudeRanges can still overlap or be
 * out of order, which mergeAltitudeRanges resolves.
 */
#include "Architecture/Objects/ObjectGeometry.h"

#include <algorithm>
#include <cmath>

#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectSide.h"
#include "Architecture/Tolerance.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/Wall.h"

namespace arch {

// The arguments are the y and x of the turned x axis, so a tilted rotation yields that axis's plan
// heading, from -pi to pi. The formula needs a unit quaternion: w = z = 0.7071 gives atan2(1, 0),
// a quarter turn.
float yawOf(const math::Quaternion<float>& q) {
    return std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
}

math::Quaternion<float> yawRotation(float angle) {
    return {std::cos(angle / 2.0f), 0.0f, 0.0f, std::sin(angle / 2.0f)};
}

// The faces run counter-clockwise around the box seen from above.
math::Segment2<float> objectSideSegment(const math::AABB3<float>& box, const math::Transform3<float>& placed,
                                        int side) {
    const math::Vector2<float> position = placed.position.xy();
    math::Vector2<float> a;
    math::Vector2<float> b;
    switch (side) {
    case eObjectSideFront:
        a = {box.min.x, box.min.y};
        b = {box.max.x, box.min.y};
        break;
    case eObjectSideRight:
        a = {box.max.x, box.min.y};
        b = {box.max.x, box.max.y};
        break;
    case eObjectSideBack:
        a = {box.max.x, box.max.y};
        b = {box.min.x, box.max.y};
        break;
    case eObjectSideLeft:
        a = {box.min.x, box.max.y};
        b = {box.min.x, box.min.y};
        break;
    default:
        return {position, position};
    }
    const float yaw = yawOf(placed.orientation);
    const float c = std::cos(yaw);
    const float s = std::sin(yaw);
    const auto place = [&](math::Vector2<float> p) {
        // The absolute scale keeps each side on its own end of the box and the counter-clockwise
        // direction even when mirrored: with x from -1 to 3 and scale -1, the right side stays at
        // 3. footprintRing keeps the sign instead, so its ring spans -3 to 1.
        p.x *= std::fabs(placed.scale.x);
        p.y *= std::fabs(placed.scale.y);
        return math::Vector2<float>{position.x + c * p.x - s * p.y, position.y + s * p.x + c * p.y};
    };
    return {place(a), place(b)};
}

math::Segment2<float> objectSideSegment(Object& object, int side) {
    return objectSideSegment(object.modelBox(), object.transform(), side);
}

math::Ring2<float> footprintRing(const math::AABB3<float>& box, const math::Transform3<float>& transform) {
    const float yaw = yawOf(transform.orientation);
    const float c = std::cos(yaw);
    const float s = std::sin(yaw);
    math::Ring2<float> ring;
    const math::Vector2<float> corners[4] = {
        {box.min.x, box.min.y}, {box.max.x, box.min.y}, {box.max.x, box.max.y}, {box.min.x, box.max.y}};
    for (const math::Vector2<float>& corner : corners) {
        const float x = corner.x * transform.scale.x;
        const float y = corner.y * transform.scale.y;
        ring.push_back({transform.position.x + c * x - s * y, transform.position.y + s * x + c * y});
    }
    // A mirroring scale turns the ring clockwise.
    if (ring.signedArea() < -1.0000001e-6f) std::reverse(ring.begin(), ring.end());
    return ring;
}

Wall* firstWallOverlapping(Node* node, float bottom, float top) {
    std::vector<Wall*> walls;
    node->wallsToNextNode(walls, true);
    for (Wall* wall : walls) {
        if (wall->isSlab()) continue;
        const float altitude = wall->altitude();
        // The shared height must be positive, so a wall starting at 2.5 does not count for the
        // range 0 to 2.5.
        if (std::min(top, altitude + wall->height()) - std::max(bottom, altitude) > 0.0f) return wall;
    }
    return nullptr;
}

void appendWallAltitudeRanges(Node* node, int constraintType, bool leftSide,
                              std::vector<std::pair<float, float>>& out) {
    ControlPoint* here = node->controlPoint();
    Node* next = node->nextNode();
    ControlPoint* there = next != nullptr ? next->controlPoint() : nullptr;
    if (here == nullptr) return;
    // Guards out.back(): the list may be empty or end with an interval from an earlier call, which
    // must not be extended here.
    bool first = true;
    for (Wall* wall : here->walls()) {
        if (!wall->hasControlPoint(there) || there == here) continue;
        if (wall->isSlab()) {
            if (wall->isBottomWallSlab() || constraintType == 2) continue;
            // The slab face the object looks at: the node's left is the slab's own left
            // when the slab runs from this node's control point.
            const bool slabLeft = wall->peekControlPoint(0) == here ? leftSide : !leftSide;
            if (wall->isSlabSideAgainstRoom(slabLeft ? eWallSideLeft : eWallSideRight)) continue;
        }
        const float bottom = wall->altitude();
        const float top = bottom + wall->height();
        // Pieces 0 to 2.5 and 2.5 to 3 become 0 to 3. Only the last interval is compared, so the
        // result depends on the order of the walls.
        if (!first && std::fabs(bottom - out.back().second) <= kLengthTolerance)
            out.back().second = top;
        else
            out.emplace_back(bottom, top);
        first = false;
    }
}

void mergeAltitudeRanges(std::vector<std::pair<float, float>>& ranges) {
    // With bottoms ascending, a range can only meet the last merged one, so one pass is enough.
    std::sort(
        ranges.begin(), ranges.end(),
        [](const std::pair<float, float>& a, const std::pair<float, float>& b) { return a.first < b.first; });
    std::vector<std::pair<float, float>> merged;
    for (const auto& range : ranges) {
        // There is no tolerance here, unlike when appending. The maximum keeps the top when a
        // range lies inside the previous one: (0, 2), (1, 1.5), (2, 3) gives (0, 3).
        if (!merged.empty() && range.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, range.second);
        else
            merged.push_back(range);
    }
    ranges = std::move(merged);
}

} // namespace arch
