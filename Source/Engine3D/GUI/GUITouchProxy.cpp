/*
 * Only names the component; its behaviour all comes from GUIComponent.
 */
#include "Engine3D/GUI/GUITouchProxy.h"

namespace engine3D {

GUITouchProxy::GUITouchProxy() {
    setName("GUITouchProxy");
}

GUITouchProxy::~GUITouchProxy() = default;

} // namespace engine3D
