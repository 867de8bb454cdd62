/*
 * Reads the current GL state into the snapshot's fields through direct GL queries, which need a
 * current context. The capture changes one piece of state on the way, the active texture unit, and
 * puts it back at the end. Fields it does not query keep their earlier values, so reset() is the
 * way to start from the defaults.
 */
#include "Engine3D/Render/GLStateSnapshot.h"

#include <algorithm>

namespace engine3D {

std::map<GLenum, int32_t> GLStateSnapshot::allSwitchesOff() {
    std::map<GLenum, int32_t> flags;
    for (GLenum capability : kCapabilities) flags[capability] = 0;
    return flags;
}

// Assigning a fresh object returns every field to its default, including fields added later.
void GLStateSnapshot::reset() {
    *this = GLStateSnapshot();
}

void GLStateSnapshot::capture(int32_t textureUnits) {
    for (GLenum capability : kCapabilities) enableFlags[capability] = glIsEnabled(capability) ? 1 : 0;

    // Starting at 0 gives a defined result if GL rejects the name and writes nothing.
    auto integer = [](GLenum name) {
        GLint value = 0;
        glGetIntegerv(name, &value);
        return value;
    };
    depthFunc = static_cast<GLenum>(integer(GL_DEPTH_FUNC));
    // GL returns the mask as a signed integer; the cast keeps the bits, so -1 becomes 0xFFFFFFFF.
    stencilWriteMask = static_cast<uint32_t>(integer(GL_STENCIL_WRITEMASK));
    // Only the front values are read; the back ones keep what they had.
    stencilFail[0] = integer(GL_STENCIL_FAIL);
    stencilDepthFail[0] = integer(GL_STENCIL_PASS_DEPTH_FAIL);
    stencilDepthPass[0] = integer(GL_STENCIL_PASS_DEPTH_PASS);
    stencilFunc[0] = integer(GL_STENCIL_FUNC);
    stencilRef[0] = integer(GL_STENCIL_REF);
    stencilValueMask[0] = integer(GL_STENCIL_VALUE_MASK);
    stencilClear = integer(GL_STENCIL_CLEAR_VALUE);
    cullFace = static_cast<GLenum>(integer(GL_CULL_FACE_MODE));
    // The pair and the separate quadruple both come from the separate factors.
    blendSrc = blendSrcRGB = static_cast<GLenum>(integer(GL_BLEND_SRC_RGB));
    blendDst = blendDstRGB = static_cast<GLenum>(integer(GL_BLEND_DST_RGB));
    blendSrcAlpha = static_cast<GLenum>(integer(GL_BLEND_SRC_ALPHA));
    blendDstAlpha = static_cast<GLenum>(integer(GL_BLEND_DST_ALPHA));
    blendEquationRGB = static_cast<GLenum>(integer(GL_BLEND_EQUATION_RGB));
    blendEquationAlpha = static_cast<GLenum>(integer(GL_BLEND_EQUATION_ALPHA));
    // Must be read before the texture loop below, which switches units. The enum is turned into an
    // index: GL_TEXTURE0 + 3 gives unit 3.
    activeTexture = static_cast<GLenum>(integer(GL_ACTIVE_TEXTURE));
    activeTextureUnit = static_cast<int32_t>(activeTexture - GL_TEXTURE0);
    framebuffer = static_cast<uint32_t>(integer(GL_FRAMEBUFFER_BINDING));
    program = static_cast<uint32_t>(integer(GL_CURRENT_PROGRAM));

    GLboolean flag = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &flag);
    depthMask = flag == GL_TRUE;
    GLboolean mask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    for (int i = 0; i < 4; ++i) colorMask[i] = mask[i] == GL_TRUE;

    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &depthClear);
    // GL writes four floats here and for the blend colour, so both arrays need room for four.
    glGetFloatv(GL_COLOR_CLEAR_VALUE, colorClear.data());
    glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &polygonOffsetFactor);
    glGetFloatv(GL_POLYGON_OFFSET_UNITS, &polygonOffsetUnits);
    glGetFloatv(GL_LINE_WIDTH, &lineWidth);
    glGetFloatv(GL_BLEND_COLOR, blendColor.data());

    // Limits the loop to the size of the arrays: with room for 32, a driver count of 192 reads 32
    // units. Entries past a smaller count are not touched.
    const int32_t units = std::min(textureUnits, kTextureUnits);
    for (int32_t unit = 0; unit < units; ++unit) {
        // The binding queries answer for the active unit only, so each unit has to be selected
        // first.
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        texture2D[unit] = static_cast<uint32_t>(integer(GL_TEXTURE_BINDING_2D));
        textureCubeMap[unit] = static_cast<uint32_t>(integer(GL_TEXTURE_BINDING_CUBE_MAP));
    }
    // Restores the caller's unit; with no units read, it was never changed.
    if (units > 0) glActiveTexture(activeTexture);
}

} // namespace engine3D
