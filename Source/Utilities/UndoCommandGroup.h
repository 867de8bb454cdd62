#pragma once
// Undoable commands, command groups and the undo history.
//
// Every edit of the model is an `UndoCommand`. Commands are gathered into groups (one
// per user gesture; groups nest) and the top-level groups form the linear history,
// `UndoStack`, which keeps at most 50 entries. Pushing a command executes it (`redo`).
// A group owns its children; a history owns its entries. Main thread only.

#include <cstddef>
#include <cstdint>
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
    virtual void push(UndoCommand* command);
    // Undoes the children from the last down to `command`, removes them and hands
    // `command` back to the caller; the children that followed it are deleted.
    virtual void pop(UndoCommand* command);
    // Tells the parent group, if any, that something inside changed.
    virtual void notify();
    // Deletes the children without undoing them.
    virtual void clear();
    // Undoes and deletes each child from the last to the first.
    virtual void rollback();

    const std::vector<UndoCommand*>& children() const { return children_; }

protected:
    void deleteChildrenFrom(std::size_t first);

    std::vector<UndoCommand*> children_;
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
    void push(UndoCommand* command) override;
    // Removes the command from the history and undoes it; the caller owns it again.
    // An absent command is ignored.
    void pop(UndoCommand* command) override;
    void notify() override {}
    // Deletes every entry without undoing it; index -1; no notification.
    void clear() override;
    void undo() override;
    void redo() override;
    // Replays entries one at a time until `target` is the last done entry.
    void goTo(int target);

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
