#pragma once
// Small texture files made in memory for the texture and font tests: an RGBA PNG from a
// colour function (deflated with zlib, written here so that the tests need no image
// encoder), a PVR version 3 container around given level data; read-back of a texture's
// pixels through a framebuffer; and a test-only program that draws textured quads.

#include <GLES3/gl3.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine3D/Render/AutoUniform.h"
#include "Engine3D/Render/ShaderProgram.h"
#include "Engine3D/Render/VertexData.h"
#include "Math/Matrix4.h"

namespace engine3D::testing {

// A pixel as bytes, red to alpha.
using Rgba8 = std::array<uint8_t, 4>;

namespace detail {
inline void putBig32(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xff));
}
inline void putLittle32(std::string& bytes, std::size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}
inline void pngChunk(std::string& out, const char* type, const std::string& data) {
    putBig32(out, static_cast<uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    putBig32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()),
                                              static_cast<uInt>(typed.size()))));
}
} // namespace detail

// An 8-bit RGBA PNG whose pixel (x, y), y down, is `colour(x, y)` (straight alpha).
inline std::string pngFile(int width, int height, const std::function<Rgba8(int, int)>& colour) {
    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back('\0'); // no filter
        for (int x = 0; x < width; ++x)
            for (uint8_t c : colour(x, y)) raw.push_back(static_cast<char>(c));
    }
    std::vector<Bytef> packed(compressBound(static_cast<uLong>(raw.size())));
    uLongf packedSize = static_cast<uLongf>(packed.size());
    compress(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
             static_cast<uLong>(raw.size()));

    std::string out = "\x89PNG\r\n\x1a\n";
    std::string header;
    detail::putBig32(header, static_cast<uint32_t>(width));
    detail::putBig32(header, static_cast<uint32_t>(height));
    header += std::string("\x08\x06\x00\x00\x00", 5); // 8 bits, RGBA, deflate, no filter, no interlace
    detail::pngChunk(out, "IHDR", header);
    detail::pngChunk(out, "IDAT", std::string(reinterpret_cast<const char*>(packed.data()), packedSize));
    detail::pngChunk(out, "IEND", "");
    return out;
}

inline std::string solidPng(int width, int height, Rgba8 colour) {
    return pngFile(width, height, [colour](int, int) { return colour; });
}

// A PVR version 3 file of one surface and face: header, no metadata, then `data`.
inline std::string pvrFile(uint64_t pixelFormat, uint32_t width, uint32_t height, uint32_t mipmaps,
                           const std::string& data) {
    std::string bytes(52, '\0');
    detail::putLittle32(bytes, 0, 0x03525650);
    detail::putLittle32(bytes, 8, static_cast<uint32_t>(pixelFormat));
    detail::putLittle32(bytes, 12, static_cast<uint32_t>(pixelFormat >> 32));
    detail::putLittle32(bytes, 24, height);
    detail::putLittle32(bytes, 28, width);
    detail::putLittle32(bytes, 36, 1);
    detail::putLittle32(bytes, 40, 1);
    detail::putLittle32(bytes, 44, mipmaps);
    return bytes + data;
}

// The RGBA pixels of level 0 of a colour-renderable texture, row 0 first (GL's order),
// read through a framebuffer made for the purpose. The caller's framebuffer binding is
// put back.
inline std::vector<uint8_t> readTexture(GLuint texture, int width, int height) {
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    std::vector<uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glDeleteFramebuffers(1, &framebuffer);
    return pixels;
}

// A program for vertices with a 3D position and texture coordinates, moved by
// u_viewProjectionMatrix, sampling texture unit 0: as it is (kColour), or its alpha as the
// coverage of white (kCoverage, to blend over the background).
class TexturedQuadProgram {
public:
    enum Mode { kColour, kCoverage };

    explicit TexturedQuadProgram(Mode mode)
        : mProgram(std::make_unique<ShaderProgram>(
              "#version 300 es\n"
              "in vec3 in_position3D;\n"
              "in vec2 in_texCoord0;\n"
              "uniform mat4 u_viewProjectionMatrix;\n"
              "out vec2 v_texCoord;\n"
              "void main() {\n"
              "    v_texCoord = in_texCoord0;\n"
              "    gl_Position = u_viewProjectionMatrix * vec4(in_position3D, 1.0);\n"
              "}\n",
              std::string("#version 300 es\n"
                          "precision mediump float;\n"
                          "in vec2 v_texCoord;\n"
                          "uniform sampler2D u_texture0;\n"
                          "out vec4 o_colour;\n"
                          "void main() {\n") +
                  (mode == kColour
                       ? "    o_colour = texture(u_texture0, v_texCoord);\n"
                       : "    o_colour = vec4(1.0, 1.0, 1.0, texture(u_texture0, v_texCoord).a);\n") +
                  "}\n",
              false, mode == kColour ? "test-textured-colour" : "test-textured-coverage")) {}

    bool isLinked() const { return mProgram->isLinked(); }

    // Draws the vertex data with the texture on unit 0, its positions moved by `transform`;
    // coverage is blended over what the framebuffer holds. The GL switches it changes are
    // put back to the engine's usual ones.
    void draw(VertexData& data, GLuint texture, const math::Matrix4<float>& transform) const {
        mProgram->use();
        glUniformMatrix4fv(mProgram->getUniformLocation(eAutoUniformViewProjectionMatrix), 1, GL_FALSE,
                           transform.m);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        data.draw();
        // No program stays current: deleting a current program only flags it, and a
        // later state snapshot would capture the flagged name.
        glUseProgram(0);
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
    }

private:
    std::unique_ptr<ShaderProgram> mProgram;
};

} // namespace engine3D::testing
