#pragma once
// What a viewport tells the objects that follow it (the GUI layer, the pick layer, the
// camera manager): its new size, or the camera that now looks through it. Both have empty
// defaults, so a listener overrides only what it needs. A listener is not owned by the
// viewport; it removes itself from the viewport before it is destroyed. Main thread.

#include <cstdint>

namespace engine3D {

class Camera;

class ViewportListener {
public:
    virtual ~ViewportListener() = default;

    // The viewport's size changed to width × height pixels.
    virtual void resized(std::uint32_t width, std::uint32_t height) {
        (void)width;
        (void)height;
    }
    // Another camera now looks through the viewport.
    virtual void cameraChanged(Camera* camera) { (void)camera; }
};

} // namespace engine3D
