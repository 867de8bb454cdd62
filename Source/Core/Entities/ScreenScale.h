#pragma once
// The registered camera manager's screen scale as the marks that keep their size on screen
// read it (dimension figures, labels, comment icons): one set of computed values for the
// whole process, read by every mark, instead of each mark reading the camera (its node, its
// frustum's parameters, the target size) on its own. A zoom then changes these once, they
// tell their readers, and the scale is computed once for all of them.
//
// An orthographic view has the same screen scale at every depth: there a mark's scale is
// the scale at depth 0, whatever its distance from the camera. A perspective view has not,
// and its marks ask the camera manager at their own depth.
//
// Every read is recorded as a dependency; a change of the registered camera manager is
// taken up at the next read. Never destroyed. Main thread only.

#include <array>
#include <cstddef>

#include "Math/Vector3.h"
#include "Utilities/BasicProperty.h"
#include "Utilities/Property.h"

namespace core {

class EditorCamera;

class ScreenScale : public utilities::PropertyOwner {
public:
    static ScreenScale& get();

    // EditorCamera::getScreenScaleAtDistance(0); (1, 1, 1) without a camera manager.
    math::Vector3<float> atDepthZero();
    // Whether the view in use is orthographic (false without a camera manager).
    bool sameAtEveryDepth();
    // EditorCamera::computeGripScale for the attenuation, at any point of an orthographic
    // view (the scale of a mark there does not depend on where it is); 1 without a camera
    // manager. Only a few attenuations are kept: a further one is computed on every read.
    float markScale(float attenuation);

private:
    ScreenScale() = default;

    // Apart, so that a zoom, which changes the scale but not the projection, tells only the
    // readers of the scale.
    bool orthographicBinding();
    math::Vector3<float> atDepthZeroBinding();

    // One attenuation's mark scale.
    class Mark : public utilities::PropertyOwner {
    public:
        float attenuation = -1.0f;
        float binding();
        utilities::Property<float, Mark, &Mark::binding, &Mark::emptySlot> scale{this};
    };

    // Marks the values to be computed again when another camera manager is registered.
    void follow();

    EditorCamera* mCamera = nullptr;
    utilities::Property<bool, ScreenScale, &ScreenScale::orthographicBinding, &ScreenScale::emptySlot>
        mOrthographic{this};
    utilities::Property<math::Vector3<float>, ScreenScale, &ScreenScale::atDepthZeroBinding,
                        &ScreenScale::emptySlot>
        mAtDepthZero{this};
    std::array<Mark, 4> mMarks;
    std::size_t mMarksUsed = 0;
};

} // namespace core
