#pragma once
// A point of the plan where wall paths meet: nodes of several node lists register on it,
// and the wall pieces are built between control points. Owned by its storey. Its type
// mask stays 1. Main thread only.

#include <vector>

#include "Architecture/Element.h"

namespace arch {

class ControlPoint : public Element {
public:
    ControlPoint(Storey* storey, Id id);

    const ControlPoint* asControlPoint() const override { return this; }
    ControlPoint* asControlPoint() override { return this; }
    // The wall pieces that start or end here, by increasing altitude.
    const std::vector<Wall*>& walls() { return walls_; }

protected:
    math::AABB3<float> computeAABB() override { return {}; }

private:
    std::vector<Wall*> walls_;
};

} // namespace arch
