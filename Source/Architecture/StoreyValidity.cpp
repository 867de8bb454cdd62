// The validity check around a gesture: which elements were invalid before it, whether it
// made new ones invalid, and which invalidity to report.

#include <algorithm>
#include <vector>

#include "Architecture/Element.h"
#include "Architecture/Storey.h"

namespace arch {

namespace {

bool isRemembered(const std::vector<Element*>& remembered, Element* element) {
    return std::binary_search(remembered.begin(), remembered.end(), element);
}

} // namespace

// The elements are told apart by address, not by id: wall pieces carry no id of their
// own, so ids would confuse one piece with another.

void Storey::beginValidityCheck() {
    invalidAtCheckStart_.clear();
    // The list is read again at each step, as a validity read may not change it but a
    // check must not rely on that.
    for (std::size_t i = 0; i < elements().size(); ++i) {
        Element* element = elements()[i];
        if (element->validity() != eValid) invalidAtCheckStart_.push_back(element);
    }
    std::sort(invalidAtCheckStart_.begin(), invalidAtCheckStart_.end());
}

bool Storey::hasNewInvalidElements() {
    for (std::size_t i = 0; i < elements().size(); ++i) {
        Element* element = elements()[i];
        if (element->validity() != eValid && !isRemembered(invalidAtCheckStart_, element)) return true;
    }
    return false;
}

void Storey::endValidityCheck() {
    for (std::size_t i = 0; i < elements().size(); ++i) {
        Element* element = elements()[i];
        if (!isRemembered(invalidAtCheckStart_, element)) element->setValidity(eValid);
    }
    invalidAtCheckStart_.clear();
}

// ---- The list of invalid elements ----

void Storey::noteValidity(Element* element) {
    if (element->validity_.mutableValue() != eValid)
        listInvalid(element);
    else
        unlistInvalid(element);
}

void Storey::listInvalid(Element* element) {
    if (element->invalidSlot_ != Element::kNotInvalid) return;
    element->invalidSlot_ = invalidElements_.size();
    invalidElements_.push_back(element);
}

void Storey::unlistInvalid(Element* element) {
    const std::size_t slot = element->invalidSlot_;
    if (slot == Element::kNotInvalid) return;
    Element* last = invalidElements_.back();
    invalidElements_[slot] = last;
    last->invalidSlot_ = slot;
    invalidElements_.pop_back();
    element->invalidSlot_ = Element::kNotInvalid;
}

EValidity Storey::validity() {
    bool unknown = false;
    for (std::size_t i = 0; i < elements().size(); ++i) {
        const EValidity value = elements()[i]->validity();
        if (value == eInvalidUnknown)
            unknown = true;
        else if (value != eValid)
            return value;
    }
    return unknown ? eInvalidUnknown : eValid;
}

} // namespace arch
