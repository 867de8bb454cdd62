/*
 * Ties a layer's place in the list to its lifetime, through the base-class constructor and
 * destructor.
 */
#include "Engine3D/GUI/GUILayerListEntry.h"

#include "Engine3D/GUI/GUILayerList.h"

namespace engine3D {

GUILayerListEntry::GUILayerListEntry() {
    GUILayerList::instance().add(this);
}

GUILayerListEntry::~GUILayerListEntry() {
    GUILayerList::instance().remove(this);
}

} // namespace engine3D
