// The lit pass: renderables drawn with their materials' programs, textures and lighting.
// Consecutive renderables of a sorted list mostly share a program, a material's values,
// matrices and lights, so every value is compared with the one the previous drawn
// renderable set and sent only when it differs; a program change sends everything anew,
// since uniform values belong to the program.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "Engine3D/Lights/Light.h"
#include "Engine3D/Lights/LightRegistry.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/AutoUniform.h"
#include "Engine3D/Render/GLEntryPoints.h"
#include "Engine3D/Render/MaterialTextureBinding.h"
#include "Engine3D/Render/RenderEngine.h"
#include "Engine3D/Render/RenderEngineUniforms.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/ShaderProgram.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/SceneGraph/SceneNode.h"

namespace engine3D {

namespace {

using Vector3f = math::Vector3<float>;
using Vector4f = math::Vector4<float>;
using Matrix4f = math::Matrix4<float>;

// Shadow maps are bound from this texture unit up, above the material's eight slots.
constexpr int kFirstShadowMapUnit = Material::kTextureSlotCount;
// The most shadow maps a material is drawn with.
constexpr int kMaxShadowMaps = 2;
// Directions shorter than this have no usable direction.
constexpr float kMinDirectionLength = std::numeric_limits<float>::epsilon();

// The comparison is exact, with no tolerance, so the smallest change counts as a difference and is
// sent. A NaN component never equals itself, so such a value is treated as changed each time.
bool same(const Vector3f& a, const Vector3f& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
bool same(const Vector4f& a, const Vector4f& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
// Compares bytes, not numbers: 0.0 and -0.0 count as different, which costs at most a needless
// upload, while equal bytes guarantee equal uniform values.
bool sameMatrix(const Matrix4f& a, const Matrix4f& b) {
    return std::memcmp(a.m, b.m, sizeof(a.m)) == 0;
}

// What the pass remembers of the GL state it set, and of the last renderable drawn.
struct LitPassState {
    // Set together with previousMaterial after a draw, so either both are null or both describe
    // the last renderable drawn. Skipped renderables leave no trace here.
    const Renderable* previous = nullptr;
    const Material* previousMaterial = nullptr;
    // Must match the unit last given to activeTexture: a bind does not select its unit again when
    // this says it is already active.
    int activeUnit = 0;
    // Culling on and blending off is also the state drawRenderables leaves at its end. GL has to
    // be in it on entry, since applyCulling and applyTransparency call GL only on a departure from
    // these values.
    bool culling = true;
    bool blending = false;
    // Needed beside the colour because black is a legitimate ambient colour and so cannot stand
    // for "none sent yet".
    bool haveAmbient = false;
    Vector3f ambient{0.0f, 0.0f, 0.0f};
};

// A light's place in the world: its scene node's, or its own placement when it hangs on
// no node.
Vector3f worldPosition(Light& light) {
    // The node's transform replaces the light's own; the two positions are not combined.
    if (SceneNode* node = light.sceneNode.get()) return node->worldTransform.get().position;
    return light.worldTransform.get().position;
}

// Blending on and depth writes off for a transparent material; nothing switches them
// back within the pass (the scene draws transparent renderables last).
void applyTransparency(const Material& material, LitPassState& state) {
    // Once blending is on, later transparent materials return here, so the two GL calls are made
    // at most once per pass.
    if (!material.isTransparent() || state.blending) return;
    GLEntryPoints& gl = GLEntryPoints::get();
    gl.enable(GL_BLEND);
    gl.depthMask(GL_FALSE);
    state.blending = true;
}

void applyCulling(const Renderable& renderable, const Material& material, LitPassState& state) {
    GLEntryPoints& gl = GLEntryPoints::get();
    // Either material property switches culling off whatever the renderable asks for; the
    // renderable's flag can forbid culling but not force it.
    const bool cull =
        !(material.isTransparencyAllOrNothing() || material.isDoubleSided()) && renderable.cullFaceEnabled;
    if (cull != state.culling) {
        if (cull)
            gl.enable(GL_CULL_FACE);
        else
            gl.disable(GL_CULL_FACE);
        state.culling = cull;
    }
    // The face is sent even while culling is off, so that it is already right when a later
    // renderable turns culling on. Cull face and line width are context state, not program state,
    // so a program change does not require sending them again.
    if (!state.previous || state.previous->cullFace != renderable.cullFace) gl.cullFace(renderable.cullFace);
    if (!state.previousMaterial || state.previousMaterial->getLineWidth() != material.getLineWidth())
        gl.lineWidth(material.getLineWidth());
}

// The material's own values, each sent when the program changed or it differs from the
// previous material's, and the renderable's object-id colour, always.
void uploadMaterialValues(const ShaderProgram& program, const Material& m, const Material* before,
                          bool programChanged, const Vector3f& objectIdColor) {
    // When this is false, before is non-null. Each test below checks it first, and
    // short-circuiting keeps before from being dereferenced for the first renderable.
    const bool all = programChanged || !before;
    if (all || !same(m.getHighlightColor(), before->getHighlightColor()))
        uniforms::upload(program, eAutoUniformHighlightColor, m.getHighlightColor());
    if (all || !same(m.getOverlayColor(), before->getOverlayColor()))
        uniforms::upload(program, eAutoUniformOverlayColor, m.getOverlayColor());
    // The colour belongs to the renderable, not the material, so comparing the two materials could
    // not tell whether it changed.
    uniforms::upload(program, eAutoUniformObjectIdColor, objectIdColor);
    // Opacity is folded into the alpha sent: a diffuse alpha of 0.8 with opacity 0.5 gives 0.4. A
    // change of either therefore has to send the colour again.
    if (all || !same(m.getDiffuseColor(), before->getDiffuseColor()) ||
        m.getOpacity() != before->getOpacity()) {
        const Vector4f& c = m.getDiffuseColor();
        uniforms::upload(program, eAutoUniformDiffuseColor, Vector4f(c.x, c.y, c.z, c.w * m.getOpacity()));
    }
    if (all || !same(m.getSpecularColor(), before->getSpecularColor()))
        uniforms::upload(program, eAutoUniformSpecularColor, m.getSpecularColor());
    if (all || m.getShininess() != before->getShininess())
        uniforms::upload(program, eAutoUniformShininess, m.getShininess());
    // The factor is half the render type's number: type 1 sends 0.5, type 2 sends 1.0. Renumbering
    // the types would change the lighting.
    if (all || m.getRenderType() != before->getRenderType())
        uniforms::upload(program, eAutoUniformEnvLightFactor, static_cast<float>(m.getRenderType()) * 0.5f);
    // Relies on the four custom uniforms having consecutive numbers from eAutoUniformCustom0 on;
    // an enumerator inserted between them would send values to the wrong uniform.
    for (int i = 0; i < 4; ++i)
        if (all || m.getCustomValue(i) != before->getCustomValue(i))
            uniforms::upload(program, eAutoUniformCustom0 + i, m.getCustomValue(i));
}

// Serves programs that take the model matrix alone as well as those that take a two-matrix array;
// the upload helpers skip whichever the program lacks.
void uploadModelMatrices(const ShaderProgram& program, const Renderable& renderable) {
    uniforms::upload(program, eAutoUniformModelMatrix, renderable.getModelMatrix());
    // Floats 0 to 15 hold the model matrix and 16 to 31 the normal matrix, so the shader finds
    // them at indices 0 and 1 of its array.
    GLfloat both[32];
    std::memcpy(both, renderable.getModelMatrix().m, sizeof(renderable.getModelMatrix().m));
    const math::Matrix4<float> normal = renderable.getNormalMatrix();
    std::memcpy(both + 16, normal.m, sizeof(normal.m));
    uniforms::uploadMatrices(program, eAutoUniformModelMatrices, both, 2);
}

// Fills the registry's per-shadow-map arrays from the material's shadow lights that hold a
// slot, binds their depth textures from unit 8 up and sends the arrays. Never more
// entries than the registry's arrays hold (its usable shadow-map count) or than a
// material keeps shadow lights.
void uploadShadowArrays(const ShaderProgram& program, const Material& material, LitPassState& state) {
    // The registry's arrays are shared and overwritten by each call; after the loop only their
    // first n entries belong to this material.
    LightRegistry& registry = LightRegistry::getInstance();
    // The smallest of the three wins: three shadow lights with a registry sized for one give 1.
    // Only shadowMapTextures is measured, so the registry's other shadow arrays must be at least
    // as long.
    const int limit = std::min(
        {material.getShadowMapCount(), kMaxShadowMaps, static_cast<int>(registry.shadowMapTextures.size())});
    GLEntryPoints& gl = GLEntryPoints::get();
    std::array<GLint, kMaxShadowMaps> units{};
    std::array<GLfloat, 16 * kMaxShadowMaps> matrices{};
    int n = 0;
    // i walks the material's lights while n counts the entries filled. If light 0 has no shadow
    // map and light 1 has one, light 1 goes to entry 0 and unit 8. The arrays stay free of gaps,
    // which the uploads of the first n elements need.
    for (int i = 0; i < limit; ++i) {
        Light* light = material.getShadowLight(i);
        if (!light || !light->shadowMap) continue;
        const auto entry = static_cast<std::size_t>(n);
        registry.shadowMapTextures[entry] = light->shadowMap->depthTexture;
        registry.shadowMatrices[entry] = light->frustum.getViewProjection();
        registry.shadowLightTypes[entry] = light->getType();
        // A directional light stores a unit vector: (0, 3, 4) has length 5 and becomes (0, 0.6,
        // 0.8). A length near zero gives the zero vector instead of a division by zero. Other
        // types store a position in the same array, so the entry's type decides how its vector is
        // to be read.
        if (light->getType() == Light::eTypeDirectional) {
            const Vector3f d = light->getDirection();
            const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
            registry.shadowLightVectors[entry] = length > kMinDirectionLength
                                                     ? Vector3f(d.x / length, d.y / length, d.z / length)
                                                     : Vector3f(0.0f, 0.0f, 0.0f);
        } else {
            registry.shadowLightVectors[entry] = light->worldTransform.get().position;
        }
        // Light and material strengths multiply, 0.5 and 0.5 giving 0.25. This is why
        // drawRenderables calls here again when only the material's shadow intensity differs.
        registry.shadowIntensities[entry] = light->getShadowIntensity() * material.getShadowIntensity();
        registry.shadowBaseBiases[entry] = light->shadowBias;
        const int unit = kFirstShadowMapUnit + n;
        // bindTexture acts on the active unit, so the right one must be selected first; otherwise
        // the depth texture would replace a material texture.
        if (state.activeUnit != unit) {
            gl.activeTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
            state.activeUnit = unit;
        }
        gl.bindTexture(GL_TEXTURE_2D, light->shadowMap->depthTexture);
        units[entry] = unit;
        std::memcpy(matrices.data() + 16 * entry, registry.shadowMatrices[entry].m, 16 * sizeof(GLfloat));
        ++n;
    }
    if (n == 0) return;
    auto location = [&program](int uniform) { return program.getUniformLocation(uniform); };
    uniforms::uploadMatrices(program, eAutoUniformCPSToLPSMatrices, matrices.data(), n);
    // These direct GL calls do not pass through the upload helpers, so each needs its own test
    // that the program uses the uniform.
    if (uniforms::has(program, eAutoUniformShadowLightTypes))
        gl.uniform1iv(location(eAutoUniformShadowLightTypes), n, registry.shadowLightTypes.data());
    if (uniforms::has(program, eAutoUniformShadowLightVectors)) {
        // Flattens the vectors into plain floats, three per entry: the y of entry 1 lands at index
        // 4. The upload then does not depend on how Vector3f is laid out in memory.
        std::array<GLfloat, 3 * kMaxShadowMaps> vectors{};
        for (int i = 0; i < n; ++i) {
            const Vector3f& v = registry.shadowLightVectors[static_cast<std::size_t>(i)];
            vectors[static_cast<std::size_t>(3 * i)] = v.x;
            vectors[static_cast<std::size_t>(3 * i + 1)] = v.y;
            vectors[static_cast<std::size_t>(3 * i + 2)] = v.z;
        }
        gl.uniform3fv(location(eAutoUniformShadowLightVectors), n, vectors.data());
    }
    if (uniforms::has(program, eAutoUniformShadowIntensities))
        gl.uniform1fv(location(eAutoUniformShadowIntensities), n, registry.shadowIntensities.data());
    if (uniforms::has(program, eAutoUniformShadowBaseBiases))
        gl.uniform1fv(location(eAutoUniformShadowBaseBiases), n, registry.shadowBaseBiases.data());
    // A sampler uniform takes unit numbers, not texture names: two shadow maps send 8 and 9.
    if (uniforms::has(program, eAutoUniformShadowMaps))
        gl.uniform1iv(location(eAutoUniformShadowMaps), n, units.data());
}

} // namespace

void RenderEngine::drawRenderables(const PointerArray<Renderable>& list,
                                   const math::Matrix4<float>& viewProjection,
                                   const math::Vector3<float>& eyePosition,
                                   const math::Vector3<float>& eyeDirection, Light* sunLight,
                                   const math::Vector3<float>& ambientColor) {
    // Without a sun both values stay zero but are still sent, so a program does not keep the sun
    // of an earlier call.
    Vector3f sunColor{0.0f, 0.0f, 0.0f};
    Vector3f sunDirection{0.0f, 0.0f, 0.0f};
    if (sunLight) {
        sunColor = sunLight->color;
        const Vector3f d = sunLight->getDirection();
        // The direction is sent reversed: a light direction of (0, -1, 0) reaches the shader as
        // (0, 1, 0).
        sunDirection = Vector3f(-d.x, -d.y, -d.z);
    }
    GLEntryPoints& gl = GLEntryPoints::get();
    // Brings GL in line with the unit 0 that a fresh LitPassState assumes.
    gl.activeTexture(GL_TEXTURE0);
    LitPassState state;

    for (Renderable* renderable : list) {
        // Both skips come before any GL call or change of state, so the next renderable is still
        // compared with the last one really drawn.
        if (!renderable || !renderable->getVertexData() || !renderable->getVertexData()->usesGLBuffers())
            continue;
        const Material* material = renderable->getMaterial().get();
        ShaderProgram* program = material ? material->getShaderProgram() : nullptr;
        if (!program) continue;
        const Material* before = state.previousMaterial;
        const Renderable* previous = state.previous;
        // When this is false, before and previous are both non-null, which the comparisons below
        // rely on when they dereference them.
        const bool programChanged = !before || before->getShaderProgram() != program;

        applyTransparency(*material, state);
        applyCulling(*renderable, *material, state);
        if (programChanged) {
            // Must come before the uploads, since GL writes uniforms to the program in use. The
            // eye and sun values stay the same throughout the pass, so once per program change is
            // enough.
            program->use();
            uniforms::upload(*program, eAutoUniformEyePosition, eyePosition);
            uniforms::upload(*program, eAutoUniformEyeAt, eyeDirection);
            uniforms::upload(*program, eAutoUniformSunLightColor, sunColor);
            uniforms::upload(*program, eAutoUniformSunLightDirection, sunDirection);
        }
        bindMaterialTextures(*material, before, state.activeUnit);
        uploadMaterialValues(*program, *material, before, programChanged, renderable->getObjectIdColor());

        // The view-projection matrix is also constant for the pass, whereas the model matrices are
        // sent again within one program whenever they differ from those last drawn.
        if (programChanged) {
            uniforms::upload(*program, eAutoUniformViewProjectionMatrix, viewProjection);
            uploadModelMatrices(*program, *renderable);
        } else if (!sameMatrix(previous->getModelMatrix(), renderable->getModelMatrix())) {
            uploadModelMatrices(*program, *renderable);
        }
        if (programChanged || material->getAmbientRatio() != before->getAmbientRatio())
            uniforms::upload(*program, eAutoUniformAmbientRatio, material->getAmbientRatio());
        if (programChanged || material->getSunLightAmbientRatio() != before->getSunLightAmbientRatio())
            uniforms::upload(*program, eAutoUniformSunLightAmbientRatio, material->getSunLightAmbientRatio());
        const Vector3f& ambient =
            material->getSunLightEnabled() != 0 ? ambientColor : material->getAmbientColor();
        // The chosen colour is compared, not the material's: two materials with equal ambient
        // colours still differ here if only one of them takes the scene's ambient.
        if (programChanged || !state.haveAmbient || !same(ambient, state.ambient))
            uniforms::upload(*program, eAutoUniformAmbientColor, ambient);
        state.ambient = ambient;
        state.haveAmbient = true;

        // Equal keys are taken to mean equal lights, so the light list itself is not compared.
        if (programChanged || renderable->getLightListKey() != previous->getLightListKey())
            uploadLights(*program, *renderable);

        // Use of this uniform marks a program that receives shadows; one without it gets neither
        // shadow arrays nor shadow textures.
        if (uniforms::has(*program, eAutoUniformShadowCosTheta)) {
            const bool cosThetaChanged =
                programChanged || material->getShadowCosTheta() != before->getShadowCosTheta();
            if (cosThetaChanged)
                uniforms::upload(*program, eAutoUniformShadowCosTheta, material->getShadowCosTheta());
            if (programChanged || renderable->getShadowLightListKey() != previous->getShadowLightListKey() ||
                material->getShadowIntensity() != before->getShadowIntensity())
                uploadShadowArrays(*program, *material, state);
        }

        renderable->getVertexData()->draw();
        // Recorded only after the draw, as the functions above still need the former values.
        state.previous = renderable;
        state.previousMaterial = material;
    }

    // Puts back the state the pass may have changed, whichever renderable came last. Only unit 0
    // is unbound; textures on other units stay bound.
    gl.lineWidth(1.0f);
    gl.enable(GL_CULL_FACE);
    gl.cullFace(GL_BACK);
    gl.disable(GL_BLEND);
    gl.depthMask(GL_TRUE);
    gl.activeTexture(GL_TEXTURE0);
    gl.bindTexture(GL_TEXTURE_2D, 0);
}

void RenderEngine::uploadLights(const ShaderProgram& program, const Renderable& renderable) {
    const std::vector<Light*>& lights = renderable.getLights();
    // Three vectors of three floats per light.
    const std::size_t needed = 9 * lights.size();
    // The buffer grows but never shrinks, so it may hold stale values beyond the current lights:
    // after four lights it keeps 36 floats, of which three lights fill 27. The upload count, not
    // the buffer's size, must limit what is sent.
    if (mLightBuffer.size() < needed) mLightBuffer.resize(needed);
    float* out = mLightBuffer.data();
    for (Light* light : lights) {
        // Each light takes position, colour times intensity, and attenuation, in that order; the
        // shader must read its array in the same steps of three. The lights are dereferenced
        // unchecked, so the list must hold no nulls.
        const Vector3f position = worldPosition(*light);
        const float values[9] = {position.x,
                                 position.y,
                                 position.z,
                                 light->color.x * light->intensity,
                                 light->color.y * light->intensity,
                                 light->color.z * light->intensity,
                                 light->attenuation.x,
                                 light->attenuation.y,
                                 light->attenuation.z};
        out = std::copy(values, values + 9, out);
    }
    GLEntryPoints& gl = GLEntryPoints::get();
    // The count is in vectors, not floats: two lights send 6 vectors, or 18 floats. An empty list
    // skips this array, but its count of 0 is still sent below.
    if (uniforms::has(program, eAutoUniformLights) && !lights.empty())
        gl.uniform3fv(program.getUniformLocation(eAutoUniformLights), static_cast<GLsizei>(3 * lights.size()),
                      mLightBuffer.data());
    // The lighting program stops at this count: a material shared by renderables with
    // fewer lights than its program holds must not light with another's left-overs.
    if (uniforms::has(program, eAutoUniformLightCount))
        gl.uniform1i(program.getUniformLocation(eAutoUniformLightCount), static_cast<GLint>(lights.size()));
}

} // namespace engine3D
