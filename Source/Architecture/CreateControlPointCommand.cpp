/*
 * Creates a control point on redo and destroys it on undo, the mirror of the destroy command. The
 * child commands run before the point exists and are undone after it is gone, so none of them can
 * count on finding it.
 */
#include "Architecture/CreateControlPointCommand.h"

#include <cinttypes>

#include "Architecture/ControlPoint.h"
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

CreateControlPointCommand::CreateControlPointCommand(const ControlPointSnapshot& snapshot, Storey* storey)
    : UndoCommandGroup(kTypeCode), storey_(storey), snapshot_(snapshot) {}

void CreateControlPointCommand::redo() {
    UndoCommandGroup::redo();
    // Each redo reuses the snapshot's id, so commands that hold this id find the new point as they
    // found the old one.
    storey_->createControlPointWithoutCommand(snapshot_.element.id);
}

void CreateControlPointCommand::undo() {
    ControlPoint* point = found(storey_->findControlPoint(snapshot_.element.id),
                                "CreateControlPointCommand::undo", snapshot_.element.id);
    // A missing point skips only this step; the children are still undone.
    if (point != nullptr) storey_->destroyControlPointWithoutCommand(point);
    UndoCommandGroup::undo();
}

} // namespace arch
