// The line/area intersection declared in PolygonBooleans.h, in its own file so that its
// overlay templates build in parallel with the other operations.

#include "Math/BoostGeometryAdapters.h"

#include <boost/geometry/algorithms/intersection.hpp>

#include "Math/PolygonBooleans.h"

namespace bg = boost::geometry;

namespace math {

bool intersection(const LineString2<float>& line, const MultiPolygon<>& areas, MultiLineString2<float>& out) {
    if (line.size() < 2 || areas.empty()) return true;
    // Cleared at each call but never freed: a room rebuild asks once per cut-out ring.
    thread_local bg_detail::Line input;
    thread_local bg_detail::MultiLine pieces;
    input.assign(line.begin(), line.end());
    pieces.clear();
    const bool ok = bg_detail::guarded("intersection", [&] { bg::intersection(input, areas, pieces); });
    if (!ok) return false;
    out.reserve(out.size() + pieces.size());
    for (const bg_detail::Line& piece : pieces) out.emplace_back(piece.begin(), piece.end());
    return true;
}

} // namespace math
