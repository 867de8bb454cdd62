/*
 * Ties an element's life to its storey and building: validity changes go to the storey, load
 * claims the id in the building's registry, and the destructor gives it back. The building is
 * reached through the storey, so an element without one skips the registry.
 */
#include "Architecture/Element.h"

#include <algorithm>
#include <cstdio>

#include "Architecture/Architecture.h"
#include "Architecture/Objects/ConstraintSurface.h"
#include "Architecture/Storey.h"
#include "Architecture/architecture.pb.h"

namespace arch {

Element::Element(Storey* storey, Id id) : Identifier(id), storey_(storey) {}

Element::~Element() {
    // An element deleted while still listed leaves no dangling entry behind.
    if (invalidSlot_ != kNotInvalid && storey_ != nullptr) storey_->unlistInvalid(this);
    if (id().isValid()) {
        // This goes through storey_, so a storey must still be alive while its elements are
        // deleted.
        if (Architecture* building = architecture()) building->releaseId(id());
    }
    // Scene entities watch this flag and let go of the element at once.
    destroyed_.set(true);
}

void Element::onValidityChanged() {
    // A change made while the storey does not list the element is not reported.
    if (storey_ != nullptr && storeyListings_ > 0) storey_->noteValidity(this);
}

Architecture* Element::architecture() const {
    return storey_ != nullptr ? storey_->architecture() : nullptr;
}

void Element::addObject(Object* object) {
    const std::vector<Object*>& list = objects_.mutableValue();
    if (std::find(list.begin(), list.end(), object) != list.end()) return;
    objects_.push_back(object);
}

void Element::removeObject(Object* object) {
    const std::vector<Object*>& list = objects_.mutableValue();
    auto it = std::find(list.begin(), list.end(), object);
    if (it == list.end()) return;
    objects_.erase(it);
}

std::string Element::toString() const {
    // The longest text, an 11-character id, a space and the 24 characters of
    // eElementTypeControlPoint, takes 37 bytes with the terminator.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%d %s", static_cast<int>(id().value()), elementTypeName(type_));
    return buffer;
}

void Element::constraintSurfaces(std::vector<ConstraintSurface>& surfaces) {}

void Element::onAABBChanged() {
    lastAABB_ = aabb_.cachedValue();
}

void Element::save(proto::arch::Element* message) const {
    Identifier::save(message->mutable_super());
}

void Element::load(const proto::arch::Element& message) {
    Identifier::load(message.super());
    validity_.set(eValid);
    Architecture* building = architecture();
    // An id already in use stays with its present holder.
    if (building != nullptr && !building->isIdUsed(id())) building->registerId(id());
}

} // namespace arch
