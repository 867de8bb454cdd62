#pragma once
// A plan outline: a closed chain of 2D points stored open (the first point is not repeated
// at the end). Its interior lies to the left of its edges, so an outer ring runs
// counter-clockwise (positive signed area) and a hole clockwise. Metres. A plain value
// type (a vector of points); safe to copy between threads.

#include <cstddef>
#include <vector>

#include "Math/Transform2.h"
#include "Math/Vector2.h"

namespace math {

template <typename T> class Ring2 : public std::vector<Vector2<T>> {
public:
    using Base = std::vector<Vector2<T>>;
    using Base::Base;

    // Shoelace area over consecutive points with the closing edge, halved: positive for a
    // counter-clockwise ring, 0 for fewer than 3 points.
    T signedArea() const {
        const std::size_t n = this->size();
        if (n < 3) return 0;
        T sum = 0;
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) sum += (*this)[j].cross((*this)[i]);
        return sum / 2;
    }

    // Cleans the ring in place in two passes over it taken as cyclic, with points equal when
    // they differ by at most `tolerance` in x and in y.
    // 1. A point is kept only when it differs from the point after it (the last point is
    //    compared with the first).
    // 2. A point whose neighbours before and after are equal is the tip of a back-and-forth
    //    spike: it is dropped with the point after it. Neighbours are taken from the ring as
    //    it stood after pass 1.
    // After either pass, a ring left with fewer than 3 points is emptied.
    void removeConsecutiveDuplicates(T tolerance) {
        Base& pts = *this;
        std::size_t n = pts.size();
        std::size_t kept = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (!Vector2<T>::isEqual(pts[i], pts[(i + 1) % n], tolerance)) pts[kept++] = pts[i];
        }
        pts.resize(kept);
        if (kept < 3) {
            pts.clear();
            return;
        }
        n = kept;
        std::vector<bool> keep(n, true);
        for (std::size_t i = 0; i < n;) {
            if (Vector2<T>::isEqual(pts[(i + n - 1) % n], pts[(i + 1) % n], tolerance)) {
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

    // Every point p becomes t.position + R(p.x × t.scale.x, p.y × t.scale.y).
    void transform(const Transform2<T>& t) {
        for (Vector2<T>& p : *this) p = t.transformPoint(p);
    }
    void translate(const Vector2<T>& offset) {
        for (Vector2<T>& p : *this) p += offset;
    }
};

} // namespace math
