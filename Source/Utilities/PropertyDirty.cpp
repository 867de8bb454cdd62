#include "Utilities/PropertyDirty.h"

#include <typeinfo>

namespace utilities {

PropertyDirty::~PropertyDirty() {
    markListenersDirty();
    clearDependencies();
}

const char* PropertyDirty::typeName() const {
    return typeid(PropertyDirty*).name();
}

void PropertyDirty::setDirty() {
    switch (state()) {
    case State::Dirty:
        return;
    case State::MaybeDirty:
    case State::Clean:
        setState(State::Dirty);
        break;
    case State::Uninitialized:
        break;
    }
    if (!listeners().empty()) markListenersMaybeDirty();
}

void PropertyDirty::setMaybeDirty() {
    if (state() != State::Clean) return;
    setState(State::MaybeDirty);
    if (!listeners().empty()) markListenersMaybeDirty();
}

// `setMaybeDirty` on every listener in order. By index, as in markListenersDirty:
// dirty members may append listeners. The last call is written as a tail call, so
// an optimised build marks a long chain of single readers without one native frame
// per link.
void PropertyDirty::markListenersMaybeDirty() {
    const LinkVector& links = listeners();
    for (std::size_t i = 0; i < links.size(); ++i) {
        auto* listener = static_cast<PropertyDirty*>(links[i].other);
        if (i + 1 == links.size()) return listener->setMaybeDirty();
        listener->setMaybeDirty();
    }
}

void PropertyDirty::startBinding() {
    readCursor_ = 0;
    evaluationStack.push_back({this, 0});
}

// Links [0, readCursor_) are the ones the running binding's reads confirmed, in read
// order; those after it are the last evaluation's, not (yet) read again.
void PropertyDirty::linkAtCursor(IProperty* dependency) {
    // A reader that read this property earlier in this binding, with no other reader
    // linked since, is not linked twice.
    const LinkVector& links = dependency->listeners_;
    if (!links.empty() && links.back().other == this && links.back().index < readCursor_) return;
    const std::size_t cursor = readCursor_;
    if (cursor < dependencies_.size()) {
        // An unconfirmed link stands where the new one goes: it moves to the end, where it
        // may still be confirmed or else is unlinked with the rest.
        const PropertyLink displaced = dependencies_[cursor];
        displaced.other->listeners_[displaced.index].index = dependencies_.size();
        dependencies_.push_back(displaced);
        dependencies_[cursor] = {dependency, dependency->listeners_.size()};
    } else {
        dependencies_.push_back({dependency, dependency->listeners_.size()});
    }
    dependency->listeners_.push_back({this, cursor});
    readCursor_ = static_cast<std::uint32_t>(cursor + 1);
}

void PropertyDirty::unlinkUnconfirmed() {
    while (dependencies_.size() > readCursor_) {
        const PropertyLink link = dependencies_.back();
        link.other->removeListenerAt(link.index);
        dependencies_.pop_back();
    }
    readCursor_ = 0;
}

void PropertyDirty::moveDependency(std::size_t from, std::size_t to) {
    const PropertyLink moved = dependencies_[from];
    dependencies_[to] = moved;
    moved.other->listeners_[moved.index].index = to;
}

void PropertyDirty::finishUnchanged() {
    unlinkUnconfirmed();
    setStateClean();
    evaluationStack.pop_back();
}

void PropertyDirty::beginAnnounce() {
    unlinkUnconfirmed();
    ++evaluationStack.back().notificationDepth;
    setStateClean();
}

void PropertyDirty::endAnnounce() {
    --evaluationStack.back().notificationDepth;
    evaluationStack.pop_back();
}

namespace {
// One property whose dependencies are being checked, and the next one to look at.
struct CheckFrame {
    PropertyDirty* property;
    std::uint32_t next;
};

// The pending checks of every nested checkDependencies call, each working above the
// size it found. An explicit stack instead of recursion: a long chain of MaybeDirty
// properties is walked without one native frame per link.
constinit std::vector<CheckFrame> checkFrames;
[[maybe_unused]] const bool checkFramesReserved = (checkFrames.reserve(256), true);
} // namespace

// Brings the dependencies up to date in the order they were read, depth first: a
// MaybeDirty dependency checks its own dependencies before the next one is looked
// at, and a Dirty one recomputes. A dependency that recomputes to a new value marks
// its readers Dirty, which ends their check; a property whose dependencies all held
// is Clean again. Same outcome and order as evaluating each dependency in turn.
void PropertyDirty::checkDependencies(std::size_t first) {
    const std::size_t base = checkFrames.size();
    checkFrames.push_back({this, static_cast<std::uint32_t>(first)});
    while (checkFrames.size() > base) {
        // Reread every round: evaluations below push onto the same vector.
        CheckFrame& frame = checkFrames.back();
        PropertyDirty* property = frame.property;
        if (property->state() != State::MaybeDirty || frame.next >= property->dependencies_.size()) {
            checkFrames.pop_back();
            if (property->state() == State::MaybeDirty) property->setState(State::Clean);
            // The caller finishes its own evaluation; a checked dependency finishes here.
            if (property != this) property->finishCheck();
            continue;
        }
        IProperty* dependency = property->dependencies_[frame.next++].other;
        const std::uint8_t byte = dependency->stateByte_;
        if (byte & kEvaluatingBit) {
            // A cycle: the dependency is waiting on this property. Recompute.
            property->setState(State::Dirty);
        } else if (byte == static_cast<std::uint8_t>(State::MaybeDirty)) {
            // Only computed properties are ever MaybeDirty.
            auto* computed = static_cast<PropertyDirty*>(dependency);
            computed->stateByte_ |= kEvaluatingBit;
            checkFrames.push_back({computed, 0});
        } else if (byte != static_cast<std::uint8_t>(State::Clean)) {
            dependency->evaluate(); // Dirty: recomputes, and marks `property` if it changed
        }
    }
}

// A dependency whose check is over: Clean means its value held; Dirty means it
// recomputes now, through its own type's evaluate.
void PropertyDirty::finishCheck() {
    if (isClean()) {
        stateByte_ &= static_cast<std::uint8_t>(~kEvaluatingBit);
    } else {
        evaluate();
    }
}

void PropertyDirty::clearDependencies() {
    // Each removal may move a duplicate link of this property inside the listener
    // vector; the index is reread from the (updated) link every time.
    for (std::size_t i = 0; i < dependencies_.size(); ++i) {
        dependencies_[i].other->removeListenerAt(dependencies_[i].index);
    }
    dependencies_.clear();
}

void PropertyDirty::removeDependencyAt(std::uint64_t position) {
    if (position < readCursor_) {
        // A confirmed link goes while the binding runs (its property is destroyed): the
        // last confirmed one fills the gap, so that the confirmed links stay in front.
        const std::size_t lastConfirmed = --readCursor_;
        if (lastConfirmed != position) moveDependency(lastConfirmed, position);
        position = lastConfirmed;
    }
    // Only a link from another slot fills the gap: when the gap is the last slot, a copy
    // onto itself would point its partner at the slot about to be popped.
    const std::size_t last = dependencies_.size() - 1;
    if (position != last) moveDependency(last, position);
    dependencies_.pop_back();
}

} // namespace utilities
