#pragma once
// What a view that takes drops answers the sessions passing over it
// (DragController::setDropTarget). Every operation has an empty body: an implementer
// overrides what it needs. Only sessions of this application's DragControllers reach a
// target. Not owned by the controller.

#include <optional>

#include "GUI/Toolkit/DragSession.h"
#include "GUI/Toolkit/IndexPath.h"

namespace toolkit {

// What a drop at the pointer would do: nothing (cancel), nothing and shown as refused
// (forbidden), or copy or move the items. Only copy and move drop.
enum class DropOperation { Cancel, Forbidden, Copy, Move };

// A target's answer, with the place the items would go in a list view, when it has one.
struct DropProposal {
    DropOperation operation = DropOperation::Cancel;
    std::optional<IndexPath> destination;

    bool hasDestination() const { return destination.has_value(); }
    bool drops() const { return operation == DropOperation::Copy || operation == DropOperation::Move; }
};

class DropTarget {
public:
    virtual ~DropTarget() = default;

    // Whether the session may come to this target at all (by its items' types, say);
    // when not, the view above it in the window's tree is asked.
    virtual bool canHandle(const DragSession& /*session*/) { return true; }
    virtual void dragEntered(DragSession& /*session*/) {}
    // After entering and on every move over the target: what a drop there would do.
    virtual DropProposal dragMoved(DragSession& /*session*/) { return {}; }
    // The pointer left, or the drag ended here without a drop.
    virtual void dragExited(DragSession& /*session*/) {}
    // The drag ended here with a proposal that drops.
    virtual void performDrop(DragSession& /*session*/, const DropProposal& /*proposal*/) {}
};

} // namespace toolkit
