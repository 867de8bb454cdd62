/*
 * Holds the one table of GL functions and the flag that gates the debug markers. Callers go
 * through get() and call an entry, so a replaced entry takes effect for all of them at once. Two
 * entries are local wrappers that test the flag at each call; the rest point straight at GL.
 */
#include "Engine3D/Render/GLEntryPoints.h"

#include <GLES3/gl32.h>

namespace engine3D {

namespace {

// Kept outside the table, so reset() does not change it.
bool gDebugGroupsAvailable = false;

void pushDebugGroup(const char* name) {
    // Quirk Q2: KHR_debug's group, length -1 for a zero-terminated name.
    if (gDebugGroupsAvailable) glPushDebugGroup(GL_DEBUG_SOURCE_APPLICATION, 0, -1, name);
}

// Tests the same flag as the push: changing it between a push and its pop would leave the groups
// unbalanced.
void popDebugGroup() {
    if (gDebugGroupsAvailable) glPopDebugGroup();
}

// Designated initializers must follow the order of the struct's members. An entry left out here
// would be a null pointer and crash on its first call.
GLEntryPoints realEntryPoints() {
    return GLEntryPoints{
        .bufferData = glBufferData,
        .genBuffers = glGenBuffers,
        .drawElements = glDrawElements,
        .compileShader = glCompileShader,
        .texImage2D = glTexImage2D,
        .compressedTexImage2D = glCompressedTexImage2D,
        .generateMipmap = glGenerateMipmap,
        .texParameterf = glTexParameterf,
        .renderbufferStorageMultisample = glRenderbufferStorageMultisample,
        .getError = glGetError,
        .enable = glEnable,
        .disable = glDisable,
        .pushGroupMarker = pushDebugGroup,
        .popGroupMarker = popDebugGroup,
        .beginQuery = glBeginQuery,
        .getQueryObjectuiv = glGetQueryObjectuiv,
        .bindTexture = glBindTexture,
        .activeTexture = glActiveTexture,
        .uniform1f = glUniform1f,
        .uniform1i = glUniform1i,
        .uniform1fv = glUniform1fv,
        .uniform1iv = glUniform1iv,
        .uniform2f = glUniform2f,
        .uniform2fv = glUniform2fv,
        .uniform2iv = glUniform2iv,
        .uniform3fv = glUniform3fv,
        .uniform4fv = glUniform4fv,
        .uniformMatrix3fv = glUniformMatrix3fv,
        .uniformMatrix4fv = glUniformMatrix4fv,
        .cullFace = glCullFace,
        .lineWidth = glLineWidth,
        .depthMask = glDepthMask,
        .blendFunc = glBlendFunc,
        .blendFuncSeparate = glBlendFuncSeparate,
    };
}

GLEntryPoints gEntryPoints = realEntryPoints();

} // namespace

GLEntryPoints& GLEntryPoints::get() {
    return gEntryPoints;
}

// Assigns into the existing table, so references obtained from get() stay valid.
void GLEntryPoints::reset() {
    gEntryPoints = realEntryPoints();
}

void GLEntryPoints::setDebugGroupsAvailable(bool available) {
    gDebugGroupsAvailable = available;
}

} // namespace engine3D
