/*
 * Takes a node off a control point and puts it back at the same index. Redo records that index for
 * undo to use, so the point's nodes must be in the same order at undo as they were right after the
 * removal. Undoing the children last keeps to this, since redo ran them before the index was
 * taken.
 */
#include "Architecture/Commands/UnregisterNodeCommand.h"

#include <algorithm>

#include "Architecture/Commands/CommandTarget.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"

namespace arch {

UnregisterNodeCommand::UnregisterNodeCommand(ControlPoint* controlPoint, Node* node, Storey* storey)
    : UndoCommandGroup(eCommandTypeUnregisterNode), storey_(storey), controlPointId_(controlPoint->id()),
      nodeId_(node->id()) {}

void UnregisterNodeCommand::redo() {
    UndoCommandGroup::redo();
    ControlPoint* point = foundOrSkipped(storey_->findControlPoint(controlPointId_),
                                         "UnregisterNodeCommand::redo", controlPointId_);
    Node* node = foundOrSkipped(storey_->findNode(nodeId_), "UnregisterNodeCommand::redo", nodeId_);
    if (point == nullptr || node == nullptr) return;
    // This is a reference to the point's nodes, so the index has to be worked out before the
    // removal below.
    const std::vector<Node*>& nodes = point->nodes();
    // For nodes A, B, C, removing B gives index 1; a node that is not in the list gives the list's
    // size.
    index_ = static_cast<std::size_t>(std::find(nodes.begin(), nodes.end(), node) - nodes.begin());
    point->removeNode(node);
}

void UnregisterNodeCommand::undo() {
    ControlPoint* point = foundOrSkipped(storey_->findControlPoint(controlPointId_),
                                         "UnregisterNodeCommand::undo", controlPointId_);
    Node* node = foundOrSkipped(storey_->findNode(nodeId_), "UnregisterNodeCommand::undo", nodeId_);
    // Inserting at the index, rather than appending, turns A, C back into A, B, C.
    if (point != nullptr && node != nullptr) point->insertNode(node, index_);
    UndoCommandGroup::undo();
}

} // namespace arch
