#pragma once
// The stand-in of one active touch in the component tree while the GUI layer shows
// touches: a plain component named "GUITouchProxy", made a child of the layer's root when
// the touch begins and destroyed when it ends. Owned by the tree, like any component.
// Main thread only.

#include "Engine3D/GUI/GUIComponent.h"

namespace engine3D {

class GUITouchProxy : public GUIComponent {
public:
    GUITouchProxy();
    ~GUITouchProxy() override;
};

} // namespace engine3D
