#pragma once
// The common part of the computed properties (Property, DirtySlotProperty): the
// state (kept in IProperty's state byte), the dependency vector and the evaluation
// steps that do not depend on the value type. A computed property recomputes lazily: a change upstream only
// marks it, and the next read decides whether its binding must run.
//
// States: Uninitialized (never evaluated), Dirty (a direct dependency changed),
// MaybeDirty (a transitive dependency changed: its dependencies are checked before
// deciding), Clean (the cached value is current).
//
// Main thread only.

#include "Utilities/IProperty.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace utilities {

class PropertyDirty : public IProperty {
public:
    PropertyDirty() : IProperty(State::Uninitialized) {}
    // Marks every listener Dirty (they recompute elsewhere on their next read), then
    // removes this property's dependency links.
    ~PropertyDirty() override;

    bool isEvaluating() const override { return (stateByte_ & kEvaluatingBit) != 0; }
    const char* typeName() const override;
    const char* typeId() const override { return typeName(); }

    // A direct dependency changed: Clean and MaybeDirty become Dirty and the
    // listeners are told they may be dirty. Already Dirty: returns at once.
    // Uninitialized stays so.
    virtual void setDirty();
    // A transitive dependency changed: only a Clean property becomes MaybeDirty and
    // passes it on, so the propagation stops at properties already marked.
    virtual void setMaybeDirty();

    State state() const { return static_cast<State>(stateByte_ & kStateMask); }
    // The properties read during the last evaluation, in the order of first read
    // (until links are removed, which moves the last one into the gap).
    const std::vector<PropertyLink>& dependencies() const { return dependencies_; }

protected:
    // The first steps of an evaluation: checks the dependencies of a MaybeDirty
    // property and returns false when the cached value turned out current. When it
    // returns true the binding must run: the old dependencies are gone and this
    // property is on top of the evaluation stack.
    inline bool beginRecompute();
    // The binding produced the cached value again: Clean, off the stack, nobody told.
    void finishUnchanged();
    // The binding produced a new value: Clean, and reads made while announcing it are
    // no longer recorded as dependencies. The caller stores the value, marks the
    // listeners, runs the change member and then calls endAnnounce.
    void beginAnnounce();
    void endAnnounce();
    void setStateClean() { stateByte_ = static_cast<std::uint8_t>(State::Clean); }

private:
    friend class IProperty;

    void setState(State state) {
        stateByte_ =
            static_cast<std::uint8_t>((stateByte_ & kEvaluatingBit) | static_cast<std::uint8_t>(state));
    }
    // Checks the dependencies from `first` on (those before it are known clean).
    void checkDependencies(std::size_t first);
    void startBinding();
    void markListenersMaybeDirty();
    void finishCheck();
    void clearDependencies();
    // Removes dependency link `position`; the link moved into its place has its
    // partner's index updated.
    void removeDependencyAt(std::uint64_t position);

    std::vector<PropertyLink> dependencies_;
};

// Kept inline so that a MaybeDirty reader whose dependencies all held (the common
// outcome of an equal recomputation upstream) settles without a call.
inline bool PropertyDirty::beginRecompute() {
    stateByte_ |= kEvaluatingBit;
    if (state() == State::MaybeDirty) {
        // Clean dependencies (stored ones always are) need no check.
        std::size_t first = 0;
        while (first < dependencies_.size() &&
               dependencies_[first].other->stateByte_ == static_cast<std::uint8_t>(State::Clean)) {
            ++first;
        }
        if (first == dependencies_.size()) {
            setState(State::Clean);
        } else {
            checkDependencies(first);
        }
    }
    if (isClean()) {
        stateByte_ &= static_cast<std::uint8_t>(~kEvaluatingBit);
        return false;
    }
    startBinding();
    return true;
}

// The read path, kept inline: an empty stack or an announcing top entry ends it at
// once, and a reader that read this property last is not linked twice in a row.
inline void IProperty::registerRead() {
    if (evaluationStack.empty()) return;
    const EvaluationEntry& top = evaluationStack.back();
    if (top.notificationDepth != 0) return;
    if (!listeners_.empty() && listeners_.back().other == top.property) return;
    addListener(top.property);
}

} // namespace utilities
