#pragma once
// Uploads of automatic uniforms for the render engine's drawing passes: each goes through
// the GL entry points (so that tests can trace them) and is skipped when the program does
// not use the uniform (GL would reject an upload to the location stored for an absent
// one). Matrices are column-major and uploaded untransposed. Main thread, with the
// program in use.

#include <GLES3/gl3.h>

#include "Engine3D/Render/GLEntryPoints.h"
#include "Engine3D/Render/ShaderProgram.h"
#include "Math/Matrix4.h"
#include "Math/Vector3.h"
#include "Math/Vector4.h"

namespace engine3D::uniforms {

// Whether the program uses the automatic uniform.
inline bool has(const ShaderProgram& program, int uniform) {
    return program.getUniformLocation(uniform) >= 0;
}

inline void upload(const ShaderProgram& program, int uniform, float value) {
    if (has(program, uniform)) GLEntryPoints::get().uniform1f(program.getUniformLocation(uniform), value);
}

inline void upload(const ShaderProgram& program, int uniform, const math::Vector3<float>& value) {
    const GLfloat values[3] = {value.x, value.y, value.z};
    if (has(program, uniform))
        GLEntryPoints::get().uniform3fv(program.getUniformLocation(uniform), 1, values);
}

inline void upload(const ShaderProgram& program, int uniform, const math::Vector4<float>& value) {
    const GLfloat values[4] = {value.x, value.y, value.z, value.w};
    if (has(program, uniform))
        GLEntryPoints::get().uniform4fv(program.getUniformLocation(uniform), 1, values);
}

// `count` column-major matrices of 16 values each, one after the other.
inline void uploadMatrices(const ShaderProgram& program, int uniform, const GLfloat* values, GLsizei count) {
    if (has(program, uniform))
        GLEntryPoints::get().uniformMatrix4fv(program.getUniformLocation(uniform), count, GL_FALSE, values);
}

inline void upload(const ShaderProgram& program, int uniform, const math::Matrix4<float>& matrix) {
    uploadMatrices(program, uniform, matrix.m, 1);
}

} // namespace engine3D::uniforms
