/*
 * Answers how plan rings relate by two routes. The boost.geometry tests pass their call as a
 * lambda to bg_detail::predicate, together with the answer to give if that call fails; apart from
 * isValid, they first return false for empty input. The duplicate-point test and the crossing
 * search with an output list use plain float arithmetic instead.
 */
#include "Math/PolygonPredicates.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Math/BoostGeometryAdapters.h"

#include <boost/geometry/algorithms/disjoint.hpp>
#include <boost/geometry/algorithms/equals.hpp>
#include <boost/geometry/algorithms/intersects.hpp>
#include <boost/geometry/algorithms/is_valid.hpp>
#include <boost/geometry/algorithms/relate.hpp>
#include <boost/geometry/algorithms/touches.hpp>

namespace bg = boost::geometry;

namespace math {
namespace {

bool nearlyEqual(float a, float b) {
    // The floor of 1 keeps the tolerance absolute near zero; beyond it the tolerance grows with
    // the coordinate, to about 0.000012 at 100.
    const float scale = std::max({1.0f, std::fabs(a), std::fabs(b)});
    return std::fabs(a - b) <= scale * std::numeric_limits<float>::epsilon();
}

} // namespace

bool intersects(const Ring2<float>& a, const Ring2<float>& b) {
    if (a.empty() || b.empty()) return false;
    return bg_detail::predicate("intersects", true, [&] { return bg::intersects(a, b); });
}

bool intersects(const MultiPolygon<>& a, const Ring2<float>& b) {
    if (a.empty() || b.empty()) return false;
    return bg_detail::predicate("intersects", true, [&] { return bg::intersects(a, b); });
}

bool touches(const Ring2<float>& a, const Ring2<float>& b) {
    if (a.empty() || b.empty()) return false;
    return bg_detail::predicate("touches", false, [&] { return bg::touches(a, b); });
}

bool interiorsIntersect(const Ring2<float>& a, const Ring2<float>& b) {
    if (a.empty() || b.empty()) return false;
    // Both calls share one lambda, so a failure in either gives true.
    return bg_detail::predicate("interiorsIntersect", true,
                                [&] { return !bg::disjoint(a, b) && !bg::touches(a, b); });
}

bool contains(const Ring2<float>& a, const Ring2<float>& b) {
    if (a.empty() || b.empty()) return false;
    // b goes first because the mask describes b within a; swapping the arguments would test the
    // opposite containment.
    return bg_detail::predicate("contains", false,
                                [&] { return bg::relate(b, a, bg::de9im::mask(bg_detail::kWithinPattern)); });
}

bool equals(const Ring2<float>& a, const Ring2<float>& b) {
    if (a.empty() || b.empty()) return false;
    return bg_detail::predicate("equals", false, [&] { return bg::equals(a, b); });
}

bool isValid(const Ring2<float>& ring) {
    return bg_detail::predicate("isValid", false, [&] { return bg::is_valid(ring); });
}

bool hasNoDuplicatePoints(const Ring2<float>& ring) {
    if (ring.empty()) return false;
    const std::size_t n = ring.size();
    // j trails i and starts at the last point, so the closing pair is compared first. A single
    // finite point meets itself and gives false.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        if (nearlyEqual(ring[j].x, ring[i].x) && nearlyEqual(ring[j].y, ring[i].y)) return false;
    }
    return true;
}

bool findIntersections(const Ring2<float>& a, const Ring2<float>& b, std::vector<Vector2<float>>* crossings,
                       float tolerance) {
    if (!crossings) return intersects(a, b);
    const std::size_t na = a.size();
    const std::size_t nb = b.size();
    // Each edge runs from the previous point to the current one, the closing edge first.
    for (std::size_t i = 0, pi = na - 1; i < na; pi = i++) {
        const Vector2<float> dA = a[i] - a[pi];
        for (std::size_t j = 0, pj = nb - 1; j < nb; pj = j++) {
            const Vector2<float> dB = b[j] - b[pj];
            const Vector2<float> w = b[pj] - a[pi];
            const float cross = dA.x * dB.y - dA.y * dB.x;
            // The cross product grows with both edge lengths, so short edges can be skipped even
            // when perpendicular: two of length 0.01 give 0.0001.
            if (std::fabs(cross) <= tolerance) continue; // parallel
            // Solves a[pi] + dA * t = b[pj] + dB * u. For (0,0)-(4,0) and (1,-1)-(1,3), cross is
            // 16 and t = u = 0.25, giving the point (1,0).
            const float t = (w.x * dB.y - w.y * dB.x) / cross;
            const float u = (w.x * dA.y - w.y * dA.x) / cross;
            if (t > tolerance && t < 1 - tolerance && u > tolerance && u < 1 - tolerance)
                crossings->push_back(a[pi] + dA * t);
        }
    }
    return !crossings->empty();
}

} // namespace math
