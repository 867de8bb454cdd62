/*
 * Holds the source text of one shader stage and turns it into a GL shader object on demand. The
 * constructor and setSource only prepare the text, with kPlatformDefine inserted; compile does the
 * GL work and needs a current context. The GL object is made by the first compile with text,
 * reused by later ones and deleted with the shader.
 */
#include "Engine3D/Render/Shader.h"

#include "Engine3D/Render/GLEntryPoints.h"
#include "Platform/FileHelper.h"
#include "Platform/Logger.h"

namespace engine3D {

Shader::Shader(GLenum stage, const std::string& text, bool fromFile, const std::string& name)
    : mStage(stage), mFromFile(fromFile) {
    std::string source;
    if (fromFile) {
        mPath = text;
        if (!platform::FileHelper::loadFile(text, source))
            VMR_LOG_ERROR("Can't read shader file \"%s\"", text.c_str());
    } else {
        mPath = name + (stage == GL_VERTEX_SHADER ? ".vsh" : ".fsh");
        source = text;
    }
    mSource = insertAfterVersionLine(source, kPlatformDefine);
}

Shader::~Shader() {
    if (mGLName) glDeleteShader(mGLName);
}

std::string Shader::insertAfterVersionLine(const std::string& source, const std::string& lines) {
    // Empty text stays empty, so compile can still report it instead of compiling the define
    // alone.
    if (source.empty()) return source;
    // GLSL wants #version ahead of other code, so the lines go below it: after "#version 300 es\n"
    // they start at index 16.
    if (source.compare(0, 8, "#version") != 0) return lines + source;
    const std::size_t lineEnd = source.find('\n');
    if (lineEnd == std::string::npos) return source + "\n" + lines;
    return source.substr(0, lineEnd + 1) + lines + source.substr(lineEnd + 1);
}

void Shader::setSource(const std::string& text) {
    mCompiled = false;
    mSource = insertAfterVersionLine(text, kPlatformDefine);
}

bool Shader::compile() {
    mInfoLog.clear();
    if (mSource.empty()) {
        mCompiled = false;
        mInfoLog = "empty source";
        return false;
    }
    if (!mGLName) mGLName = glCreateShader(mStage);
    const char* text = mSource.c_str();
    glShaderSource(mGLName, 1, &text, nullptr);
    GLEntryPoints::get().compileShader(mGLName);
    GLint status = GL_FALSE;
    glGetShaderiv(mGLName, GL_COMPILE_STATUS, &status);
    mCompiled = status == GL_TRUE;
    if (!mCompiled) {
        GLint length = 0;
        glGetShaderiv(mGLName, GL_INFO_LOG_LENGTH, &length);
        mInfoLog.assign(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
        GLsizei written = 0;
        if (length > 0) glGetShaderInfoLog(mGLName, length, &written, mInfoLog.data());
        // The length asked for counts the terminating null and the written count does not, so this
        // trims it.
        mInfoLog.resize(static_cast<std::size_t>(written));
    }
    return mCompiled;
}

} // namespace engine3D
