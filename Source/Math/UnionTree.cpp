/*
 * Keeps partial unions in one flat array and redoes only those above changed leaves. A rebuild
 * calls begin, then setArea per index, then merge. The marks in mChanged tell merge which nodes to
 * unite again.
 */
#include "Math/UnionTree.h"

#include "Math/PolygonBooleans.h"

namespace math {

// `out` is cleared before the operands are read, so it must not be the same object as `a` or `b`.
void uniteKeepingBoth(const MultiPolygon<>& a, const MultiPolygon<>& b, MultiPolygon<>& out) {
    out.clear();
    if (a.empty() || b.empty()) {
        out = a.empty() ? b : a;
        return;
    }
    if (union_(a, b, out)) return;
    out = a;
    out.insert(out.end(), b.begin(), b.end());
}

void UnionTree::begin(std::size_t count) {
    std::size_t leaves = 1;
    while (leaves < count) leaves *= 2;
    // A count of 5 gives 8 leaves and 16 slots, with area 4 in slot 12.
    const bool fresh = leaves != mLeaves || mTree.size() != 2 * leaves;
    if (fresh) {
        mTree.assign(2 * leaves, MultiPolygon<>{});
        mLeaves = leaves;
    }
    mChanged.assign(2 * leaves, fresh);
    // The padding leaves are empty; a leaf past the new count that held an area empties.
    for (std::size_t i = count; i < leaves; ++i) setArea(i, nullptr);
}

void UnionTree::setArea(std::size_t i, const MultiPolygon<>& area) {
    MultiPolygon<>& leaf = mTree[mLeaves + i];
    if (leaf == area) return;
    leaf = area;
    mChanged[mLeaves + i] = true;
}

void UnionTree::setArea(std::size_t i, const Polygon<>* area) {
    MultiPolygon<>& leaf = mTree[mLeaves + i];
    const bool empty = area == nullptr || area->outer.empty();
    const bool same = empty ? leaf.empty() : leaf.size() == 1 && leaf.front() == *area;
    if (same) return;
    leaf.clear();
    if (!empty) leaf.push_back(*area);
    mChanged[mLeaves + i] = true;
}

const MultiPolygon<>& UnionTree::merge() {
    // Descending order finishes both children before their parent; with a single leaf the loop is
    // skipped, as node 1 is that leaf.
    for (std::size_t i = mLeaves - 1; i >= 1; --i) {
        if (!mChanged[2 * i] && !mChanged[2 * i + 1]) continue;
        uniteKeepingBoth(mTree[2 * i], mTree[2 * i + 1], mTree[i]);
        mChanged[i] = true;
    }
    return mTree[1];
}

} // namespace math
