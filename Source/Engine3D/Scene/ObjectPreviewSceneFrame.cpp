// One frame of the object preview: the passes, the off-screen buffers used with
// multisampling or post effects, the post-effect chain and the copy into the caller's
// framebuffer.
#include <GLES3/gl3.h>

#include "Engine3D/Render/AutoUniform.h"
#include "Engine3D/Render/GLEntryPoints.h"
#include "Engine3D/Render/PostEffect.h"
#include "Engine3D/Render/PostEffectPingPong.h"
#include "Engine3D/Render/PostEffectSAO.h"
#include "Engine3D/Render/RenderDriver.h"
#include "Engine3D/Render/RenderEngine.h"
#include "Engine3D/Render/ShaderProgram.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/Scene/ObjectPreviewScene.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Platform/Logger.h"

namespace engine3D {

namespace {

// Closes the debug group it opened when it goes.
class GroupMarker {
public:
    // Tying the group to a scope keeps push and pop paired on early returns too; groups in inner
    // blocks close before the frame's own.
    explicit GroupMarker(const char* name) { RenderDriver::pushGroupMarker(name); }
    ~GroupMarker() { RenderDriver::popGroupMarker(); }
    // A copy would pop the same group a second time.
    GroupMarker(const GroupMarker&) = delete;
    GroupMarker& operator=(const GroupMarker&) = delete;
};

// Applies to the texture currently bound to GL_TEXTURE_2D, so bind first. GL's default minifying
// filter expects mipmaps, and a texture with level 0 alone would be incomplete and sample as
// black.
void setNearestClampToEdge() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Zeroing the name makes a second call harmless, which deleteRenderTargetBuffers relies on: it
// also runs before any buffer exists and again from the destructor.
void deleteTexture(GLuint& texture) {
    if (texture) glDeleteTextures(1, &texture);
    texture = 0;
}

void deleteRenderbuffer(GLuint& renderbuffer) {
    if (renderbuffer) glDeleteRenderbuffers(1, &renderbuffer);
    renderbuffer = 0;
}

} // namespace

void ObjectPreviewScene::render(const math::Rect<int>& rect) {
    if (rect.width <= 0 || rect.height <= 0) return;
    GroupMarker frame("ObjectPreviewScene::render");
    GLEntryPoints& gl = GLEntryPoints::get();

    // Programs are settled before the sort, which compares their names, and the aspect is set
    // before updateCamera, which derives the framing angle and distance from it.
    updateShaderPrograms();
    // The casts avoid integer division: 300 × 400 must give 0.75, not 0.
    mCamera->setAspect(static_cast<float>(rect.width) / static_cast<float>(rect.height));
    updateCamera();
    // The camera is read after the framing, so that the first frame already shows the
    // model where every later frame shows it.
    const math::Matrix4<float> viewProjection = mCamera->getFrustum().getViewProjection();
    const math::Vector3<float> eyePosition = mCameraNode->worldTransform.get().position;
    const math::Vector3<float> eyeDirection = mCamera->getDirection();
    sortRenderables(eyePosition);

    // The caller's framebuffer is read before any binding of our own, because copyToCaller has to
    // return to it; it need not be framebuffer 0.
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    const auto callerFramebuffer = static_cast<GLuint>(bound);
    setDefaultRenderState();
    const bool effects = postEffectsActive();

    bool multisampled = false;
    int samples = 0;
    bool offScreen = false;
    {
        GroupMarker group("Main viewport");
        multisampled = updateRenderTargetBuffers(rect, mMSAASamples, effects);
        // A sample count the driver cannot honour becomes 0 here, so the later steps attach
        // textures instead of renderbuffers. With 4 requested, no multisampling support and no
        // active effect, the frame goes straight to the caller's framebuffer.
        samples = multisampled ? mMSAASamples : 0;
        offScreen = multisampled || effects;
        if (offScreen) {
            // Bound before attaching, since attachMainBuffers changes whichever framebuffer is
            // bound.
            glBindFramebuffer(GL_FRAMEBUFFER, mMainFramebuffer);
            attachMainBuffers(samples, 0);
        }
        glViewport(rect.x, rect.y, rect.width, rect.height);
    }
    if (effects) {
        GroupMarker group("Post-effects initialization");
        for (PostEffect* effect : mPostEffects) {
            if (!effect->isReady() || !effect->isSupported() || !effect->mEnabled) continue;
            // The size reaches to the rectangle's far corner, as the scene's own buffers do, so
            // that texels match at the same coordinates.
            effect->resize(rect.x + rect.width, rect.y + rect.height, samples);
            effect->applyPrepass(samples);
        }
        // A prepass may draw into targets of its own, so the framebuffer, viewport and attachments
        // are set again before the clears.
        glBindFramebuffer(GL_FRAMEBUFFER, mMainFramebuffer);
        glViewport(rect.x, rect.y, rect.width, rect.height);
        attachMainBuffers(samples, 0);
    }

    // glClear ignores the viewport but obeys the scissor, which is why the grey clear needs the
    // scissor test. These clears hit the framebuffer bound now: off screen that is
    // mMainFramebuffer, and the caller's is written only by the final copy.
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glScissor(rect.x, rect.y, rect.width, rect.height);
    gl.enable(GL_SCISSOR_TEST);
    glClearColor(mClearColor.x, mClearColor.y, mClearColor.z, mClearColor.w);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl.disable(GL_SCISSOR_TEST);

    RenderEngine* engine = RenderEngine::getInstance();
    // With no engine or nothing in the layer, the frame still shows the background.
    if (!mRenderables.empty() && engine) {
        GroupMarker group("Elements");
        engine->drawRenderables(mRenderables, viewProjection, eyePosition, eyeDirection, nullptr,
                                {0.0f, 0.0f, 0.0f});
    }
    // The full-screen passes that follow must overwrite their target whole: the depth test could
    // reject the quad, and blending would mix in old texels.
    gl.disable(GL_DEPTH_TEST);
    gl.disable(GL_BLEND);

    int colorIndex = 0;
    if (effects) {
        // The effects sample textures, and a multisampled renderbuffer cannot be sampled, so its
        // contents go into mColorTextures[0] and mDepthTexture first.
        if (multisampled) resolveMultisampling(rect, samples);
        colorIndex = applyPostEffects(samples);
    }
    gl.enable(GL_BLEND);
    if (offScreen) copyToCaller(rect, callerFramebuffer, colorIndex);

    gl.enable(GL_DEPTH_TEST);
    gl.enable(GL_BLEND);
    gl.activeTexture(GL_TEXTURE0);
    // With blending enabled, ONE and ZERO write the source unchanged, so a later draw that sets no
    // blend function of its own behaves as if blending were off.
    gl.blendFunc(GL_ONE, GL_ZERO);
    VertexData::unbindAll();
}

void ObjectPreviewScene::setDefaultRenderState() {
    GLEntryPoints& gl = GLEntryPoints::get();
    gl.lineWidth(1.0f);
    gl.enable(GL_DEPTH_TEST);
    // LEQUAL rather than GL's default LESS lets a surface drawn again at the same depth pass.
    glDepthFunc(GL_LEQUAL);
    gl.enable(GL_CULL_FACE);
    gl.cullFace(GL_BACK);
    gl.blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.disable(GL_DITHER);
}

// The three conditions are the ones the loops in render and applyPostEffects test; keep them the
// same, or off-screen buffers would be made for effects that then do not run.
bool ObjectPreviewScene::postEffectsActive() const {
    for (const PostEffect* effect : mPostEffects)
        if (effect->isReady() && effect->isSupported() && effect->mEnabled) return true;
    return false;
}

bool ObjectPreviewScene::updateRenderTargetBuffers(const math::Rect<int>& rect, int samples,
                                                   bool postEffects) {
    const bool multisampled = samples >= 1 && RenderDriver::hasExtension(RenderDriver::eLogicalMultisample);
    // Direct drawing needs no buffers. Those of an earlier frame are kept, so switching an effect
    // back on at the same size and sample count costs nothing.
    if (samples == 0 && !postEffects) return false;
    // The first off-screen frame cannot match: mBufferRect starts empty and render refuses empty
    // rectangles.
    if (rect == mBufferRect && samples == mBufferSamples) return multisampled;
    // Stored before buildFullScreenQuad runs at the end, because the quad is computed from
    // mBufferRect.
    mBufferRect = rect;
    mBufferSamples = samples;
    deleteRenderTargetBuffers();

    // The buffers reach from the framebuffer's origin to the rectangle's far corner, so
    // that the rectangle is drawn at its own place in them.
    const int width = rect.x + rect.width;
    // A 300 × 200 rectangle at (100, 50) needs buffers of 400 × 250.
    const int height = rect.y + rect.height;
    const bool depthTextures = RenderDriver::hasExtension(RenderDriver::eDepthTexture);
    GLenum depthFormat = 0;
    GLenum depthType = 0;
    if (multisampled) {
        glGenRenderbuffers(1, &mColorRenderbuffer);
        glGenRenderbuffers(1, &mDepthRenderbuffer);
    }
    // The textures are made with multisampling too, as the targets of the resolve and of the
    // effect passes.
    glGenTextures(2, mColorTextures.data());
    glGenTextures(2, mAuxTextures.data());
    glGenTextures(1, &mDepthTexture);

    GLEntryPoints& gl = GLEntryPoints::get();
    if (depthTextures) {
        gl.bindTexture(GL_TEXTURE_2D, mDepthTexture);
        setNearestClampToEdge();
        if (multisampled) {
            // The resolve copies depth from the renderbuffer into the texture: one format for both.
            glBindRenderbuffer(GL_RENDERBUFFER, mDepthRenderbuffer);
            RenderDriver::detectAndAttachDepthTextureAndRenderbuffer(width, height, depthFormat, depthType,
                                                                     samples);
        } else {
            RenderDriver::detectAndAttachDepthTexture(width, height, depthFormat, depthType, 0);
        }
    } else {
        VMR_LOG_ERROR("[ArchitectureScene::updateRenderTargetBuffers] missing Depth Texture extension");
    }
    if (multisampled) {
        glBindRenderbuffer(GL_RENDERBUFFER, mColorRenderbuffer);
        // GL_RGBA8 matches the RGBA, unsigned-byte colour textures. ES 3.0 resolves a multisampled
        // colour buffer only into one of the same format.
        gl.renderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
    }
    for (GLuint* texture : {&mColorTextures[0], &mColorTextures[1], &mAuxTextures[0], &mAuxTextures[1]}) {
        gl.bindTexture(GL_TEXTURE_2D, *texture);
        setNearestClampToEdge();
        // A null pointer reserves storage without filling it; the contents are undefined until a
        // clear, a resolve or a pass writes them.
        gl.texImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    }
    gl.bindTexture(GL_TEXTURE_2D, mDepthTexture);
    setNearestClampToEdge();
    if (depthTextures)
        RenderDriver::detectAndAttachDepthTexture(width, height, depthFormat, depthType, 0);
    else
        VMR_LOG_INFO("[ArchitectureScene::updateRenderTargetBuffers] missing Depth Texture extension");
    gl.bindTexture(GL_TEXTURE_2D, 0);
    // A new rectangle changes the part of the textures the quad must show, so its coordinates are
    // rebuilt with the buffers.
    buildFullScreenQuad();
    return multisampled;
}

// The two framebuffer names survive this; only their storage is replaced when the size or sample
// count changes.
void ObjectPreviewScene::deleteRenderTargetBuffers() {
    deleteRenderbuffer(mColorRenderbuffer);
    deleteRenderbuffer(mDepthRenderbuffer);
    for (GLuint& texture : mColorTextures) deleteTexture(texture);
    for (GLuint& texture : mAuxTextures) deleteTexture(texture);
    deleteTexture(mDepthTexture);
}

void ObjectPreviewScene::buildFullScreenQuad() {
    // The texture coordinates cover the rectangle's part of the buffers (all of them when
    // the rectangle starts at the origin), so that a full-screen pass over the rectangle's
    // viewport reads the texels drawn there.
    const int width = mBufferRect.x + mBufferRect.width;
    const int height = mBufferRect.y + mBufferRect.height;
    // For a 300 × 200 rectangle at (100, 50), u0 is 100 / 400 = 0.25 and v0 is 50 / 250 = 0.2. The
    // zero test covers the constructor's call, made while the rectangle is empty.
    const float u0 = width > 0 ? static_cast<float>(mBufferRect.x) / static_cast<float>(width) : 0.0f;
    const float v0 = height > 0 ? static_cast<float>(mBufferRect.y) / static_cast<float>(height) : 0.0f;
    // Six vertices of x, y, u, v form two triangles. Both wind counter-clockwise, front-facing by
    // GL's default, so the back-face culling set in setDefaultRenderState does not drop them.
    const float quad[24] = {-1.0f, -1.0f, u0, v0,   1.0f, -1.0f, 1.0f, v0, -1.0f, 1.0f, u0,   1.0f,
                            -1.0f, 1.0f,  u0, 1.0f, 1.0f, -1.0f, 1.0f, v0, 1.0f,  1.0f, 1.0f, 1.0f};
    mFullScreenQuad->setVertices(6, quad);
}

void ObjectPreviewScene::attachMainBuffers(int samples, int index) {
    const bool depthTextures = RenderDriver::hasExtension(RenderDriver::eDepthTexture);
    // `index` picks the colour texture and matters only without multisampling; there is one colour
    // renderbuffer, and one depth buffer serves both textures.
    if (samples != 0) {
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, mColorRenderbuffer);
        if (depthTextures)
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                      mDepthRenderbuffer);
    } else {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               mColorTextures[static_cast<std::size_t>(index)], 0);
        if (depthTextures)
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, mDepthTexture, 0);
    }
}

void ObjectPreviewScene::detachAllAttachments(int samples) {
    // Renderbuffers are detached as renderbuffers: ES 3.0 has no multisampled texture
    // target to name.
    const bool depthTextures = RenderDriver::hasExtension(RenderDriver::eDepthTexture);
    if (samples != 0) {
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
        if (depthTextures) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    } else {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
        if (depthTextures) glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, 0, 0);
    }
}

void ObjectPreviewScene::resolveMultisampling(const math::Rect<int>& rect, int samples) {
    GroupMarker group("Resolving MSAA before post-effects");
    const int right = rect.x + rect.width;
    const int top = rect.y + rect.height;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, mMainFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, mResolveFramebuffer);
    // The resolve always lands in texture 0, the one attachMainBuffers(0, 0) puts on the main
    // framebuffer below.
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mColorTextures[0], 0);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, mDepthTexture, 0);
    // In ES 3.0 a multisampled source needs identical source and destination rectangles, and a
    // blit that includes depth needs GL_NEAREST.
    glBlitFramebuffer(rect.x, rect.y, right, top, rect.x, rect.y, right, top,
                      GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, mMainFramebuffer);
    // The renderbuffers come off with the old sample count, then the textures go on with 0, so
    // from here the main framebuffer is single-sampled and the effect passes can draw to it.
    detachAllAttachments(samples);
    attachMainBuffers(0, 0);
}

int ObjectPreviewScene::applyPostEffects(int samples) {
    GroupMarker group("Applying post-effects");
    PostEffectPingPong chain;
    for (PostEffect* effect : mPostEffects) {
        if (!effect->isReady() || !effect->isSupported() || !effect->mEnabled) continue;
        for (int32_t pass = 0; pass < effect->getPassCount(); ++pass) {
            // The depth texture comes off with the colour: the pass samples it, and sampling a
            // texture attached to the framebuffer being drawn is undefined.
            detachAllAttachments(0);
            // The chain picks which textures this pass reads and which it writes, so that the
            // result of one pass can feed the next.
            const PostEffectPingPong::Pass textures = chain.next(*effect, pass);
            const auto target = static_cast<std::size_t>(textures.targetIndex);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                   textures.writesAuxiliary ? mAuxTextures[target] : mColorTextures[target],
                                   0);
            effect->apply(mColorTextures[static_cast<std::size_t>(textures.colorIndex)], mDepthTexture, 0,
                          mAuxTextures[static_cast<std::size_t>(textures.auxIndex)], pass, samples);
            // The viewport is still the rectangle, and the quad's coordinates start at its corner,
            // so each texel is written back at the place it was read from.
            mFullScreenQuad->draw();
        }
    }
    // Tells copyToCaller which of the two colour textures to sample when it draws the copy with a
    // shader.
    return chain.getColorIndex();
}

void ObjectPreviewScene::copyToCaller(const math::Rect<int>& rect, GLuint callerFramebuffer, int colorIndex) {
    GLEntryPoints& gl = GLEntryPoints::get();
    if (RenderDriver::hasExtension(RenderDriver::eFramebufferBlit)) {
        const int right = rect.x + rect.width;
        const int top = rect.y + rect.height;
        // With multisampling and no effects the main framebuffer still holds the renderbuffers,
        // and this blit resolves them. Source and destination rectangles are the same, as that
        // requires.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, mMainFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, callerFramebuffer);
        glScissor(rect.x, rect.y, rect.width, rect.height);
        gl.enable(GL_SCISSOR_TEST);
        glBlitFramebuffer(rect.x, rect.y, right, top, rect.x, rect.y, right, top, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        gl.disable(GL_SCISSOR_TEST);
        // The draw binding is already the caller's; setting the read binding as well leaves both
        // as render found them.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, callerFramebuffer);
        return;
    }
    // Must come before the caller's framebuffer is bound, or it would strip the caller's
    // attachments. It also frees the colour texture to be sampled.
    detachAllAttachments(0);
    glBindFramebuffer(GL_FRAMEBUFFER, callerFramebuffer);
    if (!mCopyProgram || !mCopyProgram->isLinked()) return;
    mCopyProgram->use();
    gl.activeTexture(GL_TEXTURE0);
    gl.bindTexture(GL_TEXTURE_2D, mColorTextures[static_cast<std::size_t>(colorIndex)]);
    // The sampler is given unit 0, the unit made active and bound just above.
    gl.uniform1i(mCopyProgram->getUniformLocation(eAutoUniformTexture0), 0);
    mFullScreenQuad->draw();
    // Unbound so that the texture is not left bound for sampling when the next frame draws into
    // it.
    gl.bindTexture(GL_TEXTURE_2D, 0);
}

} // namespace engine3D
