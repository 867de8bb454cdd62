/*
 * Creates a node list from a snapshot on redo and destroys it on undo, running the child commands
 * before the creation and undoing them after the destruction.
 */
#include "Architecture/CreateNodeListCommand.h"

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

CreateNodeListCommand::CreateNodeListCommand(const NodeListSnapshot& snapshot, Storey* storey)
    : UndoCommandGroup(kTypeCode), snapshot_(snapshot), storey_(storey) {}

void CreateNodeListCommand::redo() {
    UndoCommandGroup::redo();
    // The pointer is replaced on each redo, because every run makes a new list under the same id.
    nodeList_ = storey_->createNodeListWithoutCommand(snapshot_);
}

void CreateNodeListCommand::undo() {
    // The list is looked up by id rather than through the kept pointer, so one that is already
    // gone gives null instead of a stale address.
    NodeList* list = found(storey_->findNodeList(snapshot_.element.id), "CreateNodeListCommand::undo",
                           snapshot_.element.id);
    if (list != nullptr) storey_->destroyNodeListWithoutCommand(list);
    // Cleared whether or not the list was found, so the pointer never outlives the list past an
    // undo.
    nodeList_ = nullptr;
    UndoCommandGroup::undo();
}

} // namespace arch
