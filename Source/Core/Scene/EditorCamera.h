#pragma once
// What the scene entities ask of the camera manager above them: where the camera is, how
// long a length given in screen units is in the scene at a given view depth, and which
// state the perspective camera is in. Labels and dimension figures use the second to keep
// their size on screen while the view is zoomed or moved; object entities choose lights,
// visibility and printable parts by the third.
//
// Every answer is read with dependency recording: a binding that asks runs again when the
// camera moves, its frustum or state changes or the render target is resized.
//
// The camera manager implements it and registers it with setInstance when it is made,
// clearing it when it goes; tests register a fake. Not owned here. While none is
// registered the entities skip the calls (labels then keep their own size). Main thread
// only.

#include <cstdint>

#include "Math/Transform3.h"
#include "Math/Vector3.h"

namespace core {

// The state of the perspective camera. Besides the two named here the camera passes
// through the states 3, 5, 8, 9, 10 and 11 (moves between views, exports), which the
// entities test by number.
enum EPerspectiveCameraState : std::int32_t {
    ePerspectiveCameraAerial = 1,
    // Walking through the building.
    ePerspectiveCameraVisit = 2,
};

class EditorCamera {
public:
    EditorCamera() = default;
    // Unregisters the camera when it is the registered one.
    virtual ~EditorCamera() {
        if (sInstance == this) sInstance = nullptr;
    }
    EditorCamera(const EditorCamera&) = delete;
    EditorCamera& operator=(const EditorCamera&) = delete;

    // The local transform of the camera's scene node; its position is the camera position.
    virtual math::Transform3<float> getCameraTransform() = 0;
    // The factors that turn a length in screen units into a length in the scene at view
    // depth `depth` (metres from the camera): x for x, y for y, z equal to x.
    virtual math::Vector3<float> getScreenScaleAtDistance(float depth) = 0;
    // The perspective camera's state.
    virtual EPerspectiveCameraState getPerspectiveCameraState() = 0;

    static EditorCamera* getInstance() { return sInstance; }
    // Null unregisters.
    static void setInstance(EditorCamera* camera) { sInstance = camera; }

private:
    static inline EditorCamera* sInstance = nullptr;
};

} // namespace core
