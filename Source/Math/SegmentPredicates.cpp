// The segment predicates declared in PolygonPredicates.h, in their own file so that their
// relate templates build in parallel with the ring ones.

#include "Math/BoostGeometryAdapters.h"

#include <boost/geometry/algorithms/intersects.hpp>
#include <boost/geometry/algorithms/relate.hpp>

#include "Math/PolygonPredicates.h"

#include <cmath>

namespace bg = boost::geometry;

namespace math {

// An empty ring meets nothing and is answered here, before the geometry library sees it.
bool intersects(const Ring2<float>& a, const Segment2<float>& s) {
    if (a.empty()) return false;
    return bg_detail::predicate("intersects", true, [&] { return bg::intersects(a, bg_detail::toLine(s)); });
}

bool segmentOnOutline(const Ring2<float>& r, const Segment2<float>& s) {
    if (r.empty()) return false;
    return bg_detail::predicate("segmentOnOutline", false, [&] {
        return bg::relate(bg_detail::toLine(s), bg_detail::toClosedRing(r),
                          bg::de9im::mask(bg_detail::kWithinPattern));
    });
}

// Fewer than three points enclose no area, so nothing can lie within and the library isn't asked.
bool segmentWithin(const Ring2<float>& r, const Segment2<float>& s) {
    if (r.size() < 3) return false;
    return bg_detail::predicate("segmentWithin", false, [&] {
        return bg::relate(bg_detail::toLine(s), bg_detail::toReversedClosedRing(r),
                          bg::de9im::mask(bg_detail::kWithinPattern));
    });
}

// Copies the points in the order they are stored, without the reversal that segmentWithin applies,
// so the caller's winding reaches the relation unchanged. The first point is repeated to close the
// ring; the emptiness check is needed because front() on an empty ring is undefined.
bool segmentWithinRingStoredOrder(const Ring2<float>& r, const Segment2<float>& s) {
    return bg_detail::predicate("segmentWithinRingStoredOrder", false, [&] {
        bg_detail::ClosedClockwiseRing polygon(r.begin(), r.end());
        if (!r.empty()) polygon.push_back(r.front());
        return bg::relate(bg_detail::toLine(s), polygon, bg::de9im::mask(bg_detail::kWithinPattern));
    });
}

bool ringIntersectsSegment(const Ring2<float>& ring, const Vector2<float>& start, const Vector2<float>& end,
                           float tolerance) {
    if (ring.size() < 2) return false;
    // The containment tests catch a segment lying wholly inside, which crosses no edge and would
    // be missed by the loop below.
    const Vector2<float> middle{(start.x + end.x) * 0.5f, (start.y + end.y) * 0.5f};
    if (ring.containsEvenOdd(start) || ring.containsEvenOdd(end) || ring.containsEvenOdd(middle)) return true;
    const Vector2<float> along = end - start;
    const std::size_t n = ring.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2<float>& a = ring[i];
        const Vector2<float> edge = ring[(i + 1) % n] - a;
        const float cross = along.cross(edge);
        // Parallel pairs have no single meeting point, and this also keeps the divisions below
        // away from zero. The cross product is unnormalised, so the cut-off depends on both
        // lengths.
        if (std::fabs(cross) <= tolerance) continue;
        const Vector2<float> offset = a - start;
        // Square (0, 0)-(4, 4), segment (-1, 2) to (11, 2): for the right edge cross is 48, giving
        // onSegment 20 / 48 = 0.42 and onEdge 24 / 48 = 0.5, a hit.
        const float onSegment = offset.cross(edge) / cross;
        const float onEdge = offset.cross(along) / cross;
        if (onSegment >= -tolerance && onSegment <= 1.0f + tolerance && onEdge >= -tolerance &&
            onEdge < 1.0f - tolerance)
            return true;
    }
    return false;
}

} // namespace math
