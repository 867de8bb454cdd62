#include "Math/TriangleOverlap.h"

#include <algorithm>
#include <cmath>

// The overlap test follows Guigue and Devillers' orientation-predicate formulation
// (2003): each triangle is first tested against the other's plane; when both straddle,
// the vertices are permuted into a canonical order (one vertex alone on its side) and two
// orientation tests decide whether the intervals of the two triangles on the line where
// the planes meet overlap. Coplanar triangles are projected onto the axis plane where the
// normal is largest and tested in 2D.

namespace math {
namespace {

using V3 = Vector3<double>;
using V2 = Vector2<double>;

double orient2d(const V2& a, const V2& b, const V2& c) {
    return (a.x - c.x) * (b.y - c.y) - (a.y - c.y) * (b.x - c.x);
}

// Triangle 2 has a vertex p2 whose region decides; the vertex p1 of triangle 1 is outside
// triangle 2 beyond a vertex.
int intersectionTestVertex(const V2& p1, const V2& q1, const V2& r1, const V2& p2, const V2& q2,
                           const V2& r2) {
    if (orient2d(r2, p2, q1) >= 0) {
        if (orient2d(r2, q2, q1) <= 0) {
            if (orient2d(p1, p2, q1) > 0) return orient2d(p1, q2, q1) <= 0 ? 1 : 0;
            if (orient2d(p1, p2, r1) >= 0) return orient2d(q1, r1, p2) >= 0 ? 1 : 0;
            return 0;
        }
        if (orient2d(p1, q2, q1) <= 0) {
            if (orient2d(r2, q2, r1) <= 0) return orient2d(q1, r1, q2) >= 0 ? 1 : 0;
        }
        return 0;
    }
    if (orient2d(r2, p2, r1) >= 0) {
        if (orient2d(q1, r1, r2) >= 0) return orient2d(p1, p2, r1) >= 0 ? 1 : 0;
        if (orient2d(q1, r1, q2) >= 0) return orient2d(r2, r1, q2) >= 0 ? 1 : 0;
    }
    return 0;
}

// p1 is outside triangle 2 beyond the edge r2-p2.
int intersectionTestEdge(const V2& p1, const V2& q1, const V2& r1, const V2& p2, const V2&, const V2& r2) {
    if (orient2d(r2, p2, q1) >= 0) {
        if (orient2d(p1, p2, q1) >= 0) return orient2d(p1, q1, r2) >= 0 ? 1 : 0;
        if (orient2d(q1, r1, p2) >= 0) return orient2d(r1, p1, p2) >= 0 ? 1 : 0;
        return 0;
    }
    if (orient2d(r2, p2, r1) >= 0) {
        if (orient2d(p1, p2, r1) >= 0) {
            if (orient2d(p1, r1, r2) >= 0) return 1;
            return orient2d(q1, r1, r2) >= 0 ? 1 : 0;
        }
    }
    return 0;
}

// Both triangles counter-clockwise: locate p1 among the regions cut out by triangle 2's edges.
int ccwTriTri2d(const V2& p1, const V2& q1, const V2& r1, const V2& p2, const V2& q2, const V2& r2) {
    if (orient2d(p2, q2, p1) >= 0) {
        if (orient2d(q2, r2, p1) >= 0) {
            if (orient2d(r2, p2, p1) >= 0) return 1;
            return intersectionTestEdge(p1, q1, r1, p2, q2, r2);
        }
        if (orient2d(r2, p2, p1) >= 0) return intersectionTestEdge(p1, q1, r1, r2, p2, q2);
        return intersectionTestVertex(p1, q1, r1, p2, q2, r2);
    }
    if (orient2d(q2, r2, p1) >= 0) {
        if (orient2d(r2, p2, p1) >= 0) return intersectionTestEdge(p1, q1, r1, q2, r2, p2);
        return intersectionTestVertex(p1, q1, r1, q2, r2, p2);
    }
    return intersectionTestVertex(p1, q1, r1, r2, p2, q2);
}

int triTri2d(const V2& p1, const V2& q1, const V2& r1, const V2& p2, const V2& q2, const V2& r2) {
    if (orient2d(p1, q1, r1) < 0) {
        if (orient2d(p2, q2, r2) < 0) return ccwTriTri2d(p1, r1, q1, p2, r2, q2);
        return ccwTriTri2d(p1, r1, q1, p2, q2, r2);
    }
    if (orient2d(p2, q2, r2) < 0) return ccwTriTri2d(p1, q1, r1, p2, r2, q2);
    return ccwTriTri2d(p1, q1, r1, p2, q2, r2);
}

int coplanarTriTri(const V3& p1, const V3& q1, const V3& r1, const V3& p2, const V3& q2, const V3& r2,
                   const V3& n1) {
    const double nx = std::fabs(n1.x);
    const double ny = std::fabs(n1.y);
    const double nz = std::fabs(n1.z);
    // Project onto the axis plane where the normal is largest; the first two vertices are
    // exchanged where the projection would flip the orientation.
    if (nx > nz && nx >= ny) {
        return triTri2d({q1.z, q1.y}, {p1.z, p1.y}, {r1.z, r1.y}, {q2.z, q2.y}, {p2.z, p2.y}, {r2.z, r2.y});
    }
    if (ny > nz && ny >= nx) {
        return triTri2d({q1.x, q1.z}, {p1.x, p1.z}, {r1.x, r1.z}, {q2.x, q2.z}, {p2.x, p2.z}, {r2.x, r2.z});
    }
    return triTri2d({p1.x, p1.y}, {q1.x, q1.y}, {r1.x, r1.y}, {p2.x, p2.y}, {q2.x, q2.y}, {r2.x, r2.y});
}

// Canonical form: p1 alone on the positive side of plane 2 (or on it), p2 alone on the
// positive side of plane 1. The triangles meet when the two intervals on the planes'
// common line overlap, which two orientation tests decide.
int checkMinMax(const V3& p1, const V3& q1, const V3& r1, const V3& p2, const V3& q2, const V3& r2) {
    if ((q2 - q1).dot((p2 - q1).cross(p1 - q1)) > 0) return 0;
    if ((r2 - p1).dot((p2 - p1).cross(r1 - p1)) > 0) return 0;
    return 1;
}

// Triangle 1 is already in canonical order; permute triangle 2 by the signs of its
// distances to plane 1.
int triTri3d(const V3& p1, const V3& q1, const V3& r1, const V3& p2, const V3& q2, const V3& r2, double dp2,
             double dq2, double dr2, const V3& n1) {
    if (dp2 > 0) {
        if (dq2 > 0) return checkMinMax(p1, r1, q1, r2, p2, q2);
        if (dr2 > 0) return checkMinMax(p1, r1, q1, q2, r2, p2);
        return checkMinMax(p1, q1, r1, p2, q2, r2);
    }
    if (dp2 < 0) {
        if (dq2 < 0) return checkMinMax(p1, q1, r1, r2, p2, q2);
        if (dr2 < 0) return checkMinMax(p1, q1, r1, q2, r2, p2);
        return checkMinMax(p1, r1, q1, p2, q2, r2);
    }
    if (dq2 < 0) {
        if (dr2 >= 0) return checkMinMax(p1, r1, q1, q2, r2, p2);
        return checkMinMax(p1, q1, r1, p2, q2, r2);
    }
    if (dq2 > 0) {
        if (dr2 > 0) return checkMinMax(p1, r1, q1, p2, q2, r2);
        return checkMinMax(p1, q1, r1, q2, r2, p2);
    }
    if (dr2 > 0) return checkMinMax(p1, q1, r1, r2, p2, q2);
    if (dr2 < 0) return checkMinMax(p1, r1, q1, r2, p2, q2);
    return coplanarTriTri(p1, q1, r1, p2, q2, r2, n1);
}

// True when the boxes of the two triangles are apart on some axis (touching is not apart).
// Plain comparisons, so the answer is exact.
bool boxesApart(const V3& p1, const V3& q1, const V3& r1, const V3& p2, const V3& q2, const V3& r2) {
    const auto apart = [](double a0, double a1, double a2, double b0, double b1, double b2) {
        return std::max({a0, a1, a2}) < std::min({b0, b1, b2}) ||
               std::max({b0, b1, b2}) < std::min({a0, a1, a2});
    };
    return apart(p1.x, q1.x, r1.x, p2.x, q2.x, r2.x) || apart(p1.y, q1.y, r1.y, p2.y, q2.y, r2.y) ||
           apart(p1.z, q1.z, r1.z, p2.z, q2.z, r2.z);
}

} // namespace

int triTriOverlapTest3d(const V3& p1, const V3& q1, const V3& r1, const V3& p2, const V3& q2, const V3& r2) {
    // The orientation tests are computed in double, not exactly: for nearly coplanar
    // triangles the distances below are rounding noise of either sign, and the test can
    // then report an overlap between triangles metres apart. Triangles whose boxes are
    // apart cannot meet, so that case is settled first, exactly.
    if (boxesApart(p1, q1, r1, p2, q2, r2)) return 0;

    // Distances of triangle 1's vertices to triangle 2's plane.
    const V3 n2 = (p2 - r2).cross(q2 - r2);
    const double dp1 = (p1 - r2).dot(n2);
    const double dq1 = (q1 - r2).dot(n2);
    const double dr1 = (r1 - r2).dot(n2);
    if (dp1 * dq1 > 0 && dp1 * dr1 > 0) return 0;

    // Distances of triangle 2's vertices to triangle 1's plane.
    const V3 n1 = (q1 - p1).cross(r1 - p1);
    const double dp2 = (p2 - r1).dot(n1);
    const double dq2 = (q2 - r1).dot(n1);
    const double dr2 = (r2 - r1).dot(n1);
    if (dp2 * dq2 > 0 && dp2 * dr2 > 0) return 0;

    if (dp1 > 0) {
        if (dq1 > 0) return triTri3d(r1, p1, q1, p2, r2, q2, dp2, dr2, dq2, n1);
        if (dr1 > 0) return triTri3d(q1, r1, p1, p2, r2, q2, dp2, dr2, dq2, n1);
        return triTri3d(p1, q1, r1, p2, q2, r2, dp2, dq2, dr2, n1);
    }
    if (dp1 < 0) {
        if (dq1 < 0) return triTri3d(r1, p1, q1, p2, q2, r2, dp2, dq2, dr2, n1);
        if (dr1 < 0) return triTri3d(q1, r1, p1, p2, q2, r2, dp2, dq2, dr2, n1);
        return triTri3d(p1, q1, r1, p2, r2, q2, dp2, dr2, dq2, n1);
    }
    if (dq1 < 0) {
        if (dr1 >= 0) return triTri3d(q1, r1, p1, p2, r2, q2, dp2, dr2, dq2, n1);
        return triTri3d(p1, q1, r1, p2, q2, r2, dp2, dq2, dr2, n1);
    }
    if (dq1 > 0) {
        if (dr1 > 0) return triTri3d(p1, q1, r1, p2, r2, q2, dp2, dr2, dq2, n1);
        return triTri3d(q1, r1, p1, p2, q2, r2, dp2, dq2, dr2, n1);
    }
    if (dr1 > 0) return triTri3d(r1, p1, q1, p2, q2, r2, dp2, dq2, dr2, n1);
    if (dr1 < 0) return triTri3d(r1, p1, q1, p2, r2, q2, dp2, dr2, dq2, n1);
    return coplanarTriTri(p1, q1, r1, p2, q2, r2, n1);
}

bool meshesIntersect(const std::vector<Vector3<float>>& a, const std::vector<Vector3<float>>& b) {
    const auto toDouble = [](const Vector3<float>& v) { return V3{v.x, v.y, v.z}; };
    for (std::size_t i = 0; i + 2 < a.size(); i += 3) {
        const V3 p1 = toDouble(a[i]), q1 = toDouble(a[i + 1]), r1 = toDouble(a[i + 2]);
        for (std::size_t j = 0; j + 2 < b.size(); j += 3) {
            if (triTriOverlapTest3d(p1, q1, r1, toDouble(b[j]), toDouble(b[j + 1]), toDouble(b[j + 2])))
                return true;
        }
    }
    return false;
}

} // namespace math
