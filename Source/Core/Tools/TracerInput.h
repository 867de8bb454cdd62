#pragma once
// What the tracers (wall, room, wire and comment) share of the input they read: which pans
// they leave to the camera, where a pan began on screen, the plan limits of traced points,
// and the start of a drag on the floor, aligned on the axes of nearby control points.
//
// Traced points stay within [−kPlanLimit, kPlanLimit] m in x and y and at or above height
// 0. Screen points are pixels of the render target, y down. Main thread only.

#include "Math/Vector2.h"
#include "Math/Vector3.h"

namespace arch {
class Storey;
}

namespace engine3D {
class GUILocatedEvent;
}

namespace core {

class ArchitectureSite;
class SceneManager;

namespace TracerInput {

constexpr float kPlanLimit = 50.0f;

// The scene manager's current site and its current storey; null without.
ArchitectureSite* currentSite();
arch::Storey* currentStorey();

// Buttons held, but not the primary one: the camera's.
bool refusedButtons(engine3D::GUILocatedEvent* event);
// refusedButtons, or a gesture of more than one finger (or no event).
bool refused(engine3D::GUILocatedEvent* event);

math::Vector2<float> screenPoint(const math::Vector2<int>& pixel);
// Where a pan began: the gesture's start, or the event's own position for other events.
math::Vector2<float> startOf(engine3D::GUILocatedEvent* event);

// x and y clamped to the plan limits, z raised to 0.
math::Vector3<float> clampToPlan(const math::Vector3<float>& p);
// x and y clamped to the plan limits, z kept.
math::Vector3<float> clampToPlanXY(const math::Vector3<float>& p);

// The start of a drag on the floor: the floor point under the pan's start, clamped, its x
// and y aligned on nearby control points; and the offsets that carry later finger
// positions on the horizontal plane through it likewise.
struct DragStart {
    math::Vector3<float> point{0.0f, 0.0f, 0.0f};
    math::Vector2<float> grabOffset{0.0f, 0.0f};
    float heightOffset = 0.0f;
};
DragStart dragStart(SceneManager& scene, arch::Storey* storey, engine3D::GUILocatedEvent* event);
// The finger of a drag begun at `start`: on the horizontal plane through the start,
// carried by the offsets, clamped.
math::Vector3<float> dragPoint(SceneManager& scene, const DragStart& start,
                               const math::Vector2<float>& screen);
// The point of the ground plane (z = 0) under a screen point.
math::Vector3<float> groundPoint(SceneManager& scene, const math::Vector2<float>& screen);

} // namespace TracerInput

} // namespace core
