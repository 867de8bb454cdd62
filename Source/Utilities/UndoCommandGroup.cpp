#include "Utilities/UndoCommandGroup.h"

#include <algorithm>

#include "Platform/Logger.h"

namespace utilities {

UndoCommandGroup::~UndoCommandGroup() { deleteChildrenFrom(0); }

void UndoCommandGroup::deleteChildrenFrom(size_t first) {
    while (children_.size() > first) {
        UndoCommand* child = children_.back();
        children_.pop_back();
        delete child;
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
    for (size_t i = children_.size(); i-- > 0;) {
        if (!children_[i]) {
            VMR_LOG_ERROR("undo a null command");
            continue;
        }
        children_[i]->undo();
    }
}

void UndoCommandGroup::push(UndoCommand* command) {
    if (!command) {
        VMR_LOG_ERROR("pushing a null command");
        return;
    }
    children_.push_back(command);
    command->setParent(this);
    command->redo();
}

void UndoCommandGroup::pop(UndoCommand* command) {
    if (!command) {
        VMR_LOG_ERROR("poping a null command");
        return;
    }
    auto it = std::find(children_.begin(), children_.end(), command);
    if (it == children_.end()) return;
    const size_t position = static_cast<size_t>(it - children_.begin());

    for (size_t i = children_.size(); i-- > position;)
        if (children_[i]) children_[i]->undo();

    const size_t count = children_.size() - position;
    if (count > 1)
        VMR_LOG_WARNING("poping a command that is not the last, %d command after", static_cast<int>(count));

    // The command goes back to the caller; what followed it was undone above and
    // nothing refers to it any more, so it is deleted here.
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(position));
    deleteChildrenFrom(position);
    command->setParent(nullptr);
}

void UndoCommandGroup::notify() {
    if (UndoCommandGroup* group = parent()) group->notify();
}

void UndoCommandGroup::clear() { deleteChildrenFrom(0); }

void UndoCommandGroup::rollback() {
    while (!children_.empty()) {
        UndoCommand* child = children_.back();
        if (child) child->undo();
        children_.pop_back();
        delete child;
    }
}

void UndoStack::push(UndoCommand* command) {
    if (!command) {
        VMR_LOG_ERROR("pushing a null command");
        return;
    }
    deleteChildrenFrom(static_cast<size_t>(index_ + 1));
    children_.push_back(command);
    command->setParent(this);
    command->redo();
    ++index_;
    while (children_.size() > static_cast<size_t>(kMaxEntries)) {
        delete children_.front();
        children_.erase(children_.begin());
        --index_;
    }
    notifyUndoRedoChanged();
}

void UndoStack::pop(UndoCommand* command) {
    auto it = std::find(children_.begin(), children_.end(), command);
    if (!command || it == children_.end()) {
        VMR_LOG_ERROR("poping a command that is not in the history");
        return;
    }
    const int position = static_cast<int>(it - children_.begin());
    children_.erase(it);
    if (position <= index_) --index_;
    command->setParent(nullptr);
    command->undo();
}

void UndoStack::clear() {
    deleteChildrenFrom(0);
    index_ = -1;
}

void UndoStack::goTo(int target) {
    target = std::clamp(target, -1, static_cast<int>(children_.size()) - 1);
    if (target == index_) return;
    while (index_ < target) {
        ++index_;
        children_[static_cast<size_t>(index_)]->redo();
    }
    while (index_ > target) {
        --index_;
        children_[static_cast<size_t>(index_ + 1)]->undo();
    }
    notifyUndoRedoChanged();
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
