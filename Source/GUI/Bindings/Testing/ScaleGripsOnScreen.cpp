/*
 * Projects the middle and both z ends of each shown scale-grip tab through the camera into
 * render-target pixels, then keeps a tab only if a pick at its middle returns that same tab. The
 * core objects are fetched once up front, and an empty list goes back when one is missing. The
 * slots are then walked in rising order, which gives the result its order. Geometry stays in
 * pixels; just the reported position is divided down to view points. Nothing is kept between
 * calls, so a result goes stale as soon as the camera or the selection moves.
 */
#include "GUI/Bindings/Testing/ScaleGripsOnScreen.h"

#include <cmath>
#include <cstddef>
#include <optional>

#include "Core/Application/Application.h"
#include "Core/Application/CameraManager.h"
#include "Core/Entities/ScaleGrip.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Scene/ObjectGrips.h"
#include "Core/Scene/SceneManager.h"
#include "Engine3D/Render/RenderTarget.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "GUI/Bindings/Internal/CoreAccess.h"
#include "Math/AABB3.h"
#include "Math/Transform3.h"

namespace bindings::testing {

namespace {

using Vec3 = math::Vector3<float>;

// The camera is borrowed from the camera manager. The size is held as double so that the
// projection arithmetic does not truncate.
struct Screen {
    engine3D::Camera* camera = nullptr;
    double width = 0;
    double height = 0;
};

// A world point in render-target pixels from the top-left corner, y down, as the scene
// manager's screen rays read them; none behind the camera.
std::optional<PointF> toPixels(Screen& screen, const Vec3& world) {
    const engine3D::Camera::ScreenPoint point = screen.camera->worldToScreen(world);
    if (point.behindCamera) return std::nullopt;
    // Maps -1..1 to the target's size and flips y. On an 800 by 600 target, ndc (0.5, 0.5) gives x
    // = 1.5 * 0.5 * 800 = 600 and y = 600 - 1.5 * 0.5 * 600 = 150.
    return PointF{(double(point.ndc.x) + 1.0) * 0.5 * screen.width,
                  screen.height - (double(point.ndc.y) + 1.0) * 0.5 * screen.height};
}

} // namespace

std::vector<ScaleGripOnScreen> scaleGripsOnScreen(Application& application, double pixelsPerPoint) {
    std::vector<ScaleGripOnScreen> found;
    core::Application* core = CoreAccess::getCppObject(application);
    core::SceneManager* scene = core != nullptr ? core->getSceneManager() : nullptr;
    core::SceneManager::ObjectGrips* grips = scene != nullptr ? scene->objectGrips() : nullptr;
    core::CameraManager* cameras = core != nullptr ? core->getCameraManager() : nullptr;
    engine3D::RenderTarget* target = core != nullptr ? core->getRenderTarget() : nullptr;
    // Written as a negated comparison so that a NaN scale is refused along with zero and negative
    // ones; the scale divides further down.
    if (grips == nullptr || cameras == nullptr || target == nullptr || !(pixelsPerPoint > 0)) return found;
    Screen screen{cameras->getCamera(), double(target->getWidth()), double(target->getHeight())};
    if (screen.camera == nullptr || screen.width <= 0 || screen.height <= 0) return found;

    for (std::size_t slot = 0; slot < core::SceneManager::ObjectGrips::kScaleGripCount; ++slot) {
        core::ScaleGrip* grip = grips->scaleGrip(slot);
        core::SubEntity* tab = grip != nullptr ? grip->subEntity() : nullptr;
        // The list of renderables is tested for emptiness before its first entry is asked for
        // below.
        if (tab == nullptr || !tab->isVisible() || tab->renderables().empty() || grip->node() == nullptr)
            continue;
        engine3D::Renderable* drawn = tab->renderable(0);
        engine3D::VertexData* quad = drawn != nullptr ? drawn->getVertexData() : nullptr;
        if (quad == nullptr) continue;
        // The tab as drawn: its quad in the node's frame, reaching out along the node's z.
        const math::AABB3<float> box = quad->getAABB();
        const Vec3 middle = (box.min + box.max) * 0.5f;
        const math::Transform3<float> world = grip->node()->worldTransform.get();
        const std::optional<PointF> at = toPixels(screen, world.transformPoint(middle));
        // Both ends keep the middle's x and y and differ in z alone, so the projected segment
        // follows the tab's own axis.
        const std::optional<PointF> inner =
            toPixels(screen, world.transformPoint({middle.x, middle.y, box.min.z}));
        const std::optional<PointF> outer =
            toPixels(screen, world.transformPoint({middle.x, middle.y, box.max.z}));
        if (!at || !inner || !outer) continue;
        const PointF points{at->x / pixelsPerPoint, at->y / pixelsPerPoint};
        // Where a touch at that point lands (the view's points to pixels, as the editor
        // turns them), the engine's picking must find this tab first.
        const int x = toEnginePixels(points.x * pixelsPerPoint);
        const int y = toEnginePixels(points.y * pixelsPerPoint);
        if (x < 0 || y < 0 || x >= int(screen.width) || y >= int(screen.height)) continue;
        // Compared by identity: anything else the pick returns, another grip's tab included, drops
        // this slot.
        if (scene->pickSubEntity(x, y, nullptr) != tab) continue;
        const double dx = outer->x - inner->x;
        const double dy = outer->y - inner->y;
        const double length = std::hypot(dx, dy);
        ScaleGripOnScreen onScreen;
        onScreen.slot = int(slot);
        onScreen.at = points;
        // With dx = 30 and dy = -40 the length is 50 and the direction (0.6, -0.8), up and to the
        // right since y runs down. It needs no division by the scale, which does not turn a
        // direction. An axis seen end on has length 0 and gets a default PointF instead of a
        // division by zero.
        onScreen.outwards = length > 0 ? PointF{dx / length, dy / length} : PointF{};
        found.push_back(onScreen);
    }
    return found;
}

} // namespace bindings::testing
