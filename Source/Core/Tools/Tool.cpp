/*
 * Gives a working tool the editor's host from its context, asserting under the caller's operation
 * name without one.
 */
#include "Core/Tools/Tool.h"

#include "Core/Entities/EditorContext.h"
#include "Platform/Assert.h"

namespace core {

EditorHost* Tool::requiredHost(const char* operation) const {
    EditorHost* host = mContext.host();
    VMR_ASSERT(host != nullptr, nullptr, "%s: a tool runs without the editor's host", operation);
    return host;
}

} // namespace core
