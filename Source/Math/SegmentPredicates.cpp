// The segment predicates declared in PolygonPredicates.h, in their own file so that their
// relate templates build in parallel with the ring ones.

#include "Math/BoostGeometryAdapters.h"

#include <boost/geometry/algorithms/intersects.hpp>
#include <boost/geometry/algorithms/relate.hpp>

#include "Math/PolygonPredicates.h"

namespace bg = boost::geometry;

namespace math {

bool intersects(const Ring2<float>& a, const Segment2<float>& s) {
    if (a.empty()) return false;
    return bg_detail::predicate("intersects", true, [&] { return bg::intersects(a, bg_detail::toLine(s)); });
}

bool segmentOnOutline(const Ring2<float>& r, const Segment2<float>& s) {
    if (r.empty()) return false;
    return bg_detail::predicate("segmentOnOutline", false, [&] {
        return bg::relate(bg_detail::toLine(s), bg_detail::toClosedRing(r),
                          bg::de9im::mask(bg_detail::kWithinPattern));
    });
}

bool segmentWithin(const Ring2<float>& r, const Segment2<float>& s) {
    if (r.size() < 3) return false;
    return bg_detail::predicate("segmentWithin", false, [&] {
        return bg::relate(bg_detail::toLine(s), bg_detail::toReversedClosedRing(r),
                          bg::de9im::mask(bg_detail::kWithinPattern));
    });
}

} // namespace math
