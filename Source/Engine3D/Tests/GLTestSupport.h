#pragma once
// Shared pieces of the engine tests that draw: the process's headless GL context, a
// fixture that skips when no EGL device can be made (and fails instead where
// VELMORA_REQUIRE_GL=1, as in CI, so that GL tests never pass by skipping), counters of the GL entry points
// the engine routes through GLEntryPoints, and an environment whose resource folder and temporary folder the
// test chooses.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Engine3D/Render/GLEntryPoints.h"
#include "Engine3D/Render/RenderDriver.h"
#include "Engine3D/Render/ShaderCache.h"
#include "Platform/Linux/HeadlessGLContext.h"
#include "Platform/ResourceLocator.h"
#include "Platform/Tests/PlatformTestSupport.h"

namespace engine3D::testing {

constexpr int32_t kHostWidth = 64;
constexpr int32_t kHostHeight = 64;

// The headless context of the whole test process, made at first use and kept to the end
// (the engine's process-wide GL objects belong to it). Null when no EGL device exists.
inline platform::HeadlessGLContext* sharedContext(std::string* whyNot) {
    static std::string reason;
    static platform::HeadlessGLContext* context =
        platform::HeadlessGLContext::create(kHostWidth, kHostHeight, &reason).release();
    if (whyNot) *whyNot = reason;
    return context;
}

// True when a missing GL context must fail the GL tests rather than skip them.
inline bool glRequired() {
    const char* value = std::getenv("VELMORA_REQUIRE_GL");
    return value && std::string(value) == "1";
}

// Tests that need GL: the context is current with the host framebuffer bound and the
// driver initialised from it; afterwards the GL entry points, the binary source of the
// shader cache and any capability override are back to normal.
class GLTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string whyNot;
        context = sharedContext(&whyNot);
        if (!context && glRequired())
            FAIL() << "VELMORA_REQUIRE_GL=1 but no headless OpenGL ES 3 context could be made: " << whyNot;
        if (!context) GTEST_SKIP() << "No EGL device for a headless OpenGL ES 3 context: " << whyNot;
        ASSERT_TRUE(context->makeCurrent());
        RenderDriver::clearCapabilityOverride();
        RenderDriver::initialize();
        RenderDriver::forgetDepthFormats();
    }
    void TearDown() override {
        GLEntryPoints::reset();
        ShaderCache::setBinarySource(nullptr);
        // The test's cache file goes away with its folder.
        ShaderCache::getInstance().load(std::string());
        RenderDriver::clearCapabilityOverride();
        if (context) RenderDriver::initialize();
    }

    platform::HeadlessGLContext* context = nullptr;
};

// One call through the GL entry points, in the order made.
struct GLCall {
    // For a uniform upload, the uniform's name in the program in use ("u_lights" for an
    // array); otherwise the GL function ("glCullFace", "glBindTexture", "glEnable", ...).
    std::string name;
    // Draws made before the call: the calls that prepare the k-th draw (from 0) have k.
    int drawsBefore = 0;
    // A uniform's values (count × components, integers as floats), else the arguments.
    std::vector<float> values;
    // A uniform upload's count; 0 for other calls.
    int count = 0;

    bool isUniform() const { return name.rfind("u_", 0) == 0; }
};

// What GLCallCounter saw.
struct GLCallCounts {
    int vertexUploads = 0;
    int indexUploads = 0;
    int genBuffers = 0;
    int draws = 0;
    int compiles = 0;
    // Capabilities passed to enable or disable, in order.
    std::vector<GLenum> switched;
    // For each entry of `switched`: true for enable, false for disable.
    std::vector<bool> switchedOn;
    // Names of the debug groups pushed, in order.
    std::vector<std::string> markers;
    // The number of draws made before each marker was pushed.
    std::vector<int> drawsAtMarker;
    int pops = 0;
    // Texture units (0 for GL_TEXTURE0) each glBindTexture went to, in order.
    std::vector<int> textureBindUnits;
    int activeTextureCalls = 0;
    // Every call of the table but the buffer uploads, draws and compiles, in order.
    std::vector<GLCall> calls;
    // For each draw: whether blending was on and depth writes were on.
    std::vector<bool> blendingAtDraw;
    std::vector<bool> depthWritesAtDraw;

    // The calls made after `draws` draws and before the next one.
    std::vector<GLCall> callsBeforeDraw(int draws) const {
        std::vector<GLCall> result;
        for (const GLCall& call : calls)
            if (call.drawsBefore == draws) result.push_back(call);
        return result;
    }
    // The names of the uniforms uploaded after `draws` draws and before the next one.
    std::vector<std::string> uniformsBeforeDraw(int draws) const {
        std::vector<std::string> result;
        for (const GLCall& call : callsBeforeDraw(draws))
            if (call.isUniform()) result.push_back(call.name);
        return result;
    }
    // The last upload of a uniform, or null.
    const GLCall* lastUpload(const std::string& uniform) const {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->name == uniform) return &*it;
        return nullptr;
    }
};

// Counts the calls that reach the GL entry points while it lives, then restores them.
class GLCallCounter {
public:
    GLCallCounter() {
        sReal = GLEntryPoints::get();
        sCounts = GLCallCounts{};
        GLEntryPoints& gl = GLEntryPoints::get();
        gl.bufferData = [](GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
            ++(target == GL_ELEMENT_ARRAY_BUFFER ? sCounts.indexUploads : sCounts.vertexUploads);
            sReal.bufferData(target, size, data, usage);
        };
        gl.genBuffers = [](GLsizei count, GLuint* names) {
            ++sCounts.genBuffers;
            sReal.genBuffers(count, names);
        };
        gl.drawElements = [](GLenum mode, GLsizei count, GLenum type, const void* indices) {
            ++sCounts.draws;
            sCounts.blendingAtDraw.push_back(glIsEnabled(GL_BLEND) == GL_TRUE);
            GLboolean depthWrites = GL_TRUE;
            glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
            sCounts.depthWritesAtDraw.push_back(depthWrites == GL_TRUE);
            sReal.drawElements(mode, count, type, indices);
        };
        gl.compileShader = [](GLuint shader) {
            ++sCounts.compiles;
            sReal.compileShader(shader);
        };
        gl.enable = [](GLenum capability) {
            sCounts.switched.push_back(capability);
            sCounts.switchedOn.push_back(true);
            record("glEnable", {static_cast<float>(capability)});
            sReal.enable(capability);
        };
        gl.disable = [](GLenum capability) {
            sCounts.switched.push_back(capability);
            sCounts.switchedOn.push_back(false);
            record("glDisable", {static_cast<float>(capability)});
            sReal.disable(capability);
        };
        gl.pushGroupMarker = [](const char* name) {
            sCounts.markers.push_back(name);
            sCounts.drawsAtMarker.push_back(sCounts.draws);
            record("pushGroupMarker", {});
            sReal.pushGroupMarker(name);
        };
        gl.popGroupMarker = [] {
            ++sCounts.pops;
            record("popGroupMarker", {});
            sReal.popGroupMarker();
        };
        gl.bindTexture = [](GLenum target, GLuint texture) {
            GLint unit = GL_TEXTURE0;
            glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
            sCounts.textureBindUnits.push_back(unit - GL_TEXTURE0);
            record("glBindTexture", {static_cast<float>(unit - GL_TEXTURE0), static_cast<float>(texture)});
            sReal.bindTexture(target, texture);
        };
        gl.activeTexture = [](GLenum unit) {
            ++sCounts.activeTextureCalls;
            record("glActiveTexture", {static_cast<float>(unit - GL_TEXTURE0)});
            sReal.activeTexture(unit);
        };
        gl.uniform1f = [](GLint location, GLfloat value) {
            recordUniform(location, 1, &value, 1);
            sReal.uniform1f(location, value);
        };
        gl.uniform1i = [](GLint location, GLint value) {
            recordUniform(location, 1, &value, 1);
            sReal.uniform1i(location, value);
        };
        gl.uniform1fv = [](GLint location, GLsizei count, const GLfloat* values) {
            recordUniform(location, count, values, 1);
            sReal.uniform1fv(location, count, values);
        };
        gl.uniform1iv = [](GLint location, GLsizei count, const GLint* values) {
            recordUniform(location, count, values, 1);
            sReal.uniform1iv(location, count, values);
        };
        gl.uniform2f = [](GLint location, GLfloat x, GLfloat y) {
            const GLfloat values[2] = {x, y};
            recordUniform(location, 1, values, 2);
            sReal.uniform2f(location, x, y);
        };
        gl.uniform2fv = [](GLint location, GLsizei count, const GLfloat* values) {
            recordUniform(location, count, values, 2);
            sReal.uniform2fv(location, count, values);
        };
        gl.uniform2iv = [](GLint location, GLsizei count, const GLint* values) {
            recordUniform(location, count, values, 2);
            sReal.uniform2iv(location, count, values);
        };
        gl.uniform3fv = [](GLint location, GLsizei count, const GLfloat* values) {
            recordUniform(location, count, values, 3);
            sReal.uniform3fv(location, count, values);
        };
        gl.uniform4fv = [](GLint location, GLsizei count, const GLfloat* values) {
            recordUniform(location, count, values, 4);
            sReal.uniform4fv(location, count, values);
        };
        gl.uniformMatrix3fv = [](GLint location, GLsizei count, GLboolean transpose, const GLfloat* values) {
            recordUniform(location, count, values, 9);
            sReal.uniformMatrix3fv(location, count, transpose, values);
        };
        gl.uniformMatrix4fv = [](GLint location, GLsizei count, GLboolean transpose, const GLfloat* values) {
            recordUniform(location, count, values, 16);
            sReal.uniformMatrix4fv(location, count, transpose, values);
        };
        gl.cullFace = [](GLenum face) {
            record("glCullFace", {static_cast<float>(face)});
            sReal.cullFace(face);
        };
        gl.lineWidth = [](GLfloat width) {
            record("glLineWidth", {width});
            sReal.lineWidth(width);
        };
        gl.depthMask = [](GLboolean flag) {
            record("glDepthMask", {static_cast<float>(flag)});
            sReal.depthMask(flag);
        };
        gl.blendFunc = [](GLenum source, GLenum destination) {
            record("glBlendFunc", {static_cast<float>(source), static_cast<float>(destination)});
            sReal.blendFunc(source, destination);
        };
        gl.blendFuncSeparate = [](GLenum sourceRGB, GLenum destinationRGB, GLenum sourceAlpha,
                                  GLenum destinationAlpha) {
            record("glBlendFuncSeparate",
                   {static_cast<float>(sourceRGB), static_cast<float>(destinationRGB),
                    static_cast<float>(sourceAlpha), static_cast<float>(destinationAlpha)});
            sReal.blendFuncSeparate(sourceRGB, destinationRGB, sourceAlpha, destinationAlpha);
        };
    }
    ~GLCallCounter() { GLEntryPoints::get() = sReal; }
    GLCallCounter(const GLCallCounter&) = delete;
    GLCallCounter& operator=(const GLCallCounter&) = delete;

    const GLCallCounts& counts() const { return sCounts; }
    // Any call at all that goes to GL through the table.
    int total() const {
        return sCounts.vertexUploads + sCounts.indexUploads + sCounts.genBuffers + sCounts.draws +
               sCounts.compiles + static_cast<int>(sCounts.calls.size());
    }

private:
    static void record(const char* name, std::vector<float> values) {
        sCounts.calls.push_back(GLCall{name, sCounts.draws, std::move(values), 0});
    }
    template <typename T>
    static void recordUniform(GLint location, GLsizei count, const T* values, int components) {
        GLCall call{uniformName(location), sCounts.draws, {}, count};
        for (GLsizei i = 0; i < count * components; ++i) call.values.push_back(static_cast<float>(values[i]));
        sCounts.calls.push_back(std::move(call));
    }
    // The name of the active uniform at `location` in the program in use.
    static std::string uniformName(GLint location) {
        GLint program = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        GLint active = 0;
        glGetProgramiv(static_cast<GLuint>(program), GL_ACTIVE_UNIFORMS, &active);
        for (GLint i = 0; i < active; ++i) {
            char name[256];
            GLsizei length = 0;
            GLint size = 0;
            GLenum type = 0;
            glGetActiveUniform(static_cast<GLuint>(program), static_cast<GLuint>(i), sizeof name, &length,
                               &size, &type, name);
            if (glGetUniformLocation(static_cast<GLuint>(program), name) != location) continue;
            std::string found(name, static_cast<std::size_t>(length));
            if (found.size() > 3 && found.compare(found.size() - 3, 3, "[0]") == 0)
                found.resize(found.size() - 3);
            return found;
        }
        return "u_? at location " + std::to_string(location);
    }

    static inline GLEntryPoints sReal{};
    static inline GLCallCounts sCounts{};
};

// The Linux facade and the resource locator over an isolated environment: resources from
// `dataPath` (the test's own Data folder when empty), temporary files in the test folder.
class ResourceEnvironment {
public:
    explicit ResourceEnvironment(const std::string& dataPath = std::string()) {
        data = dataPath.empty() ? isolated.root / "Data" : dataPath;
        isolated.env.set("VELMORA_DATA_PATH", data);
        facade = std::make_unique<velmora_test::RecordingFacade>();
        locator = std::make_unique<platform::ResourceLocator>();
    }

    // A file under the data folder.
    void writeData(const std::string& relative, const std::string& content) const {
        velmora_test::writeFile(data + "/" + relative, content);
    }
    std::string tempPath() const { return facade->getTempPath(); }

    velmora_test::IsolatedEnvironment isolated;
    std::string data;
    std::unique_ptr<velmora_test::RecordingFacade> facade;
    std::unique_ptr<platform::ResourceLocator> locator;
};

} // namespace engine3D::testing
