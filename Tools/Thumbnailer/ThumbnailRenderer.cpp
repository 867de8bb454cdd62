/*
 * A model file becomes a picture in three steps: its materials are boiled down to one flat colour
 * each, its sub-meshes are loaded as draw items while their common bounding box grows, and the
 * items are drawn around that box and read back. Drawing leaves colour multiplied by alpha in the
 * frame, and the read-back depends on that when it filters and then divides the alpha out again.
 * Texture means are kept for the renderer's lifetime, so models that share a texture read it once.
 */
#include "Thumbnailer/ThumbnailRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Common/VertexDataFactory.h"
#include "Engine3D/Render/AutoUniform.h"
#include "Engine3D/Render/MeshKind.h"
#include "Engine3D/Render/RenderDriver.h"
#include "Engine3D/Render/ShaderProgram.h"
#include "Engine3D/Render/ShaderProgramManager.h"
#include "Engine3D/engine3D.pb.h"
#include "Math/MathProto.h"
#include "Math/Matrix4.h"
#include "Platform/CompressedFrame.h"
#include "Platform/FileHelper.h"
#include "Platform/Image.h"
#include "Platform/Linux/HeadlessGLContext.h"

namespace tools {

namespace {

using Vec3 = math::Vector3<float>;
using Matrix = math::Matrix4<float>;

// Samples per picture pixel along each axis. The context's size, the viewport and the read-back
// all multiply by it and must agree: a 256 pixel picture is drawn as a 512 x 512 frame, four
// samples to a pixel.
constexpr int kSupersampling = 2;

// There is no model matrix: positions and normals stay in the model's own axes, so the light
// directions in the fragment shader are in those axes too.
const char* const kVertexShader = R"(#version 300 es
in vec3 in_position3D;
in vec3 in_normal;
uniform mat4 u_viewProjectionMatrix;
out vec3 v_normal;
void main() {
    v_normal = in_normal;
    gl_Position = u_viewProjectionMatrix * vec4(in_position3D, 1.0);
}
)";

// The light factor starts at 0.32 for a face turned away from both lights. A face turned straight
// to the key light gets 0.32 + 0.62 = 0.94, as the fill light then lies behind it; one turned
// straight to the fill light gets 0.32 + 0.22 = 0.54. Alpha passes through unshaded and not
// multiplied in, which the blending in draw expects.
const char* const kFragmentShader = R"(#version 300 es
precision mediump float;
in vec3 v_normal;
uniform vec4 u_diffuseColor;
out vec4 fragColor;
void main() {
    // Normals arrive as unnormalised byte values; faces seen from behind are lit as
    // their other side.
    vec3 n = length(v_normal) > 0.001 ? normalize(v_normal) : vec3(0.0, 0.0, 1.0);
    if (!gl_FrontFacing) n = -n;
    float key = max(dot(n, normalize(vec3(0.45, -0.75, 0.8))), 0.0);
    float fill = max(dot(n, normalize(vec3(-0.7, 0.2, 0.35))), 0.0);
    vec3 colour = u_diffuseColor.rgb * (0.32 + 0.62 * key + 0.22 * fill);
    fragColor = vec4(colour, u_diffuseColor.a);
}
)";

float dot(const Vec3& a, const Vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The vector must not have zero length, since its length is the divisor.
Vec3 normalised(const Vec3& v) {
    return v * (1.0f / std::sqrt(dot(v, v)));
}

// Builds a view matrix whose rows are the right, up and backward axes, with a translation that
// brings the eye to the origin; the camera then looks along -z, hence the negated third row. The
// eye must differ from the target and up must not be parallel to the line of sight, or a zero
// vector gets normalised.
Matrix lookAt(const Vec3& eye, const Vec3& target, const Vec3& up) {
    const Vec3 f = normalised(target - eye);
    const Vec3 s = normalised(cross(f, up));
    const Vec3 u = cross(s, f);
    Matrix m = Matrix::identity();
    m.at(0, 0) = s.x;
    m.at(0, 1) = s.y;
    m.at(0, 2) = s.z;
    m.at(1, 0) = u.x;
    m.at(1, 1) = u.y;
    m.at(1, 2) = u.z;
    m.at(2, 0) = -f.x;
    m.at(2, 1) = -f.y;
    m.at(2, 2) = -f.z;
    m.at(0, 3) = -dot(s, eye);
    m.at(1, 3) = -dot(u, eye);
    m.at(2, 3) = dot(f, eye);
    return m;
}

// An OpenGL projection for square pictures: both axes share one scale, so there is no aspect
// ratio. The -1 in the last row makes w the distance in front of the camera, and depth runs from
// -1 at nearPlane to 1 at farPlane. The planes must differ and nearPlane must be above zero.
Matrix perspective(float fieldOfView, float nearPlane, float farPlane) {
    const float f = 1.0f / std::tan(fieldOfView / 2);
    Matrix m = Matrix::zero();
    m.at(0, 0) = f;
    m.at(1, 1) = f;
    m.at(2, 2) = (farPlane + nearPlane) / (nearPlane - farPlane);
    m.at(2, 3) = 2 * farPlane * nearPlane / (nearPlane - farPlane);
    m.at(3, 2) = -1.0f;
    return m;
}

} // namespace

std::unique_ptr<ThumbnailRenderer> ThumbnailRenderer::create(int size, std::string* whyNot) {
    std::unique_ptr<ThumbnailRenderer> renderer(new ThumbnailRenderer());
    renderer->mSize = size;
    renderer->mContext =
        platform::HeadlessGLContext::create(size * kSupersampling, size * kSupersampling, whyNot);
    if (!renderer->mContext) return nullptr;
    engine3D::RenderDriver::initialize();
    renderer->mProgram = engine3D::ShaderProgramManager::getInstance().getProgram(
        kVertexShader, kFragmentShader, false, "Thumbnail");
    // A program object without a GL name counts as a failed build, just like a null pointer.
    if (!renderer->mProgram || !renderer->mProgram->getGLName()) {
        *whyNot = "the thumbnail program does not build";
        return nullptr;
    }
    return renderer;
}

ThumbnailRenderer::~ThumbnailRenderer() = default;

// Averages each channel over all pixels and scales it to 0..1: two pixels with red 255 and 0 give
// 255 / (2 * 255) = 0.5. The white used for an unreadable file is cached as well, so such a file
// is not tried again.
math::Vector4<float> ThumbnailRenderer::meanTextureColour(const std::string& path) {
    const auto cached = mTextureColours.find(path);
    if (cached != mTextureColours.end()) return cached->second;
    math::Vector4<float> mean{1.0f, 1.0f, 1.0f, 1.0f};
    const RgbaImage image = loadRgbaImage(path);
    if (image.width > 0) {
        double sum[4] = {0, 0, 0, 0};
        // Pixels are four interleaved bytes, so the index modulo 4 is the channel.
        for (size_t i = 0; i < image.pixels.size(); ++i) sum[i % 4] += image.pixels[i];
        const double count = static_cast<double>(image.pixels.size() / 4) * 255.0;
        mean = {static_cast<float>(sum[0] / count), static_cast<float>(sum[1] / count),
                static_cast<float>(sum[2] / count), static_cast<float>(sum[3] / count)};
    }
    mTextureColours[path] = mean;
    return mean;
}

bool ThumbnailRenderer::readColours(const std::string& modelPath, const std::string& dataFolder,
                                    std::map<std::string, math::Vector4<float>>& colours,
                                    std::string* error) {
    // The library beside the model: <folder>/<stem>.matl.
    const size_t slash = modelPath.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : modelPath.substr(0, slash);
    const std::string fileName = slash == std::string::npos ? modelPath : modelPath.substr(slash + 1);
    // The stem ends at the first dot, not the last: "a/chair.v2.mod" leads to "a/chair.matl".
    const std::string libraryPath = folder + "/" + fileName.substr(0, fileName.find('.')) + ".matl";
    std::string libraryBytes;
    proto::engine3D::MaterialsLibrary library;
    if (!platform::FileHelper::loadFile(libraryPath, libraryBytes) ||
        !library.ParseFromString(libraryBytes)) {
        *error = "cannot read the materials library " + libraryPath;
        return false;
    }
    for (const proto::engine3D::Material& material : library.materials()) {
        math::Vector4<float> colour{1.0f, 1.0f, 1.0f, 1.0f};
        // Only the first set of uniforms and its first texture slot count; a material with neither
        // a diffuse colour nor a texture stays opaque white.
        if (material.uniforms_size() > 0) {
            const proto::engine3D::MaterialUniforms& uniforms = material.uniforms(0);
            if (uniforms.has_diffuse_color()) colour = math::fromProto(uniforms.diffuse_color());
            if (uniforms.texture_slots_size() > 0 && !uniforms.texture_slots(0).texture_name().empty()) {
                const math::Vector4<float> mean =
                    meanTextureColour(dataFolder + "/" + uniforms.texture_slots(0).texture_name());
                // The texture's mean alpha is left out, so whether a part is drawn as see-through
                // depends on the diffuse colour's alpha alone.
                colour = {colour.x * mean.x, colour.y * mean.y, colour.z * mean.z, colour.w};
            }
        }
        colours[material.name()] = colour;
    }
    return true;
}

void ThumbnailRenderer::draw(std::vector<DrawItem>& items, const math::AABB3<float>& box) {
    // Frame the bounding sphere of the box.
    const Vec3 centre = box.center();
    const Vec3 extent = box.size();
    // Half the box's diagonal. The lower limit keeps the camera away from the centre when the box
    // has shrunk to a point.
    const float radius = std::max(0.5f * std::sqrt(dot(extent, extent)), 0.01f);
    const float fieldOfView = 0.5f;
    // At radius / sin(half angle) the sphere just touches the edges of the view; a tangent here
    // would cut it off. The 1.02 leaves a small margin. With 0.5 radians the eye stands about 4.12
    // radii away, which puts the near and far planes at about 2.62 and 5.62 radii.
    const float distance = radius / std::sin(fieldOfView / 2) * 1.02f;
    const Vec3 eye = centre + normalised({0.5f, -1.0f, 0.6f}) * distance;
    const float nearPlane = std::max(distance - radius * 1.5f, 0.01f);
    const Matrix viewProjection = perspective(fieldOfView, nearPlane, distance + radius * 1.5f) *
                                  lookAt(eye, centre, {0.0f, 0.0f, 1.0f});

    const int pixels = mSize * kSupersampling;
    // Bound anew for each picture, as the drawing must land in the context's own framebuffer
    // whatever was bound before.
    glBindFramebuffer(GL_FRAMEBUFFER, mContext->framebuffer());
    glViewport(0, 0, pixels, pixels);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // Back faces have to reach the fragment shader, which turns their normals round to light them.
    glDisable(GL_CULL_FACE);
    mProgram->use();
    glUniformMatrix4fv(mProgram->getUniformLocation(engine3D::eAutoUniformViewProjectionMatrix), 1, GL_FALSE,
                       &viewProjection[0]);
    const GLint colourLocation = mProgram->getUniformLocation(engine3D::eAutoUniformDiffuseColor);
    // Opaque parts first, then the see-through ones blended over them.
    for (int pass = 0; pass < 2; ++pass) {
        const bool blended = pass == 1;
        if (blended) {
            glEnable(GL_BLEND);
            // Colour is weighted by alpha while alpha itself adds up as coverage. A part with
            // alpha 0.4 over the empty background leaves 0.4 times its colour and alpha 0.4, which
            // is the multiplied form readBack expects.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            // See-through parts are still hidden by opaque ones in front of them, but do not hide
            // one another.
            glDepthMask(GL_FALSE);
        }
        for (DrawItem& item : items) {
            // Each item is drawn in exactly one pass: alpha 1.0 in the first, 0.4 in the second.
            if ((item.colour.w < 1.0f) != blended) continue;
            glUniform4f(colourLocation, item.colour.x, item.colour.y, item.colour.z, item.colour.w);
            item.vertices->draw();
        }
    }
    glDisable(GL_BLEND);
    // glClear respects the depth mask, so leaving it off would keep this model's depth in the
    // frame for the next picture.
    glDepthMask(GL_TRUE);
}

void ThumbnailRenderer::readBack(RgbaImage& picture) const {
    const int pixels = mSize * kSupersampling;
    std::vector<uint8_t> frame;
    engine3D::RenderDriver::readPixels(0, 0, pixels, pixels, frame);
    // The frame holds colour already multiplied by coverage: filter it down that way,
    // then give the picture straight alpha.
    picture = RgbaImage(mSize, mSize);
    for (int y = 0; y < mSize; ++y) {
        for (int x = 0; x < mSize; ++x) {
            // Sums the block of samples behind one picture pixel; pixel (1, 0) takes columns 2 and
            // 3 of rows 0 and 1. If one of the four samples is opaque white and the others are
            // empty, each channel sums to 255 and becomes 255 / 4 = 63. Dividing out the alpha
            // then brings the colour back to white at alpha 63, so edges do not darken.
            int sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < kSupersampling; ++dy) {
                for (int dx = 0; dx < kSupersampling; ++dx) {
                    const size_t row = static_cast<size_t>(y * kSupersampling + dy);
                    const size_t column = static_cast<size_t>(x * kSupersampling + dx);
                    const uint8_t* p = &frame[(row * static_cast<size_t>(pixels) + column) * 4];
                    for (int c = 0; c < 4; ++c) sum[c] += p[c];
                }
            }
            uint8_t* p = picture.at(x, y);
            for (int c = 0; c < 4; ++c)
                p[c] = static_cast<uint8_t>(sum[c] / (kSupersampling * kSupersampling));
        }
    }
    platform::unpremultiplyAlpha(picture.pixels.data(), picture.pixels.size() / 4);
}

bool ThumbnailRenderer::render(const std::string& modelPath, const std::string& dataFolder,
                               RgbaImage& picture, std::string* error) {
    std::string payload;
    proto::engine3D::Model model;
    if (!platform::CompressedFrame::readFile(modelPath, &payload) || !model.ParseFromString(payload)) {
        *error = "cannot read the model " + modelPath;
        return false;
    }
    std::map<std::string, math::Vector4<float>> colours;
    if (!readColours(modelPath, dataFolder, colours, error)) return false;

    // Another renderer may have made its own context current since the last call, and the vertex
    // data and drawing below belong to this one.
    mContext->makeCurrent();
    std::vector<DrawItem> items;
    math::AABB3<float> box;
    for (const proto::engine3D::Mesh& mesh : model.meshes()) {
        const engine3D::SubMeshKind kind = engine3D::meshKindFromName(mesh.name());
        // Meshes of these kinds are left out of the picture and also out of the box, so they do
        // not affect the framing.
        if (engine3D::isBooleanMeshKind(kind) || engine3D::isTopViewMeshKind(kind) ||
            engine3D::isBayTopViewMeshKind(kind))
            continue;
        for (const proto::engine3D::SubMesh& subMesh : mesh.sub_meshes()) {
            // Sub-meshes that are not plain triangle lists are passed over.
            if (subMesh.vertexdata().gl_vertex_mode() != GL_TRIANGLES) continue;
            DrawItem item;
            item.vertices = makeModelVertexData(true);
            item.vertices->loadFromMessage(subMesh.vertexdata());
            box.merge(item.vertices->getAABB());
            const auto colour = colours.find(subMesh.default_material());
            item.colour =
                colour == colours.end() ? math::Vector4<float>{0.8f, 0.8f, 0.8f, 1.0f} : colour->second;
            items.push_back(std::move(item));
        }
    }
    // The framing needs a real box, so a model with no usable sub-mesh is reported as an error and
    // not saved as an empty picture.
    if (items.empty() || box.isEmpty()) {
        *error = "the model " + modelPath + " has nothing to draw";
        return false;
    }
    draw(items, box);
    readBack(picture);
    return true;
}

} // namespace tools
