/*
 * Destroys an object on redo, finding it in the storey by the id recorded at construction.
 */
#include "Architecture/DestroyObjectCommand.h"

#include <cinttypes>

#include "Architecture/Object.h"
#include "Architecture/Storey.h"
#include "Platform/Logger.h"

namespace arch {

DestroyObjectCommand::DestroyObjectCommand(Object* object, Storey* storey)
    : UndoCommand(kTypeCode), objectId_(object->id()), storey_(storey) {}

void DestroyObjectCommand::redo() {
    Object* object = storey_->findObject(objectId_);
    // The object may be gone by the time redo runs; the step is then logged and skipped, so the
    // destroy call below gets a non-null object.
    if (object == nullptr) {
        VMR_LOG_ERROR("DestroyObjectCommand::redo: no element with id %" PRIu32 ", step skipped",
                      objectId_.value());
        return;
    }
    storey_->destroyObjectWithoutCommand(object, true);
}

void DestroyObjectCommand::undo() {
    VMR_LOG_WARNING("DestroyObjectCommand::undo: object %" PRIu32 " cannot be made again yet",
                    objectId_.value());
}

} // namespace arch
