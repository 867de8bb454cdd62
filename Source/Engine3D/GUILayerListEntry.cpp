/*
 * Registers each entry under its own address, so destruction removes exactly that entry.
 */
#include "Engine3D/GUILayerListEntry.h"

#include "Engine3D/GUILayerList.h"

namespace engine3D {

GUILayerListEntry::GUILayerListEntry() {
    GUILayerList::instance().add(this);
}

GUILayerListEntry::~GUILayerListEntry() {
    GUILayerList::instance().remove(this);
}

} // namespace engine3D
