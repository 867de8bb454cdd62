#pragma once
// How plan outlines relate: overlap, touching, containment, equality and validity tests on
// rings (metres; outer rings counter-clockwise and open), mostly evaluated by
// boost.geometry. A ring is empty when it has no points.
//
// None of them throws. When boost.geometry fails on degenerate input, the predicate logs
// one WARNING and gives the answer that keeps its callers safe: `intersects` and
// `interiorsIntersect` answer true (an undecidable pair is treated as overlapping, so that
// collision and support checks never let two outlines pass through each other), every
// other predicate answers false (`contains` claims no containment, `isValid` no validity).
// Stateless and thread-safe.

#include <vector>

#include "Math/MultiPolygon.h"
#include "Math/Ring2.h"
#include "Math/Segment2.h"
#include "Math/Vector2.h"

namespace math {

// True when the two share at least one point, boundaries and the inside of rings included.
// False when either is empty.
bool intersects(const Ring2<float>& a, const Ring2<float>& b);
bool intersects(const MultiPolygon<>& a, const Ring2<float>& b);
bool intersects(const Ring2<float>& a, const Segment2<float>& s);

// The boundaries meet but the interiors do not.
bool touches(const Ring2<float>& a, const Ring2<float>& b);

// True when the rings share interior points: false when either is empty, when they are
// disjoint or when they merely touch.
bool interiorsIntersect(const Ring2<float>& a, const Ring2<float>& b);

// b lies within a (the relation of b to a matches T*F**F***). False when either is empty.
bool contains(const Ring2<float>& a, const Ring2<float>& b);

// Topological equality (same point set, whatever the start point). False when either is empty.
bool equals(const Ring2<float>& a, const Ring2<float>& b);

// s lies along r's outline (the relation of s to the closed outline matches T*F**F***).
bool segmentOnOutline(const Ring2<float>& r, const Segment2<float>& s);

// s lies within r's area, boundary contact allowed. False when r has fewer than 3 points.
bool segmentWithin(const Ring2<float>& r, const Segment2<float>& s);

// The relation of segmentWithin, but on the polygon of r's points in their stored order,
// read as boost.geometry's default orientation (clockwise), and without the point-count
// check: for a clockwise ring it agrees with segmentWithin of the reversed ring; for a
// counter-clockwise one the polygon is read inside out. Callers use it as the second
// opinion after segmentWithin has said no.
bool segmentWithinRingStoredOrder(const Ring2<float>& r, const Segment2<float>& s);

// A tolerant test without boost.geometry: true when the segment's start, end or midpoint
// lies inside the ring by the even-odd rule, or when the segment meets an edge of the
// ring (closing edge included) that is not parallel to it (|cross| of the two directions
// above `tolerance`) at a parameter in [-tolerance, 1 + tolerance] along the segment and
// in [-tolerance, 1 - tolerance) along the edge. False for a ring of fewer than 2 points.
bool ringIntersectsSegment(const Ring2<float>& ring, const Vector2<float>& start, const Vector2<float>& end,
                           float tolerance);

// boost.geometry's validity test of the ring as a counter-clockwise open ring.
bool isValid(const Ring2<float>& ring);

// True when no two consecutive points (the last and the first included) are equal within
// float tolerance: per coordinate, a difference of at most max(1, |a|, |b|) × 2^-23.
// False for an empty ring.
bool hasNoDuplicatePoints(const Ring2<float>& ring);

// Without `crossings`: whether the rings intersect (false when either is empty); the
// tolerance is not used.
// With `crossings`: every proper crossing of an edge of a with an edge of b (closing edges
// included) is appended, the crossing parameters lying strictly inside (tolerance,
// 1 − tolerance) on both edges; edges whose unnormalised cross product is within the
// tolerance count as parallel and are skipped. So rings that share vertices or meet end to
// end do not cross. Returns whether `crossings` is non-empty afterwards (it is not cleared
// first). Compares every edge with every edge: meant for small rings.
bool findIntersections(const Ring2<float>& a, const Ring2<float>& b, std::vector<Vector2<float>>* crossings,
                       float tolerance);

// Whether the ring's outline crosses itself: two edges that are not neighbours cross with
// both crossing parameters strictly inside (tolerance, 1 - tolerance), or two edges lie on
// one line (within `tolerance` metres) and overlap along more than `tolerance` of the
// shorter one, or two neighbouring edges fold back onto each other. Edges meeting end to
// end, a point touched by another edge's end, and edges not longer than `tolerance` do not
// count, so a ring whose corners coincide (a wall of zero thickness on one side) is not
// crossing. An empty ring counts as crossing. Compares every edge with every edge: meant
// for small rings. Implemented in RingSelfIntersection.cpp.
bool isSelfIntersecting(const Ring2<float>& ring, float tolerance);

} // namespace math
