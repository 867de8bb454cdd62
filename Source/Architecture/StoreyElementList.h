#pragma once
// The storey's stored properties that many computed values read: its lists of elements
// and the revisions of its spatial trees. Owned by the storey; main thread only.
//
// A change marks the readers only when something read the property since the last
// change. Until then every reader is still marked from that change (a marked reader
// that recomputes reads the property again, and one that stops reading it is no longer
// a reader), so marking them again would only walk them all, at every change of a run:
// loading objects into a storey whose every node reads the object list, or a gesture
// that changes path after path while every path reads the path tree's revision. Each
// read therefore goes through get(); value() is the unrecorded one.
//
// A list keeps its elements in registration order (they are only appended, and keep
// their order when one leaves) and an index by id beside it, so that a lookup answers
// as a search of the list in order would: of elements sharing an id (or having none)
// the first listed wins.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Architecture/Id.h"
#include "Utilities/BasicProperty.h"
#include "Utilities/IProperty.h"

namespace arch {

template <typename T> class StoreyProperty {
public:
    explicit StoreyProperty(utilities::PropertyOwner* owner, T initial = T())
        : value_(owner, std::move(initial)) {}

    // The value, with the read recorded.
    const T& get() {
        readSinceChange_ = true;
        return value_.get();
    }
    // The value, unrecorded.
    const T& value() { return value_.mutableValue(); }
    // Whether some computed value depends on it now.
    bool hasReaders() const { return !value_.listeners().empty(); }

protected:
    T& mutableValue() { return value_.mutableValue(); }
    // After an edit through mutableValue: marks the readers, unless none read since the
    // last change.
    void changed() {
        if (!readSinceChange_) return;
        readSinceChange_ = false;
        value_.notifyChanged();
    }

private:
    utilities::BasicProperty<T, utilities::PropertyOwner, &utilities::PropertyOwner::emptySlot> value_;
    bool readSinceChange_ = true;
};

// A spatial tree's revision, raised whenever the tree's content may change.
class StoreyRevision : public StoreyProperty<std::uint32_t> {
public:
    explicit StoreyRevision(utilities::PropertyOwner* owner) : StoreyProperty(owner, 0u) {}
    void raise() {
        ++mutableValue();
        changed();
    }
};

// Implemented in StoreyElementList.cpp for the storey's kinds.
template <typename E> class StoreyElementList : public StoreyProperty<std::vector<E*>> {
public:
    explicit StoreyElementList(utilities::PropertyOwner* owner) : StoreyProperty<std::vector<E*>>(owner) {}

    void append(E* element);
    // Takes the element out, searched for from the end, where the recent elements that
    // edits and undo take out are (an element is listed once). False when it is not
    // listed.
    bool erase(E* element);
    void clear();
    // The first element listed with the id; null when none is.
    E* find(Id id) const;

private:
    struct Entry {
        E* first = nullptr;
        std::size_t count = 0;
    };
    void enter(E* element);
    // After the element left the list from `position`.
    void forget(E* element, std::size_t position);

    std::unordered_map<Id, Entry> entries_;
};

} // namespace arch
