#pragma once
// An electric wire drawn in the building. Owned by its storey; its constructor registers
// it there as its last step. Main thread only.

#include "Architecture/Element.h"

namespace arch {

class Wire : public Element {
public:
    Wire(Storey* storey, Id id);

    const Wire* asWire() const override { return this; }
    Wire* asWire() override { return this; }

protected:
    math::AABB3<float> computeAABB() override { return {}; }
};

} // namespace arch
