// The self-crossing test of a small ring, declared in PolygonPredicates.h. Plain float
// arithmetic, no boost: it runs for every wall footprint that is joined to its neighbours.

#include <cmath>
#include <cstddef>

#include "Math/PolygonPredicates.h"

namespace math {
namespace {

struct Edge {
    Vector2<float> from;
    Vector2<float> direction; // to - from
    float length;
};

// Whether two edges on one line overlap along more than `tolerance` of the shorter one.
// `a` is not degenerate.
bool overlapOnOneLine(const Edge& a, const Edge& b, float tolerance) {
    const Vector2<float> unit = a.direction / a.length;
    // Distance of b's two ends from a's line.
    const Vector2<float> bTo = b.from + b.direction;
    if (std::fabs(unit.cross(b.from - a.from)) > tolerance || std::fabs(unit.cross(bTo - a.from)) > tolerance)
        return false;
    // Positions along a's line, in metres.
    const float s0 = unit.dot(b.from - a.from);
    const float s1 = unit.dot(bTo - a.from);
    const float low = std::fmax(0.0f, std::fmin(s0, s1));
    const float high = std::fmin(a.length, std::fmax(s0, s1));
    return high - low > tolerance * std::fmin(a.length, b.length);
}

// Whether two edges that are not neighbours cross or overlap.
bool edgesMeet(const Edge& a, const Edge& b, float tolerance) {
    const float cross = a.direction.cross(b.direction);
    // Parallel when the sine of their angle is within the tolerance.
    if (std::fabs(cross) <= tolerance * a.length * b.length) return overlapOnOneLine(a, b, tolerance);
    const Vector2<float> w = b.from - a.from;
    const float t = w.cross(b.direction) / cross;
    const float u = w.cross(a.direction) / cross;
    return t > tolerance && t < 1.0f - tolerance && u > tolerance && u < 1.0f - tolerance;
}

// Whether neighbouring edges (b leaving where a arrives) fold back onto each other.
bool foldsBack(const Edge& a, const Edge& b, float tolerance) {
    const float cross = a.direction.cross(b.direction);
    return std::fabs(cross) <= tolerance * a.length * b.length && a.direction.dot(b.direction) < 0.0f;
}

} // namespace

bool isSelfIntersecting(const Ring2<float>& ring, float tolerance) {
    const std::size_t n = ring.size();
    if (n == 0) return true;
    thread_local std::vector<Edge> edges;
    edges.clear();
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2<float> d = ring[(i + 1) % n] - ring[i];
        edges.push_back({ring[i], d, d.length()});
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (edges[i].length <= tolerance) continue;
        // The next longer edge, past any degenerate ones: the edges meeting at one corner.
        for (std::size_t k = 1; k < n; ++k) {
            const Edge& next = edges[(i + k) % n];
            if (next.length <= tolerance) continue;
            if (foldsBack(edges[i], next, tolerance)) return true;
            break;
        }
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue; // the closing edge is the first one's neighbour
            if (edges[j].length <= tolerance) continue;
            if (edgesMeet(edges[i], edges[j], tolerance)) return true;
        }
    }
    return false;
}

} // namespace math
