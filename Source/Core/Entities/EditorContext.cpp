/*
 * Walks from scene to site to storey node to storey, answering null at the first missing link.
 */
#include "Core/Entities/EditorContext.h"

#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/EntityScene.h"
#include "Core/Entities/StoreyNode.h"

namespace core {

ArchitectureSite* EditorContext::site() const {
    return mScene != nullptr ? mScene->currentSite() : nullptr;
}

StoreyNode* EditorContext::storeyNode() const {
    ArchitectureSite* current = site();
    return current != nullptr ? current->currentStoreyNode() : nullptr;
}

arch::Storey* EditorContext::storey() const {
    // Held in a local so the chain is walked once and the pointer tested is the one used.
    StoreyNode* node = storeyNode();
    return node != nullptr ? node->storey() : nullptr;
}

} // namespace core
