#pragma once
// A stored ordered-map property: BasicProperty over std::map<K, V> with insert and
// erase that mark every reader Dirty, also when the key was already present (insert)
// or absent (erase). The owner's change member is always its no-op `emptySlot`.
// Main thread only.

#include "Utilities/BasicProperty.h"

#include <functional>
#include <map>
#include <typeinfo>
#include <utility>

namespace utilities {

template <typename K, typename V, typename Owner, typename Compare = std::less<K>>
class BasicMapProperty : public BasicProperty<std::map<K, V, Compare>, Owner, &Owner::emptySlot> {
    using Map = std::map<K, V, Compare>;
    using Base = BasicProperty<Map, Owner, &Owner::emptySlot>;

public:
    using Base::Base;

    const char* typeName() const override { return typeid(BasicMapProperty*).name(); }

    // The map's own result: the position of the key and whether it was inserted.
    std::pair<typename Map::iterator, bool> insert(const typename Map::value_type& entry) {
        auto result = this->mutableValue().insert(entry);
        this->markListenersDirty();
        return result;
    }

    // The number of entries removed (0 or 1).
    typename Map::size_type erase(const K& key) {
        auto removed = this->mutableValue().erase(key);
        this->markListenersDirty();
        return removed;
    }
};

} // namespace utilities
