/*
 * Destroys a node list after its child commands have run and re-creates it before they are undone,
 * so children that look the list up by id can find it in both directions.
 */
#include "Architecture/DestroyNodeListCommand.h"

#include <cinttypes>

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

// The snapshot records the closed flag now, before any child command can change the list.
DestroyNodeListCommand::DestroyNodeListCommand(NodeList* nodeList, Storey* storey)
    : UndoCommandGroup(kTypeCode), snapshot_(ElementSnapshot(*nodeList), nodeList->isClosed()),
      storey_(storey) {}

void DestroyNodeListCommand::redo() {
    UndoCommandGroup::redo();
    NodeList* list = found(storey_->findNodeList(snapshot_.element.id), "DestroyNodeListCommand::redo",
                           snapshot_.element.id);
    if (list != nullptr) storey_->destroyNodeListWithoutCommand(list);
}

void DestroyNodeListCommand::undo() {
    // The list has to exist again before the children are undone, since they may put nodes back
    // into it.
    storey_->createNodeListWithoutCommand(snapshot_);
    UndoCommandGroup::undo();
}

} // namespace arch
