#pragma once
// A rectangle of a render target with the camera that looks through it. It keeps the
// camera's aspect ratio equal to its own (width / height; 1 while either is 0) and tells
// its listeners when its size or its camera changes.
//
// A viewport that fits its render target follows every resize of the target; otherwise
// only setSize and resize change it. Listeners are told through a copy of the list, so a
// listener may add or remove listeners (itself included) while being told; those it
// adds hear from the next change on.
//
// Owns neither its render target, its camera nor its listeners. Main thread, with the GL
// context current: notifications run inside a saved GL state (RenderDriver::pushState).

#include <cstdint>
#include <vector>

namespace engine3D {

class Camera;
class RenderTarget;
class ViewportListener;

class Viewport {
public:
    Viewport() = default;
    Viewport(const Viewport&) = delete;
    Viewport& operator=(const Viewport&) = delete;

    // A camera is set and neither side is 0.
    bool isComplete() const;

    // Nothing when it is the current camera; otherwise stores it, gives it this viewport's
    // aspect ratio and tells the listeners.
    void setCamera(Camera* camera);
    Camera* getCamera() const { return mCamera; }

    // The position on the host surface, in pixels; stored only.
    void setPosition(std::uint32_t x, std::uint32_t y);
    std::uint32_t getX() const { return mX; }
    std::uint32_t getY() const { return mY; }

    // Resizes the viewport unless it fits its render target, whose size it then keeps.
    void setSize(std::int32_t width, std::int32_t height);
    // Nothing when the size is unchanged; otherwise stores it, gives the camera the new
    // aspect ratio and tells the listeners.
    void resize(std::int32_t width, std::int32_t height);
    std::int32_t getWidth() const { return mWidth; }
    std::int32_t getHeight() const { return mHeight; }

    // Turning it on takes over the render target's current size at once.
    void setFitToRenderTarget(bool fit);
    bool getFitToRenderTarget() const { return mFitToRenderTarget; }

    // Set by RenderTarget::addViewport.
    void setRenderTarget(RenderTarget* target) { mRenderTarget = target; }
    RenderTarget* getRenderTarget() const { return mRenderTarget; }

    // Appends without a duplicate check.
    void addListener(ViewportListener* listener);
    // Erases the first occurrence; nothing when the listener is not in the list.
    void removeListener(ViewportListener* listener);
    const std::vector<ViewportListener*>& getListeners() const { return mListeners; }

    // The aspect ratio a camera gets from a viewport of width × height.
    static float aspectRatio(std::int32_t width, std::int32_t height);

private:
    std::vector<ViewportListener*> mListeners;
    RenderTarget* mRenderTarget = nullptr;
    Camera* mCamera = nullptr;
    std::uint32_t mX = 0;
    std::uint32_t mY = 0;
    std::int32_t mWidth = 0;
    std::int32_t mHeight = 0;
    bool mFitToRenderTarget = false;
};

} // namespace engine3D
