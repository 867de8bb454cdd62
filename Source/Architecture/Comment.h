#pragma once
// A numbered comment placed in the building. Owned by its storey; its constructor
// registers it there as its last step. Main thread only.

#include "Architecture/Element.h"

namespace arch {

class Comment : public Element {
public:
    Comment(Storey* storey, Id id);

    const Comment* asComment() const override { return this; }
    Comment* asComment() override { return this; }

protected:
    math::AABB3<float> computeAABB() override { return {}; }
};

} // namespace arch
