#pragma once
// One boolean volume of a catalogue model: the triangles of one sub-mesh of a mesh whose
// name marks it as a cut (ObjectBooleanManager::booleanTypeOfMesh), with everything the
// readers need derived from them once, when the model is loaded:
//   - the outline in the plan, one polygon (x-y; x-z for wall openings, which the models
//     draw upright in their x-z plane), counter-clockwise, and whether it is convex;
//   - the outline in space, in the plane of the first triangle, and its convex pieces;
//   - the plane of the first triangle (for floor cuts always facing up) and the box of
//     all the points.
// The readers (walls, rooms, the ground, roofs, the entities, the scene manager) only
// place this stored geometry with an object's transform, so moving an object costs the
// size of the outline, not of the mesh.
//
// Model coordinates: metres, z up. Only whole triangles count: a trailing incomplete
// triangle is dropped. Without a triangle a volume has no polygons, the zero plane and an
// empty box; a degenerate first triangle gives the zero normal.
//
// An immutable value, copied and moved as such; the manager stores it by value. Holds no
// shared state.

#include <string>
#include <vector>

#include "Core/Scene/MeshMetaData.h"
#include "Math/AABB3.h"
#include "Math/MultiPolygon.h"
#include "Math/Plane.h"
#include "Math/Quaternion.h"
#include "Math/Ring3.h"
#include "Math/Transform3.h"
#include "Math/TriangleSets.h"
#include "Math/Vector3.h"

namespace core {

// What a boolean volume cuts, stored as an int in each volume.
enum EBooleanType : int {
    // An opening through walls; its plan outline lies in the model's x-z plane.
    eBooleanTypeWall = 0,
    // A hole in ceilings.
    eBooleanTypeCeiling = 1,
    // A hole in floors and the ground; its plane's normal always points up.
    eBooleanTypeFloor = 2,
    // The top part of a roof.
    eBooleanTypeRooftop = 3,
    // A roof pan: its plane and footprint shape the roofs.
    eBooleanTypeRoof = 4,
};

class Boolean3D : public MeshMetaData {
public:
    // Copies the name, the type (an EBooleanType) and the triangle positions (three points
    // per triangle) and derives the rest.
    Boolean3D(std::string name, int type, const std::vector<math::Vector3<float>>& positions);
    Boolean3D(const Boolean3D&) = default;
    Boolean3D(Boolean3D&&) = default;
    Boolean3D& operator=(const Boolean3D&) = default;
    Boolean3D& operator=(Boolean3D&&) = default;
    ~Boolean3D() override;

    const std::string& name() const { return name_; }
    int type() const { return type_; }
    // The whole triangles, three points each.
    const std::vector<math::Vector3<float>>& triangles() const { return triangles_; }
    // The plan outline: one polygon, none without triangles or when the triangles' edges
    // do not close into one outline.
    const math::MultiPolygon<>& polygons2D() const { return polygons2D_; }
    // Per polygon of polygons2D, whether its outer ring is convex.
    const std::vector<bool>& polygons2DConvex() const { return polygons2DConvex_; }
    // The outline in space, in the plane of the first triangle.
    const math::MultiPolygon3& polygons3D() const { return polygons3D_; }
    // Convex rings that together cover the outer rings of polygons3D, in that plane.
    const std::vector<math::Ring3<float>>& convexRings3D() const { return convexRings3D_; }
    // The plane of the first triangle: unit normal and distance, n · p + d = 0 on it.
    const math::Plane<float>& plane() const { return plane_; }
    const math::AABB3<float>& aabb() const { return aabb_; }

    // Appends the plan outline placed by `transform`, one polygon per polygon of
    // polygons2D, as the plan sees it (x and y of the placed points). Each outline point
    // is first lifted back into space: a wall opening's (x, z) at the y of the first
    // triangle, any other's (x, y) at the z of the first triangle. A wall opening is then
    // also turned by `rotation` (which brings its upright outline down into the plan). An
    // outer ring that comes out clockwise is reversed; holes are left as they come.
    void appendPolygons2D(const math::Transform3<float>& transform, const math::Quaternion<float>& rotation,
                          std::vector<math::Polygon<>>& out) const;
    // `out` becomes polygons3D with every point placed by `transform`.
    void transformedPolygons3D(const math::Transform3<float>& transform, math::MultiPolygon3& out) const;
    // `out` becomes convexRings3D with every point placed by `transform`.
    void transformedConvexRings3D(const math::Transform3<float>& transform,
                                  std::vector<math::Ring3<float>>& out) const;
    // The plane under the matrix of `transform` (position, orientation and scale; normals
    // follow the inverse transpose), with a unit normal.
    math::Plane<float> transformedPlane(const math::Transform3<float>& transform) const;

private:
    std::string name_;
    int type_;
    std::vector<math::Vector3<float>> triangles_;
    math::MultiPolygon<> polygons2D_;
    std::vector<bool> polygons2DConvex_;
    math::MultiPolygon3 polygons3D_;
    std::vector<math::Ring3<float>> convexRings3D_;
    math::Plane<float> plane_{{0.0f, 0.0f, 0.0f}, 0.0f};
    math::AABB3<float> aabb_;
};

} // namespace core
