/*
 * Finds the nearest point of a plan segment by clamped projection, taking a square root only for
 * the final distance.
 */
#include "Math/SegmentQueries.h"

#include <algorithm>

namespace math {

float closestPointOnSegment(const Segment2<float>& segment, const Vector2<float>& point,
                            Vector2<float>* closest, float* parameter) {
    const Vector2<float> d = segment.end - segment.start;
    const float lengthSquared = d.lengthSquared();
    float t = 0.0f;
    // Segment (0, 0)-(4, 0), point (6, 3): 24 / 16 = 1.5 clamps to 1, so the end is nearest.
    if (lengthSquared > 0.0f) t = std::clamp((point - segment.start).dot(d) / lengthSquared, 0.0f, 1.0f);
    const Vector2<float> nearest = segment.start + d * t;
    if (closest != nullptr) *closest = nearest;
    if (parameter != nullptr) *parameter = t;
    return (point - nearest).length();
}

} // namespace math
