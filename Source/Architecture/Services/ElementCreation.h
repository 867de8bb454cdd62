#pragma once
// How loading makes the plan image and the objects: through the scene, which must see
// them made its own way. The scene computes an object's model box from its model's
// meshes and a plan image's box from its scale before handing them to the storey's
// creation operations, with or without command. The scene implements it and registers
// it in ModelServices at start-up; tests pass a fake. Without it the loader makes both
// through the storey itself, the object without a model box and the plan without a box.
// Main thread only.

#include "Math/AABB3.h"
#include "Math/Vector2.h"

namespace arch {

class Object;
class Plan;
class Storey;
struct ObjectSnapshot;
struct PlanSnapshot;

class ElementCreation {
public:
    virtual ~ElementCreation() = default;

    // Gives the snapshot the model box of its type name's model, then makes the object
    // through Storey::createObject (withCommand) or createObjectWithoutCommand. Null
    // when the scene cannot make it (no such model).
    virtual Object* createObject(Storey& storey, ObjectSnapshot snapshot, bool withCommand) = 0;
    // Gives the snapshot the extent planBoxForScale spans, then makes the plan through
    // Storey::createPlan (withCommand) or createPlanWithoutCommand.
    virtual Plan* createPlan(Storey& storey, PlanSnapshot snapshot, bool withCommand) = 0;
};

// The box a plan image of scale `echelle` spans in its own space, centred on its origin
// and flat: half the scale either way, or a quarter with high-density images (whose
// pixels are half as large).
inline math::AABB3<float> planBoxForScale(const math::Vector2<float>& echelle, bool highDensityImages) {
    const float factor = highDensityImages ? 0.25f : 0.5f;
    const math::Vector2<float> e{echelle.x * factor, echelle.y * factor};
    return math::AABB3<float>({-e.x, -e.y, 0.0f}, {e.x, e.y, 0.0f});
}

} // namespace arch
