#pragma once
// Despite its name, not a floor plan: the picture shown under the drawing to trace over.
//
// The background plan image of the storey: an image placed by a transform, with its
// extent in its own frame (from its scale, "echelle"), its image ratio and its opacity.
// The picture itself lives in the project package, not here. The storey holds at most
// one. Owned by its storey; its constructor registers it there as its last step, which
// replaces any earlier plan. Main thread only.

#include <string>

#include "Architecture/Element.h"
#include "Math/AABB3.h"
#include "Math/Transform3.h"
#include "Math/Vector2.h"
#include "Utilities/BasicProperty.h"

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

    // Read with dependency recording.
    const math::Transform3<float>& transform() { return transform_.get(); }
    float opacity() { return opacity_.get(); }
    // The image's extent in its own frame: half the scale each way in x and y, flat in z.
    const math::AABB3<float>& localAABB() { return localAABB_.get(); }
    const std::string& typeName() const { return typeName_; }
    const math::Vector2<float>& echelle() const { return echelle_; }
    float imageRatio() const { return imageRatio_; }

    // Store and notify only on a change (components compared exactly).
    void setTransformWithoutCommand(const math::Transform3<float>& transform) { transform_.set(transform); }
    void setOpacityWithoutCommand(float opacity) { opacity_.set(opacity); }

    // Undoable; each pushes its command even when the value is the current one.
    void setTransform(const math::Transform3<float>& transform);
    void setOpacity(float opacity);

    // Writes the element part, transform, type name, scale, image ratio and opacity.
    void save(proto::arch::Plan* message);
    // Reads the type name, the element part, the transform (from the old 2D placement
    // when the message has one, at the element's old altitude; the identity when it has
    // no placement at all), the extent from the old 2D box when present, the scale, the
    // image ratio and the opacity.
    void load(const proto::arch::Plan& message);

protected:
    // The extent placed by the transform; empty when the extent is.
    math::AABB3<float> computeAABB() override;

private:
    utilities::BasicProperty<math::Transform3<float>, Plan, &Plan::emptySlot> transform_{this};
    // A property rather than a plain value so that the box follows a load.
    utilities::BasicProperty<math::AABB3<float>, Plan, &Plan::emptySlot> localAABB_{this};
    std::string typeName_;
    math::Vector2<float> echelle_{1.0f, 1.0f};
    float imageRatio_ = 1.0f;
    utilities::BasicProperty<float, Plan, &Plan::emptySlot> opacity_{this, 1.0f};
};

} // namespace arch
