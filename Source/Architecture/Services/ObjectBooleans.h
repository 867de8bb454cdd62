#pragma once
// What the model asks of the scene's boolean volumes, the invisible volumes of the
// catalogue models by which objects cut the building: the cut volumes of the roof objects
// that meet a room (they clip the top of its top slab), an object's floor or ceiling
// cut-outs projected on the plan (they are left out of a room's areas), and the cut
// volumes of a model as the model file holds them (roofs offer them as surfaces and
// follow their roof pans). The scene manager
// implements it and registers it in ModelServices at start-up; tests pass a fake. Reads
// record their dependencies, so a computed value built on an answer follows the scene.
// Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "Architecture/Objects/CutVolume.h"
#include "Math/AABB3.h"
#include "Math/MultiPolygon.h"
#include "Math/Transform3.h"
#include "Math/VolumeClipping.h"

namespace arch {

class Object;

// The kinds of boolean volumes a model carries that the model asks about.
enum EObjectBooleanKind : std::int32_t {
    // Openings in the ceiling (model meshes named "b_ceiling...").
    eObjectBooleanCeiling = 1,
    // Openings in the floor ("b_floor...", "b_piscine...").
    eObjectBooleanFloor = 2,
};

class ObjectBooleans {
public:
    virtual ~ObjectBooleans() = default;

    // Appends the cut volumes of the roof booleans of those `objects` that are roof
    // objects, meet `box` and stand more than 0.001 above its bottom: the volumes that
    // remove what they hold to `cutting`, those that keep what they hold to `protecting`.
    // Each volume is a list of planes with its outside on their positive side.
    virtual void roofCutVolumes(const std::vector<Object*>& objects, const math::AABB3<float>& box,
                                std::vector<math::ConvexVolume>& cutting,
                                std::vector<math::ConvexVolume>& protecting) = 0;

    // Appends to `volumes` one entry per boolean volume of `kind` of the object's model,
    // in model order: its polygons in plan space when the model is placed by `transform`
    // (counter-clockwise outer rings). Nothing for an object without a model in the
    // scene or without such a volume.
    virtual void cutOuts(Object* object, EObjectBooleanKind kind, const math::Transform3<float>& transform,
                         std::vector<math::MultiPolygon<>>& volumes) = 0;

    // The cut volumes of the model of that catalogue type name, in model order and model
    // coordinates; empty for a model without any. The scene keys them by the model's file
    // ("Database/Models/<type name>.mod"). The vector stays valid until the scene loads
    // the model again, which an answer read inside a computed value follows.
    virtual const std::vector<CutVolume>& cutVolumesOfModel(const std::string& typeName) = 0;
};

} // namespace arch
