#pragma once
// Solids for the cut and cap tests: boxes as volumes and as closed, outward-facing
// triangle lists, and the measures that tell a triangle list is a closed solid.

#include <array>
#include <vector>

#include "Math/Vector3.h"
#include "Math/VolumeClipping.h"

namespace engine3D::testing {

using Vec3 = math::Vector3<float>;

// The box from lo to hi as six planes (-x, +x, -y, +y, -z, +z), positive side outside.
inline math::ConvexVolume boxVolume(const Vec3& lo, const Vec3& hi) {
    return {{{-1, 0, 0}, lo.x}, {{1, 0, 0}, -hi.x}, {{0, -1, 0}, lo.y},
            {{0, 1, 0}, -hi.y}, {{0, 0, -1}, lo.z}, {{0, 0, 1}, -hi.z}};
}

// The box's surface as twelve triangles, counter-clockwise seen from outside.
inline std::vector<Vec3> boxTriangles(const Vec3& lo, const Vec3& hi) {
    const std::array<std::array<Vec3, 4>, 6> faces = {{
        {{{lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z}}},
        {{{hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}}},
        {{{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}}},
        {{{lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}}},
        {{{lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z}}},
        {{{lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}}},
    }};
    std::vector<Vec3> out;
    for (const auto& c : faces) out.insert(out.end(), {c[0], c[1], c[2], c[2], c[3], c[0]});
    return out;
}

// The sum of the triangles' area vectors: zero for a closed surface.
inline math::Vector3<double> areaVectorSum(const std::vector<Vec3>& triangles) {
    math::Vector3<double> sum;
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const Vec3 n = (triangles[i + 1] - triangles[i]).cross(triangles[i + 2] - triangles[i]);
        sum += math::Vector3<double>{n.x, n.y, n.z} * 0.5;
    }
    return sum;
}

// The volume a closed, outward-facing surface encloses.
inline double signedVolume(const std::vector<Vec3>& triangles) {
    double sum = 0;
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const Vec3& a = triangles[i];
        const Vec3& b = triangles[i + 1];
        const Vec3& c = triangles[i + 2];
        sum +=
            (static_cast<double>(a.x) * (static_cast<double>(b.y) * c.z - static_cast<double>(b.z) * c.y) +
             static_cast<double>(a.y) * (static_cast<double>(b.z) * c.x - static_cast<double>(b.x) * c.z) +
             static_cast<double>(a.z) * (static_cast<double>(b.x) * c.y - static_cast<double>(b.y) * c.x)) /
            6.0;
    }
    return sum;
}

} // namespace engine3D::testing
