#pragma once
// One element of the render driver's GL state stack: the part of the GL state that
// off-screen work (texture loading, picking, resizing, thumbnails) may change and must
// give back — enable switches, depth, stencil, colour, culling, polygon offset, line
// width, blending, the active texture unit with the 2D and cube-map bindings of 32
// units, the bound framebuffer and the current program.
//
// A plain value; RenderDriver owns the stack. Main thread, with the GL context current
// for capture().

#include <GLES3/gl3.h>

#include <array>
#include <cstdint>
#include <map>

namespace engine3D {

struct GLStateSnapshot {
    static constexpr int kTextureUnits = 32;
    // The nine enable switches a snapshot holds, in the order of the map.
    static constexpr std::array<GLenum, 9> kCapabilities{
        GL_BLEND,           GL_CULL_FACE,           GL_DEPTH_TEST,
        GL_DITHER,          GL_POLYGON_OFFSET_FILL, GL_SAMPLE_ALPHA_TO_COVERAGE,
        GL_SAMPLE_COVERAGE, GL_SCISSOR_TEST,        GL_STENCIL_TEST,
    };

    // A front and a back value.
    using Pair = std::array<int32_t, 2>;

    std::map<GLenum, int32_t> enableFlags = allSwitchesOff();
    float depthClear = 1.0f;
    GLenum depthFunc = GL_LESS;
    bool depthMask = true;
    int32_t stencilClear = 0;
    uint32_t stencilWriteMask = 0xffffffffu;
    Pair stencilFail{GL_KEEP, GL_KEEP};
    Pair stencilDepthFail{GL_KEEP, GL_KEEP};
    Pair stencilDepthPass{GL_KEEP, GL_KEEP};
    Pair stencilFunc{GL_ALWAYS, GL_ALWAYS};
    Pair stencilRef{0, 0};
    Pair stencilValueMask{-1, -1};
    std::array<float, 4> colorClear{0.0f, 0.0f, 0.0f, 0.0f};
    std::array<bool, 4> colorMask{true, true, true, true};
    GLenum cullFace = GL_BACK;
    float polygonOffsetFactor = 0.0f;
    float polygonOffsetUnits = 0.0f;
    float lineWidth = 1.0f;
    GLenum blendSrc = GL_ONE;
    GLenum blendDst = GL_ZERO;
    GLenum blendSrcRGB = GL_ONE;
    GLenum blendDstRGB = GL_ZERO;
    GLenum blendSrcAlpha = GL_ONE;
    GLenum blendDstAlpha = GL_ZERO;
    GLenum blendEquationRGB = GL_FUNC_ADD;
    GLenum blendEquationAlpha = GL_FUNC_ADD;
    std::array<float, 4> blendColor{0.0f, 0.0f, 0.0f, 0.0f};
    GLenum activeTexture = GL_TEXTURE0;
    int32_t activeTextureUnit = 0;
    std::array<uint32_t, kTextureUnits> texture2D{};
    std::array<uint32_t, kTextureUnits> textureCubeMap{};
    uint32_t framebuffer = 0;
    uint32_t program = 0;

    // Back to the GL defaults (the "reset" state): every switch off, the values above.
    void reset();
    // Reads the state from GL; the texture bindings of units below `textureUnits` (at
    // most 32), leaving the active unit as it was.
    void capture(int32_t textureUnits);

    // The nine switches, all off.
    static std::map<GLenum, int32_t> allSwitchesOff();
};

} // namespace engine3D
