#include "Math/SegmentRelations.h"

#include <cmath>
#include <cstddef>

namespace math {
namespace {

// More than `tolerance` apart on at least one axis.
bool differ(const Vector2<float>& p, const Vector2<float>& q, float tolerance) {
    return std::fabs(p.x - q.x) > tolerance || std::fabs(p.y - q.y) > tolerance;
}

bool sharesAnEndExactly(const Segment2<float>& a, const Segment2<float>& b) {
    return a.start == b.start || a.start == b.end || a.end == b.start || a.end == b.end;
}

// Whether `p`, which is none of the segment's ends, lies strictly inside `s` on its line.
bool liesInside(const Vector2<float>& p, const Segment2<float>& s, float tolerance) {
    const Vector2<float> direction = s.end - s.start;
    const Vector2<float> fromStart = p - s.start;
    const float along = fromStart.dot(direction.normalized());
    if (!(along > tolerance && along < direction.length())) return false;
    // The cosine of the angle between the segment and the way to p: 1 on the line.
    return along / fromStart.length() > 1.0f - tolerance;
}

// Whether the end point `p` of one segment lies inside the other segment `s`.
bool endInside(const Vector2<float>& p, const Segment2<float>& s, float tolerance) {
    return differ(p, s.start, tolerance) && differ(p, s.end, tolerance) && liesInside(p, s, tolerance);
}

} // namespace

bool segmentsEqual(const Segment2<float>& a, const Segment2<float>& b) {
    return (a.start == b.start && a.end == b.end) || (a.start == b.end && a.end == b.start);
}

bool segmentsCross(const Segment2<float>& a, const Segment2<float>& b, float tolerance) {
    const Vector2<float> da = a.end - a.start;
    const Vector2<float> db = b.end - b.start;
    const float c = da.cross(db);
    if (std::fabs(c) <= tolerance) {
        const bool opposite = std::fabs(da.normalized().dot(db.normalized()) + 1.0f) <= tolerance;
        return opposite && sharesAnEndExactly(a, b);
    }
    const Vector2<float> w = b.start - a.start;
    const float s = w.cross(db) / c;
    const float t = w.cross(da) / c;
    return s >= 0.0f && s <= 1.0f && t >= 0.0f && t < 1.0f && !sharesAnEndExactly(a, b);
}

bool segmentsOverlap(const Segment2<float>& a, const Segment2<float>& b, float tolerance) {
    if (segmentsEqual(a, b)) return true;
    const Vector2<float> ua = (a.end - a.start).normalized();
    const Vector2<float> ub = (b.end - b.start).normalized();
    if (std::fabs(ua.cross(ub)) > tolerance) return false;
    return endInside(b.start, a, tolerance) || endInside(b.end, a, tolerance) ||
           endInside(a.start, b, tolerance) || endInside(a.end, b, tolerance);
}

bool hasOverlappingEdges(const Ring2<float>& ring, float tolerance) {
    const std::size_t n = ring.size();
    if (n == 0) return true;
    // Edge i runs from point i - 1 to point i; edge 0 is the closing edge.
    const auto edge = [&ring, n](std::size_t i) { return Segment2<float>{ring[(i + n - 1) % n], ring[i]}; };
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            if (segmentsOverlap(edge(i), edge(j), tolerance)) return true;
    return false;
}

} // namespace math
