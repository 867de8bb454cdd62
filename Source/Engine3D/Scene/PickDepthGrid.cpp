#include "Engine3D/Scene/PickDepthGrid.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine3D {

namespace {

using Vertex = PickDepthGrid::Vertex;

constexpr int kLast = kPickGridSide - 1;
// Below this |determinant| a triangle is seen edge-on (or culled when facing away).
constexpr double kDegenerate = 0.001;
// Projections that put the near plane at the eye (near 0) would still leave W = 0 on it:
// nothing is projected closer to the eye plane than this.
constexpr double kSmallestW = 1e-9;

// A convex polygon small enough for a triangle cut by two planes, or by the four sides of
// the grid after that.
template <typename Point> struct SmallPolygon {
    std::array<Point, 12> points;
    int count = 0;

    void add(const Point& p) {
        if (count < static_cast<int>(points.size())) points[static_cast<std::size_t>(count++)] = p;
    }
    const Point& operator[](int i) const { return points[static_cast<std::size_t>(i)]; }
};

using PickPolygon = SmallPolygon<Vertex>;

struct Point2 {
    double x = 0;
    double y = 0;
};
using ScreenPolygon = SmallPolygon<Point2>;

// The part of `in` where side(point) >= 0; side must be linear along the edges.
template <typename Point, typename Side, typename Lerp>
SmallPolygon<Point> clipPolygon(const SmallPolygon<Point>& in, Side side, Lerp lerp) {
    SmallPolygon<Point> out;
    for (int i = 0; i < in.count; ++i) {
        const Point& a = in[i];
        const Point& b = in[(i + 1) % in.count];
        const double sa = side(a);
        const double sb = side(b);
        if (sa >= 0) out.add(a);
        if ((sa >= 0) != (sb >= 0)) out.add(lerp(a, b, sa / (sa - sb)));
    }
    return out;
}

Vertex lerpVertex(const Vertex& a, const Vertex& b, double t) {
    return a + (b - a) * t;
}

Point2 lerpPoint(const Point2& a, const Point2& b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// The determinant of the 3 × 3 matrix whose rows are (X, Y, W) of the three vertices: its
// sign tells the facing of the triangle as the eye sees it, whatever side of the eye its
// vertices lie.
double orientation(const Vertex& a, const Vertex& b, const Vertex& c) {
    return a.x * (b.y * c.w - b.w * c.y) - a.y * (b.x * c.w - b.w * c.x) + a.w * (b.x * c.y - b.y * c.x);
}

bool culled(double d, bool cullFaceEnabled, GLenum cullFace) {
    if (!std::isfinite(d)) return true;
    if (cullFaceEnabled && cullFace == GL_BACK) return d < kDegenerate;
    if (cullFaceEnabled && cullFace == GL_FRONT) return d > -kDegenerate;
    return -kDegenerate < d && d < kDegenerate;
}

// Edge values and depth of one triangle as linear functions of the grid point: the edge
// values at (px, py) are (px, py, 1) · A⁻¹, A the matrix of rows (X, Y, W), and the depth
// is their dot product with the vertices' Z. All three edge values are positive exactly
// where the point lies inside the triangle, in front of the eye.
struct TriangleEquations {
    double edge[3][3]; // edge[i] = (d/dpx, d/dpy, constant) of edge value i
    double depth[3];   // the same for the depth

    bool solve(const Vertex& a, const Vertex& b, const Vertex& c) {
        const double m[3][3] = {{a.x, a.y, a.w}, {b.x, b.y, b.w}, {c.x, c.y, c.w}};
        const double det = orientation(a, b, c);
        if (det == 0 || !std::isfinite(det)) return false;
        // inv = adj(m) / det; edge value i at (px, py) = px·inv[0][i] + py·inv[1][i] + inv[2][i].
        double inv[3][3];
        for (int r = 0; r < 3; ++r) {
            for (int col = 0; col < 3; ++col) {
                const int r1 = (col + 1) % 3, r2 = (col + 2) % 3;
                const int c1 = (r + 1) % 3, c2 = (r + 2) % 3;
                inv[r][col] = (m[r1][c1] * m[r2][c2] - m[r1][c2] * m[r2][c1]) / det;
            }
        }
        const double z[3] = {a.z, b.z, c.z};
        for (int k = 0; k < 3; ++k) {
            depth[k] = 0;
            for (int i = 0; i < 3; ++i) {
                edge[i][k] = inv[k][i];
                depth[k] += inv[k][i] * z[i];
            }
        }
        for (const double* row : edge)
            for (int k = 0; k < 3; ++k)
                if (!std::isfinite(row[k])) return false;
        return std::isfinite(depth[0]) && std::isfinite(depth[1]) && std::isfinite(depth[2]);
    }

    double depthAt(double px, double py) const { return depth[0] * px + depth[1] * py + depth[2]; }
};

// The grid points inside the projection of a triangle's bounding box, clamped to the grid;
// empty (first > last) when none.
struct GridSpan {
    int first = 0;
    int last = -1;
};

GridSpan gridSpan(double lo, double hi) {
    GridSpan span;
    if (!(lo <= hi)) return span; // NaN
    // Clamped before the conversion: a vertex near the eye plane projects very far out.
    constexpr double outside = kLast + 1.0;
    span.first = std::max(0, static_cast<int>(std::ceil(std::clamp(lo, -1.0, outside))));
    span.last = std::min(kLast, static_cast<int>(std::floor(std::clamp(hi, -1.0, outside))));
    return span;
}

// The centre of the part of `screen` inside the grid's square, grid coordinates; false when
// no part of it is inside.
bool centreInsideGrid(const ScreenPolygon& screen, Point2& centre) {
    constexpr double lo = -0.5, hi = kLast + 0.5;
    ScreenPolygon part = screen;
    part = clipPolygon(
        part, [](const Point2& p) { return p.x - lo; }, lerpPoint);
    part = clipPolygon(
        part, [](const Point2& p) { return hi - p.x; }, lerpPoint);
    part = clipPolygon(
        part, [](const Point2& p) { return p.y - lo; }, lerpPoint);
    part = clipPolygon(
        part, [](const Point2& p) { return hi - p.y; }, lerpPoint);
    if (part.count == 0) return false;
    // The area centroid; the mean of the corners for a sliver with no area.
    double area = 0, cx = 0, cy = 0, mx = 0, my = 0;
    for (int i = 0; i < part.count; ++i) {
        const Point2& a = part[i];
        const Point2& b = part[(i + 1) % part.count];
        const double cross = a.x * b.y - b.x * a.y;
        area += cross;
        cx += (a.x + b.x) * cross;
        cy += (a.y + b.y) * cross;
        mx += a.x;
        my += a.y;
    }
    if (std::abs(area) > 1e-12) {
        centre = {cx / (3 * area), cy / (3 * area)};
    } else {
        centre = {mx / part.count, my / part.count};
    }
    return std::isfinite(centre.x) && std::isfinite(centre.y);
}

} // namespace

PickDepthGrid::PickDepthGrid() : mDepth(kPickGridCells, kPickEmptyDepth) {}

void PickDepthGrid::clear() {
    if (mDepth.size() != static_cast<std::size_t>(kPickGridCells)) mDepth.resize(kPickGridCells);
    std::fill(mDepth.begin(), mDepth.end(), kPickEmptyDepth);
    mWritten = false;
}

std::vector<float> PickDepthGrid::takeDepths() {
    std::vector<float> depths(kPickGridCells, kPickEmptyDepth);
    depths.swap(mDepth);
    mWritten = false;
    return depths;
}

void PickDepthGrid::store(int row, int column, double depth) {
    float& cell = mDepth[static_cast<std::size_t>(row * kPickGridSide + column)];
    if (depth < cell) {
        cell = static_cast<float>(depth);
        mWritten = true;
    }
}

void PickDepthGrid::addTriangle(const Vertex& a, const Vertex& b, const Vertex& c, bool cullFaceEnabled,
                                GLenum cullFace) {
    if (culled(orientation(a, b, c), cullFaceEnabled, cullFace)) return;

    // Keep what lies beyond the near plane (Z >= 0); there W is positive for every
    // perspective or orthographic projection, and the guard plane keeps it so for others.
    PickPolygon polygon;
    polygon.add(a);
    polygon.add(b);
    polygon.add(c);
    if (a.z < 0 || b.z < 0 || c.z < 0)
        polygon = clipPolygon(
            polygon, [](const Vertex& v) { return v.z; }, lerpVertex);
    if (polygon.count >= 3 && (a.w < kSmallestW || b.w < kSmallestW || c.w < kSmallestW))
        polygon = clipPolygon(
            polygon, [](const Vertex& v) { return v.w - kSmallestW; }, lerpVertex);
    if (polygon.count < 3) return;

    // The cut polygon is convex: a fan of triangles in the plane of the original.
    bool covered = false;
    bool havePlane = false;
    TriangleEquations plane{};
    for (int i = 1; i + 1 < polygon.count; ++i) {
        const Vertex& p0 = polygon[0];
        const Vertex& p1 = polygon[i];
        const Vertex& p2 = polygon[i + 1];
        TriangleEquations eq{};
        if (!eq.solve(p0, p1, p2)) continue;
        if (!havePlane) {
            plane = eq;
            havePlane = true;
        }
        const GridSpan columns = gridSpan(std::min({p0.x / p0.w, p1.x / p1.w, p2.x / p2.w}),
                                          std::max({p0.x / p0.w, p1.x / p1.w, p2.x / p2.w}));
        const GridSpan rows = gridSpan(std::min({p0.y / p0.w, p1.y / p1.w, p2.y / p2.w}),
                                       std::max({p0.y / p0.w, p1.y / p1.w, p2.y / p2.w}));
        if (columns.first > columns.last || rows.first > rows.last) continue;
        for (int row = rows.first; row <= rows.last; ++row) {
            // Values at the row's first column, then stepped one column at a time.
            const double x0 = columns.first;
            double e0 = eq.edge[0][0] * x0 + eq.edge[0][1] * row + eq.edge[0][2];
            double e1 = eq.edge[1][0] * x0 + eq.edge[1][1] * row + eq.edge[1][2];
            double e2 = eq.edge[2][0] * x0 + eq.edge[2][1] * row + eq.edge[2][2];
            double depth = eq.depthAt(x0, row);
            for (int column = columns.first; column <= columns.last; ++column) {
                if (e0 > 0 && e1 > 0 && e2 > 0 && depth > 0) {
                    covered = true;
                    store(row, column, depth);
                }
                e0 += eq.edge[0][0];
                e1 += eq.edge[1][0];
                e2 += eq.edge[2][0];
                depth += eq.depth[0];
            }
        }
    }
    if (covered || !havePlane) return;

    // Too small or too thin to contain a grid point: the grid point nearest the centre of
    // its part inside the grid stands for it, at the depth of its plane there.
    ScreenPolygon screen;
    for (int i = 0; i < polygon.count; ++i)
        screen.add({polygon[i].x / polygon[i].w, polygon[i].y / polygon[i].w});
    Point2 centre;
    if (!centreInsideGrid(screen, centre)) return;
    const int column = std::clamp(static_cast<int>(std::lround(centre.x)), 0, kLast);
    const int row = std::clamp(static_cast<int>(std::lround(centre.y)), 0, kLast);
    double depth = plane.depthAt(column, row);
    // A steep plane close to the eye may reach the near plane within half a cell: the
    // centre itself lies on the triangle, beyond the near plane.
    if (!(depth > 0)) depth = plane.depthAt(centre.x, centre.y);
    if (depth > 0 && std::isfinite(depth)) store(row, column, depth);
}

} // namespace engine3D
