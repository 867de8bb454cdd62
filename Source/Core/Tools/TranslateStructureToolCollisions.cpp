// The translate structure tool's collision avoidance: the shapes of the moved lists tried
// at an offset against the other lists, and the bisection and sliding that keep them out.
#include "Core/Tools/TranslateStructureTool.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeAnchor.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/EditorContext.h"
#include "Core/Entities/Entity.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Tools/TranslateStructureToolShared.h"
#include "Math/AABB2.h"
#include "Math/PolygonPredicates.h"
#include "Math/SegmentQueries.h"

namespace core {

using namespace translate_structure;

namespace {

// Keeps dragged outlines and wall segments out of the rooms that stand in their way. collides
// shifts the shapes by a trial offset, gathers nearby node lists by bounding box and tests those
// that pass the filter, in height and then in plan. resolveCollisions calls it repeatedly: it
// bisects for a free position along the move, then advances in tenths of what remains, pushing the
// shapes off whatever they hit. Nothing is moved here; the result is a correction for the caller
// to apply. The shapes passed in must already stand at the requested position, because trial
// positions become offsets from there.
math::Ring2<float> translated(const math::Ring2<float>& ring, const Vec2& offset) {
    math::Ring2<float> out(ring);
    for (Vec2& p : out) p = p + offset;
    return out;
}

// w lengthened by a millimetre along itself.
Vec2 lengthened(const Vec2& w) {
    // Scaling by kMatch / l adds the same length whatever the size of w: for (3, 4), l is 5 and a
    // fifth of kMatch times w is added. A vector too short to have a direction comes back
    // unchanged, which also avoids dividing by zero.
    const float l = w.length();
    return l > kEpsilon ? w + w * (kMatch / l) : w;
}

} // namespace

// ---- Moving-list filter and the segment test ----

bool TranslateStructureTool::MovingListFilter::operator()(arch::NodeList* list) const {
    // Lists are compared by address, so a filter serves only as long as the lists it was built
    // from exist.
    return std::find(mLists.begin(), mLists.end(), list) == mLists.end();
}

bool segmentIntersectsRing(const math::Ring2<float>& ring, const math::Segment2<float>& segment,
                           float tolerance) {
    const std::size_t n = ring.size();
    if (n < 2) return false;
    // Even-odd test: each edge crossed to the right of p flips the result. The height comparison
    // comes first and rules out horizontal edges, so the division by b.y - a.y never meets zero.
    const auto inside = [&ring, n](const Vec2& p) {
        bool in = false;
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            const Vec2& a = ring[i];
            const Vec2& b = ring[j];
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
        }
        return in;
    };
    const Vec2 middle = (segment.start + segment.end) * 0.5f;
    // A segment lying wholly inside crosses no edge, so the points have to be tested before the
    // crossings.
    if (inside(segment.start) || inside(segment.end) || inside(middle)) return true;
    const Vec2 d = segment.end - segment.start;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vec2& p = ring[j];
        const Vec2& q = ring[i];
        const Vec2 e = q - p;
        const Vec2 pq = p - q;
        // Skips edges parallel to the segment, or nearly so; the cross product has the same
        // magnitude as the denominator below, which therefore cannot be zero.
        if (std::abs(pq.x * d.y - pq.y * d.x) <= tolerance) continue;
        // segment.start + t d = p + u e
        const float denominator = d.x * e.y - d.y * e.x;
        const Vec2 w = p - segment.start;
        // For a segment from (-1, 1) to (9, 1) and the edge from (0, 2) to (0, 0), the denominator
        // is -20, t is 0.1 and u is 0.5: they cross at (0, 1).
        const float t = (w.x * e.y - w.y * e.x) / denominator;
        const float u = (w.x * d.y - w.y * d.x) / denominator;
        // The range of u is half open because an edge's end is the next edge's start; the
        // segment's own ends both count, so touching is a hit.
        if (t >= -tolerance && t <= 1.0f + tolerance && u >= -tolerance && u < 1.0f - tolerance) return true;
    }
    return false;
}

// ---- Collisions ----

bool TranslateStructureTool::collides(const Shapes& shapes, const math::Vector3<float>& offset,
                                      const MovingListFilter& filter,
                                      std::vector<arch::NodeList*>* collected) {
    arch::Storey* current = storey();
    if (current == nullptr) return false;
    const Vec2 shift{offset.x, offset.y};
    std::vector<math::Ring2<float>> rings;
    math::AABB2<float> ringsBox;
    for (const MovingPolygon& polygon : shapes.polygons) {
        rings.push_back(translated(polygon.ring, shift));
        ringsBox.merge(boxOf(rings.back()));
    }
    std::vector<math::Segment2<float>> segments;
    math::AABB2<float> segmentsBox;
    for (const MovingSegment& moving : shapes.segments) {
        segments.push_back({moving.segment.start + shift, moving.segment.end + shift});
        segmentsBox.extend(segments.back().start);
        segmentsBox.extend(segments.back().end);
    }
    std::vector<arch::NodeList*> candidates;
    // An empty group has an empty box, so its query is skipped.
    if (!rings.empty()) current->queryNodeLists(ringsBox, candidates);
    if (!segments.empty()) current->queryNodeLists(segmentsBox, candidates);

    bool any = false;
    for (arch::NodeList* candidate : candidates) {
        if (!filter(candidate) || candidate->constraint().nodeList != nullptr) continue;
        RoomEntity* entity = roomEntityOf(context().site(), roomOf(candidate));
        if (entity == nullptr || !entity->isTopSlabTopVisible.get()) continue;
        const float bottom = candidate->altitude();
        const float top = bottom + candidate->maximumHeight();
        const auto overlaps = [&](float altitude, float height) {
            // Strictly positive, so stacked shapes do not collide: a room from 0 to 2.5 and a
            // shape starting at 2.5 overlap by 0. Lowered by 0.5, the shape overlaps by 0.5 and
            // can hit.
            return std::min(top, altitude + height + offset.z) - std::max(bottom, altitude + offset.z) > 0.0f;
        };
        const math::Ring2<float>& obstacle = candidate->polygon();
        bool hit = false;
        for (std::size_t i = 0; i < rings.size() && !hit; ++i)
            hit = overlaps(shapes.polygons[i].altitude, shapes.polygons[i].height) &&
                  math::findIntersections(obstacle, rings[i], nullptr, kEpsilon);
        for (std::size_t j = 0; j < segments.size() && !hit; ++j)
            hit = overlaps(shapes.segments[j].altitude, shapes.segments[j].height) &&
                  segmentIntersectsRing(obstacle, segments[j], kEpsilon);
        if (!hit) continue;
        // Without a list to fill, the first hit settles the answer; otherwise the remaining
        // candidates must be tested too.
        if (collected == nullptr) return true;
        any = true;
        if (std::find(collected->begin(), collected->end(), candidate) == collected->end())
            collected->push_back(candidate);
    }
    return any;
}

math::Vector2<float> TranslateStructureTool::resolveCollisions(const Shapes& shapes,
                                                               const MovingListFilter& filter,
                                                               const math::Vector3<float>& requested) {
    const Vec2 r = horizontal(requested);
    const auto collidesAt = [&](const Vec2& p, std::vector<arch::NodeList*>* collected = nullptr) {
        // p counts from where the previous update left the shapes, so r itself is tested at offset
        // zero. The height offset stays zero: the altitudes must already include any lift.
        return collides(shapes, {p.x - r.x, p.y - r.y, 0.0f}, filter, collected);
    };
    if (!collidesAt(r)) return {0.0f, 0.0f};

    // The farthest free position along the move.
    Vec2 free{0.0f, 0.0f};
    // The starting position is taken as free without a test. Each pass halves the gap, so a move
    // of length 1 takes five passes, down to 0.03125.
    Vec2 blocked = r;
    do {
        const Vec2 m = (free + blocked) * 0.5f;
        if (collidesAt(m))
            blocked = m;
        else
            free = m;
    } while ((blocked - free).length() >= 0.04f);

    // Sliding along what stands in the way.
    const Vec2 step = (r - free) * 0.1f;
    // One step from a free position should need no push longer than the step itself, plus the
    // matching tolerance; longer ones are not considered.
    const float reach = step.length() + kMatch;
    Vec2 p = free;
    for (int i = 0; i < 10; ++i) {
        p = p + step;
        std::vector<arch::NodeList*> obstacles;
        if (!collidesAt(p, &obstacles)) continue;

        const Vec2 at = p - r;
        std::vector<Vec2> pushes;
        for (arch::NodeList* obstacle : obstacles) {
            const math::Ring2<float>& ring = obstacle->polygon();
            const std::size_t n = ring.size();
            for (std::size_t k = 0; k < n; ++k) {
                const Vec2& v = ring[k];
                const math::Segment2<float> edge{v, ring[(k + 1) % n]};
                for (const MovingPolygon& polygon : shapes.polygons) {
                    const std::size_t count = polygon.ring.size();
                    for (std::size_t f = 0; f < count; ++f) {
                        const Vec2 from = polygon.ring[f] + at;
                        const math::Segment2<float> g{from, polygon.ring[(f + 1) % count] + at};
                        Vec2 closest;
                        // Two kinds of contact are needed: a moving corner is pushed onto the
                        // obstacle's edge, and a moving edge is pushed until it reaches the
                        // obstacle's corner. Testing only one would miss the other shape's
                        // corners.
                        if (math::closestPointOnSegment(edge, from, &closest) <= reach)
                            pushes.push_back(lengthened(closest - from));
                        if (math::closestPointOnSegment(g, v, &closest) <= reach)
                            pushes.push_back(lengthened(v - closest));
                    }
                }
                for (const MovingSegment& moving : shapes.segments) {
                    const math::Segment2<float> g{moving.segment.start + at, moving.segment.end + at};
                    Vec2 closest;
                    for (const Vec2& end : {g.start, g.end})
                        if (math::closestPointOnSegment(edge, end, &closest) <= reach)
                            pushes.push_back(lengthened(closest - end));
                    if (math::closestPointOnSegment(g, v, &closest) <= reach)
                        pushes.push_back(lengthened(v - closest));
                }
            }
        }
        Vec2 bestPush{99999.0f, 99999.0f};
        // The shortest push wins, but only if it frees the shapes from every obstacle; one that
        // leads out of one room into another is dropped.
        for (const Vec2& push : pushes)
            if (push.length() < bestPush.length() && !collidesAt(p + push)) bestPush = push;
        // Holds when no push worked, as the initial value is far longer than reach, and also when
        // the lengthened push exceeds it. Taking the step back returns to the last accepted
        // position.
        if (bestPush.length() > reach) {
            p = p - step;
            break;
        }
        p = p + bestPush;
    }
    // With r = (1, 0) and a slide ending at p = (0.5, 0.2), the correction is (-0.5, 0.2).
    return p - r;
}

} // namespace core
