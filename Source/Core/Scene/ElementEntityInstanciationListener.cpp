#include "Core/Scene/ElementEntityInstanciationListener.h"

#include <vector>

#include "Core/Entities/StoreyNode.h"

namespace core {

ElementEntityInstanciationListener::~ElementEntityInstanciationListener() {
    if (mNode != nullptr) mNode->removeListener(this);
}

void ElementEntityInstanciationListener::storeyNodeRemoved(StoreyNode* node) {
    if (node == nullptr || node != mNode) return;
    mNode->removeListener(this);
    mNode = nullptr;
}

void ElementEntityInstanciationListener::setCurrentStoreyNode(StoreyNode* node) {
    if (node == mNode) return;
    if (mNode != nullptr) {
        mNode->removeListener(this);
        // Over a copy: a listener may make or delete entities while it hears of them.
        const std::vector<ElementEntity*> leaving = mNode->entities();
        for (ElementEntity* entity : leaving) elementEntityDestroyed(entity);
    }
    mNode = node;
    if (mNode == nullptr) return;
    const std::vector<ElementEntity*> coming = mNode->entities();
    for (ElementEntity* entity : coming) elementEntityInstanciated(entity);
    mNode->addListener(this);
}

} // namespace core
