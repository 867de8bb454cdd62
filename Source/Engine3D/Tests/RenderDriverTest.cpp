// The render driver on a headless context: capabilities from version and extension
// strings and from the real driver, the state stack, pixel read-back and the search for
// a depth format (with a driver that rejects formats, through the GL entry points).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine3D/Render/DriverQuirks.h"
#include "Engine3D/Render/RenderDriver.h"
#include "Engine3D/Render/ShaderProgram.h"
#include "GLTestSupport.h"
#include "Platform/LogCapture.h"

namespace {

using engine3D::RenderDriver;
using engine3D::testing::GLCallCounter;
using engine3D::testing::GLTest;

// The indices expected true, the others false.
RenderDriver::Capabilities only(std::initializer_list<int> trueIndices) {
    // The braces set all entries to false, so comparing with the result also catches a capability
    // that is reported without being expected.
    RenderDriver::Capabilities caps{};
    for (int index : trueIndices) caps[static_cast<std::size_t>(index)] = true;
    return caps;
}

TEST(RenderDriver, CapabilitiesFollowTheVersionAndExtensionStrings) {
    using R = RenderDriver;
    struct Case {
        const char* name;
        std::string version;
        std::string extensions;
        RenderDriver::Capabilities expected;
    };
    // The shader cache is expected in each row, even with no extensions. From ES 3.0 on, depth
    // textures, packed depth-stencil and vertex array objects need no extension string, and 3.2
    // adds just eOpenGLES32 to the set of 3.0 and 3.1. The desktop row starts with "4.6" but must
    // not count as version 4: there the extension string alone adds to the shader cache.
    const std::vector<Case> cases = {
        {"ES 2.0 with vertex array objects only", "OpenGL ES 2.0 Apple A7 GPU",
         "GL_EXT_blend_minmax GL_OES_vertex_array_object", only({R::eVertexArrayObject, R::eShaderCache})},
        {"ES 2.0 with depth textures", "OpenGL ES 2.0",
         "GL_OES_depth_texture GL_OES_packed_depth_stencil GL_OES_vertex_array_object",
         only({R::eDepthTexture, R::ePackedDepthStencil, R::eVertexArrayObject, R::eShaderCache})},
        {"ES 2.0 with nothing", "OpenGL ES 2.0", "", only({R::eShaderCache})},
        {"ES 3.0 without extensions", "OpenGL ES 3.0 Mesa", "",
         only({R::eDepthTexture, R::ePackedDepthStencil, R::eVertexArrayObject, R::eShaderCache,
               R::eFramebufferBlit, R::eOpenGLES3, R::eLogicalMultisample, R::eDepthOnlyFramebuffer})},
        {"ES 3.1 is not 3.2", "OpenGL ES 3.1", "",
         only({R::eDepthTexture, R::ePackedDepthStencil, R::eVertexArrayObject, R::eShaderCache,
               R::eFramebufferBlit, R::eOpenGLES3, R::eLogicalMultisample, R::eDepthOnlyFramebuffer})},
        {"ES 3.2", "OpenGL ES 3.2 Mesa 22.3.6", "",
         only({R::eDepthTexture, R::ePackedDepthStencil, R::eVertexArrayObject, R::eShaderCache,
               R::eFramebufferBlit, R::eOpenGLES3, R::eLogicalMultisample, R::eOpenGLES32,
               R::eDepthOnlyFramebuffer})},
        {"a desktop version string reads as below ES 3", "4.6 (Core Profile) Mesa", "GL_OES_depth_texture",
         only({R::eDepthTexture, R::eShaderCache})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RenderDriver::parseCapabilities(c.version, c.extensions), c.expected);
    }
}

using RenderDriverGL = GLTest;

TEST_F(RenderDriverGL, ReadsTheRealDriver) {
    // The capture has to exist before initialize, which writes the lines checked at the end.
    platform::ScopedLogCapture log;
    RenderDriver::initialize();
    const std::string extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    EXPECT_FALSE(RenderDriver::getVendor().empty());
    EXPECT_FALSE(RenderDriver::getRenderer().empty());
    EXPECT_EQ(RenderDriver::getVersion().rfind("OpenGL ES 3.", 0), 0u) << RenderDriver::getVersion();
    // What initialize stored must equal a fresh parse of the strings GL reports, index by index,
    // so the two paths cannot drift apart.
    for (int index = 0; index < RenderDriver::eExtensionCount; ++index)
        EXPECT_EQ(RenderDriver::hasExtension(index),
                  RenderDriver::parseCapabilities(RenderDriver::getVersion(), extensions)[index])
            << "index " << index;
    // The index one past the last capability is answered with false.
    EXPECT_FALSE(RenderDriver::hasExtension(RenderDriver::eExtensionCount));
    // llvmpipe reports 192 units; snapshots hold 32.
    EXPECT_GT(RenderDriver::getMaxTextureUnits(), 0);
    EXPECT_LE(RenderDriver::getMaxTextureUnits(), 32);
    EXPECT_GE(RenderDriver::getMaxTextureSize(), 2048);
    EXPECT_TRUE(log.contains(platform::kLogInfo, "mExtensions[eLogicalMultisample] 1"));
    EXPECT_TRUE(log.contains(platform::kLogInfo, "VAO enabled"));
    EXPECT_TRUE(log.contains(platform::kLogInfo, "Shader cache enabled"));
}

TEST_F(RenderDriverGL, OverriddenStringsDecideTheCapabilities) {
    // The override must be in place before initialize runs, since that is where the strings are
    // turned into capabilities.
    RenderDriver::setCapabilityOverride("OpenGL ES 2.0", "GL_OES_depth_texture");
    platform::ScopedLogCapture log;
    RenderDriver::initialize();
    EXPECT_TRUE(RenderDriver::hasExtension(RenderDriver::eDepthTexture));
    // The real context is ES 3, where vertex array objects are on without an extension. False here
    // shows that the override replaces the driver's strings instead of adding to them.
    EXPECT_FALSE(RenderDriver::hasExtension(RenderDriver::eVertexArrayObject));
    EXPECT_FALSE(RenderDriver::hasExtension(RenderDriver::eOpenGLES3));
    EXPECT_TRUE(log.contains(platform::kLogInfo, "VAO disabled"));
    // The stored strings stay the driver's.
    EXPECT_EQ(RenderDriver::getVersion(), reinterpret_cast<const char*>(glGetString(GL_VERSION)));
}

// The nine switches of a snapshot as GL has them now.
std::vector<bool> enableSwitches() {
    // The result follows the order of kCapabilities, the same order setSwitches expects, so the
    // two can be compared and fed to each other.
    std::vector<bool> on;
    for (GLenum capability : engine3D::GLStateSnapshot::kCapabilities) on.push_back(glIsEnabled(capability));
    return on;
}

// The vector must not be longer than kCapabilities, as its index is used there unchecked.
void setSwitches(const std::vector<bool>& on) {
    for (std::size_t i = 0; i < on.size(); ++i) {
        if (on[i])
            glEnable(engine3D::GLStateSnapshot::kCapabilities[i]);
        else
            glDisable(engine3D::GLStateSnapshot::kCapabilities[i]);
    }
}

TEST_F(RenderDriverGL, NestedPushesAndPopsGiveTheCallersSwitchesBack) {
    // Alternating switches, so that both an on and an off value must come back.
    const std::vector<bool> caller = {true, false, true, false, true, false, true, false, true};
    // The exact opposite of the caller's values, so a switch that the last pop fails to write back
    // shows up whichever way it was set.
    const std::vector<bool> flipped = {false, true, false, true, false, true, false, true, false};
    setSwitches(caller);
    // Created after the caller's state is set and before the first push, so it sees the markers of
    // all six stack calls.
    GLCallCounter counter;

    std::vector<std::size_t> depths;
    RenderDriver::pushState();
    depths.push_back(RenderDriver::getStateDepth());
    // The top is the reset state, though GL still has the caller's.
    EXPECT_EQ(RenderDriver::getTopState()->enableFlags, engine3D::GLStateSnapshot::allSwitchesOff());
    EXPECT_EQ(enableSwitches(), caller);
    // Set through GL directly, not through RenderDriver, so the entries on the stack don't know of
    // it.
    setSwitches(flipped);
    RenderDriver::pushState();
    depths.push_back(RenderDriver::getStateDepth());
    RenderDriver::pushState();
    depths.push_back(RenderDriver::getStateDepth());
    RenderDriver::popState();
    depths.push_back(RenderDriver::getStateDepth());
    RenderDriver::popState();
    depths.push_back(RenderDriver::getStateDepth());
    RenderDriver::popState();
    depths.push_back(RenderDriver::getStateDepth());

    // The first push adds two entries, the captured caller's state and the reset state on top,
    // which gives 2 from 0. Nested pushes add one each, up to 4. The last pop removes both
    // remaining entries, so the depth goes from 2 to 0 and never shows 1.
    EXPECT_EQ(depths, (std::vector<std::size_t>{2, 3, 4, 3, 2, 0}));
    EXPECT_EQ(enableSwitches(), caller);
    // The number in a marker is the depth before the call: 0, 2 and 3 for the pushes, then 4, 3
    // and 2 for the pops.
    EXPECT_EQ(
        counter.counts().markers,
        (std::vector<std::string>{"RenderDriver::push[0]", "RenderDriver::push[2]", "RenderDriver::push[3]",
                                  "RenderDriver::pop[4]", "RenderDriver::pop[3]", "RenderDriver::pop[2]"}));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RenderDriverGL, TheLastPopRestoresValuesChangedBehindTheDriversBack) {
    // The caller's culling and depth function are the GL defaults, the same as the reset
    // state on top of the stack; its blending is the engine's usual one.
    glCullFace(GL_BACK);
    glDepthFunc(GL_LESS);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(0.25f, 0.5f, 0.75f, 1.0f);

    // From here the stack's top says GL_BACK and GL_LESS, just like the caller's state below it. A
    // pop that compared those two entries and skipped equal values would leave the GL_FRONT and
    // GL_GREATER set next, so the last pop has to write the values regardless.
    RenderDriver::pushState();
    glCullFace(GL_FRONT);
    glDepthFunc(GL_GREATER);
    glBlendFunc(GL_ONE, GL_ONE);
    glClearColor(0, 0, 0, 0);
    RenderDriver::popState();

    GLint value = 0;
    glGetIntegerv(GL_CULL_FACE_MODE, &value);
    EXPECT_EQ(value, GL_BACK);
    glGetIntegerv(GL_DEPTH_FUNC, &value);
    EXPECT_EQ(value, GL_LESS);
    // glBlendFunc sets the colour and alpha factors together; reading the source for colour and
    // the destination for alpha touches both pairs.
    glGetIntegerv(GL_BLEND_SRC_RGB, &value);
    EXPECT_EQ(value, GL_SRC_ALPHA);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &value);
    EXPECT_EQ(value, GL_ONE_MINUS_SRC_ALPHA);
    GLfloat clear[4] = {};
    // The blue component was 0.75 before the push and 0 inside it, so the old clear colour must
    // have been put back.
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_FLOAT_EQ(clear[2], 0.75f);
}

TEST_F(RenderDriverGL, AProgramDeletedInsideAPushIsNotMadeCurrentAgain) {
    // Held by pointer so that the test can destroy it between the push and the pop.
    auto program = std::make_unique<engine3D::ShaderProgram>(
        "#version 300 es\nin vec3 in_position3D;\nvoid main() { gl_Position = vec4(in_position3D, 1.0); }\n",
        "#version 300 es\nprecision mediump float;\nout vec4 color;\nvoid main() { color = vec4(1.0); }\n",
        false, "Deleted");
    ASSERT_TRUE(program->isLinked());
    program->use();
    // Drops an error left by the set-up, so the check at the end speaks for the push, the deletion
    // and the pop.
    glGetError();

    RenderDriver::pushState();
    program.reset(); // the caller's current program goes away
    RenderDriver::popState();

    // Starts at -1, which is no program name, so a query that fails to write can't pass for
    // program 0.
    GLint current = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0);
    // Passing the name of a deleted program to glUseProgram raises GL_INVALID_VALUE, so a pop that
    // blindly restored the captured name would show up here.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RenderDriverGL, AProgramDeletedWhileCurrentOutsideAPushIsNotMadeCurrentAgain) {
    const auto makeProgram = [](const char* name) {
        return std::make_unique<engine3D::ShaderProgram>(
            "#version 300 es\nin vec3 in_position3D;\nvoid main() { gl_Position = vec4(in_position3D, 1.0); "
            "}\n",
            "#version 300 es\nprecision mediump float;\nout vec4 color;\nvoid main() { color = vec4(1.0); "
            "}\n",
            false, name);
    };
    auto deleted = makeProgram("DeletedOutside");
    auto other = makeProgram("Other");
    ASSERT_TRUE(deleted->isLinked());
    ASSERT_TRUE(other->isLinked());
    // The case depends on the deletion happening with an empty stack; inside a push it would
    // repeat the test above.
    ASSERT_EQ(RenderDriver::getStateDepth(), 0u);
    deleted->use();
    glGetError();
    // GL merely flags a program for deletion while it is current. Its name can stay in
    // GL_CURRENT_PROGRAM until another program takes its place, which is how a later push could
    // capture it.
    deleted.reset(); // current, with no push under way

    // A later nesting captures the current program and puts it back when it ends; the
    // program made current in between lets GL really delete the old one.
    RenderDriver::pushState();
    // Without this switch the old program could live on, and restoring its name would raise no
    // error.
    other->use();
    RenderDriver::popState();

    GLint current = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // A failed EXPECT doesn't end the test, so this makes sure that no program is current when
    // `other` is destroyed.
    glUseProgram(0);
}

TEST_F(RenderDriverGL, MultisampleNeverReachesGL) {
    GLCallCounter counter;
    RenderDriver::enable(engine3D::quirks::kMultisample);
    RenderDriver::disable(engine3D::quirks::kMultisample);
    RenderDriver::enable(GL_BLEND);
    RenderDriver::disable(GL_BLEND);
    // One GL_BLEND comes from enable and one from disable. The multisample pair is swallowed in
    // both directions, while ordinary capabilities pass through.
    EXPECT_EQ(counter.counts().switched, (std::vector<GLenum>{GL_BLEND, GL_BLEND}));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RenderDriverGL, ReadPixelsReturnsTheTopRowFirst) {
    // Scissoring limits glClear, so it must be off for the first clear to cover the whole target
    // and on for the two single-row clears.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 2, 1); // GL's row 0 is the bottom one: red
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(0, 1, 2, 1); // blue above it
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    std::vector<uint8_t> pixels;
    EXPECT_TRUE(RenderDriver::readPixels(0, 0, 2, 2, pixels));
    const std::vector<uint8_t> blue = {0, 0, 255, 255};
    const std::vector<uint8_t> red = {255, 0, 0, 255};
    // Two by two pixels of four bytes. The loop below slices by this size, so a shorter result
    // must end the test here.
    ASSERT_EQ(pixels.size(), 16u);
    for (int pixel = 0; pixel < 4; ++pixel) {
        // Pixel 2 starts at byte 8, the first of the second row returned. That row must be GL's
        // row 0, the red one.
        const std::vector<uint8_t> actual(pixels.begin() + 4 * pixel, pixels.begin() + 4 * pixel + 4);
        EXPECT_EQ(actual, pixel < 2 ? blue : red) << "pixel " << pixel;
    }
    // Reading back must leave the state stack as empty as it was found.
    EXPECT_EQ(RenderDriver::getStateDepth(), 0u);
    // The caller's framebuffer is still bound.
    GLint framebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    EXPECT_EQ(static_cast<GLuint>(framebuffer), context->framebuffer());
}

// A driver that rejects the formats listed in `sRejected` (the error shows at the next
// glGetError) and, when `sRejectRenderbuffers` is set, every multisampled renderbuffer.
class FakeDepthDriver {
public:
    // Replaces three GL entry points and clears what an earlier instance left in the static
    // members. There is no destructor to undo this, so a test needs a GLEntryPointsScope declared
    // before the first instance.
    FakeDepthDriver(std::vector<GLenum> rejected, bool rejectRenderbuffers) {
        sRejected = std::move(rejected);
        sRejectRenderbuffers = rejectRenderbuffers;
        sAllocated.clear();
        sPending = GL_NO_ERROR;
        engine3D::GLEntryPoints& gl = engine3D::GLEntryPoints::get();
        gl.texImage2D = [](GLenum, GLint, GLint format, GLsizei, GLsizei, GLint, GLenum, GLenum,
                           const void*) {
            // Recorded before the check, so rejected attempts are listed too and a test can see
            // how many formats were tried.
            sAllocated.push_back(static_cast<GLenum>(format));
            for (GLenum rejectedFormat : sRejected)
                if (static_cast<GLenum>(format) == rejectedFormat) sPending = GL_INVALID_OPERATION;
        };
        // Looks at neither format nor sample count: with the flag set, each call fails.
        gl.renderbufferStorageMultisample = [](GLenum, GLsizei, GLenum, GLsizei, GLsizei) {
            if (sRejectRenderbuffers) sPending = GL_INVALID_OPERATION;
        };
        // Reading the error clears it, as glGetError does. If it stayed, the rejection of one
        // format would be blamed on the next one as well.
        gl.getError = [] {
            const GLenum error = sPending;
            sPending = GL_NO_ERROR;
            return error;
        };
    }
    // Static because the lambdas above capture nothing and so have no instance to reach. Two
    // instances therefore share this state, and the newest one's settings apply.
    static inline std::vector<GLenum> sRejected;
    static inline bool sRejectRenderbuffers = false;
    static inline std::vector<GLenum> sAllocated;
    static inline GLenum sPending = GL_NO_ERROR;
};

TEST_F(RenderDriverGL, ShadowMapDepthFormatOnTheRealDriver) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    // The detection call takes no texture name, so the texture it is to allocate has to be bound
    // beforehand.
    glBindTexture(GL_TEXTURE_2D, texture);
    platform::ScopedLogCapture log;
    GLenum format = 0;
    GLenum type = 0;
    EXPECT_TRUE(RenderDriver::detectAndAttachShadowMapDepthTexture(16, 16, format, type));
    EXPECT_EQ(format, static_cast<GLenum>(GL_DEPTH_COMPONENT));
    EXPECT_EQ(type, static_cast<GLenum>(GL_UNSIGNED_INT));
    EXPECT_TRUE(
        log.contains(platform::kLogInfo,
                     "[RenderDriver::detectAndAttachShadowMapDepthTexture] format : GL_DEPTH_COMPONENT "
                     "type : GL_UNSIGNED_INT"));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glDeleteTextures(1, &texture);
}

TEST_F(RenderDriverGL, ShadowMapDepthFormatSkipsARejectedFormatAndRemembersTheNext) {
    // Must come before the fake driver, so that the real entry points are the ones put back when
    // the test ends.
    engine3D::GLEntryPointsScope restore;
    FakeDepthDriver driver({GL_DEPTH_COMPONENT}, false);
    platform::ScopedLogCapture log;
    GLenum format = 0;
    GLenum type = 0;
    // The first candidate, GL_DEPTH_COMPONENT, leaves a pending error; the search reads it and
    // moves on to GL_DEPTH_COMPONENT24.
    ASSERT_TRUE(RenderDriver::detectAndAttachShadowMapDepthTexture(8, 8, format, type));
    EXPECT_EQ(format, static_cast<GLenum>(GL_DEPTH_COMPONENT24));
    EXPECT_TRUE(
        log.contains(platform::kLogInfo,
                     "[RenderDriver::detectAndAttachShadowMapDepthTexture] format : GL_DEPTH_COMPONENT24 "
                     "type : GL_UNSIGNED_INT"));
    // Later calls allocate with the remembered format at once.
    FakeDepthDriver::sAllocated.clear();
    ASSERT_TRUE(RenderDriver::detectAndAttachShadowMapDepthTexture(8, 8, format, type));
    // A single allocation shows that the rejected GL_DEPTH_COMPONENT was not tried again.
    EXPECT_EQ(FakeDepthDriver::sAllocated, (std::vector<GLenum>{GL_DEPTH_COMPONENT24}));
}

TEST_F(RenderDriverGL, DepthFormatSearchesThatFindNothingReportIt) {
    engine3D::GLEntryPointsScope restore;
    // These three cover the candidates of both searches below, so neither can succeed through a
    // texture.
    FakeDepthDriver driver({GL_DEPTH_COMPONENT, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT16}, false);
    platform::ScopedLogCapture log;
    GLenum format = 0;
    GLenum type = 0;
    // Sides of 8 and 4 rather than a square, so that swapped numbers in the message would be
    // noticed.
    EXPECT_FALSE(RenderDriver::detectAndAttachShadowMapDepthTexture(8, 4, format, type));
    EXPECT_TRUE(log.contains(platform::kLogError, "Can't find a suitable depth format width 8 height 4"));
    EXPECT_FALSE(RenderDriver::detectAndAttachDepthTexture(8, 4, format, type, 0));
    EXPECT_TRUE(log.contains(platform::kLogError,
                             "Can't find a suitable depth format width 8 height 4 nbMSAASamples 0"));
    // A multisampled target allocates no texture: the first pair is taken.
    EXPECT_TRUE(RenderDriver::detectAndAttachDepthTexture(8, 4, format, type, 4));
    // This search starts with GL_DEPTH_COMPONENT24, unlike the shadow map search, which starts
    // with GL_DEPTH_COMPONENT. The rejection list names it too, but is consulted in texImage2D
    // alone.
    EXPECT_EQ(format, static_cast<GLenum>(GL_DEPTH_COMPONENT24));
}

TEST_F(RenderDriverGL, ARememberedPairThatNoLongerWorksIsNoSuccess) {
    engine3D::GLEntryPointsScope restore;
    GLenum format = 0;
    GLenum type = 0;
    {
        // Rejects nothing, so the first pair works and is remembered. The end of the block
        // destroys the object but leaves its entry points installed.
        FakeDepthDriver accepting({}, false);
        ASSERT_TRUE(RenderDriver::detectAndAttachDepthTextureAndRenderbuffer(8, 8, format, type, 4));
        EXPECT_EQ(format, static_cast<GLenum>(GL_DEPTH_COMPONENT24));
    }
    // Texture formats are still accepted; just the multisampled renderbuffer fails, after the pair
    // has been remembered as working.
    FakeDepthDriver rejecting({}, true);
    platform::ScopedLogCapture log;
    // The remembered pair must be checked for errors like a new one: the call has to return false
    // and log the failure, not report success from memory. The capture starts after the successful
    // call, so the line found comes from this one.
    EXPECT_FALSE(RenderDriver::detectAndAttachDepthTextureAndRenderbuffer(8, 8, format, type, 4));
    EXPECT_TRUE(log.contains(platform::kLogError,
                             "Can't find a suitable depth format width 8 height 8 nbMSAASamples 4"));
}

} // namespace
