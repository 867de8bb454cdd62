/*
 * Destroys a node after its child commands have run and re-creates it before they are undone, so
 * the children can find it by id both ways.
 */
#include "Architecture/Commands/DestroyNodeCommand.h"

#include "Architecture/Commands/CommandTarget.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/Node.h"

namespace arch {

DestroyNodeCommand::DestroyNodeCommand(Node* node, Storey* storey)
    : UndoCommandGroup(eCommandTypeDestroyNode), snapshot_(*node), storey_(storey), node_(node) {}

void DestroyNodeCommand::redo() {
    UndoCommandGroup::redo();
    const Id id = snapshot_.element.id;
    if (node_ == nullptr) node_ = foundOrSkipped(storey_->findNode(id), "DestroyNodeCommand::redo", id);
    if (node_ != nullptr) storey_->destroyNodeWithoutCommand(node_);
    // The pointer dangles once the node is destroyed and undo makes a new object, so later redos
    // must go through the id.
    node_ = nullptr;
}

void DestroyNodeCommand::undo() {
    storey_->createNodeWithoutCommand(snapshot_);
    UndoCommandGroup::undo();
}

} // namespace arch
