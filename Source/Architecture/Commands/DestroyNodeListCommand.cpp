/*
 * Destroys a node list last on redo and re-creates it first on undo, so the child commands find it
 * present in both directions.
 */
#include "Architecture/Commands/DestroyNodeListCommand.h"

#include "Architecture/Commands/CommandTarget.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/NodeList.h"

namespace arch {

// The closed flag is read here, before any child command has run, so undo restores the list as it
// was at construction.
DestroyNodeListCommand::DestroyNodeListCommand(NodeList* nodeList, Storey* storey)
    : UndoCommandGroup(eCommandTypeDestroyNodeList),
      snapshot_(ElementSnapshot(*nodeList), nodeList->isClosed()), storey_(storey) {}

void DestroyNodeListCommand::redo() {
    UndoCommandGroup::redo();
    NodeList* list = foundOrSkipped(storey_->findNodeList(snapshot_.element.id),
                                    "DestroyNodeListCommand::redo", snapshot_.element.id);
    if (list != nullptr) storey_->destroyNodeListWithoutCommand(list);
}

void DestroyNodeListCommand::undo() {
    storey_->createNodeListWithoutCommand(snapshot_);
    UndoCommandGroup::undo();
}

} // namespace arch
