#pragma once
// The entity of one electric wire drawn on the plan (kind eTypeElement | eTypeWire). For
// now it is the bare entity: bound to its wire, hanging in the scene through a node of its
// own that the storey node puts under the site's node, selectable when made on the active
// storey node; it shows nothing yet.
//
// Made and deleted by the storey node. Main thread only.

#include <memory>

#include "Core/Entities/ElementEntity.h"

namespace arch {
class Wire;
}

namespace engine3D {
class SceneNode;
}

namespace core {

class WireEntity : public ElementEntity {
public:
    WireEntity(arch::Wire* wire, StoreyNode* storeyNode);
    // Leaves its node and deletes it.
    ~WireEntity() override;

    WireEntity* asWireEntity() override { return this; }
    const WireEntity* asWireEntity() const override { return this; }

private:
    std::unique_ptr<engine3D::SceneNode> mNode;
};

} // namespace core
