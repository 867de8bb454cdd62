#pragma once
// The cleaning that rings of any dimension share: consecutive points that `equal` holds
// for are merged, then spikes (a point whose two neighbours are equal) are cut together
// with the point after them. A ring left with fewer than three points is emptied.

#include <cstddef>
#include <vector>

namespace math {

template <class Points, class Equal> void removeConsecutiveDuplicatePoints(Points& pts, Equal equal) {
    std::size_t n = pts.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (!equal(pts[i], pts[(i + 1) % n])) pts[kept++] = pts[i];
    pts.resize(kept);
    if (kept < 3) {
        pts.clear();
        return;
    }
    n = kept;
    std::vector<bool> keep(n, true);
    for (std::size_t i = 0; i < n;) {
        if (equal(pts[(i + n - 1) % n], pts[(i + 1) % n])) {
            keep[i] = false;
            keep[(i + 1) % n] = false;
            i += 2;
        } else {
            ++i;
        }
    }
    kept = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (keep[i]) pts[kept++] = pts[i];
    pts.resize(kept);
    if (kept < 3) pts.clear();
}

} // namespace math
