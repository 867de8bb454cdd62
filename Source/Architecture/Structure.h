#pragma once
// The common base of rooms and wall pieces: an element with a height that can list
// the control points it stands on and the node lists it is made of. Abstract; owned by
// its storey like every element. Main thread only.

#include <vector>

#include "Architecture/Element.h"

namespace proto::arch {
class Structure;
}

namespace arch {

class Structure : public Element {
public:
    const Structure* asStructure() const override { return this; }
    Structure* asStructure() override { return this; }

    virtual float height() = 0;
    // Appends the control points the structure stands on.
    virtual void appendControlPoints(std::vector<ControlPoint*>& out) = 0;
    // Appends the node lists the structure is made of.
    virtual void appendNodeLists(std::vector<NodeList*>& out) = 0;

    // Writes `super` (the element part); the old height field is never written.
    void save(proto::arch::Structure* message) const;
    // Reads the element part from `super` (an empty element when absent); the old
    // height field is ignored.
    void load(const proto::arch::Structure& message);

protected:
    Structure(Storey* storey, Id id);
};

} // namespace arch
