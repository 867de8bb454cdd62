#pragma once
// Builds a catalogue model's geometry from simple solids and writes it as the baker's
// source: an OBJ file with one object "<mesh>/<sub-mesh>" per part and the .mtl file of
// its materials (ModelMaterials).
//
// Conventions of our models: metres, z up, the floor (or the wall sill, the ceiling
// rose) at z = 0, the object's front towards -y; a wall object's width along x and its
// depth across the wall along y. Texture coordinates are in metres along the faces, so
// that textures keep their scale whatever the size of the part.
//
// Solids are placed through the current placement (a rotation and a translation) and
// are closed with outward faces, wound counter-clockwise seen from outside. A value;
// one thread.

#include <string>
#include <vector>

#include "Math/Matrix4.h"
#include "Math/Vector2.h"
#include "Math/Vector3.h"

namespace tools {

using Vec2 = math::Vector2<float>;
using Vec3 = math::Vector3<float>;

class ModelBuilder {
public:
    struct Vertex {
        Vec3 position;
        Vec3 normal;
        Vec2 uv;
    };
    struct Part {
        std::string mesh;
        std::string subMesh;
        std::string material;
        bool lines = false;
        std::vector<Vertex> vertices;
        // Triangles (three per face) or, for lines, segments (two per segment).
        std::vector<uint32_t> indices;
    };

    // Starts (or goes back to) the sub-mesh `subMesh` of mesh `mesh`, drawn in `material`.
    void part(const std::string& mesh, const std::string& subMesh, const std::string& material);
    // The same for a part drawn as lines (plan symbols).
    void linepart(const std::string& mesh, const std::string& subMesh, const std::string& material);

    // ---- Placement of what follows ----
    void resetPlacement() { mPlacement = math::Matrix4<float>::identity(); }
    // Turns what follows by `angle` radians about the z axis, then moves it by `offset`
    // (composed after the current placement).
    void place(const Vec3& offset, float angleZ = 0.0f);
    // Turns what follows about the x axis (applied before the current placement).
    void turnX(float angle);
    void turnY(float angle);

    // ---- Solids ----
    void box(const Vec3& min, const Vec3& max);
    // A flat face, wound counter-clockwise seen from the side it faces. Convex rings only.
    void polygon(const std::vector<Vec3>& ring);
    // A convex planar polygon swept by `offset` into a closed prism.
    void prism(const std::vector<Vec3>& ring, const Vec3& offset);
    // A solid of revolution about the vertical axis through `centre`: the profile (radius,
    // height above the centre) from bottom to top, shaded smoothly along it; with `caps`,
    // ends of non-zero radius are closed by flat discs.
    void lathe(const Vec3& centre, const std::vector<Vec2>& profile, int segments, bool caps = true);
    void cylinder(const Vec3& base, float radius, float height, int segments = 24);
    // A truncated cone (a cone when `topRadius` is 0).
    void cone(const Vec3& base, float bottomRadius, float topRadius, float height, int segments = 24);
    // A round bar from a to b.
    void tube(const Vec3& a, const Vec3& b, float radius, int segments = 12);
    void ellipsoid(const Vec3& centre, const Vec3& radii, int rings = 12, int segments = 24);
    void sphere(const Vec3& centre, float radius, int rings = 12, int segments = 24) {
        ellipsoid(centre, {radius, radius, radius}, rings, segments);
    }
    // A ring about the vertical axis through `centre`.
    void torus(const Vec3& centre, float majorRadius, float minorRadius, int majorSegments = 32,
               int minorSegments = 10);

    // ---- Lines (in a line part) ----
    void polyline(const std::vector<Vec3>& points, bool closed);
    // Points of an arc in the plane z = centre.z, angles in radians counter-clockwise from +x.
    static std::vector<Vec3> arc(const Vec3& centre, float radius, float from, float to, int segments);
    // A regular polygon in the plane z = centre.z, counter-clockwise.
    static std::vector<Vec3> circle(const Vec3& centre, float radius, int segments);

    // ---- The model ----
    const std::vector<Part>& parts() const { return mParts; }
    // Moves all the geometry built so far by `offset`.
    void translateAll(const Vec3& offset);
    // Drops the parts whose mesh name `drop` accepts.
    template <typename Predicate> void removeMeshes(Predicate drop) {
        std::vector<Part> kept;
        for (Part& part : mParts)
            if (!drop(part.mesh)) kept.push_back(std::move(part));
        mParts.swap(kept);
    }

    // Writes <folder>/<stem>.obj and <stem>.mtl with the materials the parts name. False
    // when a file cannot be written or a material is unknown (its name in `error`).
    bool writeObj(const std::string& folder, const std::string& stem, std::string* error) const;

private:
    Part& current();
    uint32_t addVertex(const Vec3& localPosition, const Vec3& localNormal, const Vec2& uv);
    void triangle(uint32_t a, uint32_t b, uint32_t c);
    // A face with planar texture coordinates, its normal from its winding.
    void face(const std::vector<Vec3>& ring);

    std::vector<Part> mParts;
    int mCurrent = -1;
    math::Matrix4<float> mPlacement = math::Matrix4<float>::identity();
};

} // namespace tools
