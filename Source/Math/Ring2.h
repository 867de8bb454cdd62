#pragma once
// A plan outline: a closed chain of 2D points stored open (the first point is not repeated
// at the end). Its interior lies to the left of its edges, so an outer ring runs
// counter-clockwise (positive signed area) and a hole clockwise. Metres. A plain value
// type (a vector of points); safe to copy between threads.

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "Math/RingCleaning.h"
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

    // The area centroid (shoelace moments in double precision). A ring whose absolute area
    // is below 0.001 has no meaningful area centroid: the average of its points is taken
    // instead, and (0, 0) for an empty ring.
    Vector2<T> centroid() const {
        const std::size_t n = this->size();
        if (n == 0) return {T(0), T(0)};
        double area = 0.0, cx = 0.0, cy = 0.0;
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            const double xj = (*this)[j].x, yj = (*this)[j].y;
            const double xi = (*this)[i].x, yi = (*this)[i].y;
            const double cross = xj * yi - xi * yj;
            area += cross;
            cx += (xj + xi) * cross;
            cy += (yj + yi) * cross;
        }
        area /= 2.0;
        if (n < 3 || std::fabs(area) < 0.001) {
            double sx = 0.0, sy = 0.0;
            for (const Vector2<T>& p : *this) {
                sx += p.x;
                sy += p.y;
            }
            return {static_cast<T>(sx / static_cast<double>(n)), static_cast<T>(sy / static_cast<double>(n))};
        }
        return {static_cast<T>(cx / (6.0 * area)), static_cast<T>(cy / (6.0 * area))};
    }

    // Whether `point` lies inside by the even-odd crossing rule: a ray from the point towards
    // +x crosses the outline an odd number of times, an edge counting when the point's x is
    // strictly less than the edge's x at the point's y. The orientation does not matter;
    // a point on an edge falls on whichever side the rule puts it. False for fewer than 2
    // points.
    bool containsEvenOdd(const Vector2<T>& point) const {
        bool inside = false;
        const std::size_t n = this->size();
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            const Vector2<T>& a = (*this)[i];
            const Vector2<T>& b = (*this)[j];
            if ((a.y > point.y) != (b.y > point.y) &&
                point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
        return inside;
    }

    // Whether every turn of the outline goes the same way. The turn at each point is the
    // cross product of the edge arriving at it and the edge leaving it (the last two points
    // come before the first); turns of at most `tolerance` in absolute value (collinear
    // points) are ignored. Either orientation is convex. False for fewer than 2 points.
    bool isConvex(T tolerance) const {
        const std::size_t n = this->size();
        if (n < 2) return false;
        int sign = 0;
        Vector2<T> before = (*this)[n - 2];
        Vector2<T> previous = (*this)[n - 1];
        for (const Vector2<T>& current : *this) {
            const T turn = (previous - before).cross(current - previous);
            if (std::fabs(turn) > tolerance) {
                const int side = turn > 0 ? 1 : -1;
                if (sign == 0)
                    sign = side;
                else if (side != sign)
                    return false;
            }
            before = previous;
            previous = current;
        }
        return true;
    }

    // The text form written to the log: "Polygon[(x,y),(x,y),...]" with 64 decimals per
    // coordinate, "{}" for an empty ring.
    std::string toString() const {
        if (this->empty()) return "{}";
        std::string text = "Polygon[";
        // Room for two coordinates of any double: sign, 309 integer digits, point, 64 decimals.
        char point[2 * (1 + 309 + 1 + 64) + 4];
        for (std::size_t i = 0; i < this->size(); ++i) {
            if (i != 0) text += ',';
            std::snprintf(point, sizeof point, "(%.64f,%.64f)", static_cast<double>((*this)[i].x),
                          static_cast<double>((*this)[i].y));
            text += point;
        }
        text += ']';
        return text;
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
        removeConsecutiveDuplicatePoints(static_cast<Base&>(*this),
                                         [tolerance](const Vector2<T>& a, const Vector2<T>& b) {
                                             return Vector2<T>::isEqual(a, b, tolerance);
                                         });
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
