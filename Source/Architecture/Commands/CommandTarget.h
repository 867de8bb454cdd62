#pragma once
// How a property command finds its element again at each undo and redo: by id in the
// building's registry, cast to the class it expects. A target that is gone, or that is
// now of another class, is logged at ERROR and answered with null, and the command
// skips its own step instead of touching freed memory.

#include <cinttypes>

#include "Architecture/Architecture.h"
#include "Architecture/Identifier.h"
#include "Platform/Logger.h"

namespace arch {

template <typename C> C* findCommandTarget(Architecture* architecture, Id id, const char* command) {
    Identifier* found = architecture != nullptr ? architecture->findElement(id) : nullptr;
    if (found == nullptr) {
        VMR_LOG_ERROR("%s: no element with id %" PRIu32 ", step skipped", command, id.value());
        return nullptr;
    }
    C* target = dynamic_cast<C*>(found);
    if (target == nullptr)
        VMR_LOG_ERROR("%s: element %" PRIu32 " is not of the expected class, step skipped", command,
                      id.value());
    return target;
}

// The storey lookups' counterpart for element commands: a target the storey did not
// find is logged at ERROR and the caller skips its step.
template <typename T> T* foundOrSkipped(T* target, const char* step, Id id) {
    if (target == nullptr)
        VMR_LOG_ERROR("%s: no element with id %" PRIu32 ", step skipped", step, id.value());
    return target;
}

} // namespace arch
