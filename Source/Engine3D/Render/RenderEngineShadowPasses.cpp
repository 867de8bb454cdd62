// The depth pass of the shadow maps and the object-id pass: both draw with the engine's
// fixed programs, so the only per-renderable work is the model matrix (and, where a
// texture decides which texels count, its bind).
#include <cstring>
#include <memory>

#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/AutoUniform.h"
#include "Engine3D/Render/GLEntryPoints.h"
#include "Engine3D/Render/RenderDriver.h"
#include "Engine3D/Render/RenderEngine.h"
#include "Engine3D/Render/RenderEngineUniforms.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/ShaderProgram.h"
#include "Engine3D/Render/ShaderProgramManager.h"
#include "Engine3D/Render/Texture.h"
#include "Engine3D/Render/VertexData.h"

namespace engine3D {

namespace {

// Kept for the life of the process, like the other fixed programs.
ShaderProgram* gObjectIdProgram = nullptr;

// Renderables below this diffuse alpha × opacity cast no shadow in the opaque part.
constexpr float kShadowAlphaLimit = 0.5f;
// Renderables at or below this diffuse alpha are not in the object-id image.
constexpr float kObjectIdAlphaLimit = 0.75f;

// Stops at the first failure, so a null renderable or one without vertex data is never
// dereferenced.
bool drawable(const Renderable* renderable) {
    return renderable && renderable->getVertexData() && renderable->getVertexData()->usesGLBuffers();
}

bool sameMatrix(const math::Matrix4<float>& a, const math::Matrix4<float>& b) {
    return std::memcmp(a.m, b.m, sizeof(a.m)) == 0;
}

// The slot-0 texture when its image has an alpha channel, else null.
const Texture* alphaTexture(const Material& material) {
    // Slot 0 alone decides; an alpha channel in another slot's texture has no effect here.
    const std::shared_ptr<Texture>& texture = material.getTexture(0);
    return texture && texture->hasAlpha() ? texture.get() : nullptr;
}

// Culling wanted for a renderable: not for see-through or double-sided materials, and
// only where the renderable allows it.
bool wantsCulling(const Material& material, bool renderableAllows) {
    return !(material.getTransparencyType() == 1 || material.isDoubleSided()) && renderableAllows;
}

// current has to mirror GL's real culling state, as the call is skipped when it already equals the
// wanted value. Both passes start it at true.
void switchCulling(bool& current, bool wanted) {
    if (current == wanted) return;
    current = wanted;
    if (wanted)
        GLEntryPoints::get().enable(GL_CULL_FACE);
    else
        GLEntryPoints::get().disable(GL_CULL_FACE);
}

} // namespace

ShaderProgram* RenderEngine::getObjectIdProgram() {
    // Null until drawRenderablesObjectId has first run, as the program is loaded there.
    return gObjectIdProgram;
}

// Walks the list once in two parts that share the index i: the colour program draws up to the
// first renderable with an alpha texture, and the translucent program draws from there on. The
// list must therefore be ordered with alpha-textured renderables last; one without a slot-0
// texture behind the first of them is skipped.
void RenderEngine::drawRenderablesShadow(const PointerArray<Renderable>& list,
                                         const math::Matrix4<float>& viewProjection) {
    GLEntryPoints& gl = GLEntryPoints::get();
    gl.disable(GL_BLEND);
    gl.enable(GL_CULL_FACE);
    RenderDriver::pushGroupMarker("RenderEngine::drawRenderablesShadow - Opaque");

    const std::uint64_t count = list.count();
    // Declared outside both loops because its value at the break is where the second part starts.
    std::uint64_t i = 0;
    if (ShaderProgram* program = getColorProgram()) {
        program->use();
        uniforms::upload(*program, eAutoUniformViewProjectionMatrix, viewProjection);
        // One colour serves the whole opaque part, so it is sent once and the materials' own
        // colours are used only for the limit below.
        uniforms::upload(*program, eAutoUniformDiffuseColor, math::Vector4<float>(1.0f, 1.0f, 1.0f, 1.0f));
        bool culling = true;
        const Renderable* previous = nullptr;
        for (; i < count; ++i) {
            Renderable* renderable = list[i];
            if (!drawable(renderable) || !renderable->isEnabled()) continue;
            const std::shared_ptr<Material>& material = renderable->getMaterial();
            if (!material) continue;
            // Ends the loop without advancing i, so this renderable is the first one of the
            // translucent part. The test comes before the alpha limit, so a faint alpha-textured
            // renderable also ends the opaque part.
            if (alphaTexture(*material)) break;
            // An alpha of 0.8 with opacity 0.6 gives 0.48 and is skipped; exactly 0.5 is skipped
            // too.
            if (material->getDiffuseColor().w * material->getOpacity() <= kShadowAlphaLimit) continue;
            switchCulling(culling, wantsCulling(*material, renderable->shadowCullFaceEnabled));
            // previous is the last renderable drawn, not the last one visited, so it tells which
            // matrix the program holds.
            if (!previous || !sameMatrix(previous->getModelMatrix(), renderable->getModelMatrix()))
                uniforms::upload(*program, eAutoUniformModelMatrix, renderable->getModelMatrix());
            renderable->getVertexData()->draw();
            previous = renderable;
        }
    } else {
        // Not initialised: no program to draw with, and nothing is handed on either.
        i = count;
    }

    RenderDriver::popGroupMarker();
    gl.activeTexture(GL_TEXTURE0);
    RenderDriver::pushGroupMarker("RenderEngine::drawRenderablesShadow - Translent");
    // The test of i avoids switching programs when the opaque part reached the end of the list or
    // its program was absent.
    if (ShaderProgram* program = getTranslucentShadowProgram(); program && i < count) {
        program->use();
        // Sent again because uniform values belong to a program and this is a different one from
        // the opaque part's.
        uniforms::upload(*program, eAutoUniformViewProjectionMatrix, viewProjection);
        const Renderable* previous = nullptr;
        GLuint boundTexture = 0;
        for (; i < count; ++i) {
            Renderable* renderable = list[i];
            if (!drawable(renderable) || !renderable->isEnabled()) continue;
            const std::shared_ptr<Material>& material = renderable->getMaterial();
            // Without a slot-0 texture the program would sample whatever is bound.
            const Texture* texture = material ? material->getTexture(0).get() : nullptr;
            if (!texture) continue;
            if (!previous || !sameMatrix(previous->getModelMatrix(), renderable->getModelMatrix()))
                uniforms::upload(*program, eAutoUniformModelMatrix, renderable->getModelMatrix());
            // The first renderable binds regardless of boundTexture, since what unit 0 holds at
            // that point is not known here.
            if (!previous || boundTexture != texture->getGLName()) {
                boundTexture = texture->getGLName();
                gl.bindTexture(GL_TEXTURE_2D, boundTexture);
            }
            renderable->getVertexData()->draw();
            previous = renderable;
        }
    }
    gl.bindTexture(GL_TEXTURE_2D, 0);
    RenderDriver::popGroupMarker();
    // The opaque part may have ended with culling off, so it is switched on again. Blending, off
    // during the pass, is left on.
    gl.enable(GL_CULL_FACE);
    gl.enable(GL_BLEND);
}

void RenderEngine::drawRenderablesObjectId(const PointerArray<Renderable>& list,
                                           const math::Matrix4<float>& viewProjection) {
    // Loaded on first use. If loading yields null, the drawing below is skipped and the next call
    // tries again.
    if (!gObjectIdProgram)
        gObjectIdProgram = ShaderProgramManager::getInstance().loadProgram("Shader/PrePassObjectId.vsh",
                                                                           "Shader/PrePassObjectId.fsh");
    GLEntryPoints& gl = GLEntryPoints::get();
    gl.enable(GL_DEPTH_TEST);
    gl.disable(GL_BLEND);
    gl.activeTexture(GL_TEXTURE0);
    gl.bindTexture(GL_TEXTURE_2D, 0);
    ShaderProgram* program = gObjectIdProgram;
    if (program) {
        program->use();
        uniforms::upload(*program, eAutoUniformViewProjectionMatrix, viewProjection);
        bool culling = true;
        const Renderable* previous = nullptr;
        for (Renderable* renderable : list) {
            if (!renderable) continue;
            const std::shared_ptr<Material>& material = renderable->getMaterial();
            // Exactly 0.75 is left out. Opacity is not multiplied in, unlike in the shadow pass: a
            // diffuse alpha of 1.0 with opacity 0.1 is still drawn.
            if (!material || material->getDiffuseColor().w <= kObjectIdAlphaLimit) continue;
            const Texture* texture = alphaTexture(*material);
            if (texture) {
                gl.activeTexture(GL_TEXTURE0);
                gl.bindTexture(GL_TEXTURE_2D, texture->getGLName());
            }
            uniforms::upload(*program, eAutoUniformModelMatrix, renderable->getModelMatrix());
            // The id travels in the diffuse colour uniform, so the material's own colour does not
            // reach the image.
            uniforms::upload(*program, eAutoUniformDiffuseColor, renderable->getObjectIdColor());
            switchCulling(culling, wantsCulling(*material, renderable->cullFaceEnabled));
            // Culling and cull face are set before the drawable test, so previous can be updated
            // below even for a renderable that is not drawn: GL already holds its cull face.
            if (!previous || previous->cullFace != renderable->cullFace) gl.cullFace(renderable->cullFace);
            if (drawable(renderable)) renderable->getVertexData()->draw();
            previous = renderable;
            // Unit 0 is emptied again so that a following renderable without an alpha texture is
            // not drawn with this one's.
            if (texture) {
                gl.activeTexture(GL_TEXTURE0);
                gl.bindTexture(GL_TEXTURE_2D, 0);
            }
        }
    }
    // Depth testing is left off and blending on, so a later pass that needs otherwise has to set
    // them itself.
    gl.disable(GL_DEPTH_TEST);
    gl.enable(GL_BLEND);
    gl.enable(GL_CULL_FACE);
    gl.cullFace(GL_BACK);
}

} // namespace engine3D
