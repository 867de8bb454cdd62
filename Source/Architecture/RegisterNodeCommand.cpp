/*
 * Puts a node on a control point and takes it off again, around whatever commands the group holds.
 * Both elements are remembered by id and looked up in the storey on each redo and undo, so no
 * pointer to them is kept between runs.
 */
#include "Architecture/RegisterNodeCommand.h"

#include <cinttypes>

#include "Architecture/ControlPoint.h"
#include "Architecture/Node.h"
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

// Both elements are dereferenced here for their ids, so neither may be null.
RegisterNodeCommand::RegisterNodeCommand(ControlPoint* controlPoint, Node* node, Storey* storey)
    : UndoCommandGroup(kTypeCode), storey_(storey), controlPointId_(controlPoint->id()), nodeId_(node->id()) {
}

void RegisterNodeCommand::redo() {
    UndoCommandGroup::redo();
    ControlPoint* point =
        found(storey_->findControlPoint(controlPointId_), "RegisterNodeCommand::redo", controlPointId_);
    Node* node = found(storey_->findNode(nodeId_), "RegisterNodeCommand::redo", nodeId_);
    if (point != nullptr && node != nullptr) point->addNode(node);
}

void RegisterNodeCommand::undo() {
    ControlPoint* point =
        found(storey_->findControlPoint(controlPointId_), "RegisterNodeCommand::undo", controlPointId_);
    Node* node = found(storey_->findNode(nodeId_), "RegisterNodeCommand::undo", nodeId_);
    // Redo adds the node after the group has run, so undo removes it before the group is undone.
    if (point != nullptr && node != nullptr) point->removeNode(node);
    UndoCommandGroup::undo();
}

} // namespace arch
