#pragma once
// One GLSL shader stage: its file path (or, for a source given as text, the program name
// with ".vsh" or ".fsh"), the source actually compiled (with the engine's define lines
// inserted after the "#version" line), the GL shader object and whether it compiled.
//
// Owned by the program that created it or by the shader program manager; shared between
// programs through the manager's path maps. Main thread, with the GL context current.

#include <GLES3/gl3.h>

#include <string>

namespace engine3D {

class Shader {
public:
    // The line that every compiled source carries.
    static constexpr const char* kPlatformDefine = "#define VMR_OPENGLES\n";

    // From file: `text` is a path, read whole (no resource lookup; a missing file leaves
    // the source empty, logged at ERROR). Otherwise `text` is the source and the shader
    // is named `name` + ".vsh" or ".fsh" by stage.
    Shader(GLenum stage, const std::string& text, bool fromFile, const std::string& name);
    // Deletes the GL shader object.
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // A new source (the define line added); compiled again at the next link.
    void setSource(const std::string& text);
    // Compiles; false for an empty source or a failed compile, whose GL log getInfoLog keeps.
    bool compile();

    const std::string& getPath() const { return mPath; }
    const std::string& getSource() const { return mSource; }
    GLuint getGLName() const { return mGLName; }
    GLenum getStage() const { return mStage; }
    bool isCompiled() const { return mCompiled; }
    bool isFromFile() const { return mFromFile; }
    // Why the last compile failed (the GL info log); empty after a success.
    const std::string& getInfoLog() const { return mInfoLog; }

    // `lines` inserted after the first line when the source starts with "#version" (GLSL
    // wants that line first), otherwise in front; an empty source stays empty.
    static std::string insertAfterVersionLine(const std::string& source, const std::string& lines);

private:
    std::string mPath;
    std::string mSource;
    GLuint mGLName = 0;
    GLenum mStage;
    bool mCompiled = false;
    bool mFromFile;
    std::string mInfoLog;
};

} // namespace engine3D
