#pragma once
// The saved state of the background plan image, by value: what its create and destroy
// commands keep and what the storey makes a plan from.

#include <string>

#include "Architecture/ElementSnapshot.h"
#include "Math/AABB3.h"
#include "Math/Transform3.h"
#include "Math/Vector2.h"

namespace arch {

class Plan;

struct PlanSnapshot {
    PlanSnapshot() : element(Id(), eElementTypePlan, nullptr) {}
    // Copies the plan's values.
    // Defined in Plan.cpp, beside the element's other members.
    explicit PlanSnapshot(Plan& plan);

    ElementSnapshot element;
    math::Transform3<float> transform;
    math::AABB3<float> localAABB;
    std::string typeName;
    math::Vector2<float> echelle{1.0f, 1.0f};
    float imageRatio = 1.0f;
    float opacity = 1.0f;
};

} // namespace arch
