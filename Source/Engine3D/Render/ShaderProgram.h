#pragma once
// One linked GLSL program of a vertex and a fragment shader. Linking binds the engine's
// fixed attribute locations (VertexAttribute.h), looks up the automatic uniforms once
// (AutoUniform.h; -2 for those the program lacks), points the sampler uniforms at their
// texture units and records the program's binary in the shader cache. A compile or link
// failure is logged with the GL info log and both shader paths; the program then keeps
// GL name 0 and draws nothing.
//
// Programs over shared shaders are owned by the shader program manager; a program built
// from two texts owns the shaders it created. Main thread, with the GL context current.

#include <GLES3/gl3.h>

#include <array>
#include <cstdint>
#include <string>

#include "Engine3D/Render/AutoUniform.h"

namespace engine3D {

class Shader;

class ShaderProgram {
public:
    // The location stored for an automatic uniform the program does not use.
    static constexpr int32_t kAbsentUniform = -2;

    // Over two shaders it does not own; links.
    ShaderProgram(Shader* vertexShader, Shader* fragmentShader);
    // Creates and owns its two shaders (from files when `fromFile`, otherwise from the
    // texts, named after `name`); links.
    ShaderProgram(const std::string& vertexText, const std::string& fragmentText, bool fromFile,
                  const std::string& name);
    // Deletes the GL program (the driver forgets it first), then the owned shaders.
    virtual ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Nothing when both are the shaders held; otherwise drops the GL program and links the
    // new pair.
    void setShaders(Shader* vertexShader, Shader* fragmentShader);
    void use() const;
    // The location of an automatic uniform; kAbsentUniform when the program lacks it.
    int32_t getUniformLocation(int autoUniform) const { return mUniformLocations[autoUniform]; }

    GLuint getGLName() const { return mGLName; }
    bool isLinked() const { return mGLName != 0; }
    Shader* getVertexShader() const { return mVertexShader; }
    Shader* getFragmentShader() const { return mFragmentShader; }
    // Bit i set when attribute i is active in the linked program.
    uint32_t getActiveAttributeMask() const { return mActiveAttributeMask; }
    // How many times this program was linked successfully.
    int32_t getLinkCount() const { return mLinkCount; }

    // The shader cache file of the driver's program binaries (see ShaderCache).
    static void loadCache(const std::string& path);
    static void saveToCache(const ShaderProgram& program);

private:
    bool link();
    // Logs a failure of `step` with both shader paths and the GL info log.
    void logFailure(const std::string& step, const std::string& infoLog) const;

    GLuint mGLName = 0;
    Shader* mVertexShader = nullptr;
    Shader* mFragmentShader = nullptr;
    std::array<int32_t, eAutoUniformCount> mUniformLocations;
    uint32_t mActiveAttributeMask = 0;
    bool mOwnsShaders = false;
    int32_t mLinkCount = 0;
};

} // namespace engine3D
