#pragma once
// The base of everything the scene shows and the user can touch: the entities of model
// elements, the manipulator grips, dimension lines, the grid, the ground, the plan
// background and text labels. An entity is a movable object that owns named parts, its
// sub-entities, each holding the renderables, the material and the lights of one visual
// piece. The base gives every entity:
// - a kind bit set (EType) that tools filter touches by; the base never reads it;
// - the selectable and draggable flags and the reactive state (selected, drop target);
// - the hooks the selection tool and the material drag-and-drop call, with defaults;
// - lights and material parameters forwarded to every sub-entity;
// - the box of its sub-entities, and the per-frame update that places their renderables.
//
// Sub-entities are kept in an array sorted by name (SubEntityMap); every operation that
// visits them all does so in ascending byte order of the names. Names are unique within an
// entity.
//
// Lifecycle: the most derived class calls this constructor with its kind, creates its
// sub-entities, then attaches itself to a scene node. Its owner (storey node, site, scene
// manager or grip holder) deletes it through the virtual destructor, which deletes the
// sub-entities in name order (and with them their renderables); the movable object then
// leaves its node if still attached. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Core/Entities/SubEntityMap.h"
#include "Core/Services/EditorHost.h"
#include "Engine3D/SceneGraph/MovableObject.h"
#include "Math/AABB3.h"
#include "Math/Vector2.h"
#include "Math/Vector3.h"
#include "Utilities/BasicProperty.h"
#include "Utilities/Property.h"
#include "Utilities/ReadGate.h"

namespace engine3D {
class GUILocatedEvent;
class Light;
class Material;
} // namespace engine3D

namespace core {

class SubEntity;

class Entity : public engine3D::MovableObject {
public:
    // The kind bits.
    enum EType : std::uint32_t {
        // A model element, or a scene-level entity.
        eTypeElement = 0x1,
        // A manipulator grip.
        eTypeGrip = 0x2,
        eTypeText = 0x4,
        eTypeBackground = 0x8,
        eTypeGrid = 0x10,
        eTypeGround = 0x20,
        eTypeCotation = 0x100,
        // A wall or wire translation grip.
        eTypeTranslateGripWall = 0x200,
        // Ored into eTypeElement by control points.
        eTypeControlPoint = 0x400,
        // Replaces eTypeGrip on the translate grip of the room grips.
        eTypeRoomMoveGrip = 0x800,
        // Ored into eTypeElement by wires.
        eTypeWire = 0x1000,
    };
    // The bits of `state`.
    enum EState : std::uint32_t {
        eStateSelected = 0x1,
        // Under a dragged catalogue material.
        eStateDropTarget = 0x4,
    };

    using SubEntityMap = core::SubEntityMap;
    using MaterialPtr = std::shared_ptr<engine3D::Material>;

    explicit Entity(std::uint32_t kind);
    // Deletes the sub-entities in name order.
    ~Entity() override;

    // ---- Hooks, with their defaults ----
    // Called by the storey node right after it registered the entity, and before it removes
    // it: tell the scene manager.
    virtual void onAttached();
    virtual void onDetached();
    // On every sub-entity.
    virtual void setVisible(bool visible);
    // Whether some sub-entity is visible, read with dependency recording; false without any.
    virtual bool isVisible();
    // The same without recording.
    virtual bool isVisibleNoBinding();
    virtual void addLight(engine3D::Light* light);
    virtual void removeLight(engine3D::Light* light);
    virtual void addLightLink(engine3D::Light* light);
    virtual void removeLightLink(engine3D::Light* light);
    virtual void clearLights();
    // The drag routing asks before a dragged material may enter `subEntity`; `quiet` true
    // asks overrides to skip their undo groups.
    virtual bool acceptsDrop(SubEntity* subEntity, const math::Vector3<float>& point,
                             const MaterialPtr& material, bool quiet);
    // State bit eStateSelected, read with dependency recording.
    virtual bool isSelected();
    // The selection tool's press, release and move on this entity. `position` may be null.
    // released and moved answer whether they consumed the gesture.
    virtual void pressed(SubEntity* subEntity, const math::Vector3<float>* position,
                         const engine3D::GUILocatedEvent& event);
    virtual bool released(SubEntity* subEntity, const math::Vector3<float>* position,
                          const engine3D::GUILocatedEvent& event);
    virtual bool moved(SubEntity* subEntity, const math::Vector3<float>& point,
                       const math::Vector2<float>& screenLocation);
    // The entity goes while one of its sub-entities is pressed.
    virtual void pressCancelled() {}
    virtual bool dragEntered(SubEntity* subEntity, const math::Vector3<float>& point,
                             const MaterialPtr& material, bool quiet);
    virtual void dragExited(SubEntity* subEntity, const math::Vector3<float>& point,
                            const MaterialPtr& material, bool quiet);
    // Records the material as recently used: the name of its diffuse texture (or its own
    // name without one), after the last "/", cut before the first ".webp", ".jpg", ".jpeg"
    // or ".png" (tested in this order).
    virtual void dropped(SubEntity* subEntity, const math::Vector3<float>& point, const MaterialPtr& material,
                         bool quiet);
    virtual void dragMoved(SubEntity* subEntity, const math::Vector3<float>& point,
                           const MaterialPtr& material, bool quiet);
    // The size of the sub-entity's diffuse texture (slot 0): true with its width and height,
    // false with (-1, -1) when its material has none.
    virtual bool subEntityTextureSize(SubEntity* subEntity, float& width, float& height);
    // Once per frame from the scene manager: brings the world placement of every renderable
    // up to date (reading `renderablesDirty`). Overrides do their own work and usually end by
    // calling this.
    virtual void updateApplicationEditionModeState(EEditionModeState mode, float elapsed, float spare);
    virtual void onSelected() {}
    virtual void onUnselected() {}

    // ---- Sub-entities ----
    // A new sub-entity of this entity under `name`; the entity owns it.
    SubEntity* createSubEntity(const std::string& name);
    // Hides it, lets it go and deletes it. Must be one of this entity's.
    void destroySubEntity(SubEntity* subEntity);
    // Deletes every sub-entity in name order.
    void destroySubEntities();
    bool hasSubEntity(const SubEntity* subEntity) const;
    const SubEntityMap& subEntities() const { return mSubEntities; }
    // The visible ones in name order, read with dependency recording.
    std::vector<SubEntity*> visibleSubEntities();

    // ---- Flags and state ----
    void setSelectable(bool selectable);
    void setDraggable(bool draggable);
    bool isSelectable() const { return (mFlags & kSelectable) != 0; }
    bool isDraggable() const { return (mFlags & kDraggable) != 0; }
    // Sets or clears `bits` of `state`; listeners hear only of a change.
    void setState(std::uint32_t bits, bool on);
    // Ignored unless selectable. Otherwise sets the selected bit and then runs onSelected or
    // onUnselected, whether the bit changed or not.
    void setSelected(bool selected);
    void setDropTarget(bool on) { setState(eStateDropTarget, on); }

    // ---- Box ----
    // The union of the sub-entities' boxes (each recomputed first), stored as the movable
    // object's box; called by the sub-entities whenever a renderable is set or changed.
    void updateAABB();
    // The box of the scene node the entity is attached to, read with dependency recording;
    // empty when it is attached to none.
    math::AABB3<float> sceneNodeAABB();

    // ---- Forwarded to every sub-entity ----
    void setShadowIntensityFactor(float factor);
    void setAmbientRatio(float ratio);
    void setSunLightAmbientRatio(float ratio);
    void setAuxiliaryRenderFlag(bool on);

    // Whether the update would return at once, having read nothing that changed since it
    // last ran (see updateGate): a loop over many entities may skip the call. Always false
    // for an entity whose update does not open the gate.
    bool updateSettled() const { return updateGate.settled(); }
    // Asks the processor for what updateSettled reads, a few entities ahead of a loop.
    void prefetchUpdateState() const { updateGate.prefetch(); }

    // The kind bits (EType), as given to the constructor; owners may rewrite them.
    std::uint32_t kind;

protected:
    // For updates made only of property reads (the model elements'): the outermost override
    // (the most derived class's) opens it first and returns when it says the update need
    // not run, so that an idle frame reads one flag per entity instead of every property
    // the update reads.
    //     const utilities::ReadGate::Scope gate(updateGate);
    //     if (!gate.runs()) return;
    utilities::ReadGate updateGate;

private:
    friend class SubEntity;
    static constexpr std::uint32_t kSelectable = 0x1;
    static constexpr std::uint32_t kDraggable = 0x2;

    // A part was made or deleted, or a part took or released a renderable.
    void partsChanged() { mPartsRevision.set(mPartsRevision.mutableValue() + 1u); }
    std::uint32_t renderablesDirtyBinding();

    SubEntityMap mSubEntities;
    std::uint32_t mFlags = 0;
    utilities::BasicProperty<std::uint32_t, Entity, &Entity::emptySlot> mPartsRevision{this, 0u};

public:
    // EState bits; 0 at construction.
    utilities::BasicProperty<std::uint32_t, Entity, &Entity::emptySlot> state{this, 0u};
    // Reads the transform counter of every renderable of every part, in name and index
    // order, which brings each renderable's placement up to date. It depends on all of them
    // (and on the parts' renderable lists), so while every placement is current it is clean
    // and a frame reads it alone, instead of visiting each renderable.
    utilities::Property<std::uint32_t, Entity, &Entity::renderablesDirtyBinding, &Entity::emptySlot>
        renderablesDirty{this};
};

} // namespace core
