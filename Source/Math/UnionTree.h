#pragma once
// The union of many areas kept as a tree of partial unions: the areas are merged in pairs,
// then pairs of pairs, and so on, so each takes part in a logarithmic number of unions
// (adding them one by one to a single growing union makes every step pay again for all
// the pieces merged so far: a cost that grows with the square of their number). A rebuild
// redoes only the unions above the areas that changed; another number of areas is merged
// afresh. Used for the outline of a level's floors and for the holes in the ground.

#include <cstddef>
#include <vector>

#include "Math/MultiPolygon.h"

namespace math {

class UnionTree {
public:
    // Starts a rebuild over `count` areas; each must then be given with setArea.
    void begin(std::size_t count);
    // Area i (below the count given to begin); marked for merging when it differs from
    // the one the last rebuild had. An empty area contributes nothing.
    void setArea(std::size_t i, const MultiPolygon<>& area);
    void setArea(std::size_t i, const Polygon<>* area);
    // The union of the areas, merging again only above those that changed.
    const MultiPolygon<>& merge();

private:
    // Node i's children are 2i and 2i + 1; the areas are the leaves (padded with empty ones
    // to a power of two) from index mLeaves on; node 1 holds the whole union.
    std::vector<MultiPolygon<>> mTree;
    std::vector<bool> mChanged;
    std::size_t mLeaves = 0;
};

// The union of two areas. A union that fails (it logged a WARNING) keeps both operands as
// they were, so that no area is lost.
void uniteKeepingBoth(const MultiPolygon<>& a, const MultiPolygon<>& b, MultiPolygon<>& out);

} // namespace math
