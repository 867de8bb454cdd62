/*
 * Adds a node to a control point on redo and removes it on undo, holding only the two ids between
 * steps. The child commands run before the registration and are undone after it is taken back, so
 * they see the same state in both directions.
 */
#include "Architecture/Commands/RegisterNodeCommand.h"

#include "Architecture/Commands/CommandTarget.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"

namespace arch {

RegisterNodeCommand::RegisterNodeCommand(ControlPoint* controlPoint, Node* node, Storey* storey)
    : UndoCommandGroup(eCommandTypeRegisterNode), storey_(storey), controlPointId_(controlPoint->id()),
      nodeId_(node->id()) {}

void RegisterNodeCommand::redo() {
    UndoCommandGroup::redo();
    ControlPoint* point = foundOrSkipped(storey_->findControlPoint(controlPointId_),
                                         "RegisterNodeCommand::redo", controlPointId_);
    Node* node = foundOrSkipped(storey_->findNode(nodeId_), "RegisterNodeCommand::redo", nodeId_);
    // Both ends must exist; if either is missing, nothing is registered, though the children have
    // already run.
    if (point != nullptr && node != nullptr) point->addNode(node);
}

void RegisterNodeCommand::undo() {
    ControlPoint* point = foundOrSkipped(storey_->findControlPoint(controlPointId_),
                                         "RegisterNodeCommand::undo", controlPointId_);
    Node* node = foundOrSkipped(storey_->findNode(nodeId_), "RegisterNodeCommand::undo", nodeId_);
    if (point != nullptr && node != nullptr) point->removeNode(node);
    // The children are undone even when the point or the node was not found.
    UndoCommandGroup::undo();
}

} // namespace arch
