#pragma once
// A stored property: a value that its owner sets. Reading it inside a computed
// property's binding records the dependency; setting it to a different value marks
// every reader Dirty (they recompute on their next read) and then runs the owner's
// change member. Setting an equal value (the value type's own ==: floats compare
// exactly, so NaN is never equal; containers element by element) does nothing.
//
//     utilities::BasicProperty<float, Wall, &Wall::onThicknessChanged> thickness{this, 0.2f};
//
// The owner is not owned and must outlive the property's use. Destroying the
// property marks its readers Dirty and unlinks them. Main thread only.

#include "Utilities/PropertyDirty.h"

#include <functional>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace utilities {

template <typename T, typename Owner, auto change> class BasicProperty : public IProperty {
public:
    explicit BasicProperty(Owner* owner, T initial = T())
        : IProperty(State::Clean), owner_(owner), value_(std::move(initial)) {
        // Checked here, where the owner class is complete.
        static_assert(std::is_invocable_v<decltype(change), Owner&>, "the change member takes no argument");
    }
    ~BasicProperty() override { markListenersDirty(); }

    void evaluate() override {}
    bool isEvaluating() const override { return false; }
    const char* typeName() const override { return typeid(BasicProperty*).name(); }
    const char* typeId() const override { return typeName(); }

    // The value, with the read recorded.
    const T& get() {
        registerRead();
        return value_;
    }

    // Replaces the value when it differs: listeners marked Dirty, then the change
    // member. Returns the stored value.
    template <typename U = T> const T& set(U&& value) {
        if (value_ == value) return value_;
        value_ = std::forward<U>(value);
        notifyChanged();
        return value_;
    }

    // Announces a change made in place through mutableValue(): listeners marked
    // Dirty, then the change member.
    void notifyChanged() {
        markListenersDirty();
        std::invoke(change, *owner_);
    }

    // Direct access for an owner that edits the value in place; it must call
    // notifyChanged() afterwards. The read is not recorded.
    T& mutableValue() { return value_; }

protected:
    Owner* owner() const { return owner_; }

private:
    Owner* const owner_;
    T value_;
};

} // namespace utilities
