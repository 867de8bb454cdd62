/*
 * Computes where the sun falls on the screen, tests with a one-bit GPU query whether it is
 * covered, and draws a row of additive sprites from that point. The constructor builds one unit
 * quad that both programs share, and each use scales and moves it through a 3×3 placement matrix.
 * prepare() must run before the other two steps, because it sets the projection, sun position and
 * occluder size they read. queryOcclusion() turns a finished query into the target visibility, and
 * draw() combines that value with the view angle to get the brightness.
 */
#include "Engine3D/Render/LensFlare.h"

#include <algorithm>
#include <random>
#include <string>

#include "Engine3D/Lights/Light.h"
#include "Engine3D/Render/AutoUniform.h"
#include "Engine3D/Render/GLEntryPoints.h"
#include "Engine3D/Render/ShaderProgram.h"
#include "Engine3D/Render/ShaderProgramManager.h"
#include "Engine3D/Render/Texture.h"
#include "Engine3D/Render/TextureManager.h"
#include "Engine3D/Render/VertexAttribute.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/SceneGraph/Frustum.h"

namespace engine3D {

namespace {

// Both stages place the unit quad with a 3×3 placement (scale, then translation) in
// flare space and project it orthographically.
constexpr const char* kOcclusionVertex = R"(#version 300 es
in vec2 in_position2D;
in vec2 in_texCoord0;
uniform mat4 u_p;
uniform mat3 u_mv;
void main()
{
    vec3 p = u_mv * vec3(in_position2D, 1.0);
    gl_Position = u_p * vec4(p.xy, 0.0, 1.0);
    // At the far end of the depth range: passes only where nothing covers the sky.
    gl_Position.z = 0.9999 * gl_Position.w;
}
)";

constexpr const char* kOcclusionFragment = R"(#version 300 es
precision mediump float;
out vec4 fragColor;
void main()
{
    // Never seen: colour writes are off while the query runs.
    fragColor = vec4(vec3(gl_FragCoord.z), 1.0);
}
)";

constexpr const char* kFlareVertex = R"(#version 300 es
in vec2 in_position2D;
in vec2 in_texCoord0;
uniform mat4 u_p;
uniform mat3 u_mv;
out vec2 v_texCoord0;
void main()
{
    v_texCoord0 = in_texCoord0;
    vec3 p = u_mv * vec3(in_position2D, 1.0);
    gl_Position = u_p * vec4(p.xy, 0.0, 1.0);
}
)";

constexpr const char* kFlareFragment = R"(#version 300 es
precision lowp float;
uniform sampler2D u_texture0;
uniform vec4 u_diffuseColor;
in vec2 v_texCoord0;
out vec4 fragColor;
void main()
{
    fragColor = texture(u_texture0, v_texCoord0) * u_diffuseColor;
}
)";

// Fixed, so that every flare has the same colours and sizes.
constexpr std::uint32_t kElementSeed = 20240611u;
// Brightness starts where the view direction is this cosine from the sun (about 53°).
constexpr float kBrightnessStart = 0.6f;
// Side of the occlusion quad in flare space (two units high).
constexpr float kOccluderSize = 0.01f;
// The occlusion quad never shrinks below this many pixels on a side: a quad smaller than
// a pixel may cover no pixel centre at all (views under 200 pixels high), and the query
// would then report the sun hidden while it is in plain sight.
constexpr float kMinOccluderPixels = 1.5f;

// An upload to a uniform the program lacks (location -2) would be a GL error.
void uploadVector4(GLint location, float x, float y, float z, float w) {
    // The uniform is a vec4, so a single element of four floats is uploaded.
    const GLfloat values[4] = {x, y, z, w};
    if (location >= 0) GLEntryPoints::get().uniform4fv(location, 1, values);
}

// Index 0 is the halo, 1, 2, 3 and 5 are circles, and 4 and 6 upwards are hexagons.
const char* elementTexture(int index) {
    if (index == 0) return "3D/flareHalo2.webp";
    return index <= 3 || index == 5 ? "3D/flarePlainCircle.webp" : "3D/flareHexagone.webp";
}

} // namespace

LensFlare::LensFlare() {
    // Two triangles of three vertices, each vertex being x, y, u, v. The side is 1 and the centre
    // is the origin, so the placement's scale is directly the sprite's side in flare space.
    const float quad[24] = {-0.5f, -0.5f, 0.0f, 0.0f, 0.5f, -0.5f, 1.0f, 0.0f, -0.5f, 0.5f, 0.0f, 1.0f,
                            -0.5f, 0.5f,  0.0f, 1.0f, 0.5f, -0.5f, 1.0f, 0.0f, 0.5f,  0.5f, 1.0f, 1.0f};
    mQuad = std::make_unique<VertexData>(
        vertexAttributeBit(eVertexAttributePosition2D) | vertexAttributeBit(eVertexAttributeTexCoord0),
        GL_TRIANGLES, GL_STATIC_DRAW, VertexDataOptions{.useGLBuffers = true});
    mQuad->setVertices(6, quad);

    // The generator's values in [0, 1), drawn red, green, blue, then size for each
    // element after the halo.
    std::minstd_rand generator(kElementSeed);
    // The draw order is part of the look: an extra, missing or reordered call shifts the colours
    // and sizes of all later elements.
    auto next = [&generator] { return static_cast<float>(static_cast<double>(generator()) / 2147483648.0); };
    TextureManager& textures = TextureManager::getInstance();
    mElements.resize(kElementCount);
    for (int i = 0; i < kElementCount; ++i) {
        FlareElement& element = mElements[static_cast<std::size_t>(i)];
        element.texture = textures.getTextureByName(elementTexture(i), 5, 0, 1);
        // The halo stays white and takes no value from the generator.
        if (i == 0) {
            element.position = 0.0f;
            element.size = 1.0f;
            continue;
        }
        // Squaring packs the elements more densely near the sun: element 7 has along = 0.5 and
        // position 0.25, element 14 has position 1.
        const float along = static_cast<float>(i) / 14.0f;
        element.position = along * along;
        element.color.x = next();
        element.color.y = next();
        element.color.z = next();
        // The factor before the random value is largest in the middle of the row and falls off
        // towards both ends: for i = 7 fromMiddle is 0 and the factor 0.5, for i = 14 fromMiddle
        // is 1 and the factor 0.
        const float fromMiddle = 2.0f * along - 1.0f;
        element.size = (1.0f - 0.5f * (1.0f + fromMiddle * fromMiddle)) * next();
    }

    glGenQueries(1, &mQuery);

    ShaderProgramManager& programs = ShaderProgramManager::getInstance();
    mOcclusionProgram =
        programs.getProgram(kOcclusionVertex, kOcclusionFragment, false, "LensFlareOcclusionQuery");
    mFlareProgram = programs.getProgram(kFlareVertex, kFlareFragment, false, "PostEffectLensFlare");
    // Gives -2 both for a missing or unlinked program and for a uniform the program lacks, so the
    // upload helpers need only test for a non-negative location.
    auto location = [](const ShaderProgram* program, const char* name) -> GLint {
        if (!program || !program->isLinked()) return -2;
        const GLint found = glGetUniformLocation(program->getGLName(), name);
        return found < 0 ? -2 : found;
    };
    mOcclusionProjection = location(mOcclusionProgram, "u_p");
    mOcclusionPlacement = location(mOcclusionProgram, "u_mv");
    mFlareProjection = location(mFlareProgram, "u_p");
    mFlarePlacement = location(mFlareProgram, "u_mv");
    if (mFlareProgram) {
        mFlareColor = mFlareProgram->getUniformLocation(eAutoUniformDiffuseColor);
        mFlareTexture = mFlareProgram->getUniformLocation(eAutoUniformTexture0);
    }
}

// Programs come from the shared manager, so they are handed back to it rather than deleted here;
// the query object belongs to this flare.
LensFlare::~LensFlare() {
    ShaderProgramManager& programs = ShaderProgramManager::getInstance();
    if (mOcclusionProgram) programs.release(mOcclusionProgram);
    if (mFlareProgram) programs.release(mFlareProgram);
    glDeleteQueries(1, &mQuery);
}

math::Vector2<float> LensFlare::getElementCentre(int index) const {
    const float position = mElements[static_cast<std::size_t>(index)].position;
    return {mSunScreenPosition.x + mFlareLine.x * position, mSunScreenPosition.y + mFlareLine.y * position};
}

// With a null camera or light, or an empty viewport, the sun position, flare line and projection
// keep their values from the previous call. The pointers are stored before that test, so draw()
// sees a null camera or light and draws nothing.
void LensFlare::prepare(Camera* camera, Light* sunLight, int width, int height) {
    mCamera = camera;
    mLight = sunLight;
    mWidth = width;
    mHeight = height;
    mOccluderSize = kOccluderSize;
    if (!camera || !sunLight || width <= 0 || height <= 0) return;
    // Flare space is 2 units high, so one pixel is 2 / height units. At height 1000 the minimum
    // would be 0.003 and the fixed 0.01 wins; at height 100 it is 0.03 and replaces it.
    mOccluderSize = std::max(kOccluderSize, kMinOccluderPixels * 2.0f / static_cast<float>(height));

    const math::Vector3<float> d = sunLight->getDirection();
    Frustum frustum(camera->getFrustum());
    frustum.setView(camera->getViewMatrix());
    // Rotation only: the sun sits at infinity whatever the camera's position.
    math::Matrix4<float> rotation = camera->getViewMatrix();
    // Elements 12 to 14 are the translation column of the column-major matrix.
    rotation.m[12] = rotation.m[13] = rotation.m[14] = 0.0f;
    const math::Matrix4<float> viewProjection = frustum.getProjection() * rotation;
    // The light's direction points away from the sun, so the sun lies along -d. With the
    // translation removed the factor 10 sets only the depth of the point, not its place on the
    // screen.
    const math::Vector4<float> clip =
        viewProjection * math::Vector4<float>(-10.0f * d.x, -10.0f * d.y, -10.0f * d.z, 1.0f);
    const float ndcX = clip.x / clip.w;
    const float ndcY = clip.y / clip.w;

    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    Frustum flareSpace = Frustum::orthographic(1.0f, 2.0f, aspect, 0.0f, 10.0f);
    flareSpace.setView(math::Matrix4<float>::identity());
    mProjection = flareSpace.getViewProjection();
    // Scaling x by the aspect ratio gives both axes the same unit, which keeps the sprites square.
    // With aspect 2 and a sun at (0.5, 0.2) in normalised coordinates, the position is (1, 0.2)
    // and the line (-3, -0.6): parameter 1/3 is the screen centre and parameter 1 is (-2, -0.4).
    mSunScreenPosition = {aspect * ndcX, ndcY};
    mFlareLine = {-3.0f * aspect * ndcX, -3.0f * ndcY};
}

void LensFlare::uploadPlacement(GLint location, float scale, const math::Vector2<float>& translation) const {
    // Column by column, as GL expects without transposing: the last three values are the
    // translation. Scale 0.2 and translation (1, 0) take the corner (0.5, 0.5) to (1.1, 0.1).
    const GLfloat placement[9] = {scale, 0.0f, 0.0f, 0.0f, scale, 0.0f, translation.x, translation.y, 1.0f};
    if (location >= 0) GLEntryPoints::get().uniformMatrix3fv(location, 1, GL_FALSE, placement);
}

void LensFlare::uploadProjection(GLint location) const {
    if (location >= 0) GLEntryPoints::get().uniformMatrix4fv(location, 1, GL_FALSE, mProjection.m);
}

void LensFlare::queryOcclusion() {
    if (mQueryPending) {
        GLuint available = 0;
        GLEntryPoints::get().getQueryObjectuiv(mQuery, GL_QUERY_RESULT_AVAILABLE, &available);
        // Until the result arrives the target visibility keeps its last value, so the flare
        // neither flickers nor stalls the frame.
        if (!available) return;
        GLuint samples = 0;
        GLEntryPoints::get().getQueryObjectuiv(mQuery, GL_QUERY_RESULT, &samples);
        // The query answers only whether any sample passed, so the visibility is 0 or 1 with
        // nothing in between.
        mTargetVisibility = samples != 0 ? 1.0f : 0.0f;
        mQueryPending = false;
    }
    if (!mOcclusionProgram) return;
    GLEntryPoints& gl = GLEntryPoints::get();
    // The scene's depth buffer must still be bound and filled here, since the quad is tested
    // against it.
    gl.beginQuery(GL_ANY_SAMPLES_PASSED, mQuery);
    mOcclusionProgram->use();
    uploadProjection(mOcclusionProjection);
    uploadPlacement(mOcclusionPlacement, mOccluderSize, mSunScreenPosition);
    gl.enable(GL_DEPTH_TEST);
    // The quad must leave no trace in the picture: neither depth nor colour is written while it is
    // drawn.
    gl.depthMask(GL_FALSE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    mQuad->draw();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.depthMask(GL_TRUE);
    // Depth testing is left off on return.
    gl.disable(GL_DEPTH_TEST);
    glEndQuery(GL_ANY_SAMPLES_PASSED);
    mQueryPending = true;
    ++mQueriesIssued;
}

void LensFlare::draw() {
    // Starts at 0, so no flare appears before a first query has reported the sun visible.
    mVisibility = mTargetVisibility;
    if (mVisibility <= 0.0f || !mCamera || !mLight || !mFlareProgram) return;
    const math::Vector3<float> d = mLight->getDirection();
    const math::Vector3<float>& view = mCamera->getDirection();
    // Cosine between the view direction and the direction to the sun, clamped at 0 when the camera
    // looks away.
    const float a = std::max(-(view.x * d.x + view.y * d.y + view.z * d.z), 0.0f);
    // Rises linearly from 0 at the threshold to 1 when looking straight at the sun: a = 0.8 gives
    // 0.2 / 0.4 = 0.5.
    const float brightness =
        a >= kBrightnessStart ? (a - kBrightnessStart) / (1.0f - kBrightnessStart) : 0.0f;
    // Nothing would show: the view is too far from the sun.
    if (brightness <= 0.0f) return;

    GLEntryPoints& gl = GLEntryPoints::get();
    mFlareProgram->use();
    gl.activeTexture(GL_TEXTURE0);
    uploadProjection(mFlareProjection);
    gl.depthMask(GL_FALSE);
    gl.enable(GL_BLEND);
    // Colours are added to the picture, while the destination alpha is replaced by the sprite's.
    gl.blendFuncSeparate(GL_ONE, GL_ONE, GL_ONE, GL_ZERO);
    gl.disable(GL_DEPTH_TEST);
    const math::Vector3<float>& light = mLight->color;
    for (int i = 0; i < kElementCount; ++i) {
        const FlareElement& element = mElements[static_cast<std::size_t>(i)];
        gl.bindTexture(GL_TEXTURE_2D, element.texture ? element.texture->getGLName() : 0);
        uploadPlacement(mFlarePlacement, element.size, getElementCentre(i));
        if (mFlareTexture >= 0) gl.uniform1i(mFlareTexture, 0);
        // Size also scales the colour, so smaller sprites are dimmer as well.
        const float scale = element.size * brightness * mVisibility;
        uploadVector4(mFlareColor, element.color.x * scale * light.x, element.color.y * scale * light.y,
                      element.color.z * scale * light.z, 1.0f);
        mQuad->draw();
    }
    // These settings are fixed values, not the ones found on entry; the early returns above change
    // no GL state.
    gl.depthMask(GL_TRUE);
    gl.blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.disable(GL_BLEND);
    gl.enable(GL_DEPTH_TEST);
}

} // namespace engine3D
