/*
 * Stores a viewport's size and camera and passes each change on, first to the camera as an aspect
 * ratio, then to the listeners. setSize and setFitToRenderTarget both change the size through
 * resize, so the unchanged-size check and the notifications sit in one place.
 */
#include "Engine3D/Render/Viewport.h"

#include <algorithm>

#include "Engine3D/Render/RenderDriver.h"
#include "Engine3D/Render/RenderTarget.h"
#include "Engine3D/Render/ViewportListener.h"
#include "Engine3D/SceneGraph/Camera.h"

namespace engine3D {

bool Viewport::isComplete() const {
    return mCamera != nullptr && mWidth != 0 && mHeight != 0;
}

float Viewport::aspectRatio(std::int32_t width, std::int32_t height) {
    if (width == 0 || height == 0) return 1.0f;
    return static_cast<float>(width) / static_cast<float>(height);
}

void Viewport::setCamera(Camera* camera) {
    if (camera == mCamera) return;
    mCamera = camera;
    if (mCamera != nullptr) mCamera->setAspect(aspectRatio(mWidth, mHeight));
    // A copy: a listener may add or remove listeners while it is told.
    const std::vector<ViewportListener*> listeners = mListeners;
    // A listener removed during the round is still in the copy and still called, so it must stay
    // alive until the round ends.
    for (ViewportListener* listener : listeners) listener->cameraChanged(mCamera);
}

void Viewport::setPosition(std::uint32_t x, std::uint32_t y) {
    mX = x;
    mY = y;
}

void Viewport::setSize(std::int32_t width, std::int32_t height) {
    if (!mFitToRenderTarget) resize(width, height);
}

void Viewport::resize(std::int32_t width, std::int32_t height) {
    if (width == mWidth && height == mHeight) return;
    // Stored before anyone is told, so a listener that asks for the size gets the new one, and one
    // that calls resize with it returns at the check above.
    mWidth = width;
    mHeight = height;
    // Listeners may draw or build GL objects; whatever state they leave is taken back.
    RenderDriver::pushState();
    if (mCamera != nullptr) mCamera->setAspect(aspectRatio(mWidth, mHeight));
    const std::vector<ViewportListener*> listeners = mListeners;
    for (ViewportListener* listener : listeners)
        listener->resized(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
    RenderDriver::popState();
}

void Viewport::setFitToRenderTarget(bool fit) {
    if (fit == mFitToRenderTarget) return;
    mFitToRenderTarget = fit;
    // Calls resize directly because setSize does nothing once the flag is set. Turning the flag
    // off keeps the current size.
    if (mFitToRenderTarget && mRenderTarget != nullptr)
        resize(mRenderTarget->getWidth(), mRenderTarget->getHeight());
}

void Viewport::addListener(ViewportListener* listener) {
    mListeners.push_back(listener);
}

void Viewport::removeListener(ViewportListener* listener) {
    const auto it = std::find(mListeners.begin(), mListeners.end(), listener);
    if (it != mListeners.end()) mListeners.erase(it);
}

} // namespace engine3D
