// The free height above a wall piece, which the height editing offers as its upper
// bound: up to the top of the room the piece stands in, the underside of a room's floor
// slab above it, or a free wall above whose axis crosses the piece's.

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Tolerance.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/Wall.h"
#include "Math/AABB2.h"
#include "Math/Ring2.h"
#include "Math/Segment2.h"

namespace arch {

namespace {

// What the height editing offers when nothing lies above.
constexpr float kUnboundedHeight = 10.0f;

template <typename T> bool holds(const std::vector<T>& list, T value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Whether the two axes cross strictly inside both: an end merely touching the other
// axis, or parallel axes, do not count.
bool axesCross(const math::Segment2<float>& axis, const math::Segment2<float>& other) {
    const math::Vector2<float>& s = axis.start;
    const math::Vector2<float>& e = axis.end;
    const math::Vector2<float>& a = other.start;
    const math::Vector2<float>& b = other.end;
    const float d = (s.x - e.x) * (b.y - a.y) - (b.x - a.x) * (s.y - e.y);
    if (std::fabs(d) <= FLT_EPSILON) return false;
    // Positions along each axis: 0 at its end, 1 at its start.
    const float t = ((b.y - a.y) * (b.x - e.x) - (b.y - e.y) * (b.x - a.x)) / d;
    const float u = ((s.x - e.x) * (b.y - e.y) - (b.x - e.x) * (s.y - e.y)) / d;
    constexpr float kAlmostOne = 1.0f - FLT_EPSILON;
    return FLT_EPSILON < t && t < kAlmostOne && FLT_EPSILON < u && u < kAlmostOne;
}

} // namespace

float Wall::maximumHeight() {
    float result = kUnboundedHeight;
    Storey* home = storey();
    if (home == nullptr) return result;
    const math::Ring2<float> ring = virtualGeometry();
    std::vector<NodeList*> own;
    appendNodeLists(own);

    math::AABB2<float> box;
    for (const math::Vector2<float>& point : ring) box.extend(point);
    std::vector<NodeList*> lists;
    home->queryNodeLists(box, lists);

    const float a = altitude();
    const math::Segment2<float> axis = segment();
    bool containerKnown = false;
    Room* container = nullptr;
    for (NodeList* list : lists) {
        if (holds(own, list)) continue;
        float bound = kUnboundedHeight;
        const float l = list->altitude();
        Room* room = list->room();
        if (l > a + kLengthTolerance) {
            if (room != nullptr) {
                // Up to the underside of that room's floor slab.
                bound = l - a - room->bottomSlabThickness();
            } else {
                std::vector<Wall*> above;
                list->appendWalls(above, false);
                for (Wall* wall : above) {
                    if (!axesCross(axis, wall->segment())) continue;
                    bound = l - a;
                    break;
                }
            }
        } else if (l > a - kLengthTolerance && room != nullptr) {
            if (!containerKnown) {
                container = containingRoom();
                containerKnown = true;
            }
            // Up to the top of the room the piece stands in.
            if (room == container) bound = a - l + room->height();
        }
        result = std::min(result, bound);
    }
    return result;
}

} // namespace arch
