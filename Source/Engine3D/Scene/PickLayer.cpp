#include "Engine3D/Scene/PickLayer.h"

#include "Engine3D/Render/RenderDriver.h"
#include "Engine3D/Render/Viewport.h"

namespace engine3D {

PickLayer::PickLayer(Viewport* viewport) {
    setViewport(viewport);
}

PickLayer::~PickLayer() {
    // A viewport keeps plain pointers to its listeners: one left behind would be told of the
    // next resize after this object is gone.
    if (mViewport != nullptr) mViewport->removeListener(this);
}

void PickLayer::setViewport(Viewport* viewport) {
    if (viewport == mViewport) return;
    RenderDriver::pushState();
    if (mViewport != nullptr) mViewport->removeListener(this);
    mViewport = viewport;
    if (mViewport != nullptr) mViewport->addListener(this);
    RenderDriver::popState();
}

} // namespace engine3D
