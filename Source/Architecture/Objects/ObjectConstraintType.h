#pragma once
// The catalogue's constraint type of an object model: how an object of that model rests,
// attaches and snaps. The catalogue supplies the value per model and an object keeps it
// for its lifetime; it is saved with the object as a plain number, so the values are
// fixed.

#include <cstdint>

namespace arch {

enum ObjectConstraintType : std::int32_t {
    // On floors and on other objects; may be put against a wall side (then at the wall's
    // floor level) or against another object's side. Free-standing furniture.
    eObjectConstraintTypeFloor = 0,
    // Treated as eObjectConstraintTypeFloor; the catalogue gives it to small items
    // (ornaments, lamps) that usually stand on furniture.
    eObjectConstraintTypeFloorItem = 1,
    // Set into a wall (doors, windows): attached to the wall's centre surface and shown
    // only while its wall is.
    eObjectConstraintTypeInWall = 2,
    // Hung from a room's ceiling and shown only while that ceiling is.
    eObjectConstraintTypeCeiling = 3,
    // On floors, attached to rooms only (rugs).
    eObjectConstraintTypeRoomFloor = 4,
    // Roof models: no automatic constraint; they snap to the walls' roof edges, other
    // objects and roof pans, carry the slabs and gables under them, cut the top slab of
    // the rooms below, and take the objects resting on them along when destroyed.
    eObjectConstraintTypeRoof = 5,
    // Like eObjectConstraintTypeInWall, and may also rest on a room's top slab (floor
    // openings).
    eObjectConstraintTypeInWallOrTopSlab = 6,
    // Rests on one surface only.
    eObjectConstraintTypeSingleSurface = 7,
    // Against a wall side at its own altitude, kept within the wall's height.
    eObjectConstraintTypeOnWall = 8,
    // Keeps only the yaw of a surface's orientation and follows the roof pans (roof
    // windows).
    eObjectConstraintTypeRoofPan = 9,
    // Keeps only the yaw of a surface's orientation and is placed as a point.
    eObjectConstraintTypePoint = 10,
};

} // namespace arch
