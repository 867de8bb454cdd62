/*
 * Takes a node out of its node list and puts it back in the same place. Redo records the neighbour
 * and whether the node was first, and undo relies on those values, so a redo must come before each
 * undo. The child commands run before the removal and are undone after the node is back.
 */
#include "Architecture/Commands/RemoveNodeCommand.h"

#include "Architecture/Commands/CommandTarget.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"

namespace arch {

RemoveNodeCommand::RemoveNodeCommand(Id nodeListId, Id nodeId, Storey* storey)
    : UndoCommandGroup(eCommandTypeRemoveNode), storey_(storey), nodeListId_(nodeListId), nodeId_(nodeId) {}

void RemoveNodeCommand::redo() {
    UndoCommandGroup::redo();
    NodeList* list =
        foundOrSkipped(storey_->findNodeList(nodeListId_), "RemoveNodeCommand::redo", nodeListId_);
    Node* node = foundOrSkipped(storey_->findNode(nodeId_), "RemoveNodeCommand::redo", nodeId_);
    if (list == nullptr || node == nullptr) return;
    // The position is read before the removal, while the node is still linked to its neighbours.
    Node* previous = node->previousNode();
    wasFirst_ = node == list->firstNode();
    previousId_ = previous != nullptr ? previous->id() : Id();
    list->removeNodeWithoutCommand(node);
}

void RemoveNodeCommand::undo() {
    NodeList* list =
        foundOrSkipped(storey_->findNodeList(nodeListId_), "RemoveNodeCommand::undo", nodeListId_);
    Node* node = foundOrSkipped(storey_->findNode(nodeId_), "RemoveNodeCommand::undo", nodeId_);
    if (list != nullptr && node != nullptr) {
        // An invalid id gives null, which places the node at the front.
        Node* previous = previousId_.isValid() ? storey_->findNode(previousId_) : nullptr;
        // In a closed list A, B, C with A removed, the previous node is C, so this gives B, C, A
        // and the rotation below restores A, B, C. An open list needs no rotation, as its head has
        // no previous node.
        list->addNodeAfterWithoutCommand(node, previous);
        // Back after its ring neighbour, the former first node of a closed list becomes
        // first again, so the saved order is restored rather than rotated.
        if (wasFirst_ && list->isClosed()) list->rotateToWithoutCommand(node);
    }
    UndoCommandGroup::undo();
}

} // namespace arch
