#include "Utilities/IProperty.h"

#include "Utilities/PropertyDirty.h"

namespace utilities {

constinit std::vector<EvaluationEntry> evaluationStack;

namespace {
// Nesting deeper than this is rare; reserving keeps pushes free of allocation.
[[maybe_unused]] const bool evaluationStackReserved = (evaluationStack.reserve(256), true);
} // namespace

void LinkVector::grow() {
    // The first heap array holds four: a property read by two bindings is usually read
    // by a few.
    const std::uint32_t capacity = capacity_ > 1 ? capacity_ * 2 : 4;
    auto* grown = static_cast<PropertyLink*>(::operator new(sizeof(PropertyLink) * capacity));
    const PropertyLink* from = data();
    for (std::uint32_t i = 0; i < size_; ++i) grown[i] = from[i];
    if (capacity_ > 1) ::operator delete(heap_);
    heap_ = grown;
    capacity_ = capacity;
}

IProperty::~IProperty() {
    // Only computed properties are ever on the evaluation stack, so every listener is
    // a PropertyDirty.
    for (const PropertyLink& link : listeners_) {
        static_cast<PropertyDirty*>(link.other)->removeDependencyAt(link.index);
    }
}

void IProperty::markListenersDirty() {
    // By index: a dirty member of a listener may read properties and so append to
    // this vector while it is walked.
    for (std::size_t i = 0; i < listeners_.size(); ++i) {
        static_cast<PropertyDirty*>(listeners_[i].other)->setDirty();
    }
}

void IProperty::removeListenerAt(std::uint64_t position) {
    const PropertyLink moved = listeners_.back();
    listeners_[position] = moved;
    static_cast<PropertyDirty*>(moved.other)->dependencies_[moved.index].index = position;
    listeners_.pop_back();
}

} // namespace utilities
