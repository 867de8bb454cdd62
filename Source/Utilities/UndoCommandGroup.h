#pragma once
// Undoable commands, command groups and the undo history.
//
// Every edit of the model is an `UndoCommand`. Commands are gathered into groups (one
// per user gesture; groups nest) and the top-level groups form the linear history,
// `UndoStack`, which keeps at most 50 entries. Pushing a command executes it (`redo`).
// A group owns its children and a history its entries: both are handed over as
// `std::unique_ptr` when pushed and handed back the same way when popped. Main thread
// only.
//
// UndoCommandGroup.cpp implements the group and the history.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace utilities {

class UndoCommandGroup;

class UndoCommand {
public:
    explicit UndoCommand(int32_t typeCode = -1) : typeCode_(typeCode) {}
    virtual ~UndoCommand() = default;
    UndoCommand(const UndoCommand&) = delete;
    UndoCommand& operator=(const UndoCommand&) = delete;

    virtual void undo() = 0;
    // Also what runs when the command is pushed.
    virtual void redo() = 0;

    void setParent(UndoCommandGroup* group) { parent_ = group; }
    UndoCommandGroup* parent() const { return parent_; }
    // The kind of command: -1 for plain groups, the history and property changes.
    int32_t typeCode() const { return typeCode_; }

private:
    int32_t typeCode_;
    UndoCommandGroup* parent_ = nullptr;
};

class UndoCommandGroup : public UndoCommand {
public:
    explicit UndoCommandGroup(int32_t typeCode = -1) : UndoCommand(typeCode) {}
    // Deletes the children from the last to the first.
    ~UndoCommandGroup() override;

    // Children in pushing order.
    void redo() override;
    // Children in reverse pushing order.
    void undo() override;
    // Appends the command, adopts it and executes it. A null command is refused.
    virtual void push(std::unique_ptr<UndoCommand> command);
    // Undoes the children from the last down to `command`, removes them and hands
    // `command` back to the caller; the children that followed it are deleted. Null
    // when `command` is null or not a child.
    virtual std::unique_ptr<UndoCommand> pop(UndoCommand* command);
    // Tells the parent group, if any, that something inside changed.
    virtual void notify();
    // Deletes the children without undoing them.
    virtual void clear();
    // Undoes and deletes each child from the last to the first.
    virtual void rollback();

    const std::vector<std::unique_ptr<UndoCommand>>& children() const { return children_; }

protected:
    // Deletes the children at `first` and after, the last one first.
    void deleteChildrenFrom(std::size_t first);

    std::vector<std::unique_ptr<UndoCommand>> children_;
};

// What the history tells the application after pushing and moving through the history:
// undo and redo availability may have changed.
class UndoStackListener {
public:
    virtual ~UndoStackListener() = default;
    virtual void notifyUndoRedoChanged() = 0;
};

class UndoStack : public UndoCommandGroup {
public:
    static constexpr int kMaxEntries = 50;

    UndoStack() = default;

    // Discards the redo tail, appends and executes the command, trims the oldest
    // entries beyond 50 (deleted without undoing) and notifies. Null is refused.
    void push(std::unique_ptr<UndoCommand> command) override;
    // Removes the command from the history and undoes it; the caller owns it again.
    // An absent command is refused with an ERROR log and null is returned.
    std::unique_ptr<UndoCommand> pop(UndoCommand* command) override;
    void notify() override {}
    // Deletes every entry without undoing it; index -1; no notification.
    void clear() override;
    // Takes back everything done: the redo tail (not in effect) is deleted without
    // undoing, then each done entry is undone and deleted, the last first. Afterwards
    // nothing can be undone or redone (index -1) and the listener is told, unless the
    // history was empty.
    void rollback() override;
    void undo() override;
    void redo() override;
    // Replays entries one at a time until `target` is the last done entry.
    void goTo(int target);
    // Deletes the newest entry without undoing it (its maker has undone it already);
    // the index stays on the same done entry, or on the new last one. No notification.
    void discardNewest();

    bool canUndo() const { return index_ >= 0; }
    bool canRedo() const { return index_ < static_cast<int>(children_.size()) - 1; }
    // Position of the last done entry; -1 when nothing is done.
    int index() const { return index_; }

    void setListener(UndoStackListener* listener) { listener_ = listener; }

private:
    void notifyUndoRedoChanged();

    int index_ = -1;
    UndoStackListener* listener_ = nullptr;
};

} // namespace utilities
