#include "Math/RingValidity.h"

#include <cmath>
#include <cstddef>

namespace math {
namespace {

struct Edge {
    Vector2<float> start;
    Vector2<float> end;
};

// Whether the two edges' lines meet strictly inside both edges (away from their ends by t).
bool crossInside(const Edge& a, const Edge& b, float t) {
    const Vector2<float> da = a.end - a.start;
    const Vector2<float> db = b.end - b.start;
    const float denominator = da.cross(db);
    if (!(std::fabs(denominator) > t)) return false;
    const Vector2<float> ab = b.start - a.start;
    const float sa = ab.cross(db) / denominator;
    const float sb = ab.cross(da) / denominator;
    return sa > t && sa < 1.0f - t && sb > t && sb < 1.0f - t;
}

// Whether `point` lies on the edge, away from its start. A point at the edge's end (the
// corner shared with the next edge) is no touch, whatever rounding does to its projection.
bool pointOnEdge(const Vector2<float>& point, const Edge& edge, float t) {
    if (Vector2<float>::isEqual(point, edge.start, t) || Vector2<float>::isEqual(point, edge.end, t))
        return false;
    const Vector2<float> d = edge.end - edge.start;
    const float length = d.length();
    if (!(length > 0.0f)) return false;
    const Vector2<float> direction = d / length;
    const Vector2<float> toPoint = point - edge.start;
    const float along = toPoint.dot(direction);
    if (!(along > t && along < length)) return false;
    const float distance = toPoint.length();
    if (!(distance > 0.0f)) return false;
    return direction.dot(toPoint / distance) > 1.0f - t;
}

bool touches(const Edge& a, const Edge& b, float t) {
    return pointOnEdge(a.start, b, t) || pointOnEdge(a.end, b, t) || pointOnEdge(b.start, a, t) ||
           pointOnEdge(b.end, a, t);
}

} // namespace

bool isDegenerated(const Ring2<float>& ring, float t) {
    const std::size_t n = ring.size();
    if (n < 2) return false;
    for (std::size_t i = 0; i < n; ++i) {
        const Edge a{ring[i], ring[(i + 1) % n]};
        for (std::size_t j = i + 1; j < n; ++j) {
            const Edge b{ring[j], ring[(j + 1) % n]};
            if (crossInside(a, b, t) || touches(a, b, t)) return true;
        }
    }
    return false;
}

bool isAligned(const Ring2<float>& ring) {
    const float area = ring.signedArea();
    return area >= -0.1f && area <= 0.1f;
}

bool isClockWise(const Ring2<float>& ring) {
    return ring.signedArea() < -1.0000001e-6f;
}

} // namespace math
