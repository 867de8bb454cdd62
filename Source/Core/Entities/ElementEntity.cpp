#include "Core/Entities/ElementEntity.h"

#include "Architecture/Element.h"
#include "Architecture/Validity.h"
#include "Core/Entities/EntityTools.h"

namespace core {

namespace {

// The tools may find out which entities a selection change reaches only when asked (see
// EntityTools::syncSelectionSignals): they signal them now, before the caller reads any
// selected state.
void syncSelectionSignals() {
    if (EntityTools* tools = EntityTools::getInstance()) tools->syncSelectionSignals();
}

} // namespace

ElementEntity::ElementEntity(arch::Element* bound, StoreyNode* storeyNode)
    : Entity(eTypeElement), mStoreyNode(storeyNode) {
    setElement(bound);
}

ElementEntity::~ElementEntity() {
    if (EntityTools* tools = EntityTools::getInstance()) tools->elementEntityDeleted(this);
    setElement(nullptr);
}

ElementEntity* ElementEntity::of(arch::Element* bound) {
    // Only element entities store themselves there, always as ElementEntity*.
    return bound != nullptr ? static_cast<ElementEntity*>(bound->userData()) : nullptr;
}

void ElementEntity::setElement(arch::Element* bound) {
    if (arch::Element* current = elementBinding.get()) current->setUserData(nullptr);
    element.set(bound);
    if (arch::Element* now = element.get()) now->setUserData(static_cast<void*>(this));
    // Read once now, so that the binding depends on the element's destroyed flag from the
    // start: an element deleted before anything else read the binding still clears
    // `element` at once, instead of leaving it dangling until the next read.
    elementBinding.get();
}

arch::Element* ElementEntity::elementBindingValue() {
    arch::Element* bound = element.get();
    if (bound == nullptr || bound->destroyed()) return nullptr;
    if (bound->userData() != static_cast<void*>(this)) bound->setUserData(static_cast<void*>(this));
    return bound;
}

void ElementEntity::onElementDirtyChanged() {
    arch::Element* bound = element.mutableValue();
    if (bound != nullptr && bound->destroyed()) element.set(nullptr);
}

bool ElementEntity::selectedDirtyBinding() {
    EntityTools* tools = EntityTools::getInstance();
    if (tools == nullptr) return false;
    if (!tools->signalsEntities()) return tools->isSelected(this);
    // The tools signal this entity of its own changes; a rebinding to another element
    // changes the answer too, so the element is read with recording as well.
    selectionSignal.get();
    if (element.get() == nullptr) return false;
    return tools->isSelectedUnrecorded(this);
}

void ElementEntity::onSelectedDirtyChanged() {
    const bool selected = selectedDirty.cachedValue();
    if (selected != ((state.mutableValue() & eStateSelected) != 0)) setSelected(selected);
}

bool ElementEntity::isSelected() {
    syncSelectionSignals();
    selectedDirty.get();
    return Entity::isSelected();
}

void ElementEntity::updateApplicationEditionModeState(EEditionModeState mode, float elapsed, float spare) {
    // Before the gate opens: a signal given while the gate records would mark it while it is
    // still being evaluated, and that mark would be lost when it closes.
    syncSelectionSignals();
    const utilities::ReadGate::Scope gate(updateGate);
    if (!gate.runs()) return;
    selectedDirty.get();
    Entity::updateApplicationEditionModeState(mode, elapsed, spare);
}

bool ElementEntity::isValid() {
    arch::Element* bound = elementBinding.get();
    return bound != nullptr && bound->validity() == arch::eValid;
}

} // namespace core
