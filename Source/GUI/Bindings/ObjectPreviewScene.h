#pragma once
// One catalogue model on its own, for the object detail view, turned with the finger. The
// wrapper makes and owns its engine scene; the launch screen makes the one preview once the
// Application's start-up is done and keeps it for the process. A frame of the preview:
// Application::update(100), the view's framebuffer cleared, render with the view's
// rectangle, then Application::onFrameSwapped; the scene draws straight into the bound
// framebuffer, so blit does nothing.
//
// setModel shows "<resources>/Database/Models/<id>_preview.mod" when that file exists,
// else "<id>.mod"; the boolean cut volumes of a model ("b_" meshes) are made but not drawn.
// Touches are the pan gesture's translation in view points, as one finger: moving turns
// the yaw by -2/180 radian per unit of x and the pitch by 2/180 per unit of y (held within
// ±1.4707963).
//
// Every operation is virtual so that screen tests use the recording double of
// bindings_testing. Main thread, with the view's GL context current.

#include <memory>
#include <string>

#include "GUI/Bindings/Types.h"

namespace engine3D {
class ObjectPreviewScene;
class Viewport;
} // namespace engine3D

namespace bindings {

class Application;

class ObjectPreviewScene {
public:
    // The engine scene, made now (the render engine must exist), over the application's
    // main viewport, with the models under the platform facade's resource folder.
    explicit ObjectPreviewScene(Application& application);
    // The same with the models under `resourceFolder` + "/Database/Models/".
    ObjectPreviewScene(Application& application, std::string resourceFolder);
    virtual ~ObjectPreviewScene();
    ObjectPreviewScene(const ObjectPreviewScene&) = delete;
    ObjectPreviewScene& operator=(const ObjectPreviewScene&) = delete;

    // The model of the catalogue object `id`, seen from above; the same model again changes
    // nothing. An id that would leave the models folder shows nothing.
    virtual void setModel(const std::string& id);
    virtual void render(RectF rect);
    // Nothing: the scene drew into the bound framebuffer already.
    virtual void blit(RectF rect);
    // Places the application's main viewport as ArchitectureScene::setRect does, leaving
    // the render target alone; the preview does not depend on it.
    virtual void setRect(RectF rect);
    virtual void touchBegan(PointF point);
    virtual void touchMoved(PointF point);
    virtual void touchEnd(PointF point);

protected:
    // For test doubles: no engine behind; every operation is theirs to answer.
    ObjectPreviewScene();

private:
    friend struct CoreAccess;
    std::unique_ptr<engine3D::ObjectPreviewScene> mScene;
    engine3D::Viewport* mViewport = nullptr;
    std::string mModelsFolder;
};

} // namespace bindings
