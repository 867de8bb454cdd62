/*
 * Turns a vertex and an optional fragment shader into one linked GL program, and keeps what
 * drawing needs from it: the uniform locations and the mask of active attributes. Both
 * constructors and setShaders go through link(), which compiles what is not yet compiled, creates
 * the GL object, links it and only then fills those tables. A failed step logs its reason and
 * returns early, leaving the GL name at 0. A successful link also leaves the program current and
 * hands its sources and binary to the shader cache.
 */
#include "Engine3D/Render/ShaderProgram.h"

#include "Engine3D/Render/RenderDriver.h"
#include "Engine3D/Render/Shader.h"
#include "Engine3D/Render/ShaderCache.h"
#include "Engine3D/Render/VertexAttribute.h"
#include "Platform/Logger.h"

namespace engine3D {

namespace {

// GL's reported length counts the terminating zero but the written count does not, so the final
// resize drops it: a log of "abc" reports 4, writes 3 and comes back as 3 characters.
std::string programInfoLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    if (length <= 0) return {};
    std::string log(static_cast<std::size_t>(length), '\0');
    GLsizei written = 0;
    glGetProgramInfoLog(program, length, &written, log.data());
    log.resize(static_cast<std::size_t>(written));
    return log;
}

// Whether the fragment shader takes part in the link: it exists and has a name or a source.
bool takesPart(const Shader* fragment) {
    // A fragment shader with neither path nor source is left out and the vertex shader links
    // alone. One with a path but an empty source does take part, so its failed compile fails the
    // link.
    return fragment && (!fragment->getPath().empty() || !fragment->getSource().empty());
}

} // namespace

ShaderProgram::ShaderProgram(Shader* vertexShader, Shader* fragmentShader)
    : mVertexShader(vertexShader), mFragmentShader(fragmentShader) {
    // link() can return before it reaches the uniform lookup, so every slot must already hold
    // kAbsentUniform.
    mUniformLocations.fill(kAbsentUniform);
    link();
}

ShaderProgram::ShaderProgram(const std::string& vertexText, const std::string& fragmentText, bool fromFile,
                             const std::string& name)
    : mVertexShader(new Shader(GL_VERTEX_SHADER, vertexText, fromFile, name)),
      mFragmentShader(new Shader(GL_FRAGMENT_SHADER, fragmentText, fromFile, name)), mOwnsShaders(true) {
    mUniformLocations.fill(kAbsentUniform);
    link();
}

ShaderProgram::~ShaderProgram() {
    if (mGLName) {
        RenderDriver::forgetProgram(mGLName);
        glDeleteProgram(mGLName);
    }
    if (mOwnsShaders) {
        delete mVertexShader;
        delete mFragmentShader;
    }
}

void ShaderProgram::setShaders(Shader* vertexShader, Shader* fragmentShader) {
    // Compares the shader objects, not their sources: passing the held pair again never relinks.
    if (vertexShader == mVertexShader && fragmentShader == mFragmentShader) return;
    if (mGLName) {
        // GL may give a deleted program's name to a later one, so the driver has to drop the name
        // before it is freed.
        RenderDriver::forgetProgram(mGLName);
        glDeleteProgram(mGLName);
        // With the name at 0, link() creates a fresh program, and isLinked() stays false if that
        // fails.
        mGLName = 0;
    }
    mVertexShader = vertexShader;
    mFragmentShader = fragmentShader;
    link();
}

void ShaderProgram::use() const {
    // After a failed link this passes 0, which leaves no program current.
    glUseProgram(mGLName);
}

void ShaderProgram::logFailure(const std::string& step, const std::string& infoLog) const {
    const char* vertexPath = mVertexShader ? mVertexShader->getPath().c_str() : "";
    const char* fragmentPath = mFragmentShader ? mFragmentShader->getPath().c_str() : "";
    VMR_LOG_ERROR("Shader program \"%s\" + \"%s\": %s failed: %s", vertexPath, fragmentPath, step.c_str(),
                  infoLog.c_str());
}

bool ShaderProgram::link() {
    if (mGLName) {
        if (mVertexShader && mVertexShader->getGLName()) glDetachShader(mGLName, mVertexShader->getGLName());
        if (mFragmentShader && mFragmentShader->getGLName())
            glDetachShader(mGLName, mFragmentShader->getGLName());
    }
    if (!mVertexShader) return false;
    // Shared shaders usually arrive compiled and are reused. One that failed earlier is compiled
    // again here, so its info log is at hand for the message.
    if (!mVertexShader->isCompiled() && !mVertexShader->compile()) {
        logFailure("compiling \"" + mVertexShader->getPath() + "\"", mVertexShader->getInfoLog());
        return false;
    }
    const bool withFragment = takesPart(mFragmentShader);
    if (withFragment && !mFragmentShader->isCompiled() && !mFragmentShader->compile()) {
        logFailure("compiling \"" + mFragmentShader->getPath() + "\"", mFragmentShader->getInfoLog());
        return false;
    }

    // Created only once the shaders have compiled, so a compile failure in a new program leaves no
    // GL object behind.
    if (!mGLName) mGLName = glCreateProgram();
    if (!mGLName) {
        logFailure("creating the GL program", "glCreateProgram returned 0");
        return false;
    }
    glAttachShader(mGLName, mVertexShader->getGLName());
    if (withFragment) glAttachShader(mGLName, mFragmentShader->getGLName());
    // Bound locations take effect at the next link, so this has to come before glLinkProgram.
    for (int index = 0; index < eVertexAttributeCount; ++index)
        glBindAttribLocation(mGLName, vertexAttributeLocation(index), kVertexAttributeNames[index]);

    glLinkProgram(mGLName);
    GLint status = GL_FALSE;
    glGetProgramiv(mGLName, GL_LINK_STATUS, &status);
    if (status != GL_TRUE) {
        // The log has to be read before the program is deleted below.
        logFailure("linking", programInfoLog(mGLName));
        RenderDriver::forgetProgram(mGLName);
        glDeleteProgram(mGLName);
        mGLName = 0;
        return false;
    }

    for (int uniform = 0; uniform < eAutoUniformCount; ++uniform) {
        // GL answers -1 for a uniform that is missing or was optimised away; it is stored as -2.
        const GLint location = glGetUniformLocation(mGLName, kAutoUniformNames[uniform]);
        mUniformLocations[uniform] = location == -1 ? kAbsentUniform : location;
    }
    mActiveAttributeMask = 0;
    for (int index = 0; index < eVertexAttributeCount; ++index)
        if (glGetAttribLocation(mGLName, kVertexAttributeNames[index]) != -1)
            mActiveAttributeMask |= vertexAttributeBit(index);
    // glUniform1i writes to the current program, so it must be bound first. The samplers are the
    // first automatic uniforms and their index is their texture unit: sampler 1 reads unit 1.
    glUseProgram(mGLName);
    for (int uniform = 0; uniform < kAutoUniformSamplerCount; ++uniform)
        if (mUniformLocations[uniform] != kAbsentUniform) glUniform1i(mUniformLocations[uniform], uniform);
    ++mLinkCount;
    saveToCache(*this);
    return true;
}

void ShaderProgram::loadCache(const std::string& path) {
    ShaderCache::getInstance().load(path);
}

void ShaderProgram::saveToCache(const ShaderProgram& program) {
    // The conditional yields a string by value, and the reference keeps that temporary alive until
    // the function ends.
    const std::string& vertexSource =
        program.mVertexShader ? program.mVertexShader->getSource() : std::string();
    const std::string& fragmentSource =
        program.mFragmentShader ? program.mFragmentShader->getSource() : std::string();
    ShaderCache::getInstance().save(program.mGLName, vertexSource, fragmentSource);
}

} // namespace engine3D
