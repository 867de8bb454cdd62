#pragma once
// The parts of an entity by name: one sorted array of (name, part) pairs, so that an
// entity's parts sit together in memory, a visit walks them in ascending byte order of the
// names without chasing tree nodes, and a look-up is a binary search. Read like a map
// (find, count, at, iteration with `first` and `second`); only the entity inserts and
// erases. Main thread only.

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace core {

class SubEntity;

class SubEntityMap {
public:
    using value_type = std::pair<std::string, SubEntity*>;
    using const_iterator = std::vector<value_type>::const_iterator;
    using iterator = const_iterator;

    const_iterator begin() const { return mEntries.begin(); }
    const_iterator end() const { return mEntries.end(); }
    std::size_t size() const { return mEntries.size(); }
    bool empty() const { return mEntries.empty(); }

    const_iterator find(std::string_view name) const {
        const auto it = lowerBound(name);
        return it != mEntries.end() && it->first == name ? it : mEntries.end();
    }
    std::size_t count(std::string_view name) const { return find(name) != end() ? 1 : 0; }
    bool contains(std::string_view name) const { return find(name) != end(); }
    SubEntity* at(std::string_view name) const {
        const auto it = find(name);
        if (it == end()) throw std::out_of_range("SubEntityMap::at");
        return it->second;
    }

    // Adds `part` under `name`, which must not be there yet.
    void insert(const std::string& name, SubEntity* part) {
        mEntries.insert(lowerBound(name), value_type{name, part});
    }
    void erase(const_iterator position) { mEntries.erase(position); }

private:
    const_iterator lowerBound(std::string_view name) const {
        return std::lower_bound(
            mEntries.begin(), mEntries.end(), name,
            [](const value_type& entry, std::string_view key) { return entry.first < key; });
    }

    std::vector<value_type> mEntries;
};

} // namespace core
