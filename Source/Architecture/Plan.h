#pragma once
// The background plan image of the storey. Owned by its storey; its constructor
// registers it there as its last step. Main thread only.

#include "Architecture/Element.h"

namespace arch {

class Plan : public Element {
public:
    Plan(Storey* storey, Id id);

    const Plan* asPlan() const override { return this; }
    Plan* asPlan() override { return this; }

protected:
    math::AABB3<float> computeAABB() override { return {}; }
};

} // namespace arch
