#pragma once
// A computed property: its value comes from a binding member of its owner, is
// computed on the first read and cached, and is recomputed only when something it
// read during its last evaluation changed. Reads made by the binding are recorded
// as dependencies automatically. A recomputation that yields a value equal to the
// cached one (the value type's own ==; NaN never equals) tells nobody, so the change
// stops there. Otherwise the listeners are marked Dirty and then the owner's change
// member runs; reads made from the change member are not recorded as dependencies.
//
//     class Wall : public utilities::PropertyOwner {
//         float heightBinding();
//         void onHeightChanged();
//         utilities::Property<float, Wall, &Wall::heightBinding, &Wall::onHeightChanged> height{this};
//     };
//
// The binding takes no argument and returns a T (`heightBinding`); the change member
// takes none and returns nothing (`onHeightChanged`, or `emptySlot`). A binding must
// not read its own property while that property is Dirty or Uninitialized, and must
// not throw. The owner is not owned; it must outlive every use of the property.
//
// Side-effect properties: an owner that needs an action whenever some inputs change
// declares a Property<std::uint32_t, ...> named with Dirty (`visibleDirty`) whose
// binding reads the inputs, performs the action and returns `nextCount()`. Every
// recomputation is then a change, and whoever reads the property (the owner's
// per-frame update) makes the action happen at most once per change of the inputs.
//
// The new value is computed into a per-thread scratch object of T (one per
// instantiation) and copied into the cache only when it differs, so containers keep
// their capacity. Main thread only for the graph itself.

#include "Utilities/PropertyDirty.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace utilities {

template <typename T, typename Owner, auto binding, auto change> class Property : public PropertyDirty {
public:
    explicit Property(Owner* owner) : owner_(owner), value_() {
        // Checked here, where the owner class is complete.
        static_assert(std::is_invocable_r_v<T, decltype(binding), Owner&>,
                      "the binding member takes no argument and returns the value type");
        static_assert(std::is_invocable_v<decltype(change), Owner&>, "the change member takes no argument");
    }

    // The current value: evaluates when needed, then records the read. The reference
    // stays valid until the next evaluation of this property.
    const T& get() {
        if (!isClean()) Property::evaluate();
        registerRead();
        return value_;
    }

    void evaluate() override {
        if (isClean()) return;
        const bool initialized = state() != State::Uninitialized;
        if (!beginRecompute()) return;
        T& next = scratch();
        next = std::invoke(binding, *owner_);
        if (initialized && next == value_) {
            finishUnchanged();
            return;
        }
        beginAnnounce();
        value_ = next;
        markListenersDirty();
        std::invoke(change, *owner_);
        endAnnounce();
    }

    // Imposes a value as though the binding had produced it: Clean, listeners marked
    // Dirty, then the change member. The dependencies are kept; calling setDirty
    // afterwards makes the next read run the binding again.
    void setValue(const T& value) {
        setStateClean();
        value_ = value;
        markListenersDirty();
        std::invoke(change, *owner_);
    }

    // The cached value as it stands: no evaluation, no recorded read.
    const T& cachedValue() const { return value_; }

    // For side-effect counters: the cached count plus one, or 0 before the first
    // evaluation.
    T nextCount() const requires std::same_as<T, std::uint32_t> {
        return state() == State::Uninitialized ? 0u : value_ + 1u;
    }

    const char* typeName() const override { return typeid(Property*).name(); }

private:
    static T& scratch() {
        thread_local T value{};
        return value;
    }

    Owner* const owner_;
    T value_;
};

} // namespace utilities
