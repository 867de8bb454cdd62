#pragma once
// A stored vector property: BasicProperty over std::vector<E> (set compares element
// by element) with in-place edits that mark every reader Dirty. The owner's change
// member is always its no-op `emptySlot`. Main thread only.

#include "Utilities/BasicProperty.h"

#include <typeinfo>
#include <utility>
#include <vector>

namespace utilities {

template <typename E, typename Owner>
class BasicVectorProperty : public BasicProperty<std::vector<E>, Owner, &Owner::emptySlot> {
    using Base = BasicProperty<std::vector<E>, Owner, &Owner::emptySlot>;

public:
    using Base::Base;

    const char* typeName() const override { return typeid(BasicVectorProperty*).name(); }

    template <typename U = E> void push_back(U&& element) {
        this->mutableValue().push_back(std::forward<U>(element));
        this->markListenersDirty();
    }

    typename std::vector<E>::iterator erase(typename std::vector<E>::const_iterator position) {
        auto next = this->mutableValue().erase(position);
        this->markListenersDirty();
        return next;
    }
};

} // namespace utilities
