#pragma once
// The address of an item in a sectioned list: its section and its place in it. Ordered by
// section, then item; hashable, so it can key maps and sets of selected or visible items.

#include <QDebug>
#include <QHashFunctions>
#include <compare>
#include <ostream>

namespace toolkit {

struct IndexPath {
    int section = 0;
    int item = 0;

    // A table calls its items rows.
    int row() const { return item; }

    friend bool operator==(const IndexPath&, const IndexPath&) = default;
    friend std::strong_ordering operator<=>(const IndexPath&, const IndexPath&) = default;
};

inline size_t qHash(const IndexPath& path, size_t seed = 0) {
    return qHashMulti(seed, path.section, path.item);
}

inline QDebug operator<<(QDebug debug, const IndexPath& path) {
    QDebugStateSaver saver(debug);
    debug.nospace() << "IndexPath(" << path.section << ", " << path.item << ')';
    return debug;
}

// For test messages.
inline std::ostream& operator<<(std::ostream& out, const IndexPath& path) {
    return out << '(' << path.section << ", " << path.item << ')';
}

} // namespace toolkit
