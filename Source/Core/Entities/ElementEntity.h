#pragma once
// The entity of one element of the building model: the common base of the wall, room,
// object, plan image, wire, comment and control-point entities. It binds entity and
// element in both directions (the entity holds the element; the element's user data holds
// the entity, as a core::ElementEntity* and nothing else), lets go of the element when it
// is destroyed, belongs to one storey node, follows the selection tool's selection, and
// offers the casts by which generic code reaches the concrete entity class.
//
// Invariant: while `element` is a live element, that element's user data is this entity.
//
// Created by its storey node (or taken from its pool and rebound with setElement) and
// deleted by it. Main thread only.

#include <cstdint>
#include <vector>

#include "Core/Entities/Entity.h"
#include "Utilities/BasicProperty.h"
#include "Utilities/DirtySlotProperty.h"
#include "Utilities/Property.h"

namespace arch {
class Element;
}

namespace core {

class ArchitectureSite;
class CommentEntity;
class ControlPointEntity;
class ObjectEntity;
class PlanEntity;
class RoomEntity;
class StoreyNode;
class StructureEntity;
class WallEntity;
class WireEntity;

class ElementEntity : public Entity {
public:
    // Kind eTypeElement, bound to `element` (which may be null).
    ElementEntity(arch::Element* element, StoreyNode* storeyNode);
    // Tells the tools it goes (EntityTools::elementEntityDeleted), then unbinds the element
    // (its user data cleared).
    ~ElementEntity() override;

    // The entity a model element is shown by, from its user data (read with dependency
    // recording); null when it has none.
    static ElementEntity* of(arch::Element* element);

    // Lets go of the element it shows (its user data cleared), then binds `element`: stored
    // in `element` and its user data set to this entity.
    virtual void setElement(arch::Element* element);

    // The casts: each concrete class answers its own with itself, everything else null.
    virtual ObjectEntity* asObjectEntity() { return nullptr; }
    virtual PlanEntity* asPlanEntity() { return nullptr; }
    virtual StructureEntity* asStructureEntity() { return nullptr; }
    virtual RoomEntity* asRoomEntity() { return nullptr; }
    virtual WallEntity* asWallEntity() { return nullptr; }
    virtual ControlPointEntity* asControlPointEntity() { return nullptr; }
    virtual WireEntity* asWireEntity() { return nullptr; }
    virtual CommentEntity* asCommentEntity() { return nullptr; }
    virtual const ObjectEntity* asObjectEntity() const { return nullptr; }
    virtual const PlanEntity* asPlanEntity() const { return nullptr; }
    virtual const StructureEntity* asStructureEntity() const { return nullptr; }
    virtual const RoomEntity* asRoomEntity() const { return nullptr; }
    virtual const WallEntity* asWallEntity() const { return nullptr; }
    virtual const ControlPointEntity* asControlPointEntity() const { return nullptr; }
    virtual const WireEntity* asWireEntity() const { return nullptr; }
    virtual const CommentEntity* asCommentEntity() const { return nullptr; }
    ElementEntity* asElementEntity() { return this; }
    const ElementEntity* asElementEntity() const { return this; }

    // Brings the selected state in line with the selection first (the tools' signals
    // synchronised, then `selectedDirty` read).
    bool isSelected() override;
    // Synchronises the tools' selection signals, then (behind the update gate) reads
    // `selectedDirty` and runs the entity's default.
    void updateApplicationEditionModeState(EEditionModeState mode, float elapsed, float spare) override;

    // The storey node that made the entity; set again when it registers it.
    StoreyNode* storeyNode() const { return mStoreyNode; }
    void setStoreyNode(StoreyNode* node) { mStoreyNode = node; }
    // The site of the storey node. Defined with the storey node.
    ArchitectureSite* architectureSite() const;
    // Whether the storey node is its site's active one (the subclasses make their parts
    // pickable and selectable by it). Defined with the storey node.
    bool isEditable() const;
    // The element is there and valid (its validity read with dependency recording).
    bool isValid();

    // The element's 3D body (a wall's faces, a room's floor): filled by the subclasses.
    std::vector<SubEntity*>& bodySubEntities() { return mBodySubEntities; }

private:
    arch::Element* elementBindingValue();
    void onElementDirtyChanged();
    bool selectedDirtyBinding();
    void onSelectedDirtyChanged();

    StoreyNode* mStoreyNode;

public:
    // The bound element, null when none.
    utilities::BasicProperty<arch::Element*, ElementEntity, &ElementEntity::emptySlot> element{this, nullptr};
    // The element as the rest of the entity reads it: null once it is being destroyed.
    utilities::DirtySlotProperty<arch::Element*, ElementEntity, &ElementEntity::elementBindingValue,
                                 &ElementEntity::emptySlot, &ElementEntity::onElementDirtyChanged>
        elementBinding{this};

private:
    std::vector<SubEntity*> mBodySubEntities;

public:
    // Whether the selection holds the element; a change selects or unselects the entity.
    utilities::Property<bool, ElementEntity, &ElementEntity::selectedDirtyBinding,
                        &ElementEntity::onSelectedDirtyChanged>
        selectedDirty{this};

    // Bumped by tools that signal entities (see EntityTools::signalsEntities) whenever this
    // entity enters or leaves their selection; `selectedDirty` reads it, so that only the
    // entities whose state changes run their binding again.
    void signalSelectionChange() { selectionSignal.set(selectionSignal.mutableValue() + 1u); }
    utilities::BasicProperty<std::uint32_t, ElementEntity, &ElementEntity::emptySlot> selectionSignal{this,
                                                                                                      0u};
};

} // namespace core
