/*
 * Drives an engine scene that shows a single model. setModel turns a catalogue id into a file
 * path, render passes the view's rectangle on in engine units, and the touch methods become
 * pointer events of one finger. The main viewport belongs to the application's render target and
 * is only borrowed here, for setRect.
 */
#include "GUI/Bindings/ObjectPreviewScene.h"

#include <optional>
#include <utility>

#include "Core/Application/Application.h"
#include "Engine3D/Meshes/Mesh.h"
#include "Engine3D/Render/RenderTarget.h"
#include "Engine3D/Scene/ObjectPreviewScene.h"
#include "GUI/Bindings/Internal/CoreAccess.h"
#include "GUI/Bindings/Internal/EngineRects.h"
#include "GUI/Bindings/Internal/PreviewMeshFilter.h"
#include "Platform/Containment.h"
#include "Platform/FileHelper.h"
#include "Platform/Logger.h"
#include "Platform/PlatformSpecifications.h"

namespace bindings {

namespace {

// The one finger of the preview and the button it stands for.
constexpr int kFinger = 1;

// Neither pointer is checked: the application must already have its render target, with a viewport
// at index 0, when the preview is made.
engine3D::Viewport& mainViewport(Application& application) {
    engine3D::RenderTarget* target = CoreAccess::getCppObject(application)->getRenderTarget();
    return *target->getViewport(0);
}

std::string facadeResources(Application& application) {
    return CoreAccess::getCppObject(application.getPlatformSpecifications())->getResourcePath();
}

math::Vector2<int> enginePoint(PointF point) {
    return {toEnginePixels(point.x), toEnginePixels(point.y)};
}

} // namespace

// Leaves mScene and mViewport null, so a double must override each operation called on it, except
// blit, which uses neither.
ObjectPreviewScene::ObjectPreviewScene() = default;

ObjectPreviewScene::ObjectPreviewScene(Application& application)
    : ObjectPreviewScene(application, facadeResources(application)) {}

ObjectPreviewScene::ObjectPreviewScene(Application& application, std::string resourceFolder)
    : mScene(std::make_unique<engine3D::ObjectPreviewScene>()), mViewport(&mainViewport(application)),
      mModelsFolder(std::move(resourceFolder) + "/Database/Models") {}

ObjectPreviewScene::~ObjectPreviewScene() = default;

void ObjectPreviewScene::setModel(const std::string& id) {
    // The id comes from the catalogue's tables: it names a file of the models folder or
    // nothing.
    const std::optional<std::string> preview = platform::containedPath(mModelsFolder, id + "_preview.mod");
    // Both names are checked before either is used. For the id "chair" they are
    // "chair_preview.mod" and "chair.mod" in the models folder.
    const std::optional<std::string> model = platform::containedPath(mModelsFolder, id + ".mod");
    if (!preview || !model) {
        VMR_LOG_WARNING("Object preview: '%s' names no model of the catalogue", id.c_str());
        // The empty path replaces the model shown before, so a refused id does not leave the
        // previous object on screen.
        mScene->setModel(std::string(), false, {});
        return;
    }
    // Only the preview file is looked for; the plain model's path is passed on without testing
    // that it exists.
    const std::string& path = platform::FileHelper::exists(*preview) ? *preview : *model;
    // Picks meshes by name alone; a null mesh answers false.
    mScene->setModel(path, false, [](const engine3D::Mesh* mesh) {
        return mesh != nullptr && previewHidesMesh(mesh->getName());
    });
}

void ObjectPreviewScene::render(RectF rect) {
    mScene->render(toEngineRect(rect));
}

void ObjectPreviewScene::blit(RectF) {}

void ObjectPreviewScene::setRect(RectF rect) {
    placeViewport(*mViewport, toEngineRect(rect));
}

void ObjectPreviewScene::touchBegan(PointF point) {
    mScene->pointerPressed(kFinger, kFinger, 0, enginePoint(point));
}

void ObjectPreviewScene::touchMoved(PointF point) {
    mScene->pointerDragged(kFinger, kFinger, 0, enginePoint(point));
}

void ObjectPreviewScene::touchEnd(PointF point) {
    // The first argument must match the one given on press and drag, so that the three calls
    // concern the same finger.
    mScene->pointerReleased(kFinger, 0, 0, enginePoint(point));
}

} // namespace bindings
