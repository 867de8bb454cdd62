#include "Architecture/RemoveNodeCommand.h"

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

RemoveNodeCommand::RemoveNodeCommand(Id nodeListId, Id nodeId, Storey* storey)
    : UndoCommandGroup(kTypeCode), storey_(storey), nodeListId_(nodeListId), nodeId_(nodeId) {}

void RemoveNodeCommand::redo() {
    UndoCommandGroup::redo();
    NodeList* list = found(storey_->findNodeList(nodeListId_), "RemoveNodeCommand::redo", nodeListId_);
    Node* node = found(storey_->findNode(nodeId_), "RemoveNodeCommand::redo", nodeId_);
    if (list == nullptr || node == nullptr) return;
    Node* previous = node->previousNode();
    wasFirst_ = node == list->firstNode();
    previousId_ = previous != nullptr ? previous->id() : Id();
    list->removeNodeWithoutCommand(node);
}

void RemoveNodeCommand::undo() {
    NodeList* list = found(storey_->findNodeList(nodeListId_), "RemoveNodeCommand::undo", nodeListId_);
    Node* node = found(storey_->findNode(nodeId_), "RemoveNodeCommand::undo", nodeId_);
    if (list != nullptr && node != nullptr) {
        Node* previous = previousId_.isValid() ? storey_->findNode(previousId_) : nullptr;
        list->addNodeAfterWithoutCommand(node, previous);
        // Back after its ring neighbour, the former first node of a closed list becomes
        // first again, so the saved order is restored rather than rotated.
        if (wasFirst_ && list->isClosed()) list->rotateToWithoutCommand(node);
    }
    UndoCommandGroup::undo();
}

} // namespace arch
