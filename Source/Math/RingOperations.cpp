/*
 * Offsets, wraps and moves rings and segments. offsetRing shifts each corner along the normals of
 * its two edges, convexHull hands the points to boost.geometry, and the remaining functions apply
 * one offset or transform to a whole list in place. No state is kept between calls.
 */
#include "Math/RingOperations.h"

#include <cmath>
#include <limits>

#include "Math/BoostGeometryAdapters.h"
#include "Math/Units.h"

#include <boost/geometry/algorithms/convex_hull.hpp>
#include <boost/geometry/strategies/agnostic/hull_graham_andrew.hpp>
#include <boost/geometry/strategies/cartesian/side_by_triangle.hpp>

namespace math {
namespace {

constexpr float kTinyLength = std::numeric_limits<float>::epsilon(); // 2^-23

// The unit left normal (−dy, dx) of the edge from a to b; zero for a tiny edge.
Vector2<float> leftNormal(const Vector2<float>& a, const Vector2<float>& b) {
    const Vector2<float> d = b - a;
    const float length = d.length();
    // Written as a negation so that a NaN length also gives the zero normal.
    if (!(length > kTinyLength)) return {};
    return Vector2<float>{-d.y, d.x} / length;
}

} // namespace

void offsetRing(Ring2<float>& ring, float d) {
    ring.removeConsecutiveDuplicates(std::fabs(d) + kLengthTolerance);
    const std::size_t n = ring.size();
    if (n == 0) return;
    // Corners go into a second ring because each one is computed from its neighbours' unmoved
    // positions.
    Ring2<float> moved(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2<float>& prev = ring[(i + n - 1) % n];
        const Vector2<float>& p = ring[i];
        const Vector2<float>& next = ring[(i + 1) % n];
        // A point on a straight run gets the same normal twice and moves by 2d: (1, 0) between (0,
        // 0) and (2, 0) with d = 0.1 goes to (1, 0.2).
        moved[i] = p + (leftNormal(prev, p) + leftNormal(p, next)) * d;
    }
    ring.swap(moved);
}

bool convexHull(const Ring2<float>& ring, Ring2<float>& hull) {
    if (ring.empty()) return true;
    // Built aside, so `hull` may be the same object as `ring` and a failure midway cannot leave it
    // half filled.
    Ring2<float> result;
    if (!bg_detail::guarded("convexHull", [&] { boost::geometry::convex_hull(ring, result); })) return false;
    hull.swap(result);
    return true;
}

void translateOuterRings(MultiPolygon<>& polygons, const Vector2<float>& offset) {
    for (Polygon<>& p : polygons) p.outer.translate(offset);
}

void translateSegments(std::vector<Segment2<float>>& segments, const Vector2<float>& offset) {
    for (Segment2<float>& s : segments) {
        s.start += offset;
        s.end += offset;
    }
}

void translateRings3(std::vector<Ring3<float>>& rings, const Vector3<float>& offset) {
    for (Ring3<float>& r : rings) r.translate(offset);
}

void transformRings3(std::vector<Ring3<float>>& rings, const Transform3<float>& t) {
    for (Ring3<float>& r : rings) r.transform(t);
}

void transformSegments3(std::vector<Segment3<float>>& segments, const Transform3<float>& t) {
    for (Segment3<float>& s : segments) {
        s.start = t.transformPoint(s.start);
        s.end = t.transformPoint(s.end);
    }
}

} // namespace math
