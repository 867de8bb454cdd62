#include "Core/Entities/ElementEntity.h"

#include "Architecture/Element.h"
#include "Architecture/Validity.h"
#include "Core/Entities/EntityTools.h"

namespace core {

ElementEntity::ElementEntity(arch::Element* bound, StoreyNode* storeyNode)
    : Entity(eTypeElement), mStoreyNode(storeyNode) {
    setElement(bound);
}

ElementEntity::~ElementEntity() {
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
    return tools != nullptr && tools->isSelected(this);
}

void ElementEntity::onSelectedDirtyChanged() {
    const bool selected = selectedDirty.cachedValue();
    if (selected != ((state.mutableValue() & eStateSelected) != 0)) setSelected(selected);
}

bool ElementEntity::isSelected() {
    selectedDirty.get();
    return Entity::isSelected();
}

void ElementEntity::updateApplicationEditionModeState(EEditionModeState mode, float elapsed, float spare) {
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
