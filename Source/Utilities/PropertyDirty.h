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
    // (until links are removed, which moves the last one into the gap). While the
    // binding runs, the links its reads have not confirmed yet follow those they have.
    const LinkVector& dependencies() const { return dependencies_; }

protected:
    // The first steps of an evaluation: checks the dependencies of a MaybeDirty
    // property and returns false when the cached value turned out current. When it
    // returns true the binding must run: this property is on top of the evaluation
    // stack, and its old dependencies stay linked until the binding's reads confirm
    // them (the end of the binding unlinks those it did not read again).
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
    // The running binding read `dependency`. A read that repeats the last evaluation's
    // read at the same place keeps its link as it is: unlinking and linking again
    // would write into the dependency's listener vector and into the reader whose link
    // fills the gap, which for a property that many read is most of the cost of a
    // recomputation. Otherwise the link is made at the read cursor (see linkAtCursor).
    inline void recordRead(IProperty* dependency);
    void linkAtCursor(IProperty* dependency);
    // The end of the binding: the links of the last evaluation that no read confirmed
    // are removed.
    void unlinkUnconfirmed();
    // Moves dependency link `from` to position `to`, updating its partner.
    void moveDependency(std::size_t from, std::size_t to);
    void markListenersMaybeDirty();
    void finishCheck();
    void clearDependencies();
    // Removes dependency link `position`; the link moved into its place has its
    // partner's index updated.
    void removeDependencyAt(std::uint64_t position);

    LinkVector dependencies_;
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
// once, and a read the last evaluation made at the same place changes no link.
inline void IProperty::registerRead() {
    if (evaluationStack.empty()) return;
    const EvaluationEntry& top = evaluationStack.back();
    if (top.notificationDepth != 0) return;
    top.property->recordRead(this);
}

inline void PropertyDirty::recordRead(IProperty* dependency) {
    const std::uint32_t cursor = readCursor_;
    // The same property read twice in a row is linked once.
    if (cursor > 0 && dependencies_[cursor - 1].other == dependency) return;
    if (cursor < dependencies_.size() && dependencies_[cursor].other == dependency) {
        readCursor_ = cursor + 1;
        return;
    }
    linkAtCursor(dependency);
}

} // namespace utilities
