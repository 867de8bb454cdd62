/*
 * Closes a node list as an undoable step and opens it again on undo. The command keeps the ids of
 * the list and its last node rather than pointers to them, and looks both up in the storey at each
 * step, so the storey must outlive the command.
 */
#include "Architecture/CloseNodeListCommand.h"

#include <cinttypes>

#include "Architecture/Node.h"
#include "Architecture/NodeList.h"
#include "Architecture/Storey.h"
#include "Platform/Logger.h"

namespace arch {

namespace {

// A target that cannot be found is logged and the step skipped rather than touching
// freed memory.
template <typename T> T* found(T* target, const char* step, Id id) {
    if (target == nullptr)
        VMR_LOG_ERROR("%s: no element with id %" PRIu32 ", step skipped", step, id.value());
    return target;
}

} // namespace

CloseNodeListCommand::CloseNodeListCommand(NodeList* nodeList, Storey* storey)
    : UndoCommandGroup(kTypeCode), storey_(storey), nodeListId_(nodeList->id()) {}

void CloseNodeListCommand::redo() {
    UndoCommandGroup::redo();
    NodeList* list = found(storey_->findNodeList(nodeListId_), "CloseNodeListCommand::redo", nodeListId_);
    if (list == nullptr) return;
    // Read before the list is closed. An empty list leaves the id invalid, and undo then passes
    // null to openAfterWithoutCommand.
    if (Node* last = list->lastNode()) lastNodeId_ = last->id();
    list->closeWithoutCommand();
}

void CloseNodeListCommand::undo() {
    NodeList* list = found(storey_->findNodeList(nodeListId_), "CloseNodeListCommand::undo", nodeListId_);
    if (list != nullptr) {
        Node* last = lastNodeId_.isValid() ? storey_->findNode(lastNodeId_) : nullptr;
        list->openAfterWithoutCommand(last);
    }
    // Forgotten so that the next redo records the last node afresh.
    lastNodeId_ = Id();
    UndoCommandGroup::undo();
}

} // namespace arch
