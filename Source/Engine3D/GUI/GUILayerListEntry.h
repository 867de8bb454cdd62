#pragma once
// What the GUI layer list knows of a layer: it can be updated once per frame. The
// engine's GUILayer derives from it; constructing an entry appends it to
// GUILayerList::instance() and destroying it removes it.
//
// Main thread only. Not copyable: the list holds the entry's address.

namespace engine3D {

class GUILayerListEntry {
public:
    virtual ~GUILayerListEntry();
    GUILayerListEntry(const GUILayerListEntry&) = delete;
    GUILayerListEntry& operator=(const GUILayerListEntry&) = delete;

    // Advances the layer by `timeStep` seconds.
    virtual void update(float timeStep) = 0;

protected:
    GUILayerListEntry();
};

} // namespace engine3D
