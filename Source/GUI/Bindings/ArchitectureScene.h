#pragma once
// The editor's main scene drawn into its render view. A frame, as the editor draws it:
// Application::update(100), the view's framebuffer cleared, setRect, render and blit with
// the view's rectangle in pixels, Application::onFrameSwapped. The scene draws into the
// framebuffer the host has bound (the view's own, never the window's 0), either straight
// into the rectangle or off-screen first, which blit then copies there.
//
// Rectangles are render-view pixels, each value truncated toward zero for the engine.
// Application owns the one wrapper (getArchitectureScene). Every operation is virtual so
// that screen tests use the recording double of bindings_testing. Main thread, with the
// view's GL context current.

#include "GUI/Bindings/Types.h"

namespace engine3D {
class ArchitectureScene;
class RenderTarget;
class Viewport;
} // namespace engine3D

namespace bindings {

class ArchitectureScene {
public:
    // Over the application's scene, main viewport and render target (none owned).
    ArchitectureScene(engine3D::ArchitectureScene& scene, engine3D::Viewport& mainViewport,
                      engine3D::RenderTarget& target);
    virtual ~ArchitectureScene() = default;
    ArchitectureScene(const ArchitectureScene&) = delete;
    ArchitectureScene& operator=(const ArchitectureScene&) = delete;

    // The main viewport stops following the render target and takes the rectangle; the
    // render target takes its size.
    virtual void setRect(RectF rect);
    virtual void render(RectF rect);
    // Copies an off-screen frame into the rectangle of the bound framebuffer; nothing after
    // a frame drawn straight into it.
    virtual void blit(RectF rect);

protected:
    // For test doubles: no engine behind; every operation is theirs to answer.
    ArchitectureScene() = default;

private:
    friend struct CoreAccess;
    engine3D::ArchitectureScene* mScene = nullptr;
    engine3D::Viewport* mViewport = nullptr;
    engine3D::RenderTarget* mTarget = nullptr;
};

} // namespace bindings
