/*
 * Keeps the camera manager's screen scale in shared lazy properties. Public reads first go through
 * follow(), which marks the values dirty if the manager has been replaced, and then take the
 * property, whose binding asks the manager or falls back to a neutral value.
 */
#include "Core/Entities/ScreenScale.h"

#include "Architecture/UnrecordedReads.h"
#include "Core/Services/EditorCamera.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/SceneGraph/Frustum.h"

namespace core {

ScreenScale& ScreenScale::get() {
    // Never destroyed: marks that outlive main's end still unlink from it.
    static ScreenScale* const instance = new ScreenScale();
    return *instance;
}

void ScreenScale::follow() {
    EditorCamera* camera = EditorCamera::getInstance();
    if (camera == mCamera) return;
    mCamera = camera;
    mOrthographic.setDirty();
    mAtDepthZero.setDirty();
    // Slots past mMarksUsed have never been read, so they hold nothing stale.
    for (std::size_t i = 0; i < mMarksUsed; ++i) mMarks[i].scale.setDirty();
}

math::Vector3<float> ScreenScale::atDepthZero() {
    follow();
    return mAtDepthZero.get();
}

bool ScreenScale::sameAtEveryDepth() {
    follow();
    return mOrthographic.get();
}

// Slots are claimed in order of first use and never freed: after attenuations 1, 2, 3 and 4, a
// request for 5 finds the array full and is computed directly.
float ScreenScale::markScale(float attenuation) {
    follow();
    for (std::size_t i = 0; i < mMarksUsed; ++i)
        if (mMarks[i].attenuation == attenuation) return mMarks[i].scale.get();
    if (mMarksUsed < mMarks.size()) {
        Mark& mark = mMarks[mMarksUsed++];
        // Must precede the read of `scale`, whose binding uses the attenuation.
        mark.attenuation = attenuation;
        return mark.scale.get();
    }
    EditorCamera* camera = EditorCamera::getInstance();
    return camera != nullptr ? camera->computeGripScale({0.0f, 0.0f, 0.0f}, attenuation) : 1.0f;
}

bool ScreenScale::orthographicBinding() {
    EditorCamera* camera = EditorCamera::getInstance();
    engine3D::Camera* engine = camera != nullptr ? camera->getCamera() : nullptr;
    if (engine == nullptr) return false;
    // The projection's type only: the camera's frustum is brought up to date with the
    // camera's placement and zoom on the way, which this value does not follow.
    engine3D::Frustum* frustum = nullptr;
    {
        // The scope ends before getType(), so that the type is still recorded as a dependency
        // while the reads made by getFrustum() are not.
        const arch::UnrecordedReads unrecorded;
        frustum = &engine->getFrustum();
    }
    return frustum->getType() == engine3D::Frustum::eOrthographic;
}

math::Vector3<float> ScreenScale::atDepthZeroBinding() {
    EditorCamera* camera = EditorCamera::getInstance();
    return camera != nullptr ? camera->getScreenScaleAtDistance(0.0f)
                             : math::Vector3<float>{1.0f, 1.0f, 1.0f};
}

float ScreenScale::Mark::binding() {
    EditorCamera* camera = EditorCamera::getInstance();
    return camera != nullptr ? camera->computeGripScale({0.0f, 0.0f, 0.0f}, attenuation) : 1.0f;
}

} // namespace core
