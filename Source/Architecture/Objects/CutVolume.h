#pragma once
// A cut volume of an object model: a named volume that the model cuts out of the walls,
// slabs or roof pans around it (a window's opening, a roof's pans). The scene reads the
// volumes from the model file and hands them to the model through its booleans seam,
// one list per model; the object code reads the roof pans among them and offers the
// volumes as surfaces. Polygons are in model coordinates (metres, z up). A plain value
// type.

#include <cstdint>
#include <string>
#include <vector>

#include "Math/MultiPolygon.h"
#include "Math/Plane.h"
#include "Math/Ring3.h"
#include "Math/Transform3.h"

namespace arch {

struct CutVolume {
    // The kind of volume; the object code tells roof pans apart only.
    static constexpr std::int32_t kRoofPan = 4;

    std::int32_t kind = 0;
    std::string name;
    // Rings of 3D points in model coordinates.
    std::vector<math::Ring3<float>> polygons;
    // The plane of the volume's surface in model coordinates.
    math::Plane<float> plane;

    // Appends one polygon per ring, each point placed by `transform` and its z dropped;
    // a ring that comes out clockwise is reversed.
    void appendPolygons2D(const math::Transform3<float>& transform, math::MultiPolygon<>& out) const;
    // The plane placed by `transform` (its matrix of translation, rotation and scale).
    math::Plane<float> placedPlane(const math::Transform3<float>& transform) const;
};

} // namespace arch
