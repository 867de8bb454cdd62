/*
 * Intersects rays with triangles and measures distances to segments in space. The segment test
 * hands each segment to the ray test with its full, unnormalised direction, so the returned t is
 * directly a fraction of that segment. The smallest distance over a list is built from the
 * single-segment one.
 */
#include "Math/SpaceQueries.h"

#include <algorithm>
#include <limits>

namespace math {

bool rayTriangleIntersect(const Vector3<float>& a, const Vector3<float>& b, const Vector3<float>& c,
                          const Vector3<float>& origin, const Vector3<float>& direction, float& t,
                          float epsilon) {
    const Vector3<float> e1 = b - a;
    const Vector3<float> e2 = c - a;
    const Vector3<float> pvec = direction.cross(e2);
    const float det = e1.dot(pvec);
    // Both signs of the determinant pass, so a triangle is hit from either side. It scales with
    // the triangle's size and the direction's length, and so does the effect of epsilon.
    if (det > -epsilon && det < epsilon) return false;
    const Vector3<float> tvec = origin - a;
    const float u = tvec.dot(pvec) / det;
    // u and v are the weights of b and c at the meeting point; points on the triangle's border are
    // accepted.
    if (u < 0 || u > 1) return false;
    const Vector3<float> qvec = tvec.cross(e1);
    const float v = direction.dot(qvec) / det;
    if (v < 0 || u + v > 1) return false;
    const float hit = e2.dot(qvec) / det;
    if (!(hit > 0.001f)) return false;
    // Written only once every test has passed, so a miss leaves the caller's t as it was.
    t = hit;
    return true;
}

bool segmentsCrossTriangles(const std::vector<Segment3<float>>& segments,
                            const std::vector<Vector3<float>>& triangles, Vector3<float>& hit,
                            float epsilon) {
    for (const Segment3<float>& s : segments) {
        const Vector3<float> d = s.end - s.start;
        // Adding to i rather than subtracting from size() avoids unsigned wrap-around on an empty
        // list; one or two leftover points are ignored.
        for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
            float t = 0;
            if (rayTriangleIntersect(triangles[i], triangles[i + 1], triangles[i + 2], s.start, d, t,
                                     epsilon) &&
                t < 0.999f) {
                hit = s.start + d * t;
                return true;
            }
        }
    }
    return false;
}

float pointSegmentDistance(const Segment3<float>& segment, const Vector3<float>& p, Vector3<float>* closest) {
    const Vector3<float>& a = segment.start;
    const Vector3<float>& b = segment.end;
    const float lengthSquared = (b - a).lengthSquared();
    // From (0, 0, 0) to (4, 0, 0) with p (1, 2, 0): r is 4 / 16 = 0.25, the nearest point (1, 0,
    // 0) and the distance 2.
    const float r = lengthSquared > 0 ? (p - a).dot(b - a) / lengthSquared : 0.0f;
    Vector3<float> nearest;
    if (r <= 0)
        nearest = a;
    else if (r > 1)
        nearest = b;
    else
        nearest = a + (b - a) * r;
    if (closest) *closest = nearest;
    return (p - nearest).length();
}

float minimumDistance(const std::vector<Segment3<float>>& segments, const Vector3<float>& p) {
    float best = std::numeric_limits<float>::max();
    for (const Segment3<float>& s : segments) best = std::min(best, pointSegmentDistance(s, p));
    return best;
}

} // namespace math
