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
            sReal.drawElements(mode, count, type, indices);
        };
        gl.compileShader = [](GLuint shader) {
            ++sCounts.compiles;
            sReal.compileShader(shader);
        };
        gl.enable = [](GLenum capability) {
            sCounts.switched.push_back(capability);
            sCounts.switchedOn.push_back(true);
            sReal.enable(capability);
        };
        gl.disable = [](GLenum capability) {
            sCounts.switched.push_back(capability);
            sCounts.switchedOn.push_back(false);
            sReal.disable(capability);
        };
        gl.pushGroupMarker = [](const char* name) {
            sCounts.markers.push_back(name);
            sCounts.drawsAtMarker.push_back(sCounts.draws);
            sReal.pushGroupMarker(name);
        };
        gl.bindTexture = [](GLenum target, GLuint texture) {
            GLint unit = GL_TEXTURE0;
            glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
            sCounts.textureBindUnits.push_back(unit - GL_TEXTURE0);
            sReal.bindTexture(target, texture);
        };
        gl.activeTexture = [](GLenum unit) {
            ++sCounts.activeTextureCalls;
            sReal.activeTexture(unit);
        };
        gl.popGroupMarker = [] {
            ++sCounts.pops;
            sReal.popGroupMarker();
        };
    }
    ~GLCallCounter() { GLEntryPoints::get() = sReal; }
    GLCallCounter(const GLCallCounter&) = delete;
    GLCallCounter& operator=(const GLCallCounter&) = delete;

    const GLCallCounts& counts() const { return sCounts; }
    // Any call at all that goes to GL through the table.
    int total() const {
        return sCounts.vertexUploads + sCounts.indexUploads + sCounts.genBuffers + sCounts.draws +
               sCounts.compiles + static_cast<int>(sCounts.switched.size());
    }

private:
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
