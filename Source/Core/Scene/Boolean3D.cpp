#include "Core/Scene/Boolean3D.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "Math/Matrix4.h"
#include "Math/Ring2.h"
#include "Math/RingOperations.h"
#include "Math/Triangle2.h"

namespace core {

namespace {

using Vec3 = math::Vector3<float>;

constexpr float kEpsilon = std::numeric_limits<float>::epsilon();
// Below this signed area a placed outline counts as clockwise and is turned round.
constexpr float kClockwiseArea = -1.0000001e-6f;

// The normal of the triangle (p0, p1, p2) from its two first edges, each made unit
// length first; zero for a degenerate triangle. The outline in space is computed in the
// frame that turns this normal onto +z (math::outlineOfPlanarTriangles3), and so are the
// convex pieces, so that both lie in one plane.
Vec3 firstTriangleNormal(const Vec3& p0, const Vec3& p1, const Vec3& p2) {
    return (p1 - p0).normalized().cross((p2 - p1).normalized()).normalized();
}

math::Plane<float> planeOf(const Vec3& normal, const Vec3& point, int type) {
    Vec3 n = normal;
    // Floor cuts are read from above whatever way their first triangle turns.
    if (type == eBooleanTypeFloor && n.z < 0.0f) n = -n;
    math::Plane<float> plane{n, -n.dot(point)};
    plane.normalize();
    return plane;
}

// The triangles seen in the plan: (x, z) for wall openings, (x, y) for the others.
std::vector<math::Triangle2<float>> planTriangles(const std::vector<Vec3>& points, int type) {
    const auto flat = [type](const Vec3& p) {
        return type == eBooleanTypeWall ? math::Vector2<float>{p.x, p.z} : p.xy();
    };
    std::vector<math::Triangle2<float>> triangles;
    triangles.reserve(points.size() / 3);
    for (std::size_t i = 0; i + 2 < points.size(); i += 3)
        triangles.push_back({flat(points[i]), flat(points[i + 1]), flat(points[i + 2])});
    return triangles;
}

// Splits the outer ring of each outline in space into convex rings: the ring is turned
// flat by `flatten`, split in the plane and turned back, at the height of its first point.
void appendConvexPieces(const math::MultiPolygon3& outline, const math::Quaternion<float>& flatten,
                        std::vector<math::Ring3<float>>& out) {
    const math::Quaternion<float> back = flatten.inverse();
    for (const math::Polygon<math::Ring3<float>>& polygon : outline) {
        if (polygon.outer.empty()) continue;
        std::vector<Vec3> turned(polygon.outer.begin(), polygon.outer.end());
        flatten.rotatePoints(turned);
        const float height = turned.front().z;
        math::Ring2<float> flat;
        flat.reserve(turned.size());
        for (const Vec3& p : turned) flat.push_back(p.xy());
        std::vector<math::Ring2<float>> pieces;
        math::convexDecomposition(flat, pieces);
        for (const math::Ring2<float>& piece : pieces) {
            math::Ring3<float> ring;
            ring.reserve(piece.size());
            for (const math::Vector2<float>& p : piece) ring.push_back(back.rotate({p.x, p.y, height}));
            out.push_back(std::move(ring));
        }
    }
}

} // namespace

Boolean3D::Boolean3D(std::string name, int type, const std::vector<math::Vector3<float>>& positions)
    : name_(std::move(name)), type_(type),
      triangles_(positions.begin(),
                 positions.begin() + static_cast<std::ptrdiff_t>(positions.size() / 3 * 3)) {
    if (triangles_.size() < 3) return;

    const Vec3 normal = firstTriangleNormal(triangles_[0], triangles_[1], triangles_[2]);
    plane_ = planeOf(normal, triangles_[0], type_);
    for (const Vec3& p : triangles_) aabb_.extend(p);

    std::vector<math::Triangle2<float>> flat = planTriangles(triangles_, type_);
    math::removeDuplicateTriangles(flat);
    math::outlineOfTriangles(flat, polygons2D_);
    polygons2DConvex_.reserve(polygons2D_.size());
    for (const math::Polygon<>& polygon : polygons2D_)
        polygons2DConvex_.push_back(polygon.outer.isConvex(kEpsilon));

    math::outlineOfPlanarTriangles3(triangles_, polygons3D_);
    appendConvexPieces(polygons3D_, math::Quaternion<float>::fromDirection(normal), convexRings3D_);
}

Boolean3D::~Boolean3D() = default;

void Boolean3D::appendPolygons2D(const math::Transform3<float>& transform,
                                 const math::Quaternion<float>& rotation,
                                 std::vector<math::Polygon<>>& out) const {
    out.reserve(out.size() + polygons2D_.size());
    const bool wall = type_ == eBooleanTypeWall;
    // The outline's lost coordinate: the first point's depth (y) or height (z).
    const float lost = triangles_.empty() ? 0.0f : (wall ? triangles_.front().y : triangles_.front().z);
    const auto place = [&](const math::Ring2<float>& ring) {
        math::Ring2<float> placed;
        placed.reserve(ring.size());
        for (const math::Vector2<float>& p : ring) {
            Vec3 q = transform.transformPoint(wall ? Vec3{p.x, lost, p.y} : Vec3{p.x, p.y, lost});
            if (wall) q = rotation.rotate(q);
            placed.push_back(q.xy());
        }
        return placed;
    };
    for (const math::Polygon<>& polygon : polygons2D_) {
        math::Polygon<> placed;
        placed.outer = place(polygon.outer);
        placed.inners.reserve(polygon.inners.size());
        for (const math::Ring2<float>& hole : polygon.inners) placed.inners.push_back(place(hole));
        if (placed.outer.signedArea() < kClockwiseArea)
            std::reverse(placed.outer.begin(), placed.outer.end());
        out.push_back(std::move(placed));
    }
}

void Boolean3D::transformedPolygons3D(const math::Transform3<float>& transform,
                                      math::MultiPolygon3& out) const {
    out = polygons3D_;
    out.transform(transform);
}

void Boolean3D::transformedConvexRings3D(const math::Transform3<float>& transform,
                                         std::vector<math::Ring3<float>>& out) const {
    out = convexRings3D_;
    math::transformRings3(out, transform);
}

math::Plane<float> Boolean3D::transformedPlane(const math::Transform3<float>& transform) const {
    return plane_.transformed(
        math::Matrix4<float>::makeTransform(transform.position, transform.scale, transform.orientation));
}

} // namespace core
