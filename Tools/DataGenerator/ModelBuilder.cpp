/*
 * Builds textured triangle meshes and line sets in memory, grouped into parts, and writes them out
 * as a Wavefront OBJ file with its MTL library. A caller selects a part, adjusts the placement and
 * then adds shapes. The solids reduce to flat faces or to grids of vertex columns, and both go
 * through addVertex, which applies the placement and appends to the current part. The selected
 * part and the accumulated placement are shared state, so the order of calls decides where
 * geometry lands. writeObj comes last and turns each part's own vertex numbers into file-wide
 * ones.
 */
#include "DataGenerator/ModelBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "DataGenerator/ModelMaterials.h"
#include "Platform/FileHelper.h"

namespace tools {

namespace {

constexpr float kPi = 3.14159265358979f;

float length(const Vec3& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// A zero vector becomes +z instead of dividing by zero, so degenerate rings and cancelled normals
// still give a unit vector.
Vec3 normalised(const Vec3& v) {
    const float l = length(v);
    return l > 0.0f ? v * (1.0f / l) : Vec3{0.0f, 0.0f, 1.0f};
}

Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float dot(const Vec3& a, const Vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The normal of a planar ring by Newell's method (counter-clockwise seen from its tip).
Vec3 ringNormal(const std::vector<Vec3>& ring) {
    // Each edge adds its share of the area projected on the three axis planes, so collinear or
    // repeated corners do no harm. The unit square (0,0), (1,0), (1,1), (0,1) sums to z = 2, twice
    // its area, and so gives +z.
    Vec3 n{0.0f, 0.0f, 0.0f};
    for (size_t i = 0; i < ring.size(); ++i) {
        const Vec3& a = ring[i];
        const Vec3& b = ring[(i + 1) % ring.size()];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return normalised(n);
}

// Texture coordinates of a point on a face: metres along the two axes the face spans most.
Vec2 planarUV(const Vec3& p, const Vec3& n) {
    const float ax = std::fabs(n.x);
    const float ay = std::fabs(n.y);
    const float az = std::fabs(n.z);
    // Projecting along the dominant normal axis keeps the face from collapsing to a line in
    // texture space. On ties z wins, then x.
    if (az >= ax && az >= ay) return {p.x, p.y};
    if (ax >= ay) return {p.y, p.z};
    return {p.x, p.z};
}

// Rodrigues' rotation formula, with the angle in radians. The axis may have any length because it
// is normalised first.
math::Matrix4<float> rotation(const Vec3& axis, float angle) {
    const Vec3 a = normalised(axis);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float t = 1.0f - c;
    math::Matrix4<float> m = math::Matrix4<float>::identity();
    m.at(0, 0) = c + a.x * a.x * t;
    m.at(0, 1) = a.x * a.y * t - a.z * s;
    m.at(0, 2) = a.x * a.z * t + a.y * s;
    m.at(1, 0) = a.y * a.x * t + a.z * s;
    m.at(1, 1) = c + a.y * a.y * t;
    m.at(1, 2) = a.y * a.z * t - a.x * s;
    m.at(2, 0) = a.z * a.x * t - a.y * s;
    m.at(2, 1) = a.z * a.y * t + a.x * s;
    m.at(2, 2) = c + a.z * a.z * t;
    return m;
}

} // namespace

// Selects the triangle part with these names, or creates it. The material counts only on creation;
// selecting an existing part again keeps its first one. The lines flag is part of the match, so a
// triangle part and a line part may share both names.
void ModelBuilder::part(const std::string& mesh, const std::string& subMesh, const std::string& material) {
    for (size_t i = 0; i < mParts.size(); ++i) {
        if (mParts[i].mesh == mesh && mParts[i].subMesh == subMesh && !mParts[i].lines) {
            // An index is kept, not a pointer, because a later push_back may move the parts in
            // memory.
            mCurrent = static_cast<int>(i);
            return;
        }
    }
    mParts.push_back(Part{mesh, subMesh, material, false, {}, {}});
    mCurrent = static_cast<int>(mParts.size()) - 1;
}

// Counterpart of part() for geometry whose indices are read in pairs, as polyline produces them.
void ModelBuilder::linepart(const std::string& mesh, const std::string& subMesh,
                            const std::string& material) {
    for (size_t i = 0; i < mParts.size(); ++i) {
        if (mParts[i].mesh == mesh && mParts[i].subMesh == subMesh && mParts[i].lines) {
            mCurrent = static_cast<int>(i);
            return;
        }
    }
    mParts.push_back(Part{mesh, subMesh, material, true, {}, {}});
    mCurrent = static_cast<int>(mParts.size()) - 1;
}

// Geometry added before any part is selected goes to a default part. The reference is good only
// until another part is created, since that can reallocate mParts.
ModelBuilder::Part& ModelBuilder::current() {
    if (mCurrent < 0) part("model", "body", "blanc");
    return mParts[static_cast<size_t>(mCurrent)];
}

// The new step is multiplied on the right, so it acts in the frame set up by earlier calls: a
// shape is first turned about its local z, then moved by the offset, then carried through the
// older placement.
void ModelBuilder::place(const Vec3& offset, float angleZ) {
    mPlacement = mPlacement * math::Matrix4<float>::makeTranslation(offset) * rotation({0, 0, 1}, angleZ);
}

void ModelBuilder::turnX(float angle) {
    mPlacement = mPlacement * rotation({1, 0, 0}, angle);
}

void ModelBuilder::turnY(float angle) {
    mPlacement = mPlacement * rotation({0, 1, 0}, angle);
}

// Takes local coordinates and returns the vertex's index within the current part, so the index is
// meaningless after switching parts.
uint32_t ModelBuilder::addVertex(const Vec3& localPosition, const Vec3& localNormal, const Vec2& uv) {
    Part& p = current();
    const Vec3 position = mPlacement.transformPoint(localPosition);
    // The zero fourth component keeps translation out of the normal. The placement steps here are
    // rotations and translations, so no inverse transpose is needed.
    const Vec3 normal = normalised(mPlacement.transform({localNormal, 0.0f}).xyz());
    p.vertices.push_back({position, normal, uv});
    return static_cast<uint32_t>(p.vertices.size() - 1);
}

void ModelBuilder::triangle(uint32_t a, uint32_t b, uint32_t c) {
    Part& p = current();
    p.indices.insert(p.indices.end(), {a, b, c});
}

// Adds a flat polygon with its own vertices, so edges shared with neighbouring faces stay sharp.
// The ring must be counter-clockwise seen from outside, as its order sets both normal and winding.
void ModelBuilder::face(const std::vector<Vec3>& ring) {
    if (ring.size() < 3) return;
    const Vec3 n = ringNormal(ring);
    std::vector<uint32_t> ids;
    for (const Vec3& p : ring) ids.push_back(addVertex(p, n, planarUV(p, n)));
    // A fan from the first corner: five corners give (0,1,2), (0,2,3) and (0,3,4). This suits
    // convex rings, or those whose first corner sees the whole outline.
    for (size_t i = 1; i + 1 < ids.size(); ++i) triangle(ids[0], ids[i], ids[i + 1]);
}

// The corners may come in any order, since sorting them per axis keeps the windings below facing
// outwards. Six separate faces give 24 vertices and 12 triangles.
void ModelBuilder::box(const Vec3& a, const Vec3& b) {
    const Vec3 lo{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
    const Vec3 hi{std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
    face({{lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z}}); // bottom
    face({{lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}}); // top
    face({{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}}); // front
    face({{hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}}); // back
    face({{lo.x, hi.y, lo.z}, {lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}}); // left
    face({{hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}}); // right
}

void ModelBuilder::polygon(const std::vector<Vec3>& ring) {
    face(ring);
}

// Sweeps a planar ring along the offset and closes both ends. The offset may point to either side
// of the ring.
void ModelBuilder::prism(const std::vector<Vec3>& ring, const Vec3& offset) {
    if (ring.size() < 3) return;
    // Orient the ring counter-clockwise about the sweep direction.
    std::vector<Vec3> base = ring;
    if (dot(ringNormal(base), offset) < 0.0f) base.assign(ring.rbegin(), ring.rend());
    std::vector<Vec3> top;
    for (const Vec3& p : base) top.push_back(p + offset);
    face(top);
    // The starting end faces against the sweep, so its order is reversed.
    face(std::vector<Vec3>(base.rbegin(), base.rend()));
    for (size_t i = 0; i < base.size(); ++i) {
        const size_t j = (i + 1) % base.size();
        face({base[i], base[j], top[j], top[i]});
    }
}

// Revolves a (radius, height) profile about the vertical axis through the centre. An open profile
// should run from bottom to top, because the direction of travel decides which side counts as
// outside.
void ModelBuilder::lathe(const Vec3& centre, const std::vector<Vec2>& profile, int segments, bool caps) {
    const size_t count = profile.size();
    if (count < 2 || segments < 3) return;
    // Outward normals of the profile's segments in the (radius, height) plane, then one
    // per profile point: the mean of its segments'.
    std::vector<Vec2> segmentNormals;
    for (size_t i = 0; i + 1 < count; ++i) {
        const Vec2 d = profile[i + 1] - profile[i];
        const float l = std::sqrt(d.x * d.x + d.y * d.y);
        // Turning the direction a quarter clockwise gives the outward side: a wall going straight
        // up, (0,1), gets (1,0). A cone side going (-1,1) gets (0.71,0.71), outwards and up.
        segmentNormals.push_back(l > 0.0f ? Vec2{d.y / l, -d.x / l} : Vec2{1.0f, 0.0f});
    }
    // Distance travelled along the profile, used as the v coordinate so that texture is not
    // stretched on slopes.
    std::vector<float> along(count, 0.0f);
    for (size_t i = 1; i < count; ++i) {
        const Vec2 d = profile[i] - profile[i - 1];
        along[i] = along[i - 1] + std::sqrt(d.x * d.x + d.y * d.y);
    }
    // When the ends coincide exactly, both take the mean of the first and last segment normals,
    // which hides the seam in the shading.
    const bool closedProfile = profile.front() == profile.back();
    std::vector<std::vector<uint32_t>> columns;
    // One column more than there are segments: the last lies on the first but carries the u of a
    // full turn. Sharing the first column would squeeze the whole texture backwards into the last
    // segment.
    for (int s = 0; s <= segments; ++s) {
        const float angle = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        const float c = std::cos(angle);
        const float si = std::sin(angle);
        std::vector<uint32_t> column;
        for (size_t i = 0; i < count; ++i) {
            Vec2 n;
            if (i == 0)
                n = closedProfile ? segmentNormals.front() + segmentNormals.back() : segmentNormals.front();
            else if (i == count - 1)
                n = closedProfile ? segmentNormals.front() + segmentNormals.back() : segmentNormals.back();
            else
                n = segmentNormals[i - 1] + segmentNormals[i];
            const float r = profile[i].x;
            const Vec3 position = centre + Vec3{r * c, r * si, profile[i].y};
            // One radius for the whole surface keeps u equal up each column. The added 0.05 keeps
            // u from being zero everywhere when both end radii are zero.
            const float mean = 0.5f * (profile.front().x + profile.back().x) + 0.05f;
            column.push_back(
                addVertex(position, normalised({n.x * c, n.x * si, n.y}), {angle * mean, along[i]}));
        }
        columns.push_back(column);
    }
    for (int s = 0; s < segments; ++s) {
        for (size_t i = 0; i + 1 < count; ++i) {
            const uint32_t a = columns[s][i];
            const uint32_t b = columns[s + 1][i];
            const uint32_t c = columns[s + 1][i + 1];
            const uint32_t d = columns[s][i + 1];
            // A point of the profile on the axis makes a triangle, not a quad.
            if (profile[i].x > 0.0f) triangle(a, b, c);
            if (profile[i + 1].x > 0.0f) triangle(a, c, d);
        }
    }
    if (!caps) return;
    // Caps go through face and get their own vertices, which keeps the rim sharp. circle runs
    // counter-clockwise seen from above, so the lower cap is reversed. An end on the axis needs no
    // cap.
    const auto disc = [&](const Vec2& at, bool up) {
        if (at.x <= 0.0f) return;
        std::vector<Vec3> ring = circle(centre + Vec3{0.0f, 0.0f, at.y}, at.x, segments);
        if (!up) std::reverse(ring.begin(), ring.end());
        face(ring);
    };
    disc(profile.front(), false);
    disc(profile.back(), true);
}

void ModelBuilder::cylinder(const Vec3& base, float radius, float height, int segments) {
    lathe(base, {{radius, 0.0f}, {radius, height}}, segments);
}

void ModelBuilder::cone(const Vec3& base, float bottomRadius, float topRadius, float height, int segments) {
    lathe(base, {{bottomRadius, 0.0f}, {topRadius, height}}, segments);
}

// Builds an upright cylinder of length l in a temporary frame that starts at a and has its z axis
// towards b. Coinciding ends add nothing.
void ModelBuilder::tube(const Vec3& a, const Vec3& b, float radius, int segments) {
    const Vec3 d = b - a;
    const float l = length(d);
    if (l <= 0.0f) return;
    const Vec3 dir = d * (1.0f / l);
    const math::Matrix4<float> saved = mPlacement;
    mPlacement = mPlacement * math::Matrix4<float>::makeTranslation(a);
    // The cross product of z and the direction is the axis that tips one onto the other, and dir.z
    // is the cosine of the angle. For a direction of +x the axis is +y and the angle 90 degrees.
    const Vec3 axis = cross({0.0f, 0.0f, 1.0f}, dir);
    // Near vertical the cross product is too short to give an axis. Upwards needs no turn, and
    // downwards takes a half turn about x. The clamp keeps rounding from pushing acos out of its
    // domain.
    if (length(axis) > 1e-6f)
        mPlacement = mPlacement * rotation(axis, std::acos(std::clamp(dir.z, -1.0f, 1.0f)));
    else if (dir.z < 0.0f)
        mPlacement = mPlacement * rotation({1.0f, 0.0f, 0.0f}, kPi);
    cylinder({0.0f, 0.0f, 0.0f}, radius, l, segments);
    // Restoring the placement keeps the temporary frame from leaking into the shapes that follow.
    mPlacement = saved;
}

// Builds a grid of columns from pole to pole, with a repeated seam column as in lathe. The radii
// must be non-zero because the normals divide by them, and rings must be at least 2 for any
// triangle to appear.
void ModelBuilder::ellipsoid(const Vec3& centre, const Vec3& radii, int rings, int segments) {
    std::vector<std::vector<uint32_t>> columns;
    for (int s = 0; s <= segments; ++s) {
        const float theta = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        std::vector<uint32_t> column;
        for (int r = 0; r <= rings; ++r) {
            // From the bottom pole (phi = pi) to the top one (phi = 0).
            const float phi = kPi * (1.0f - static_cast<float>(r) / static_cast<float>(rings));
            const Vec3 position =
                centre + Vec3{radii.x * std::sin(phi) * std::cos(theta),
                              radii.y * std::sin(phi) * std::sin(theta), radii.z * std::cos(phi)};
            // The gradient of the ellipsoid equation gives the true surface normal; the direction
            // from the centre would be right only for a sphere.
            const Vec3 n = normalised({(position.x - centre.x) / (radii.x * radii.x),
                                       (position.y - centre.y) / (radii.y * radii.y),
                                       (position.z - centre.z) / (radii.z * radii.z)});
            column.push_back(addVertex(position, n, {theta * radii.x, (kPi - phi) * radii.z}));
        }
        columns.push_back(column);
    }
    for (int s = 0; s < segments; ++s) {
        for (int r = 0; r < rings; ++r) {
            const uint32_t a = columns[s][r];
            const uint32_t b = columns[s + 1][r];
            const uint32_t c = columns[s + 1][r + 1];
            const uint32_t d = columns[s][r + 1];
            // At the poles one side of the quad shrinks to a point, so one triangle is dropped
            // there. With 4 rings and 8 segments that leaves 6 triangles per segment, 48 in all.
            if (r > 0) triangle(a, b, c);
            if (r + 1 < rings) triangle(a, c, d);
        }
    }
}

void ModelBuilder::torus(const Vec3& centre, float majorRadius, float minorRadius, int majorSegments,
                         int minorSegments) {
    std::vector<Vec2> profile;
    for (int i = 0; i <= minorSegments; ++i) {
        // Starts at the inner edge and passes underneath, outside and over the top. This direction
        // makes lathe's normals point away from the tube's centre line.
        const float phi = -kPi + 2.0f * kPi * static_cast<float>(i) / static_cast<float>(minorSegments);
        profile.push_back({majorRadius + minorRadius * std::cos(phi), minorRadius * std::sin(phi)});
    }
    // Sine and cosine at -pi and pi differ slightly in floating point, so the end is copied to
    // pass lathe's exact test for a closed profile. Caps are off because discs would seal the
    // hole.
    profile.back() = profile.front();
    lathe(centre, profile, majorSegments, false);
}

// Select a line part first: the indices added are pairs, and writeObj would read them as triples
// in a triangle part. Three closed points give (0,1), (1,2), (2,0).
void ModelBuilder::polyline(const std::vector<Vec3>& points, bool closed) {
    if (points.size() < 2) return;
    std::vector<uint32_t> ids;
    // The normal and texture coordinates are fillers, since writeObj writes just positions for
    // line parts.
    for (const Vec3& p : points) ids.push_back(addVertex(p, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f}));
    Part& p = current();
    for (size_t i = 0; i + 1 < ids.size(); ++i) p.indices.insert(p.indices.end(), {ids[i], ids[i + 1]});
    if (closed) p.indices.insert(p.indices.end(), {ids.back(), ids.front()});
}

// Returns segments + 1 points, both ends included, in the horizontal plane of the centre. Angles
// are in radians, and a smaller end angle runs clockwise. segments must be positive, as it
// divides.
std::vector<Vec3> ModelBuilder::arc(const Vec3& centre, float radius, float from, float to, int segments) {
    std::vector<Vec3> points;
    for (int i = 0; i <= segments; ++i) {
        const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(segments);
        points.push_back(centre + Vec3{radius * std::cos(a), radius * std::sin(a), 0.0f});
    }
    return points;
}

std::vector<Vec3> ModelBuilder::circle(const Vec3& centre, float radius, int segments) {
    std::vector<Vec3> points = arc(centre, radius, 0.0f, 2.0f * kPi, segments);
    // The point at a full turn repeats the first one. Rings close implicitly, so keeping it would
    // add a zero-length edge.
    points.pop_back();
    return points;
}

// Shifts the finished vertices of all parts after placement. mPlacement is unchanged, so geometry
// added later is not shifted; call this once the model is complete.
void ModelBuilder::translateAll(const Vec3& offset) {
    for (Part& part : mParts)
        for (Vertex& v : part.vertices) v.position = v.position + offset;
}

// Builds both texts in memory first, so an unknown material fails before anything is written. On
// failure it returns false and writes through error, which must then point to a string.
bool ModelBuilder::writeObj(const std::string& folder, const std::string& stem, std::string* error) const {
    std::string obj = "# Generated by velmora_data_generator\nmtllib " + stem + ".mtl\n";
    std::string mtl = "# Generated by velmora_data_generator\n";
    std::set<std::string> written;
    // OBJ numbers vertices from 1 across the whole file, separately for positions, texture
    // coordinates and normals. Line parts advance positions alone: after a line part with 4
    // vertices, vertex 0 of the next triangle part is written as 5/1/1.
    size_t positions = 0;
    size_t texCoords = 0;
    size_t normals = 0;
    char line[256];
    for (const Part& part : mParts) {
        // Skipped parts write no vertices, so the counters must stay put too.
        if (part.indices.empty()) continue;
        // Several parts may share a material, but its definition goes into the library once.
        if (written.insert(part.material).second) {
            const ModelMaterial* material = findModelMaterial(part.material);
            if (!material) {
                *error = "unknown model material \"" + part.material + "\" in " + stem;
                return false;
            }
            mtl += material->mtl();
        }
        obj += "o " + part.mesh + "/" + part.subMesh + "\nusemtl " + part.material + "\n";
        for (const Vertex& v : part.vertices) {
            std::snprintf(line, sizeof line, "v %.6f %.6f %.6f\n", v.position.x, v.position.y, v.position.z);
            obj += line;
        }
        if (part.lines) {
            for (size_t i = 0; i + 1 < part.indices.size(); i += 2) {
                std::snprintf(line, sizeof line, "l %zu %zu\n", positions + part.indices[i] + 1,
                              positions + part.indices[i + 1] + 1);
                obj += line;
            }
            positions += part.vertices.size();
            continue;
        }
        for (const Vertex& v : part.vertices) {
            std::snprintf(line, sizeof line, "vt %.5f %.5f\n", v.uv.x, v.uv.y);
            obj += line;
        }
        for (const Vertex& v : part.vertices) {
            std::snprintf(line, sizeof line, "vn %.5f %.5f %.5f\n", v.normal.x, v.normal.y, v.normal.z);
            obj += line;
        }
        for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
            obj += "f";
            for (size_t k = 0; k < 3; ++k) {
                const size_t id = part.indices[i + k];
                std::snprintf(line, sizeof line, " %zu/%zu/%zu", positions + id + 1, texCoords + id + 1,
                              normals + id + 1);
                obj += line;
            }
            obj += "\n";
        }
        // Advance only after the part's faces are written, since they use the counts of the parts
        // before it.
        positions += part.vertices.size();
        texCoords += part.vertices.size();
        normals += part.vertices.size();
    }
    const std::string base = folder + "/" + stem;
    if (!platform::FileHelper::saveFile(base + ".obj", obj) ||
        !platform::FileHelper::saveFile(base + ".mtl", mtl)) {
        *error = "cannot write " + base + ".obj";
        return false;
    }
    return true;
}

} // namespace tools
