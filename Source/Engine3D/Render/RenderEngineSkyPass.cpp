// The sky pass: the five parts of the sky dome drawn behind everything, each with the
// blending its look needs (stars and sun glow are light added to the sky).
#include <memory>

#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/AutoUniform.h"
#include "Engine3D/Render/GLEntryPoints.h"
#include "Engine3D/Render/RenderEngine.h"
#include "Engine3D/Render/RenderEngineUniforms.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/ShaderProgram.h"
#include "Engine3D/Render/Texture.h"
#include "Engine3D/Render/VertexData.h"

namespace engine3D {

namespace {

// Whether the list holds all five sky parts ready to draw; only then does the pass run,
// so that it never reads past the list or meets a part without material or program.
bool skyPartsReady(const PointerArray<Renderable>& list) {
    if (list.count() < RenderEngine::eSkyPartCount) return false;
    for (std::uint64_t i = 0; i < RenderEngine::eSkyPartCount; ++i) {
        const Renderable* part = list[i];
        if (!part || !part->getMaterial() || !part->getMaterial()->getShaderProgram() ||
            !part->getVertexData())
            return false;
    }
    return true;
}

void bindSlot(const Material& material, int slot) {
    const std::shared_ptr<Texture>& texture = material.getTexture(slot);
    GLEntryPoints::get().bindTexture(GL_TEXTURE_2D, texture ? texture->getGLName() : 0);
}

// Program, matrices and, as asked, the first custom value and the slot-0 texture.
void preparePart(const Renderable& part, const math::Matrix4<float>& viewProjection, bool custom,
                 bool texture) {
    const Material& material = *part.getMaterial();
    const ShaderProgram* program = material.getShaderProgram();
    program->use();
    uniforms::upload(*program, eAutoUniformViewProjectionMatrix, viewProjection);
    uniforms::upload(*program, eAutoUniformModelMatrix, part.getModelMatrix());
    // A part's program may do without the custom value.
    if (custom) uniforms::upload(*program, eAutoUniformCustom0, material.getCustomValue(0));
    if (texture) {
        GLEntryPoints::get().activeTexture(GL_TEXTURE0);
        bindSlot(material, 0);
    }
}

} // namespace

void RenderEngine::drawSkyDome(const PointerArray<Renderable>& list,
                               const math::Matrix4<float>& viewProjection) {
    if (!skyPartsReady(list)) return;
    GLEntryPoints& gl = GLEntryPoints::get();
    gl.disable(GL_DEPTH_TEST);
    gl.disable(GL_CULL_FACE);
    gl.depthMask(GL_FALSE);
    gl.enable(GL_BLEND);
    glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);

    Renderable& sky = *list[eSkyPartSky];
    preparePart(sky, viewProjection, true, true);
    gl.blendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    sky.getVertexData()->draw();

    Renderable& ground = *list[eSkyPartGround];
    preparePart(ground, viewProjection, false, false);
    const Material& groundMaterial = *ground.getMaterial();
    const math::Vector4<float>& colour = groundMaterial.getDiffuseColor();
    uniforms::upload(
        *groundMaterial.getShaderProgram(), eAutoUniformDiffuseColor,
        math::Vector4<float>(colour.x, colour.y, colour.z, colour.w * groundMaterial.getOpacity()));
    gl.disable(GL_BLEND);
    ground.getVertexData()->draw();
    gl.enable(GL_BLEND);

    Renderable& stars = *list[eSkyPartStars];
    preparePart(stars, viewProjection, true, true);
    gl.blendFuncSeparate(GL_ONE, GL_ONE, GL_ONE, GL_ONE);
    stars.getVertexData()->draw();

    Renderable& sunDome = *list[eSkyPartSunDome];
    preparePart(sunDome, viewProjection, true, true);
    gl.blendFuncSeparate(GL_ONE, GL_ONE, GL_ONE, GL_ZERO);
    sunDome.getVertexData()->draw();

    Renderable& sunDisk = *list[eSkyPartSunDisk];
    preparePart(sunDisk, viewProjection, true, true);
    gl.activeTexture(GL_TEXTURE1);
    bindSlot(*sunDisk.getMaterial(), 1);
    sunDisk.getVertexData()->draw();
    gl.activeTexture(GL_TEXTURE0);

    gl.blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.depthMask(GL_TRUE);
    gl.enable(GL_DEPTH_TEST);
    gl.enable(GL_CULL_FACE);
    gl.disable(GL_BLEND);
}

} // namespace engine3D
