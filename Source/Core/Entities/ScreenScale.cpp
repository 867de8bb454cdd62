#include "Core/Entities/ScreenScale.h"

#include "Core/Scene/EditorCamera.h"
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
    mView.setDirty();
    for (std::size_t i = 0; i < mMarksUsed; ++i) mMarks[i].scale.setDirty();
}

math::Vector3<float> ScreenScale::atDepthZero() {
    follow();
    return mView.get().atDepthZero;
}

bool ScreenScale::sameAtEveryDepth() {
    follow();
    return mView.get().orthographic;
}

float ScreenScale::markScale(float attenuation) {
    follow();
    for (std::size_t i = 0; i < mMarksUsed; ++i)
        if (mMarks[i].attenuation == attenuation) return mMarks[i].scale.get();
    if (mMarksUsed < mMarks.size()) {
        Mark& mark = mMarks[mMarksUsed++];
        mark.attenuation = attenuation;
        return mark.scale.get();
    }
    EditorCamera* camera = EditorCamera::getInstance();
    return camera != nullptr ? camera->computeGripScale({0.0f, 0.0f, 0.0f}, attenuation) : 1.0f;
}

ScreenScale::View ScreenScale::viewBinding() {
    View view;
    EditorCamera* camera = EditorCamera::getInstance();
    if (camera == nullptr) return view;
    if (engine3D::Camera* engine = camera->getCamera())
        view.orthographic = engine->getFrustum().getType() == engine3D::Frustum::eOrthographic;
    view.atDepthZero = camera->getScreenScaleAtDistance(0.0f);
    return view;
}

float ScreenScale::Mark::binding() {
    EditorCamera* camera = EditorCamera::getInstance();
    return camera != nullptr ? camera->computeGripScale({0.0f, 0.0f, 0.0f}, attenuation) : 1.0f;
}

} // namespace core
