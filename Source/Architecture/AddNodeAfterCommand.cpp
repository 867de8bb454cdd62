/*
 * Places a node in a node list as an undoable step and takes it out again. The command keeps ids
 * for the list, the node and its predecessor, and each run looks them up anew in the storey, which
 * must outlive the command.
 */
#include "Architecture/AddNodeAfterCommand.h"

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

AddNodeAfterCommand::AddNodeAfterCommand(Id nodeListId, Id nodeId, Id previousId, Storey* storey)
    : UndoCommandGroup(kTypeCode), storey_(storey), nodeListId_(nodeListId), nodeId_(nodeId),
      previousId_(previousId) {}

void AddNodeAfterCommand::redo() {
    UndoCommandGroup::redo();
    NodeList* list = found(storey_->findNodeList(nodeListId_), "AddNodeAfterCommand::redo", nodeListId_);
    Node* node = found(storey_->findNode(nodeId_), "AddNodeAfterCommand::redo", nodeId_);
    if (list == nullptr || node == nullptr) return;
    // An invalid or unknown predecessor is neither logged nor a reason to skip: the list is then
    // handed null.
    Node* previous = previousId_.isValid() ? storey_->findNode(previousId_) : nullptr;
    list->addNodeAfterWithoutCommand(node, previous);
}

void AddNodeAfterCommand::undo() {
    NodeList* list = found(storey_->findNodeList(nodeListId_), "AddNodeAfterCommand::undo", nodeListId_);
    Node* node = found(storey_->findNode(nodeId_), "AddNodeAfterCommand::undo", nodeId_);
    // Mirrors redo, where the group's own part runs first and the insertion last.
    if (list != nullptr && node != nullptr) list->removeNodeWithoutCommand(node);
    UndoCommandGroup::undo();
}

} // namespace arch
