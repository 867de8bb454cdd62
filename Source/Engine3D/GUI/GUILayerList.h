#pragma once
// The process-wide list of the engine's in-engine GUI layers (the editor's and the
// object preview's), in the order in which they were constructed, so that the GUI
// manager's per-frame update advances all of them with one call to updateAll.
//
// Layers enter the list when they are constructed and leave it when they are
// destroyed: GUILayerListEntry, the base of the engine's GUILayer, does both. The list
// never owns a layer. Its accessor lives here, beside the engine's layers, rather than
// in the GUI manager a layer above, because the layers register themselves.
//
// Main thread only, no lock.

#include <vector>

#include "Engine3D/GUI/GUILayerListEntry.h"

namespace engine3D {

class GUILayerList {
public:
    // The process's list, created empty on first use; lives to the end of the process.
    static GUILayerList& instance();

    // Appends the layer at the end.
    void add(GUILayerListEntry* layer);
    // Removes the first entry equal to the layer; the others keep their order. A layer
    // that is not listed changes nothing.
    void remove(GUILayerListEntry* layer);
    // Calls update with the time step on every listed layer, in list order.
    void updateAll(float timeStep);

    const std::vector<GUILayerListEntry*>& layers() const { return mLayers; }

private:
    GUILayerList() = default;

    std::vector<GUILayerListEntry*> mLayers;
};

} // namespace engine3D
