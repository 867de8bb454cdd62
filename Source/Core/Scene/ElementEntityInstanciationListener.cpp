/*
 * Moves the listener between storey nodes by replaying the left node's entities as removals and
 * the joined node's entities as additions.
 */
#include "Core/Scene/ElementEntityInstanciationListener.h"

#include <vector>

#include "Core/Entities/StoreyNode.h"

namespace core {

// Only unregisters: replaying removals here would call elementEntityRemoved, which is pure virtual
// once the derived part is gone.
ElementEntityInstanciationListener::~ElementEntityInstanciationListener() {
    if (mStoreyNode != nullptr) mStoreyNode->removeListener(asStoreyNodeListener());
}

void ElementEntityInstanciationListener::storeyNodeRemoved(StoreyNode* node) {
    // The node must still be readable, because leaving it reads its entities.
    if (node != nullptr && node == mStoreyNode) setCurrentStoreyNode(nullptr);
}

void ElementEntityInstanciationListener::setCurrentStoreyNode(StoreyNode* node) {
    if (mStoreyNode != nullptr) {
        mStoreyNode->removeListener(asStoreyNodeListener());
        // Over a copy: a listener may make or delete entities while it hears of them.
        const std::vector<ElementEntity*> leaving = mStoreyNode->entities();
        for (ElementEntity* entity : leaving) elementEntityRemoved(entity);
    }
    // Set before the additions, so storeyNode() already answers the new node inside
    // elementEntityAdded.
    mStoreyNode = node;
    if (mStoreyNode == nullptr) return;
    const std::vector<ElementEntity*> coming = mStoreyNode->entities();
    for (ElementEntity* entity : coming) elementEntityAdded(entity);
    mStoreyNode->addListener(asStoreyNodeListener());
}

} // namespace core
