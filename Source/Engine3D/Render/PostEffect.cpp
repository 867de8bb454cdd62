#include "Engine3D/Render/PostEffect.h"

#include "Engine3D/Render/GLEntryPoints.h"
#include "Engine3D/Render/ShaderProgram.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/SceneGraph/Frustum.h"

namespace engine3D {

PostEffect::~PostEffect() = default;

GLint PostEffect::lookUpUniform(const ShaderProgram* program, const char* name) {
    if (!program || !program->isLinked()) return ShaderProgram::kAbsentUniform;
    const GLint location = glGetUniformLocation(program->getGLName(), name);
    return location < 0 ? ShaderProgram::kAbsentUniform : location;
}

void PostEffect::bindInput(int32_t unit, GLuint texture, GLint sampler) {
    GLEntryPoints& gl = GLEntryPoints::get();
    gl.activeTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    gl.bindTexture(GL_TEXTURE_2D, texture);
    // An absent sampler is skipped: an upload to it would only leave a GL error behind
    // for the next caller that checks one.
    if (sampler >= 0) gl.uniform1i(sampler, unit);
}

const math::Matrix4<float>& PostEffect::currentProjection(Camera& camera) {
    // The camera's frustum follows the camera's view matrix when handed out.
    Frustum& frustum = camera.getFrustum();
    if (frustum.getDirtyFlags() & Frustum::kProjectionDirty) frustum.updateProjection();
    return frustum.getProjection();
}

} // namespace engine3D
