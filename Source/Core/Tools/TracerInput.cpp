/*
 * Turns the screen positions of pans into plan points for the tracers. A drag starts in dragStart,
 * which picks and aligns a floor point and stores its offsets from the plane hit under the same
 * pixel; dragPoint adds those offsets to later hits on that plane. Nothing is kept here between
 * calls, so the caller holds the DragStart and passes it back.
 */
#include "Core/Tools/TracerInput.h"

#include <algorithm>
#include <cstdint>

#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Scene/SceneManager.h"
#include "Engine3D/GUI/GUIGestureEvent.h"
#include "Engine3D/GUI/GUILocatedEvent.h"
#include "Math/Plane.h"

namespace core::TracerInput {

namespace {

// The horizontal plane at `height` (normal · p + distance = 0).
math::Plane<float> levelAt(float height) {
    return math::Plane<float>{{0.0f, 0.0f, 1.0f}, -height};
}

} // namespace

ArchitectureSite* currentSite() {
    SceneManager* scene = SceneManager::instance();
    return scene != nullptr ? scene->currentSite() : nullptr;
}

arch::Storey* currentStorey() {
    ArchitectureSite* site = currentSite();
    StoreyNode* node = site != nullptr ? site->currentStoreyNode() : nullptr;
    return node != nullptr ? node->storey() : nullptr;
}

bool refusedButtons(engine3D::GUILocatedEvent* event) {
    const std::uint32_t buttons = engine3D::GUILocatedEvent::getButtons(event);
    // No button at all passes, and so does the primary one held with others: 0 and 3 pass, 2 is
    // refused.
    return buttons != 0 && (buttons & 1u) == 0;
}

bool refused(engine3D::GUILocatedEvent* event) {
    if (event == nullptr) return true;
    if (engine3D::GUIGestureEvent* gesture = event->asGestureEvent())
        if (gesture->touchCount > 1) return true;
    return refusedButtons(event);
}

math::Vector2<float> screenPoint(const math::Vector2<int>& pixel) {
    return {static_cast<float>(pixel.x), static_cast<float>(pixel.y)};
}

// Reads the event without a null check, so refused() has to come first. A gesture whose start is
// unset falls back to its current position.
math::Vector2<float> startOf(engine3D::GUILocatedEvent* event) {
    if (engine3D::GUIGestureEvent* gesture = event->asGestureEvent())
        if (gesture->startPosition != engine3D::GUIGestureEvent::kUnsetPosition)
            return screenPoint(gesture->startPosition);
    return screenPoint(event->position);
}

math::Vector3<float> clampToPlan(const math::Vector3<float>& p) {
    return {std::clamp(p.x, -kPlanLimit, kPlanLimit), std::clamp(p.y, -kPlanLimit, kPlanLimit),
            std::max(p.z, 0.0f)};
}

math::Vector3<float> clampToPlanXY(const math::Vector3<float>& p) {
    return {std::clamp(p.x, -kPlanLimit, kPlanLimit), std::clamp(p.y, -kPlanLimit, kPlanLimit), p.z};
}

DragStart dragStart(SceneManager& scene, arch::Storey* storey, engine3D::GUILocatedEvent* event) {
    const math::Vector2<float> screen = startOf(event);
    DragStart start;
    // Clamped before snapping, so the tolerance and the alignment are both taken at a point within
    // the plan.
    start.point = clampToPlan(scene.screenPointOnFloor(screen));
    const SceneManager::AxisSnap snapped =
        scene.snapToControlPointAxes(storey, {}, {}, start.point, scene.snapTolerance(start.point));
    start.point.x = snapped.x;
    start.point.y = snapped.y;
    // Cast again through the same pixel after the snap: with x snapped to 2.0 and a hit at 1.9 the
    // offset is 0.1, and a later hit at 3.4 gives 3.5.
    const math::Vector3<float> q = scene.screenPointOnPlane(screen, levelAt(start.point.z), nullptr);
    start.grabOffset = {start.point.x - q.x, start.point.y - q.y};
    start.heightOffset = start.point.z - q.z;
    return start;
}

math::Vector3<float> dragPoint(SceneManager& scene, const DragStart& start,
                               const math::Vector2<float>& screen) {
    const math::Vector3<float> q = scene.screenPointOnPlane(screen, levelAt(start.point.z), nullptr);
    // Clamped after the offsets are added, since they could carry a hit past the limit: 49.95 +
    // 0.1 gives 50.
    return clampToPlan({q.x + start.grabOffset.x, q.y + start.grabOffset.y, q.z + start.heightOffset});
}

math::Vector3<float> groundPoint(SceneManager& scene, const math::Vector2<float>& screen) {
    // Not clamped, unlike dragPoint: x and y may lie outside the plan limits.
    return scene.screenPointOnPlane(screen, levelAt(0.0f), nullptr);
}

} // namespace core::TracerInput
