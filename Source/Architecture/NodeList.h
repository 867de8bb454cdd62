#pragma once
// A wall path or room contour: a chain of nodes at one altitude, open or closed. Owned
// by its storey. Main thread only.

#include "Architecture/Element.h"

namespace arch {

class NodeList : public Element {
public:
    NodeList(Storey* storey, Id id);

    const NodeList* asNodeList() const override { return this; }
    NodeList* asNodeList() override { return this; }

protected:
    math::AABB3<float> computeAABB() override { return {}; }
};

} // namespace arch
