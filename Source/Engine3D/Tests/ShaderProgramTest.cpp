// Shader programs and the program manager on a headless context: the define line, the
// fixed attribute locations and automatic uniforms, sharing of shaders and programs, and
// what a broken or missing shader leaves behind.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine3D/Render/Shader.h"
#include "Engine3D/Render/ShaderProgram.h"
#include "Engine3D/Render/ShaderProgramManager.h"
#include "GLTestSupport.h"
#include "Platform/LogCapture.h"

namespace {

using engine3D::Shader;
using engine3D::ShaderProgram;
using engine3D::ShaderProgramManager;
using engine3D::testing::GLCallCounter;

// Needs no GL fixture, since it looks only at the source text and path a shader keeps, not at a
// compiled result.
TEST(Shader, DefinesGoRightAfterTheVersionLine) {
    struct Case {
        const char* name;
        std::string source;
        std::string expected;
    };
    // GLSL wants the version directive before anything else, so the define can only follow it.
    // When the version line has no newline, one is added, or the define would run into it. An
    // empty source gets no define.
    const std::vector<Case> cases = {
        {"version line first", "#version 300 es\nvoid main() {}\n",
         "#version 300 es\n#define VMR_OPENGLES\nvoid main() {}\n"},
        {"no version line", "void main() {}\n", "#define VMR_OPENGLES\nvoid main() {}\n"},
        {"a version line alone", "#version 300 es", "#version 300 es\n#define VMR_OPENGLES\n"},
        {"empty stays empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Shader::insertAfterVersionLine(c.source, Shader::kPlatformDefine), c.expected);
        // The constructor must apply the same insertion by itself, so callers pass plain sources.
        EXPECT_EQ(Shader(GL_VERTEX_SHADER, c.source, false, "Name").getSource(), c.expected);
    }
    // A shader made from text has no file, so its path is built from the name and a suffix for the
    // stage.
    EXPECT_EQ(Shader(GL_VERTEX_SHADER, "", false, "Sky").getPath(), "Sky.vsh");
    EXPECT_EQ(Shader(GL_FRAGMENT_SHADER, "", false, "Sky").getPath(), "Sky.fsh");
}

// A vertex shader using the given attribute as its position (and, when given, a second
// attribute), with a fragment shader sampling `sampler` when given.
std::string vertexSource(const std::string& position, const std::string& extra = std::string()) {
    // Every input declared here also goes into gl_Position. A compiler may drop an unused
    // attribute, and its location would then be reported as -1.
    std::string source = "#version 300 es\nin vec3 " + position + ";\n";
    if (!extra.empty()) source += "in vec3 " + extra + ";\n";
    source += "uniform mat4 u_modelMatrix;\nvoid main() { gl_Position = u_modelMatrix * vec4(" + position;
    source += extra.empty() ? "" : " + " + extra;
    return source + ", 1.0); }\n";
}

std::string fragmentSource(const std::string& sampler = std::string()) {
    std::string source = "#version 300 es\nprecision mediump float;\nout vec4 color;\n";
    // Without a sampler the colour is constant. With one, the sampler is really read, so that its
    // uniform stays active.
    if (sampler.empty()) return source + "void main() { color = vec4(1.0); }\n";
    return source + "uniform sampler2D " + sampler + ";\nvoid main() { color = texture(" + sampler +
           ", vec2(0.5)); }\n";
}

using ShaderProgramGL = engine3D::testing::GLTest;

TEST_F(ShaderProgramGL, BindsTheFixedAttributeLocations) {
    ShaderProgram program(vertexSource("in_position3D", "in_texCoord3D"), fragmentSource(), false,
                          "Locations");
    ASSERT_TRUE(program.isLinked());
    EXPECT_EQ(glGetAttribLocation(program.getGLName(), "in_position3D"), 0);
    EXPECT_EQ(glGetAttribLocation(program.getGLName(), "in_texCoord3D"), 12);
    // The mask has its own numbering, separate from GL locations: in_position3D sits at location 0
    // but sets bit 1. With bit 12 for the texture coordinate the mask is 2 + 4096 = 4098.
    EXPECT_EQ(program.getActiveAttributeMask(), (1u << 1) | (1u << 12));

    // The 2D position shares location 0 with the 3D one, yet sets bit 0, so the mask can still
    // tell the two apart.
    ShaderProgram flat(vertexSource("in_position2D"), fragmentSource(), false, "Flat");
    ASSERT_TRUE(flat.isLinked());
    EXPECT_EQ(glGetAttribLocation(flat.getGLName(), "in_position2D"), 0);
    EXPECT_EQ(flat.getActiveAttributeMask(), 1u);
}

TEST_F(ShaderProgramGL, FindsTheAutomaticUniformsItUses) {
    ShaderProgram program(vertexSource("in_position3D"), fragmentSource("u_customTexture2"), false,
                          "Uniforms");
    ASSERT_TRUE(program.isLinked());
    EXPECT_EQ(program.getUniformLocation(engine3D::eAutoUniformModelMatrix),
              glGetUniformLocation(program.getGLName(), "u_modelMatrix"));
    // The comparison above would also hold if both lookups had failed with -1, so the location
    // must be a real one too.
    EXPECT_GE(program.getUniformLocation(engine3D::eAutoUniformModelMatrix), 0);
    // The program declares neither of these uniforms, and an absent one must be recognisable by
    // this constant.
    EXPECT_EQ(program.getUniformLocation(engine3D::eAutoUniformShadowMaps), ShaderProgram::kAbsentUniform);
    EXPECT_EQ(program.getUniformLocation(engine3D::eAutoUniformTexture0), ShaderProgram::kAbsentUniform);
    // The sampler of uniform 5 reads texture unit 5.
    const int32_t sampler = program.getUniformLocation(engine3D::eAutoUniformCustomTexture2);
    ASSERT_GE(sampler, 0);
    // A sampler starts at unit 0 after linking, so reading 5 proves that the program assigned it.
    // The -1 shows if the query wrote nothing.
    GLint unit = -1;
    glGetUniformiv(program.getGLName(), sampler, &unit);
    EXPECT_EQ(unit, 5);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ShaderProgramGL, SettingTheSameShadersDoesNotRelink) {
    Shader vertex(GL_VERTEX_SHADER, vertexSource("in_position3D"), false, "Same");
    Shader fragment(GL_FRAGMENT_SHADER, fragmentSource(), false, "Same");
    Shader other(GL_FRAGMENT_SHADER, fragmentSource("u_texture0"), false, "Other");
    // The shaders are declared first, so they are destroyed after the program that uses them.
    ShaderProgram program(&vertex, &fragment);
    ASSERT_EQ(program.getLinkCount(), 1);
    const GLuint name = program.getGLName();
    // The same pair must keep both the link count and the GL name, so what was looked up for the
    // program stays valid.
    program.setShaders(&vertex, &fragment);
    EXPECT_EQ(program.getLinkCount(), 1);
    EXPECT_EQ(program.getGLName(), name);
    program.setShaders(&vertex, &other);
    EXPECT_EQ(program.getLinkCount(), 2);
    // The first fragment shader had no such sampler, so finding it shows that uniform locations
    // are looked up again after a relink.
    EXPECT_GE(program.getUniformLocation(engine3D::eAutoUniformTexture0), 0);
}

// The manager over shader files in the test's own data folder.
class ShaderProgramManagerGL : public engine3D::testing::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped()) return;
        resources = std::make_unique<engine3D::testing::ResourceEnvironment>();
        resources->writeData("Shader/Plain.vsh", vertexSource("in_position3D"));
        resources->writeData("Shader/Plain.fsh", fragmentSource());
        resources->writeData("Shader/Textured.fsh", fragmentSource("u_texture0"));
        resources->writeData("Shader/Broken.fsh", "#version 300 es\nvoid main() { this is not GLSL }\n");
    }
    void TearDown() override {
        // The resources go before the base class tears down, the reverse of SetUp. After a skipped
        // SetUp the pointer is empty and the reset does nothing.
        resources.reset();
        GLTest::TearDown();
    }

    std::unique_ptr<engine3D::testing::ResourceEnvironment> resources;
};

TEST_F(ShaderProgramManagerGL, SharesProgramsAndCompilesEachFileOnce) {
    ShaderProgramManager& manager = ShaderProgramManager::getInstance();
    GLCallCounter counter;
    ShaderProgram* first = manager.loadProgram("Shader/Plain.vsh", "Shader/Plain.fsh");
    // One compile per stage. The count must stay at 2 for the repeated pair and reach only 3 when
    // a new fragment file joins the known vertex file.
    EXPECT_EQ(counter.counts().compiles, 2);
    ShaderProgram* second = manager.loadProgram("Shader/Plain.vsh", "Shader/Plain.fsh");
    EXPECT_EQ(second, first);
    EXPECT_EQ(counter.counts().compiles, 2);
    ASSERT_TRUE(first->isLinked());
    // The double slash comes from joining the data folder and the file name, and the reports
    // checked in later tests contain it too.
    EXPECT_EQ(first->getVertexShader()->getPath(), resources->data + "//Shader/Plain.vsh");
    // Each load counts as one use, even when the program comes from the cache.
    EXPECT_EQ(manager.getUsageCount(first), 2);

    // Another pair with the same vertex file compiles only its fragment file.
    ShaderProgram* textured = manager.loadProgram("Shader/Plain.vsh", "Shader/Textured.fsh");
    EXPECT_NE(textured, first);
    EXPECT_EQ(textured->getVertexShader(), first->getVertexShader());
    EXPECT_EQ(counter.counts().compiles, 3);

    // A material copy takes the same program; releases never go below zero.
    EXPECT_EQ(manager.getProgramFor(first), first);
    EXPECT_EQ(manager.getUsageCount(first), 3);
    // Four releases for three uses: the count goes 2, 1, 0 and then stays at 0.
    for (int i = 0; i < 4; ++i) manager.release(first);
    EXPECT_EQ(manager.getUsageCount(first), 0);
}

TEST_F(ShaderProgramManagerGL, ABrokenShaderGivesAnUnlinkedProgramAndSaysWhy) {
    ShaderProgramManager& manager = ShaderProgramManager::getInstance();
    platform::ScopedLogCapture log;
    ShaderProgram* broken = manager.loadProgram("Shader/Plain.vsh", "Shader/Broken.fsh");
    // Failure is not reported by a null pointer. The caller gets a program object with GL name 0,
    // though its vertex shader is fine.
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->getGLName(), 0u);
    const std::vector<platform::LogEntry> errors = log.at(platform::kLogError);
    ASSERT_EQ(errors.size(), 1u);
    const std::string& text = errors[0].text;
    EXPECT_NE(text.find(resources->data + "//Shader/Plain.vsh"), std::string::npos) << text;
    EXPECT_NE(text.find(resources->data + "//Shader/Broken.fsh"), std::string::npos) << text;
    // The GL info log follows the paths.
    EXPECT_GT(text.size(), text.find("failed: ") + 8) << text;

    // Cached and handed out again, without another report; using it draws nothing.
    EXPECT_EQ(manager.loadProgram("Shader/Plain.vsh", "Shader/Broken.fsh"), broken);
    EXPECT_EQ(log.at(platform::kLogError).size(), 1u);
    // Using an unlinked program must be harmless to callers, so no GL error may be left behind.
    broken->use();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ShaderProgramManagerGL, TwoBrokenPairsAreTwoPrograms) {
    // Every shader that failed to compile has the GL name 0: a later broken pair must still
    // get its own program, keeping its own paths for the reports.
    resources->writeData("Shader/AlsoBroken.fsh", "#version 300 es\nvoid main() { not GLSL either }\n");
    platform::ScopedLogCapture log;
    ShaderProgramManager& manager = ShaderProgramManager::getInstance();
    // Both pairs share the working vertex shader, so only the broken fragment shaders can tell the
    // programs apart.
    ShaderProgram* first = manager.loadProgram("Shader/Plain.vsh", "Shader/Broken.fsh");
    ShaderProgram* second = manager.loadProgram("Shader/Plain.vsh", "Shader/AlsoBroken.fsh");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->getFragmentShader()->getPath(), resources->data + "//Shader/AlsoBroken.fsh");
}

TEST_F(ShaderProgramManagerGL, AMissingShaderFileIsReported) {
    platform::ScopedLogCapture log;
    ShaderProgram* program =
        ShaderProgramManager::getInstance().loadProgram("Shader/Missing.vsh", "Shader/Plain.fsh");
    ASSERT_NE(program, nullptr);
    EXPECT_FALSE(program->isLinked());
    const std::string missing = resources->data + "//Shader/Missing.vsh";
    // A missing file is reported twice over: once for the file itself, and once for the program
    // that could not be built from it.
    EXPECT_TRUE(log.contains(platform::kLogError, "Can't read shader file \"" + missing + "\""));
    bool reported = false;
    // Searches all errors, because the order and number of reports are not fixed here. A find
    // result of 0 means the entry starts with this text.
    for (const platform::LogEntry& entry : log.at(platform::kLogError))
        reported = reported || entry.text.find("Shader program \"" + missing + "\"") == 0;
    EXPECT_TRUE(reported);
}

TEST_F(ShaderProgramManagerGL, ALinkFailureIsReportedWithBothPaths) {
    // Each stage compiles, but the fragment shader reads a varying the vertex shader lacks.
    resources->writeData("Shader/NeedsVarying.fsh",
                         "#version 300 es\nprecision mediump float;\nin vec2 v_missing;\nout vec4 color;\n"
                         "void main() { color = vec4(v_missing, 0.0, 1.0); }\n");
    platform::ScopedLogCapture log;
    ShaderProgram* program =
        ShaderProgramManager::getInstance().loadProgram("Shader/Plain.vsh", "Shader/NeedsVarying.fsh");
    EXPECT_FALSE(program->isLinked());
    const std::vector<platform::LogEntry> errors = log.at(platform::kLogError);
    // As both stages compile, the link is the only thing that can be reported, and it must be
    // reported once.
    ASSERT_EQ(errors.size(), 1u);
    // Compares everything up to "linking failed: ", with both paths in order, vertex first. The
    // driver's own text after that differs between drivers and is left open.
    EXPECT_EQ(errors[0].text.find("Shader program \"" + resources->data + "//Shader/Plain.vsh\" + \"" +
                                  resources->data + "//Shader/NeedsVarying.fsh\": linking failed: "),
              0u)
        << errors[0].text;
}

} // namespace
