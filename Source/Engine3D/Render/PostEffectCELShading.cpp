/*
 * Keeps the frame size and the program between calls and turns them into GL state for one
 * full-screen draw. applyPrepass has to run before apply, since it is what fills mProgram, and
 * resize supplies the size that apply uploads. Nothing is drawn here: apply leaves the program in
 * use and both inputs bound for the caller's quad.
 */
#include "Engine3D/Render/PostEffectCELShading.h"

#include "Engine3D/Render/AutoUniform.h"
#include "Engine3D/Render/GLEntryPoints.h"
#include "Engine3D/Render/RenderDriver.h"
#include "Engine3D/Render/ShaderProgram.h"
#include "Engine3D/Render/ShaderProgramManager.h"
#include "Platform/Assert.h"

namespace engine3D {

PostEffectCELShading::~PostEffectCELShading() {
    if (mProgram) ShaderProgramManager::getInstance().release(mProgram);
}

void PostEffectCELShading::resize(int32_t width, int32_t height, int32_t samples) {
    mWidth = width;
    mHeight = height;
    mSamples = samples;
}

void PostEffectCELShading::applyPrepass(int32_t) {
    // The null test makes the load happen once although this runs per frame; a load that returns
    // null is tried again on the next call.
    if (!mProgram)
        mProgram = ShaderProgramManager::getInstance().loadProgram(
            "Shader/CELShadingPostEffectByObjectColor.vsh", "Shader/CELShadingPostEffectByObjectColor.fsh");
}

void PostEffectCELShading::apply(uint32_t colorTexture, uint32_t, uint32_t objectIdTexture, uint32_t, int32_t,
                                 int32_t) {
    VMR_ASSERT_VOID(mProgram, "PostEffectCELShading::apply before the first applyPrepass");
    mProgram->use();
    // Automatic uniforms: their locations come with the program.
    const GLint outline = mProgram->getUniformLocation(eAutoUniformCustom0);
    const GLint size = mProgram->getUniformLocation(eAutoUniformCustom1);
    GLEntryPoints& gl = GLEntryPoints::get();
    if (outline >= 0) gl.uniform2f(outline, kOutlineWidth, kOutlineWidth);
    if (size >= 0) gl.uniform2f(size, static_cast<float>(mWidth), static_cast<float>(mHeight));
    bindInput(0, colorTexture, mProgram->getUniformLocation(eAutoUniformTexture0));
    bindInput(1, objectIdTexture, mProgram->getUniformLocation(eAutoUniformTexture1));
}

bool PostEffectCELShading::isSupported() const {
    // isReady asks this too, so both answers depend on one capability.
    return RenderDriver::hasExtension(RenderDriver::eDepthTexture);
}

} // namespace engine3D
