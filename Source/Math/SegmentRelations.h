#pragma once
// How plan segments relate to one another, for the checks that the editing code makes on
// the outlines it changes: a wall path folding back onto itself, a contour running along
// itself. Metres; tolerances are absolute; "exactly" compares floats for equality.
// Stateless and thread-safe; nothing here throws.

#include "Math/Ring2.h"
#include "Math/Segment2.h"

namespace math {

// The same two end points, in the same or in reversed order (exact).
bool segmentsEqual(const Segment2<float>& a, const Segment2<float>& b);

// Whether a and b cross. When they are not parallel (the cross product of their
// unnormalised directions exceeds `tolerance` in absolute value) the lines meet at
// parameter s along a (0 at its start, 1 at its end) and t along b: they cross when
// 0 <= s <= 1, 0 <= t < 1 and no end point of one equals an end point of the other
// exactly, so segments meeting end to end never cross. Parallel segments cross only when
// one runs straight back along the other from an end point they share exactly (a spike,
// or a segment against its own reversal): their unit directions' dot product lies within
// `tolerance` of -1.
bool segmentsCross(const Segment2<float>& a, const Segment2<float>& b, float tolerance);

// Whether a and b lie along one line and share a stretch. True for equal segments (see
// segmentsEqual); false when the cross product of their unit directions exceeds
// `tolerance` in absolute value. Otherwise true when an end point of one lies inside the
// other: the end point differs from both ends of the other by more than `tolerance` on
// some axis, its distance u along the other from that one's start satisfies
// tolerance < u < length, and u over its distance from that start exceeds 1 - tolerance
// (it lies on the line, not beside it). Segments that only meet end to end do not overlap.
bool segmentsOverlap(const Segment2<float>& a, const Segment2<float>& b, float tolerance);

// Whether two edges of the ring overlap (segmentsOverlap), every pair of edges being
// tested, neighbours included, the closing edge (from the last point to the first)
// counting as edge 0. A contour that folds back on itself (a spike) overlaps. True for an
// empty ring.
bool hasOverlappingEdges(const Ring2<float>& ring, float tolerance);

} // namespace math
