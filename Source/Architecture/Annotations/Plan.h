#pragma once
// Despite its name, not a floor plan: the picture shown under the drawing to trace over.
//
// The background plan image of the storey: an image placed by a transform, with its
// scale ("echelle"), image ratio and opacity. The storey holds at most one. Owned by its
// storey; its constructor registers it there as its last step, which replaces any
// earlier plan. Main thread only.

#include <string>

#include "Architecture/Element.h"
#include "Math/AABB3.h"
#include "Math/Transform3.h"
#include "Math/Vector2.h"

namespace proto::arch {
class Plan;
}

namespace arch {

struct PlanSnapshot;

class Plan : public Element {
public:
    // With the values of `values` (its element part is not read).
    Plan(Storey* storey, Id id, const PlanSnapshot& values);
    Plan(Storey* storey, Id id);

    const Plan* asPlan() const override { return this; }
    Plan* asPlan() override { return this; }

    const math::Transform3<float>& transform() const { return transform_; }
    const math::AABB3<float>& box() const { return box_; }
    const std::string& typeName() const { return typeName_; }
    const math::Vector2<float>& echelle() const { return echelle_; }
    float imageRatio() const { return imageRatio_; }
    float opacity() const { return opacity_; }

    // Writes the element part, transform, type name, scale, image ratio and opacity.
    void save(proto::arch::Plan* message);

protected:
    math::AABB3<float> computeAABB() override { return box_; }

private:
    math::Transform3<float> transform_;
    math::AABB3<float> box_;
    std::string typeName_;
    math::Vector2<float> echelle_{1.0f, 1.0f};
    float imageRatio_ = 1.0f;
    float opacity_ = 1.0f;
};

} // namespace arch
