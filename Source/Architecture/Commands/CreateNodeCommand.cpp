/*
 * Creates a node from a stored snapshot and destroys it on undo. Redo runs the group's own redo
 * before the creation, and undo reverses that order, destroying the node before the group's own
 * undo.
 */
#include "Architecture/Commands/CreateNodeCommand.h"

#include "Architecture/Commands/CommandTarget.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/Node.h"

namespace arch {

CreateNodeCommand::CreateNodeCommand(const NodeSnapshot& snapshot, Storey* storey)
    : UndoCommandGroup(eCommandTypeCreateNode), snapshot_(snapshot), storey_(storey) {}

void CreateNodeCommand::redo() {
    UndoCommandGroup::redo();
    storey_->createNodeWithoutCommand(snapshot_);
}

void CreateNodeCommand::undo() {
    const Id id = snapshot_.element.id;
    if (Node* node = foundOrSkipped(storey_->findNode(id), "CreateNodeCommand::undo", id))
        storey_->destroyNodeWithoutCommand(node);
    UndoCommandGroup::undo();
}

} // namespace arch
