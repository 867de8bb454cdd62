#include "Architecture/Commands/OpenAfterNodeListCommand.h"

#include "Architecture/Commands/CommandTarget.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"

namespace arch {

OpenAfterNodeListCommand::OpenAfterNodeListCommand(NodeList* nodeList, Node* node, Storey* storey)
    : UndoCommandGroup(eCommandTypeOpenAfterNodeList), storey_(storey), nodeListId_(nodeList->id()),
      nodeId_(node != nullptr ? node->id() : Id()) {}

void OpenAfterNodeListCommand::redo() {
    UndoCommandGroup::redo();
    NodeList* list =
        foundOrSkipped(storey_->findNodeList(nodeListId_), "OpenAfterNodeListCommand::redo", nodeListId_);
    Node* node = nodeId_.isValid() ? storey_->findNode(nodeId_) : nullptr;
    if (list == nullptr) return;
    Node* first = list->firstNode();
    firstId_ = first != nullptr ? first->id() : Id();
    list->openAfterWithoutCommand(node);
}

void OpenAfterNodeListCommand::undo() {
    if (NodeList* list = foundOrSkipped(storey_->findNodeList(nodeListId_), "OpenAfterNodeListCommand::undo",
                                        nodeListId_)) {
        list->closeWithoutCommand();
        // Closing leaves the node after the opening first; the former first node comes
        // back to the front, so the saved order is restored rather than rotated.
        if (firstId_.isValid()) list->rotateToWithoutCommand(storey_->findNode(firstId_));
    }
    UndoCommandGroup::undo();
}

} // namespace arch
