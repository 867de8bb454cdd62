#pragma once
// The core objects the wrappers stand for; each must exist when its wrapper asks for it
// (the start-up made it). For the bridge's own sources only.

#include <cstdlib>

#include "Platform/Assert.h"

namespace bindings {

template <typename T> T& existing(T* object) {
    // No wrapper can stand for nothing: a caller this early is a programming error, stopped
    // here in every build rather than left to a null reference.
    if (object == nullptr) [[unlikely]] {
        platform::assertionFailed(__FILE__, __LINE__, "object != nullptr",
                                  "asked for before the start-up made it");
        std::abort();
    }
    return *object;
}

} // namespace bindings
