/*
 * Creates a node list from a stored snapshot and destroys it on undo. Undo finds the list by the
 * snapshot's id rather than through the cached pointer, so it does not depend on that pointer
 * still being valid.
 */
#include "Architecture/Commands/CreateNodeListCommand.h"

#include "Architecture/Commands/CommandTarget.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/NodeList.h"

namespace arch {

CreateNodeListCommand::CreateNodeListCommand(const NodeListSnapshot& snapshot, Storey* storey)
    : UndoCommandGroup(eCommandTypeCreateNodeList), snapshot_(snapshot), storey_(storey) {}

void CreateNodeListCommand::redo() {
    UndoCommandGroup::redo();
    nodeList_ = storey_->createNodeListWithoutCommand(snapshot_);
}

void CreateNodeListCommand::undo() {
    NodeList* list = foundOrSkipped(storey_->findNodeList(snapshot_.element.id),
                                    "CreateNodeListCommand::undo", snapshot_.element.id);
    if (list != nullptr) storey_->destroyNodeListWithoutCommand(list);
    nodeList_ = nullptr;
    UndoCommandGroup::undo();
}

} // namespace arch
