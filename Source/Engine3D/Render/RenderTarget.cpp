/*
 * Keeps a list of viewports in step with the size of the surface they lie on. A viewport that fits
 * the target takes the size when it is added and again on each real change. For a change, resize
 * stores the new size, then passes it on through the virtual onResized.
 */
#include "Engine3D/Render/RenderTarget.h"

#include "Engine3D/Render/PlanBackgroundHost.h"
#include "Engine3D/Render/RenderDriver.h"
#include "Engine3D/Render/Viewport.h"
#include "Platform/Assert.h"

namespace engine3D {

void RenderTarget::addViewport(Viewport* viewport) {
    mViewports.push_back(viewport);
    viewport->setRenderTarget(this);
    // Before the first resize this passes 0 by 0.
    if (viewport->getFitToRenderTarget()) viewport->resize(mWidth, mHeight);
}

Viewport* RenderTarget::getViewport(std::size_t index) const {
    VMR_ASSERT(index < mViewports.size(), nullptr, "RenderTarget::getViewport: index %zu of %zu viewports",
               index, mViewports.size());
    return mViewports[index];
}

void RenderTarget::resize(std::int32_t width, std::int32_t height) {
    if (width == mWidth && height == mHeight) return;
    // Stored before onResized runs, so a viewport added during that call gets the new size from
    // addViewport.
    mWidth = width;
    mHeight = height;
    RenderDriver::pushState();
    onResized(width, height);
    PlanBackgroundHost* background = PlanBackgroundHost::get();
    if (background != nullptr && background->hasBackground()) background->markBackgroundSizeDirty();
    RenderDriver::popState();
}

bool RenderTarget::isComplete() const {
    // A target without viewports is complete once both sides are non-zero.
    if (mWidth == 0 || mHeight == 0) return false;
    for (const Viewport* viewport : mViewports)
        if (!viewport->isComplete()) return false;
    return true;
}

void RenderTarget::onResized(std::int32_t width, std::int32_t height) {
    // By index: a listener told of the new size may add a viewport to this target.
    for (std::size_t i = 0; i < mViewports.size(); ++i)
        if (mViewports[i]->getFitToRenderTarget()) mViewports[i]->resize(width, height);
}

} // namespace engine3D
