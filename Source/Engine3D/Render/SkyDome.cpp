/*
 * Builds a sky from five renderables: sky and ground half domes, star and sun full spheres, and a
 * small quad for the sun's disk. The constructor makes the meshes first, then one material per
 * part from a texture, where it has one, and a program compiled from the sources below. The
 * programs come from the shared manager and are cached in members, each counted once and released
 * once by the destructor. Enabling and scene changes go to all parts together.
 */
#include "Engine3D/Render/SkyDome.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/ShaderProgram.h"
#include "Engine3D/Render/ShaderProgramManager.h"
#include "Engine3D/Render/Texture.h"
#include "Engine3D/Render/TextureManager.h"
#include "Engine3D/Render/VertexAttribute.h"
#include "Engine3D/Render/VertexData.h"
#include "Platform/Logger.h"

namespace engine3D {

namespace {

constexpr float kPi = 3.14159265358979f;

// Texture filter and wrap indices of the texture manager's tables.
constexpr int32_t kMinLinear = 0;
constexpr int32_t kMinNearest = 1;
constexpr int32_t kMinLinearMipmapLinear = 5;
constexpr int32_t kMagLinear = 0;
constexpr int32_t kMagNearest = 1;
constexpr int32_t kWrapClamp = 0;
constexpr int32_t kWrapRepeat = 1;

// Indexed by part number in the constructor, so the order must follow the Part values.
constexpr const char* kPartNames[SkyDome::ePartCount] = {"SkyDome::Sky", "SkyDome::Ground", "SkyDome::Stars",
                                                         "SkyDome::SunDome", "SkyDome::SunDisk"};

// Shared by every part except the ground. It passes the texture coordinate through, and the
// fragment shaders take v from it as the height on the dome.
constexpr const char* kVertex = R"(#version 300 es
in vec3 in_position3D;
in vec2 in_texCoord0;
uniform mat4 u_viewProjectionMatrix;
uniform mat4 u_modelMatrix;
out lowp vec2 v_texCoord0;
void main()
{
    v_texCoord0 = in_texCoord0;
    gl_Position = u_viewProjectionMatrix * u_modelMatrix * vec4(in_position3D, 1.0);
}
)";

// The ground is one flat colour, so this leaves out the texture coordinate, although the ground
// mesh still carries it.
constexpr const char* kGroundVertex = R"(#version 300 es
in vec3 in_position3D;
uniform mat4 u_viewProjectionMatrix;
uniform mat4 u_modelMatrix;
void main()
{
    gl_Position = u_viewProjectionMatrix * u_modelMatrix * vec4(in_position3D, 1.0);
}
)";

// u_custom0 is the sun's depth: 0 at the zenith, 0.5 on the horizon, 1 at the nadir.
constexpr const char* kSkyFragment = R"(#version 300 es
precision lowp float;
uniform lowp float u_custom0;
uniform lowp sampler2D u_texture0;
in mediump vec2 v_texCoord0;
out vec4 fragColor;
void main()
{
    fragColor = vec4(texture(u_texture0, vec2(u_custom0, v_texCoord0.y)).rgb, 1.0);
}
)";

// Needs no texture or uniform, so it can draw the sky when the sky texture is missing.
constexpr const char* kFallbackSkyFragment = R"(#version 300 es
precision lowp float;
out vec4 fragColor;
void main()
{
    fragColor = vec4(0.45, 0.62, 0.85, 1.0);
}
)";

constexpr const char* kGroundFragment = R"(#version 300 es
precision lowp float;
uniform lowp vec4 u_diffuseColor;
out vec4 fragColor;
void main()
{
    fragColor = u_diffuseColor;
}
)";

// Reads the gradient at the sun's depth across and the dome's height upwards, then dims it to a
// fifth: a texel of 1.0 comes out as 0.2.
constexpr const char* kSunDomeFragment = R"(#version 300 es
precision lowp float;
uniform mediump float u_custom0;
uniform lowp sampler2D u_texture0;
in lowp vec2 v_texCoord0;
out vec4 fragColor;
void main()
{
    fragColor = vec4(texture(u_texture0, vec2(u_custom0, v_texCoord0.y)).rgb * 0.2, 1.0);
}
)";

// Black by day; past sunset the stars grow to half strength at the nadir.
constexpr const char* kStarsFragment = R"(#version 300 es
precision lowp float;
uniform mediump float u_custom0;
uniform lowp sampler2D u_texture0;
in lowp vec2 v_texCoord0;
out vec4 fragColor;
void main()
{
    lowp vec4 t = texture(u_texture0, v_texCoord0);
    mediump float ratio = u_custom0 > 0.5 ? sqrt(0.5 * (u_custom0 - 0.5)) : 0.0;
    fragColor = vec4(2.0 * t.rgb * t.rgb * ratio, t.a);
}
)";

// The disk texture's red channel shapes the disk, and the gradient on unit 1 colours it. The
// colour comes from just below v = 1 and from the left half only: a depth of 0.5 reads u = 0.25.
constexpr const char* kSunDiskFragment = R"(#version 300 es
precision lowp float;
uniform mediump float u_custom0;
uniform lowp sampler2D u_texture0;
uniform lowp sampler2D u_texture1;
in lowp vec2 v_texCoord0;
out vec4 fragColor;
void main()
{
    lowp float a = texture(u_texture0, v_texCoord0).r;
    fragColor = vec4(texture(u_texture1, vec2(u_custom0 * 0.5, 0.999)).rgb * a, 1.0);
}
)";

// Both mesh builders must write 5 floats per vertex to match this: x, y, z, then u, v.
uint32_t meshLayout() {
    return vertexAttributeBit(eVertexAttributePosition3D) | vertexAttributeBit(eVertexAttributeTexCoord0);
}

// Asks for mipmapped filtering and repeat wrapping; the constructor then changes what a part needs
// differently, and tests for null first.
std::shared_ptr<Texture> loadTexture(const char* name) {
    return TextureManager::getInstance().getTextureByName(name, kMinLinearMipmapLinear, kMagLinear,
                                                          kWrapRepeat);
}

// Linear filtering at u or v of 0 or 1 would blend in the opposite edge if the texture repeated.
void clampEdges(Texture& texture) {
    texture.setWrapS(kWrapClamp);
    texture.setWrapT(kWrapClamp);
}

// A square 0.4 wide in the plane z = -0.1, cut into two triangles along the diagonal from vertex 0
// to vertex 2.
std::unique_ptr<VertexData> makeSunDiskMesh() {
    const float vertices[20] = {-0.2f, 0.2f,  -0.1f, 0.0f, 1.0f, 0.2f,  0.2f,  -0.1f, 1.0f, 1.0f,
                                0.2f,  -0.2f, -0.1f, 1.0f, 0.0f, -0.2f, -0.2f, -0.1f, 0.0f, 0.0f};
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    auto mesh = std::make_unique<VertexData>(meshLayout(), GL_TRIANGLES, GL_STATIC_DRAW,
                                             VertexDataOptions{.useGLBuffers = true});
    mesh->setData(4, vertices, 6, indices);
    return mesh;
}

} // namespace

// Vertices are stored column by column: kSlices + 1 columns of kStacks points from the bottom up,
// then kSlices + 1 copies of the top pole. Quads join neighbouring columns and one triangle per
// slice closes the top.
std::unique_ptr<VertexData> SkyDome::makeDomeMesh(Part part) {
    const bool hemisphere = part == eSky || part == eGround;
    // Mirroring z turns the ground's pole downwards, and also reverses the winding of its
    // triangles against the other domes.
    const float zSign = part == eGround ? -1.0f : 1.0f;
    std::vector<float> vertices;
    vertices.reserve(static_cast<std::size_t>((kSlices + 1) * (kStacks + 1) * 5));
    // The first and last columns lie at the same place, azimuth 0 and a full turn, but carry
    // opposite ends of u, so the texture closes without a squeezed last slice.
    for (int i = 0; i <= kSlices; ++i) {
        const float azimuth = static_cast<float>(i) * 2.0f * kPi / kSlices;
        const float column = static_cast<float>(i) / kSlices;
        float u = 1.0f - column;
        // Only the stars' shader reads u; the sky and sun dome shaders use just v and the ground
        // uses neither.
        if (part == eStars) u = column;
        if (part == eSunDome) u = (1.0f - column) * 0.5f;
        for (int j = 0; j < kStacks; ++j) {
            // j stops before the pole. With 10 stacks, for example, a half dome rises from 0 to 81
            // degrees in steps of 9, a sphere from -90 to 72 in steps of 18. As v is j / kStacks,
            // v = 0.5 means 45 degrees up on a half dome but the horizon on a sphere.
            const float elevation = hemisphere ? static_cast<float>(j) * (kPi / 2.0f) / kStacks
                                               : static_cast<float>(j) * kPi / kStacks - kPi / 2.0f;
            vertices.insert(vertices.end(),
                            {std::cos(azimuth) * std::cos(elevation) * kRadius,
                             std::sin(azimuth) * std::cos(elevation) * kRadius,
                             zSign * std::sin(elevation) * kRadius, u, static_cast<float>(j) / kStacks});
        }
    }
    // The pole, once per column so each column's last triangle has its own u.
    const float halfTexel = 0.5f / (kSlices + 1);
    for (int j = 0; j <= kSlices; ++j) {
        const float column = static_cast<float>(j) / kSlices;
        // Moves u by half a step against the column's own. For the last star column this passes 1,
        // which the repeat wrapping of the star texture takes back to the start.
        const float u = halfTexel + (part == eStars ? column : 1.0f - column);
        vertices.insert(vertices.end(), {0.0f, 0.0f, zSign * kRadius, u, 1.0f});
    }

    // The pole copies follow all ring points, so this is the index of the first one.
    const int pole = (kSlices + 1) * kStacks;
    std::vector<uint16_t> indices;
    indices.reserve(static_cast<std::size_t>(kSlices * (kStacks - 1) * 6 + kSlices * 3));
    // Indices are 16 bits wide, so (kSlices + 1) * (kStacks + 1) may not exceed 65536 if the mesh
    // is made finer.
    auto index = [](int value) { return static_cast<uint16_t>(value); };
    for (int k = 0; k < kSlices; ++k) {
        // Stops one short because l + 1 must stay in the same column. With 10 stacks the first
        // quad is 0, 10, 11 and 0, 11, 1. On a full sphere the lowest ring is a single point, so
        // one triangle of each bottom quad has no area.
        for (int l = 0; l < kStacks - 1; ++l) {
            const int g = k * kStacks + l;
            const int h = (k + 1) * kStacks + l;
            indices.insert(indices.end(),
                           {index(g), index(h), index(h + 1), index(g), index(h + 1), index(g + 1)});
        }
        // Joins the top points of columns k and k + 1 to the pole copy of column k + 1: with 10
        // stacks and k = 0, that is 9, 19 and pole + 1.
        indices.insert(indices.end(),
                       {index((k + 1) * kStacks - 1), index((k + 2) * kStacks - 1), index(pole + k + 1)});
    }
    auto mesh = std::make_unique<VertexData>(meshLayout(), GL_TRIANGLES, GL_STATIC_DRAW,
                                             VertexDataOptions{.useGLBuffers = true});
    mesh->setData(vertices.size() / 5, vertices.data(), indices.size(), indices.data());
    return mesh;
}

SkyDome::SkyDome() {
    // All parts must exist before the loops below, since getPart is used on each of them.
    for (int part = 0; part < ePartCount; ++part)
        mParts[static_cast<std::size_t>(part)] = std::make_unique<Renderable>(kPartNames[part]);
    // release() gives up the unique_ptr's hold on the mesh, so from here on its lifetime rests
    // with the renderable.
    for (Part part : {eSky, eGround, eStars, eSunDome})
        getPart(part)->setVertexData(makeDomeMesh(part).release(), true);
    getPart(eSunDisk)->setVertexData(makeSunDiskMesh().release(), true);
    // The quad has to show whichever side faces the camera.
    getPart(eSunDisk)->cullFaceEnabled = false;

    auto sky = std::make_shared<Material>();
    std::shared_ptr<Texture> clearSky = loadTexture("3D/clear_sky.webp");
    mHasSkyTexture = clearSky != nullptr;
    if (clearSky) {
        // The sun's depth is the u coordinate, so at 0 or 1 a repeating texture would mix noon
        // colours with midnight ones.
        clampEdges(*clearSky);
        sky->setTexture(0, clearSky);
        sky->setShaderProgram(getSkyShaderProgram());
    } else {
        // Every part is still built, so that callers never meet a missing one.
        VMR_LOG_INFO("Error loading texture '3D/clear_sky.webp'");
        sky->setShaderProgram(getFallbackSkyShaderProgram());
    }
    getPart(eSky)->setMaterial(sky);

    auto ground = std::make_shared<Material>();
    ground->setShaderProgram(getGroundShaderProgram());
    getPart(eGround)->setMaterial(ground);

    auto sunDome = std::make_shared<Material>();
    // Kept for the whole constructor because two materials share it: the sun dome on unit 0 and
    // the sun disk on unit 1.
    std::shared_ptr<Texture> gradient = loadTexture("3D/sun_gradient.webp");
    if (gradient) {
        // Replaces the mipmapped filter from loadTexture, so the gradient is read at full size
        // however small it appears.
        gradient->setMinFilter(kMinLinear);
        gradient->setMagFilter(kMagLinear);
        clampEdges(*gradient);
        sunDome->setTexture(0, gradient);
    }
    sunDome->setShaderProgram(getSunDomeShaderProgram());
    getPart(eSunDome)->setMaterial(sunDome);

    auto stars = std::make_shared<Material>();
    // The star shader multiplies by sqrt(0.5 * (depth - 0.5)): a depth of 0.68 gives 0.3, and 1
    // gives 0.5.
    stars->setShaderProgram(getStarsShaderProgram());
    if (std::shared_ptr<Texture> starTexture = loadTexture("3D/stars2.webp")) {
        // Nearest filtering keeps single star texels sharp instead of spreading them. The wrap
        // stays on repeat, which the pole's u relies on.
        starTexture->setMinFilter(kMinNearest);
        starTexture->setMagFilter(kMagNearest);
        stars->setTexture(0, starTexture);
    }
    getPart(eStars)->setMaterial(stars);

    auto sunDisk = std::make_shared<Material>();
    if (std::shared_ptr<Texture> disk = loadTexture("3D/sun_disk.webp")) {
        clampEdges(*disk);
        sunDisk->setTexture(0, disk);
    }
    // Unit 1 is what the disk shader samples as u_texture1.
    if (gradient) sunDisk->setTexture(1, gradient);
    sunDisk->setShaderProgram(getSunDiskShaderProgram());
    getPart(eSunDisk)->setMaterial(sunDisk);

    for (const std::unique_ptr<Renderable>& part : mParts) part->setRenderLayers(1);
}

SkyDome::~SkyDome() {
    // The parts are members and die with this object, so they leave the scene while they are still
    // whole.
    for (const std::unique_ptr<Renderable>& part : mParts) part->setScene(nullptr);
    ShaderProgramManager& programs = ShaderProgramManager::getInstance();
    // A member is null when its program was never asked for, as with the fallback when the sky
    // texture loaded. Every other one took a single count in program(), matched by one release
    // here.
    for (ShaderProgram* program :
         {mSkyProgram, mSunDomeProgram, mSunDiskProgram, mGroundProgram, mStarsProgram, mFallbackSkyProgram})
        if (program) programs.release(program);
}

void SkyDome::setEnabled(bool enabled) {
    mEnabled = enabled;
    for (const std::unique_ptr<Renderable>& part : mParts) part->setEnabled(enabled);
}

void SkyDome::setScene(Scene* scene) {
    for (const std::unique_ptr<Renderable>& part : mParts) part->setScene(scene);
}

// `cached` is a reference to the member, so the manager is asked once per member and the usage
// count rises once, however often a getter runs. The vertex source is chosen by comparing
// pointers, so callers must pass the constant kGroundFragment itself and not a copy of its text.
ShaderProgram* SkyDome::program(ShaderProgram*& cached, const char* fragment, const char* name) {
    if (!cached)
        cached = ShaderProgramManager::getInstance().getProgram(
            fragment == kGroundFragment ? kGroundVertex : kVertex, fragment, false, name);
    return cached;
}

ShaderProgram* SkyDome::getSkyShaderProgram() {
    // The name only labels the shaders. As the manager keys them by text, the vertex shader shared
    // by these programs keeps the label of whichever getter came first.
    return program(mSkyProgram, kSkyFragment, "SkyDome::getSkyShaderProgram");
}
ShaderProgram* SkyDome::getSunDomeShaderProgram() {
    return program(mSunDomeProgram, kSunDomeFragment, "SkyDome::getSunDomeShaderProgram");
}
ShaderProgram* SkyDome::getSunDiskShaderProgram() {
    return program(mSunDiskProgram, kSunDiskFragment, "SkyDome::getSunDiskShaderProgram");
}
ShaderProgram* SkyDome::getGroundShaderProgram() {
    return program(mGroundProgram, kGroundFragment, "SkyDome::getGroundShaderProgram");
}
ShaderProgram* SkyDome::getStarsShaderProgram() {
    return program(mStarsProgram, kStarsFragment, "SkyDome::getStarsShaderProgram");
}
ShaderProgram* SkyDome::getFallbackSkyShaderProgram() {
    // Used by the constructor in place of the sky program when the sky texture can't be loaded, so
    // the sky part still has something to draw with.
    return program(mFallbackSkyProgram, kFallbackSkyFragment, "SkyDome::getFallbackSkyShaderProgram");
}

} // namespace engine3D
