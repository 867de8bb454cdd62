// The architecture scene's off-screen set: the multisampled renderbuffers, the colour and
// auxiliary texture pairs the post effects ping-pong between, the depth and object-id
// targets, how they are attached to the main framebuffer, and the object-id pre-pass.
#include <GLES3/gl32.h>

#include <algorithm>

#include "Engine3D/Render/DriverQuirks.h"
#include "Engine3D/Render/GLEntryPoints.h"
#include "Engine3D/Render/RenderDriver.h"
#include "Engine3D/Render/RenderEngine.h"
#include "Engine3D/Render/VertexAttribute.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Platform/Logger.h"

namespace engine3D {

namespace {

// Two triangles covering clip space, positions then texture coordinates per vertex.
constexpr float kFullScreenQuad[24] = {-1.0f, -1.0f, 0.0f, 0.0f, 1.0f,  -1.0f, 1.0f, 0.0f,
                                       -1.0f, 1.0f,  0.0f, 1.0f, -1.0f, 1.0f,  0.0f, 1.0f,
                                       1.0f,  -1.0f, 1.0f, 0.0f, 1.0f,  1.0f,  1.0f, 1.0f};

// Scope guard for a driver debug group: the marker is pushed on construction and popped when the
// scope ends, so methods that return early after opening one still leave the marker stack
// balanced.
class GroupMarker {
public:
    explicit GroupMarker(const char* name) { RenderDriver::pushGroupMarker(name); }
    ~GroupMarker() { RenderDriver::popGroupMarker(); }
    // A copy would pop the same marker a second time, so copying is ruled out.
    GroupMarker(const GroupMarker&) = delete;
    GroupMarker& operator=(const GroupMarker&) = delete;
};

bool has(int capability) {
    return RenderDriver::hasExtension(capability);
}

// Nearest filtering and clamped edges on the texture bound to GL_TEXTURE_2D: the targets
// are read texel for texel.
void setTargetParameters() {
    // The default minifying filter expects mipmaps. These targets only get level 0, so without a
    // plain filter they would be incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Gives the texture RGBA8 storage with undefined contents, since no pixels are passed, and leaves
// it bound to GL_TEXTURE_2D.
void allocateColorTexture(GLuint texture, int width, int height) {
    glBindTexture(GL_TEXTURE_2D, texture);
    setTargetParameters();
    GLEntryPoints::get().texImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                                    nullptr);
}

// Zeroing the name makes a second call harmless, and updateRenderTargetBuffers relies on it when
// it tests mDepthRenderbuffer against 0 to decide whether one must be generated.
void deleteRenderbuffer(GLuint& name) {
    if (name != 0) glDeleteRenderbuffers(1, &name);
    name = 0;
}

void deleteTexture(GLuint& name) {
    if (name != 0) glDeleteTextures(1, &name);
    name = 0;
}

constexpr const char* kMissingDepthTexture = "[ArchitectureScene::updateRenderTargetBuffers] missing Depth "
                                             "Texture extension";

} // namespace

// Clamps a requested sample count to the driver's limit: with a limit of 4, a request for 8 gives
// 4, and a request for 0 or less gives 0 without asking the driver.
int ArchitectureScene::supportedSamples(int requested) {
    if (requested <= 0) return 0;
    // A negative mMaxSamples means the limit has not been read yet. The first positive request
    // reads it, which needs a current GL context, and later calls reuse it.
    if (mMaxSamples < 0) {
        GLint most = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        // The floor of 0 keeps the stored limit from looking like the unread state.
        mMaxSamples = std::max(0, static_cast<int>(most));
    }
    // Quirk Q15: a renderbuffer asked for more samples than the driver offers gets no storage.
    return std::min(requested, mMaxSamples);
}

void ArchitectureScene::buildFullScreenQuad() {
    // Six vertices of four floats each account for the 24 values of the table.
    mFullScreenQuad->setVertices(6, kFullScreenQuad);
}

// Brings the off-screen set to the size and sample count of the frame. The result says whether the
// set is multisampled; `rebuilt` is true only when the GL objects were replaced, in which case
// attachments made with the old names no longer hold.
bool ArchitectureScene::updateRenderTargetBuffers(const math::Rect<int>& rect, int samples, bool active,
                                                  bool& rebuilt) {
    rebuilt = false;
    // A frame that needs neither samples nor the off-screen set leaves existing buffers allocated
    // and their recorded size untouched.
    if (samples == 0 && !active) return false;
    // Samples may be requested without the multisample capability. The set is then single-sampled,
    // although mBufferSamples still records the request, so other methods must check both.
    const bool multisampled = samples != 0 && has(RenderDriver::eLogicalMultisample);
    // Only the size and sample count matter here; a rectangle that merely moved keeps its buffers.
    if (rect.width == mBufferRect.width && rect.height == mBufferRect.height && samples == mBufferSamples)
        return multisampled;

    mBufferRect = rect;
    mBufferSamples = samples;
    rebuilt = true;
    // The old objects go before new names are generated into the same members, otherwise they
    // would leak.
    deleteRenderTargetBuffers();

    const int width = rect.width;
    const int height = rect.height;
    const bool depthTextures = has(RenderDriver::eDepthTexture);
    // Shaders cannot sample renderbuffers, so a multisampled set has these in addition to the
    // textures below, not in place of them.
    if (multisampled) {
        glGenRenderbuffers(1, &mColorRenderbuffer);
        glGenRenderbuffers(1, &mDepthRenderbuffer);
        glGenRenderbuffers(1, &mObjectIdRenderbuffer);
    }
    glGenTextures(2, mColorTextures.data());
    glGenTextures(2, mAuxTextures.data());
    glGenTextures(1, &mDepthTexture);
    glGenTextures(1, &mObjectIdTexture);

    GLenum depthFormat = 0;
    GLenum depthType = 0;
    if (depthTextures) {
        glBindTexture(GL_TEXTURE_2D, mDepthTexture);
        setTargetParameters();
        if (multisampled) {
            // The helper is given no object names, so both the texture and the renderbuffer are
            // bound beforehand.
            glBindRenderbuffer(GL_RENDERBUFFER, mDepthRenderbuffer);
            RenderDriver::detectAndAttachDepthTextureAndRenderbuffer(width, height, depthFormat, depthType,
                                                                     samples);
        } else {
            RenderDriver::detectAndAttachDepthTexture(width, height, depthFormat, depthType, 0);
        }
    } else {
        VMR_LOG_ERROR("%s", kMissingDepthTexture);
        // Without a depth attachment nothing would hide anything: a depth renderbuffer made
        // for the purpose, sampled like the frame.
        if (mDepthRenderbuffer == 0) glGenRenderbuffers(1, &mDepthRenderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, mDepthRenderbuffer);
        // GL_DEPTH_COMPONENT24 is a core renderbuffer format from OpenGL ES 3; ES 2 guarantees
        // only the 16-bit one.
        const GLenum format = has(RenderDriver::eOpenGLES3) ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16;
        if (multisampled)
            GLEntryPoints::get().renderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width,
                                                                height);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    }

    if (multisampled) {
        // Colour and object-id storage use the same sample count as the depth renderbuffer,
        // because a framebuffer whose attachments differ in sample count is incomplete.
        for (const GLuint renderbuffer : {mColorRenderbuffer, mObjectIdRenderbuffer}) {
            glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
            GLEntryPoints::get().renderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width,
                                                                height);
        }
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);

    for (const GLuint texture : {mColorTextures[0], mColorTextures[1], mAuxTextures[0], mAuxTextures[1]})
        allocateColorTexture(texture, width, height);

    glBindTexture(GL_TEXTURE_2D, mDepthTexture);
    setTargetParameters();
    if (depthTextures)
        RenderDriver::detectAndAttachDepthTexture(width, height, depthFormat, depthType, 0);
    else
        VMR_LOG_INFO("%s", kMissingDepthTexture);

    allocateColorTexture(mObjectIdTexture, width, height);
    glBindTexture(GL_TEXTURE_2D, 0);
    buildFullScreenQuad();
    return multisampled;
}

// Attaches colour and depth to the framebuffer currently bound. With samples the renderbuffers are
// used and `index` is ignored; without, its lowest bit picks one of the two colour textures, so 2
// gives texture 0 and 3 gives texture 1.
void ArchitectureScene::attachMainBuffers(int samples, int index) {
    const bool depthTextures = has(RenderDriver::eDepthTexture);
    if (samples != 0) {
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, mColorRenderbuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, mDepthRenderbuffer);
        return;
    }
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mColorTextures[index & 1], 0);
    if (depthTextures) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, mDepthTexture, 0);
        return;
    }
    // The depth renderbuffer that stands in for the depth texture fits only a single-sampled set.
    const bool multisampledSet = mBufferSamples != 0 && has(RenderDriver::eLogicalMultisample);
    // Attaching 0 leaves the framebuffer without depth, which is still complete, whereas mixed
    // sample counts would not be.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              multisampledSet ? 0 : mDepthRenderbuffer);
}

void ArchitectureScene::detachAllAttachments(int samples) {
    const GLenum target = samples > 0 ? GL_TEXTURE_2D_MULTISAMPLE : GL_TEXTURE_2D;
    // Attaching name 0 clears the point whether it held a texture or a renderbuffer.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target, 0, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, target, 0, 0);
    if (has(RenderDriver::eDepthTexture))
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, target, 0, 0);
    else
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
}

// Draws the object ids in a pass of their own when they cannot be written beside the colour. It
// leaves the object-id target on colour attachment 0, so attachMainBuffers has to run again before
// colour is drawn.
void ArchitectureScene::initializeObjectIdTexture(const math::Matrix4<float>& viewProjection, int samples) {
    if (!mObjectIdNeeded) return;
    GroupMarker group("ArchitectureScene::initializeObjectIdTexture");
    // With multiple render targets the ids go to attachment 1 during the main pass, see
    // attachObjectIdTexture.
    if (has(RenderDriver::eMultipleRenderTargets)) return;
    if (samples != 0)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  mObjectIdRenderbuffer);
    else
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mObjectIdTexture, 0);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    RenderEngine& engine = *RenderEngine::getInstance();
    // The batches and the visible elements are filled by prepareFrame, which therefore has to run
    // first; the ground layer is drawn from its full, unculled queue.
    engine.drawRenderablesObjectId(mRenderQueues[eLayerGround], viewProjection);
    engine.drawRenderablesObjectId(mBatchRenderables[eLayerBatchableElements], viewProjection);
    engine.drawRenderablesObjectId(mVisibleQueues[eLayerElements], viewProjection);
}

void ArchitectureScene::attachObjectIdTexture(int samples) {
    if (!mObjectIdNeeded) return;
    GroupMarker group("ArchitectureScene::attachObjectIdTexture");
    // Dithering could alter the written colour values, and an id must arrive unchanged. This also
    // applies when the method returns just below.
    RenderDriver::disable(GL_DITHER);
    if (!has(RenderDriver::eMultipleRenderTargets)) return;
    if (samples != 0)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_RENDERBUFFER,
                                  mObjectIdRenderbuffer);
    else
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, mObjectIdTexture, 0);
    static constexpr GLenum kBoth[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
    // The draw buffer list belongs to the bound framebuffer and stays in force until
    // detachObjectIdTexture reduces it to the first attachment.
    glDrawBuffers(2, kBoth);
}

// Undoes attachObjectIdTexture on the same bound framebuffer, except that dithering stays
// disabled.
void ArchitectureScene::detachObjectIdTexture(int samples) {
    if (!mObjectIdNeeded) return;
    GroupMarker group("ArchitectureScene::detachObjectIdTexture");
    if (!has(RenderDriver::eMultipleRenderTargets)) return;
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1,
                           samples != 0 ? GL_TEXTURE_2D_MULTISAMPLE : GL_TEXTURE_2D, 0, 0);
    static constexpr GLenum kFirst[1] = {GL_COLOR_ATTACHMENT0};
    glDrawBuffers(1, kFirst);
}

// Frees the whole set and zeroes its names, so it can be called repeatedly or before anything was
// allocated. The recorded size and sample count are not reset here.
void ArchitectureScene::deleteRenderTargetBuffers() {
    deleteRenderbuffer(mColorRenderbuffer);
    deleteRenderbuffer(mDepthRenderbuffer);
    deleteRenderbuffer(mObjectIdRenderbuffer);
    for (GLuint& texture : mColorTextures) deleteTexture(texture);
    for (GLuint& texture : mAuxTextures) deleteTexture(texture);
    deleteTexture(mDepthTexture);
    deleteTexture(mObjectIdTexture);
}

} // namespace engine3D
