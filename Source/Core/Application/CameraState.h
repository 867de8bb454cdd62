#pragma once
// The states of the camera manager. The numbers are part of the stored project (the
// perspective state) and of what the user interface sends and reads back, so they never
// change.

#include <cstdint>

namespace core {

// Which camera draws the scene, and the animations between the two.
enum class CameraState : std::int32_t {
    // The 2D plan camera at rest.
    Plan = 0,
    // The 3D camera (aerial, visit or thumbnail, by the perspective state).
    Perspective = 1,
    // The plan camera gliding towards its animation target.
    PlanAnimation = 2,
    // The animated switch from the 3D view to the plan.
    PerspectiveToPlan = 3,
    // The animated switch from the plan to the 3D view.
    PlanToPerspective = 4,
};

// Which 3D camera is in use, and the animations between them.
enum class PerspectiveCameraState : std::int32_t {
    // Orbiting around the manager's position.
    Aerial = 1,
    // First person, from the manager's position at eye height.
    Visit = 2,
    // The fixed pose of a project thumbnail.
    Thumbnail = 4,
    // Animated switch that ends in Aerial.
    VisitToAerial = 5,
    // Animated switch that ends in Visit.
    AerialToVisit = 6,
    // The aerial target gliding to the animation target; ends in Aerial.
    AerialFlyTo = 8,
    // The visit eye gliding to the animation target; ends in Visit.
    VisitWalkTo = 9,
};

} // namespace core
