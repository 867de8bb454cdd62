/*
 * Runs ambient occlusion as a chain of passes in which each one reads what an earlier one wrote.
 * applyPrepass loads the three programs and their uniform locations, and apply then selects
 * program, inputs and uniforms by pass number. Only pass 0 needs the camera, whose projection it
 * turns into constants for recovering view-space positions from depth. The passes must run in
 * order from 0 to 3, with the auxiliary textures swapped between them by the caller.
 */
#include "Engine3D/Render/PostEffectSAO.h"

#include <cfloat>
#include <cmath>

#include "Engine3D/Render/GLEntryPoints.h"
#include "Engine3D/Render/ShaderProgram.h"
#include "Engine3D/Render/ShaderProgramManager.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/SceneGraph/Frustum.h"
#include "Math/Vector4.h"
#include "Platform/Assert.h"

namespace engine3D {

namespace {

constexpr const char* kVertexPath = "Shader/SAO/SAO.vsh";

// A view-space point projected and divided by w; a point on the camera plane (w = 0)
// lands at the largest float on every axis.
math::Vector3<float> project(const math::Matrix4<float>& projection, const math::Vector4<float>& point) {
    const math::Vector4<float> clip = projection * point;
    if (clip.w == 0.0f) return {FLT_MAX, FLT_MAX, FLT_MAX};
    return {clip.x / clip.w, clip.y / clip.w, clip.z / clip.w};
}

} // namespace

PostEffectSAO::~PostEffectSAO() {
    ShaderProgramManager& programs = ShaderProgramManager::getInstance();
    // The effect may be destroyed before any prepass, or after a load that returned null, so each
    // pointer is tested by itself.
    for (ShaderProgram* program : {mAOProgram, mBlurProgram, mComposerProgram})
        if (program) programs.release(program);
}

void PostEffectSAO::resize(int32_t width, int32_t height, int32_t samples) {
    mWidth = width;
    mHeight = height;
    mSamples = samples;
}

void PostEffectSAO::applyPrepass(int32_t) {
    ShaderProgramManager& programs = ShaderProgramManager::getInstance();
    // Each program has its own test, so a missing one is retried without loading the others again.
    // The locations are looked up inside the same block because they are valid only for that
    // program.
    if (!mAOProgram) {
        mAOProgram = programs.loadProgram(kVertexPath, "Shader/SAO/SAO_AO.pix");
        mDepthBufferLocation = lookUpUniform(mAOProgram, "CS_Z_buffer");
        mProjInfoLocation = lookUpUniform(mAOProgram, "projInfo");
        mClipInfoLocation = lookUpUniform(mAOProgram, "clipInfo");
        mProjScaleLocation = lookUpUniform(mAOProgram, "projScale");
    }
    if (!mBlurProgram) {
        // One program serves both blur directions; the axis uniform tells them apart.
        mBlurProgram = programs.loadProgram(kVertexPath, "Shader/SAO/SAO_blur.pix");
        mSourceLocation = lookUpUniform(mBlurProgram, "source");
        mAxisLocation = lookUpUniform(mBlurProgram, "axis");
    }
    if (!mComposerProgram) {
        mComposerProgram = programs.loadProgram(kVertexPath, "Shader/SAO/SAO_composer.pix");
        mDiffuseBufferLocation = lookUpUniform(mComposerProgram, "diffuse_buffer");
        mAOBufferLocation = lookUpUniform(mComposerProgram, "AO_buffer");
    }
}

PostEffectSAO::OcclusionUniforms PostEffectSAO::computeOcclusionUniforms(Camera& camera) const {
    // This comes first because it refreshes a dirty projection; the matrix entries used below
    // would otherwise describe the previous one.
    const math::Matrix4<float>& p = currentProjection(camera);
    Frustum& frustum = camera.getFrustum();
    const float n = frustum.getNear();
    // Far selects the clipInfo form below, where view depth is the first entry divided by (depth *
    // second + third). Near 1 and far 100 give {100, 99, -100}: depth 0 becomes -1 and depth 1
    // becomes -100. The infinite form gives -near at depth 0 and grows without limit towards depth
    // 1.
    const float f = frustum.getFar();
    const float width = static_cast<float>(mWidth);
    const float height = static_cast<float>(mHeight);

    OcclusionUniforms result;
    // Scale and offset per axis, to be multiplied by the negative view depth. With width 1000,
    // p.m[0] = 2 and p.m[2] = 0, the x pair is -0.001 and 0.5: pixel 0 gives 0.5 and pixel 1000
    // gives -0.5, so at view depth -1 they land at x = -0.5 and x = 0.5. A zero width or height
    // would divide by zero.
    result.projInfo = {-2.0f / (width * p.m[0]), 2.0f / (height * p.m[5]), (1.0f - p.m[2]) / p.m[0],
                       (1.0f - p.m[6]) / -p.m[5]};
    // A frustum without a far plane has far 0: depth then maps to view depth as for a
    // far plane at infinity.
    if (f == 0.0f || std::isinf(f))
        result.clipInfo = {-n, -1.0f, 1.0f};
    else
        result.clipInfo = {n * f, f - n, -f};
    const math::Vector3<float> a = project(p, {0.0f, 1.0f, -1.0f, 1.0f});
    const math::Vector3<float> b = project(p, {0.0f, 0.0f, -1.0f, 1.0f});
    result.projScale = height * (a - b).length();
    return result;
}

void PostEffectSAO::apply(uint32_t colorTexture, uint32_t depthTexture, uint32_t, uint32_t auxTexture,
                          int32_t pass, int32_t) {
    switch (pass) {
    case 0: {
        VMR_ASSERT_VOID(mAOProgram, "PostEffectSAO::apply before the first applyPrepass");
        VMR_ASSERT_VOID(mCamera, "PostEffectSAO::apply without a camera");
        // Computed again on every run of pass 0, so a resize or a projection change shows in the
        // same frame.
        const OcclusionUniforms uniforms = computeOcclusionUniforms(*mCamera);
        mAOProgram->use();
        bindInput(0, depthTexture, mDepthBufferLocation);
        GLEntryPoints& gl = GLEntryPoints::get();
        if (mProjInfoLocation >= 0) gl.uniform4fv(mProjInfoLocation, 1, uniforms.projInfo.data());
        if (mClipInfoLocation >= 0) gl.uniform3fv(mClipInfoLocation, 1, uniforms.clipInfo.data());
        if (mProjScaleLocation >= 0) gl.uniform1f(mProjScaleLocation, uniforms.projScale);
        break;
    }
    case 1:
    case 2: {
        VMR_ASSERT_VOID(mBlurProgram, "PostEffectSAO::apply before the first applyPrepass");
        mBlurProgram->use();
        // Starting from auxiliary index 0, pass 0 writes texture 1, pass 1 reads 1 and writes 0,
        // and pass 2 reads 0 and writes 1, which pass 3 then reads.
        bindInput(0, auxTexture, mSourceLocation);
        // Pass 1 gives (1, 0) and pass 2 gives (0, 1), uploaded as integers.
        const GLint axis[2] = {pass == 1 ? 1 : 0, pass == 1 ? 0 : 1};
        if (mAxisLocation >= 0) GLEntryPoints::get().uniform2iv(mAxisLocation, 1, axis);
        break;
    }
    case 3:
        VMR_ASSERT_VOID(mComposerProgram, "PostEffectSAO::apply before the first applyPrepass");
        mComposerProgram->use();
        // No earlier pass writes the colour pair, so this is still the image the effect started
        // from.
        bindInput(0, colorTexture, mDiffuseBufferLocation);
        bindInput(1, auxTexture, mAOBufferLocation);
        break;
    default:
        break;
    }
}

} // namespace engine3D
