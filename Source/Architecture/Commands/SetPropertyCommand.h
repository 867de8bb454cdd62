#pragma once
// The undo command that changes one value of one element: it keeps the element's id,
// the element's setter without command, the old and the new value (by value, even when
// the setter takes a reference) and the building. Redo runs the children, then sets the
// new value; undo sets the old value, then undoes the children. The element is found
// again by id at every step, never held. It keeps the plain group's type code,
// eCommandTypeNone.
//
//     architecture->pushCommand(std::make_unique<SetPropertyCommand<Environment, const std::string&>>(
//         id(), &Environment::setMaterialWithoutCommand, material(), name, architecture));
//
// Owned by the group it is pushed into. Main thread only.

#include <type_traits>
#include <utility>

#include "Architecture/Commands/CommandTarget.h"
#include "Architecture/Id.h"
#include "Utilities/UndoCommandGroup.h"

namespace arch {

class Architecture;

template <typename C, typename T> class SetPropertyCommand : public utilities::UndoCommandGroup {
public:
    using Value = std::remove_cvref_t<T>;
    using Setter = void (C::*)(T);

    SetPropertyCommand(Id id, Setter setter, Value oldValue, Value newValue, Architecture* architecture)
        : id_(id), setter_(setter), oldValue_(std::move(oldValue)), newValue_(std::move(newValue)),
          architecture_(architecture) {}

    void undo() override {
        if (C* element = findCommandTarget<C>(architecture_, id_, "SetPropertyCommand::undo"))
            (element->*setter_)(oldValue_);
        UndoCommandGroup::undo();
    }

    void redo() override {
        UndoCommandGroup::redo();
        if (C* element = findCommandTarget<C>(architecture_, id_, "SetPropertyCommand::redo"))
            (element->*setter_)(newValue_);
    }

    Id id() const { return id_; }
    const Value& oldValue() const { return oldValue_; }
    const Value& newValue() const { return newValue_; }

private:
    Id id_;
    Setter setter_;
    Value oldValue_;
    Value newValue_;
    Architecture* architecture_;
};

} // namespace arch
