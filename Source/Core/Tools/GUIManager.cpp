#include "Core/Tools/GUIManager.h"

#include "Core/Scene/GUIInteractionComponent.h"
#include "Engine3D/GUI/GUILayer.h"
#include "Engine3D/GUI/GUILayerList.h"
#include "Engine3D/Scene/PickLayer.h"
#include "Utilities/SearchFold.h"

namespace core {

GUIManager::GUIManager(EditorContext& context) : mContext(context) {
    sInstance = this;
}

GUIManager::~GUIManager() {
    if (sInstance == this) sInstance = nullptr;
    teardown();
}

void GUIManager::teardown() {
    if (mComponent != nullptr) {
        // The component leaves the layer's tree first, so that it goes (and leaves the
        // camera) before the layer forgets it.
        if (mComponent->getParent() != nullptr) mComponent->getParent()->removeChild(mComponent);
        delete mComponent;
        mComponent = nullptr;
    }
    delete mLayer;
    mLayer = nullptr;
}

void GUIManager::setup(engine3D::PickLayer* pickLayer) {
    teardown();
    if (pickLayer == nullptr) return;
    mLayer = new engine3D::GUILayer(pickLayer);
    mComponent = new GUIInteractionComponent(mContext, mMetrics);
    mComponent->setSizeInPixels(
        {static_cast<int>(mLayer->getViewportWidth()), static_cast<int>(mLayer->getViewportHeight())});
    // Each edge follows the same edge of the root: the component fills the layer.
    for (std::uint32_t edge : {engine3D::GUIComponent::kEdgeBottom, engine3D::GUIComponent::kEdgeTop,
                               engine3D::GUIComponent::kEdgeLeft, engine3D::GUIComponent::kEdgeRight})
        mComponent->setEdgeAnchored(edge, false);
    mLayer->getRoot()->addChild(mComponent);
    mComponent->setKeyFocusable(true);
    mComponent->requestKeyFocus();
}

void GUIManager::update(EEditionModeState /*mode*/, float elapsed) {
    engine3D::GUILayerList::instance().updateAll(elapsed);
}

std::string foldSearchText(std::string_view text) {
    return utilities::foldForSearch(text);
}

} // namespace core
