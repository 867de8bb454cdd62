#pragma once
// A computed property that also tells its owner whenever it is marked: besides the
// binding and change members of Property, it names a dirty member that runs every
// time the property is told it is Dirty or MaybeDirty, whether or not its state
// changed (an owner uses it to schedule work, such as a redraw, before anything
// reads the new value).
//
//     utilities::DirtySlotProperty<math::AABB3<float>, Node, &Node::aabbBinding, &Node::emptySlot,
//                                  &Node::onAABBDirtyChanged> aabb{this};
//
// Same rules as Property: lazy, cut off on equal values, change member after the
// listeners were marked. The new value is computed into a local. Main thread only.

#include "Utilities/PropertyDirty.h"

#include <functional>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace utilities {

template <typename T, typename Owner, auto binding, auto change, auto dirty>
class DirtySlotProperty : public PropertyDirty {
public:
    explicit DirtySlotProperty(Owner* owner) : owner_(owner), value_() {
        // Checked here, where the owner class is complete.
        static_assert(std::is_invocable_r_v<T, decltype(binding), Owner&>,
                      "the binding member takes no argument and returns the value type");
        static_assert(std::is_invocable_v<decltype(change), Owner&>, "the change member takes no argument");
        static_assert(std::is_invocable_v<decltype(dirty), Owner&>, "the dirty member takes no argument");
    }

    // The current value: evaluates when needed, then records the read.
    const T& get() {
        if (!isClean()) DirtySlotProperty::evaluate();
        registerRead();
        return value_;
    }

    void evaluate() override {
        if (isClean()) return;
        const bool initialized = state() != State::Uninitialized;
        if (!beginRecompute()) return;
        T next = std::invoke(binding, *owner_);
        if (initialized && next == value_) {
            finishUnchanged();
            return;
        }
        beginAnnounce();
        value_ = std::move(next);
        markListenersDirty();
        std::invoke(change, *owner_);
        endAnnounce();
    }

    void setDirty() override {
        PropertyDirty::setDirty();
        std::invoke(dirty, *owner_);
    }

    void setMaybeDirty() override {
        PropertyDirty::setMaybeDirty();
        std::invoke(dirty, *owner_);
    }

    // The cached value as it stands: no evaluation, no recorded read.
    const T& cachedValue() const { return value_; }

    const char* typeName() const override { return typeid(DirtySlotProperty*).name(); }

private:
    Owner* const owner_;
    T value_;
};

} // namespace utilities
