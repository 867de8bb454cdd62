// The outlines a node list derives from its nodes and from the wall pieces on its
// segments: the contour turned counter-clockwise, a slightly smaller copy, an open
// path's line, the floor between the walls, the ceiling, the outline with the walls, and
// the outlines of the top and bottom slabs. Each is one counter-clockwise ring: the outer
// ring of the first polygon of the boolean result (a room's outline is one piece).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Architecture/Rooms/Room.h"
#include "Architecture/Tolerance.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/Wall.h"
#include "Architecture/Walls/WallScratch.h"
#include "Math/MultiPolygon.h"
#include "Math/PolygonBooleans.h"
#include "Math/PolygonPredicates.h"
#include "Math/RingOperations.h"

namespace arch {

namespace {

// Areas within this count as zero when deciding a ring's orientation.
constexpr float kAreaEpsilon = 1.0000001e-6f;

// Cleans the ring, empties it when it has no area and turns it counter-clockwise.
void finish(math::Ring2<float>& ring) {
    ring.removeConsecutiveDuplicates(kLengthTolerance);
    const float area = ring.signedArea();
    if (area >= -kLengthTolerance && area <= kLengthTolerance) {
        ring.clear();
        return;
    }
    if (area < -kAreaEpsilon) std::reverse(ring.begin(), ring.end());
}

// A contour with no area or whose outline crosses itself makes no outline with walls.
bool degenerate(const math::Ring2<float>& ring) {
    return std::fabs(ring.signedArea()) <= kAreaEpsilon || math::isSelfIntersecting(ring, kLengthTolerance);
}

math::Ring2<float> firstOuterRing(const math::MultiPolygon<>& areas) {
    return areas.empty() ? math::Ring2<float>() : areas.front().outer;
}

math::MultiPolygon<> startingWith(const math::Ring2<float>& ring) {
    math::MultiPolygon<> areas;
    areas.push_back(math::Polygon<>{ring, {}});
    return areas;
}

// Bit for bit: equal floats that differ in their bits (0 and -0) may give a boolean
// result that differs in its bits too.
bool sameBits(const math::Ring2<float>& a, const math::Ring2<float>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0);
}

bool sameBits(const Wall::Polygon2D& a, const Wall::Polygon2D& b) {
    if (!sameBits(a.outer, b.outer) || a.inners.size() != b.inners.size()) return false;
    for (std::size_t i = 0; i < a.inners.size(); ++i)
        if (!sameBits(a.inners[i], b.inners[i])) return false;
    return true;
}

// Which side of the line through p and q the point lies on: positive on the left, negative
// on the right, 0 on it. In double precision, where the products of the float coordinates'
// differences lose (next to) nothing, so that a point of a face a few millimetres off the
// line is never put on the wrong side.
double sideOf(const math::Vector2<float>& p, const math::Vector2<float>& q, const math::Vector2<float>& x) {
    const double dx = static_cast<double>(q.x) - p.x;
    const double dy = static_cast<double>(q.y) - p.y;
    return dx * (static_cast<double>(x.y) - p.y) - dy * (static_cast<double>(x.x) - p.x);
}

// +1 when every point of the ring lies on the left of the line through p and q or on it, -1
// when every one lies on the right or on it, 0 when the ring has points on both sides (or
// none off the line).
int wholeSide(const math::Ring2<float>& ring, const math::Vector2<float>& p, const math::Vector2<float>& q) {
    bool left = false;
    bool right = false;
    for (const math::Vector2<float>& x : ring) {
        const double s = sideOf(p, q, x);
        left = left || s > 0.0;
        right = right || s < 0.0;
    }
    return left == right ? 0 : (left ? 1 : -1);
}

// The part of a wall's footprint that may reach into the room whose contour runs from p to q
// along the wall's axis, into `out`; false when the whole footprint must be cut.
//
// A footprint is six points, two of them the ends of the axis, and the other four the corners of
// its two faces, each face on its own side of the axis; the corners of the face away from the
// room move whenever a wall beyond the room turns (each joins the wall met on its side), and
// during a drag they do for the rooms around the dragged walls at every step. When the contour
// lies on one side of the axis's line (as a convex contour does for every segment), the half of
// the footprint beyond the line, between the axis and the far face, meets no point inside the
// room: the room less the half on its side is the room less the whole footprint, the same
// surface, and it is cut from what the far face's moves cannot change. Otherwise (a contour
// reaching round behind the wall, a face on the axis, an axis that is not the segment) the whole
// footprint is cut.
bool nearHalf(const Wall::Polygon2D& footprint, const math::Vector2<float>& p, const math::Vector2<float>& q,
              int roomSide, math::Ring2<float>& out) {
    const math::Ring2<float>& g = footprint.outer;
    if (roomSide == 0 || g.size() != 6 || !footprint.inners.empty()) return false;
    for (std::size_t i = 0; i < 3; ++i) {
        const math::Vector2<float>& a = g[i];
        const math::Vector2<float>& b = g[i + 3];
        if (!((a == p && b == q) || (a == q && b == p))) continue;
        // The sides of the corners after each end of the axis, in ring order.
        int sides[4];
        for (std::size_t k = 0; k < 4; ++k) {
            const double s = sideOf(p, q, g[(i + 1 + k + k / 2) % 6]);
            sides[k] = s > 0.0 ? 1 : (s < 0.0 ? -1 : 0);
        }
        if (sides[0] == 0 || sides[0] != sides[1] || sides[2] != -sides[0] || sides[3] != sides[2])
            return false;
        // From the axis end through the face on the room's side to the other end: the ring's
        // own order, so the half turns the way the footprint does.
        const std::size_t from = sides[0] == roomSide ? i : i + 3;
        out.assign({g[from % 6], g[(from + 1) % 6], g[(from + 2) % 6], g[(from + 3) % 6]});
        return true;
    }
    return false;
}

// The last floor or ceiling cut made in a slot: its inputs (the contour and the outlines
// of the walls, in the order they were cut away) and its result. A list's floor is cut
// again whenever a wall around it was rebuilt, which during a drag happens on every step
// to rooms whose walls come back the same; the boolean operations are then skipped. The
// result is a function of the inputs alone, so a slot is only a place to keep them: two
// lists or levels sharing one just miss more often.
struct LessWallsCut {
    math::Ring2<float> contour;
    std::vector<Wall::Polygon2D> cutters;
    math::Ring2<float> result;

    bool matches(const math::Ring2<float>& c, const std::vector<Wall::Polygon2D>& walls) const {
        if (!sameBits(contour, c) || cutters.size() != walls.size()) return false;
        for (std::size_t i = 0; i < walls.size(); ++i)
            if (!sameBits(cutters[i], walls[i])) return false;
        return true;
    }
    void remember(const math::Ring2<float>& c, std::vector<Wall::Polygon2D>& walls,
                  const math::Ring2<float>& ring) {
        contour = c;
        cutters.swap(walls);
        result = ring;
    }
};

// A few hundred slots, chosen by list and level: more than the rooms an edit touches.
constexpr unsigned kLessWallsCutBits = 9;
constexpr std::size_t kLessWallsCutSlots = std::size_t{1} << kLessWallsCutBits;

LessWallsCut& lastLessWallsCut(const NodeList* list, float level) {
    thread_local std::vector<LessWallsCut> slots(kLessWallsCutSlots);
    std::uint32_t bits = 0;
    std::memcpy(&bits, &level, sizeof(bits));
    // Fibonacci hashing: the high bits of the product mix all the bits of the address,
    // whose low ones are the same for every list.
    const std::uint64_t key =
        (reinterpret_cast<std::uintptr_t>(list) ^ (std::uint64_t{bits} << 32)) * 0x9E3779B97F4A7C15ull;
    return slots[key >> (64 - kLessWallsCutBits)];
}

} // namespace

std::uint64_t& NodeList::lessWallsCutCount() {
    thread_local std::uint64_t count = 0;
    return count;
}

math::Ring2<float> NodeList::polygonBinding() {
    ++bindingRunCount();
    math::Ring2<float> ring = unorderedPolygon();
    if (ring.signedArea() < -kAreaEpsilon) std::reverse(ring.begin(), ring.end());
    return ring;
}

math::Ring2<float> NodeList::polygonSmallerBinding() {
    ++bindingRunCount();
    math::Ring2<float> ring = polygon();
    math::offsetRing(ring, kLengthTolerance);
    return ring;
}

math::LineString2<float> NodeList::lineStringBinding() {
    ++bindingRunCount();
    if (isClosed() || firstNode() == nullptr) return {};
    math::LineString2<float> line;
    line.reserve(nodeCount());
    walk([&line](Node* node) {
        line.push_back(node->position());
        return true;
    });
    return line;
}

math::Ring2<float> NodeList::polygonLessWallsAt(float level) {
    // The reads come first, in the order the cut takes the walls: they are this
    // outline's dependencies, and reading a wall's outline may rebuild (and delete)
    // other pieces, so the outlines are copied.
    WallScratchOf<std::vector<Wall::Polygon2D>> cutters;
    const math::Ring2<float> contour = polygon();
    WallScratch<Wall*> walls;
    walk([&](Node* node) {
        walls->clear();
        node->wallsToNextNode(*walls, false);
        Node* next = node->nextNode();
        const math::Vector2<float> p = node->position();
        const math::Vector2<float> q = next != nullptr ? next->position() : p;
        int roomSide = 2; // not known yet
        for (Wall* wall : *walls) {
            if (!wall->isVisible()) continue;
            const float w = wall->altitude();
            if (w - kLengthTolerance > level || level > w + kLengthTolerance) continue;
            const Wall::Polygon2D& footprint = wall->geometry();
            if (roomSide == 2) roomSide = p == q ? 0 : wholeSide(contour, p, q);
            cutters->emplace_back();
            if (!nearHalf(footprint, p, q, roomSide, cutters->back().outer)) cutters->back() = footprint;
        }
        return true;
    });
    LessWallsCut& last = lastLessWallsCut(this, level);
    if (last.matches(contour, *cutters)) return last.result;

    ++lessWallsCutCount();
    // Borrowed buffers: this runs for every room on every rebuild.
    WallScratchOf<math::MultiPolygon<>> areas;
    WallScratchOf<math::MultiPolygon<>> cut;
    areas->push_back(math::Polygon<>{contour, {}});
    for (const Wall::Polygon2D& geometry : *cutters) {
        cut->clear();
        if (math::difference(*areas, geometry, *cut)) areas->swap(*cut);
    }
    math::Ring2<float> ring = firstOuterRing(*areas);
    finish(ring);
    last.remember(contour, *cutters, ring);
    return ring;
}

math::Ring2<float> NodeList::floorPolygonBinding() {
    ++bindingRunCount();
    if (!isClosed() || firstNode() == nullptr) return {};
    return polygonLessWallsAt(altitude());
}

math::Ring2<float> NodeList::ceilingPolygonBinding() {
    ++bindingRunCount();
    if (!isClosed() || firstNode() == nullptr) return {};
    Room* owner = room();
    if (owner == nullptr) return {};
    return polygonLessWallsAt(altitude() + owner->height());
}

math::Ring2<float> NodeList::externalPolygonBinding() {
    ++bindingRunCount();
    if (!isClosed() || firstNode() == nullptr) return {};
    const math::Ring2<float>& contour = polygon();
    if (degenerate(contour)) return {};
    math::MultiPolygon<> areas = startingWith(contour);
    math::MultiPolygon<> joined;
    WallScratch<Wall*> walls;
    walk([&](Node* node) {
        walls->clear();
        node->wallsToNextNode(*walls, false);
        for (Wall* wall : *walls) {
            if (!wall->areAnchorsVisible()) continue;
            joined.clear();
            if (math::union_(areas, wall->geometry(), joined)) areas.swap(joined);
        }
        return true;
    });
    math::Ring2<float> ring = firstOuterRing(areas);
    finish(ring);
    return ring;
}

math::AABB2<float> NodeList::externalPolygonAABBBinding() {
    ++bindingRunCount();
    math::AABB2<float> box;
    for (const math::Vector2<float>& p : externalPolygon()) box.extend(p);
    return box;
}

math::Ring2<float> NodeList::topSlabPolygonBinding() {
    ++bindingRunCount();
    if (!isClosed() || firstNode() == nullptr) return {};
    Room* owner = room();
    if (owner == nullptr) return {};
    const math::Ring2<float>& contour = polygon();
    if (degenerate(contour)) return {};
    const float top = altitude() + owner->height() + owner->topSlabThickness();
    math::MultiPolygon<> areas = startingWith(contour);
    math::MultiPolygon<> joined;
    WallScratch<Wall*> walls;
    walk([&](Node* node) {
        walls->clear();
        node->wallsToNextNode(*walls, false);
        for (Wall* wall : *walls) {
            for (Wall* chunk : wall->allWallChunks()) {
                if (!chunk->areAnchorsVisible()) continue;
                const float chunkTop = chunk->altitude() + chunk->height();
                if (chunkTop < top - kLengthTolerance || chunkTop > top + kLengthTolerance) continue;
                joined.clear();
                if (math::union_(areas, chunk->topSlabGeometry(), joined)) areas.swap(joined);
                break;
            }
        }
        return true;
    });
    math::Ring2<float> ring = firstOuterRing(areas);
    finish(ring);
    return ring;
}

math::Ring2<float> NodeList::bottomSlabPolygonBinding() {
    ++bindingRunCount();
    if (!isClosed() || firstNode() == nullptr) return {};
    Room* owner = room();
    if (owner == nullptr) return {};
    const math::Ring2<float>& contour = unorderedPolygon();
    if (degenerate(contour)) return {};
    // The sense in which the nodes run decides which face of each chunk lies outside.
    const bool counterClockwise = contour.signedArea() >= -kAreaEpsilon;
    const float bottom = altitude() - owner->bottomSlabThickness();
    math::Ring2<float> ring;
    ring.reserve(4 * nodeCount());
    WallScratch<Wall*> walls;
    walk([&](Node* node) {
        walls->clear();
        node->wallsToNextNode(*walls, false);
        if (walls->empty()) return true;
        ControlPoint* point = node->controlPoint();
        for (Wall* chunk : walls->front()->allWallChunks()) {
            const float c = chunk->altitude();
            if (c - kLengthTolerance > bottom || bottom > c + kLengthTolerance) continue;
            const int k = chunk->controlPointIndex(point);
            if (!chunk->areAnchorsVisible()) {
                const math::Segment2<float> segment = chunk->segment();
                ring.push_back(k == 0 ? segment.start : segment.end);
                ring.push_back(k == 0 ? segment.end : segment.start);
                continue;
            }
            const math::Ring2<float>& g = chunk->geometry().outer;
            if (g.size() < 6) continue;
            static constexpr int kFaces[2][2][4] = {{{0, 1, 2, 3}, {0, 5, 4, 3}},
                                                    {{3, 4, 5, 0}, {3, 2, 1, 0}}};
            for (int index : kFaces[k][counterClockwise ? 0 : 1])
                ring.push_back(g[static_cast<std::size_t>(index)]);
        }
        return true;
    });
    finish(ring);
    return ring;
}

} // namespace arch
