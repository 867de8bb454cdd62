/*
 * Sets up the single light shaft pass: it projects the sun's direction onto the screen, then
 * uploads that position with a brightness, a fade ratio and four constants. The constructor loads
 * the program and keeps its uniform locations, so apply does no lookups by name. The camera and
 * the sun light are borrowed pointers that have to be set before apply and stay alive while it can
 * run.
 */
#include "Engine3D/Render/PostEffectLightScattering.h"

#include <algorithm>

#include "Engine3D/Lights/Light.h"
#include "Engine3D/Render/AutoUniform.h"
#include "Engine3D/Render/GLEntryPoints.h"
#include "Engine3D/Render/ShaderProgram.h"
#include "Engine3D/Render/ShaderProgramManager.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Math/Vector4.h"
#include "Platform/Assert.h"

namespace engine3D {

PostEffectLightScattering::PostEffectLightScattering() {
    mProgram = ShaderProgramManager::getInstance().loadProgram("Shader/LightScattering.vsh",
                                                               "Shader/LightScattering.fsh");
    // The locations belong to the program just loaded, so these lookups must follow the load and
    // be repeated if mProgram is ever replaced.
    mExposureLocation = lookUpUniform(mProgram, "exposure");
    mDecayLocation = lookUpUniform(mProgram, "decay");
    mDensityLocation = lookUpUniform(mProgram, "density");
    mWeightLocation = lookUpUniform(mProgram, "weight");
    mLightScreenPosLocation = lookUpUniform(mProgram, "lightScreenPos");
    mLightColorLocation = lookUpUniform(mProgram, "lightColor");
    mRatioLocation = lookUpUniform(mProgram, "ratio");
}

PostEffectLightScattering::~PostEffectLightScattering() {
    if (mProgram) ShaderProgramManager::getInstance().release(mProgram);
}

void PostEffectLightScattering::resize(int32_t width, int32_t height, int32_t samples) {
    mWidth = width;
    mHeight = height;
    mSamples = samples;
}

void PostEffectLightScattering::apply(uint32_t colorTexture, uint32_t depthTexture, uint32_t, uint32_t,
                                      int32_t, int32_t) {
    VMR_ASSERT_VOID(mProgram, "PostEffectLightScattering::apply without a program");
    // Both pointers are dereferenced below; isReady tests the same two.
    VMR_ASSERT_VOID(mCamera && mSunLight, "PostEffectLightScattering::apply without a camera or a sun light");
    mProgram->use();
    bindInput(0, colorTexture, mProgram->getUniformLocation(eAutoUniformTexture0));
    bindInput(1, depthTexture, mProgram->getUniformLocation(eAutoUniformTexture1));

    GLEntryPoints& gl = GLEntryPoints::get();
    const auto upload = [&gl](GLint location, float value) {
        if (location >= 0) gl.uniform1f(location, value);
    };
    upload(mExposureLocation, kExposure);
    upload(mDecayLocation, kDecay);
    upload(mDensityLocation, kDensity);
    upload(mWeightLocation, kWeight);

    // The direction the sun shines in; the sun itself lies the other way, at infinity, so
    // only the camera's rotation places it on the screen.
    const math::Vector3<float> d = mSunLight->getDirection();
    math::Matrix4<float> rotation = mCamera->getViewMatrix();
    // Elements 12 to 14 hold the translation of this column-major matrix. Clearing them in the
    // copy keeps the camera's position from shifting the sun and leaves the camera's own matrix
    // untouched.
    rotation.m[12] = rotation.m[13] = rotation.m[14] = 0.0f;
    const math::Matrix4<float> skyViewProjection = currentProjection(*mCamera) * rotation;
    // The minus sign turns the shining direction into the direction towards the sun. With a
    // perspective projection the length 10 cancels out in the division by w.
    const math::Vector4<float> q = skyViewProjection * math::Vector4<float>(-10.0f * d, 1.0f);
    // Maps the -1 to 1 range to 0 to 1: x/w = 0 gives 0.5, the middle of the screen, and x/w = -1
    // gives 0, the left edge.
    const GLfloat screenPosition[2] = {(q.x / q.w + 1.0f) * 0.5f, (q.y / q.w + 1.0f) * 0.5f};
    if (mLightScreenPosLocation >= 0) gl.uniform2fv(mLightScreenPosLocation, 1, screenPosition);

    const float s = mSunLight->getShadowIntensity();
    const GLfloat color[3] = {s, s, s};
    if (mLightColorLocation >= 0) gl.uniform3fv(mLightColorLocation, 1, color);

    // 0 while the sun is 60 degrees or more off the viewing direction, 1 straight ahead.
    const math::Vector3<float>& v = mCamera->getDirection();
    // With unit vectors, -v.dot(d) is the cosine of the angle to the sun: at 45 degrees it is
    // about 0.707, which gives a ratio of about 0.41. The max keeps the result from going
    // negative.
    upload(mRatioLocation, 2.0f * (std::max(-v.dot(d), 0.5f) - 0.5f));
}

} // namespace engine3D
