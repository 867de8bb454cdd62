// The line difference declared in PolygonBooleans.h, in its own file so that its overlay
// templates build in parallel with the areal ones.

#include "Math/BoostGeometryAdapters.h"

#include <boost/geometry/algorithms/difference.hpp>

#include "Math/PolygonBooleans.h"

namespace bg = boost::geometry;

namespace math {

bool difference(const MultiLineString2<float>& lines, const MultiPolygon<>& areas,
                MultiLineString2<float>& out) {
    // Cleared at each call but never freed: the capacity stays for the next wall.
    thread_local bg_detail::MultiLine input;
    thread_local bg_detail::MultiLine pieces;
    input.resize(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) input[i].assign(lines[i].begin(), lines[i].end());
    pieces.clear();
    const bool ok = bg_detail::guarded("difference", [&] {
        for (const bg_detail::Line& line : input) bg::difference(line, areas, pieces);
    });
    if (!ok) return false;
    out.reserve(out.size() + pieces.size());
    for (const bg_detail::Line& piece : pieces) out.emplace_back(piece.begin(), piece.end());
    return true;
}

} // namespace math
