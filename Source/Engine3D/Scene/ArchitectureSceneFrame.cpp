// The frame of the architecture scene: the shadow maps, then the passes of the main view in
// their fixed order (sky, ground, flat layers, elements, lens flare query, dimensions, post
// effects, lens flare, overlay), drawn into the host's framebuffer or into the off-screen
// buffers, the chain of post effects, and the blit that brings an off-screen frame to the
// host. The off-screen buffers themselves are in ArchitectureSceneFrameBuffers.cpp.
#include <GLES3/gl3.h>

#include "Engine3D/Lights/Light.h"
#include "Engine3D/Lights/LightRegistry.h"
#include "Engine3D/Render/GLEntryPoints.h"
#include "Engine3D/Render/PostEffect.h"
#include "Engine3D/Render/PostEffectPingPong.h"
#include "Engine3D/Render/RenderDriver.h"
#include "Engine3D/Render/RenderEngine.h"
#include "Engine3D/Render/ShaderProgram.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Engine3D/Scene/EngineHost.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/SceneGraph/Frustum.h"

namespace engine3D {

namespace {

using Matrix4f = math::Matrix4<float>;
using Vector3f = math::Vector3<float>;

// A debug group around a block of GL work; only labels it.
class GroupMarker {
public:
    explicit GroupMarker(const char* name) { RenderDriver::pushGroupMarker(name); }
    ~GroupMarker() { RenderDriver::popGroupMarker(); }
    GroupMarker(const GroupMarker&) = delete;
    GroupMarker& operator=(const GroupMarker&) = delete;
};

// An effect runs when it has what it needs, the driver supports it and its owner enabled it.
bool isActive(const PostEffect& effect) {
    return effect.isReady() && effect.isSupported() && effect.mEnabled;
}

bool shadowsEnabled() {
    const RenderEngine* engine = RenderEngine::getInstance();
    return engine && (engine->getFeatureFlags() & RenderEngine::eFeatureShadows) != 0;
}

GLuint boundFramebuffer() {
    GLint framebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    return static_cast<GLuint>(framebuffer);
}

// What was drawn into the host's framebuffer before the frame need not be kept.
void invalidateColorDepthStencil() {
    static constexpr GLenum kAttachments[3] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT,
                                               GL_STENCIL_ATTACHMENT};
    RenderDriver::invalidateFramebuffer(GL_FRAMEBUFFER, 3, kAttachments);
}

} // namespace

struct ArchitectureScene::FrameValues {
    Matrix4f viewProjection;
    // The same projection with the camera's rotation only: the sky sits at infinity.
    Matrix4f skyViewProjection;
    Vector3f eye;
    Vector3f viewDirection;
    Light* sunLight = nullptr;
    Vector3f ambientColor;
};

void ArchitectureScene::render(const math::Rect<int>& rect) {
    const EngineHost* host = EngineHost::getInstance();
    if (host && host->isUpdating()) return;
    if (mCamera == nullptr) return;
    GroupMarker frameGroup("ArchitectureScene::render");

    FrameValues frame;
    Frustum& frustum = mCamera->getFrustum();
    frame.viewProjection = frustum.getViewProjection();
    Matrix4f rotation = mCamera->getViewMatrix();
    rotation.m[12] = rotation.m[13] = rotation.m[14] = 0.0f;
    frame.skyViewProjection = frustum.getProjection() * rotation;
    frame.eye = mCamera->position.get();
    frame.viewDirection = mCamera->getDirection();
    frame.sunLight = getActiveSunLight();
    frame.ambientColor = getAmbientColor();

    prepareFrame();

    const GLuint hostFramebuffer = boundFramebuffer();
    invalidateColorDepthStencil();
    setDefaultRenderState();
    renderShadowMaps(hostFramebuffer);
    drawMainViewport(rect, frame, hostFramebuffer);

    GLEntryPoints::get().blendFunc(GL_ONE, GL_ZERO);
    VertexData::unbindAll();
}

void ArchitectureScene::setDefaultRenderState() {
    GLEntryPoints& gl = GLEntryPoints::get();
    gl.lineWidth(1.0f);
    RenderDriver::enable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    RenderDriver::enable(GL_CULL_FACE);
    gl.cullFace(GL_BACK);
    gl.blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    RenderDriver::disable(GL_DITHER);
}

void ArchitectureScene::renderShadowMaps(GLuint hostFramebuffer) {
    LightRegistry& registry = LightRegistry::getInstance();
    if (!shadowsEnabled() || registry.getLights().empty()) return;
    GroupMarker group("Render shadow maps");
    RenderEngine& engine = *RenderEngine::getInstance();
    const int maps = registry.getUsableShadowMapCount();
    int drawn = 0;
    for (Light* light : registry.getLights()) {
        if (drawn >= maps) break;
        if (!light->castShadows || !light->isEnabled() || light->shadowMap == nullptr) continue;
        const std::string marker = "Light: " + light->name;
        GroupMarker lightGroup(marker.c_str());
        light->beginShadowPass();
        const Matrix4f viewProjection = light->getFrustum().getViewProjection();
        engine.drawRenderablesShadow(light->casterRenderables, viewProjection);
        // The sun's frame preparation culled its linked renderables into the visible list.
        engine.drawRenderablesShadow(light == getActiveSunLight() ? light->visibleRenderables
                                                                  : light->linkedRenderables,
                                     viewProjection);
        light->endShadowPass(hostFramebuffer);
        ++drawn;
    }
}

void ArchitectureScene::drawLit(const char* marker, const PointerArray<Renderable>& list,
                                const FrameValues& frame) {
    GroupMarker group(marker);
    RenderEngine::getInstance()->drawRenderables(list, frame.viewProjection, frame.eye, frame.viewDirection,
                                                 frame.sunLight, frame.ambientColor);
}

void ArchitectureScene::drawMainViewport(const math::Rect<int>& rect, const FrameValues& frame,
                                         GLuint hostFramebuffer) {
    GroupMarker group("Main viewport");
    RenderEngine& engine = *RenderEngine::getInstance();
    GLEntryPoints& gl = GLEntryPoints::get();

    bool active = false;
    mObjectIdNeeded = false;
    for (const PostEffect* effect : mPostEffects) {
        if (!isActive(*effect)) continue;
        active = true;
        mObjectIdNeeded = mObjectIdNeeded || effect->needsObjectIds();
    }

    const int samples = supportedSamples(mMSAASamples);
    bool rebuilt = false;
    const bool multisampled = updateRenderTargetBuffers(rect, samples, active, rebuilt);
    const int effectiveSamples = multisampled ? samples : 0;
    const bool offscreen = active || multisampled;
    if (offscreen) {
        glBindFramebuffer(GL_FRAMEBUFFER, mMainFramebuffer);
        attachMainBuffers(effectiveSamples, 0);
        glViewport(0, 0, rect.width, rect.height);
    } else {
        glViewport(rect.x, rect.y, rect.width, rect.height);
    }
    if (active) initializePostEffects(rect, frame, effectiveSamples);

    attachObjectIdTexture(effectiveSamples);
    glClearColor(mClearColor.x, mClearColor.y, mClearColor.z, mClearColor.w);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    detachObjectIdTexture(effectiveSamples);

    {
        GroupMarker pass("SkyDome");
        engine.drawSkyDome(mRenderQueues[eLayerSkyDome], frame.skyViewProjection);
    }
    attachObjectIdTexture(effectiveSamples);
    drawLit("Ground", mRenderQueues[eLayerGround], frame);
    {
        GroupMarker pass("Background");
        engine.drawRenderablesUnlit(mRenderQueues[eLayerBackground], frame.viewProjection);
    }
    {
        GroupMarker pass("Plan");
        engine.drawRenderablesUnlit(mRenderQueues[eLayerPlan], frame.viewProjection);
    }
    drawLit("BatchableElements", mBatchRenderables[eLayerBatchableElements], frame);
    drawLit("Elements", mVisibleQueues[eLayerElements], frame);
    {
        GroupMarker pass("Lens flare occlusion query");
        mLensFlare->prepare(mCamera, frame.sunLight, rect.width, rect.height);
        mLensFlare->queryOcclusion();
    }
    // The occlusion query ends with the depth test off; the dimensions are depth-tested
    // unless the plan view clears the depth below.
    RenderDriver::enable(GL_DEPTH_TEST);

    // In the plan view the dimensions are drawn over everything.
    const EngineHost* host = EngineHost::getInstance();
    if (host == nullptr || host->getEditionModeState() == 0) glClear(GL_DEPTH_BUFFER_BIT);
    drawLit("CotationsFrames", mBatchRenderables[eLayerCotationsFrames], frame);
    drawLit("Cotations", mBatchRenderables[eLayerCotations], frame);

    RenderDriver::disable(GL_DEPTH_TEST);
    RenderDriver::disable(GL_BLEND);
    if (active) applyPostEffects(rect, multisampled, effectiveSamples);

    {
        GroupMarker pass("Lens flare draw");
        mLensFlare->draw();
    }
    RenderDriver::enable(GL_DEPTH_TEST);
    RenderDriver::enable(GL_BLEND);
    gl.activeTexture(GL_TEXTURE0);
    {
        GroupMarker pass("Overlay3D");
        RenderDriver::disable(GL_DEPTH_TEST);
        engine.drawRenderablesUnlit(mRenderQueues[eLayerOverlay3D], frame.viewProjection);
        RenderDriver::enable(GL_DEPTH_TEST);
    }

    if (offscreen) {
        static constexpr GLenum kDepthStencil[2] = {GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
        RenderDriver::invalidateFramebuffer(GL_FRAMEBUFFER, 2, kDepthStencil);
        glBindFramebuffer(GL_FRAMEBUFFER, hostFramebuffer);
    }
    mDrewOffscreen = offscreen;
}

void ArchitectureScene::initializePostEffects(const math::Rect<int>& rect, const FrameValues& frame,
                                              int samples) {
    GroupMarker group("Post-effects initialization");
    for (PostEffect* effect : mPostEffects) {
        if (!isActive(*effect)) continue;
        effect->resize(rect.width, rect.height, samples);
        const std::string marker = effect->getName() + "::applyPrepass";
        GroupMarker prepass(marker.c_str());
        effect->applyPrepass(samples);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, mMainFramebuffer);
    glViewport(0, 0, rect.width, rect.height);
    initializeObjectIdTexture(frame.viewProjection, samples);
    attachMainBuffers(samples, 0);
    // The object-id pass ends with the depth test off; the passes after it need it, even
    // when no sky dome turns it back on.
    RenderDriver::enable(GL_DEPTH_TEST);
}

void ArchitectureScene::resolveBeforePostEffects(const math::Rect<int>& rect, int samples) {
    GroupMarker group("Resolving MSAA before post-effects");
    const int w = rect.width;
    const int h = rect.height;
    const bool depthTextures = RenderDriver::hasExtension(RenderDriver::eDepthTexture);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, mMainFramebuffer);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, mResolveFramebuffer);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mColorTextures[0], 0);
    // A depth texture without storage would leave the resolve target incomplete.
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D,
                           depthTextures ? mDepthTexture : 0, 0);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT | (depthTextures ? GL_DEPTH_BUFFER_BIT : 0),
                      GL_NEAREST);
    if (mObjectIdNeeded) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, mMainFramebuffer);
        glFramebufferRenderbuffer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  mObjectIdRenderbuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, mResolveFramebuffer);
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mObjectIdTexture, 0);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, mMainFramebuffer);
    detachAllAttachments(samples);
    attachMainBuffers(0, 0);
}

void ArchitectureScene::applyPostEffects(const math::Rect<int>& rect, bool multisampled, int samples) {
    GroupMarker group("Post-effects");
    if (multisampled) resolveBeforePostEffects(rect, samples);

    // Each pass reads the images so far and writes the other texture of the pair it names;
    // the last pass leaves the picture in the colour texture the chain ends on.
    PostEffectPingPong chain;
    {
        GroupMarker applying("Applying post-effects");
        for (PostEffect* effect : mPostEffects) {
            if (!isActive(*effect)) continue;
            const std::string marker = effect->getName() + "::apply/draw";
            for (int32_t pass = 0; pass < effect->getPassCount(); ++pass) {
                const PostEffectPingPong::Pass textures = chain.next(*effect, pass);
                detachAllAttachments(0);
                const GLuint target = textures.writesAuxiliary ? mAuxTextures[textures.targetIndex]
                                                               : mColorTextures[textures.targetIndex];
                glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
                GroupMarker draw(marker.c_str());
                effect->apply(mColorTextures[textures.colorIndex], mDepthTexture, mObjectIdTexture,
                              mAuxTextures[textures.auxIndex], pass, samples);
                mFullScreenQuad->draw();
            }
        }
    }
    const int finalColor = chain.getColorIndex();
    glBindFramebuffer(GL_FRAMEBUFFER, mMainFramebuffer);
    attachMainBuffers(samples, finalColor);

    if (!multisampled) return;
    // The picture goes back into the multisampled buffers, where the lens flare and the
    // overlay are drawn over it.
    GroupMarker copy("Bliting non-MSAA to MSAA buffers with a draw");
    static constexpr GLenum kAll[3] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
    RenderDriver::invalidateFramebuffer(GL_FRAMEBUFFER, 3, kAll);
    if (mCopyProgram == nullptr) return;
    GLEntryPoints& gl = GLEntryPoints::get();
    mCopyProgram->use();
    gl.activeTexture(GL_TEXTURE0);
    gl.bindTexture(GL_TEXTURE_2D, mColorTextures[finalColor]);
    const GLint sampler = mCopyProgram->getUniformLocation(eAutoUniformTexture0);
    if (sampler >= 0) gl.uniform1i(sampler, 0);
    mFullScreenQuad->draw();
    gl.bindTexture(GL_TEXTURE_2D, 0);
}

void ArchitectureScene::blit(const math::Rect<int>& rect) {
    if (!mDrewOffscreen) return;
    GroupMarker blitGroup("ArchitectureScene::blit");
    const GLuint current = boundFramebuffer();
    {
        GroupMarker group("Blit mMainFramebuffer to defaultFBO");
        const int w = rect.width;
        const int h = rect.height;
        GLuint source = mMainFramebuffer;
        // A multisampled image is resolved only between equal rectangles: one drawn for
        // another place than the origin is resolved into a colour texture first, which the
        // frame no longer needs, and copied from there.
        if (mBufferSamples != 0 && RenderDriver::hasExtension(RenderDriver::eLogicalMultisample) &&
            (rect.x != 0 || rect.y != 0)) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, mMainFramebuffer);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, mResolveFramebuffer);
            glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                   mColorTextures[0], 0);
            glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, 0, 0);
            glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            source = mResolveFramebuffer;
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, current);
        glBlitFramebuffer(0, 0, w, h, rect.x, rect.y, rect.x + w, rect.y + h, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, current);
}

} // namespace engine3D
