/*
 * Closes a node list and, on undo, reopens it after the node that was last when redo ran. That
 * node's id is the only state passed from redo to undo, so each undo relies on the redo before it.
 */
#include "Architecture/Commands/CloseNodeListCommand.h"

#include "Architecture/Commands/CommandTarget.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"

namespace arch {

CloseNodeListCommand::CloseNodeListCommand(NodeList* nodeList, Storey* storey)
    : UndoCommandGroup(eCommandTypeCloseNodeList), storey_(storey), nodeListId_(nodeList->id()) {}

void CloseNodeListCommand::redo() {
    UndoCommandGroup::redo();
    NodeList* list =
        foundOrSkipped(storey_->findNodeList(nodeListId_), "CloseNodeListCommand::redo", nodeListId_);
    if (list == nullptr) return;
    // Must precede the close, since undo needs the last node of the still open list. With no last
    // node the id stays invalid and undo passes null.
    if (Node* last = list->lastNode()) lastNodeId_ = last->id();
    list->closeWithoutCommand();
}

void CloseNodeListCommand::undo() {
    NodeList* list =
        foundOrSkipped(storey_->findNodeList(nodeListId_), "CloseNodeListCommand::undo", nodeListId_);
    if (list != nullptr) {
        Node* last = lastNodeId_.isValid() ? storey_->findNode(lastNodeId_) : nullptr;
        list->openAfterWithoutCommand(last);
    }
    lastNodeId_ = Id();
    UndoCommandGroup::undo();
}

} // namespace arch
