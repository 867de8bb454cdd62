#pragma once
// The few GL entry points that the engine calls through a table instead of directly, so
// that tests can count or fake them: buffer uploads and draws (the shared index buffer
// is uploaded only when it grows; CPU-only geometry never reaches GL), shader compiles
// (each shader file is compiled once), texture allocation and the error query (the
// depth-format search reacts to rejected formats), compressed texture uploads (sizes of
// each level; quirk Q10), mipmap generation, float texture parameters (the anisotropy is
// set only where the driver lists it), the enable switches (GL_MULTISAMPLE
// never reaches them), the debug group markers (named after the state depth) and the
// occlusion query calls (a result not yet available starts no new query), and what the
// drawing passes change between renderables: texture binds and unit switches, uniform
// uploads, and the culled face, line width, depth writes and blend function (each pass
// skips what did not change since the previous renderable); and the post effects' binds
// and uniform uploads.
//
// Process-wide, main thread only. The table starts with the real GL functions; a test
// replaces entries and calls reset() (or lets GLEntryPointsScope do it) when done.

#include <GLES3/gl3.h>

namespace engine3D {

struct GLEntryPoints {
    void (*bufferData)(GLenum target, GLsizeiptr size, const void* data, GLenum usage);
    void (*genBuffers)(GLsizei count, GLuint* buffers);
    void (*drawElements)(GLenum mode, GLsizei count, GLenum type, const void* indices);
    void (*compileShader)(GLuint shader);
    void (*texImage2D)(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                       GLint border, GLenum format, GLenum type, const void* pixels);
    void (*compressedTexImage2D)(GLenum target, GLint level, GLenum internalFormat, GLsizei width,
                                 GLsizei height, GLint border, GLsizei imageSize, const void* data);
    void (*generateMipmap)(GLenum target);
    void (*texParameterf)(GLenum target, GLenum name, GLfloat value);
    void (*renderbufferStorageMultisample)(GLenum target, GLsizei samples, GLenum internalFormat,
                                           GLsizei width, GLsizei height);
    GLenum (*getError)();
    void (*enable)(GLenum capability);
    void (*disable)(GLenum capability);
    // A debug group: zero-terminated name (quirk Q2 in DriverQuirks.h).
    void (*pushGroupMarker)(const char* name);
    void (*popGroupMarker)();
    // Occlusion queries (the lens flare never waits for a result).
    void (*beginQuery)(GLenum target, GLuint query);
    void (*getQueryObjectuiv)(GLuint query, GLenum name, GLuint* value);
    // Texture binds of the drawing passes (skipped where the same texture is bound).
    void (*bindTexture)(GLenum target, GLuint texture);
    void (*activeTexture)(GLenum unit);
    // Uniform uploads of the drawing passes, the lens flare and the post effects.
    void (*uniform1f)(GLint location, GLfloat value);
    void (*uniform1i)(GLint location, GLint value);
    void (*uniform1fv)(GLint location, GLsizei count, const GLfloat* values);
    void (*uniform1iv)(GLint location, GLsizei count, const GLint* values);
    void (*uniform2f)(GLint location, GLfloat x, GLfloat y);
    void (*uniform2fv)(GLint location, GLsizei count, const GLfloat* values);
    void (*uniform2iv)(GLint location, GLsizei count, const GLint* values);
    void (*uniform3fv)(GLint location, GLsizei count, const GLfloat* values);
    void (*uniform4fv)(GLint location, GLsizei count, const GLfloat* values);
    void (*uniformMatrix3fv)(GLint location, GLsizei count, GLboolean transpose, const GLfloat* values);
    void (*uniformMatrix4fv)(GLint location, GLsizei count, GLboolean transpose, const GLfloat* values);
    // Fixed-function state the drawing passes switch.
    void (*cullFace)(GLenum face);
    void (*lineWidth)(GLfloat width);
    void (*depthMask)(GLboolean flag);
    void (*blendFunc)(GLenum source, GLenum destination);
    void (*blendFuncSeparate)(GLenum sourceRGB, GLenum destinationRGB, GLenum sourceAlpha,
                              GLenum destinationAlpha);

    // The table in use.
    static GLEntryPoints& get();
    // Every entry back to the real GL function.
    static void reset();
    // Whether the real marker entries reach GL (KHR_debug present, quirk Q2); set by
    // RenderDriver::initialize, off before it.
    static void setDebugGroupsAvailable(bool available);
};

// Restores the whole table when it ends; for tests that replace entries.
class GLEntryPointsScope {
public:
    GLEntryPointsScope() : mSaved(GLEntryPoints::get()) {}
    ~GLEntryPointsScope() { GLEntryPoints::get() = mSaved; }
    GLEntryPointsScope(const GLEntryPointsScope&) = delete;
    GLEntryPointsScope& operator=(const GLEntryPointsScope&) = delete;

private:
    GLEntryPoints mSaved;
};

} // namespace engine3D
