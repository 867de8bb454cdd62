#include "Engine3D/GUI/GUILayerList.h"

#include <algorithm>

namespace engine3D {

GUILayerList& GUILayerList::instance() {
    // Never destroyed, so that layers destroyed during static destruction still find it.
    static GUILayerList* list = new GUILayerList();
    return *list;
}

void GUILayerList::add(GUILayerListEntry* layer) {
    mLayers.push_back(layer);
}

void GUILayerList::remove(GUILayerListEntry* layer) {
    const auto found = std::find(mLayers.begin(), mLayers.end(), layer);
    if (found != mLayers.end()) mLayers.erase(found);
}

void GUILayerList::updateAll(float timeStep) {
    // By index, so that a layer made or destroyed by another's update cannot leave the
    // loop on a stale iterator.
    for (size_t i = 0; i < mLayers.size(); ++i) mLayers[i]->update(timeStep);
}

} // namespace engine3D
