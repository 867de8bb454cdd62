#pragma once
// The entity of one electric wire (kind eTypeElement | eTypeWire). The wire shows only in
// the plan view, in the overlay: a thin line 10 above the wire, red, or in the skin's
// accent colour while the wire is selected (red again in a captured thumbnail), and along
// it an invisible band, a few pixels wide on screen whatever the zoom, that makes the wire
// easy to touch. Line and band are pickable, and the entity selectable, when the entity is
// made on its site's active storey node.
//
// It also carries the two nodes, under the site's node, that the scene manager's wire
// grips hang the translation grips of the wire's start and end on.
//
// Nothing dragged from the catalogue can be dropped on a wire. Nothing of it is saved: it
// is rebuilt from the model. Made and deleted by the storey node; its node is hung under
// the site's node by the storey node. Main thread, with the GL context current for its
// per-frame update.

#include <cstdint>
#include <memory>

#include "Core/Entities/ElementEntity.h"
#include "Utilities/Property.h"

namespace arch {
class Wire;
}

namespace engine3D {
class SceneNode;
}

namespace core {

class WireEntity : public ElementEntity {
public:
    // The line's height above the wire.
    static constexpr float kLineLift = 10.0f;
    // The render layer of line and band: the overlay, drawn last without depth test.
    static constexpr std::uint16_t kOverlayMask = 64;

    WireEntity(arch::Wire* wire, StoreyNode* storeyNode);
    // Takes both grip nodes from under the site's node and deletes them, then leaves its
    // node and deletes it.
    ~WireEntity() override;

    // The wire, read through `elementBinding` (so with dependency recording); null once it
    // is gone.
    arch::Wire* wire();

    // "wireLine", the visible line, and "wirePickingLine", the band.
    SubEntity* lineSubEntity() const { return mLine; }
    SubEntity* pickingSubEntity() const { return mPickingLine; }
    // The node the grip of the wire's start (0) or end (1) hangs on.
    engine3D::SceneNode* gripNode(int end) const { return end == 0 ? mGripNodeA.get() : mGripNodeB.get(); }

    WireEntity* asWireEntity() override { return this; }
    const WireEntity* asWireEntity() const override { return this; }

    // Nothing is dropped on a wire.
    bool acceptsDrop(SubEntity* subEntity, const math::Vector3<float>& point, const MaterialPtr& material,
                     bool quiet) override;
    bool dragEntered(SubEntity* subEntity, const math::Vector3<float>& point, const MaterialPtr& material,
                     bool quiet) override;
    void dragExited(SubEntity*, const math::Vector3<float>&, const MaterialPtr&, bool) override {}
    void dropped(SubEntity*, const math::Vector3<float>&, const MaterialPtr&, bool) override {}
    void dragMoved(SubEntity*, const math::Vector3<float>&, const MaterialPtr&, bool) override {}
    // The colour follows the selection through `renderingStateDirtyBinding`.
    void onSelected() override {}
    void onUnselected() override {}

    // Reads `lineEntityDirtyBinding`, then `renderingStateDirtyBinding`, then runs the
    // element entity's update.
    void updateApplicationEditionModeState(EEditionModeState mode, float elapsed, float spare) override;

private:
    std::uint32_t lineEntityDirtyBindingFunction();
    std::uint32_t renderingStateDirtyBindingFunction();

    SubEntity* mLine = nullptr;
    SubEntity* mPickingLine = nullptr;
    std::unique_ptr<engine3D::SceneNode> mGripNodeA;
    std::unique_ptr<engine3D::SceneNode> mGripNodeB;
    std::unique_ptr<engine3D::SceneNode> mNode;

public:
    // Dirty counter: shows or hides line and band, and builds or refills both from the
    // wire's ends and the screen scale.
    utilities::Property<std::uint32_t, WireEntity, &WireEntity::lineEntityDirtyBindingFunction,
                        &WireEntity::emptySlot>
        lineEntityDirtyBinding{this};
    // Dirty counter: the line's colour.
    utilities::Property<std::uint32_t, WireEntity, &WireEntity::renderingStateDirtyBindingFunction,
                        &WireEntity::emptySlot>
        renderingStateDirtyBinding{this};
};

} // namespace core
