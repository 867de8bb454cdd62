/*
 * Passes the view's rectangle on to the engine's viewport, render target and scene. The three
 * operations convert the rectangle separately, so one frame needs the same rectangle in each.
 */
#include "GUI/Bindings/ArchitectureScene.h"

#include "Engine3D/Render/RenderTarget.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "GUI/Bindings/Internal/EngineRects.h"

namespace bindings {

ArchitectureScene::ArchitectureScene(engine3D::ArchitectureScene& scene, engine3D::Viewport& mainViewport,
                                     engine3D::RenderTarget& target)
    : mScene(&scene), mViewport(&mainViewport), mTarget(&target) {}

void ArchitectureScene::setRect(RectF rect) {
    const math::Rect<int> pixels = toEngineRect(rect);
    placeViewport(*mViewport, pixels);
    // Only the size goes to the target; the origin matters to the viewport alone.
    mTarget->resize(pixels.width, pixels.height);
}

void ArchitectureScene::render(RectF rect) {
    mScene->render(toEngineRect(rect));
}

void ArchitectureScene::blit(RectF rect) {
    mScene->blit(toEngineRect(rect));
}

} // namespace bindings
