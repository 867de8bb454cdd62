#pragma once
// A furniture or opening object placed in the building. Owned by its storey; its
// constructor registers it there as its last step. Main thread only.

#include "Architecture/Element.h"

namespace arch {

class Object : public Element {
public:
    Object(Storey* storey, Id id);

    const Object* asObject() const override { return this; }
    Object* asObject() override { return this; }

protected:
    math::AABB3<float> computeAABB() override { return {}; }
};

} // namespace arch
