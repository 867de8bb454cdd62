#pragma once
// The undo command that changes one value of a sub-object of an element, such as one
// side of a node's anchor: it keeps the element's id, the sub-object's setter without
// command, the old and the new value (by value), the building, the element's getter
// from key to sub-object and the key. Redo runs the children, then finds the element by
// id, the sub-object by key, and sets the new value; undo sets the old value the same
// way, then undoes the children. It keeps the plain group's type code, eCommandTypeNone.
//
// Owned by the group it is pushed into. Main thread only.

#include <cinttypes>
#include <type_traits>
#include <utility>

#include "Architecture/Commands/CommandTarget.h"
#include "Architecture/Id.h"
#include "Platform/Logger.h"
#include "Utilities/UndoCommandGroup.h"

namespace arch {

class Architecture;

template <typename C, typename K, typename S, typename T>
class SetSubObjectPropertyCommand : public utilities::UndoCommandGroup {
public:
    using Key = std::remove_cvref_t<K>;
    using Value = std::remove_cvref_t<T>;
    using Getter = S* (C::*)(K);
    using Setter = void (S::*)(T);

    SetSubObjectPropertyCommand(Id id, Getter getter, Key key, Setter setter, Value oldValue, Value newValue,
                                Architecture* architecture)
        : id_(id), setter_(setter), oldValue_(std::move(oldValue)), newValue_(std::move(newValue)),
          architecture_(architecture), getter_(getter), key_(std::move(key)) {}

    void undo() override {
        if (S* target = subObject("SetSubObjectPropertyCommand::undo")) (target->*setter_)(oldValue_);
        UndoCommandGroup::undo();
    }

    void redo() override {
        UndoCommandGroup::redo();
        if (S* target = subObject("SetSubObjectPropertyCommand::redo")) (target->*setter_)(newValue_);
    }

    Id id() const { return id_; }
    const Key& key() const { return key_; }
    const Value& oldValue() const { return oldValue_; }
    const Value& newValue() const { return newValue_; }

private:
    S* subObject(const char* step) const {
        C* element = findCommandTarget<C>(architecture_, id_, step);
        if (element == nullptr) return nullptr;
        S* target = (element->*getter_)(key_);
        if (target == nullptr)
            VMR_LOG_ERROR("%s: element %" PRIu32 " has no such sub-object, step skipped", step, id_.value());
        return target;
    }

    Id id_;
    Setter setter_;
    Value oldValue_;
    Value newValue_;
    Architecture* architecture_;
    Getter getter_;
    Key key_;
};

} // namespace arch
