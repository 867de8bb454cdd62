/*
 * Links an existing node into a node list and takes it out again on undo, without creating or
 * destroying either. Redo runs the group's own redo before the insertion, and undo removes the
 * node before the group's own undo, so the two directions mirror each other.
 */
#include "Architecture/Commands/AddNodeAfterCommand.h"

#include "Architecture/Commands/CommandTarget.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"

namespace arch {

AddNodeAfterCommand::AddNodeAfterCommand(Id nodeListId, Id nodeId, Id previousId, Storey* storey)
    : UndoCommandGroup(eCommandTypeAddNodeAfter), storey_(storey), nodeListId_(nodeListId), nodeId_(nodeId),
      previousId_(previousId) {}

void AddNodeAfterCommand::redo() {
    UndoCommandGroup::redo();
    NodeList* list =
        foundOrSkipped(storey_->findNodeList(nodeListId_), "AddNodeAfterCommand::redo", nodeListId_);
    Node* node = foundOrSkipped(storey_->findNode(nodeId_), "AddNodeAfterCommand::redo", nodeId_);
    // Tested only after both lookups, so if list and node are both gone, each gets its own log
    // line.
    if (list == nullptr || node == nullptr) return;
    Node* previous = previousId_.isValid() ? storey_->findNode(previousId_) : nullptr;
    list->addNodeAfterWithoutCommand(node, previous);
}

void AddNodeAfterCommand::undo() {
    NodeList* list =
        foundOrSkipped(storey_->findNodeList(nodeListId_), "AddNodeAfterCommand::undo", nodeListId_);
    Node* node = foundOrSkipped(storey_->findNode(nodeId_), "AddNodeAfterCommand::undo", nodeId_);
    if (list != nullptr && node != nullptr) list->removeNodeWithoutCommand(node);
    UndoCommandGroup::undo();
}

} // namespace arch
