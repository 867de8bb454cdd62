/*
 * Grows or shrinks a planar outline in space by sliding its corners sideways within the outline's
 * plane. offsetRing3 cleans the ring, then combines one normal from fanNormal with the edge
 * directions from unitDirection. The cleaning has to come first because it decides which corners
 * and edges remain.
 */
#include "Math/RingOffset3.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "Math/RingCleaning.h"
#include "Math/Units.h"

namespace math {
namespace {

constexpr float kTinyLength = std::numeric_limits<float>::epsilon(); // 2^-23
constexpr float kTinyCrossSquared = 1.0000001e-6f;

// The cleaning of Ring2::removeConsecutiveDuplicates, with points compared in all three
// coordinates.
void removeConsecutiveDuplicates3(Ring3<float>& pts, float tolerance) {
    removeConsecutiveDuplicatePoints(pts, [tolerance](const Vector3<float>& a, const Vector3<float>& b) {
        return Vector3<float>::isEqual(a, b, tolerance);
    });
}

Vector3<float> fanNormal(const Ring3<float>& ring) {
    for (std::size_t i = 1; i + 1 < ring.size(); ++i) {
        const Vector3<float> c = (ring[i] - ring[0]).cross(ring[i + 1] - ring[0]);
        if (c.lengthSquared() > kTinyCrossSquared) return c / c.length();
    }
    // With no usable triangle, the zero normal makes the cross products in offsetRing3 zero, so
    // the ring is cleaned but not moved.
    return {};
}

Vector3<float> unitDirection(const Vector3<float>& from, const Vector3<float>& to) {
    const Vector3<float> d = to - from;
    const float length = d.length();
    if (!(length > kTinyLength)) return {};
    return d / length;
}

} // namespace

void offsetRing3(Ring3<float>& ring, float w) {
    removeConsecutiveDuplicates3(ring, std::fabs(w) + kLengthTolerance);
    const std::size_t n = ring.size();
    if (n == 0) return;
    const Vector3<float> normal = fanNormal(ring);
    Ring3<float> moved(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3<float>& prev = ring[(i + n - 1) % n];
        const Vector3<float>& p = ring[i];
        const Vector3<float>& next = ring[(i + 1) % n];
        const Vector3<float> e1 = unitDirection(prev, p);
        const Vector3<float> e2 = unitDirection(p, next);
        // With N = (0, 0, 1), the corner (0, 0, 0) between (0, 1, 0) and (1, 0, 0) has the outward
        // sum (-1, -1, 0), so w = 0.1 moves it to (0.1, 0.1, 0).
        moved[i] = p - (e1.cross(normal) + e2.cross(normal)) * w;
    }
    ring.swap(moved);
}

} // namespace math
