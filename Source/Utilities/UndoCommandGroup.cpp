/*
 * Runs, undoes and deletes commands held in an owning list, for a plain group and for the history
 * built on it. A group treats its children as one unit, while the history keeps the index of its
 * last done entry, and the entries after it are the redo tail. Undo and redo on the history go
 * through goTo, which moves one entry at a time and notifies once at the end. Clearing and rolling
 * back work from the end of the list, so a later command is deleted before an earlier one.
 */
#include "Utilities/UndoCommandGroup.h"

#include <algorithm>

#include "Platform/Logger.h"

namespace utilities {

namespace {

// The position of `command` among `children`, or children.size() when absent.
std::size_t positionOf(const std::vector<std::unique_ptr<UndoCommand>>& children,
                       const UndoCommand* command) {
    auto it =
        std::find_if(children.begin(), children.end(),
                     [command](const std::unique_ptr<UndoCommand>& child) { return child.get() == command; });
    return static_cast<std::size_t>(it - children.begin());
}

} // namespace

UndoCommandGroup::~UndoCommandGroup() {
    deleteChildrenFrom(0);
}

void UndoCommandGroup::deleteChildrenFrom(size_t first) {
    // Each child leaves the list before it is deleted, so a destructor never sees
    // itself among the children.
    while (children_.size() > first) {
        std::unique_ptr<UndoCommand> child = std::move(children_.back());
        children_.pop_back();
        child.reset();
    }
}

void UndoCommandGroup::redo() {
    for (size_t i = 0; i < children_.size(); ++i) {
        if (!children_[i]) {
            VMR_LOG_ERROR("redo a null command");
            continue;
        }
        children_[i]->redo();
    }
}

void UndoCommandGroup::undo() {
    // The test comes before the decrement, so the unsigned index runs from size - 1 to 0 and stops
    // there; an empty group skips the loop.
    for (size_t i = children_.size(); i-- > 0;) {
        if (!children_[i]) {
            VMR_LOG_ERROR("undo a null command");
            continue;
        }
        children_[i]->undo();
    }
}

void UndoCommandGroup::push(std::unique_ptr<UndoCommand> command) {
    if (!command) {
        VMR_LOG_ERROR("pushing a null command");
        return;
    }
    UndoCommand* pushed = command.get();
    children_.push_back(std::move(command));
    // The parent is set before redo, so a command can already reach its group when it first runs.
    pushed->setParent(this);
    pushed->redo();
}

std::unique_ptr<UndoCommand> UndoCommandGroup::pop(UndoCommand* command) {
    if (!command) {
        // Kept as written: tests and logs rely on it.
        VMR_LOG_ERROR("poping a null command");
        return nullptr;
    }
    const size_t position = positionOf(children_, command);
    if (position == children_.size()) return nullptr;

    // `position` itself is included: with three children and position 1 this undoes 2, then 1,
    // while all are still in the list.
    for (size_t i = children_.size(); i-- > position;)
        if (children_[i]) children_[i]->undo();

    const size_t count = children_.size() - position;
    if (count > 1)
        // Kept as written: tests and logs rely on it.
        VMR_LOG_WARNING("poping a command that is not the last, %d command after", static_cast<int>(count));

    // The command goes back to the caller; what followed it was undone above and
    // nothing refers to it any more, so it is deleted here.
    std::unique_ptr<UndoCommand> popped = std::move(children_[position]);
    // Erasing the emptied slot moves the followers down by one, so those to delete now begin at
    // `position`.
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(position));
    deleteChildrenFrom(position);
    popped->setParent(nullptr);
    return popped;
}

void UndoCommandGroup::notify() {
    // Climbs from group to group; the history overrides this with an empty body, which ends the
    // climb.
    if (UndoCommandGroup* group = parent()) group->notify();
}

void UndoCommandGroup::clear() {
    deleteChildrenFrom(0);
}

void UndoCommandGroup::rollback() {
    while (!children_.empty()) {
        if (children_.back()) children_.back()->undo();
        std::unique_ptr<UndoCommand> child = std::move(children_.back());
        children_.pop_back();
        child.reset();
    }
}

void UndoStack::push(std::unique_ptr<UndoCommand> command) {
    if (!command) {
        VMR_LOG_ERROR("pushing a null command");
        return;
    }
    // With three entries and index 0 this deletes positions 2 and 1; with index -1 it deletes
    // everything.
    deleteChildrenFrom(static_cast<size_t>(index_ + 1));
    UndoCommand* pushed = command.get();
    children_.push_back(std::move(command));
    pushed->setParent(this);
    pushed->redo();
    // Raised only after redo has run, so a command sees the previous index during its first
    // execution, unlike in goTo.
    ++index_;
    while (children_.size() > static_cast<size_t>(kMaxEntries)) {
        std::unique_ptr<UndoCommand> oldest = std::move(children_.front());
        children_.erase(children_.begin());
        oldest.reset();
        // Removing the front entry shifts every position down, so the index follows: 51 entries
        // with index 50 become 50 with index 49.
        --index_;
    }
    notifyUndoRedoChanged();
}

std::unique_ptr<UndoCommand> UndoStack::pop(UndoCommand* command) {
    const size_t position = positionOf(children_, command);
    if (!command || position == children_.size()) {
        // Kept as written: tests and logs rely on it.
        VMR_LOG_ERROR("poping a command that is not in the history");
        return nullptr;
    }
    std::unique_ptr<UndoCommand> popped = std::move(children_[position]);
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(position));
    // Entries after the removed one move down, so an index at or past it must follow; a lower
    // index still points at the same entry.
    if (static_cast<int>(position) <= index_) --index_;
    popped->setParent(nullptr);
    popped->undo();
    return popped;
}

void UndoStack::clear() {
    deleteChildrenFrom(0);
    index_ = -1;
}

void UndoStack::rollback() {
    if (children_.empty()) return;
    // With the redo tail gone, the last entry in the list is the last done one, so the loop can
    // work from the back.
    deleteChildrenFrom(static_cast<size_t>(index_ + 1));
    while (!children_.empty()) {
        // As in goTo, the index already reflects the step when the entry runs.
        --index_;
        if (children_.back()) children_.back()->undo();
        std::unique_ptr<UndoCommand> entry = std::move(children_.back());
        children_.pop_back();
        entry.reset();
    }
    index_ = -1;
    notifyUndoRedoChanged();
}

void UndoStack::goTo(int target) {
    // A target out of range becomes the nearest end. On an empty history both limits are -1, which
    // equals the index, so nothing is notified.
    target = std::clamp(target, -1, static_cast<int>(children_.size()) - 1);
    if (target == index_) return;
    while (index_ < target) {
        ++index_;
        children_[static_cast<size_t>(index_)]->redo();
    }
    while (index_ > target) {
        --index_;
        // The index has already moved down, so the entry to undo is the one just after it.
        children_[static_cast<size_t>(index_ + 1)]->undo();
    }
    notifyUndoRedoChanged();
}

void UndoStack::discardNewest() {
    if (children_.empty()) return;
    deleteChildrenFrom(children_.size() - 1);
    // Changes only when the discarded entry was the last done one: of three entries, index 2
    // becomes 1, while 0 or 1 stays.
    index_ = std::min(index_, static_cast<int>(children_.size()) - 1);
}

void UndoStack::undo() {
    if (index_ >= 0) goTo(index_ - 1);
}

void UndoStack::redo() {
    if (canRedo()) goTo(index_ + 1);
}

void UndoStack::notifyUndoRedoChanged() {
    if (listener_) listener_->notifyUndoRedoChanged();
}

} // namespace utilities
