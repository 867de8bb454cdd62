#pragma once
// The abstract scene: renderables register into it per render layer, and a host asks it to
// draw one frame into a rectangle of the render target. The editor's architecture scene
// and the object preview scene implement it; a renderable knows only this interface.
// Layers are numbered 0 to getLayerCount() − 1. Main thread, with the GL context current
// for render.

#include <cstdint>

#include "Math/Rect.h"

namespace engine3D {

class Camera;
class Renderable;

class Scene {
public:
    virtual ~Scene() = default;

    virtual void setCamera(Camera* camera) = 0;
    // Draws one frame into `rect` of the render target, in pixels.
    virtual void render(const math::Rect<int>& rect) = 0;
    virtual void setLightScatteringEnabled(bool enabled) = 0;
    virtual void setSSAOEnabled(bool enabled) = 0;
    virtual void setMSAASamples(int samples) = 0;
    virtual int getLayerCount() = 0;
    // The mask bit of a layer: 1 << layer for layers 0 to 15, 0 for any other number.
    virtual std::uint16_t getLayerMask(int layer) {
        return layer >= 0 && layer < 16 ? static_cast<std::uint16_t>(1u << layer) : 0;
    }
    // Adds or removes the renderable in every layer whose mask shares a bit with `mask`.
    virtual void addRenderable(Renderable* renderable, std::uint16_t mask) = 0;
    virtual void removeRenderable(Renderable* renderable, std::uint16_t mask) = 0;
};

} // namespace engine3D
