// The unlit pass: renderables drawn with their own programs and material colour only.
#include <cstring>
#include <memory>

#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/AutoUniform.h"
#include "Engine3D/Render/GLEntryPoints.h"
#include "Engine3D/Render/MaterialTextureBinding.h"
#include "Engine3D/Render/RenderEngine.h"
#include "Engine3D/Render/RenderEngineUniforms.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/ShaderProgram.h"
#include "Engine3D/Render/VertexData.h"

namespace engine3D {

namespace {

// Opacity is compared as well because the colour sent has it multiplied into its alpha.
bool sameColour(const Material& a, const Material& b) {
    const math::Vector4<float>& x = a.getDiffuseColor();
    const math::Vector4<float>& y = b.getDiffuseColor();
    return x.x == y.x && x.y == y.y && x.z == y.z && x.w == y.w && a.getOpacity() == b.getOpacity();
}

} // namespace

void RenderEngine::drawRenderablesUnlit(const PointerArray<Renderable>& list,
                                        const math::Matrix4<float>& viewProjection) {
    GLEntryPoints& gl = GLEntryPoints::get();
    gl.activeTexture(GL_TEXTURE0);
    // Starts at the unit selected just above, so that bindMaterialTextures is handed the unit
    // really active.
    int activeUnit = 0;
    // Culling stays off and blending on for the whole pass; no material or renderable setting
    // changes them here.
    gl.disable(GL_CULL_FACE);
    gl.enable(GL_BLEND);

    const Renderable* previous = nullptr;
    const Material* previousMaterial = nullptr;
    for (Renderable* renderable : list) {
        if (!renderable || !renderable->getVertexData() || !renderable->getVertexData()->usesGLBuffers())
            continue;
        const Material* material = renderable->getMaterial().get();
        ShaderProgram* program = material ? material->getShaderProgram() : nullptr;
        if (!program) continue;

        // When this is false, a renderable has been drawn, so previous and previousMaterial can be
        // dereferenced below.
        const bool programChanged = !previousMaterial || previousMaterial->getShaderProgram() != program;
        if (programChanged) program->use();
        // Line width is context state and outlives a program change, so it is compared with the
        // previous material's alone.
        if (!previousMaterial || previousMaterial->getLineWidth() != material->getLineWidth())
            gl.lineWidth(material->getLineWidth());
        bindMaterialTextures(*material, previousMaterial, activeUnit);

        if (programChanged || !sameColour(*material, *previousMaterial)) {
            const math::Vector4<float>& c = material->getDiffuseColor();
            // A diffuse alpha of 0.5 with opacity 0.5 is sent as 0.25.
            uniforms::upload(*program, eAutoUniformDiffuseColor,
                             math::Vector4<float>(c.x, c.y, c.z, c.w * material->getOpacity()));
        }
        if (programChanged) uniforms::upload(*program, eAutoUniformViewProjectionMatrix, viewProjection);
        // A new program holds no matrix from this pass, so it gets one without a comparison;
        // otherwise equal bytes mean that the matrix is already there.
        if (programChanged || std::memcmp(previous->getModelMatrix().m, renderable->getModelMatrix().m,
                                          sizeof(renderable->getModelMatrix().m)) != 0)
            uniforms::upload(*program, eAutoUniformModelMatrix, renderable->getModelMatrix());

        renderable->getVertexData()->draw();
        // Updated only after a draw, so skipped renderables do not disturb the comparisons.
        previous = renderable;
        previousMaterial = material;
    }
    gl.enable(GL_CULL_FACE);
    gl.disable(GL_BLEND);
}

} // namespace engine3D
