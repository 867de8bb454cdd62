#pragma once
// The values an augmented-reality session hands to the AR screens: the camera of a frame
// with its tracking state, the horizontal planes found (plane anchors), the light estimate,
// the frame itself, the session's errors and the way a session is run.
//
// The AR world is in metres with y up (gravity along −y) and its origin where the camera
// stood when tracking started; angles are in radians. The AR renderer converts to the
// engine's z-up world in one place. Plain values, safe to copy between threads.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Math/Matrix4.h"
#include "Math/Vector2.h"
#include "Math/Vector3.h"

namespace platform {

// How well the session knows where the camera is.
struct ArTrackingState {
    enum class Kind { notAvailable, limited, normal };
    // Why tracking is limited; none unless the kind is limited.
    enum class Reason { none, initializing, relocalizing, excessiveMotion, insufficientFeatures };

    Kind kind = Kind::notAvailable;
    Reason reason = Reason::none;

    static constexpr ArTrackingState notAvailable() { return {}; }
    static constexpr ArTrackingState normal() { return {Kind::normal, Reason::none}; }
    static constexpr ArTrackingState limited(Reason why) { return {Kind::limited, why}; }

    constexpr bool operator==(const ArTrackingState&) const = default;
};

// The device camera of one frame. `transform` takes camera coordinates to the world; the
// camera looks along its −z with +y up on the screen.
struct ArCamera {
    math::Matrix4<float> transform = math::Matrix4<float>::identity();
    ArTrackingState trackingState;
    float verticalFieldOfView = 1.0471976f; // 60°

    // The camera's position in the world (the translation of its transform).
    math::Vector3<float> position() const;
    // (pitch, yaw, roll) about (x, y, z), for the rotation yaw · pitch · roll: pitch < 0
    // looks down.
    math::Vector3<float> eulerAngles() const;
    // The camera-to-world transform of a position and those angles.
    static math::Matrix4<float> makeTransform(const math::Vector3<float>& position, float yaw, float pitch,
                                              float roll = 0);

    // The OpenGL-style projection for a viewport (width, height in points) with the
    // camera's vertical field of view and the viewport's aspect.
    math::Matrix4<float> projectionMatrix(const math::Vector2<float>& viewport, float zNear,
                                          float zFar) const;
    // A world point to (x, y, depth): x and y in viewport points from the top-left corner,
    // y down; depth 0 at the near plane and 1 at the far plane.
    math::Vector3<float> projectPoint(const math::Vector3<float>& world, const math::Vector2<float>& viewport,
                                      float zNear, float zFar) const;
    // The inverse of projectPoint.
    math::Vector3<float> unprojectPoint(const math::Vector3<float>& screen,
                                        const math::Vector2<float>& viewport, float zNear, float zFar) const;

    bool operator==(const ArCamera&) const = default;
};

// A horizontal plane the session found. `center` and `extent` are in the anchor's own
// coordinates (its transform places them in the world): the plane covers center ± extent / 2
// along x and z, at y = 0. Two anchors are the same plane when their identifiers are equal,
// whatever their size at the time.
struct ArPlaneAnchor {
    uint64_t identifier = 0;
    math::Matrix4<float> transform = math::Matrix4<float>::identity();
    math::Vector3<float> center;
    math::Vector3<float> extent;

    bool operator==(const ArPlaneAnchor& other) const { return identifier == other.identifier; }
    bool operator!=(const ArPlaneAnchor& other) const { return !(*this == other); }
};

// The ambient light the camera sees; 1000 is neutral.
struct ArLightEstimate {
    double ambientIntensity = 1000.0;
    bool operator==(const ArLightEstimate&) const = default;
};

// One frame of the session; shared and never changed once handed out.
struct ArFrame {
    double timestamp = 0; // seconds of session time
    ArCamera camera;
    std::optional<ArLightEstimate> lightEstimate;
    // The feature points seen in this frame, in world coordinates.
    std::optional<std::vector<math::Vector3<float>>> rawFeaturePoints;
    std::vector<ArPlaneAnchor> anchors;

    // Field by field; the anchors also by their centre and extent.
    bool operator==(const ArFrame& other) const;
};

// Why a session failed. `isSessionError` tells the session's own AR errors from any other
// error that reached its listener; the AR view reports only the former.
struct ArError {
    std::string description;
    std::optional<std::string> failureReason;
    std::optional<std::string> recoverySuggestion;
    bool isSessionError = true;

    bool operator==(const ArError&) const = default;
};

// What the session tracks.
struct ArConfiguration {
    bool horizontalPlaneDetection = false;
    bool lightEstimation = true;
};

// How `run` treats what the session knew before.
struct ArRunOptions {
    // Time starts again and the camera returns to where it started.
    bool resetTracking = false;
    // Every anchor goes (the listener is told); planes found later get new identifiers.
    bool removeExistingAnchors = false;
};

// One answer of a hit test against the planes found: where the ray meets the plane.
struct ArHitResult {
    math::Vector3<float> position;
    float distance = 0; // from the ray's origin
    ArPlaneAnchor anchor;
};

// Where a ray meets each anchor's plane inside its extent, nearest first; a ray along a
// plane or pointing away from it does not meet it.
std::vector<ArHitResult> hitTestPlanes(const std::vector<ArPlaneAnchor>& anchors,
                                       const math::Vector3<float>& origin,
                                       const math::Vector3<float>& direction);

} // namespace platform
