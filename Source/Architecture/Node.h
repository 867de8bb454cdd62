#pragma once
// One point of a wall path (a node list), standing on a control point. Owned by its
// storey. Main thread only.

#include "Architecture/Element.h"

namespace arch {

class Node : public Element {
public:
    Node(Storey* storey, Id id);

    const Node* asNode() const override { return this; }
    Node* asNode() override { return this; }

protected:
    math::AABB3<float> computeAABB() override { return {}; }
};

} // namespace arch
